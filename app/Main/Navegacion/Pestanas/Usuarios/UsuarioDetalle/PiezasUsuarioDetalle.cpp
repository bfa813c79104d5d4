/*
 * Paints the small pieces of the user detail screen: version chips, initial avatar, staggered
 * entrance, loading skeleton, origin badge and permission toggle. The painted pieces draw
 * themselves from the colours in TokensUsuarioDetalle, and those with text share one font helper.
 * The animated ones follow the same path: the animation signals a change, and the widget repaints
 * or updates its effect from the curved value. Fixed sizes are measured with the same font used to
 * paint, so both must change together.
 */
#include "PiezasUsuarioDetalle.h"

#include "TokensUsuarioDetalle.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PiezasUsuarioDetalle {

namespace T = TokensUsuarioDetalle;

namespace {

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Works on its own copy, so the caller's colour keeps its alpha.
QColor conAlfa(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

// Un chip de versión: icono y texto sobre su fondo redondeado.
class ChipVersion final : public QWidget
{
public:
    // An empty version is treated like a missing one and reads "Sin instalar".
    ChipVersion(IconoMaterial icono, std::optional<QString> version, QWidget* padre)
        : QWidget(padre), _icono(icono), _conVersion(version.has_value() && !version->isEmpty()),
          _texto(_conVersion ? u"v"_s + *version : u"Sin instalar"_s)
    {
        setObjectName(u"chipVersion"_s);
        // Must stay in the body, once _texto is set, because the size is measured from it.
        setFixedSize(sizeHint());
    }
    const QString& texto() const { return _texto; }
    QSize sizeHint() const override
    {
        // The text starts at 28 and keeps 8 px behind it: a 40 px text gives a chip 76 px wide.
        // Painting reserves 4 px more than the measured text, from 28 to 72, so that rounding does
        // not cut the last letter.
        return {QFontMetrics(fuente(11, QFont::DemiBold)).horizontalAdvance(_texto) + 36, 24};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_conVersion ? T::fondoVersion : T::fondoSinInstalar));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        const QColor tinta = QColor::fromRgba(_conVersion ? T::textoVersion : T::textoSinInstalar);
        _icono.pintar(p, QRectF(8, 4, 16, 16), 14, tinta);
        p.setPen(tinta);
        p.setFont(fuente(11, QFont::DemiBold));
        p.drawText(QRectF(28, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, _texto);
    }

private:
    IconoMaterial _icono;
    // Declared before _texto because members are initialised in this order and the text depends on
    // this flag.
    bool _conVersion;
    QString _texto;
};

} // namespace

// --- VersionBadge ---

VersionBadge::VersionBadge(std::optional<QString> versionEscritorio, std::optional<QString> versionMovil,
                           QWidget* padre)
    : QWidget(padre)
{
    setObjectName(u"versionBadge"_s);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    capa->addStretch(1);
    // Desktop goes first and mobile second; textos() returns them in this same order of creation.
    capa->addWidget(new ChipVersion(IconoMaterial(0xe30c), std::move(versionEscritorio), this));
    capa->addWidget(new ChipVersion(IconoMaterial(0xe32c), std::move(versionMovil), this));
    capa->addStretch(1);
}

QStringList VersionBadge::textos() const
{
    QStringList r;
    // The cast relies on the object name: ChipVersion has no Q_OBJECT to check its type at run
    // time, so no other direct child may be called "chipVersion".
    for (auto* w : findChildren<QWidget*>(u"chipVersion"_s, Qt::FindDirectChildrenOnly))
        r << static_cast<ChipVersion*>(w)->texto();
    return r;
}

// --- AvatarInicial ---

AvatarInicial::AvatarInicial(QString inicial, QWidget* padre) : QWidget(padre), _inicial(std::move(inicial))
{
    setObjectName(u"avatarInicial"_s);
}

void AvatarInicial::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(T::rojoSuave));
    p.setPen(QColor::fromRgba(T::rojo));
    p.setFont(fuente(28, QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, _inicial);
}

// --- EntradaEscalonada ---

EntradaEscalonada::EntradaEscalonada(int indice, QWidget* hijo, QWidget* padre)
    : EntradaEscalonada(hijo, duracionMs(indice), 14, padre)
{}

// The child is placed in a layout without margins and the movement is done by its graphics effect,
// so the entrance does not alter the layout around it. It starts as soon as the widget is built.
EntradaEscalonada::EntradaEscalonada(QWidget* hijo, int duracion, double subida, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _anim(new Animacion(std::chrono::milliseconds(duracion), this)),
      _efecto(new EfectoShell(this)), _subida(subida)
{
    _anim->setCurva(Curva::salidaCubica());
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    if (_hijo) {
        capa->addWidget(_hijo);
        // From here the effect belongs to the child and is destroyed with it.
        _hijo->setGraphicsEffect(_efecto);
    }
    connect(_anim, &Animacion::cambiado, this, &EntradaEscalonada::aplicar);
    // Gives the effect the animation's starting values before the first change signal arrives.
    aplicar();
    _anim->adelante();
}

int EntradaEscalonada::duracionMs(int indice)
{
    // All entries start at once and the later ones take longer, which makes the stagger: index 0
    // lasts 260 ms, 3 lasts 395, and from 8 on 620, so long lists do not keep growing slower.
    return 260 + 45 * std::clamp(indice, 0, 8);
}

int EntradaEscalonada::duracionAccesoMs(int indice)
{
    // Shorter steps over more rows: 300 ms for index 0 and 720 from 12 on.
    return 300 + 35 * std::clamp(indice, 0, 12);
}

double EntradaEscalonada::progreso() const
{
    return _anim->valor();
}

QSize EntradaEscalonada::sizeHint() const
{
    return _hijo ? _hijo->sizeHint() : QSize();
}

QSize EntradaEscalonada::minimumSizeHint() const
{
    return _hijo ? _hijo->minimumSizeHint() : QSize();
}

bool EntradaEscalonada::event(QEvent* evento)
{
    // When the child's size changes, the outer layout must ask again for the hints, which are the
    // child's own.
    if (evento->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(evento);
}

void EntradaEscalonada::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    aplicar();
}

void EntradaEscalonada::aplicar()
{
    if (!_efecto)
        return;
    // Clamped because opacity has to stay between 0 and 1. At 0.5 with a rise of 14, the child is
    // half transparent and 7 px below its place.
    const double v = std::clamp(_anim->valorCurvado(), 0.0, 1.0);
    _efecto->setOpacidad(v);
    _efecto->setDesplazamiento(QPointF(0, (1 - v) * _subida));
}

// --- SkeletonBox ---

SkeletonBox::SkeletonBox(std::optional<int> ancho, int alto, int radio, QWidget* padre)
    : QWidget(padre), _radio(radio)
{
    setObjectName(u"skeletonBox"_s);
    // With a width the box is fixed in both directions; without one it keeps its height and takes
    // the width the layout gives it.
    if (ancho)
        setFixedSize(*ancho, alto);
    else {
        setFixedHeight(alto);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

// Created on first use, which is the first painting, so a box that is never painted runs no timer
// of its own. Later calls return the same animation.
Animacion* SkeletonBox::controlador()
{
    if (!_controller) {
        _controller = new Animacion(std::chrono::milliseconds(900), this);
        _controller->setCurva(Curva::entradaSalida());
        _controller->setCurvaInversa(Curva::entradaSalida());
        connect(_controller, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _controller->repetir(true);
    }
    return _controller;
}

double SkeletonBox::opacidad() const
{
    // Moves between 0.55 and 0.90, and stays at 0.55 while there is no animation.
    return 0.55 + 0.35 * (_controller ? std::clamp(_controller->valorCurvado(), 0.0, 1.0) : 0.0);
}

void SkeletonBox::paintEvent(QPaintEvent*)
{
    // Called for its effect, starting the pulse; it must come before opacidad() is read.
    controlador();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacidad());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::esqueleto));
    p.drawRoundedRect(QRectF(rect()), _radio, _radio);
}

// --- OrigenBadge ---

OrigenBadge::OrigenBadge(QString texto, IconoMaterial icono, QColor color, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _icono(icono), _color(color)
{
    setFixedSize(sizeHint());
}

QSize OrigenBadge::sizeHint() const
{
    // The text starts at 21 and keeps 8 px behind it, 29 in all.
    return {QFontMetrics(fuente(10, QFont::Medium)).horizontalAdvance(_texto) + 29, 20};
}

void OrigenBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(conAlfa(_color, 0.25), 1));
    p.setBrush(conAlfa(_color, 0.10));
    // The half-pixel inset centres the 1 px border on whole pixels; on the bare rectangle half of
    // it would fall outside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    _icono.pintar(p, QRectF(6, 4.5, 11, 11), 11, _color);
    p.setPen(_color);
    p.setFont(fuente(10, QFont::Medium));
    p.drawText(QRectF(21, 0, width() - 25, height()), Qt::AlignVCenter | Qt::AlignLeft, _texto);
}

// --- PermisoToggle ---

PermisoToggle::PermisoToggle(QString etiqueta, IconoMaterial icono, bool valor, QColor color,
                             std::function<void(bool)> onChanged, QWidget* padre)
    : QWidget(padre), _etiqueta(std::move(etiqueta)), _icono(icono), _valor(valor), _color(color),
      _onChanged(std::move(onChanged)), _cambio(new Animacion(std::chrono::milliseconds(200), this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(40);
    // Sets the starting position before the signal is connected, so a toggle created on appears on
    // without sliding.
    _cambio->setValor(valor ? 1 : 0);
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// Changes the state without calling _onChanged, so the owner can set it from its own handler
// without a loop. An equal value returns early and leaves a running animation alone.
void PermisoToggle::setValor(bool valor)
{
    if (valor == _valor)
        return;
    _valor = valor;
    _cambio->animarHasta(valor ? 1 : 0);
}

QSize PermisoToggle::sizeHint() const
{
    return {140, 40};
}

void PermisoToggle::paintEvent(QPaintEvent*)
{
    const float t = float(std::clamp(_cambio->valorCurvado(), 0.0, 1.0));
    // Blends channel by channel, alpha included: from 0.2 to 0.8 with t at 0.25 gives 0.35.
    const auto mezcla = [t](QColor a, QColor b) {
        return QColor::fromRgbF(
            a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    };
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gris = QColor::fromRgba(T::grisApagado);
    p.setPen(QPen(mezcla(QColor::fromRgba(T::bordeApagado), conAlfa(_color, 0.30)), 1));
    p.setBrush(mezcla(QColor::fromRgba(T::fondoApagado), conAlfa(_color, 0.08)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QColor tinta = mezcla(gris, _color);
    _icono.pintar(p, QRectF(10, (height() - 15) / 2.0, 15, 15), 15, tinta);
    p.setPen(tinta);
    // Weight and icon follow _valor and switch at once, while the colours slide with the
    // animation.
    p.setFont(fuente(12, _valor ? QFont::DemiBold : QFont::Normal));
    // Leaves 31 px on each side, for the icon and the circle: at a width of 140 the text ends at
    // 109 and the circle starts at 110.
    p.drawText(QRectF(31, 0, width() - 62, height()), Qt::AlignVCenter | Qt::AlignLeft, _etiqueta);
    const QRectF circulo(width() - 30, (height() - 20) / 2.0, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(mezcla(QColor::fromRgba(T::bordeApagado), _color));
    p.drawEllipse(circulo);
    IconoMaterial(_valor ? 0xe5ca : 0xe5cd)
        .pintar(p, circulo.adjusted(3, 3, -3, -3), 14, QColor::fromRgba(T::blanco));
}

// Only proposes the opposite value: _valor does not change here, so the toggle moves when the
// owner calls setValor, and stays as it was if the change is refused. Releasing outside the widget
// cancels the click.
void PermisoToggle::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _onChanged)
        _onChanged(!_valor);
}

} // namespace PiezasUsuarioDetalle
