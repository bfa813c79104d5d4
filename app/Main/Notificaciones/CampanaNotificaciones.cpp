/*
 * Paints a bell with a count of unread notices and opens the notice centre when clicked. The
 * service's signals lead to `alCambiar` or `actualizarEstado`, which set the state and start two
 * animations, and their ticks trigger `paintEvent`. With nothing to show the widget is not hidden:
 * it keeps its place in the layout, paints nothing once faded out, and lets mouse and Tab pass by.
 */
#include "CampanaNotificaciones.h"

#include "CentroAvisos.h"
#include "NotificacionesServicio.h"
#include "TokensAvisos.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QPainter>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace CampanaNotificacionesInterno {

constexpr double ladoIcono = 24;

QString textoPendientes(int n)
{
    return n == 1 ? u"1 aviso pendiente"_s : QString::number(n) + u" avisos pendientes"_s;
}

} // namespace CampanaNotificacionesInterno

CampanaNotificaciones::CampanaNotificaciones(QWidget* padre, NotificacionesServicio* servicio)
    : QAbstractButton(padre), _servicio(servicio ? servicio : &NotificacionesServicio::instancia()),
      _balanceo(new Animacion(std::chrono::milliseconds(duracionBalanceoMs), this)),
      _cambio(new Animacion(std::chrono::milliseconds(duracionCambioMs), this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    _balanceo->setCurva(Curva::lineal());
    // Rest is the end of the swing, not its start: `anguloPara(1)` is 0.
    _balanceo->setValor(1);
    _cambio->setCurva(Curva::salidaAtras());
    _cambio->setCurvaInversa(Curva::entradaCubica());
    // Taken before the signals are connected, so notices already unread at creation don't count as
    // arrivals.
    _ultimo = _servicio->noLeidos();
    connect(_balanceo, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_servicio, &NotificacionesServicio::noLeidosCambiado, this, &CampanaNotificaciones::alCambiar);
    // Starting or stopping the service refreshes the state without comparing counts, so it doesn't
    // swing the bell by itself.
    connect(_servicio, &NotificacionesServicio::enMarchaCambiado, this,
            &CampanaNotificaciones::actualizarEstado);
    // The check matters because `click()` from code emits `clicked` even while the mouse passes
    // through the widget.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_visible)
            mostrarCentroAvisos(this, _servicio);
    });
    actualizarEstado();
    // Must follow `actualizarEstado`, which sets `_visible`; it places the fade at the end that
    // matches that state.
    _cambio->setValor(_visible ? 1 : 0);
}

CampanaNotificaciones::~CampanaNotificaciones() = default;

void CampanaNotificaciones::alCambiar()
{
    // `_servicio` is a guarded pointer: once the service is destroyed the count reads as 0.
    const int n = _servicio ? _servicio->noLeidos() : 0;
    // Se balancea cuando llegan, no cuando se leen; otra llegada lo empieza de nuevo.
    if (n > _ultimo)
        _balanceo->adelante(0.0);
    // Stored after the comparison, on drops too: 3 to 5 swings, 5 to 2 doesn't, and 2 to 3 swings
    // again.
    _ultimo = n;
    actualizarEstado();
}

void CampanaNotificaciones::actualizarEstado()
{
    using namespace CampanaNotificacionesInterno;
    const int n = _servicio ? _servicio->noLeidos() : 0;
    const bool visible = _servicio && _servicio->enMarcha() && n > 0;
    const QString ayuda = visible ? textoPendientes(n) : QString();
    setToolTip(ayuda);
    setAccessibleName(visible ? ayuda : u"Sin avisos"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    setFocusPolicy(visible ? Qt::TabFocus : Qt::NoFocus);
    // Starts the fade on a real change of visibility; going from 2 to 3 notices updates the text
    // and leaves the animation alone.
    if (visible != _visible) {
        _visible = visible;
        if (visible)
            _cambio->adelante();
        else
            _cambio->atras();
    }
    update();
}

QString CampanaNotificaciones::estadoVisible() const
{
    return _visible ? u"con-avisos"_s : u"sin-avisos"_s;
}

QString CampanaNotificaciones::textoPildora() const
{
    const int n = _servicio ? _servicio->noLeidos() : 0;
    return n >= 100 ? u"99+"_s : QString::number(n);
}

bool CampanaNotificaciones::balanceando() const
{
    return _balanceo->animando();
}

// Three full swings over 0..1, with an amplitude of 0.35 radians that shrinks to nothing. At v =
// 1/12 the sine is 1, so the angle is 0.35 × 11/12 ≈ 0.32 radians, about 18 degrees.
double CampanaNotificaciones::anguloPara(double v)
{
    return std::sin(6 * std::numbers::pi * v) * 0.35 * (1 - v);
}

double CampanaNotificaciones::anguloBalanceo() const
{
    return anguloPara(_balanceo->valor());
}

// ┌──────────── 48 ────────────┐
// │        ┌──┐ ┌────┐          │  cara de 24 × 24 centrada; la pastilla sobre su esquina superior
// │        │🔔│ │ n  │          │  derecha. La cara gira sobre el punto a 1/10 de su alto bajo su borde
// │        └──┘ └────┘          │  de arriba; todo escala y se funde al aparecer o irse.
// └────────────────────────────┘
void CampanaNotificaciones::paintEvent(QPaintEvent*)
{
    using namespace CampanaNotificacionesInterno;
    const double aparicion = _cambio->valorCurvado();
    if (aparicion <= 0.001)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    // The curved value may leave 0..1, which suits the scale but not the opacity.
    p.setOpacity(std::clamp(aparicion, 0.0, 1.0));
    // Moves the origin to the centre and back, so the scaling grows from the middle and not from
    // the top left corner.
    p.translate(c);
    p.scale(aparicion, aparicion);
    p.translate(-c);
    if (_visible)
        BrandAppBar::pintarHaloBoton(p, *this);
    const QRectF cara(c.x() - ladoIcono / 2, c.y() - ladoIcono / 2, ladoIcono, ladoIcono);
    // Keeps the swing's rotation to the icon; after `restore` the pill is drawn upright.
    p.save();
    const QPointF eje(cara.center().x(), cara.top() + cara.height() / 10);
    p.translate(eje);
    p.rotate(anguloBalanceo() * 180 / std::numbers::pi);
    p.translate(-eje);
    Iconos::campana.pintar(p, cara, ladoIcono, QColor::fromRgba(TokensAvisos::blanco));
    p.restore();
    // Cuenta de no leídos en una pastilla blanca sobre la esquina superior derecha del icono.
    const QString texto = textoPildora();
    p.setFont(Tokens::fuente(10, 700));
    // A text 6 wide would need 14 and gets the minimum of 16, a circle given the radius of 8; one
    // 12 wide gets 20. Extra width grows to the right because the left edge is fixed.
    const qreal ancho = qMax<qreal>(16, p.fontMetrics().horizontalAdvance(texto) + 8);
    const QRectF pastilla(c.x() + 2, c.y() - 16, ancho, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TokensAvisos::blanco));
    p.drawRoundedRect(pastilla, 8, 8);
    p.setPen(QColor::fromRgba(TokensAvisos::destacado));
    p.drawText(pastilla, Qt::AlignCenter, texto);
}
