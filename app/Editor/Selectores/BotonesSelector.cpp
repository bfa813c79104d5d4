/*
 * Paints and sizes two kinds of button for the parameter selector: one with text and an optional
 * icon, and one with only an icon. Both leave clicking and the enabled state to QAbstractButton
 * and forward its clicked signal to the callback given at construction. The enter and leave
 * handlers just record hover in _encima and schedule a repaint. The paint handlers then derive all
 * colours and backgrounds from that flag and the enabled state.
 */
#include "BotonesSelector.h"

#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensSelectorParametro.h"
#include "Vivo/Controles/Iconos/PintorIconoParametro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TSP = TokensSelectorParametro;

namespace SelectorParametros {

// ─── Botones ────────────────────────────────────────────────────────────────────────────────────

BotonTextoSelector::BotonTextoSelector(QString texto, IconoMaterial icono, bool relleno,
                                       std::function<void()> alPulsar, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _relleno(relleno)
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(13, 600));
    // An empty std::function throws when called, so it is never connected. Using this as context
    // ends the connection with the button.
    if (alPulsar)
        connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] { f(); });
}

QSize BotonTextoSelector::sizeHint() const
{
    // Must agree with the offsets in paintEvent. With an icon and 60 px of text the width is 60 +
    // 24 + 24 = 108; painting starts the text at 12 + 24 = 36 and leaves it 108 - 36 - 10 = 62 px,
    // so it fits.
    const int ancho = fontMetrics().horizontalAdvance(text()) + (_icono.valido() ? 24 : 0) + 24;
    return {ancho, _relleno ? 38 : 30};
}

void BotonTextoSelector::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void BotonTextoSelector::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

void BotonTextoSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor tinta = colorSelector(TSP::acento);
    // Tested before hover, so a disabled button without fill shows no highlight even while _encima
    // is true.
    if (!isEnabled() && !_relleno) {
        tinta = colorSelector(TSP::botonApagado);
    } else if (_relleno) {
        p.setPen(Qt::NoPen);
        p.setBrush(_encima ? Tokens::mezclar(TSP::acento, Tokens::negro, 0.1) : colorSelector(TSP::acento));
        p.drawRoundedRect(r, 10, 10);
        tinta = colorSelector(Tokens::blanco);
    } else if (_encima) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TSP::acento, TSP::alfaResaltado));
        p.drawRoundedRect(r, 8, 8);
    }
    double x = 12;
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(x, 0, 18, height()), 18, tinta);
        x += 24;
    }
    p.setPen(tinta);
    p.setFont(font());
    p.drawText(QRectF(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

BotonIconoSelector::BotonIconoSelector(IconoMaterial icono, QString ayuda, std::function<void()> alPulsar,
                                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setToolTip(ayuda);
    // The button has no text of its own, so screen readers need the tooltip's words as its name.
    setAccessibleName(ayuda);
    setCursor(Qt::PointingHandCursor);
    if (alPulsar)
        connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] { f(); });
}

void BotonIconoSelector::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void BotonIconoSelector::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

void BotonIconoSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // enterEvent sets _encima without looking at the enabled state, so the check belongs here.
    if (_encima && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorSelector(TSP::filaEncima));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    _icono.pintar(p, QRectF(rect()), 20,
                  isEnabled() ? colorSelector(Tokens::iconoAccion)
                              : colorSelector(Tokens::iconoDeshabilitado));
}

} // namespace SelectorParametros
