/*
 * Draws a flat 40 px high button by hand on top of QAbstractButton, which supplies the clicks, the
 * keyboard and the enabled state. The constructor fixes icon and style, while the colour can
 * change later through setColor(). sizeHint() and paintEvent() measure the text with the same font
 * and icon width, so a change to one has to be made in the other or the text stops fitting.
 */
#include "BotonTarjetaForm.h"

#include "TokensAsistenteInstalacion.h"

#include <QPainter>

namespace TokensAI = TokensAsistenteInstalacion;

BotonTarjetaForm::BotonTarjetaForm(QString texto, IconoMaterial icono, Estilo estilo, QRgb color,
                                   QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _estilo(estilo), _color(color)
{
    setText(std::move(texto));
    setCursor(Qt::PointingHandCursor);
    // Asks Qt for a repaint when the pointer enters or leaves; paintEvent() reads underMouse() and
    // would otherwise show a stale hover.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void BotonTarjetaForm::setColor(QRgb color)
{
    _color = color;
    update();
}

QSize BotonTarjetaForm::sizeHint() const
{
    const QFontMetrics m(Tokens::fuente(14, 600));
    // 18 px of icon plus 8 of gap. With the 32 px of side padding, a 100 px text asks for 158 px
    // with an icon and 132 without.
    const int icono = _icono.valido() ? 18 + 8 : 0;
    return {m.horizontalAdvance(text()) + icono + 32, 40};
}

void BotonTarjetaForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1 px outline falls on whole pixels and isn't cut at the
    // edge.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool encima = underMouse() && isEnabled();
    QColor tinta;
    switch (_estilo) {
    case Estilo::lleno:
        p.setPen(Qt::NoPen);
        p.setBrush(!isEnabled() ? QColor::fromRgba(TokensAI::botonApagado)
                   : encima     ? Tokens::mezclar(_color, Tokens::negro, 0.08)
                                : QColor::fromRgba(_color));
        p.drawRoundedRect(caja, 12, 12);
        tinta = QColor::fromRgba(TokensAI::blanco);
        break;
    case Estilo::texto:
        if (encima) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(_color, 0.08));
            p.drawRoundedRect(caja, 12, 12);
        }
        tinta = QColor::fromRgba(_color);
        break;
    case Estilo::contorno:
        p.setPen(QPen(QColor::fromRgba(TokensAI::bordeCancelar), 1));
        p.setBrush(encima ? Tokens::conAlfa(Tokens::negro, 0.03) : QColor(Qt::transparent));
        p.drawRoundedRect(caja, 12, 12);
        tinta = QColor::fromRgba(_color);
        break;
    }
    const QFont fuente = Tokens::fuente(14, 600);
    const QFontMetricsF m(fuente);
    const double icono = _icono.valido() ? 18 + 8 : 0;
    const double ancho = icono + m.horizontalAdvance(text());
    // Icon and text are centred as one block; x then moves past the icon to where the text starts.
    double x = caja.center().x() - ancho / 2;
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(x, caja.top(), 18, caja.height()), 18, tinta);
        x += icono;
    }
    p.setFont(fuente);
    p.setPen(tinta);
    p.drawText(QRectF(x, caja.top(), caja.right() - x, caja.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
}
