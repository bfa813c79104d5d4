/*
 * Draws a scrolling list of group subtitles and parameter rows on a single viewport, with no child
 * widget per row. setEntradas fixes the vertical position of each entry, and refrescar copies the
 * answers of the callbacks into _estados. Painting, hit testing and tooltips then work from those
 * two and the scroll offset. Text blocks are cached as images by entry index and rebuilt when
 * their width changes. A click calls an alternar callback and then refrescar, so the callback
 * changes the data and the list only reads it back. After soltar the callbacks are no longer
 * called.
 */
#include "ListaMenuParametros.h"

#include "TokensControlesVisibles.h"

#include "Editor/Selectores/PintorFilaParametro.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Vivo/Controles/Iconos/TipoIcono.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TCV = TokensControlesVisibles;
namespace PFP = SelectorParametros::PintorFilaParametro;

namespace ListaMenuParametrosInterno {

constexpr IconoMaterial iconoGrafica{0xe6e1}; // show_chart
constexpr int margen = 12;
constexpr int xCasilla = 16;
constexpr int ladoCasilla = 18;
constexpr int ladoDisco = 26;
constexpr int ladoIcono = 16;
// Left edge of the text block: 16 + 18 + 12 + 26 + 10 = 82. _pintarFila places the disc with the
// same gap of 12, so both must change together.
constexpr int xTexto = xCasilla + ladoCasilla + 12 + ladoDisco + 10;
const QString textoRetocado = u"Retocado"_s;

// fromRgba keeps the alpha channel; the QColor constructor that takes a QRgb would drop it and
// paint translucent tones opaque.
QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

QFont fuenteRetocado()
{
    return Tokens::fuente(10.5, 600);
}

// The text is drawn centred, so the extra 14 leaves about 7 pixels on each side. A text 52.6 wide
// gives 52 + 14 = 66. _anchoTexto and rectRetocado both use this width, which keeps the label
// clear of the text block.
int anchoRetocado()
{
    return static_cast<int>(QFontMetricsF(fuenteRetocado()).horizontalAdvance(textoRetocado)) + 14;
}

// El estado del icono: encendido con un valor distinto de 0, apagado con 0, sin estado sin valor.
std::optional<bool> encendidoDe(const ParametroControl& p)
{
    if (!p.valor)
        return std::nullopt;
    return *p.valor != 0;
}

} // namespace ListaMenuParametrosInterno

// The one-second loop repaints the whole viewport at each change, which lets the row icons move.
// With animations disabled it never starts, and repaints come only from Qt and from the update
// calls below.
ListaMenuParametros::ListaMenuParametros(PreguntasMenuParametros preguntas, QWidget* padre)
    : QAbstractScrollArea(padre), _preguntas(std::move(preguntas)), _bucle(new Animacion(1000ms, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events arrive only while a button is held, and the row under the
    // pointer would not light up.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Half a row of 52 for each scroll step.
    verticalScrollBar()->setSingleStep(26);
    connect(_bucle, &Animacion::cambiado, viewport(), qOverload<>(&QWidget::update));
    if (!Movimiento::instancia().animacionesDesactivadas())
        _bucle->repetir(false);
}

ListaMenuParametros::~ListaMenuParametros() = default;

// The order matters. The cache and the hovered row are keyed by entry index, so they are dropped
// when the entries change. refrescar has to run before _construirTodas because the text width
// depends on whether the row shows the label, which is read from _estados.
void ListaMenuParametros::setEntradas(const QList<ParametroControl>* parametros,
                                      QList<EntradaMenuParametros> entradas)
{
    _parametros = parametros;
    _entradas = std::move(entradas);
    _construidas.clear();
    _encima.reset();
    _disponer();
    refrescar();
    if (!perezosa())
        _construirTodas();
}

// Going back to false does not discard the images already built; they stay until the next
// setEntradas.
void ListaMenuParametros::setConstruirTodas(bool todas)
{
    _todas = todas;
    if (!perezosa())
        _construirTodas();
}

// There is no way back: nothing resets the flag. From here refrescar and clicks do nothing, while
// painting continues with the last state read.
void ListaMenuParametros::soltar()
{
    _suelta = true;
}

// Each callback is tested before use because calling an empty std::function throws; a missing one
// counts as false. A change in the label also changes the text width, and _construir notices that
// at the next paint.
void ListaMenuParametros::refrescar()
{
    if (_suelta)
        return;
    _estados.resize(_entradas.size());
    for (int i = 0; i < _entradas.size(); ++i) {
        const ParametroControl* p = _parametro(i);
        if (!p)
            continue;
        Estado& e = _estados[i];
        e.visible = _preguntas.esVisible && _preguntas.esVisible(p->id);
        // Solo se pregunta por la gráfica de un parámetro visible: uno oculto no se grafica.
        e.graficado = p->categoria == CategoriaParametro::entradaAnalogica && e.visible &&
                      _preguntas.esGraficado && _preguntas.esGraficado(p->id);
        e.retocado = _preguntas.esRetocado && _preguntas.esRetocado(*p);
    }
    viewport()->update();
}

// Null for a subtitle or for an index outside either list, so callers also use it to ask whether
// an entry is a parameter row. The pointer leads into the caller's list and is valid only while
// that list is alive and unmodified.
const ParametroControl* ListaMenuParametros::_parametro(int i) const
{
    if (!_parametros || i < 0 || i >= _entradas.size())
        return nullptr;
    const int indice = _entradas[i].parametro;
    if (_entradas[i].subtitulo || indice < 0 || indice >= _parametros->size())
        return nullptr;
    return &(*_parametros)[indice];
}

int ListaMenuParametros::_alto(int i) const
{
    return _entradas[i].subtitulo ? altoSubtitulo : altoFila;
}

// Stacks the entries with 4 pixels above and below. A subtitle and two rows start at 4, 34 and 86
// and end at 138, for a total of 142; in a viewport 100 high the bar then runs from 0 to 42. The
// positions come out in ascending order, which the binary searches in entradaEn and paintEvent
// need.
void ListaMenuParametros::_disponer()
{
    _posiciones.resize(_entradas.size());
    int y = 4;
    for (int i = 0; i < _entradas.size(); ++i) {
        _posiciones[i] = y;
        y += _alto(i);
    }
    _altoTotal = y + 4;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, _altoTotal - viewport()->height()));
}

void ListaMenuParametros::_construirTodas()
{
    for (int i = 0; i < _entradas.size(); ++i)
        if (_parametro(i))
            _construir(i);
}

// What is left after the fixed left part, the button and the label. In a viewport 400 wide, an
// analog input without the label gets 400 - 82 - (12 + 32 + 4) = 270; a label 60 wide takes
// another 68 and leaves 202. Never negative in a narrow view.
int ListaMenuParametros::_anchoTexto(int i) const
{
    using namespace ListaMenuParametrosInterno;
    int derecha = margen;
    if (tieneBotonGrafica(i))
        derecha += ladoBotonGrafica + 4;
    if (muestraRetocado(i))
        derecha += anchoRetocado() + 8;
    return std::max(0, viewport()->width() - xTexto - derecha);
}

// El bloque de texto de la fila: la descripción (seminegrita) sobre el nombre (gris) o el nombre solo.
const QImage& ListaMenuParametros::_construir(int i)
{
    using namespace ListaMenuParametrosInterno;
    const int ancho = _anchoTexto(i);
    auto it = _construidas.find(i);
    // The image is measured in device pixels, so a new window width, a label that comes or goes,
    // or a screen with another scale all force a rebuild. A change of text is not detected here;
    // setEntradas covers that by clearing the cache.
    if (it != _construidas.end() && it->width() == static_cast<int>(ancho * devicePixelRatioF()))
        return *it;
    const ParametroControl& par = *_parametro(i);
    const double dpr = devicePixelRatioF();
    // A width of 0 would give a null image that cannot be painted on, hence the minimum of 1.
    QImage imagen(static_cast<int>(std::max(1, ancho) * dpr), static_cast<int>(altoFila * dpr),
                  QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(dpr);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::TextAntialiasing);
    // With rows of 52 the centre is 26: the description takes 7 to 27 and the name 27 to 45. A
    // name alone takes 16 to 36.
    const double centro = altoFila / 2.0;
    if (!par.descripcion.isEmpty()) {
        PFP::pintarTextoResaltado(p, QRectF(0, centro - 19, ancho, 20), par.descripcion, {},
                                  Tokens::fuente(13.5, 600), color(TCV::texto), color(TCV::acento));
        PFP::pintarTextoResaltado(p, QRectF(0, centro + 1, ancho, 18), par.nombre, {}, Tokens::fuente(12),
                                  color(TCV::gris), color(TCV::acento));
    } else {
        PFP::pintarTextoResaltado(p, QRectF(0, centro - 10, ancho, 20), par.nombre, {},
                                  Tokens::fuente(13.5, 600), color(TCV::texto), color(TCV::acento));
    }
    // The painter must let go of the image before it is moved into the cache.
    p.end();
    // The reference points into the hash, so use it before building another row: a later insertion
    // may move it.
    return *_construidas.insert(i, std::move(imagen));
}

// In viewport coordinates, with the scroll already subtracted, so the rectangle may lie outside
// the visible part.
QRect ListaMenuParametros::rectEntrada(int i) const
{
    if (i < 0 || i >= _entradas.size())
        return {};
    return {0, _y(i) - verticalScrollBar()->value(), viewport()->width(), _alto(i)};
}

// Finds the first entry that starts below the point and steps back one. With starts at 4, 34 and
// 86, y = 50 finds 86 and returns entry 1. The top 4 pixels and anything past the last entry give
// nothing. Subtitles are returned too, so callers filter them with _parametro.
std::optional<int> ListaMenuParametros::entradaEn(QPoint punto) const
{
    const int y = punto.y() + verticalScrollBar()->value();
    const auto it = std::upper_bound(_posiciones.cbegin(), _posiciones.cend(), y);
    if (it == _posiciones.cbegin())
        return std::nullopt;
    const int i = static_cast<int>(it - _posiciones.cbegin()) - 1;
    if (y >= _posiciones[i] + _alto(i))
        return std::nullopt;
    return i;
}

// Gives the entry index, not the index in the parameter list; a parameter left out by the filter
// gives nothing.
std::optional<int> ListaMenuParametros::filaDe(qint64 id) const
{
    for (int i = 0; i < _entradas.size(); ++i)
        if (const ParametroControl* p = _parametro(i); p && p->id == id)
            return i;
    return std::nullopt;
}

// The upper check is against _estados, which is resized only in refrescar and can therefore be
// shorter than _entradas.
bool ListaMenuParametros::marcada(int i) const
{
    return i >= 0 && i < _estados.size() && _estados[i].visible;
}

bool ListaMenuParametros::tieneBotonGrafica(int i) const
{
    const ParametroControl* p = _parametro(i);
    return p && p->categoria == CategoriaParametro::entradaAnalogica;
}

bool ListaMenuParametros::botonGraficaHabilitado(int i) const
{
    return tieneBotonGrafica(i) && marcada(i);
}

bool ListaMenuParametros::graficada(int i) const
{
    return botonGraficaHabilitado(i) && _estados[i].graficado;
}

QString ListaMenuParametros::ayudaGrafica(int i) const
{
    if (!tieneBotonGrafica(i))
        return {};
    return marcada(i) ? u"Mostrar como gráfica en Control"_s : u"Marca el parámetro como visible primero"_s;
}

// QRect::right() is left + width - 1, hence the + 1. For a row 400 wide: 399 - 12 - 32 + 1 = 356,
// so the button covers 356 to 387 and leaves the margin of 12 free. Rows without a button get an
// empty rectangle, which contains no point.
QRect ListaMenuParametros::rectBotonGrafica(int i) const
{
    if (!tieneBotonGrafica(i))
        return {};
    const QRect r = rectEntrada(i);
    return {r.right() - ListaMenuParametrosInterno::margen - ladoBotonGrafica + 1,
            r.top() + (r.height() - ladoBotonGrafica) / 2, ladoBotonGrafica, ladoBotonGrafica};
}

bool ListaMenuParametros::muestraRetocado(int i) const
{
    return _parametro(i) && i < _estados.size() && _estados[i].retocado;
}

// Sits left of the button when there is one. In a row 400 wide with a button, a label 60 wide
// covers 292 to 351, 4 pixels before the button and 8 after the text block.
QRect ListaMenuParametros::rectRetocado(int i) const
{
    using namespace ListaMenuParametrosInterno;
    if (!muestraRetocado(i))
        return {};
    const QRect r = rectEntrada(i);
    int derecha = r.right() - margen;
    if (tieneBotonGrafica(i))
        derecha -= ladoBotonGrafica + 4;
    const int ancho = anchoRetocado();
    return {derecha - ancho + 1, r.top() + (r.height() - 20) / 2, ancho, 20};
}

// The bar range depends on the viewport height and the text images on its width. In lazy mode the
// images are left to be rebuilt as each row is painted.
void ListaMenuParametros::resizeEvent(QResizeEvent* evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    _disponer();
    if (!perezosa())
        _construirTodas();
}

void ListaMenuParametros::mouseMoveEvent(QMouseEvent* evento)
{
    auto fila = entradaEn(evento->position().toPoint());
    // Subtitles cannot be clicked, so they get neither the highlight nor the hand cursor.
    if (fila && !_parametro(*fila))
        fila.reset();
    if (fila != _encima) {
        _encima = fila;
        viewport()->setCursor(fila ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void ListaMenuParametros::leaveEvent(QEvent*)
{
    if (_encima) {
        _encima.reset();
        viewport()->update();
    }
}

// The base class ignores the press, which would let it travel on to the parent widget.
void ListaMenuParametros::mousePressEvent(QMouseEvent* evento)
{
    evento->accept();
}

// The action goes to the row under the release point. The button rectangle is tested first; the
// rest of the row, label included, toggles visibility.
void ListaMenuParametros::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || _suelta)
        return;
    const QPoint punto = evento->position().toPoint();
    const auto fila = entradaEn(punto);
    const ParametroControl* p = fila ? _parametro(*fila) : nullptr;
    if (!p)
        return;
    // Copied before the callbacks run, since they may change the list that p points into.
    const qint64 id = p->id;
    if (rectBotonGrafica(*fila).contains(punto)) {
        // Deshabilitado mientras el parámetro no es visible: el toque no hace nada.
        if (botonGraficaHabilitado(*fila) && _preguntas.alternarGrafica)
            _preguntas.alternarGrafica(id);
    } else if (_preguntas.alternarVisible) {
        _preguntas.alternarVisible(id);
    }
    // Shows the new state at once; if the callback released the list, this does nothing.
    refrescar();
}

bool ListaMenuParametros::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QPoint punto = ayuda->pos();
        if (const auto fila = entradaEn(punto)) {
            if (rectBotonGrafica(*fila).contains(punto)) {
                // The rectangle makes Qt hide the tip once the pointer leaves that area.
                QToolTip::showText(ayuda->globalPos(), ayudaGrafica(*fila), viewport(),
                                   rectBotonGrafica(*fila));
                return true;
            }
            if (rectRetocado(*fila).contains(punto)) {
                QToolTip::showText(ayuda->globalPos(), u"Retocado en este equipo respecto a su plantilla"_s,
                                   viewport(), rectRetocado(*fila));
                return true;
            }
        }
        // Away from the button and the label, any tip still showing is removed.
        QToolTip::hideText();
        evento->ignore();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(evento);
}

void ListaMenuParametros::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int desde = verticalScrollBar()->value();
    const int hasta = desde + viewport()->height();
    _pintadas = 0;
    auto it = std::upper_bound(_posiciones.cbegin(), _posiciones.cend(), desde);
    // Starts at the entry that crosses the top edge. Scrolled to 40 with starts at 4, 34 and 86,
    // that is entry 1, painted from -6. Within the first 4 pixels the search gives -1, and the
    // maximum turns it into 0.
    int i = std::max(0, static_cast<int>(it - _posiciones.cbegin()) - 1);
    for (; i < _entradas.size() && _posiciones[i] < hasta; ++i) {
        const QRect r(0, _posiciones[i] - desde, viewport()->width(), _alto(i));
        if (_entradas[i].subtitulo)
            _pintarSubtitulo(p, r, *_entradas[i].subtitulo);
        else
            _pintarFila(p, r, i);
        ++_pintadas;
    }
}

void ListaMenuParametros::_pintarSubtitulo(QPainter& p, const QRect& r, CategoriaParametro categoria)
{
    using namespace ListaMenuParametrosInterno;
    const QFont f = Tokens::fuente(11, 700, 1.2);
    p.setFont(f);
    p.setPen(color(TCV::subtitulo));
    p.drawText(
        QRectF(xCasilla, r.top(), r.width() - 2 * xCasilla, r.height() - 4), Qt::AlignLeft | Qt::AlignBottom,
        QFontMetrics(f).elidedText(categoria.etiqueta().toUpper(), Qt::ElideRight, r.width() - 2 * xCasilla));
}

void ListaMenuParametros::_pintarFila(QPainter& p, const QRect& r, int i)
{
    using namespace ListaMenuParametrosInterno;
    const ParametroControl& par = *_parametro(i);
    // An empty optional never equals an index, so nothing is highlighted when the pointer is on no
    // row.
    if (_encima == i) {
        p.setPen(Qt::NoPen);
        p.setBrush(color(TCV::filaEncima));
        p.drawRoundedRect(QRectF(r).adjusted(6, 2, -6, -2), 10, 10);
    }
    const double centro = r.top() + r.height() / 2.0;
    const bool visible = marcada(i);
    PFP::pintarCasilla(p, QRectF(xCasilla, centro - ladoCasilla / 2.0, ladoCasilla, ladoCasilla),
                       visible ? 1 : 0, 5, color(TCV::borde), color(TCV::acento));
    const TipoIcono tipo = tipoIconoParametro(par);
    const QRectF disco(xCasilla + ladoCasilla + 12, centro - ladoDisco / 2.0, ladoDisco, ladoDisco);
    PFP::pintarIcono(p, disco, ladoDisco / 2.0, color(TCV::discoIcono), ladoIcono, tipo,
                     PFP::faseIcono(tipo, PFP::semillaFila(QString::number(par.id)), encendidoDe(par)),
                     color(TCV::grisIcono));
    // In lazy mode this is where a row gets built, the first time it comes into view.
    p.drawImage(QPointF(xTexto, r.top()), _construir(i));
    if (muestraRetocado(i)) {
        const QRectF etiqueta = rectRetocado(i);
        p.setPen(Qt::NoPen);
        p.setBrush(color(TCV::discoIcono));
        p.drawRoundedRect(etiqueta, 6, 6);
        p.setFont(fuenteRetocado());
        p.setPen(color(TCV::gris));
        p.drawText(etiqueta, Qt::AlignCenter, textoRetocado);
    }
    if (tieneBotonGrafica(i)) {
        // Three tones: hidden parameter, graphed, and visible but not graphed. graficada already
        // requires visibility, so the first case always wins for a hidden row.
        const QRgb tinta = !visible ? TCV::graficaApagada : graficada(i) ? TCV::acento : TCV::graficaReposo;
        iconoGrafica.pintar(p, rectBotonGrafica(i), 20, color(tinta));
    }
}
