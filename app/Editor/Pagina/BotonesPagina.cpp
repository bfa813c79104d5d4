/*
 * Paints two flat push buttons by hand: one with a label and an optional icon, the other round
 * with an icon alone. QAbstractButton supplies the click logic, so the code here adds only the
 * size, the painting and the hover state. Enter and leave events set a flag and request a repaint,
 * and the paint step combines that flag with isDown() to choose the strength of the tint.
 */
#include "BotonesPagina.h"

#include "Kit/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensPaginaEditor.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EditorPagina {

namespace T = TokensPaginaEditor;

BotonTextoPagina::BotonTextoPagina(const QString& texto, IconoMaterial icono, QRgb color, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(QColor::fromRgba(color))
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(13, 600));
    // Neither a click nor Tab moves the keyboard focus here, so the widget that had it keeps
    // receiving the keys.
    setFocusPolicy(Qt::NoFocus);
}

QSize BotonTextoPagina::sizeHint() const
{
    // These numbers must match paintEvent: 12 px on each side, plus 18 px of icon and a 6 px gap.
    // A 60 px label with an icon asks for 108, and painting then leaves it 108 - 36 - 12 = 60.
    const int texto = fontMetrics().horizontalAdvance(text());
    return {texto + 24 + (_icono.valido() ? 24 : 0), 34};
}

void BotonTextoPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima || isDown()) {
        QColor velo = _color;
        // The tint is the button's own colour at low opacity; pressed wins over hovered.
        velo.setAlphaF(isDown() ? 0.14f : 0.08f);
        p.setPen(Qt::NoPen);
        p.setBrush(velo);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    double x = 12;
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(x, 0, 18, height()), 18, _color);
        x += 24;
    }
    p.setPen(_color);
    p.setFont(font());
    p.drawText(QRectF(x, 0, width() - x - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void BotonTextoPagina::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonTextoPagina::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

BotonIconoPagina::BotonIconoPagina(IconoMaterial icono, double tamano, QRgb color, const QString& ayuda,
                                   QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _tamano(tamano), _color(QColor::fromRgba(color))
{
    setToolTip(ayuda);
    // The button has no text, so assistive tools need the help string as its name.
    setAccessibleName(ayuda);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize BotonIconoPagina::sizeHint() const
{
    // Leaves 8 px around the icon: a 20 px icon gives a 36 px square.
    const int lado = qRound(_tamano) + 16;
    return {lado, lado};
}

void BotonIconoPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima || isDown()) {
        QColor velo = _color;
        velo.setAlphaF(isDown() ? 0.16f : 0.08f);
        p.setPen(Qt::NoPen);
        p.setBrush(velo);
        // The 1 px inset keeps the smoothed edge of the circle from being cut off by the widget's
        // bounds.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    _icono.pintar(p, rect(), _tamano, _color);
}

void BotonIconoPagina::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonIconoPagina::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

} // namespace EditorPagina
