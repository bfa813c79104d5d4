/*
 * Approximates a Gaussian blur with up to three box averages in a row. For each radius, aplicar
 * runs a horizontal pass from a into b and a vertical one from b back into a, so the result is
 * always left in a.
 */
#include "Desenfoque.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DesenfoqueInterno {

// Radios de las tres cajas que aproximan una gaussiana de desviación sigma.
std::vector<int> radiosCajas(double sigma)
{
    const int n = 3;
    // A box of width w has variance (w² − 1) / 12, and this is the width at which three of them
    // add up to sigma². For sigma 2 it is about 4.12.
    const double ideal = std::sqrt((12.0 * sigma * sigma / n) + 1.0);
    int menor = static_cast<int>(std::floor(ideal));
    // Widths must be odd to have a centre pixel, so 4 drops to 3 and the wider box is 5.
    if (menor % 2 == 0)
        --menor;
    const int mayor = menor + 2;
    const double m =
        (12.0 * sigma * sigma - n * menor * menor - 4.0 * n * menor - 3.0 * n) / (-4.0 * menor - 4.0);
    // Number of narrow boxes that best matches the variance: sigma 2 gives 1.5, rounded to 2,
    // hence radii 1, 1 and 2.
    const int cuantas = static_cast<int>(std::round(m));
    std::vector<int> radios;
    for (int i = 0; i < n; ++i)
        radios.push_back(((i < cuantas ? menor : mayor) - 1) / 2);
    return radios;
}

// Media móvil de radio r en una dirección, sobre píxeles ARGB premultiplicados.
void pasada(const QRgb* origen, QRgb* destino, int ancho, int alto, int r, bool horizontal)
{
    const int lineas = horizontal ? alto : ancho;
    const int largo = horizontal ? ancho : alto;
    const int paso = horizontal ? 1 : ancho;
    const double escala = 1.0 / (2 * r + 1);
    for (int l = 0; l < lineas; ++l) {
        const int base = horizontal ? l * ancho : l;
        // Positions beyond the border repeat the edge pixel, so every window has 2r + 1 samples
        // and reads stay within the line.
        auto en = [&](int i) { return origen[base + std::clamp(i, 0, largo - 1) * paso]; };
        double a = 0, rr = 0, g = 0, b = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb p = en(i);
            a += qAlpha(p), rr += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < largo; ++i) {
            // Sumas de canales, nunca negativas: sumar 0.5 y truncar redondea bien.
            // NOLINTBEGIN(bugprone-incorrect-roundings)
            destino[base + i * paso] =
                qRgba(static_cast<int>(rr * escala + 0.5), static_cast<int>(g * escala + 0.5),
                      static_cast<int>(b * escala + 0.5), static_cast<int>(a * escala + 0.5));
            // NOLINTEND(bugprone-incorrect-roundings)
            const QRgb sale = en(i - r);
            // Sliding the window by one pixel swaps one sample for another, so the cost per pixel
            // does not grow with r.
            const QRgb entra = en(i + r + 1);
            a += qAlpha(entra) - qAlpha(sale);
            rr += qRed(entra) - qRed(sale);
            g += qGreen(entra) - qGreen(sale);
            b += qBlue(entra) - qBlue(sale);
        }
    }
}

} // namespace DesenfoqueInterno

namespace Desenfoque {

QImage aplicar(const QImage& imagen, double sigma)
{
    if (sigma < 0.3 || imagen.isNull())
        return imagen;
    // Premultiplying keeps the colour of transparent pixels from bleeding out, and 32-bit rows
    // carry no padding, which lets pasada step between rows by the width alone.
    QImage a = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), a.format());
    b.setDevicePixelRatio(a.devicePixelRatio());
    const int ancho = a.width(), alto = a.height();
    for (int r : DesenfoqueInterno::radiosCajas(sigma)) {
        // Radius 0 is a one-pixel box that changes nothing; sigma 0.5 gives three of them.
        if (r <= 0)
            continue;
        DesenfoqueInterno::pasada(reinterpret_cast<const QRgb*>(a.constBits()),
                                  reinterpret_cast<QRgb*>(b.bits()), ancho, alto, r, true);
        DesenfoqueInterno::pasada(reinterpret_cast<const QRgb*>(b.constBits()),
                                  reinterpret_cast<QRgb*>(a.bits()), ancho, alto, r, false);
    }
    return a;
}

} // namespace Desenfoque
