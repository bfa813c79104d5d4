/*
 * Paints and drives a full-width add button by hand. Hover events run one animation, its changes
 * request repaints, and the paint code reads its curved value to strengthen fill and border.
 * Whether a callback was given decides the cursor, the colours and the reaction to a click.
 */
#include "BotonAnadirAsistente.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

BotonAnadirAsistente::BotonAnadirAsistente(QString texto, IconoMaterial icono, std::function<void()> onPulsar,
                                           QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _icono(icono), _onPulsar(std::move(onPulsar)),
      _encima(new Animacion(std::chrono::milliseconds(180), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    if (activo())
        setCursor(Qt::PointingHandCursor);
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

QSize BotonAnadirAsistente::sizeHint() const
{
    const QFontMetricsF m(Tokens::fuente(13.5, 600));
    // Adds icon 19, gap 8, the text and 32 of padding, so a 100 px text gives 159. The height is
    // at least 19 + 26 = 45.
    return QSize(qCeil(19 + 8 + m.horizontalAdvance(_texto)) + 32, qCeil(qMax(19.0, m.height())) + 26);
}

void BotonAnadirAsistente::enterEvent(QEnterEvent*)
{
    _encima->adelante();
}

void BotonAnadirAsistente::leaveEvent(QEvent*)
{
    _encima->atras();
}

void BotonAnadirAsistente::mouseReleaseEvent(QMouseEvent* evento)
{
    // The click counts on release and inside the button, so dragging out before letting go cancels
    // it.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _onPulsar)
        _onPulsar();
}

void BotonAnadirAsistente::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a callback h stays at 0, so hovering leaves the look unchanged even though the
    // animation runs.
    const double h = activo() ? _encima->valorCurvado() : 0;
    const double borde = activo() ? 0.25 + 0.20 * h : 0.12;
    p.setBrush(conAlfa(rojoMarca, 0.035 + 0.035 * h));
    p.setPen(QPen(conAlfa(rojoMarca, borde), 1.3));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.65, 0.65, -0.65, -0.65), 12, 12);

    const QFont f = fuente(13.5, 600);
    const double anchoTexto = QFontMetricsF(f).horizontalAdvance(_texto);
    const double total = 19 + 8 + anchoTexto;
    // With a width of 400 and a 100 px text, total is 127 and x is 136.5.
    const double x = (width() - total) / 2;
    const QColor color = conAlfa(rojoMarca, activo() ? 1.0 : 0.4);
    _icono.pintar(p, QRectF(x, (height() - 19) / 2.0, 19, 19), 19, color);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRectF(x + 27, 0, anchoTexto + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, _texto);
}
