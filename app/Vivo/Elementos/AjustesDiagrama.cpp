/*
 * Paints and operates a panel of device parameters: a header, an optional search field and a
 * scrolling list of rows with their controls. reconstruir() turns the element, the controller and
 * the search into the flat list _items, reusing the FilaAjuste objects that carry each row's
 * state. Painting then lays that list out and stores in its items the boxes it used, and the
 * pointer handlers test against those boxes. After a rebuild, therefore, the list cannot be hit
 * until it has been painted again. Sizes are multiples of s, the element's text size.
 */
#include "AjustesDiagrama.h"

#include "PiezasPanel.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensPanelDiagrama.h"
#include "Vivo/Controles/ControlesController.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace AjustesDiagramaInterno {

constexpr QRgb pildoraActiva = TokensPanelDiagrama::pildoraActiva;
constexpr QRgb pistaDeslizador = TokensPanelDiagrama::pistaDeslizador;
constexpr QRgb enLinea = TokensPanelDiagrama::enLinea;
constexpr QRgb sinLinea = TokensPanelDiagrama::sinLinea;
constexpr QRgb blanco = Tokens::blanco;

// The piezas map of an item is keyed by int; aciertoEn() casts the key back to the enum.
int clavePieza(AjustesDiagrama::PiezaFila pieza)
{
    return static_cast<int>(pieza);
}

// Icono de la cabecera: tres deslizadores en el lienzo de 100 × 100 (pista de 14 a 86 y su mando).
void pintarIconoAjustes(QPainter& p, const QRectF& caja, qint64 ms)
{
    // x and the signed travel dx are in units of the 100 × 100 canvas. periodo is in seconds, but
    // retraso is a fraction of a cycle, because it is added after the time has been divided by
    // periodo.
    struct Deslizador
    {
        double y, x, dx, periodo, retraso;
    };
    // The far ends of the travel stay on the track: 34 + 30 = 64, 66 - 30 = 36 and 42 + 22 = 64.
    static constexpr std::array<Deslizador, 3> deslizadores = {
        {{26, 34, 30, 2.6, 0}, {50, 66, -30, 3.2, 0.3}, {74, 42, 22, 2.9, 0.6}}};
    p.save();
    p.translate(caja.topLeft());
    // From here on the drawing is in 0 to 100 whatever the size of the box, and the restore at the
    // end undoes it.
    p.scale(caja.width() / 100, caja.height() / 100);
    for (const Deslizador& d : deslizadores) {
        QPen pista(QColor::fromRgba(pistaDeslizador), 6);
        pista.setCapStyle(Qt::RoundCap);
        p.setPen(pista);
        p.drawLine(QPointF(14, d.y), QPointF(86, d.y));
        // Ida y vuelta de la travesía a lo largo de su periodo, desplazada por su retraso.
        const double fase = std::fmod(static_cast<double>(ms) / 1000.0 / d.periodo + d.retraso, 1.0);
        // Goes from 0 to 1 and back in one cycle, slowing at both ends. With ms = 0 the first knob
        // rests at its x, while the second, with a delay of 0.3, is already at 0.65 of its travel:
        // 66 - 30 × 0.65, about 46.
        const double ida = 0.5 - 0.5 * std::cos(fase * 2 * M_PI);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(PiezasPanel::acento));
        p.drawEllipse(QPointF(d.x + d.dx * ida, d.y), 9, 9);
    }
    p.restore();
}

// Botón redondo con su fondo y su icono ya resueltos, encogido por `escala` alrededor de su centro. El
// primario lleva una sombra difusa del acento (0.1 s hacia abajo, desenfoque 0.4 s).
void botonRedondo(QPainter& p, const QRectF& caja, IconoMaterial icono, bool primario, const QColor& fondo,
                  const QColor& colorIcono, double escala, double s)
{
    using namespace PiezasPanel;
    p.save();
    // Scaling works around the origin, so the centre is brought there and taken back; without this
    // the button would drift as it shrinks.
    p.translate(caja.center());
    p.scale(escala, escala);
    p.translate(-caja.center());
    p.setPen(Qt::NoPen);
    if (primario) {
        // The shadow circle is 0.4 s larger than the button all round, and its gradient is even up
        // to borde and then fades out. For a button 1.35 s wide, radio is 1.075 s and borde is
        // 0.275 / 1.075, about 0.26.
        const double radio = caja.width() / 2 + 0.4 * s;
        const QPointF centro = caja.center() + QPointF(0, 0.1 * s);
        QRadialGradient sombra(centro, radio);
        const QColor a = QColor::fromRgba(acento);
        const double borde = (caja.width() / 2 - 0.4 * s) / radio;
        sombra.setColorAt(0, conOpacidad(a, 0.3));
        // A button narrower than 0.8 s would give a negative borde, and gradient stops must lie
        // between 0 and 1.
        sombra.setColorAt(std::clamp(borde, 0.0, 1.0), conOpacidad(a, 0.3));
        sombra.setColorAt(1, conOpacidad(a, 0));
        p.setBrush(sombra);
        p.drawEllipse(centro, radio, radio);
    }
    p.setBrush(fondo);
    p.drawEllipse(caja);
    PiezasPanel::icono(p, icono, caja.center(), 0.8 * s, colorIcono);
    p.restore();
}

} // namespace AjustesDiagramaInterno

AjustesDiagrama::AjustesDiagrama(Entradas entradas, QSizeF tamano, QWidget* padre)
    : PanelElementoDiagrama(tamano, padre), _e(std::move(entradas))
{
    // The field and the connection are set up before the first reconstruir(), which fills
    // _contenido and _items. The element must not be null, since it is dereferenced from this
    // first call on.
    crearCampo();
    conectarControlador();
    reconstruir();
}

AjustesDiagrama::~AjustesDiagrama() = default;

void AjustesDiagrama::crearCampo()
{
    // Wanted and present, or neither: nothing to do. Past this line an existing field is unwanted
    // and a missing one is wanted, so the method can be called after any change of element.
    if (_e.elemento->buscador() == (_campo != nullptr))
        return;
    if (_campo) {
        delete _campo;
        _campo = nullptr;
        return;
    }
    _campo = new QLineEdit(this);
    _campo->setObjectName(u"buscadorAjustes"_s);
    _campo->setFrame(false);
    _campo->setPlaceholderText(u"Buscar parámetro…"_s);
    _campo->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
    _campo->setEnabled(!_e.muestra);
    // The text is restored before textChanged is connected, so filling the new field causes no
    // rebuild. _busqueda outlives the field, and a search returns with it.
    _campo->setText(_busqueda);
    _campo->installEventFilter(this);
    connect(_campo, &QLineEdit::textChanged, this, [this](const QString& t) { fijarBusqueda(t); });
    colocarCampo();
    _campo->show();
}

void AjustesDiagrama::conectarControlador()
{
    // The old connection goes first; otherwise a replaced controller would still cause rebuilds,
    // and a repeated call would double them.
    disconnect(_conexionControlador);
    if (_e.controlador && !_e.muestra)
        _conexionControlador =
            connect(_e.controlador, &ControladorCloud::cambiado, this, [this] { reconstruir(); });
}

void AjustesDiagrama::fijarElemento(std::shared_ptr<const ElementoAjustes> elemento)
{
    // Elements are compared by pointer, so a changed element has to arrive as a new object;
    // editing the current one in place would go unnoticed here.
    if (!elemento || elemento == _e.elemento)
        return;
    _e.elemento = std::move(elemento);
    crearCampo();
    reconstruir();
}

void AjustesDiagrama::fijarEntorno(ControlesController* controlador, bool puedeEscribir)
{
    // Sample mode ignores its environment altogether. In live mode, passing the same controller
    // and permission again costs no rebuild.
    if (_e.muestra || (controlador == _e.controlador.data() && puedeEscribir == _e.puedeEscribir))
        return;
    _e.controlador = controlador;
    _e.puedeEscribir = puedeEscribir;
    conectarControlador();
    reconstruir();
}

bool AjustesDiagrama::eventFilter(QObject* objeto, QEvent* evento)
{
    // El recuadro del buscador sigue al foco del campo.
    if (objeto == _campo && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        update();
    // The filter only observes the focus; the event itself goes on to the base class.
    return PanelElementoDiagrama::eventFilter(objeto, evento);
}

bool AjustesDiagrama::buscando() const
{
    // Spaces alone do not count as a search.
    return !_busqueda.trimmed().isEmpty();
}

void AjustesDiagrama::fijarBusqueda(const QString& texto)
{
    if (texto == _busqueda)
        return;
    // Assigned before the field is touched: setText() emits textChanged, which comes back into
    // this method and returns at once because the text already matches. In the other order the two
    // would not agree and the list would be rebuilt twice.
    _busqueda = texto;
    if (_campo && _campo->text() != texto)
        _campo->setText(texto);
    reconstruir();
}

bool AjustesDiagrama::abierto(const QString& clave) const
{
    // A search shows each group open without touching _abiertos, so clearing it brings back the
    // groups the user had opened.
    return buscando() || _abiertos.contains(clave);
}

void AjustesDiagrama::alternar(const QString& clave)
{
    // During a search a toggle would show nothing and only surprise the user once the search is
    // cleared.
    if (buscando())
        return;
    if (_abiertos.contains(clave))
        _abiertos.remove(clave);
    else
        _abiertos.insert(clave);
    reconstruir();
}

QString AjustesDiagrama::subtitulo() const
{
    const qsizetype equipos = _e.elemento->equipos().size();
    if (equipos == 0)
        return {};
    // With a single device the name from the content is preferred; the one stored in the element
    // serves while there are no groups.
    if (equipos == 1)
        return _contenido.grupos.isEmpty() ? _e.elemento->equipos().front().equipo
                                           : _contenido.grupos.front().nombre;
    return QString::number(equipos) + u" equipos"_s;
}

void AjustesDiagrama::reconstruir()
{
    const bool enVivo = _e.controlador && !_e.muestra;
    // This call sees the old content and completarFundido() the new one, so every change to
    // _contenido and _items has to stay between the two.
    prepararFundido();
    _contenido =
        contenidoAjustes(*_e.elemento, enVivo ? _e.controlador.data() : nullptr, _e.muestra, _busqueda);
    const bool puedeEscribir = _e.puedeEscribir && !_e.muestra;
    QHash<QString, FilaAjuste*> vistas;
    _items.clear();
    const auto filaDe = [&](const GrupoAjustes& g, const ParametroControl& p, int indice) {
        // A parameter id may repeat from one device to another, so the group's identity goes in
        // front: group "a" and id 7 give "a#7".
        const QString identidad = g.identidad + u'#' + QString::number(p.id);
        // take() removes the row from _filas, so what remains there at the end is just the rows
        // that have gone. Reusing the object keeps its pending value and its animations through a
        // rebuild.
        FilaAjuste* f = _filas.take(identidad);
        if (!f) {
            f = new FilaAjuste(identidad, this, this);
            // Connected only on creation; a reused row already has its connection, and a second
            // one would double the updates.
            connect(f, &FilaAjuste::cambiado, this, qOverload<>(&QWidget::update));
        }
        // Reused rows pass through here too, since their position, value, controller or permission
        // may have changed.
        f->fijar(indice, p, g.equipo, enVivo ? _e.controlador.data() : nullptr, puedeEscribir);
        vistas.insert(identidad, f);
        return f;
    };
    // In the other cases _items stays empty, the old rows are deleted below and pintarContenido()
    // shows a notice or a wheel instead.
    if (_contenido.caso == CasoAjustes::lista) {
        for (const GrupoAjustes& g : _contenido.grupos) {
            // A single group needs no header of its own, as subtitulo() already names it at the
            // top of the panel.
            if (_contenido.grupos.size() > 1) {
                Item cabecera;
                cabecera.tipo = TipoItem::equipo;
                cabecera.titulo = g.nombre;
                cabecera.equipo = g.equipo;
                _items.append(cabecera);
            }
            for (const SeccionAjustes& seccion : g.secciones) {
                Item cabecera;
                cabecera.tipo = TipoItem::seccion;
                cabecera.titulo = tituloSeccionAjustes(seccion.categoria).toUpper();
                cabecera.cuenta = static_cast<int>(seccion.parametros.size());
                _items.append(cabecera);
                for (const TramoAjustes& tramo : tramosSeccionAjustes(g.identidad, seccion)) {
                    // A stretch without categoriaTexto has no folding header, so its rows are
                    // shown from the start and carry an empty grupo.
                    bool visibles = true;
                    if (!tramo.categoriaTexto.isEmpty()) {
                        Item grupo;
                        grupo.tipo = TipoItem::grupo;
                        grupo.titulo = tramo.categoriaTexto;
                        grupo.cuenta = static_cast<int>(tramo.parametros.size());
                        grupo.clave = tramo.clave;
                        grupo.abierto = abierto(tramo.clave);
                        visibles = grupo.abierto;
                        _items.append(grupo);
                    }
                    // The index restarts in each stretch, so the one given to fijar() is relative
                    // to the stretch and not to the whole list.
                    int indice = 0;
                    for (const ParametroControl& p : tramo.parametros) {
                        // Las de un plegable cerrado también van: se ven mientras se cierra.
                        Item fila;
                        fila.tipo = TipoItem::fila;
                        fila.fila = filaDe(g, p, indice++);
                        fila.grupo = tramo.categoriaTexto.isEmpty() ? QString() : tramo.clave;
                        fila.oculta = !visibles;
                        _items.append(fila);
                    }
                }
            }
        }
    }
    // Las filas de parámetros que ya no están se van con su estado.
    for (FilaAjuste* vieja : std::as_const(_filas))
        delete vieja;
    // _items was refilled with these same pointers, so none of its entries refers to a row deleted
    // just above.
    _filas = vistas;
    // This holds an index into the old _items, so it is dropped; the next pointer move finds the
    // item again.
    _encima = {};
    completarFundido();
    update();
}

QList<FilaAjuste*> AjustesDiagrama::filasVisibles() const
{
    QList<FilaAjuste*> r;
    // Visible here means not hidden by a closed group. Rows scrolled out of view are included.
    for (const Item& i : _items)
        if (i.tipo == TipoItem::fila && !i.oculta)
            r.append(i.fila);
    return r;
}

FilaAjuste* AjustesDiagrama::fila(const QString& identidad) const
{
    // An unknown identity gives a null pointer.
    return _filas.value(identidad);
}

QStringList AjustesDiagrama::gruposVisibles() const
{
    QStringList r;
    for (const Item& i : _items)
        if (i.tipo == TipoItem::grupo)
            r.append(i.titulo);
    return r;
}

QStringList AjustesDiagrama::cabecerasEquipo() const
{
    QStringList r;
    for (const Item& i : _items)
        if (i.tipo == TipoItem::equipo)
            r.append(i.titulo);
    return r;
}

std::optional<QRectF> AjustesDiagrama::caja(const FilaAjuste* fila, PiezaFila pieza) const
{
    // The boxes come from the last paint. There is no answer before it, for a hidden row, or for a
    // piece that the row's control does not have.
    for (const Item& i : _items)
        if (i.fila == fila && !i.oculta) {
            const auto c = i.piezas.constFind(AjustesDiagramaInterno::clavePieza(pieza));
            if (c != i.piezas.cend())
                return *c;
        }
    return std::nullopt;
}

std::optional<QRectF> AjustesDiagrama::cajaGrupo(const QString& clave) const
{
    // Between a rebuild and the next paint the group is found but its box is still empty, which
    // differs from the nullopt given for an unknown clave.
    for (const Item& i : _items)
        if (i.tipo == TipoItem::grupo && i.clave == clave)
            return i.caja;
    return std::nullopt;
}

void AjustesDiagrama::colocarCampo()
{
    if (!_campo)
        return;
    const double s = _e.elemento->estiloTexto().tamano();
    // Until a paint has set _cajaBuscador, an approximate box below the header is used; pintarEn()
    // calls this method again with the real one.
    const QRectF caja =
        _cajaBuscador.isEmpty() ? QRectF(0, 2.8 * s, tamanoDiseno().width(), 1.8 * s) : _cajaBuscador;
    // The 1.6 s on the left leaves room for the magnifier and the remaining 1.4 s on the right for
    // the clear button. The width never falls below 1, however narrow the panel.
    const QRectF campo(caja.left() + 1.6 * s, caja.top(), std::max(1.0, caja.width() - 3.0 * s),
                       caja.height());
    _campo->setGeometry(aWidget(campo).toAlignedRect());
    // The field is a real widget and not part of the painting, so its font needs the panel's scale
    // multiplied in, just as aWidget() converts its box.
    _campo->setFont(PiezasPanel::fuente(0.75 * s * escala()));
}

void AjustesDiagrama::alCambiarEscala()
{
    // Painted parts follow the scale on the next paint, but the field keeps its old geometry and
    // font until they are set again.
    colocarCampo();
}

QString AjustesDiagrama::claveBoton(const FilaAjuste* fila, PiezaFila pieza) const
{
    // Built from the row's identity and not its position, so a transition stays with its row when
    // a rebuild moves it.
    return u"boton|"_s + fila->identidad() + u'|' +
           QString::number(AjustesDiagramaInterno::clavePieza(pieza));
}

double AjustesDiagrama::escalaBoton(const FilaAjuste* fila, PiezaFila pieza, qint64 ahoraMs)
{
    // The index is checked against the current size because a rebuild can shorten _items while a
    // button is held down.
    const bool pulsado = _pulsado.item >= 0 && _pulsado.item < _items.size() &&
                         _items[_pulsado.item].fila == fila && _pulsado.pieza == pieza;
    return transiciones().numero(claveBoton(fila, pieza) + u"|escala"_s, pulsado ? escalaPulsado : 1.0,
                                 duracionPulsadoMs, ahoraMs);
}

// Works downwards with y as the running edge: header, search field, and _cuerpo with whatever
// height is left. _cuerpo must be set before pintarContenido(), which lays out and clips against
// it, and aciertoEn() later rejects points outside it.
void AjustesDiagrama::pintarEn(QPainter& p)
{
    using namespace AjustesDiagramaInterno;
    using namespace PiezasPanel;
    const ElementoAjustes& e = *_e.elemento;
    const double s = e.estiloTexto().tamano();
    const QColor c = QColor::fromRgba(e.estiloTexto().color());
    const QColor m = conOpacidad(c, 0.55);
    const QColor a = QColor::fromRgba(acento);
    const QSizeF t = tamanoDiseno();
    // One reading of the clock serves the whole paint, so everything that moves is drawn for the
    // same instant.
    const qint64 ms = Reloj::actual().monotonoMs().count();
    TransicionesPanel& tr = transiciones();
    p.setRenderHint(QPainter::Antialiasing);

    // Cabecera: icono, título y subtítulo, y la rueda de relectura.
    const double altoCabecera = 2.0 * s;
    const QRectF cajaIcono(0, (altoCabecera - 1.8 * s) / 2, 1.8 * s, 1.8 * s);
    // El icono se mueve solo cuando el panel anima; quieto, en su primera postura.
    pintarIconoAjustes(p, cajaIcono, animado() ? ms : 0);
    // The icon follows the clock and not a transition, so it has to ask for its own next frame.
    if (animado())
        seguirAnimando(cajaIcono);
    const double xTitulo = 2.3 * s;
    // The 1.3 s on the right stays reserved for the wheel even when it is not shown, so the title
    // does not change width when a reload starts.
    const double anchoTitulo = std::max(0.0, t.width() - xTitulo - 1.3 * s);
    const QString sub = subtitulo();
    const double altoTitulo = 1.05 * s * 1.3;
    const double altoSub = sub.isEmpty() ? 0 : 0.7 * s * 1.3;
    // Title and subtitle are centred as one block. Alone, the title is 1.365 s high and starts at
    // about 0.32 s; with a subtitle of 0.91 s the block is higher than the header and starts at
    // about -0.14 s.
    const double yTitulo = (altoCabecera - altoTitulo - altoSub) / 2;
    texto(p, QRectF(xTitulo, yTitulo, anchoTitulo, altoTitulo), e.titulo(), fuente(1.05 * s, 700), c);
    if (!sub.isEmpty())
        texto(p, QRectF(xTitulo, yTitulo + altoTitulo, anchoTitulo, altoSub), sub, fuente(0.7 * s), m);
    // La rueda y el hueco vacío se funden el uno en el otro.
    const double opacidadRueda =
        tr.numero(u"rueda"_s, _contenido.cargando && _contenido.total > 0 ? 1 : 0, duracionFundidoMs, ms);
    // This wheel is for a reload with parameters already on show, hence the total > 0 above; a
    // first load has its own wheel in the middle of the body.
    if (opacidadRueda > 0) {
        const QRectF caja(t.width() - 0.9 * s, (altoCabecera - 0.9 * s) / 2, 0.9 * s, 0.9 * s);
        rueda(p, caja, s / 10, conOpacidad(m, opacidadRueda), ms);
        seguirAnimando(caja.adjusted(-s / 10, -s / 10, s / 10, s / 10));
    }
    double y = altoCabecera;

    // Buscador.
    if (e.buscador()) {
        y += 0.6 * s;
        // Stored because colocarCampo(), called below, lays the real field over this painted
        // frame.
        _cajaBuscador = QRectF(0, y, t.width(), 1.8 * s);
        const bool foco = _campo && _campo->hasFocus();
        // Without focus the border is the accent with no opacity, so the transition changes only
        // the opacity and passes through no other hue.
        const QColor borde =
            tr.color(u"buscador|borde"_s, foco ? a : conOpacidad(a, 0), duracionBuscadorMs, ms);
        p.setPen(borde.alpha() > 0 ? QPen(borde, std::max(1.0, 0.06 * s)) : Qt::NoPen);
        p.setBrush(
            conOpacidad(m, tr.numero(u"buscador|fondo"_s, foco ? 0.04 : 0.08, duracionBuscadorMs, ms)));
        p.drawRoundedRect(_cajaBuscador, 0.6 * s, 0.6 * s);
        icono(p, buscar, QPointF(0.9 * s, _cajaBuscador.center().y()), 0.9 * s, m);
        const bool conTexto = !_busqueda.isEmpty();
        // With nothing to clear the box is empty, and alPulsar() checks for that before testing
        // the point.
        _cajaBorrar = conTexto ? QRectF(t.width() - 1.4 * s, y + 0.5 * s, 0.8 * s, 0.8 * s) : QRectF();
        if (conTexto)
            icono(p, borrar, _cajaBorrar.center(), 0.8 * s, m);
        // En un lienzo quieto el campo no se ve: se pinta su texto o su pista.
        if (!_campo || !_campo->isVisible() || !isVisible())
            texto(p, QRectF(1.6 * s, y, t.width() - 3.0 * s, 1.8 * s),
                  conTexto ? _busqueda : u"Buscar parámetro…"_s, fuente(0.75 * s), conTexto ? c : m);
        y += 1.8 * s;
        colocarCampo();
    }
    y += 0.5 * s;
    _cuerpo = QRectF(0, y, t.width(), std::max(0.0, t.height() - y));

    // Contenido: el caso nuevo entra con el fundido lineal y el anterior se va encima.
    p.save();
    // Multiplied with the current opacity and not set outright, so that a fade applied by the
    // caller still counts. pintarFila() does the same inside this one.
    p.setOpacity(p.opacity() * progresoFundido(ms));
    pintarContenido(p, s, c, m, ms);
    p.restore();
    pintarSaliente(p, ms);
}

// A list takes two passes. The first gives each item a box in list coordinates, starting at 0, and
// yields the total height; with it the scroll can be limited, and the second pass moves the boxes
// to their place and paints them. The cases without a list draw one notice or wheel and return
// early.
void AjustesDiagrama::pintarContenido(QPainter& p, double s, const QColor& c, const QColor& m, qint64 ms)
{
    using namespace AjustesDiagramaInterno;
    using namespace PiezasPanel;
    const QColor a = QColor::fromRgba(acento);
    const QSizeF t = tamanoDiseno();
    TransicionesPanel& tr = transiciones();
    const QFont fuenteAviso = fuente(s);
    switch (_contenido.caso) {
    case CasoAjustes::sinEquipos:
        aviso(p, _cuerpo, chip, u"Elige un equipo en el editor"_s, fuenteAviso, m, s);
        return;
    case CasoAjustes::sinSecciones:
        aviso(p, _cuerpo, afinar, u"Marca qué parámetros enseñar"_s, fuenteAviso, m, s);
        return;
    case CasoAjustes::cargando: {
        const QRectF caja(_cuerpo.center() - QPointF(0.7 * s, 0.7 * s), QSizeF(1.4 * s, 1.4 * s));
        rueda(p, caja, s / 8, m, ms);
        seguirAnimando(caja.adjusted(-s / 8, -s / 8, s / 8, s / 8));
        return;
    }
    case CasoAjustes::sinCoincidencias:
        aviso(p, _cuerpo, buscarNada, u"Nada coincide con «"_s + _busqueda.trimmed() + u"»"_s, fuenteAviso, m,
              s);
        return;
    case CasoAjustes::vacio:
        aviso(p, _cuerpo, bandeja, u"Este equipo no tiene parámetros de este tipo"_s, fuenteAviso, m, s);
        return;
    case CasoAjustes::lista:
        break;
    }

    // Lista: alto de cada pieza y desplazamiento. Las filas de un plegable ocupan lo que deja su apertura
    // (de 0 a 1 en 280 ms), recortadas desde arriba.
    const double hueco = 0.3 * s;
    // alto is the next free position in the list. Inside a group, acumulado adds up its rows at
    // full height from inicioGrupo, and apertura says how much of that sum pushes the following
    // items down.
    double alto = 0;
    QString grupo;
    double inicioGrupo = 0;
    double acumulado = 0;
    double apertura = 1;
    QHash<QString, QRectF> recortes;
    // Ends the current group and fixes its clip. Two rows of 2.2 s with their 0.3 s gaps add up to
    // 5.0 s; at an apertura of 0.5 the next item starts 2.5 s below inicioGrupo, and the rows are
    // cut at that height.
    const auto cerrarGrupo = [&] {
        if (grupo.isEmpty())
            return;
        recortes.insert(grupo, QRectF(0, inicioGrupo, t.width(), apertura * acumulado));
        alto = inicioGrupo + apertura * acumulado;
        grupo.clear();
    };
    for (Item& i : _items) {
        // Has to run before the item is placed, because it moves alto. Only rows of the same group
        // keep it open.
        if (i.tipo != TipoItem::fila || i.grupo != grupo)
            cerrarGrupo();
        switch (i.tipo) {
        case TipoItem::equipo:
            i.caja = QRectF(0, alto, t.width(), 1.4 * s);
            break;
        case TipoItem::seccion:
            i.caja = QRectF(0, alto, t.width(), 1.1 * s);
            break;
        case TipoItem::grupo:
            i.caja = QRectF(0, alto, t.width(), 1.7 * s);
            grupo = i.clave;
            // The gap below the header is already included, so with the group fully closed the
            // next item lands exactly here.
            inicioGrupo = i.caja.bottom() + hueco;
            acumulado = 0;
            apertura = tr.numero(u"grupo|"_s + i.clave + u"|apertura"_s, i.abierto ? 1 : 0,
                                 duracionAperturaMs, ms, Curva::salidaCubica());
            break;
        case TipoItem::fila: {
            const ParametroControl& pa = i.fila->parametro();
            // The row is higher when it has a second line. The condition must stay the same as the
            // one in pintarFila() that fills that line, or text and height would no longer match.
            const bool conLinea =
                (!pa.descripcion.isEmpty() && pa.descripcion != pa.nombre) || pa.tieneRango();
            const double altoFila = (conLinea ? 2.7 : 2.2) * s;
            if (!i.grupo.isEmpty()) {
                i.caja = QRectF(0, inicioGrupo + acumulado, t.width(), altoFila);
                acumulado += altoFila + hueco;
                // Skips the advance of alto at the end of the loop; for rows in a group
                // cerrarGrupo() does it.
                continue;
            }
            i.caja = QRectF(0, alto, t.width(), altoFila);
            break;
        }
        }
        alto = i.caja.bottom() + hueco;
    }
    // The list may end inside a group, and then no later item closes it.
    cerrarGrupo();
    // The gap after the last item is taken off, so the scroll ends at its bottom edge.
    _altoLista = std::max(0.0, alto - hueco);
    // Limited again on each paint, because closing a group or searching can shorten the list below
    // the current scroll. A list of 30 s in a body of 12 s allows 0 to 18 s.
    _desplazamiento = std::clamp(_desplazamiento, 0.0, std::max(0.0, _altoLista - _cuerpo.height()));
    p.save();
    p.setClipRect(_cuerpo, Qt::IntersectClip);
    for (qsizetype n = 0; n < _items.size(); ++n) {
        Item& i = _items[n];
        // From list to panel coordinates. From here on, caja, recorte and piezas are what
        // aciertoEn() compares with the pointer.
        i.caja.translate(0, _cuerpo.top() - _desplazamiento);
        // Cleared before the early exits below, so a row that is not placed this time keeps no
        // boxes from an earlier paint.
        i.piezas.clear();
        i.recorte = i.grupo.isEmpty()
                        ? QRectF()
                        : recortes.value(i.grupo).translated(0, _cuerpo.top() - _desplazamiento);
        const QRectF& r = i.caja;
        // The rows of a fully closed group are neither painted nor placed.
        if (i.tipo == TipoItem::fila && !i.grupo.isEmpty() && i.recorte.height() <= 0)
            continue;
        if (r.bottom() < _cuerpo.top() || r.top() > _cuerpo.bottom()) {
            // This way caja() can answer for rows scrolled out of view, while aciertoEn() still
            // refuses points outside the body.
            if (i.tipo == TipoItem::fila && !i.oculta)
                pintarFila(p, i, s, c, m, ms); // fuera de la vista: solo coloca sus piezas
            continue;
        }
        switch (i.tipo) {
        case TipoItem::equipo: {
            icono(p, chip, QPointF(0.45 * s, r.center().y()), 0.85 * s, a);
            const QFont f = fuente(0.85 * s, 700);
            // The title is cut short enough for the status dot to stay inside: at the limit the
            // dot ends at 1.2 s + (width - 2.2 s) + 0.7 s, which is 0.3 s before the edge.
            const double ancho = std::min(anchoTexto(i.titulo, f) + 1, r.width() - 2.2 * s);
            texto(p, QRectF(1.2 * s, r.top(), ancho, r.height()), i.titulo, f, c);
            if (i.equipo) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(i.equipo->enLinea ? enLinea : sinLinea));
                p.drawEllipse(QPointF(1.2 * s + ancho + 0.5 * s, r.center().y()), 0.2 * s, 0.2 * s);
            }
            break;
        }
        case TipoItem::seccion: {
            QFont f = fuente(0.58 * s, 700);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.04 * s);
            const double ancho = anchoTexto(i.titulo, f) + 1;
            texto(p, QRectF(0, r.top(), std::min(ancho, r.width() - 2 * s), r.height()), i.titulo, f, m);
            const QFont fi = fuente(0.52 * s, 700);
            const QString cuenta = QString::number(i.cuenta);
            // Uses the same limited width as the title, so a long title pushes the badge no
            // further than 1.6 s from the right edge.
            const QRectF insignia(std::min(ancho, r.width() - 2 * s) + 0.4 * s, r.center().y() - 0.4 * s,
                                  anchoTexto(cuenta, fi) + 0.6 * s, 0.8 * s);
            p.setPen(Qt::NoPen);
            p.setBrush(conOpacidad(m, 0.12));
            p.drawRoundedRect(insignia, 0.4 * s, 0.4 * s);
            texto(p, insignia, cuenta, fi, m, Qt::AlignCenter);
            break;
        }
        case TipoItem::grupo: {
            // No hover look during a search, since alternar() ignores the click then.
            const bool encima = _encima.item == n && !buscando();
            const QString clave = u"grupo|"_s + i.clave;
            const QColor contorno =
                tr.color(clave + u"|contorno"_s, i.abierto ? conOpacidad(a, 0.22) : conOpacidad(m, 0.14),
                         duracionContornoGrupoMs, ms, Curva::salidaCubica());
            p.setPen(QPen(contorno, std::max(1.0, 0.05 * s)));
            p.setBrush(tr.color(clave + u"|fondo"_s,
                                i.abierto ? conOpacidad(a, 0.05) : conOpacidad(m, encima ? 0.1 : 0.05),
                                duracionCabeceraGrupoMs, ms));
            p.drawRoundedRect(r, 0.55 * s, 0.55 * s);
            // Carpeta abierta y cerrada fundidas la una en la otra.
            const QColor colorIcono =
                tr.color(clave + u"|icono"_s, i.abierto || encima ? a : m, duracionIconoGrupoMs, ms);
            const double abierta =
                tr.numero(clave + u"|carpeta"_s, i.abierto ? 1 : 0, duracionIconoGrupoMs, ms);
            const QPointF centroIcono(0.9 * s, r.center().y());
            if (abierta < 1)
                icono(p, carpeta, centroIcono, 0.85 * s, conOpacidad(colorIcono, 1 - abierta));
            if (abierta > 0)
                icono(p, carpetaAbierta, centroIcono, 0.85 * s, conOpacidad(colorIcono, abierta));
            const QFont f = fuente(0.78 * s, 700);
            // Of the 5 s held back, 1.7 s are for the folder on the left and the rest for the
            // badge and the arrow on the right.
            const double ancho = std::min(anchoTexto(i.titulo, f) + 1, r.width() - 5 * s);
            texto(p, QRectF(1.7 * s, r.top(), ancho, r.height()), i.titulo, f, c);
            const QFont fi = fuente(0.55 * s, 700);
            const QString cuenta = QString::number(i.cuenta);
            const QRectF insignia(1.7 * s + ancho + 0.4 * s, r.center().y() - 0.42 * s,
                                  anchoTexto(cuenta, fi) + 0.6 * s, 0.84 * s);
            p.setPen(Qt::NoPen);
            p.setBrush(conOpacidad(m, 0.12));
            p.drawRoundedRect(insignia, 0.42 * s, 0.42 * s);
            texto(p, insignia, cuenta, fi, m, Qt::AlignCenter);
            p.save();
            // Moved first and turned afterwards, so the arrow spins around its own centre and not
            // around the panel's corner.
            p.translate(QPointF(r.right() - 1.0 * s, r.center().y()));
            p.rotate(tr.numero(clave + u"|giro"_s, i.abierto ? 180 : 0, duracionChevronGrupoMs, ms,
                               Curva::salidaCubica()));
            icono(p, desplegar, QPointF(), 0.95 * s, i.abierto ? a : m);
            p.restore();
            break;
        }
        case TipoItem::fila:
            if (!i.recorte.isNull()) {
                p.save();
                // Intersecting keeps the clip to _cuerpo set above; replacing it would let the
                // rows of a group spill over the search field.
                p.setClipRect(i.recorte, Qt::IntersectClip);
                pintarFila(p, i, s, c, m, ms);
                p.restore();
            } else {
                pintarFila(p, i, s, c, m, ms);
            }
            // Mientras se cierra su plegable se ve, pero ya no se toca.
            if (i.oculta)
                i.piezas.clear();
            break;
        }
    }
    p.restore();
}

void AjustesDiagrama::pintarFila(QPainter& p, Item& item, double s, const QColor& c, const QColor& m,
                                 qint64 ms)
{
    using namespace AjustesDiagramaInterno;
    using namespace PiezasPanel;
    using P = PiezaFila;
    FilaAjuste& f = *item.fila;
    const ParametroControl& pa = f.parametro();
    const QRectF& r = item.caja;
    const QColor a = QColor::fromRgba(acento);
    const QColor transparente = conOpacidad(a, 0);
    const bool pendiente = f.pendiente().has_value();
    // The same test as in pintarContenido(); when it fails, the boxes and the help text are still
    // worked out but the row is not drawn.
    const bool visible = r.bottom() >= _cuerpo.top() && r.top() <= _cuerpo.bottom();
    TransicionesPanel& tr = transiciones();
    const QString id = u"fila|"_s + f.identidad();
    const auto encimaDe = [&](P pieza) {
        // value() gives a default item for an index past the end, so an outdated index is harmless
        // here.
        return _encima.item >= 0 && _items.value(_encima.item).fila == &f && _encima.pieza == pieza;
    };
    // Entrada: se funde y sube desde un cuarto de su alto. Las cajas para tocar no se mueven.
    const double entrada = animado() ? f.entrada(ms) : 1.0;
    if (entrada < 1)
        seguirAnimando();
    p.save();
    p.translate(0, (1 - entrada) * r.height() / 4);
    p.setOpacity(p.opacity() * entrada);
    if (visible) {
        const Curva curva = Curva::salidaCubica();
        const QColor fondo = tr.color(
            id + u"|fondo"_s, pendiente ? conOpacidad(a, 0.06) : conOpacidad(m, f.encima() ? 0.09 : 0.05),
            duracionFilaMs, ms, curva);
        const QColor borde = tr.color(id + u"|borde"_s, pendiente ? conOpacidad(a, 0.45) : transparente,
                                      duracionFilaMs, ms, curva);
        p.setPen(borde.alpha() > 0 ? QPen(borde, std::max(1.0, 0.05 * s)) : Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(r, 0.5 * s, 0.5 * s);
    }

    // El control, de derecha a izquierda.
    const double lado = 1.35 * s;
    const double cy = r.center().y();
    double x = r.right() - 0.5 * s;
    // Each call takes its width from the right end and moves x, so the order of the calls is the
    // layout. Asking for mas, valor and menos in that order shows them as menos, valor, mas.
    const auto caja = [&](double ancho, double altoCaja) {
        x -= ancho;
        return QRectF(x, cy - altoCaja / 2, ancho, altoCaja);
    };
    // Fondo e icono de un botón redondo que no es primario: acento al pasar por encima (160 ms).
    const auto boton = [&](const QRectF& cb, P pieza, IconoMaterial i, bool primario) {
        const QString clave = claveBoton(&f, pieza);
        const bool encima = encimaDe(pieza);
        const QColor fondo =
            primario ? a
                     : tr.color(clave + u"|fondo"_s, encima ? conOpacidad(a, 0.1) : conOpacidad(m, 0.1),
                                duracionBotonMs, ms);
        const QColor colorIcono = primario
                                      ? QColor::fromRgba(blanco)
                                      : tr.color(clave + u"|icono"_s, encima ? a : m, duracionBotonMs, ms);
        botonRedondo(p, cb, i, primario, fondo, colorIcono, escalaBoton(&f, pieza, ms), s);
    };
    const auto pildora = [&](const QString& textoPildora, std::optional<IconoMaterial> delante,
                             bool conChevron, bool primaria, bool bloqueada, bool abierta) {
        const QFont fp = fuente(0.72 * s, 700);
        // Limited to 9 s so that a long option does not push the row's name out.
        const double anchoTextoP = std::min(9 * s, anchoTexto(textoPildora, fp) + 1);
        // With 0.6 s of padding at each end, a writable "Enviar" with its leading icon takes 2.15
        // s plus its text; an arrow or a padlock would add 0.9 s each.
        const double ancho = 0.6 * s + (delante ? 0.95 * s : 0) + anchoTextoP + (conChevron ? 0.9 * s : 0) +
                             (bloqueada ? 0.9 * s : 0) + 0.6 * s;
        const QRectF cp = caja(ancho, lado);
        // Stored before the visibility test, so that caja() also knows the pill of a row out of
        // view.
        item.piezas.insert(clavePieza(P::pildora), cp);
        item.ayuda = bloqueada ? f.motivoBloqueo() : QString();
        if (!visible)
            return;
        const QString clave = id + u"|pildora"_s;
        // A locked pill does not react to the pointer, while one with its menu open stays lit even
        // after the pointer has left.
        const bool activa = (!bloqueada && encimaDe(P::pildora)) || abierta;
        const QColor contenido =
            tr.color(clave + u"|contenido"_s, primaria ? QColor::fromRgba(blanco) : (activa ? a : c),
                     duracionPildoraMs, ms);
        const QColor borde = tr.color(clave + u"|borde"_s, abierta ? conOpacidad(a, 0.5) : transparente,
                                      duracionPildoraMs, ms);
        p.setPen(borde.alpha() > 0 ? QPen(borde, std::max(1.0, 0.05 * s)) : Qt::NoPen);
        p.setBrush(tr.color(clave + u"|fondo"_s,
                            primaria ? (activa ? QColor::fromRgba(pildoraActiva) : a)
                                     : (activa ? conOpacidad(a, 0.08) : conOpacidad(m, 0.1)),
                            duracionPildoraMs, ms));
        p.drawRoundedRect(cp, 0.8 * s, 0.8 * s);
        double xc = cp.left() + 0.6 * s;
        if (delante) {
            icono(p, *delante, QPointF(xc + 0.375 * s, cy), 0.75 * s, contenido);
            xc += 0.95 * s;
        }
        texto(p, QRectF(xc, cp.top(), anchoTextoP, cp.height()), textoPildora, fp, contenido);
        xc += anchoTextoP;
        if (conChevron) {
            p.save();
            p.translate(QPointF(xc + 0.1 * s + 0.4 * s, cy));
            p.rotate(tr.numero(clave + u"|giro"_s, abierta ? 180 : 0, duracionGiroPildoraMs, ms,
                               Curva::salidaCubica()));
            icono(p, desplegar, QPointF(), 0.8 * s, contenido);
            p.restore();
            xc += 0.9 * s;
        }
        if (bloqueada)
            icono(p, candado, QPointF(xc + 0.25 * s + 0.325 * s, cy), 0.65 * s, m);
    };

    const bool escribible = f.escribible();
    // Emptied on each pass so that an old lock reason does not linger once the row becomes
    // writable; the locked branches below set it again.
    item.ayuda.clear();
    switch (f.control()) {
    // No piece is stored here, so the row cannot be operated while it shows the wheel.
    case FilaAjuste::Control::progreso: {
        const QRectF cr = caja(1.2 * s, 1.2 * s);
        if (visible) {
            rueda(p, cr, s / 10, a, ms);
            seguirAnimando(cr.adjusted(-s / 10, -s / 10, s / 10, s / 10));
        }
        break;
    }
    case FilaAjuste::Control::comando:
        pildora(u"Enviar"_s, rayo, false, escribible, !escribible, false);
        break;
    case FilaAjuste::Control::opciones: {
        // A value that has no label among the options is shown as formatted text.
        const QString etiqueta = pa.etiquetaDe(pa.valor).value_or(f.texto(pa.valor));
        pildora(etiqueta, std::nullopt, escribible, false, !escribible, escribible && f.menuAbierto());
        break;
    }
    case FilaAjuste::Control::numero: {
        // A pending value stands in for the current one until it is applied or discarded.
        const QString mostrado = f.texto(pendiente ? f.pendiente() : pa.valor);
        const QFont fv = fuente(0.85 * s, 700);
        const double anchoValor = anchoTexto(mostrado, fv) + 1;
        // Un valor nuevo entra fundiéndose y creciendo de 0.85 a 1.
        const double nuevo = tr.trasCambio(id + u"|valor"_s, mostrado, duracionValorMs, ms);
        const auto pintarValor = [&](const QRectF& cv, const QColor& color, Qt::Alignment alineacion) {
            p.save();
            p.setOpacity(p.opacity() * nuevo);
            const double k = 0.85 + 0.15 * nuevo;
            p.translate(cv.center());
            p.scale(k, k);
            p.translate(-cv.center());
            texto(p, cv, mostrado, fv, color, alineacion);
            p.restore();
        };
        if (escribible) {
            // "Aplicar" y "Descartar" aparecen y se van cambiando de ancho (240 ms), recortados; lo que
            // queda a su izquierda se pinta corrido mientras tanto, pero se toca ya en su sitio final.
            const double anchoPar = 2 * lado + 0.2 * s + 0.35 * s;
            const double par =
                tr.numero(id + u"|par"_s, pendiente ? 1 : 0, duracionParMs, ms, Curva::salidaCubica());
            const double derecha = x;
            const double visto = anchoPar * par;
            // The pair measures 2 × 1.35 s + 0.55 s = 3.25 s. At par 0.4, 1.3 s of it shows. While
            // opening, x has already moved the full width, so the rest is painted 1.95 s to the
            // right of its final place; while closing, x has not moved and the rest is painted 1.3
            // s to the left.
            const double corrimiento = pendiente ? anchoPar - visto : -visto;
            // The boxes exist only while a value is pending, so the pair cannot be touched as it
            // closes.
            if (pendiente) {
                x -= anchoPar;
                item.piezas.insert(clavePieza(P::aplicar),
                                   QRectF(derecha - anchoPar + 0.35 * s, cy - lado / 2, lado, lado));
                item.piezas.insert(clavePieza(P::descartar),
                                   QRectF(derecha - lado, cy - lado / 2, lado, lado));
            }
            if (par > 0) {
                // The right edge is fixed and the left one moves, so the pair slides out from the
                // right with "Aplicar" showing first.
                const QRectF zona(derecha - visto, r.top(), visto, r.height());
                const QRectF aplicar(zona.left() + 0.35 * s, cy - lado / 2, lado, lado);
                const QRectF descartar(aplicar.right() + 0.2 * s, cy - lado / 2, lado, lado);
                if (visible) {
                    p.save();
                    // The clip is s higher at the top and bottom for the shadow of "Aplicar",
                    // which reaches 1.175 s below the centre, while a row of 2.2 s ends at 1.1 s.
                    p.setClipRect(QRectF(zona.left(), zona.top() - s, visto, zona.height() + 2 * s),
                                  Qt::IntersectClip);
                    boton(descartar, P::descartar, deshacer, false);
                    boton(aplicar, P::aplicar, check, true);
                    p.restore();
                }
            }
            const QRectF mas = caja(lado, lado);
            // The minimum of 3.6 s keeps the two step buttons still while short values change
            // length, so the pointer stays over the one being held.
            const QRectF valor = caja(std::max(3.6 * s, anchoValor + 0.4 * s), lado);
            const QRectF menos = caja(lado, lado);
            item.piezas.insert(clavePieza(P::mas), mas);
            item.piezas.insert(clavePieza(P::valor), valor);
            item.piezas.insert(clavePieza(P::menos), menos);
            if (visible) {
                const auto corrida = [corrimiento](const QRectF& q) { return q.translated(corrimiento, 0); };
                boton(corrida(menos), P::menos, PiezasPanel::menos, false);
                boton(corrida(mas), P::mas, PiezasPanel::mas, false);
                pintarValor(corrida(valor), pendiente ? a : c, Qt::AlignCenter);
            }
        } else {
            const QRectF bloqueo = caja(0.7 * s, 0.7 * s);
            x -= 0.35 * s;
            const QRectF valor = caja(anchoValor, lado);
            item.piezas.insert(clavePieza(P::valor), valor);
            // Set for the whole row; ayudaEn() gives it wherever the pointer is on it.
            item.ayuda = f.motivoBloqueo();
            if (visible) {
                icono(p, candado, bloqueo.center(), 0.7 * s, m);
                pintarValor(valor, c, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        break;
    }
    }
    // The pieces are complete by now, so a row out of view can stop before its text; the restore
    // pairs with the save at the top.
    if (!visible) {
        p.restore();
        return;
    }

    // Nombre y la línea de descripción y rango.
    QStringList linea;
    if (!pa.descripcion.isEmpty() && pa.descripcion != pa.nombre)
        linea.append(pa.descripcion);
    if (pa.tieneRango())
        linea.append(f.texto(pa.minimo, false) + u" – "_s + f.texto(pa.maximo));
    const double xNombre = r.left() + 0.6 * s;
    // By now x is the left edge of the last control placed, and the name gets what lies before it
    // less a 0.5 s gap. A wide control can use up everything, hence the floor of 0.
    const double anchoNombre = std::max(0.0, x - 0.5 * s - xNombre);
    const double altoLinea = linea.isEmpty() ? 0 : 0.58 * s * 1.3;
    const QFont fn = fuente(0.78 * s, 600);
    // The number of lines is estimated from the text width, with a maximum of two: a name of 14 s
    // in 10 s of room counts as two lines and 1.95 s of height.
    const double altoNombre =
        std::min(2.0, std::ceil(anchoTexto(pa.nombre, fn) / std::max(1.0, anchoNombre))) * 0.78 * s * 1.25;
    const double yNombre = cy - (altoNombre + altoLinea) / 2;
    textoLineas(p, QRectF(xNombre, yNombre, anchoNombre, altoNombre), pa.nombre, fn, c, 2);
    if (!linea.isEmpty())
        texto(p, QRectF(xNombre, yNombre + altoNombre, anchoNombre, altoLinea), linea.join(u" · "_s),
              fuente(0.58 * s), m);
    p.restore();
}

AjustesDiagrama::Acierto AjustesDiagrama::aciertoEn(QPointF punto) const
{
    // Boxes of partly scrolled items reach beyond the body, over the search field for instance,
    // and must not take the pointer there.
    if (!_cuerpo.contains(punto))
        return {};
    for (qsizetype n = 0; n < _items.size(); ++n) {
        const Item& i = _items[n];
        // Rows of a half-open group keep their full-height boxes, which overlap the items painted
        // below them. Testing recorte lets such a point fall through to the item that is really
        // seen there.
        if (i.oculta || !i.caja.contains(punto) || (!i.recorte.isNull() && !i.recorte.contains(punto)))
            continue;
        for (auto it = i.piezas.cbegin(); it != i.piezas.cend(); ++it)
            if (it.value().contains(punto))
                return {static_cast<int>(n), static_cast<PiezaFila>(it.key())};
        // An item without a piece: a header, or the part of a row outside its control.
        return {static_cast<int>(n), std::nullopt};
    }
    return {};
}

void AjustesDiagrama::alPulsar(QPointF punto)
{
    // The clear button is painted and lies outside _cuerpo, where aciertoEn() finds nothing, so it
    // is tested first.
    if (!_cajaBorrar.isEmpty() && _cajaBorrar.contains(punto) && !_e.muestra) {
        fijarBusqueda({});
        return;
    }
    // Kept for alSoltar(), which acts only if the release falls on the same place, and for
    // escalaBoton(), which shrinks the pressed button.
    _pulsado = aciertoEn(punto);
    update();
    if (_pulsado.item < 0 || !_pulsado.pieza)
        return;
    FilaAjuste* f = _items[_pulsado.item].fila;
    if (!f || !f->escribible())
        return;
    // Los pasos, "Aplicar" y "Descartar" actúan al bajar el puntero.
    switch (*_pulsado.pieza) {
    case PiezaFila::menos:
        // The repetition lasts until pararRepetir(), which is called on release and when the
        // pointer leaves the button or the panel.
        f->empezarRepetir(-f->paso());
        break;
    case PiezaFila::mas:
        f->empezarRepetir(f->paso());
        break;
    case PiezaFila::aplicar:
        f->aplicarPendiente();
        break;
    case PiezaFila::descartar:
        f->descartar();
        break;
    // The value and the pill wait for alSoltar(), so sliding off them cancels the press.
    default:
        break;
    }
}

void AjustesDiagrama::alSoltar(QPointF punto)
{
    // Copied and cleared before anything is done, because the actions below can rebuild the list
    // that the index refers to.
    const Acierto pulsado = _pulsado;
    _pulsado = {};
    update();
    // All rows are told to stop, so the repetition ends even if the list has changed since the
    // press and the index no longer leads to that row.
    for (FilaAjuste* f : std::as_const(_filas))
        f->pararRepetir();
    const Acierto a = aciertoEn(punto);
    // Press and release must match in both item and piece; pressing a pill and letting go over the
    // name does nothing.
    if (a.item < 0 || a.item != pulsado.item || a.pieza != pulsado.pieza)
        return;
    Item& i = _items[a.item];
    if (i.tipo == TipoItem::grupo) {
        // This rebuilds _items, and i refers to an element of the old list, so nothing may use it
        // after this call.
        alternar(i.clave);
        return;
    }
    if (!i.fila || !a.pieza || !i.fila->escribible())
        return;
    FilaAjuste* f = i.fila;
    if (*a.pieza == PiezaFila::valor) {
        f->escribirExacto();
    } else if (*a.pieza == PiezaFila::pildora) {
        if (f->control() == FilaAjuste::Control::comando) {
            f->comando();
        } else if (f->control() == FilaAjuste::Control::opciones) {
            // The anchor goes from panel to widget and then to window coordinates. When the panel
            // is not on show there is no useful place, and an empty rectangle is passed.
            const QRectF enWidget = aWidget(i.piezas.value(static_cast<int>(PiezaFila::pildora)));
            const QRectF ancla = isVisible()
                                     ? QRectF(mapTo(window(), enWidget.topLeft().toPoint()), enWidget.size())
                                     : QRectF();
            f->elegirOpcion(ancla);
        }
    }
}

void AjustesDiagrama::alMover(QPointF punto)
{
    const Acierto a = aciertoEn(punto);
    // Moves within the same piece end here and cause no repaint.
    if (a.item == _encima.item && a.pieza == _encima.pieza)
        return;
    if (_encima.item >= 0 && _encima.item < _items.size() && _items[_encima.item].fila) {
        FilaAjuste* antes = _items[_encima.item].fila;
        // Salir de un botón de paso para la repetición.
        if (_encima.pieza != a.pieza || _encima.item != a.item) {
            antes->pararRepetir();
            // Salir de la pieza pulsada la suelta (deja de encoger).
            if (_pulsado.item == _encima.item && _pulsado.pieza == _encima.pieza)
                _pulsado = {};
        }
        // Going from one piece to another of the same row keeps the row lit.
        if (a.item != _encima.item)
            antes->fijarEncima(false);
    }
    _encima = a;
    if (a.item >= 0 && _items[a.item].fila)
        _items[a.item].fila->fijarEncima(true);
    update();
}

void AjustesDiagrama::alSalir()
{
    for (FilaAjuste* f : std::as_const(_filas)) {
        f->pararRepetir();
        f->fijarEncima(false);
    }
    _encima = {};
    // Leaving the panel also cancels the press, so a later release finds nothing to match.
    _pulsado = {};
    update();
}

bool AjustesDiagrama::alRueda(QPointF punto, double dy)
{
    // False says the wheel was not used, because the point is elsewhere or the whole list fits. At
    // either end of a longer list the answer is still true.
    if (!_cuerpo.contains(punto) || _altoLista <= _cuerpo.height())
        return false;
    _desplazamiento = std::clamp(_desplazamiento + dy, 0.0, _altoLista - _cuerpo.height());
    update();
    return true;
}

std::optional<QString> AjustesDiagrama::ayudaEn(QPointF punto) const
{
    const Acierto a = aciertoEn(punto);
    if (a.item < 0 || !_items[a.item].fila)
        return std::nullopt;
    const Item& i = _items[a.item];
    if (a.pieza == PiezaFila::aplicar)
        return u"Aplicar"_s;
    if (a.pieza == PiezaFila::descartar)
        return u"Descartar"_s;
    // The lock reason applies to any point of the row, not just to its control.
    if (!i.ayuda.isEmpty())
        return i.ayuda;
    return std::nullopt;
}

bool AjustesDiagrama::pulsableEn(QPointF punto) const
{
    const Acierto a = aciertoEn(punto);
    if (a.item < 0)
        return false;
    const Item& i = _items[a.item];
    // A header responds only outside a search, in line with alternar().
    if (i.tipo == TipoItem::grupo)
        return !buscando();
    // The same conditions under which alPulsar() and alSoltar() act on a row: a piece under the
    // pointer and a writable parameter.
    return i.fila && a.pieza && i.fila->escribible();
}
