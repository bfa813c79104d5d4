/*
 * Builds the small widgets that the sections of the controls tab share: styled labels and buttons
 * come from free functions, while painted backgrounds and the spinner are QWidget subclasses. The
 * label functions share one path, since an icon label is a text label set in the icon font. The
 * painted classes take their look in the constructor and redraw from it in paintEvent. Only the
 * spinner changes by itself, because its animation asks for a repaint at every change of value.
 * Widgets are created with the parent given, which owns them from then on.
 */
#include "PiezasControlesTab.h"

#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PiezasControlesTab {

// Joins both parts with an underscore, so unit "abc" and parameter 7 give "abc_7".
QString idDe(const QString& controlUuid, qint64 parametroId)
{
    return controlUuid + u"_"_s + QString::number(parametroId);
}

QLabel* texto(const QString& t, const QFont& f, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setFont(f);
    // The transparent background lets whatever the parent paints, such as the grey of a Fondo,
    // show behind the letters.
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u"; background: transparent;"_s);
    return l;
}

QLabel* glifo(IconoMaterial icono, double px, QRgb color, QWidget* padre)
{
    // The icon is one character of the icon font, so its code has to fit in a single 16-bit QChar,
    // as 0xe897 does.
    auto* l = texto(QString(QChar(icono.codigo())), IconoMaterial::fuente(px), color, padre);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* botonContorno(const QString& etiqueta, IconoMaterial icono, QWidget* padre)
{
    // A code of 0 means no icon, and then the label stands alone without the two leading spaces.
    auto* b = new QPushButton(icono.codigo() ? QString(QChar(icono.codigo())) + u"  "_s + etiqueta : etiqueta,
                              padre);
    QFont f = Tokens::fuente(13, 600);
    // A button has a single font for icon and words. Listing the icon family second lets Qt take
    // from it the glyphs that the text family lacks.
    f.setFamilies({f.family(), IconoMaterial::fuente(16).family()});
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::rojoMarca) +
                     u"; background: transparent; border: 1.2px solid "_s + Tokens::css(Tokens::rojoMarca) +
                     u"; border-radius: 10px; padding: 7px 14px; }"_s +
                     u"QPushButton:hover { background: "_s +
                     Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.06).rgba()) + u"; }"_s);
    return b;
}

QPushButton* botonRelleno(const QString& etiqueta, IconoMaterial icono, QWidget* padre)
{
    auto* b = new QPushButton(icono.codigo() ? QString(QChar(icono.codigo())) + u"  "_s + etiqueta : etiqueta,
                              padre);
    QFont f = Tokens::fuente(13, 700);
    f.setFamilies({f.family(), IconoMaterial::fuente(16).family()});
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::blanco) + u"; background: "_s +
                     Tokens::css(Tokens::rojoMarca) +
                     u"; border: none; border-radius: 10px; padding: 9px 16px; }"_s +
                     u"QPushButton:disabled { background: "_s +
                     Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.35).rgba()) + u"; }"_s);
    return b;
}

void TarjetaBlanca::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is smaller than the widget to leave room for the shadow, drawn 2 px lower. With a
    // height of 100 the card ends at 97.5 and the shadow at 99.5, still inside; a smaller bottom
    // margin would clip it.
    const QRectF caja = QRectF(rect()).adjusted(1.5, 0.5, -1.5, -2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(Tokens::negro, 0.04));
    p.drawRoundedRect(caja.translated(0, 2), _radio, _radio);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.setPen(QPen(QColor::fromRgba(TokensDetalle::bordeTarjeta), 1));
    p.drawRoundedRect(caja, _radio, _radio);
}

void Fondo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (_radioAbajo > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        // Goes clockwise from the top left with square upper corners; each lower corner is a curve
        // whose control point is the corner itself.
        QPainterPath forma;
        forma.moveTo(r.topLeft());
        forma.lineTo(r.topRight());
        forma.lineTo(r.right(), r.bottom() - _radioAbajo);
        forma.quadTo(r.bottomRight(), QPointF(r.right() - _radioAbajo, r.bottom()));
        forma.lineTo(r.left() + _radioAbajo, r.bottom());
        forma.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - _radioAbajo));
        forma.closeSubpath();
        p.fillPath(forma, QColor::fromRgba(_color));
    } else {
        p.fillRect(rect(), QColor::fromRgba(_color));
    }
    // A bar colour of 0 means no bar. It is painted last so that it lies on top of the background.
    if (_barra)
        p.fillRect(QRect(0, 0, 4, height()), QColor::fromRgba(_barra));
}

Girador::Girador(int tamano, QRgb color, QWidget* padre)
    : QWidget(padre), _color(color), _anim(new Animacion(900ms, this))
{
    setFixedSize(tamano, tamano);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The spin starts on construction and this class never stops it, so the widget is meant to
    // live only as long as the wait it shows.
    _anim->repetir(false);
}

void Girador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(_color), 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Qt counts arcs in sixteenths of a degree and takes negative angles as clockwise. A value of
    // 0.25 starts the fixed 270° arc at -1440, a quarter turn clockwise.
    p.drawArc(r, static_cast<int>(-_anim->valor() * 360 * 16), 270 * 16);
}

} // namespace PiezasControlesTab
