/*
 * Draws a map element inside a diagram and runs its camera. Each paint measures the on-screen
 * scale, advances the camera to the paint's time and then draws tiles, pins and the return button
 * in laid-out pixels, that is, element units times the scale. Pointer and wheel input moves the
 * same centre and zoom, and a fling or a return to the framing is carried on by later paints, with
 * animado reporting that frames are still due. Input is refused until a scale has been measured.
 */
#include "MapaDiagrama.h"

#include "CapaTeselasMapa.h"

#include "Diagrama/Escena/PintoresTipos.h"
#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Kit/Tokens.h"

#include "Plataforma/Mapa/CapaTeselas.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace MapaDiagramaInterno {

// Colores del botón de vuelta.
constexpr QRgb fondoBoton = Tokens::blanco;
constexpr QRgb sombraBoton = TokensVisorDiagrama::sombraBotonMapa;
constexpr QRgb bordeBoton = TokensVisorDiagrama::bordeBotonMapa;
constexpr QRgb iconoBoton = TokensVisorDiagrama::iconoBotonMapa;
// Freno del lanzamiento (por segundo) y velocidad por debajo de la que se para (px/s).
constexpr double frenoLanzamiento = 5;
constexpr double lanzamientoMinimo = 10;
// Manhattan length in laid-out pixels: a move of (2, 1) is still a tap, (2, 2) starts a drag.
constexpr double umbralArrastre = 4;

double entradaSalidaCubica(double t)
{
    // Symmetric ease whose halves meet at 0.5: an input of 0.25 gives 0.0625 and 0.75 gives
    // 0.9375.
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

// Icono de encuadre: cuatro esquinas y un punto en el centro, en un cuadrado de lado `l`.
void iconoEncuadre(QPainter& p, const QRectF& caja)
{
    // All measures follow the side: at 20 the corner arms are 5.6 long and the stroke 2 wide.
    const double l = caja.width();
    const double b = 0.28 * l;
    p.setPen(QPen(QColor::fromRgba(iconoBoton), 0.1 * l, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF r = caja.adjusted(0.14 * l, 0.14 * l, -0.14 * l, -0.14 * l);
    p.drawPolyline(QPolygonF({r.topLeft() + QPointF(0, b), r.topLeft(), r.topLeft() + QPointF(b, 0)}));
    p.drawPolyline(QPolygonF({r.topRight() - QPointF(b, 0), r.topRight(), r.topRight() + QPointF(0, b)}));
    p.drawPolyline(
        QPolygonF({r.bottomLeft() - QPointF(0, b), r.bottomLeft(), r.bottomLeft() + QPointF(b, 0)}));
    p.drawPolyline(
        QPolygonF({r.bottomRight() - QPointF(b, 0), r.bottomRight(), r.bottomRight() - QPointF(0, b)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(iconoBoton));
    p.drawEllipse(caja.center(), 0.1 * l, 0.1 * l);
}

} // namespace MapaDiagramaInterno

std::unique_ptr<NodoDiagrama> vistaMapa(const PunteroElemento& elemento, const ContextoDiagrama& contexto)
{
    // The class check is what makes the static cast below valid.
    if (!elemento || elemento->clase() != TipoElemento::mapa)
        return nullptr;
    return std::make_unique<MapaDiagrama>(std::static_pointer_cast<const ElementoMapa>(elemento), contexto);
}

// The base reads `elemento` before it is moved from, and _gestos must read the member instead;
// this relies on _elemento being declared before _gestos.
MapaDiagrama::MapaDiagrama(std::shared_ptr<const ElementoMapa> elemento, const ContextoDiagrama& contexto)
    : NodoDiagrama(QRectF(QPointF(), elemento->marco().rect().size())), _elemento(std::move(elemento)),
      _contexto(&contexto), _gestos(contexto.interactivo && !contexto.edicion && _elemento->interactivo()),
      _capa(capaTeselasMapa())
{
    clave = _elemento->id();
    tomaPuntero = _gestos;
    _centro = {_elemento->lat(), _elemento->lng()};
    _zoom = std::clamp(_elemento->zoom(), zoomMinimo, zoomMaximo);
    // The layer is also the connection's context, so the link ends with it. The callback goes
    // through _contexto on each arrival and so uses the one last given to actualizar.
    QObject::connect(_capa.get(), &CapaTeselas::llegada, _capa.get(), [this] {
        if (_contexto->repintar)
            _contexto->repintar();
    });
    // One entry per pin, in pin order, with nullopt where there is no live source:
    // rehacerMarcadores and actualizar index both lists together.
    for (const PinMapa& pin : _elemento->pines()) {
        const auto& icono = pin.icono();
        _valores.push_back(icono && icono->fuente() && _contexto->valor ? _contexto->valor(*icono->fuente())
                                                                        : std::nullopt);
    }
}

MapaDiagrama::~MapaDiagrama() = default;

double MapaDiagrama::zoomEnPantalla(double zoom, double s)
{
    // Each zoom level doubles the map's pixels, so zoom 10 becomes 11 at scale 2 and 9 at scale
    // 0.5.
    return zoom + std::log2(s);
}

QSizeF MapaDiagrama::tamanoDispuesto() const
{
    return _rect.size() * _escala.value_or(1);
}

QRectF MapaDiagrama::rectBoton() const
{
    const double s = _escala.value_or(1);
    // Dividing by the scale keeps the button the same size on screen: at scale 2 its 36 pixels are
    // 18 local units.
    return {margenBoton / s, margenBoton / s, ladoBoton / s, ladoBoton / s};
}

bool MapaDiagrama::medir(double s)
{
    // The floor above zero keeps the logarithm and the divisions by the scale finite.
    s = std::clamp(s, 0.05, 4.0);
    // Compared with the scale last laid out, not the last one measured, so slow small changes add
    // up until they pass the limit. From 1, a scale of 1.1 is ignored and 1.2 rebuilds.
    if (_escala && std::abs(s / *_escala - 1) <= cambioEscala)
        return false;
    _escala = s;
    recrear();
    return true;
}

void MapaDiagrama::recrear()
{
    // Gesture state is dropped along with the camera because its points and speeds are in pixels
    // of the old scale. Clearing _creadosMs makes the pins play their entrance again from the next
    // paint.
    ++_recreaciones;
    _centro = {std::clamp(_elemento->lat(), -85.0, 85.0), std::clamp(_elemento->lng(), -180.0, 180.0)};
    _zoom = std::clamp(zoomEnPantalla(*_escala), zoomMinimo, zoomMaximo);
    // The fade-out starts only if the button was showing, and from the last known time, as medir
    // receives no clock.
    if (_alejado)
        _cambioBotonMs = _ultimoMs;
    _alejado = false;
    _vuelta.reset();
    _vueltaPendiente = false;
    _lanzamiento = {};
    _arrastrando = false;
    _pulsadoEn.reset();
    _creadosMs.reset();
    rehacerMarcadores();
}

// Pin size and live value are fixed into each marker here, so a change in either needs a new list.
// Before the first measure the scale counts as 1.
void MapaDiagrama::rehacerMarcadores()
{
    _marcadores.clear();
    const double x = _elemento->tamanoPines() * _escala.value_or(1);
    for (qsizetype i = 0; i < _elemento->pines().size(); ++i)
        _marcadores.push_back(marcadorPin(_elemento->pines()[i], _elemento->mostrarEtiquetas(), x, {}, false,
                                          _valores[static_cast<std::size_t>(i)]));
}

bool MapaDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _contexto = &contexto;
    bool cambio = false;
    for (qsizetype i = 0; i < _elemento->pines().size(); ++i) {
        const auto& icono = _elemento->pines()[i].icono();
        const std::optional<double> v =
            icono && icono->fuente() && contexto.valor ? contexto.valor(*icono->fuente()) : std::nullopt;
        // Optionals are compared whole, so gaining or losing a value counts as a change too.
        if (v != _valores[static_cast<std::size_t>(i)]) {
            _valores[static_cast<std::size_t>(i)] = v;
            cambio = true;
        }
    }
    if (cambio) {
        // Mismas chinchetas con otro valor: no vuelven a entrar.
        const auto creados = _creadosMs;
        rehacerMarcadores();
        _creadosMs = creados;
    }
    // The base call stays on the left: with the operands swapped, a changed value would skip it.
    return NodoDiagrama::actualizar(contexto, ahoraMs) || cambio;
}

void MapaDiagrama::volverAlEncuadre(qint64 ahoraMs)
{
    if (!_escala)
        return;
    // A fling left alive would take over when the return ends and carry the camera away again.
    _lanzamiento = {};
    // Starts from the camera as it stands, so asking again halfway through a return causes no
    // jump.
    _vuelta = Vuelta{ahoraMs, _centro, _zoom, {_elemento->lat(), _elemento->lng()}, zoomEnPantalla(*_escala)};
    if (_alejado)
        _cambioBotonMs = ahoraMs;
    _alejado = false;
}

void MapaDiagrama::moverPorGesto(const PosicionGeo& centro, double zoom)
{
    // A gesture takes over from a running return, which would otherwise overwrite the camera on
    // the next frame.
    _vuelta.reset();
    // Latitude stops at the projection's limit, while longitude wraps around: 190 becomes -170.
    _centro = {std::clamp(centro.latitud, -Mercator::latitudMaxima, Mercator::latitudMaxima),
               std::remainder(centro.longitud, 360.0)};
    _zoom = std::clamp(zoom, zoomMinimo, zoomMaximo);
    // Only the first move starts the button's fade; restarting it on each one would hold it near
    // transparent. _ultimoMs serves as the clock, so callers set it beforehand.
    if (!_alejado) {
        _alejado = true;
        _cambioBotonMs = _ultimoMs;
    }
}

void MapaDiagrama::avanzar(qint64 ahoraMs)
{
    // The cap of 0.1 s keeps a long gap between paints from throwing a fling far in one step, and
    // a clock that goes back counts as 0.
    const double dt = std::clamp(static_cast<double>(ahoraMs - _ultimoMs) / 1000.0, 0.0, 0.1);
    _ultimoMs = ahoraMs;
    if (_vueltaPendiente) {
        _vueltaPendiente = false;
        volverAlEncuadre(ahoraMs);
    }
    if (_vuelta) {
        // After 130 of the 520 ms, t is 0.0625: the camera has covered about 6 % of the way.
        const double t = MapaDiagramaInterno::entradaSalidaCubica(
            std::clamp(static_cast<double>(ahoraMs - _vuelta->inicioMs) / vueltaMs, 0.0, 1.0));
        _centro = {_vuelta->desde.latitud + (_vuelta->hasta.latitud - _vuelta->desde.latitud) * t,
                   _vuelta->desde.longitud + (_vuelta->hasta.longitud - _vuelta->desde.longitud) * t};
        _zoom = std::clamp(_vuelta->zoomDesde + (_vuelta->zoomHasta - _vuelta->zoomDesde) * t, zoomMinimo,
                           zoomMaximo);
        if (ahoraMs - _vuelta->inicioMs >= vueltaMs)
            _vuelta.reset();
        return;
    }
    if (!_arrastrando && !_lanzamiento.isNull() && dt > 0) {
        // Subtracted because the map follows the finger: a fling to the right moves the centre to
        // the left.
        const QPointF c = Mercator::proyectar(_centro, _zoom) - _lanzamiento * dt;
        moverPorGesto(Mercator::desproyectar(c, _zoom), _zoom);
        // Exponential decay gives the same slowdown at any frame rate: 16 ms keep about 92 % of
        // the speed, and two such steps equal one of 32 ms.
        _lanzamiento *= std::exp(-MapaDiagramaInterno::frenoLanzamiento * dt);
        if (std::hypot(_lanzamiento.x(), _lanzamiento.y()) < MapaDiagramaInterno::lanzamientoMinimo)
            _lanzamiento = {};
    }
}

double MapaDiagrama::opacidadBoton(qint64 ahoraMs) const
{
    // _cambioBotonMs starts at -380, so at time 0 this fraction is already 1 and a new map doesn't
    // fade a button out.
    const double t = std::clamp(static_cast<double>(ahoraMs - _cambioBotonMs) / fundidoBotonMs, 0.0, 1.0);
    return _alejado ? t : 1 - Curva::entradaCubica()(t);
}

void MapaDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    const QSizeF caja = _rect.size();
    if (caja.width() <= 0 || caja.height() <= 0)
        return;
    // La escala en pantalla: píxeles lógicos por unidad del elemento.
    const QTransform t = p.transform();
    // Taken as the length of the mapped top edge, so a rotated view gives the same scale: 200
    // units drawn over 300 give 1.5.
    double s = QLineF(t.map(QPointF()), t.map(QPointF(caja.width(), 0))).length() / caja.width();
    if (c.anfitrion)
        s /= c.anfitrion->devicePixelRatioF();
    // Must come first: it gives _escala the value dereferenced below, and a rebuild clears
    // _creadosMs, which is then set to this paint's time.
    medir(s);
    avanzar(c.tiempoMs);
    if (!_creadosMs)
        _creadosMs = c.tiempoMs;
    const double e = *_escala;
    const QSizeF dispuesto = caja * e;
    p.save();
    p.setClipRect(QRectF(QPointF(), caja), Qt::IntersectClip);
    // Cancels the view's scale so that tiles and text are drawn at their own size; everything
    // below is placed in laid-out pixels.
    p.scale(1 / e, 1 / e);
    p.fillRect(QRectF(QPointF(), dispuesto), QColor::fromRgba(colorAntesDeMedir));
    _capa->pedir(_centro, _zoom, dispuesto);
    _fundiendo = _capa->pintar(p, _centro, _zoom, dispuesto);
    const QPointF medio(dispuesto.width() / 2, dispuesto.height() / 2);
    const QPointF origen = Mercator::proyectar(_centro, _zoom);
    const qint64 transcurrido = c.tiempoMs - *_creadosMs;
    for (const MarcadorMapa& m : _marcadores) {
        // The pin's distance from the camera centre in Mercator pixels, moved so that the centre
        // falls in the middle of the box.
        const QPointF en = Mercator::proyectar(m.posicion, _zoom) - origen + medio;
        if (!QRectF(QPointF(), dispuesto).intersects(m.caja().translated(en)))
            continue;
        p.save();
        p.translate(en);
        m.pintar(p, transcurrido);
        p.restore();
    }
    const double opacidad = _gestos ? opacidadBoton(c.tiempoMs) : 0;
    if (opacidad > 0) {
        using namespace MapaDiagramaInterno;
        // Al aparecer crece rebasando; al irse solo se desvanece.
        const double tb =
            std::clamp(static_cast<double>(c.tiempoMs - _cambioBotonMs) / fundidoBotonMs, 0.0, 1.0);
        const double crece = _alejado ? 0.8 + 0.2 * Curva::salidaAtras()(tb) : 1.0;
        // The same box that rectBoton gives in local units; the two must agree or clicks would
        // miss the drawing.
        const QRectF boton(margenBoton, margenBoton, ladoBoton, ladoBoton);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(boton.center());
        p.scale(crece, crece);
        p.translate(-boton.center());
        p.setOpacity(p.opacity() * opacidad);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(sombraBoton));
        p.drawEllipse(boton.translated(0, 1.5).adjusted(-0.5, -0.5, 0.5, 0.5));
        // Multiplies the fade already set: halfway through, disc, border and icon are drawn at
        // 0.47.
        p.setOpacity(p.opacity() * 0.94);
        p.setBrush(QColor::fromRgba(fondoBoton));
        p.setPen(QPen(QColor::fromRgba(bordeBoton), 1));
        p.drawEllipse(boton.adjusted(0.5, 0.5, -0.5, -0.5));
        iconoEncuadre(p, boton.adjusted(8, 8, -8, -8));
        p.restore();
    }
    p.restore();
}

bool MapaDiagrama::animado(qint64 ahoraMs) const
{
    if (_fundiendo || _vuelta || _vueltaPendiente || !_lanzamiento.isNull())
        return true;
    if (_creadosMs && !_marcadores.empty() && ahoraMs - *_creadosMs < PinMapaWidget::entradaMs)
        return true;
    // Covers appearing and vanishing alike, since both are timed from _cambioBotonMs.
    return _gestos && ahoraMs - _cambioBotonMs < fundidoBotonMs;
}

QPointF MapaDiagrama::aDispuesto(QPointF local) const
{
    return local * _escala.value_or(1);
}

bool MapaDiagrama::puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs)
{
    if (!_gestos || !_escala)
        return false;
    // Drags are measured in laid-out pixels, which match Mercator pixels at _zoom, but button
    // tests keep `local` because rectBoton is in local units.
    const QPointF punto = aDispuesto(local);
    switch (evento) {
    case EventoPuntero::pulsar:
        _pulsadoEn = punto;
        _ultimo = punto;
        _arrastrando = false;
        // A press stops a fling at once, whereas a running return goes on until the drag really
        // starts.
        _lanzamiento = {};
        _enBoton = _alejado && rectBoton().contains(local);
        _muestras.reiniciar();
        _muestras.anadir(ahoraMs, punto);
        return true;
    case EventoPuntero::mover: {
        if (!_pulsadoEn)
            return false;
        _muestras.anadir(ahoraMs, punto);
        // _ultimo stays at the press point below the threshold, so the first drag step covers the
        // whole distance and the map doesn't lag behind the finger.
        if (!_arrastrando && (punto - *_pulsadoEn).manhattanLength() < MapaDiagramaInterno::umbralArrastre)
            return true;
        _arrastrando = true;
        // Once dragged, the gesture no longer counts as a click, even if it ends on the button.
        _enBoton = false;
        const QPointF d = punto - _ultimo;
        _ultimo = punto;
        _ultimoMs = ahoraMs;
        moverPorGesto(Mercator::desproyectar(Mercator::proyectar(_centro, _zoom) - d, _zoom), _zoom);
        return true;
    }
    case EventoPuntero::soltar:
        if (!_pulsadoEn)
            return false;
        _pulsadoEn.reset();
        if (_arrastrando) {
            _arrastrando = false;
            _lanzamiento = _muestras.velocidad(ahoraMs);
            // Makes the fling's first step count from the release instead of the last frame.
            _ultimoMs = ahoraMs;
        } else if (_enBoton && rectBoton().contains(local)) {
            volverAlEncuadre(ahoraMs);
        }
        _enBoton = false;
        return true;
    case EventoPuntero::doble: {
        // Rounds before adding a level: 10.4 goes to 11 and 10.6 to 12, while 18 stays at 18.
        const double hasta = std::clamp(std::round(_zoom) + 1, zoomMinimo, zoomMaximo);
        const QPointF d = punto - QPointF(tamanoDispuesto().width() / 2, tamanoDispuesto().height() / 2);
        _ultimoMs = ahoraMs;
        moverPorGesto(Mercator::centroAlrededor(_centro, _zoom, hasta, d), hasta);
        return true;
    }
    case EventoPuntero::salir:
        // Leaving keeps the press and any drag alive.
        return false;
    }
    return false;
}

bool MapaDiagrama::rueda(QPointF local, double dy, qint64 ahoraMs)
{
    if (!_gestos || !_escala)
        return false;
    // Positive `dy` zooms out: 120 takes off 0.6 of a level.
    const double z1 = std::clamp(_zoom - dy * velocidadRueda, zoomMinimo, zoomMaximo);
    // At a zoom limit nothing moves, so the map isn't marked as moved and the button doesn't
    // appear.
    if (z1 != _zoom) {
        const QPointF d =
            aDispuesto(local) - QPointF(tamanoDispuesto().width() / 2, tamanoDispuesto().height() / 2);
        _ultimoMs = ahoraMs;
        moverPorGesto(Mercator::centroAlrededor(_centro, _zoom, z1, d), z1);
    }
    // Dentro de un mapa con gestos la rueda nunca llega al visor.
    return true;
}

std::optional<Qt::CursorShape> MapaDiagrama::cursor(QPointF local) const
{
    if (!_gestos)
        return std::nullopt;
    if (_alejado && rectBoton().contains(local))
        return Qt::PointingHandCursor;
    return _arrastrando ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
}
