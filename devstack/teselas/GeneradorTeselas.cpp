/*
 * Draws one map tile as a PNG. The land outlines are projected into the pixels of the whole world
 * at the given zoom, and the painter is shifted so that the requested tile falls on the image.
 * Land covers a sea-coloured background and the grid goes over both. The outlines are fixed and
 * nothing is kept between calls, so a tile depends only on its arguments.
 */
#include "GeneradorTeselas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>
#include <vector>

namespace GeneradorTeselasInterno {

struct Punto
{
    double lat;
    double lon;
};

// Contornos aproximados (latitud, longitud), en sentido horario.
const std::vector<std::vector<Punto>>& tierras()
{
    static const std::vector<std::vector<Punto>> lista = {
        // Península ibérica.
        {{43.79, -7.69}, {43.56, -5.85}, {43.46, -3.79}, {43.38, -1.79}, {42.70, 3.17},  {42.10, 3.20},
         {41.45, 2.20},  {40.70, 0.85},  {39.90, 0.05},  {38.75, 0.20},  {38.00, -0.65}, {37.60, -0.70},
         {36.80, -2.00}, {36.72, -4.42}, {36.00, -5.61}, {36.45, -6.25}, {37.20, -7.40}, {37.00, -8.90},
         {38.70, -9.50}, {39.40, -9.40}, {40.60, -8.70}, {41.90, -8.88}, {42.90, -9.30}, {43.35, -8.40}},
        // Francia y el resto de Europa al norte de los Pirineos.
        {{43.38, -1.79}, {44.60, -1.25}, {46.20, -1.20}, {47.30, -2.50}, {48.60, -4.70}, {48.80, -1.60},
         {49.70, 0.20},  {51.00, 2.40},  {54.00, 8.50},  {57.00, 8.50},  {58.00, 11.00}, {66.00, 14.00},
         {71.00, 26.00}, {72.00, 40.00}, {72.00, 60.00}, {30.00, 60.00}, {36.00, 36.00}, {40.50, 26.00},
         {38.00, 24.00}, {40.00, 19.50}, {42.50, 17.50}, {45.70, 13.70}, {44.40, 12.30}, {41.90, 15.90},
         {40.00, 18.40}, {38.00, 15.60}, {41.20, 13.20}, {43.80, 10.30}, {44.40, 8.80},  {43.50, 7.00},
         {43.30, 5.30},  {43.50, 3.90},  {42.70, 3.17}},
        // Norte de África.
        {{35.80, -5.90},
         {35.20, -2.90},
         {35.10, -1.30},
         {36.80, 3.00},
         {37.30, 9.80},
         {36.80, 11.10},
         {33.50, 10.50},
         {32.00, 20.00},
         {31.50, 32.00},
         {10.00, 45.00},
         {5.00, -8.00},
         {21.00, -17.00},
         {28.00, -11.00},
         {33.60, -7.60}},
        // Mallorca, Menorca e Ibiza.
        {{39.95, 3.10}, {39.75, 3.45}, {39.30, 3.10}, {39.50, 2.40}, {39.85, 2.75}},
        {{40.08, 3.80}, {40.00, 4.30}, {39.85, 4.30}, {39.93, 3.82}},
        {{39.10, 1.40}, {39.05, 1.60}, {38.85, 1.45}, {38.95, 1.20}},
        // Gran Bretaña a grandes rasgos.
        {{50.10, -5.70},
         {51.40, 1.40},
         {52.90, 1.70},
         {55.80, -2.00},
         {58.60, -3.00},
         {58.50, -5.00},
         {56.00, -6.00},
         {53.40, -3.00},
         {51.60, -5.20}},
    };
    return lista;
}

// Spherical Mercator: x grows eastwards and y southwards, so latitude 0, longitude 0 lands at
// mundo / 2 on both axes. The formula runs off to infinity at the poles, so the latitudes passed
// in must stay short of 90°.
QPointF proyectar(const Punto& p, double mundo)
{
    const double phi = p.lat * std::numbers::pi / 180;
    return {(p.lon + 180) / 360 * mundo,
            (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * mundo};
}

} // namespace GeneradorTeselasInterno

QByteArray GeneradorTeselas::png(int z, int x, int y, int escala)
{
    using namespace GeneradorTeselasInterno;
    // The zoom is checked first so that the shifts are well defined. Zoom 3, for example, has
    // tiles 0 to 7 on each axis.
    if (z < 0 || z > 22 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
        return {};
    const int lado = 256 * escala;
    // Computed in double because zoom 22 with escala 2 gives 512 * 4194304 = 2^31, one more than
    // an int can hold.
    const double mundo = double(lado) * double(1 << z);
    QImage imagen(lado, lado, QImage::Format_RGB32);
    imagen.fill(QColor(0xAA, 0xD3, 0xDF));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // At zoom 1 and escala 1, tile x = 1 shifts by -256, so world pixels 256 to 511 land on 0 to
    // 255.
    p.translate(-double(x) * lado, -double(y) * lado);
    QPainterPath tierra;
    for (const auto& contorno : tierras()) {
        QPolygonF poligono;
        for (const auto& punto : contorno)
            poligono << proyectar(punto, mundo);
        tierra.addPolygon(poligono);
        // Adds the edge back to the first point, which the lists don't repeat.
        tierra.closeSubpath();
    }
    // The outlines all turn the same way, so overlaps add up and stay filled; the default odd-even
    // rule would leave holes there.
    tierra.setFillRule(Qt::WindingFill);
    p.setPen(QPen(QColor(0x9C, 0xC0, 0xCC), 1.2 * escala));
    p.setBrush(QColor(0xF2, 0xEF, 0xE9));
    p.drawPath(tierra);
    // Retícula: cada 10° hasta zoom 5, cada grado después.
    const double paso = z <= 5 ? 10 : 1;
    p.setPen(QPen(QColor(0, 0, 0, 28), 1.0 * escala));
    for (double lon = -180; lon <= 180; lon += paso) {
        const double px = (lon + 180) / 360 * mundo;
        p.drawLine(QPointF(px, 0), QPointF(px, mundo));
    }
    // Stops at 80° because the projection stretches without limit towards the poles.
    for (double lat = -80; lat <= 80; lat += paso) {
        const QPointF a = proyectar({lat, -180}, mundo);
        p.drawLine(QPointF(0, a.y()), QPointF(mundo, a.y()));
    }
    // Painting has to finish before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}
