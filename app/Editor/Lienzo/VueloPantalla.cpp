/*
 * Carries a small card from one global rectangle to another in a layer above the window and runs a
 * callback when it gets there. volarAPantalla either runs that callback at once or inserts a Vuelo
 * in the overlay; showing the widget starts its animation. Each animation value reaches alAvanzar,
 * which signals the arrival and asks for a repaint, and paintEvent turns the progress into an
 * Aspecto that Ficha draws. alAcabar ends the flight and runs the finishing callback, which takes
 * the widget out of the overlay.
 */
#include "VueloPantalla.h"

#include "Diagrama/Edicion/TokensLienzoEdicion.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VueloPantallaInterno {

namespace T = TokensLienzoEdicion;
constexpr IconoMaterial iconoMover{0xeb61};

QColor conAlfa(QRgb color, double alfa)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(std::clamp(alfa, 0.0, 1.0)));
    return c;
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace VueloPantallaInterno

void Ficha::pintar(QPainter& p, const QRectF& caja) const
{
    using namespace VueloPantallaInterno;
    const double lado = std::min(caja.width(), caja.height());
    // The corner radius follows the shorter side but stays at 6 or more: a side of 100 gives 14,
    // one of 40 gives 5.6 and so uses 6.
    const double radio = std::max(0.14 * lado, 6.0);
    const QColor acento = QColor::fromRgba(T::acento);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // La sombra en el acento, más corta según se posa.
    if (elevacion > 0) {
        // The blur is imitated with six faint rounded rectangles, the largest first. At elevation
        // 1 they grow the card by 11 down to about 1.8 pixels, and their overlap is darkest next
        // to the card.
        constexpr int capas = 6;
        const double desenfoque = 22 * elevacion;
        p.setPen(Qt::NoPen);
        for (int i = capas; i >= 1; --i) {
            const double crece = desenfoque * i / capas / 2;
            p.setBrush(conAlfa(T::acento, 0.28 * elevacion / capas * 1.6));
            p.drawRoundedRect(caja.translated(0, 10 * elevacion).adjusted(-crece, -crece, crece, crece),
                              radio + crece, radio + crece);
        }
    }
    QLinearGradient degradado(caja.topLeft(), caja.bottomRight());
    const QColor blanco = QColor::fromRgba(Tokens::blanco);
    // Mixes 8% of the accent into white for the far corner of the gradient.
    const auto hacia = [](float a, float b) { return a + (b - a) * 0.08F; };
    const QColor final =
        QColor::fromRgbF(hacia(blanco.redF(), acento.redF()), hacia(blanco.greenF(), acento.greenF()),
                         hacia(blanco.blueF(), acento.blueF()));
    degradado.setColorAt(0, blanco);
    degradado.setColorAt(1, final);
    p.setBrush(degradado);
    p.setPen(QPen(acento, 2));
    p.drawRoundedRect(caja.adjusted(1, 1, -1, -1), radio, radio);
    // El contenido a su tamaño, reducido para caber dentro de un relleno de 8.
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::ExtraBold);
    const QString numero = QString::number(cantidad);
    const double pildoraAncho = conCantidad() ? QFontMetricsF(f).horizontalAdvance(numero) + 14 : 0;
    const double pildoraAlto = conCantidad() ? QFontMetricsF(f).height() + 4 : 0;
    const double ancho = 22 + (conCantidad() ? 6 + pildoraAncho : 0);
    const double alto = std::max(22.0, pildoraAlto);
    const QRectF dentro = caja.adjusted(8, 8, -8, -8);
    // The content shrinks but never grows. A card 30 wide leaves 14 inside, so the 22 icon is
    // drawn at 0.64; a card of 16 or less leaves nothing inside, k is not positive and the content
    // is skipped.
    const double k = std::min({1.0, dentro.width() / ancho, dentro.height() / alto});
    if (k > 0) {
        p.translate(caja.center());
        p.scale(k, k);
        p.translate(-ancho / 2, -alto / 2);
        iconoMover.pintar(p, QRectF(0, (alto - 22) / 2, 22, 22), 22, acento);
        if (conCantidad()) {
            const QRectF pildora(22 + 6, (alto - pildoraAlto) / 2, pildoraAncho, pildoraAlto);
            p.setPen(Qt::NoPen);
            p.setBrush(acento);
            p.drawRoundedRect(pildora, 10, 10);
            p.setFont(f);
            p.setPen(blanco);
            p.drawText(pildora, Qt::AlignCenter, numero);
        }
    }
    p.restore();
}

void volarAPantalla(QWidget* contexto, std::function<void()> alLlegar, int cantidad, QRectF rectOrigen,
                    QRectF rectDestino)
{
    // Sin animaciones, o sin capa encima de la ventana, solo llega.
    Overlay* overlay = contexto ? Overlay::de(contexto) : nullptr;
    if (!overlay || !overlay->navegador() || Movimiento::instancia().animacionesDesactivadas()) {
        if (alLlegar)
            alLlegar();
        return;
    }
    // The finishing callback starts empty because it needs a pointer to this same widget, which
    // exists only after the constructor; it is set below, before the widget is inserted and can
    // start.
    auto* vuelo = new Vuelo(nullptr, rectOrigen, rectDestino, cantidad, std::move(alLlegar), {});
    QPointer<Overlay> capa = overlay;
    QPointer<Vuelo> propio = vuelo;
    // La entrada se quita a sí misma al acabar.
    vuelo->fijarAlTerminar([capa, propio] {
        if (capa && propio)
            capa->quitar(propio);
    });
    overlay->insertar(vuelo, Overlay::Ajuste::Llenar);
}

// --- Vuelo -------------------------------------------------------------------------------------------------

Vuelo::Vuelo(QWidget* padre, QRectF rectOrigen, QRectF rectDestino, int cantidad,
             std::function<void()> alLlegar, std::function<void()> alTerminar)
    : QWidget(padre), _origen(rectOrigen), _destino(rectDestino), _cantidad(cantidad),
      _alLlegar(std::move(alLlegar)), _alTerminar(std::move(alTerminar))
{
    setObjectName(QStringLiteral("vueloPantalla"));
    // The widget fills the overlay, so clicks must pass through it to what lies underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The starting size is held within limits: an origin of 300 x 20 starts as 220 x 40. Its width
    // is therefore at least 56 and can divide below.
    _inicio =
        QSizeF(std::clamp(rectOrigen.width(), 56.0, 220.0), std::clamp(rectOrigen.height(), 40.0, 160.0));
    const double ancho = 0.42 * rectDestino.width();
    // The height keeps the starting proportions: with a destination 200 wide, 220 x 40 ends as 84
    // x 15.3.
    _fin = QSizeF(ancho, _inicio.height() * ancho / _inicio.width());
}

Vuelo::~Vuelo() = default;

void Vuelo::fijarAlTerminar(std::function<void()> alTerminar)
{
    _alTerminar = std::move(alTerminar);
}

Vuelo::Aspecto Vuelo::aspecto(double t0) const
{
    using namespace VueloPantallaInterno;
    t0 = std::clamp(t0, 0.0, 1.0);
    const QPointF p0 = _origen.center(), p2 = _destino.center();
    const double distancia = std::hypot(p2.x() - p0.x(), p2.y() - p0.y());
    // The control point of the curve sits above the higher centre, as y grows downwards. From (0,
    // 300) to (400, 0) the distance is 500, so it lands at (200, -120).
    const QPointF p1((p0.x() + p2.x()) / 2, std::min(p0.y(), p2.y()) - 60 - 0.12 * distancia);
    // The whole path fits in the first 0.82 of the time: t0 = 0.41 enters the easing as 0.5, and
    // from 0.82 on t stays at 1 while only the opacity changes.
    const double t = Curva::entradaSalidaCubica()(std::clamp(t0 / llegada, 0.0, 1.0));
    const double u = 1 - t;
    Aspecto a;
    a.centro = u * u * p0 + 2 * u * t * p1 + t * t * p2;
    // A brief swell at take-off: at t = 0.175 the sine is 1 and k is 1.066; from t = 0.35 on the
    // sine is practically 0 and the size is the interpolated one.
    const double k = 1 + 0.08 * std::sin(std::numbers::pi * std::min(t, 0.35) / 0.35) * u;
    a.tamano =
        QSizeF(lerp(_inicio.width(), _fin.width(), t) * k, lerp(_inicio.height(), _fin.height(), t) * k);
    a.giro = -0.1 * std::sin(std::numbers::pi * t);
    a.opacidad =
        t0 < llegada ? 1.0 : std::clamp(1 - Curva::salida()((t0 - llegada) / (1 - llegada)), 0.0, 1.0);
    a.elevacion = 1 - 0.6 * t;
    return a;
}

double Vuelo::avance() const
{
    // Once alAcabar has had the animation deleted, the QPointer turns null and _terminado keeps
    // the progress at 1 instead of falling back to 0.
    return _anim ? _anim->valor() : (_terminado ? 1.0 : 0.0);
}

void Vuelo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // A widget can be shown more than once; only the first time starts the animation.
    if (_anim || _terminado)
        return;
    _anim = new Animacion(std::chrono::milliseconds(duracionMs), this);
    connect(_anim, &Animacion::cambiado, this, [this](double v) { alAvanzar(v); });
    connect(_anim, &Animacion::terminada, this, [this] { alAcabar(); });
    _anim->adelante(0.0);
}

void Vuelo::alAvanzar(double t0)
{
    if (t0 >= llegada && !_llegado) {
        // Marked before the call, so a callback that leads back here does not run a second time.
        _llegado = true;
        if (_alLlegar)
            _alLlegar();
    }
    update();
}

void Vuelo::alAcabar()
{
    if (_terminado)
        return;
    _terminado = true;
    if (!_llegado) {
        _llegado = true;
        if (_alLlegar)
            _alLlegar();
    }
    // This runs inside a signal of the animation itself, so its deletion is deferred.
    if (_anim)
        _anim->deleteLater();
    // Kept last: this callback takes the widget out of the overlay, and no member is used after
    // it.
    if (_alTerminar)
        _alTerminar();
}

void Vuelo::paintEvent(QPaintEvent*)
{
    const double t0 = avance();
    const Aspecto a = aspecto(t0);
    if (a.opacidad <= 0)
        return;
    QPainter p(this);
    p.setOpacity(a.opacidad);
    // The path is global, so it is converted on each repaint to wherever the widget is.
    const QPointF centro = mapFromGlobal(a.centro);
    p.translate(centro);
    p.rotate(a.giro * 180 / std::numbers::pi);
    const QRectF caja(-a.tamano.width() / 2, -a.tamano.height() / 2, a.tamano.width(), a.tamano.height());
    Ficha{_cantidad, a.elevacion}.pintar(p, caja);
}
