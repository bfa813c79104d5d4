/*
 * Shows an interactive map: a tile layer, an optional outline and child widgets pinned to
 * positions. Drags, double clicks and the wheel compute a new centre and zoom and hand them to
 * moverA, which stores them, moves the markers, requests tiles, schedules a repaint and announces
 * the change. Tiles are requested only once the widget has had a real size, which _lista records.
 * Painting and coordinate conversion read the same _centro and _zoom, so tiles, outline and
 * markers stay aligned.
 */
#include "VistaMapa.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VistaMapaInterno {

// Píxeles que el puntero puede moverse sin que una pulsación pase a arrastre.
constexpr double umbralArrastre = 4;
constexpr auto esperaPulsacionLarga = 500ms;
constexpr auto duracionDobleClic = 250ms;

} // namespace VistaMapaInterno

VistaMapa::VistaMapa(QWidget* padre)
    : QWidget(padre), _capa(new CapaTeselas(this)), _fondo(QColor::fromRgba(0xFFE0E0E0)),
      _repintado(new Temporizador(this)), _larga(new Temporizador(this)),
      _dobleClic(new Animacion(VistaMapaInterno::duracionDobleClic, this))
{
    // Moves therefore arrive with no button held too, which is why mouseMoveEvent checks _pulsado
    // first.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(_capa, &CapaTeselas::llegada, this, qOverload<>(&QWidget::update));
    _repintado->setUnaVez(true);
    _repintado->setIntervalo(16ms);
    connect(_repintado, &Temporizador::disparado, this, qOverload<>(&QWidget::update));
    _larga->setUnaVez(true);
    _larga->setIntervalo(VistaMapaInterno::esperaPulsacionLarga);
    connect(_larga, &Temporizador::disparado, this, [this] {
        if (_pulsado && !_arrastrando) {
            // Ends the press here: later moves do not drag and the release does not count as a
            // click.
            _pulsado = false;
            emit pulsacionLarga(_pulsadoEn);
        }
    });
    _dobleClic->setCurva(Curva::salida());
    connect(_dobleClic, &Animacion::cambiado, this, [this](double) {
        const double t = _dobleClic->valorCurvado();
        const PosicionGeo c{_dobleDesde.latitud + (_dobleHasta.latitud - _dobleDesde.latitud) * t,
                            _dobleDesde.longitud + (_dobleHasta.longitud - _dobleDesde.longitud) * t};
        moverA(c, _dobleZoomDesde + (_dobleZoomHasta - _dobleZoomDesde) * t, Origen::Gesto);
    });
}

VistaMapa::~VistaMapa() = default;

void VistaMapa::setPlantilla(PlantillaTeselas plantilla)
{
    _capa->setPlantilla(std::move(plantilla));
    pedirTeselas();
    update();
}

void VistaMapa::setColorFondo(QColor color)
{
    _fondo = color;
    update();
}

void VistaMapa::setLimitesZoom(double minimo, double maximo)
{
    // Raising the maximum to at least the minimum keeps the std::clamp calls valid: limits of 10
    // and 5 become 10 and 10.
    _zoomMin = minimo;
    _zoomMax = std::max(minimo, maximo);
    _zoom = std::clamp(_zoom, _zoomMin, _zoomMax);
}

void VistaMapa::moverA(const PosicionGeo& centro, double zoom, Origen origen)
{
    const PosicionGeo c{std::clamp(centro.latitud, -Mercator::latitudMaxima, Mercator::latitudMaxima),
                        centro.longitud};
    const double z = std::clamp(zoom, _zoomMin, _zoomMax);
    // Compared after clamping, so pushing against a limit repaints nothing and emits no signal.
    if (c == _centro && z == _zoom)
        return;
    // Both are stored before recolocar and pedirTeselas, which read them, and the signal goes last
    // so that its receivers find the new view in place.
    _centro = c;
    _zoom = z;
    recolocar();
    pedirTeselas();
    update();
    emit vistaCambiada(origen);
}

QPointF VistaMapa::aPantalla(const PosicionGeo& posicion) const
{
    const QPointF d = Mercator::proyectar(posicion, _zoom) - Mercator::proyectar(_centro, _zoom);
    return d + QPointF(width() / 2.0, height() / 2.0);
}

PosicionGeo VistaMapa::aPosicion(const QPointF& punto) const
{
    const QPointF p = Mercator::proyectar(_centro, _zoom) + punto - QPointF(width() / 2.0, height() / 2.0);
    return Mercator::desproyectar(p, _zoom);
}

QRectF VistaMapa::mundoVisible() const
{
    const double s = Mercator::tamanoMundo(_zoom);
    const QPointF c = Mercator::proyectar(_centro, _zoom);
    // Can go beyond 0..1 when the widget is larger than the world: at zoom 0, 512 px wide and
    // centred on longitude 0, x is -0.5 and the width 2.
    return {(c.x() - width() / 2.0) / s, (c.y() - height() / 2.0) / s, width() / s, height() / s};
}

void VistaMapa::setMarcadores(std::vector<Marcador> marcadores)
{
    for (const auto& m : _marcadores) {
        const bool sigue = std::any_of(marcadores.begin(), marcadores.end(),
                                       [&](const Marcador& n) { return n.widget == m.widget; });
        // Widgets left out of the new list are hidden, not deleted, and remain children of the
        // view.
        if (m.widget && !sigue)
            m.widget->hide();
    }
    _marcadores = std::move(marcadores);
    for (const auto& m : _marcadores) {
        if (!m.widget)
            continue;
        // Reparenting hides a widget, hence the show() below. Raising each one in turn leaves the
        // last on top.
        if (m.widget->parentWidget() != this)
            m.widget->setParent(this);
        m.widget->raise();
        m.widget->show();
    }
    recolocar();
}

void VistaMapa::moverMarcadores(const std::vector<std::pair<std::size_t, PosicionGeo>>& posiciones)
{
    for (const auto& [i, posicion] : posiciones) {
        // Indices outside the list are ignored.
        if (i < _marcadores.size())
            _marcadores[i].posicion = posicion;
    }
    recolocar();
}

void VistaMapa::recolocar()
{
    for (const auto& m : _marcadores) {
        if (!m.widget)
            continue;
        // With the position at (200, 150) and an anchor of (12, 30), the widget's corner goes to
        // (188, 120).
        const QPointF p = aPantalla(m.posicion) - m.ancla;
        m.widget->move(qRound(p.x()), qRound(p.y()));
    }
}

void VistaMapa::pedirTeselas()
{
    // Requests made before the first real size are skipped without loss: showEvent and resizeEvent
    // ask again after comprobarLista.
    if (_lista)
        _capa->pedir(_centro, _zoom, size());
}

void VistaMapa::setContorno(std::vector<PosicionGeo> poligono, QColor borde, QColor relleno)
{
    _contorno = std::move(poligono);
    _bordeContorno = borde;
    _rellenoContorno = relleno;
    update();
}

void VistaMapa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _fondo);
    const bool fundiendo = _capa->pintar(p, _centro, _zoom, size());
    if (!_contorno.empty()) {
        QPolygonF poligono;
        for (const PosicionGeo& g : _contorno)
            poligono << aPantalla(g);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(_bordeContorno, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(_rellenoContorno);
        // Two points enclose no area, so they are drawn as a line without fill.
        if (poligono.size() < 3)
            p.drawPolyline(poligono);
        else
            p.drawPolygon(poligono);
    }
    // Each paint during a fade arms one more repaint 16 ms later; the first paint with every tile
    // opaque arms none and the cycle stops.
    if (fundiendo && !_repintado->activo())
        _repintado->iniciar();
}

void VistaMapa::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Goes before pedirTeselas, which does nothing until _lista is set. Markers also need moving,
    // since the centre is drawn at the middle of the widget.
    comprobarLista();
    recolocar();
    pedirTeselas();
}

void VistaMapa::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    comprobarLista();
    pedirTeselas();
}

void VistaMapa::comprobarLista()
{
    if (_lista || width() <= 0 || height() <= 0)
        return;
    // Set before emitting, so a receiver that calls moverA already gets its tiles requested and
    // the signal is not repeated.
    _lista = true;
    emit lista();
}

void VistaMapa::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // A double-click zoom still running would otherwise keep moving the view under the new press.
    _dobleClic->detener();
    _pulsado = true;
    _arrastrando = false;
    _pulsadoEn = evento->position();
    _ultimo = evento->position();
    _larga->iniciar();
}

void VistaMapa::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_pulsado)
        return;
    const QPointF pos = evento->position();
    // The distance adds both axes: 2 px across and 1 down is still a click, 2 and 2 starts a drag.
    if (!_arrastrando && (pos - _pulsadoEn).manhattanLength() < VistaMapaInterno::umbralArrastre)
        return;
    if (!_arrastrando) {
        _arrastrando = true;
        _larga->detener();
        setCursor(Qt::ClosedHandCursor);
    }
    // _ultimo still holds the press point on the first step, so the pixels spent reaching the
    // threshold are not lost.
    const QPointF d = pos - _ultimo;
    _ultimo = pos;
    // Subtracted so the map follows the pointer: dragging 10 px to the right moves the centre 10
    // px west.
    const QPointF c = Mercator::proyectar(_centro, _zoom) - d;
    moverA(Mercator::desproyectar(c, _zoom), _zoom, Origen::Gesto);
}

void VistaMapa::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _larga->detener();
    // Read before the flags are reset. It is false after a long press or a double click, both of
    // which clear _pulsado.
    const bool clic = _pulsado && !_arrastrando;
    _pulsado = false;
    if (_arrastrando)
        unsetCursor();
    _arrastrando = false;
    if (clic)
        emit pulsadoFondo(evento->position());
}

void VistaMapa::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _larga->detener();
    _pulsado = false;
    // Goes to the whole level after the nearest one: 3.4 goes to 4 and 3.6 to 5, within the
    // limits.
    const double hasta = std::clamp(std::round(_zoom) + 1, _zoomMin, _zoomMax);
    if (hasta == _zoom)
        return;
    const QPointF d = evento->position() - QPointF(width() / 2.0, height() / 2.0);
    // Both ends are stored before the animation starts, because its cambiado handler interpolates
    // between them.
    _dobleDesde = _centro;
    _dobleZoomDesde = _zoom;
    _dobleZoomHasta = hasta;
    _dobleHasta = Mercator::centroAlrededor(_centro, _zoom, hasta, d);
    _dobleClic->setValor(0);
    _dobleClic->adelante();
}

void VistaMapa::wheelEvent(QWheelEvent* evento)
{
    // Accepted even when nothing changes, so the wheel does not pass on to a parent widget.
    evento->accept();
    // En píxeles lógicos: un paso de rueda son 120 octavos de grado, que el toolkit da como 100 px.
    const double dy = evento->pixelDelta().isNull() ? -evento->angleDelta().y() * 100.0 / 120.0
                                                    : -double(evento->pixelDelta().y());
    // A purely horizontal movement ends here.
    if (dy == 0)
        return;
    if (!_ruedaPropia) {
        emit rueda(evento->position(), dy);
        return;
    }
    // One notch away from the user gives dy = -100 and raises the zoom by 100 × 0.006 = 0.6.
    const double z1 = std::clamp(_zoom - dy * factorRueda, _zoomMin, _zoomMax);
    if (z1 == _zoom)
        return;
    const QPointF d = evento->position() - QPointF(width() / 2.0, height() / 2.0);
    moverA(Mercator::centroAlrededor(_centro, _zoom, z1, d), z1, Origen::Gesto);
}
