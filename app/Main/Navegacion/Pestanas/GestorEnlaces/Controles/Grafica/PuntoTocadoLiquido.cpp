/*
 * Draws the drop in layers, from back to front: blurred halo, white body, coloured ring and
 * highlight, all sized from one radius. The position comes from the shared follower when there is
 * one; painting just reads it, and moving it forward is left to the follower's owner.
 */
#include "PuntoTocadoLiquido.h"

#include "SeguimientoMarcador.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Desenfoque.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

double PuntoTocadoLiquido::radioPara(double aparicion)
{
    // Full appearance gives 6.5 px; an overshoot of 1.25 gives 8.125.
    return std::clamp(6.5 * std::clamp(aparicion, 0.0, 1.25), 0.0, 11.0);
}

void PuntoTocadoLiquido::apuntar(QPointF centro) const
{
    if (radio > 0 && marcador)
        marcador->setObjetivo(centro);
}

void PuntoTocadoLiquido::pintar(QPainter& pintor, QPointF centro) const
{
    if (radio <= 0)
        return;
    // Until the follower has taken its first step it has no position, so the exact point is used.
    const QPointF q = marcador ? marcador->actual().value_or(centro) : centro;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // Halo: círculo de 2,2·r al 28 % desenfocado con sigma 4, en una imagen con margen para el borrón.
    const double sigma = 4;
    const double halo = 2.2 * radio;
    // The blur needs three sigmas of margin per side or the halo would be cut square: radius 6.5
    // gives ceil(2 · (14.3 + 12)) = 53.
    const int lado = static_cast<int>(std::ceil(2 * (halo + 3 * sigma)));
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        QPainter ph(&imagen);
        ph.setRenderHint(QPainter::Antialiasing);
        QColor c = color;
        c.setAlphaF(static_cast<float>(color.alphaF() * 0.28));
        ph.setPen(Qt::NoPen);
        ph.setBrush(c);
        ph.drawEllipse(QPointF(lado / 2.0, lado / 2.0), halo, halo);
    }
    pintor.drawImage(q - QPointF(lado / 2.0, lado / 2.0), Desenfoque::aplicar(imagen, sigma));

    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Tokens::conAlfa(Tokens::blanco, 0.85));
    pintor.drawEllipse(q, radio, radio);
    QColor aro = color;
    aro.setAlphaF(static_cast<float>(color.alphaF() * 0.95));
    pintor.setBrush(Qt::NoBrush);
    pintor.setPen(QPen(aro, 2));
    pintor.drawEllipse(q, radio, radio);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Tokens::conAlfa(Tokens::blanco, 0.9));
    pintor.drawEllipse(q - QPointF(0.32 * radio, 0.32 * radio), 0.28 * radio, 0.28 * radio);
    pintor.restore();
}
