/*
 * Draws the small fixed-size controls of the bar and formats its zoom factor. The three buttons
 * share one pattern: entering or leaving sets `_encima` and asks for a repaint, and `paintEvent`
 * lays the hover veil first, then the icon or text over it. Clicks are left to `QAbstractButton`,
 * so whoever creates a button connects its signal. The `ZoomEditor` functions keep no state and
 * depend on no widget.
 */
#include "PiezasBarra.h"

#include "TokensBarra.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace PiezasBarraInterno {
namespace T = TokensBarra;

void pintarVelo(QPainter& p, const QRectF& caja, bool encima, double radio)
{
    if (!encima)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::veloEncima));
    p.drawRoundedRect(caja, radio, radio);
}

} // namespace PiezasBarraInterno

SeparadorBarra::SeparadorBarra(QWidget* padre) : QWidget(padre)
{
    setFixedSize(sizeHint());
}

void SeparadorBarra::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRectF(8, (height() - 26) / 2.0, 1, 26), QColor::fromRgba(TokensBarra::separador));
}

BotonIconoBarra::BotonIconoBarra(IconoMaterial icono, const QString& consejo, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(TokensBarra::icono)
{
    setToolTip(consejo);
    setAccessibleName(consejo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // A virtual call made in a constructor resolves to this class's own `sizeHint`, so a subclass
    // that overrides it must set its size again.
    setFixedSize(sizeHint());
}

void BotonIconoBarra::fijarIcono(IconoMaterial icono, QRgb color)
{
    // Callers can refresh the icon as often as they like: an unchanged pair costs no repaint.
    if (icono == _icono && color == _color)
        return;
    _icono = icono;
    _color = color;
    update();
}

void BotonIconoBarra::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Half the height of the inset square, 36 / 2 = 18, turns the rounded rectangle into a circle.
    // A disabled button gets no veil even with the pointer on it.
    PiezasBarraInterno::pintarVelo(p, caja, _encima && isEnabled(), caja.height() / 2);
    const QRgb color = isEnabled() ? _color : TokensBarra::iconoApagado;
    _icono.pintar(p, rect(), 22, QColor::fromRgba(color));
}

void BotonIconoBarra::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void BotonIconoBarra::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

BotonTextoBarra::BotonTextoBarra(IconoMaterial icono, const QString& texto, QRgb color, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color)
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(Tokens::fuente(13.5, 600));
    // Comes after the text and the font because `sizeHint` measures both. The size is fixed here
    // once.
    setFixedSize(sizeHint());
}

QSize BotonTextoBarra::sizeHint() const
{
    const int texto = QFontMetrics(font()).horizontalAdvance(text());
    // Left margin, icon, gap, text and right margin: a text 80 wide gives 132. The 38 where
    // `paintEvent` starts the text is 12 + 20 + 6, so these numbers must change together.
    return {12 + 20 + 6 + texto + 14, 38};
}

void BotonTextoBarra::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    PiezasBarraInterno::pintarVelo(p, QRectF(rect()).adjusted(1, 1, -1, -1), _encima, 10);
    const QColor color = QColor::fromRgba(_color);
    _icono.pintar(p, QRectF(12, (height() - 20) / 2.0, 20, 20), 20, color);
    p.setPen(color);
    p.setFont(font());
    p.drawText(QRectF(38, 0, width() - 38 - 12, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void BotonTextoBarra::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void BotonTextoBarra::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

CajaZoom::CajaZoom(QWidget* padre) : QAbstractButton(padre)
{
    setToolTip(u"Ajustar a la ventana"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(Tokens::fuente(12.5, 600));
    // The width does not depend on the text, so going from "75%" to "100%" does not shift the
    // neighbouring buttons.
    setFixedSize(sizeHint());
}

void CajaZoom::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    PiezasBarraInterno::pintarVelo(p, QRectF(rect()), _encima, 8);
    p.setPen(QColor::fromRgba(TokensBarra::icono));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void CajaZoom::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void CajaZoom::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

namespace ZoomEditor {

double acotado(double zoom)
{
    // NaN would pass through `std::clamp` unchanged, as its comparisons are all false. Infinity
    // also becomes 1 here, not the maximum; finite values are clamped, so 0.1 gives 0.25 and 9
    // gives 4.
    if (!std::isfinite(zoom))
        return 1.0;
    return std::clamp(zoom, minimo, maximo);
}

QString etiqueta(double zoom)
{
    // Rounds for display: 1.953125 reads "195%".
    return QString::number(qRound(zoom * 100)) + u'%';
}

} // namespace ZoomEditor
