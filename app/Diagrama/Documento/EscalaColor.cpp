/*
 * Maps a value to a colour by finding its position between the scale limits and blending the two
 * neighbouring stops, channel by channel. It also offers the ready-made scales.
 */
#include "EscalaColor.h"

#include <algorithm>
#include <cmath>

namespace EscalaColorInterno {
double canal(QRgb c, int desplazamiento)
{
    return ((c >> desplazamiento) & 0xFF) / 255.0;
}

unsigned mezcla(QRgb a, QRgb b, double f, int desplazamiento)
{
    const double v = canal(a, desplazamiento) * (1.0 - f) + canal(b, desplazamiento) * f;
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)) << desplazamiento;
}
} // namespace EscalaColorInterno

QRgb EscalaColor::color(double valor) const
{
    using namespace EscalaColorInterno;
    const QList<QRgb> colores = _colores.isEmpty() ? QList<QRgb>{0xFF9E9E9E} : _colores;
    const auto n = colores.size();
    if (n == 1)
        return colores.first();
    const double span = _maximo - _minimo;
    // Equal limits would divide by zero, so they give the first colour. With minimo above maximo,
    // span is negative and the scale runs backwards.
    double t = span == 0 ? 0.0 : (valor - _minimo) / span;
    // std::clamp lets NaN through and casting it to an index is undefined, so NaN is mapped to the
    // first colour.
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    const double p = t * static_cast<double>(n - 1);
    // On 0 to 60 with four colours, 30 gives p 1.5, so i 1 and f 0.5. The bound n - 2 keeps i + 1
    // inside the list: 60 gives p 3, i 2 and f 1, which is the last colour.
    const auto i = std::clamp<qsizetype>(static_cast<qsizetype>(std::floor(p)), 0, n - 2);
    const double f = p - static_cast<double>(i);
    const QRgb a = colores[i];
    const QRgb b = colores[i + 1];
    return mezcla(a, b, f, 24) | mezcla(a, b, f, 16) | mezcla(a, b, f, 8) | mezcla(a, b, f, 0);
}

const QList<EscalaHecha>& escalasHechas()
{
    static const QList<EscalaHecha> lista{
        {QStringLiteral("Temperatura"), EscalaColor().colores()},
        {QStringLiteral("Semáforo"), {0xFF43A047, 0xFFF6C344, 0xFFE53935}},
        {QStringLiteral("Frío → calor"), {0xFF2B7FD8, 0xFFE53935}},
    };
    return lista;
}
