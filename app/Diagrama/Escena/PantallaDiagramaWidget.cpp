#include "PantallaDiagramaWidget.h"

#include "PunteroNodo.h"

#include "Diagrama/Iconos/RegistroIconos.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QInputDevice>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace PantallaDiagramaWidgetInterno {

// Dedo y lápiz llegan como ratón sintetizado con su dispositivo: los nodos lo leen al repartirse.
void anotarDispositivo(const QMouseEvent& evento)
{
    const QInputDevice::DeviceType d =
        evento.pointingDevice() ? evento.pointingDevice()->type() : QInputDevice::DeviceType::Mouse;
    punteroTactil = d == QInputDevice::DeviceType::TouchScreen || d == QInputDevice::DeviceType::Stylus ||
                    d == QInputDevice::DeviceType::Airbrush;
}

// La rueda a la vista (o vista de vista) bajo el punto que la recibe, en sus coordenadas; `punto` en las
// del padre de `nodo`.
bool darRueda(NodoDiagrama* nodo, QPointF punto, double dy, qint64 ahoraMs)
{
    if (!nodo)
        return false;
    bool invertible = false;
    const QPointF local = nodo->transformacion().inverted(&invertible).map(punto);
    if (!invertible || !nodo->acierta(local))
        return false;
    if (auto* receptor = dynamic_cast<ReceptorRueda*>(nodo); receptor && receptor->rueda(local, dy, ahoraMs))
        return true;
    for (auto it = nodo->hijos().rbegin(); it != nodo->hijos().rend(); ++it)
        if (darRueda(it->get(), local, dy, ahoraMs))
            return true;
    return false;
}

} // namespace PantallaDiagramaWidgetInterno

PantallaDiagramaWidget::PantallaDiagramaWidget(PantallaDiagrama pantalla, ContextoDiagrama contexto,
                                               QWidget* padre, Reloj* reloj)
    : QWidget(padre), _reloj(reloj ? reloj : &Reloj::actual()), _ticker(new TickerFotogramas(this, _reloj))
{
    _escena = std::make_unique<EscenaDiagrama>(std::move(pantalla), std::move(contexto), ahora());
    _escena->fijarPresupuestoMs(presupuestoMs);
    _escena->fijarAlRepintar([this] { programar(); });
    _escena->fijarAnfitrion(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] { fotograma(); });
    // Iconos del backend que llegan y reducir movimiento: toda la escena se relee.
    const auto ambiente = [this] {
        _escena->ambienteCambiado(ahora());
        programar();
    };
    connect(&RegistroIconos::instancia(), &RegistroIconos::cambiado, this, ambiente);
    connect(&Movimiento::instancia(), &Movimiento::cambiado, this, ambiente);
}

PantallaDiagramaWidget::~PantallaDiagramaWidget() = default;

qint64 PantallaDiagramaWidget::ahora() const
{
    const qint64 t = _reloj->monotonoMs().count();
    return _captura && _captura->tiempo ? _captura->tiempo(t) : t;
}

QSize PantallaDiagramaWidget::sizeHint() const
{
    return (_escena->tamano() / 2).toSize();
}

QTransform PantallaDiagramaWidget::baseDe(const EscenaDiagrama& escena) const
{
    if (_captura)
        return QTransform::fromScale(_captura->escala, _captura->escala);
    // Contener y centrar; el acercamiento alrededor de su centro en pantalla.
    const QSizeF t = escena.tamano();
    const double dpr = devicePixelRatioF();
    const double ajuste = std::min(width() / t.width(), height() / t.height());
    const QPointF origen((width() - t.width() * ajuste) / 2, (height() - t.height() * ajuste) / 2);
    QTransform base;
    base.scale(dpr, dpr);
    base.translate(origen.x(), origen.y());
    base.scale(ajuste, ajuste);
    if (_zoom != 1) {
        base.translate(_centroZoom.x(), _centroZoom.y());
        base.scale(_zoom, _zoom);
        base.translate(-_centroZoom.x(), -_centroZoom.y());
    }
    return base;
}

QTransform PantallaDiagramaWidget::aDispositivo() const
{
    if (_captura && width() > 0 && height() > 0)
        return QTransform::fromScale(static_cast<double>(_captura->tamano.width()) / width(),
                                     static_cast<double>(_captura->tamano.height()) / height());
    const double dpr = devicePixelRatioF();
    return QTransform::fromScale(dpr, dpr);
}

QSize PantallaDiagramaWidget::tamanoCaptura(QSizeF tamano, double escala)
{
    // Sin el ruido de la coma flotante: 1920 × ⅔ son 1280.
    return QSize(std::max(1, static_cast<int>(std::ceil(tamano.width() * escala - 1e-6))),
                 std::max(1, static_cast<int>(std::ceil(tamano.height() * escala - 1e-6))));
}

void PantallaDiagramaWidget::empezarCaptura(double escala, std::function<qint64(qint64)> tiempo)
{
    _captura = Captura{escala, tamanoCaptura(_escena->tamano(), escala), std::move(tiempo)};
    _escena->fijarPresupuestoMs(presupuesto());
    // Las vistas web de los elementos se quedan donde están en el lienzo; la captura pinta su marcador o
    // su último fotograma.
    _escena->fijarAnfitrion(nullptr);
    ajustarVista();
}

void PantallaDiagramaWidget::fijarTiempoCaptura(std::function<qint64(qint64)> tiempo)
{
    if (_captura)
        _captura->tiempo = std::move(tiempo);
}

void PantallaDiagramaWidget::acabarCaptura()
{
    if (!_captura)
        return;
    _captura.reset();
    _escena->fijarPresupuestoMs(presupuesto());
    _escena->fijarAnfitrion(this);
    ajustarVista();
    update();
}

const QImage& PantallaDiagramaWidget::capturar(qint64 tiempoMs)
{
    static const QImage nula;
    if (!_captura)
        return nula;
    if (_lienzo.size() != _captura->tamano)
        ajustarVista();
    pintarEn(std::max(tiempoMs, _ultimoMs));
    return _lienzo;
}

void PantallaDiagramaWidget::ajustarVista()
{
    if (_captura) {
        // La imagen es la de la pantalla a la escala de la captura, se vea el widget o no.
        _captura->tamano = tamanoCaptura(_escena->tamano(), _captura->escala);
        if (_lienzo.size() != _captura->tamano || _lienzo.devicePixelRatio() != 1) {
            _lienzo = QImage(_captura->tamano, QImage::Format_ARGB32_Premultiplied);
            _lienzo.fill(_escena->colorMargen());
        }
        _escena->fijarVista(_captura->tamano, baseDe(*_escena));
        programar();
        return;
    }
    if (width() <= 0 || height() <= 0)
        return;
    const QSize dispositivo = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (_lienzo.size() != dispositivo || _lienzo.devicePixelRatio() != devicePixelRatioF()) {
        _lienzo = QImage(dispositivo, QImage::Format_ARGB32_Premultiplied);
        _lienzo.setDevicePixelRatio(devicePixelRatioF());
        _lienzo.fill(_escena->colorMargen());
    }
    _escena->fijarVista(dispositivo, baseDe(*_escena));
    programar();
}

QPointF PantallaDiagramaWidget::aPantalla(QPointF punto) const
{
    return _escena->base().inverted().map(aDispositivo().map(punto));
}

void PantallaDiagramaWidget::fijarZoom(double zoom, QPointF centroPantalla)
{
    _zoom = std::clamp(zoom, 1.0, 5.0);
    _centroZoom = centroPantalla;
    ajustarVista();
}

void PantallaDiagramaWidget::valoresCambiados()
{
    _escena->valoresCambiados(ahora());
    programar();
}

void PantallaDiagramaWidget::programar()
{
    if (!_ticker->activo())
        _ticker->iniciar();
}

void PantallaDiagramaWidget::fotograma()
{
    // Tapada en una ventana que se ve (otra página encima): una captura pinta aunque no se vea, y quien la
    // pinta sin ventana a la vista (una exportación, una prueba) la lleva a mano.
    if (!isVisible() && window() != this && window()->isVisible() && !capturando()) {
        _ticker->detener();
        _dormida = true;
        return;
    }
    pintarEn(ahora());
}

void PantallaDiagramaWidget::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!std::exchange(_dormida, false))
        return;
    // Lo que se movió mientras dormía, desde su hora de ahora.
    _escena->ensuciarTodo();
    programar();
}

void PantallaDiagramaWidget::pintarEn(qint64 t)
{
    if (_lienzo.isNull()) {
        _ticker->detener();
        return;
    }
    if (_transicion) {
        _escena->ensuciarTodo();
        if (_transicion->terminada(t)) {
            _transicion.reset();
            _saliente = QImage();
        }
    }
    // A la misma hora que el último fotograma lo que se mueve está igual: solo se pinta lo que cambió por
    // otra cosa (en una captura, dos fotogramas del mismo hueco, o capturar lo que ya se ve).
    if (!_pintadoAlgunaVez || t != _ultimoMs)
        _escena->avanzar(t);
    const EscenaDiagrama::Plan plan = _escena->plan();
    if (plan.tipo == EscenaDiagrama::Plan::Tipo::nada && !_transicion) {
        if (!_escena->enMovimiento(t))
            _ticker->detener();
        return;
    }
    if (_transicion) {
        // Compuesta: la saliente (instantánea) y la entrante, cada una con su fotograma.
        QImage entrante(_lienzo.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter pe(&entrante);
            _escena->pintarCompleto(pe, t);
        }
        QPainter p(&_lienzo);
        p.fillRect(_lienzo.rect(), QColor::fromRgba(Tokens::negro));
        const QSizeF tam = _lienzo.size();
        const auto componer = [&](const QImage& imagen, const FotogramaTransicion& f) {
            p.save();
            p.setOpacity(f.opacidad);
            p.translate(f.desplazamiento.x() * tam.width() + tam.width() / 2,
                        f.desplazamiento.y() * tam.height() + tam.height() / 2);
            p.scale(f.escala, f.escala);
            p.translate(-tam.width() / 2, -tam.height() / 2);
            QImage sinDpr = imagen;
            sinDpr.setDevicePixelRatio(1);
            p.drawImage(QPointF(), sinDpr);
            p.restore();
        };
        componer(_saliente, _transicion->saliente(t));
        componer(entrante, _transicion->entrante(t));
        update();
    } else {
        QPainter p(&_lienzo);
        _escena->pintar(p, plan, t);
        p.end();
        mostrar(plan, {});
    }
    _ultimoMs = t;
    _pintadoAlgunaVez = true;
    emit pintado();
}

void PantallaDiagramaWidget::mostrar(const EscenaDiagrama::Plan& plan, const QRegion& expuesto)
{
    const auto pedir = [&](const QRect& r) {
        if (expuesto.isEmpty() || !(QRegion(r) - expuesto).isEmpty())
            update(r);
    };
    if (plan.tipo == EscenaDiagrama::Plan::Tipo::completo) {
        pedir(rect());
        return;
    }
    if (_captura) {
        // La captura se ve escalada: un solo rectángulo con lo cambiado (muchos trozos escalados cuestan
        // más que uno grande).
        QRect unido;
        for (const QRect& r : plan.rectangulos)
            unido |= r;
        pedir(aDispositivo().inverted().mapRect(QRectF(unido)).toAlignedRect().adjusted(-1, -1, 1, 1));
        return;
    }
    const QTransform aWidget = aDispositivo().inverted();
    // Escalada, la imagen se muestra suavizada: el píxel de al lado también cambia.
    const int margen = _captura ? 1 : 0;
    for (const QRect& r : plan.rectangulos)
        pedir(aWidget.mapRect(QRectF(r)).toAlignedRect().adjusted(-margen, -margen, margen, margen));
}

void PantallaDiagramaWidget::cambiarPantalla(PantallaDiagrama pantalla, TransicionPantallas tipo,
                                             VelocidadTransicion velocidad, bool atras)
{
    const qint64 t = ahora();
    _saliente = _lienzo.copy();
    ContextoDiagrama contexto = _escena->contexto();
    _escena = std::make_unique<EscenaDiagrama>(std::move(pantalla), std::move(contexto), t);
    _escena->fijarPresupuestoMs(presupuesto());
    _escena->fijarAlRepintar([this] { programar(); });
    _escena->fijarAnfitrion(_captura ? nullptr : this);
    // Una escena nueva da su primer paso aunque sea a la hora del último fotograma de la anterior.
    _pintadoAlgunaVez = false;
    _pulsado = nullptr;
    _bajoPuntero = nullptr;
    _arrastre = nullptr;
    _gestoTomado = false;
    _pasandoPor = nullptr;
    TransicionEnCurso transicion(tipo, velocidad, atras, t);
    // Con «Reducir movimiento» la pantalla nueva se ve en seguida.
    if (transicion.duracionMs() > 0 && !_saliente.isNull() &&
        !Movimiento::instancia().animacionesDesactivadas())
        _transicion = transicion;
    else
        _transicion.reset();
    if (_conFases)
        _escena->fijarFase({false, _transicion ? _transicion->duracionMs() : 0}, t);
    ajustarVista();
    fotograma();
}

void PantallaDiagramaWidget::usarFases()
{
    if (_conFases)
        return;
    _conFases = true;
    _escena->fijarFase({}, ahora());
    programar();
}

void PantallaDiagramaWidget::salir()
{
    if (!_conFases)
        return;
    FaseAnimaciones fase = _escena->fase().value_or(FaseAnimaciones{});
    fase.saliendo = true;
    _escena->fijarFase(fase, ahora());
    programar();
}

void PantallaDiagramaWidget::paintEvent(QPaintEvent* evento)
{
    if (_lienzo.isNull())
        ajustarVista();
    // Un fotograma pendiente se pinta antes de copiar lo expuesto. Lo que pinta puede ir más allá de lo
    // expuesto (un acercamiento o un arrastre que llegó con un repintado parcial ya pedido lo ensucia
    // todo): eso también se pide, o la ventana se quedaría con la vista de antes fuera de lo expuesto.
    const EscenaDiagrama::Plan plan = _escena->plan();
    if (plan.tipo != EscenaDiagrama::Plan::Tipo::nada && !_transicion) {
        QPainter pl(&_lienzo);
        _escena->pintar(pl, plan, ahora());
        pl.end();
        mostrar(plan, evento->region());
    }
    QPainter p(this);
    const QTransform a = aDispositivo();
    if (_captura) {
        // Escalada y suavizada, de una vez: lo expuesto entero.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect r = evento->region().boundingRect();
        p.drawImage(r, _lienzo, a.mapRect(QRectF(r)));
        return;
    }
    for (const QRect& r : evento->region())
        p.drawImage(r, _lienzo, a.mapRect(QRectF(r)));
}

void PantallaDiagramaWidget::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ajustarVista();
}

bool PantallaDiagramaWidget::_alPuntero(NodoDiagrama* nodo, EventoPuntero evento, QPointF punto)
{
    if (!nodo)
        return false;
    bool invertible = false;
    const QPointF local = nodo->transformacion().inverted(&invertible).map(punto);
    if (!invertible || !nodo->puntero(evento, local, ahora()))
        return false;
    if (evento != EventoPuntero::salir)
        setCursor(nodo->cursor(local).value_or(Qt::ArrowCursor));
    programar();
    return true;
}

bool PantallaDiagramaWidget::alAmbito(PunteroEscena::Tipo tipo, const QMouseEvent& evento)
{
    AmbitoEscena* ambito = _escena->ambito();
    if (!ambito || !_escena->contexto().interactivo)
        return false;
    // Dedo y lápiz llegan como ratón sintetizado con su dispositivo.
    const QInputDevice::DeviceType dispositivo =
        evento.pointingDevice() ? evento.pointingDevice()->type() : QInputDevice::DeviceType::Mouse;
    PunteroEscena p;
    p.tipo = tipo;
    p.pantalla = aPantalla(evento.position());
    p.lienzo = evento.position();
    p.ms = ahora();
    p.tactil = dispositivo == QInputDevice::DeviceType::TouchScreen ||
               dispositivo == QInputDevice::DeviceType::Stylus ||
               dispositivo == QInputDevice::DeviceType::Airbrush;
    p.escala = std::sqrt(std::abs(_escena->base().determinant()) / std::abs(aDispositivo().determinant()));
    const bool tomado = ambito->puntero(p);
    programar();
    return tomado;
}

void PantallaDiagramaWidget::fijarBajoPuntero(NodoDiagrama* nodo, QPointF pantalla)
{
    if (_pasandoPor && _pasandoPor != nodo)
        _pasandoPor->alPasar(std::nullopt);
    _pasandoPor = nodo;
    if (nodo) {
        bool invertible = false;
        const QTransform inversa = nodo->transformacion().inverted(&invertible);
        if (invertible)
            nodo->alPasar(inversa.map(pantalla));
    }
}

void PantallaDiagramaWidget::mouseMoveEvent(QMouseEvent* evento)
{
    PantallaDiagramaWidgetInterno::anotarDispositivo(*evento);
    if (!_escena->contexto().interactivo)
        return;
    if (evento->buttons() & Qt::LeftButton)
        _gestoTomado = alAmbito(PunteroEscena::Tipo::mover, *evento) || _gestoTomado;
    const QPointF punto = aPantalla(evento->position());
    NodoDiagrama* bajo = _arrastre ? _arrastre : _escena->nodoEn(punto);
    if (_bajoPuntero && _bajoPuntero != bajo)
        _alPuntero(_bajoPuntero, EventoPuntero::salir, punto);
    _bajoPuntero = bajo;
    if (_alPuntero(bajo, EventoPuntero::mover, punto))
        return;
    NodoDiagrama* n = _escena->nodoEn(punto);
    fijarBajoPuntero(n, punto);
    if (n && !n->toque && !n->toqueEn)
        n = nullptr;
    _escena->fijarEncima(n && n->toque ? n : nullptr, ahora());
    setCursor(n ? Qt::PointingHandCursor : Qt::ArrowCursor);
    programar();
}

void PantallaDiagramaWidget::mousePressEvent(QMouseEvent* evento)
{
    PantallaDiagramaWidgetInterno::anotarDispositivo(*evento);
    if (_escena->contexto().interactivo && evento->button() == Qt::LeftButton) {
        NodoDiagrama* n = _escena->nodoEn(aPantalla(evento->position()));
        if (_alPuntero(n, EventoPuntero::pulsar, aPantalla(evento->position()))) {
            _arrastre = n;
            _pulsado = nullptr;
            evento->accept();
            return;
        }
    }
    _pulsado = evento->button() == Qt::LeftButton ? _escena->nodoEn(aPantalla(evento->position())) : nullptr;
    if (_pulsado && _pulsado->toque && _escena->contexto().interactivo) {
        _escena->fijarPulsado(_pulsado, ahora());
        programar();
    }
    _gestoTomado = false;
    if (evento->button() == Qt::LeftButton)
        _gestoTomado = alAmbito(PunteroEscena::Tipo::pulsar, *evento);
    evento->accept();
}

void PantallaDiagramaWidget::mouseReleaseEvent(QMouseEvent* evento)
{
    PantallaDiagramaWidgetInterno::anotarDispositivo(*evento);
    if (_arrastre && evento->button() == Qt::LeftButton) {
        NodoDiagrama* n = _arrastre;
        _arrastre = nullptr;
        _alPuntero(n, EventoPuntero::soltar, aPantalla(evento->position()));
        return;
    }
    if (evento->button() == Qt::LeftButton && _escena->pulsado()) {
        _escena->fijarPulsado(nullptr, ahora());
        programar();
    }
    if (evento->button() == Qt::LeftButton) {
        const bool tomado = alAmbito(PunteroEscena::Tipo::soltar, *evento) || _gestoTomado;
        _gestoTomado = false;
        if (tomado) {
            // Un arrastre del anillo o un deslizamiento de hojas no es un toque.
            _pulsado = nullptr;
            return;
        }
    }
    const QPointF enPantalla = aPantalla(evento->position());
    NodoDiagrama* n = evento->button() == Qt::LeftButton ? _escena->nodoEn(enPantalla) : nullptr;
    if (n && n == _pulsado && !n->toque && n->toqueEn) {
        const auto accion = n->toqueEn;
        _pulsado = nullptr;
        bool invertible = false;
        const QTransform inversa = n->transformacion().inverted(&invertible);
        if (invertible)
            accion(inversa.map(enPantalla));
        return;
    }
    if (n && n == _pulsado && n->toque) {
        // La acción puede cambiar de pantalla: se copia antes de llamarla.
        const auto accion = n->toque;
        _pulsado = nullptr;
        accion();
        return;
    }
    _pulsado = nullptr;
}

void PantallaDiagramaWidget::mouseDoubleClickEvent(QMouseEvent* evento)
{
    PantallaDiagramaWidgetInterno::anotarDispositivo(*evento);
    if (_escena->contexto().interactivo && evento->button() == Qt::LeftButton &&
        _alPuntero(_escena->nodoEn(aPantalla(evento->position())), EventoPuntero::doble,
                   aPantalla(evento->position())))
        return;
    mousePressEvent(evento);
}

void PantallaDiagramaWidget::leaveEvent(QEvent* evento)
{
    if (_bajoPuntero && !_arrastre) {
        _alPuntero(_bajoPuntero, EventoPuntero::salir, {});
        _bajoPuntero = nullptr;
    }
    fijarBajoPuntero(nullptr, {});
    _escena->fijarEncima(nullptr, ahora());
    programar();
    QWidget::leaveEvent(evento);
}

void PantallaDiagramaWidget::wheelEvent(QWheelEvent* evento)
{
    if (_escena->contexto().interactivo) {
        // En píxeles lógicos: un paso de rueda son 120 octavos de grado, que se toman como 100 px.
        const double dy = evento->pixelDelta().isNull() ? -evento->angleDelta().y() * 100.0 / 120.0
                                                        : -static_cast<double>(evento->pixelDelta().y());
        const QPointF punto = aPantalla(evento->position());
        if (dy != 0 && PantallaDiagramaWidgetInterno::darRueda(_escena->nodoEn(punto), punto, dy, ahora())) {
            evento->accept();
            programar();
            return;
        }
    }
    if (_escena->capturaRuedaEn(aPantalla(evento->position()))) {
        evento->accept();
        return;
    }
    evento->ignore();
}
