/*
 * Draws the weather element and runs its detail card. A screen paint notes where the element lies
 * on its host widget, then shows a loading arc, an error line or the forecast. The forecast goes
 * through _pintarAspecto, which keeps the still part in an image and lays the animated icons over
 * it. A tap reaches _alternar, which needs both that noted place and a forecast before it can open
 * the card. Hover and controller changes ask for a frame through _repintar, and animado says
 * whether more frames must follow.
 */
#include "TiempoDiagrama.h"

#include "FichaTiempoWidget.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Diagrama/Tiempo/TextosTiempo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace TiempoDiagramaInterno {

// Rounds to whole pixels and holds the size at 1 or more, since Qt refuses a pixel size of zero. A
// size of 9.6 gives 10, and 0.3 gives 1 instead of 0.
QFont fuenteDe(const EstiloTextoPintado& estilo, double px, bool negrita = false)
{
    QFont f = estilo.fuente;
    f.setPixelSize(std::max(1, int(std::lround(px))));
    if (negrita)
        f.setBold(true);
    return f;
}

} // namespace TiempoDiagramaInterno

// Cierra la ficha con una pulsación fuera de ella y del elemento (que ya la alterna con su toque).
class TiempoDiagrama::FiltroFuera final : public QObject
{
public:
    FiltroFuera(TiempoDiagrama* nodo, QObject* padre) : QObject(padre), _nodo(nodo) {}

    // Installed on the application, so it sees presses on any widget, and compares them in global
    // coordinates. A press on the element is left alone: closing here would let the tap that
    // follows find no card and open it again. Returning false lets the press go on to its target.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(objeto, evento);
        const QPointF global = static_cast<QMouseEvent*>(evento)->globalPosition();
        FichaTiempoWidget* ficha = _nodo->_ficha;
        const bool enFicha = ficha && QRectF(ficha->mapToGlobal(QPoint()), ficha->size()).contains(global);
        const bool enElemento =
            _nodo->_anfitrion && _nodo->_enLienzo &&
            _nodo->_enLienzo->translated(_nodo->_anfitrion->mapToGlobal(QPoint())).contains(global);
        // _cerrar deletes this very filter, so nothing after the call may touch a member.
        if (!enFicha && !enElemento)
            _nodo->_cerrar();
        return false;
    }

private:
    TiempoDiagrama* _nodo;
};

TiempoDiagrama::TiempoDiagrama(TiempoDiagramaController::Entradas entradas)
    : _estado(std::make_unique<TiempoDiagramaController>(std::move(entradas)))
{
    clave = _estado->entradas().elemento->id();
    tomaPuntero = _estado->fichaPermitida();
    // The controller is both sender and context, so the connection ends with it, and the node owns
    // it. _repintar is looked up at each signal because actualizar and pintar replace it.
    QObject::connect(_estado.get(), &TiempoDiagramaController::cambiado, _estado.get(), [this] {
        if (_repintar)
            _repintar();
    });
    // The permission is read once, here, but the aspect is checked again at each tap, because the
    // controller can be given another element later.
    if (_estado->fichaPermitida())
        toque = [this] {
            if (_conFicha())
                _alternar();
        };
}

// The filter goes first: it holds a bare pointer to this node and would still receive application
// events. The card is then removed at once, without its closing animation.
TiempoDiagrama::~TiempoDiagrama()
{
    delete _filtro.data();
    if (_ficha) {
        if (Overlay* capa = Overlay::de(_ficha))
            capa->quitar(_ficha);
        else
            _ficha->deleteLater();
    }
}

bool TiempoDiagrama::_conFicha() const
{
    const auto aspecto = _estado->entradas().elemento->aspecto();
    return _estado->fichaPermitida() &&
           (aspecto == AspectoTiempo::compacto || aspecto == AspectoTiempo::icono);
}

void TiempoDiagrama::_alternar()
{
    if (_ficha) {
        _cerrar();
        return;
    }
    const auto& prevision = _estado->prevision();
    // Without a paint on a host there is no place to open from, and without a forecast there is
    // nothing to show, so the tap does nothing.
    if (!_anfitrion || !_enLienzo || !prevision)
        return;
    Overlay* capa = Overlay::de(_anfitrion);
    if (!capa || !capa->navegador())
        return;
    QWidget* navegador = capa->navegador();
    const QRectF aspecto = _enLienzo->translated(_anfitrion->mapTo(navegador, QPoint()));
    // Con los avisos del elemento o, si no pasó ninguno, los de la previsión.
    FichaTiempoWidget::Datos datos = this->datos()->paraFicha();
    // The card's callback captures this, which may be gone when it runs. The controller dies with
    // the node, so a null vivo means that this must not be used.
    QPointer<TiempoDiagramaController> vivo(_estado.get());
    auto* ficha = new FichaTiempoWidget(
        std::move(datos),
        [this, vivo] {
            if (vivo)
                _cerrar();
        },
        navegador);
    _ficha = ficha;
    capa->insertar(ficha, Overlay::Ajuste::Libre);
    ficha->abrir(capa->tamano(), aspecto);
    auto* filtro = new FiltroFuera(this, _estado.get());
    qApp->installEventFilter(filtro);
    _filtro = filtro;
}

// Can be called with no card open: it then just drops the filter, if there is one. _ficha is
// emptied before the animation starts, so a second call returns early and a tap during the closing
// opens a new card. The final callback holds the card alone, not the node, and so still works if
// the node is destroyed meanwhile.
void TiempoDiagrama::_cerrar()
{
    delete _filtro.data();
    FichaTiempoWidget* ficha = std::exchange(_ficha, nullptr);
    if (!ficha)
        return;
    ficha->cerrar([ficha = QPointer<FichaTiempoWidget>(ficha)] {
        if (!ficha)
            return;
        if (Overlay* capa = Overlay::de(ficha))
            capa->quitar(ficha);
        else
            ficha->deleteLater();
    });
}

// Gives null for an element of another type. interactivo keeps its default of false, which is what
// rules out the card, the tap and the hover growth.
std::unique_ptr<NodoDiagrama> TiempoDiagrama::deMuestra(const PunteroElemento& elemento,
                                                        const ContextoDiagrama& contexto)
{
    auto e = std::dynamic_pointer_cast<const ElementoTiempo>(elemento);
    if (!e)
        return nullptr;
    TiempoDiagramaController::Entradas entradas;
    entradas.elemento = std::move(e);
    entradas.muestra = true;
    auto nodo = std::make_unique<TiempoDiagrama>(std::move(entradas));
    nodo->_quieto = contexto.mediosEstaticos;
    nodo->_repintar = contexto.repintar;
    return nodo;
}

bool TiempoDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    (void)ahoraMs;
    _repintar = contexto.repintar;
    _quieto = contexto.mediosEstaticos;
    return false;
}

// Without a forecast, frames are needed while loading but not after an error, which is a still
// picture. With one, the answer stays true until the first paint has set _mostradaDesdeMs. The
// hover limit of 260 ms runs past the 220 ms of the growth, leaving time for a frame at the final
// scale.
bool TiempoDiagrama::animado(qint64 ahoraMs) const
{
    if (_quieto || Movimiento::instancia().animacionesDesactivadas())
        return false;
    // El indicador de carga gira.
    if (!_estado->prevision())
        return !_estado->error();
    // Sus iconos dan la vuelta, sus piezas entran o crece con el puntero.
    if (!_mostradaDesdeMs || _vista.hayAnimados() || _encimaPendiente)
        return true;
    return ahoraMs - *_mostradaDesdeMs < VistaTiempo::asentadaMs || ahoraMs - _encimaDesdeMs < 260 ||
           _vista.fundiendo(ahoraMs);
}

std::optional<Qt::CursorShape> TiempoDiagrama::cursor(QPointF local) const
{
    (void)local;
    const auto aspecto = _estado->entradas().elemento->aspecto();
    if (_estado->fichaPermitida() && (aspecto == AspectoTiempo::compacto || aspecto == AspectoTiempo::icono))
        return Qt::PointingHandCursor;
    return std::nullopt;
}

void TiempoDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace TiempoDiagramaInterno;
    if (c.diagrama) {
        _repintar = c.diagrama->repintar;
        _quieto = c.diagrama->mediosEstaticos;
    }
    // Dónde queda en el lienzo: de ahí parte la ficha.
    if (c.anfitrion && !c.vectorial()) {
        // Dividing by the pixel ratio turns device pixels into the host's own coordinates, which
        // _alternar and the filter then map on: at a ratio of 2, a corner at (200, 100) is kept as
        // (100, 50). Vector output is skipped because its coordinates say nothing about the host.
        const double dpr = c.anfitrion->devicePixelRatioF();
        const QRectF enDispositivo = p.transform().mapRect(QRectF(QPointF(), tamano()));
        _anfitrion = c.anfitrion;
        _enLienzo = QRectF(enDispositivo.topLeft() / dpr, enDispositivo.size() / dpr);
    }
    const TiempoDiagramaController& e = *_estado;
    const ElementoTiempo& elemento = *e.entradas().elemento;
    const EstiloTextoPintado estilo = estiloTextoDiagrama(elemento.estiloTexto());
    const double u = std::max(1.0, elemento.estiloTexto().tamano());
    QColor tenue = estilo.color;
    tenue.setAlphaF(0.55f * tenue.alphaF());
    const QRectF caja(QPointF(), tamano());
    p.save();
    p.setClipRect(caja);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    if (!e.prevision()) {
        // Forgetting the start time makes the entrance play again when a forecast returns, for
        // instance after a change of place.
        _mostradaDesdeMs.reset();
        if (!e.error()) {
            // Indicador de carga: un arco que gira, 1,4u de ancho.
            const double d = 1.4 * u;
            const QRectF r(caja.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
            QPen pluma(tenue, std::max(1.0, d / 10));
            pluma.setCapStyle(Qt::RoundCap);
            p.setPen(pluma);
            // One turn per second: at 250 ms the angle is 90 degrees. drawArc counts in sixteenths
            // of a degree and anticlockwise, hence the 16 and the minus sign; 270 * 16 draws three
            // quarters of a circle. The inset of d / 20 is half of a d / 10 pen, which keeps the
            // stroke inside the square.
            const int giro = _quieto ? 0 : int((c.tiempoMs % 1000) * 360 / 1000);
            p.drawArc(r.adjusted(d / 20, d / 20, -d / 20, -d / 20), -giro * 16, 270 * 16);
        } else {
            const QString texto = u"No se pudo leer el tiempo exterior"_s;
            const QFont f = fuenteDe(estilo, 0.8 * u);
            const double icono = 1.2 * u;
            const double hueco = 0.3 * u;
            // The text gets at most what icon and gap leave, and the group is then centred. With a
            // unit of 20 and a box 200 wide, icon and gap take 24 + 6, so a long text is cut to
            // 170 and the group starts at the left edge.
            const double ancho =
                std::min(caja.width() - icono - hueco, QFontMetricsF(f).horizontalAdvance(texto));
            const double izquierda = caja.center().x() - (icono + hueco + ancho) / 2;
            IconosTiempo::sinTiempo.pintar(p, QRectF(izquierda, caja.center().y() - icono / 2, icono, icono),
                                           icono, tenue);
            p.setFont(f);
            p.setPen(tenue);
            p.drawText(QRectF(izquierda + icono + hueco, caja.top(), ancho, caja.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(f).elidedText(texto, Qt::ElideRight, ancho));
        }
        p.restore();
        return;
    }

    // Ends the clipping to the box before the aspect is painted, since the enlarged element
    // reaches past it.
    p.restore();
    // Counted from the first paint with a forecast, not from its arrival, so the entrance is not
    // spent while the element goes unpainted.
    if (!_mostradaDesdeMs)
        _mostradaDesdeMs = c.tiempoMs;
    if (const auto d = datos())
        _pintarAspecto(p, c, *d);
}

// Builds a new value at each call. _pintarAspecto compares it with the one behind the cached
// image, so whatever the views draw from has to travel in it.
std::optional<DatosTiempo> TiempoDiagrama::datos() const
{
    const TiempoDiagramaController& e = *_estado;
    if (!e.prevision())
        return std::nullopt;
    const ElementoTiempo& elemento = *e.entradas().elemento;
    DatosTiempo d;
    d.elemento = e.entradas().elemento;
    d.prevision = *e.prevision();
    d.estilo = estiloTextoDiagrama(elemento.estiloTexto());
    d.tenue = d.estilo.color;
    d.tenue.setAlphaF(0.55f * d.tenue.alphaF());
    d.unidad = std::max(1.0, elemento.estiloTexto().tamano());
    d.avisos = e.avisos();
    d.interiorValor = e.valorInterior();
    d.interiorTexto = e.textoInterior();
    return d;
}

bool TiempoDiagrama::_movimiento() const
{
    return !_quieto && !Movimiento::instancia().animacionesDesactivadas();
}

// t is held between 0 and 1, so after 220 ms the result rests on the target; without movement it
// is the target at once. The curve may pass 1 on its way: from 1.0 towards 1.05, a curve value of
// 1.1 gives 1.055.
double TiempoDiagrama::_escalaEncima(qint64 ahoraMs) const
{
    const double destino = _encima || _ficha ? 1.05 : 1.0;
    if (!_movimiento())
        return destino;
    const double t = std::clamp(double(ahoraMs - _encimaDesdeMs) / 220.0, 0.0, 1.0);
    static const Curva curva = Curva::salidaAtras();
    return _escalaDesde + (destino - _escalaDesde) * curva(t);
}

// No scene time is available here, so the change is just marked as pending and the next
// _pintarAspecto stamps it with the time of its frame.
void TiempoDiagrama::alPasar(std::optional<QPointF> local)
{
    const bool encima = local.has_value() && _conFicha();
    if (encima == _encima)
        return;
    _encima = encima;
    _encimaPendiente = true;
    if (_repintar)
        _repintar();
}

QString TiempoDiagrama::ayudaEn(QPointF local) const
{
    const auto& insignia = _vista.insignia();
    if (insignia && _estado->entradas().elemento->aspecto() == AspectoTiempo::compacto &&
        insignia->first.contains(local))
        return insignia->second;
    return {};
}

// The 4 % on each side allows a scale of 1.08, which leaves room above 1.05 for the overshoot: a
// 200 by 100 box becomes 216 by 108. The cached image takes its size from this area too, so too
// small a margin would cut the drawing.
QRectF TiempoDiagrama::areaPintada() const
{
    const QRectF caja(QPointF(), tamano());
    if (!_conFicha())
        return caja;
    // Crece al 105 % alrededor de su centro (con el rebote de la curva).
    return caja.adjusted(-0.04 * caja.width(), -0.04 * caja.height(), 0.04 * caja.width(),
                         0.04 * caja.height());
}

// _mostradaDesdeMs is kept, so dropping the images does not replay the entrance.
void TiempoDiagrama::olvidarCaches()
{
    _cache = QImage();
    _datosCache.reset();
    _vista.olvidarCaches();
}

namespace TiempoDiagramaInterno {

// Decides whether the cached image still holds. A new field in DatosTiempo that alters the still
// part must be compared here too, or the old image would stay on screen.
bool mismosDatos(const DatosTiempo& a, const DatosTiempo& b)
{
    return a.elemento == b.elemento && a.prevision == b.prevision && a.avisos == b.avisos &&
           a.interiorValor == b.interiorValor && a.interiorTexto == b.interiorTexto && a.unidad == b.unidad &&
           a.estilo.color == b.estilo.color && a.estilo.fuente == b.estilo.fuente && a.tenue == b.tenue;
}

} // namespace TiempoDiagramaInterno

// Lo quieto de la imagen guardada (o, mientras entran sus piezas, todo) y encima los iconos animados.
void TiempoDiagrama::_pintarAspecto(QPainter& p, const ContextoPintura& c, const DatosTiempo& datos)
{
    const AspectoTiempo aspecto = datos.elemento->aspecto();
    // La ruta vectorial (SVG, impresión) pinta el instante del fotograma, sin cachés.
    const bool movimiento = _movimiento();
    if (_encimaPendiente) {
        _escalaDesde = _escalaEncima(c.tiempoMs);
        _encimaDesdeMs = c.tiempoMs;
        _encimaPendiente = false;
    }
    EstadoVistaTiempo estado;
    const qint64 desde = c.tiempoMs - _mostradaDesdeMs.value_or(c.tiempoMs);
    if (movimiento && desde < VistaTiempo::asentadaMs)
        estado.desdeMs = std::max<qint64>(0, desde);
    // Without movement the icons take a fixed phase and desdeMs and ahoraMs stay unset, so the
    // view gets no running time.
    estado.fase = movimiento ? IconoTiempo::fase(c.tiempoMs) : IconoTiempo::faseQuieta;
    estado.sinCaches = c.vectorial();
    if (movimiento)
        estado.ahoraMs = c.tiempoMs;
    p.save();
    if (_conFicha()) {
        const double escala = _escalaEncima(c.tiempoMs);
        if (escala != 1.0) {
            const QPointF centro(tamano().width() / 2, tamano().height() / 2);
            p.translate(centro);
            p.scale(escala, escala);
            p.translate(-centro);
        }
    }
    const bool creciendo = _conFicha() && c.tiempoMs - _encimaDesdeMs < 220 && movimiento;
    // While pieces enter, grow or fade, an image would be out of date by the next frame, so
    // everything is painted straight to the target.
    if (c.directo() || estado.desdeMs || creciendo || _vista.fundiendo(c.tiempoMs)) {
        _vista.pintar(p, datos, aspecto, tamano(), estado);
        p.restore();
        return;
    }
    // La forma del pintor al dispositivo sin la parte entera del desplazamiento: una imagen hecha en ella
    // vale mientras no cambie la escala (ni la fracción de píxel), y se pone en la posición entera.
    const QTransform t = p.transform();
    // An offset of 10.25 splits into 10 and 0.25, so moving to 30.25 reuses the image while 30.5
    // rebuilds it. floor keeps the fraction positive on the other side of zero: -0.25 gives -1 and
    // 0.75.
    const QPointF entero(std::floor(t.dx()), std::floor(t.dy()));
    const QTransform forma(t.m11(), t.m12(), t.m21(), t.m22(), t.dx() - entero.x(), t.dy() - entero.y());
    if (_cache.isNull() || forma != _formaCache || !_datosCache ||
        !TiempoDiagramaInterno::mismosDatos(*_datosCache, datos)) {
        const QRectF enDispositivo = forma.mapRect(areaPintada());
        const QRect px = enDispositivo.toAlignedRect();
        // An empty area cannot hold an image, and the limit bounds memory: 8192 by 8192 at 4 bytes
        // a pixel is already 256 MiB. Both cases paint directly.
        if (px.isEmpty() || px.width() > 8192 || px.height() > 8192) {
            _vista.pintar(p, datos, aspecto, tamano(), estado);
            p.restore();
            return;
        }
        QImage imagen(px.size(), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter q(&imagen);
        // Shifts the drawing so that the top left of px falls on pixel (0, 0). _origenCache keeps
        // the same amount to undo it: with px.left() at -8, the drawing moves 8 right and the
        // image is later placed 8 left.
        q.setTransform(forma * QTransform::fromTranslate(-px.left(), -px.top()));
        EstadoVistaTiempo quieto = estado;
        quieto.sinAnimados = true;
        _vista.pintar(q, datos, aspecto, tamano(), quieto);
        q.end();
        _cache = std::move(imagen);
        _formaCache = forma;
        _origenCache = QPointF(px.topLeft());
        _datosCache = datos;
        ++_cachesHechas;
    }
    // The image already contains the transform, so it is reset to avoid applying it twice. The
    // restore has to come before pintarAnimados, which draws in the element's coordinates.
    p.save();
    p.resetTransform();
    p.drawImage(entero + _origenCache, _cache);
    p.restore();
    _vista.pintarAnimados(p, estado.fase, false, estado.ahoraMs);
    // Un símbolo nuevo funde sus iconos durante 400 ms: se pintan enteros hasta que acaben.
    if (_vista.fundiendo(c.tiempoMs))
        _cache = QImage();
    p.restore();
}
