/*
 * Paints numbered frames of a moving scene with QPainter. A frame follows from its index and size
 * alone, with no state kept between calls, so frames can be requested in any order and repeated.
 * Coordinates are written for 1920x1080 and the painter scales them to the requested size.
 */
#include "EscenaSintetica.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>

using namespace Qt::StringLiterals;

namespace EscenaSinteticaInterno {

// Colores de datos de la escena (no son de la interfaz).
QColor tono(int i, int alfa = 255)
{
    // i must not be negative: % keeps the sign and the hue would leave its range. i = 10 gives hue
    // 10, saturation 200 and value 220.
    return QColor::fromHsv((i * 37) % 360, 160 + (i * 13) % 90, 150 + (i * 7) % 100, alfa);
}

} // namespace EscenaSinteticaInterno

QImage EscenaSintetica::fotograma(int indice, QSize tamano)
{
    using EscenaSinteticaInterno::tono;
    QImage imagen(tamano, QImage::Format_RGBA8888);
    imagen.fill(QColor(24, 28, 36));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const double ax = tamano.width() / 1920.0;
    const double ay = tamano.height() / 1080.0;
    p.scale(ax, ay);
    const double t = indice / 30.0;
    // 200 tarjetas en rejilla, 60 tuberías que fluyen, 150 círculos de iconos y 300 etiquetas.
    for (int i = 0; i < 200; ++i) {
        const QRectF caja(20 + (i % 20) * 95, 20 + (i / 20) * 105, 85, 90);
        p.setPen(QPen(tono(i), 2));
        p.setBrush(tono(i + 100, 90));
        p.drawRoundedRect(caja, 8, 8);
    }
    for (int i = 0; i < 60; ++i) {
        const double y = 60 + i * 17;
        QPen pen(tono(i * 3), 3);
        pen.setDashPattern({6, 6});
        // The offset is measured in pen widths: 40 per second, times a width of 3, at 30 frames
        // per second, moves the dashes 4 units per frame.
        pen.setDashOffset(-t * 40 - i);
        p.setPen(pen);
        p.drawLine(QPointF(0, y), QPointF(1920, y + 40 * std::sin(t + i)));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 150; ++i) {
        const double r = 10 + 6 * std::sin(t * 2 + i);
        p.setBrush(tono(i * 5 + indice));
        p.drawEllipse(QPointF(60 + (i % 15) * 125, 70 + (i / 15) * 105), r, r);
    }
    QFont fuente(u"Roboto"_s);
    fuente.setPixelSize(13);
    p.setFont(fuente);
    p.setPen(QColor(235, 235, 240));
    for (int i = 0; i < 300; ++i) {
        const double valor = 20 + 10 * std::sin(t + i * 0.3);
        p.drawText(QPointF(25 + (i % 20) * 95, 100 + (i / 20) * 70),
                   QString::number(valor, 'f', 1) % u" °C"_s);
    }
    // The return value is prepared before p is destroyed, so painting is closed by hand first.
    p.end();
    return imagen;
}

EscenaSintetica::FuenteFotogramas EscenaSintetica::fuente(QSize tamano)
{
    return [tamano](int indice) { return fotograma(indice, tamano); };
}
