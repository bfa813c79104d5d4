/*
 * Draws a scrollable list of parameters by hand and turns clicks on its rows into selections or
 * marks on a shared state object. refrescar takes the state's rows into _recuento, lays them out
 * as entries sorted by y and starts a fade for each key whose highlight changed. Painting and hit
 * testing both search those entries, so they agree on where a row is. Clicks only call the state;
 * rows, layout and fades follow when refrescar is called again. Row indices hold until that next
 * call, so the fades and the last click are stored by key.
 */
#include "ListaParametrosSelector.h"

#include "DetalleParametro.h"
#include "EquiposSelector.h"
#include "EstadoSelectorParametro.h"
#include "PintorFilaParametro.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensSelectorParametro.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TSP = TokensSelectorParametro;

namespace SelectorParametros {

namespace {

// Goes by category alone. A row that passes gets the extra "Escribible" line and its category
// badge moves up to make room; it has no effect on what a click does.
bool escribibleSelector(const ParametroControl& p)
{
    return p.categoria == CategoriaParametro::consigna || p.categoria == CategoriaParametro::configuracion ||
           p.categoria == CategoriaParametro::comando;
}

} // namespace

// _bucle serves as a repaint tick: its value is not read in painting, and the icons ask
// PintorFilaParametro::faseIcono for their phase each time a row is drawn.
ListaParametrosSelector::ListaParametrosSelector(EstadoSelectorParametro* estado, QWidget* padre)
    : QAbstractScrollArea(padre), _estado(estado), _bucle(new Animacion(1000ms, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, Qt sends move events only while a button is held, and the hover highlight
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Clicking a row leaves the keyboard focus where it was, for instance in a text field the user
    // is typing in.
    setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setSingleStep(30);
    connect(_bucle, &Animacion::cambiado, viewport(), qOverload<>(&QWidget::update));
    if (!Movimiento::instancia().animacionesDesactivadas())
        _bucle->repetir(false);
    // _resaltadas and _marcadas are still empty here, so whatever the state already has selected
    // or marked fades in on the first pass.
    refrescar();
}

ListaParametrosSelector::~ListaParametrosSelector() = default;

// The new snapshot has to come first: layout and painting index into _recuento, and entries built
// from the previous one could point past its rows. A state that has been destroyed gives an empty
// list, since _estado is a QPointer.
void ListaParametrosSelector::refrescar()
{
    _recuento = _estado ? _estado->recuento() : Recuento{};
    _disponer();
    _animarCambios();
    viewport()->update();
}

// Rebuilds the entries from top to bottom, which keeps them sorted by y; the binary searches in
// filaEn and paintEvent depend on that order. Without a search, rows start at 0, 62, 124. During a
// search, a first group of two rows gives a header at 0, rows at 30 and 92, and the next header at
// 154.
void ListaParametrosSelector::_disponer()
{
    _entradas.clear();
    _entradaDeFila.clear();
    const bool buscando = _estado && !_estado->busqueda().isEmpty();
    int y = 0;
    int equipo = -1;
    const int n = _recuento.numeroFilas();
    _entradas.reserve(n + (buscando ? _recuento.equipos.size() : 0));
    _entradaDeFila.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int suyo = _recuento.indices[i].first;
        // A header is added whenever the equipment index differs from the previous row's, so each
        // group gets a single header only if its rows are contiguous in indices.
        if (buscando && suyo != equipo) {
            // The last field is the row index i, not the equipment index, because paintEvent
            // passes it to equipoDeFila.
            _entradas.append({y, altoCabecera, -1, i});
            y += altoCabecera;
        }
        equipo = suyo;
        // Taken before the append, so the size is the position the row is about to occupy. With
        // headers present, row number and entry number differ.
        _entradaDeFila.append(static_cast<int>(_entradas.size()));
        _entradas.append({y, altoFila, i, -1});
        y += altoFila + separacion;
    }
    _altoTotal = y;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The maximum is clamped at 0 when everything fits. Qt also pulls the current value into the
    // new range, so a list that shrinks does not stay scrolled past its end.
    verticalScrollBar()->setRange(0, std::max(0, _altoTotal - viewport()->height()));
}

// With multiple marking the marks decide and the single selection is ignored; otherwise only the
// selected row counts. An index out of range gives false.
bool ListaParametrosSelector::resaltada(int i) const
{
    if (!_estado || i < 0 || i >= _recuento.numeroFilas())
        return false;
    if (_estado->multiple())
        return _estado->marcadaClave(_recuento.claveFila(i));
    const auto& s = _estado->seleccionada();
    return s && _recuento.esFila(i, *s);
}

// Compares the highlighted and marked keys with those of the previous call and animates just the
// differences. The stored sets are replaced at the end, once both comparisons are done. In single
// selection the marked set stays empty, so only the highlight fades.
void ListaParametrosSelector::_animarCambios()
{
    // Lo resaltado sale del estado (marcas o selección), sin recorrer las filas.
    QSet<QString> resaltadas;
    QSet<QString> marcadas;
    if (_estado && _estado->multiple()) {
        for (const QString& clave : _estado->marcadas())
            marcadas.insert(clave);
        resaltadas = marcadas;
    } else if (_estado && _estado->seleccionada()) {
        resaltadas.insert(_estado->seleccionada()->clave());
    }
    const auto animar = [this](QHash<QString, Animacion*>& mapa, const QSet<QString>& antes,
                               const QSet<QString>& ahora, std::chrono::milliseconds duracion, Curva curva) {
        // Walking both sets reaches keys that leave as well as keys that enter; a key present in
        // both is skipped. Going from {A, B} to {B, C} fades A out and C in, and leaves B alone.
        for (const QSet<QString>* conjunto : {&antes, &ahora})
            for (const QString& clave : *conjunto) {
                const bool dentro = ahora.contains(clave);
                if (antes.contains(clave) == dentro)
                    continue;
                Animacion*& a = mapa[clave];
                if (!a) {
                    a = new Animacion(duracion, this);
                    a->setCurva(curva);
                    // A new fade starts from the old look: 0 for a key coming in, 1 for a key
                    // going out.
                    a->setValor(dentro ? 0 : 1);
                    connect(a, &Animacion::cambiado, viewport(), qOverload<>(&QWidget::update));
                    // The lambda keeps a reference to the map, so animar must be given member
                    // maps, which live as long as this object; a local one would dangle. take
                    // removes the entry before deletion, and deleteLater waits because the
                    // animation is still emitting its signal.
                    connect(a, &Animacion::terminada, this, [this, &mapa, clave] {
                        if (Animacion* fin = mapa.take(clave))
                            fin->deleteLater();
                    });
                }
                // A key that changes back in mid-fade finds its animation still in the map and is
                // turned round, without the start value being set again.
                dentro ? a->adelante() : a->atras();
            }
    };
    animar(_animResaltado, _resaltadas, resaltadas, 140ms, Curva::suave());
    animar(_animCasilla, _marcadas, marcadas, 160ms, Curva::salidaAtras());
    _resaltadas = std::move(resaltadas);
    _marcadas = std::move(marcadas);
}

// Gives the fade's value while one is running and otherwise a plain 0 or 1 from the state.
// Finished fades leave the map, so the row then rests on the state's own answer.
double ListaParametrosSelector::_valorResaltado(int i) const
{
    if (Animacion* a = _animResaltado.value(_recuento.claveFila(i)))
        return a->valorCurvado();
    return resaltada(i) ? 1 : 0;
}

double ListaParametrosSelector::_valorCasilla(int i) const
{
    const QString clave = _recuento.claveFila(i);
    if (Animacion* a = _animCasilla.value(clave))
        return a->valorCurvado();
    return _estado && _estado->marcadaClave(clave) ? 1 : 0;
}

QRect ListaParametrosSelector::rectFila(int i) const
{
    if (i < 0 || i >= _entradaDeFila.size())
        return {};
    const Entrada& e = _entradas[_entradaDeFila[i]];
    return {0, e.y - verticalScrollBar()->value(), viewport()->width(), e.alto};
}

// Takes the last entry that starts at or above the point, then checks that the point is inside it.
// With rows at 0 and 62, y = 61 finds the first row, which ends at 60, so the gap gives no result.
// Headers give none either, and x is not looked at.
std::optional<int> ListaParametrosSelector::filaEn(QPoint punto) const
{
    const int y = punto.y() + verticalScrollBar()->value();
    auto it = std::upper_bound(_entradas.cbegin(), _entradas.cend(), y,
                               [](int v, const Entrada& e) { return v < e.y; });
    if (it == _entradas.cbegin())
        return std::nullopt;
    --it;
    if (it->fila < 0 || y >= it->y + it->alto)
        return std::nullopt;
    return it->fila;
}

// Asks the state for the reading on every call, so a repaint can show a newer value without a new
// layout.
std::optional<QString> ListaParametrosSelector::valorMostrado(int i) const
{
    if (!_estado || i < 0 || i >= _recuento.numeroFilas())
        return std::nullopt;
    const FilaSelector f = _recuento.fila(i);
    return textoValorActual(f.parametro, _estado->lecturaDe(f));
}

void ListaParametrosSelector::mostrarBanda(int posicion)
{
    QScrollBar* barra = verticalScrollBar();
    const int arriba = posicion * altoFila;
    const int abajo = arriba + altoFila;
    if (arriba < barra->value())
        barra->setValue(arriba);
    else if (abajo > barra->value() + viewport()->height())
        barra->setValue(abajo - viewport()->height());
}

void ListaParametrosSelector::irArriba()
{
    verticalScrollBar()->setValue(0);
}

// Entry positions do not depend on the size, but the scroll bar's page step and range do, and
// _disponer sets them.
void ListaParametrosSelector::resizeEvent(QResizeEvent* evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    _disponer();
}

bool ListaParametrosSelector::viewportEvent(QEvent* evento)
{
    return QAbstractScrollArea::viewportEvent(evento);
}

void ListaParametrosSelector::mouseMoveEvent(QMouseEvent* evento)
{
    const auto fila = filaEn(evento->position().toPoint());
    // Repaints only when the pointer crosses into another row or a gap, not on every pixel of
    // movement.
    if (fila != _encima) {
        _encima = fila;
        viewport()->setCursor(fila ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void ListaParametrosSelector::leaveEvent(QEvent*)
{
    if (_encima) {
        _encima.reset();
        viewport()->update();
    }
}

void ListaParametrosSelector::mousePressEvent(QMouseEvent* evento)
{
    // Accepting the press keeps it from travelling on to the parent widgets; the row itself reacts
    // on release.
    evento->accept();
}

void ListaParametrosSelector::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_estado)
        return;
    const auto fila = filaEn(evento->position().toPoint());
    if (!fila)
        return;
    const FilaSelector f = _recuento.fila(*fila);
    // Remembers the key instead of the index, so a refresh that shifts rows between two clicks
    // cannot match a different row.
    _ultimaPulsada = f.clave();
    if (_estado->multiple())
        _estado->_alternarMarca(f);
    else
        _estado->_seleccionar(f);
}

// Uses the row outright, in single selection only. Qt delivers press, release, double click, so
// the first release has already stored the key; if the second click lands on another row, nothing
// is used.
void ListaParametrosSelector::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_estado || _estado->multiple())
        return;
    const auto fila = filaEn(evento->position().toPoint());
    if (!fila)
        return;
    evento->accept();
    if (_ultimaPulsada == _recuento.claveFila(*fila))
        _estado->_usar(_recuento.fila(*fila));
}

void ListaParametrosSelector::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int desde = verticalScrollBar()->value();
    const int hasta = desde + viewport()->height();
    _pintadas = 0;
    // Starts at the last entry beginning at or above the top edge, as it may be partly visible.
    // Scrolled to 100 in a 300 px viewport without headers, it starts with the row at 62, drawn at
    // -38, and stops after the one at 372: six rows.
    auto it = std::upper_bound(_entradas.cbegin(), _entradas.cend(), desde,
                               [](int v, const Entrada& e) { return v < e.y; });
    if (it != _entradas.cbegin())
        --it;
    for (; it != _entradas.cend() && it->y < hasta; ++it) {
        const QRect r(12, it->y - desde, viewport()->width() - 24, it->alto);
        if (it->fila >= 0) {
            _pintarFila(p, r, it->fila);
            ++_pintadas;
        } else {
            _pintarCabecera(p, r, _recuento.equipoDeFila(it->equipo));
        }
    }
}

void ListaParametrosSelector::_pintarCabecera(QPainter& p, const QRect& r, const ControlDravium& equipo)
{
    pintarPuntoConexion(p, QPointF(r.left() + 6, r.bottom() - 9), equipo.enLinea);
    const QFont f = Tokens::fuente(11, 700, 0.6);
    p.setFont(f);
    p.setPen(colorSelector(TSP::gris));
    // The name is put in capitals before it is shortened, and measured with the font it is drawn
    // in, so the ellipsis falls where the visible text runs out of room.
    p.drawText(QRectF(r.left() + 16, r.top(), r.width() - 16, r.height() - 2),
               Qt::AlignLeft | Qt::AlignBottom,
               QFontMetrics(f).elidedText(equipo.nombre.toUpper(), Qt::ElideRight, r.width() - 16));
}

// Fills the row from both ends: x moves right past the checkbox and icon, limite moves left past
// the badge and value, and the name gets what remains between them. The value therefore has to be
// measured before the name is placed.
void ListaParametrosSelector::_pintarFila(QPainter& p, const QRect& r, int i)
{
    const FilaSelector fila = _recuento.fila(i);
    const ParametroControl& par = fila.parametro;
    const double h = _valorResaltado(i);
    const QRectF caja = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    // Fondo: tinte y borde de acento al resaltar; gris claro bajo el puntero si no.
    if (h < 1 && _encima == i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorSelector(TSP::filaEncima));
        p.drawRoundedRect(caja, 12, 12);
    }
    if (h > 0) {
        p.setPen(QPen(Tokens::conAlfa(TSP::acento, h), 1.2));
        p.setBrush(Tokens::conAlfa(TSP::acento, TSP::alfaResaltado * h));
        p.drawRoundedRect(caja, 12, 12);
    }
    double x = r.left() + 12;
    const double centroY = r.top() + r.height() / 2.0;
    // Casilla (variante de varios).
    if (_estado && _estado->multiple()) {
        PintorFilaParametro::pintarCasilla(p, QRectF(x, centroY - 10, 20, 20), _valorCasilla(i), 6,
                                           colorSelector(TSP::borde), colorSelector(TSP::acento));
        // 20 px of checkbox plus a 12 px gap. The icon step below is 36 plus 12, so the name
        // starts 60 px into the row, or 92 with a checkbox.
        x += 32;
    }
    // Azulejo con el icono animado.
    const TipoIcono tipo = tipoIconoParametro(par);
    // The tile and icon colours switch at the halfway point of the fade instead of blending like
    // the background.
    PintorFilaParametro::pintarIcono(
        p, QRectF(x, centroY - 18, 36, 36), 10,
        h > 0.5 ? Tokens::conAlfa(TSP::acento, 0.12) : colorSelector(TSP::pastilla), 22, tipo,
        PintorFilaParametro::faseIcono(tipo, PintorFilaParametro::semillaFila(fila.clave())),
        h > 0.5 ? colorSelector(TSP::acento) : colorSelector(TSP::grisIcono));
    x += 48;
    // A la derecha: etiqueta de la categoría y, si se puede escribir, "Escribible".
    const QFont fEtiqueta = Tokens::fuente(11, 600);
    const QFontMetricsF fmE(fEtiqueta);
    const QString categoria = par.categoria.etiqueta();
    const double anchoEtiqueta = fmE.horizontalAdvance(categoria) + 16;
    const bool conEscribible = escribibleSelector(par);
    // Reserves the wider of the badge and, on writable rows, 80 px. A 66 px badge on such a row
    // puts limite 104 px from the right edge; a 60 px value then moves it to 178.
    const double bloque = std::max(anchoEtiqueta, conEscribible ? 80.0 : 0.0);
    const double xDerecha = r.right() - 12 - bloque;
    const double yEtiqueta = conEscribible ? centroY - 20 : centroY - 10;
    const QRectF etiqueta(r.right() - 12 - anchoEtiqueta, yEtiqueta, anchoEtiqueta, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(colorSelector(TSP::pastilla));
    p.drawRoundedRect(etiqueta, 10, 10);
    p.setFont(fEtiqueta);
    p.setPen(colorSelector(TSP::gris));
    p.drawText(etiqueta, Qt::AlignCenter, categoria);
    if (conEscribible) {
        const QFont fEsc = Tokens::fuente(10.5, 600);
        const double anchoEsc = QFontMetricsF(fEsc).horizontalAdvance(u"Escribible"_s);
        const QRectF lineaEscribible(r.right() - 12 - anchoEsc - 16, centroY + 3, anchoEsc + 16, 16);
        IconosSelector::lapiz.pintar(p, QRectF(lineaEscribible.left(), lineaEscribible.top(), 14, 16), 12,
                                     colorSelector(TSP::acento));
        p.setFont(fEsc);
        p.setPen(colorSelector(TSP::acento));
        p.drawText(lineaEscribible.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, u"Escribible"_s);
    }
    double limite = xDerecha - 12;
    // El valor actual.
    if (const auto valor = valorMostrado(i)) {
        const QFont fValor = Tokens::fuente(13.5, 700);
        const double anchoValor = QFontMetricsF(fValor).horizontalAdvance(*valor);
        p.setFont(fValor);
        p.setPen(colorSelector(TSP::texto));
        p.drawText(QRectF(limite - anchoValor, r.top(), anchoValor, r.height()),
                   Qt::AlignRight | Qt::AlignVCenter, *valor);
        limite -= anchoValor + 14;
    }
    // Nombre y, si la hay y es otra, la descripción.
    const QString& busqueda = _estado ? _estado->busqueda() : QString();
    // A description equal to the name is dropped, and the name is then centred on its own instead
    // of sitting in the upper half.
    const bool conDescripcion = !par.descripcion.isEmpty() && par.descripcion != par.nombre;
    const QRectF cajaNombre(x, conDescripcion ? centroY - 19 : centroY - 10, limite - x, 20);
    PintorFilaParametro::pintarTextoResaltado(p, cajaNombre, par.nombre, busqueda, Tokens::fuente(13.5, 600),
                                              colorSelector(TSP::texto), colorSelector(TSP::acento));
    if (conDescripcion)
        PintorFilaParametro::pintarTextoResaltado(p, QRectF(x, centroY + 1, limite - x, 18), par.descripcion,
                                                  busqueda, Tokens::fuente(12), colorSelector(TSP::gris),
                                                  colorSelector(TSP::acento));
}

} // namespace SelectorParametros
