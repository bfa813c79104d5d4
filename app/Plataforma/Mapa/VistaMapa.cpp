#include "VistaMapa.h"

#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QMouseEvent>
#include <QPainter>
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
constexpr int limiteTeselaMs = 15000;

} // namespace VistaMapaInterno

VistaMapa::VistaMapa(QWidget* padre)
    : QWidget(padre), _fondo(QColor::fromRgba(0xFFE0E0E0)), _teselas(maxTeselasGuardadas),
      _repintado(new Temporizador(this)), _larga(new Temporizador(this)),
      _dobleClic(new Animacion(VistaMapaInterno::duracionDobleClic, this))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    _repintado->setUnaVez(true);
    _repintado->setIntervalo(16ms);
    connect(_repintado, &Temporizador::disparado, this, qOverload<>(&QWidget::update));
    _larga->setUnaVez(true);
    _larga->setIntervalo(VistaMapaInterno::esperaPulsacionLarga);
    connect(_larga, &Temporizador::disparado, this, [this] {
        if (_pulsado && !_arrastrando) {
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
    _plantilla = std::move(plantilla);
    _teselas.clear();
    _pedidas.clear();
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
    _zoomMin = minimo;
    _zoomMax = std::max(minimo, maximo);
    _zoom = std::clamp(_zoom, _zoomMin, _zoomMax);
}

void VistaMapa::moverA(const PosicionGeo& centro, double zoom, Origen origen)
{
    const PosicionGeo c{std::clamp(centro.latitud, -Mercator::latitudMaxima, Mercator::latitudMaxima),
                        centro.longitud};
    const double z = std::clamp(zoom, _zoomMin, _zoomMax);
    if (c == _centro && z == _zoom)
        return;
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
    return {(c.x() - width() / 2.0) / s, (c.y() - height() / 2.0) / s, width() / s, height() / s};
}

void VistaMapa::setMarcadores(std::vector<Marcador> marcadores)
{
    for (const auto& m : _marcadores) {
        const bool sigue = std::any_of(marcadores.begin(), marcadores.end(),
                                       [&](const Marcador& n) { return n.widget == m.widget; });
        if (m.widget && !sigue)
            m.widget->hide();
    }
    _marcadores = std::move(marcadores);
    for (const auto& m : _marcadores) {
        if (!m.widget)
            continue;
        if (m.widget->parentWidget() != this)
            m.widget->setParent(this);
        m.widget->raise();
        m.widget->show();
    }
    recolocar();
}

void VistaMapa::recolocar()
{
    for (const auto& m : _marcadores) {
        if (!m.widget)
            continue;
        const QPointF p = aPantalla(m.posicion) - m.ancla;
        m.widget->move(qRound(p.x()), qRound(p.y()));
    }
}

std::vector<VistaMapa::Tesela> VistaMapa::teselasVisibles(const PosicionGeo& centro, double zoom,
                                                          const QSizeF& tamano, int margen)
{
    std::vector<Tesela> lista;
    if (tamano.isEmpty())
        return lista;
    const int z = std::max(0, int(std::lround(zoom)));
    const double escala = std::exp2(zoom - z);
    const double lado = Mercator::ladoTesela * escala;
    const QPointF c = Mercator::proyectar(centro, zoom);
    const double x0 = c.x() - tamano.width() / 2;
    const double y0 = c.y() - tamano.height() / 2;
    const int n = 1 << std::min(z, 30);
    const int tx0 = std::max(0, int(std::floor(x0 / lado)) - margen);
    const int ty0 = std::max(0, int(std::floor(y0 / lado)) - margen);
    const int tx1 = std::min(n - 1, int(std::floor((x0 + tamano.width()) / lado)) + margen);
    const int ty1 = std::min(n - 1, int(std::floor((y0 + tamano.height()) / lado)) + margen);
    for (int y = ty0; y <= ty1; ++y) {
        for (int x = tx0; x <= tx1; ++x)
            lista.push_back({z, x, y});
    }
    return lista;
}

QString VistaMapa::clave(const Tesela& t)
{
    return QString::number(t.z) % u'/' % QString::number(t.x) % u'/' % QString::number(t.y);
}

void VistaMapa::pedirTeselas()
{
    if (_plantilla.vacia() || !_lista)
        return;
    for (const Tesela& t : teselasVisibles(_centro, _zoom, size())) {
        const QString k = clave(t);
        if (_teselas.contains(k) || _pedidas.contains(k))
            continue;
        _pedidas.insert(k);
        cargar(t, _plantilla.url(t.z, t.x, t.y));
    }
}

// Reanuda con los bytes (de la caché de disco o de la red); solo toca la vista si sigue viva.
QCoro::Task<> VistaMapa::cargar(Tesela tesela, QString url)
{
    QPointer<VistaMapa> viva(this);
    const auto bytes = co_await CacheMedios::instancia().obtenerBytes(url, VistaMapaInterno::limiteTeselaMs);
    if (!viva)
        co_return;
    const QString k = clave(tesela);
    _pedidas.remove(k);
    QImage imagen;
    // Una tesela que no llega o no se decodifica deja ver el fondo; se vuelve a pedir al moverse.
    if (!bytes || !imagen.loadFromData(*bytes))
        co_return;
    auto* c = new Cargada{std::move(imagen), Reloj::actual().monotonoMs()};
    _teselas.insert(k, c, 1);
    update();
}

void VistaMapa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _fondo);
    const int z = std::max(0, int(std::lround(_zoom)));
    const double lado = Mercator::ladoTesela * std::exp2(_zoom - z);
    const QPointF c = Mercator::proyectar(_centro, _zoom);
    const QPointF origen(c.x() - width() / 2.0, c.y() - height() / 2.0);
    const auto ahora = Reloj::actual().monotonoMs();
    bool fundiendo = false;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Tesela& t : teselasVisibles(_centro, _zoom, size(), 0)) {
        const Cargada* cargada = _teselas.object(clave(t));
        if (!cargada)
            continue;
        const double transcurrido = double((ahora - cargada->desde).count());
        const double opacidad = std::clamp(transcurrido / double(fundido.count()), 0.0, 1.0);
        if (opacidad < 1)
            fundiendo = true;
        p.setOpacity(opacidad);
        const QRectF destino(t.x * lado - origen.x(), t.y * lado - origen.y(), lado, lado);
        p.drawImage(destino, cargada->imagen);
    }
    if (fundiendo && !_repintado->activo())
        _repintado->iniciar();
}

void VistaMapa::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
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
    _lista = true;
    emit lista();
}

void VistaMapa::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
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
    if (!_arrastrando && (pos - _pulsadoEn).manhattanLength() < VistaMapaInterno::umbralArrastre)
        return;
    if (!_arrastrando) {
        _arrastrando = true;
        _larga->detener();
        setCursor(Qt::ClosedHandCursor);
    }
    const QPointF d = pos - _ultimo;
    _ultimo = pos;
    const QPointF c = Mercator::proyectar(_centro, _zoom) - d;
    moverA(Mercator::desproyectar(c, _zoom), _zoom, Origen::Gesto);
}

void VistaMapa::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _larga->detener();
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
    const double hasta = std::clamp(std::round(_zoom) + 1, _zoomMin, _zoomMax);
    if (hasta == _zoom)
        return;
    const QPointF d = evento->position() - QPointF(width() / 2.0, height() / 2.0);
    _dobleDesde = _centro;
    _dobleZoomDesde = _zoom;
    _dobleZoomHasta = hasta;
    _dobleHasta = Mercator::centroAlrededor(_centro, _zoom, hasta, d);
    _dobleClic->setValor(0);
    _dobleClic->adelante();
}

void VistaMapa::wheelEvent(QWheelEvent* evento)
{
    evento->accept();
    // En píxeles lógicos: un paso de rueda son 120 octavos de grado, que el toolkit da como 100 px.
    const double dy = evento->pixelDelta().isNull() ? -evento->angleDelta().y() * 100.0 / 120.0
                                                    : -double(evento->pixelDelta().y());
    if (dy == 0)
        return;
    if (!_ruedaPropia) {
        emit rueda(evento->position(), dy);
        return;
    }
    const double z1 = std::clamp(_zoom - dy * factorRueda, _zoomMin, _zoomMax);
    if (z1 == _zoom)
        return;
    const QPointF d = evento->position() - QPointF(width() / 2.0, height() / 2.0);
    moverA(Mercator::centroAlrededor(_centro, _zoom, z1, d), z1, Origen::Gesto);
}
