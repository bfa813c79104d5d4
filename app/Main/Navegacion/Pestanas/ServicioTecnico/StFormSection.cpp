/*
 * Lays the children out under a header and paints the card behind them by hand. The constructor's
 * margins reserve the room that paintEvent draws into, header above and shadow below, so both must
 * keep using the same altoCabecera and espacioDebajo.
 */
#include "StFormSection.h"

#include "TokensServicioTecnico.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

StFormSection::StFormSection(const QString& titulo, IconoMaterial icono, const QList<QWidget*>& hijos,
                             std::optional<QRgb> colorCabecera, QWidget* padre)
    : QWidget(padre), _titulo(titulo), _icono(icono), _colorCabecera(colorCabecera),
      _contenido(new QVBoxLayout)
{
    setObjectName(u"seccionFormulario"_s);
    auto* columna = new QVBoxLayout(this);
    // La sombra cabe dentro; debajo, el espacio de la tarjeta.
    columna->setContentsMargins(16, altoCabecera + 14, 16, 16 + espacioDebajo);
    columna->setSpacing(0);
    _contenido->setContentsMargins(0, 0, 0, 0);
    _contenido->setSpacing(0);
    // Once nested here, the inner layout makes this section the parent of each widget added to it.
    columna->addLayout(_contenido);
    for (QWidget* h : hijos)
        _contenido->addWidget(h);
}

void StFormSection::paintEvent(QPaintEvent*)
{
    namespace T = TokensServicioTecnico;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tarjeta = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - espacioDebajo);
    // Sombra suave: negro al 3 %, 2 hacia abajo, difuminada en unos anillos.
    for (int i = 4; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        // From the outermost ring inwards, alpha goes from 0.75 % at i = 4 to 3 % at i = 1; the
        // rings overlap, so the shadow darkens towards the card.
        p.setBrush(Tokens::conAlfa(T::negro, 0.03 / 4.0 * (5 - i)));
        p.drawRoundedRect(tarjeta.translated(0, 2).adjusted(-i, -i + 1, i, i), radio + i, radio + i);
    }
    p.setBrush(QColor::fromRgba(T::blanco));
    p.setPen(QPen(Tokens::conAlfa(T::negro, 0.06), 1));
    p.drawRoundedRect(tarjeta, radio, radio);
    const QRectF cabecera(tarjeta.left(), 0, tarjeta.width(), altoCabecera);
    if (_colorCabecera) {
        QPainterPath camino;
        // The rounded shape runs 14 past the header and is then cut at 48, leaving the top corners
        // round and the lower edge straight.
        camino.addRoundedRect(cabecera.adjusted(0.5, 0.5, -0.5, radio), radio, radio);
        QPainterPath corte;
        corte.addRect(cabecera);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(*_colorCabecera));
        p.drawPath(camino.intersected(corte));
        QColor linea = QColor::fromRgba(*_colorCabecera);
        linea.setAlphaF(linea.alphaF() * 0.4f);
        // La línea, justo debajo de la cabecera.
        p.fillRect(QRectF(cabecera.left() + 0.5, altoCabecera, cabecera.width() - 1, 1), linea);
    }
    _icono.pintar(p, QRectF(16, cabecera.top() + (altoCabecera - 20) / 2.0, 20, 20), 20,
                  QColor::fromRgba(T::acento));
    p.setFont(Tokens::fuente(15, 600));
    p.setPen(QColor::fromRgba(T::titulo));
    // The text starts after the icon's 16 + 20 and a gap of 10; taking 62 off the width leaves 16
    // free on the right. The font is set earlier because the elision measures with it.
    const QRectF textoRect(46, cabecera.top(), cabecera.width() - 62, altoCabecera);
    p.drawText(textoRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(_titulo, Qt::ElideRight, static_cast<int>(textoRect.width())));
}
