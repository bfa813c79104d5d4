/*
 * Draws one line of text and cross-fades it on change. setTexto keeps the outgoing string and
 * restarts the animation, whose changes request repaints, and paintEvent weighs both strings by
 * the animation's value.
 */
#include "TextoFundido.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QFontMetrics>
#include <QPainter>

TextoFundido::TextoFundido(QString texto, QFont fuente, QColor color, int duracionMs, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _fuente(std::move(fuente)), _color(color),
      _fundido(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // Starting at the end value shows the first text fully opaque, with no fade.
    _fundido->setValor(1);
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The layout ignores the hinted width, so paintEvent elides whatever does not fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TextoFundido::setTexto(const QString& texto)
{
    if (texto == _texto)
        return;
    // Must be saved before _texto is overwritten. If a fade is still running, its incoming text
    // becomes the outgoing one and the older string is dropped.
    _anterior = _texto;
    _texto = texto;
    if (Movimiento::instancia().animacionesDesactivadas())
        _fundido->setValor(1);
    else
        _fundido->adelante(0.0);
    updateGeometry();
    update();
}

void TextoFundido::setColor(const QColor& color)
{
    _color = color;
    update();
}

void TextoFundido::setFuente(const QFont& fuente)
{
    _fuente = fuente;
    updateGeometry();
    update();
}

QSize TextoFundido::sizeHint() const
{
    const QFontMetrics m(_fuente);
    return {m.horizontalAdvance(_texto) + 2, m.height()};
}

QSize TextoFundido::minimumSizeHint() const
{
    return {0, QFontMetrics(_fuente).height()};
}

void TextoFundido::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(_fuente);
    const QFontMetrics m(_fuente);
    auto linea = [&](const QString& t, double opacidad) {
        if (opacidad <= 0 || t.isEmpty())
            return;
        p.setOpacity(opacidad);
        p.setPen(_color);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m.elidedText(t, Qt::ElideRight, width()));
    };
    const double v = _fundido->valor();
    // At v = 0.3 the old text is drawn at 0.7 and the new one at 0.3; once the animation stops,
    // the old one is skipped.
    if (_fundido->animando())
        linea(_anterior, 1 - v);
    linea(_texto, v);
}
