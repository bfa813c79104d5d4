/*
 * Finds the gaps in a time series and splits it into flat stretches joined by bridges.
 * `tramosConCortes` asks `indicesDeCorte` where to split, and that in turn compares each jump with
 * the median from `separacionTipica`. The points must arrive in time order, because jumps are
 * taken between neighbours.
 */
#include "CortesGrafica.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CortesGraficaInterno {

// QDateTime llega al milisegundo: el salto exacto en microsegundos.
qint64 saltoUs(const PuntoGrafica& a, const PuntoGrafica& b)
{
    return a.fecha.msecsTo(b.fecha) * 1000;
}

} // namespace CortesGraficaInterno

namespace CortesGrafica {

std::optional<std::chrono::microseconds> separacionTipica(const QList<PuntoGrafica>& puntos)
{
    const qsizetype n = puntos.size();
    if (n < 3)
        return std::nullopt;
    std::vector<qint64> saltos;
    saltos.reserve(static_cast<size_t>(n - 1));
    for (qsizetype i = 1; i < n; ++i)
        saltos.push_back(CortesGraficaInterno::saltoUs(puntos[i - 1], puntos[i]));
    const auto medio = saltos.begin() + (n - 1) / 2;
    std::nth_element(saltos.begin(), medio, saltos.end());
    // Zero means that at least half of the jumps join equal instants, so there is no usable scale.
    if (*medio == 0)
        return std::nullopt;
    return std::chrono::microseconds(*medio);
}

QSet<int> indicesDeCorte(const QList<PuntoGrafica>& puntos)
{
    QSet<int> r;
    const auto tipica = separacionTipica(puntos);
    if (!tipica)
        return r;
    // Jumps of 10, 10 and 40 s give a median of 10 s and a threshold of 18 s, so the cut is at
    // index 3.
    const qint64 umbral = std::llround(static_cast<double>(tipica->count()) * 1.8);
    for (qsizetype i = 1; i < puntos.size(); ++i)
        if (CortesGraficaInterno::saltoUs(puntos[i - 1], puntos[i]) > umbral)
            r.insert(static_cast<int>(i));
    return r;
}

QList<SegmentoGrafica> tramosConCortes(const QList<PuntoGrafica>& puntos)
{
    QList<SegmentoGrafica> r;
    const qsizetype n = puntos.size();
    if (n == 0)
        return r;
    const QSet<int> cortes = indicesDeCorte(puntos);
    const auto tipica = separacionTipica(puntos);
    qsizetype a = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        if (i < n && !cortes.contains(static_cast<int>(i)))
            continue;
        r.append({false, puntos.mid(a, i - a)});
        if (i < n) {
            const PuntoGrafica& antes = puntos[i - 1];
            const PuntoGrafica& despues = puntos[i];
            // Milisegundos: la resolución de QDateTime (la típica se mide en ms enteros).
            const PuntoGrafica escalon{despues.fecha.addMSecs(-tipica->count() / 1000), antes.valor};
            r.append({true, {antes, escalon, despues}});
        }
        a = i;
    }
    return r;
}

} // namespace CortesGrafica
