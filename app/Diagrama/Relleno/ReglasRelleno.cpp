#include "ReglasRelleno.h"

#include <QColor>

#include <algorithm>
#include <cmath>

QRgb oscurecer(QRgb color)
{
    const QColor c = QColor::fromRgba(color);
    float h = 0;
    float s = 0;
    float l = 0;
    float a = 0;
    c.getHslF(&h, &s, &l, &a);
    // Un gris no tiene tono (Qt da -1): se conserva como gris.
    const QColor r = QColor::fromHslF(std::max(h, 0.0F), s, std::clamp(l - 0.22F, 0.0F, 1.0F), a);
    return r.rgba();
}

double luminanciaRelativa(QRgb color)
{
    // La de WCAG 2.0 (sRGB lineal con los pesos de Rec. 709); la regla solo dice «luminancia
    // relativa» sin nombrar fórmula, y esta es la habitual para decidir entre texto claro u oscuro.
    const auto lineal = [](int canal) {
        const double v = canal / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(qRed(color)) + 0.7152 * lineal(qGreen(color)) + 0.0722 * lineal(qBlue(color));
}

DegradadoRelleno degradadoNuevo(QRgb base)
{
    return DegradadoRelleno(TipoDegradado::lineal, {base, oscurecer(base)}, 90.0, false);
}

PatronRelleno patronNuevo(TipoPatron tipo, QRgb base)
{
    const QRgb color =
        luminanciaRelativa(base) > umbralBaseClara ? colorPatronSobreClaro : colorPatronSobreOscuro;
    return PatronRelleno(tipo, color, 0.25, 40.0, 30.0, 0.0);
}
