/*
 * Draws the animated pieces of the controls tab: a sideways shake, a value that changes, a turning
 * arrow and a block that shrinks away or grows in. The pieces listen to Animacion::cambiado and
 * work out their look from the animation's current value, so a rebuilt view picks up the movement
 * where it was. Static functions hold much of the arithmetic, apart from the widgets. The
 * animations that come from outside are held through QPointer, and if one is missing or destroyed
 * the widget shows its resting or final state.
 */
#include "ComponentesControles.h"

#include "Main/Shell/EfectoShell.h"
#include "Main/Shell/IconoMaterial.h"
#include "Main/Shell/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

Sacudida::Sacudida(QWidget* padre) : QWidget(padre) {}

// The connection has this widget as its context, so it ends with the widget even if the animation
// lives on. A null animation leaves the offset at 0.
void Sacudida::seguir(Animacion* animacion)
{
    _anim = animacion;
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, [this] { colocar(); });
}

double Sacudida::desplazamiento() const
{
    if (!_anim)
        return 0;
    return desplazamientoEn(_anim->valor());
}

// Five half waves that fade out, 0 at both ends. At t = 0.1 the sine is 1 and the offset is 7 ·
// 0.81 = 5.67, which colocar rounds to 6 pixels.
double Sacudida::desplazamientoEn(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 7 * std::sin(5 * std::numbers::pi * t) * (1 - t) * (1 - t);
}

// Places the children again after a size change, so they keep the offset that belongs to the
// current moment.
void Sacudida::resizeEvent(QResizeEvent*)
{
    colocar();
}

void Sacudida::colocar()
{
    // The x is set from 0 on each call, not added to the previous one, so rounding does not build
    // up and the child ends exactly at 0. Child windows such as dialogs are left alone, since
    // their position is not relative to this widget.
    const int dx = static_cast<int>(std::lround(desplazamiento()));
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            w->move(dx, w->y());
}

ValorAnimado::ValorAnimado(QString texto, QString anterior, Animacion* animacion, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _anterior(std::move(anterior)), _anim(animacion)
{
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The text is painted by hand, so without this name accessibility tools would have nothing to
    // read.
    setAccessibleName(_texto);
}

QColor ValorAnimado::colorEn(double t)
{
    return Tokens::mezclar(Tokens::rojoMarca, Tokens::Controles::valorReposo, Curva::salida()(t));
}

double ValorAnimado::tinteEn(double t)
{
    return 0.10 * (1 - Curva::salida()(t));
}

// t runs over the 1400 ms of the whole animation, so it is rescaled to the 320 ms of the text
// change. At t = 0.1, 140 ms have passed and s is 0.4375; from about t = 0.23 it stays at 1.
std::pair<double, double> ValorAnimado::entradaEn(double t)
{
    const double s = std::clamp(
        t * static_cast<double>(duracion.count()) / static_cast<double>(duracionCambio.count()), 0.0, 1.0);
    const double e = Curva::salidaCubica()(s);
    return {e, 0.4 * (1 - e)};
}

std::pair<double, double> ValorAnimado::salidaEn(double t)
{
    const double s = std::clamp(
        t * static_cast<double>(duracion.count()) / static_cast<double>(duracionCambio.count()), 0.0, 1.0);
    const double e = Curva::entrada()(s);
    return {1 - e, 0.4 * e};
}

QSize ValorAnimado::sizeHint() const
{
    const QFontMetrics m(Tokens::fuente(15, 700));
    return {m.horizontalAdvance(_texto) + 12, m.height() + 6};
}

void ValorAnimado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without an animation the value is painted as if the change had ended.
    const double t = _anim ? std::clamp(_anim->valor(), 0.0, 1.0) : 1.0;
    if (const double tinte = tinteEn(t); tinte > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, tinte));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    p.setFont(Tokens::fuente(15, 700));
    const QRectF caja = QRectF(rect()).adjusted(0, 0, -6, 0);
    const double alto = QFontMetricsF(p.font()).height();
    // The previous text is painted first, so the new one lies on top of it. An empty or equal
    // previous text means there is no movement, though the colour and the tint still follow the
    // animation.
    if (const auto [opacidad, abajo] = salidaEn(t);
        opacidad > 0 && !_anterior.isEmpty() && _anterior != _texto) {
        p.setOpacity(opacidad);
        p.setPen(colorEn(t));
        p.drawText(caja.translated(0, abajo * alto), Qt::AlignRight | Qt::AlignVCenter, _anterior);
    }
    const auto [opacidad, abajo] =
        _anterior.isEmpty() || _anterior == _texto ? std::pair{1.0, 0.0} : entradaEn(t);
    p.setOpacity(opacidad);
    p.setPen(colorEn(t));
    p.drawText(caja.translated(0, abajo * alto), Qt::AlignRight | Qt::AlignVCenter, _texto);
}

GiroFlecha::GiroFlecha(bool desplegada, QObject* padre)
    : QObject(padre), _tiempo(new Animacion(duracion, this)), _desde(desplegada ? 180 : 0), _hasta(_desde)
{
    // With _desde equal to _hasta and the time at its end, the arrow starts still. The signal is
    // connected afterwards, so this setup does not emit cambiado.
    _tiempo->setValor(1);
    connect(_tiempo, &Animacion::cambiado, this, &GiroFlecha::cambiado);
}

void GiroFlecha::irA(bool desplegada)
{
    const double destino = desplegada ? 180 : 0;
    if (destino == _hasta)
        return;
    // The current angle must be read before _hasta and the time change, because grados depends on
    // both. If the arrow is at 90° on its way to 180° and is told to fold, it goes from 90° to 0°
    // without a jump.
    _desde = grados();
    _hasta = destino;
    _tiempo->setValor(0);
    _tiempo->adelante();
}

double GiroFlecha::grados() const
{
    return _desde + (_hasta - _desde) * Curva::salidaCubica()(std::clamp(_tiempo->valor(), 0.0, 1.0));
}

FlechaGiratoria::FlechaGiratoria(GiroFlecha* giro, QWidget* padre) : QWidget(padre), _giro(giro)
{
    if (giro)
        connect(giro, &GiroFlecha::cambiado, this, qOverload<>(&QWidget::update));
}

double FlechaGiratoria::giro() const
{
    return _giro ? _giro->grados() : 0;
}

QSize FlechaGiratoria::sizeHint() const
{
    return {24, 24};
}

void FlechaGiratoria::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre first, so the rotation turns the glyph on itself and not
    // around the corner of the widget.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(giro());
    p.setFont(IconoMaterial::fuente(22));
    p.setPen(QColor::fromRgba(Tokens::Controles::gris));
    p.drawText(QRectF(-12, -12, 24, 24), Qt::AlignCenter, QString(QChar(0xe5cf))); // expand_more
}

SalidaMenguante::SalidaMenguante(QPixmap imagen, Animacion* animacion, double fundido, QWidget* padre)
    : QWidget(padre), _imagen(std::move(imagen)), _anim(animacion), _fundido(fundido)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The Fixed vertical policy makes a layout give exactly the height of sizeHint. That is why
    // each change calls updateGeometry as well as update: without it the layout would not ask for
    // the new height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, [this] {
            updateGeometry();
            update();
        });
}

double SalidaMenguante::progreso() const
{
    return _anim ? std::clamp(_anim->valorCurvado(), 0.0, 1.0) : 1.0;
}

int SalidaMenguante::altoEn(double v) const
{
    // The pixmap height is in device pixels. An image of 300 at a ratio of 1.5 is 200 logical
    // pixels high, and with v = 0.25 it keeps 150.
    const double alto = _imagen.height() / _imagen.devicePixelRatio();
    return static_cast<int>(std::lround(alto * (1 - std::clamp(v, 0.0, 1.0))));
}

double SalidaMenguante::opacidad() const
{
    // With fundido at 0.5 and progress at 0.25 the opacity is 0.5. A fundido of 0 means no fade,
    // and testing it first avoids dividing by zero.
    return _fundido > 0 ? 1 - std::clamp(progreso() / _fundido, 0.0, 1.0) : 1.0;
}

QSize SalidaMenguante::sizeHint() const
{
    return {static_cast<int>(_imagen.width() / _imagen.devicePixelRatio()), altoEn(progreso())};
}

QSize SalidaMenguante::minimumSizeHint() const
{
    return {0, altoEn(progreso())};
}

void SalidaMenguante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    p.setOpacity(opacidad());
    // The image keeps its size and the shrinking widget cuts it off from below.
    p.drawPixmap(0, 0, _imagen);
}

void crecerDesdeArriba(QWidget* vista, Animacion* animacion, double fundido)
{
    if (!vista || !animacion || animacion->valor() >= 1)
        return;
    QPointer<EfectoShell> efecto;
    if (fundido > 0) {
        efecto = new EfectoShell(vista);
        vista->setGraphicsEffect(efecto);
    }
    // The raw vista pointer holds because vista is also the context of the connection, which ends
    // with it. The effect belongs to vista once set, and the QPointer turns null when it is
    // removed at the end, so later changes do not remove it again. The division by fundido happens
    // only with an effect, that is, with fundido above 0.
    const auto colocar = [vista, efecto, fundido, a = QPointer<Animacion>(animacion)] {
        if (!a)
            return;
        const double v = std::clamp(a->valorCurvado(), 0.0, 1.0);
        if (v >= 1) {
            vista->setMaximumHeight(QWIDGETSIZE_MAX);
            if (efecto)
                vista->setGraphicsEffect(nullptr);
            return;
        }
        // The hint is read again on each change, so the growth follows content that changes size.
        // A hint of 120 with v = 0.5 allows 60.
        vista->setMaximumHeight(static_cast<int>(std::lround(v * vista->sizeHint().height())));
        if (efecto)
            efecto->setOpacidad(std::clamp(v / fundido, 0.0, 1.0));
    };
    // Runs once before any change arrives, so the view does not show at full height first.
    colocar();
    QObject::connect(animacion, &Animacion::cambiado, vista, colocar);
}
