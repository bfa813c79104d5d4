#include "HistorialCortes.h"

#include <algorithm>
#include <utility>
#include <vector>

QDateTime HistorialCortes::desde() const
{
    return hasta.addSecs(-static_cast<qint64>(dias) * 24 * 3600);
}

std::chrono::microseconds HistorialCortes::caido(const QList<CorteConexion>& lista) const
{
    const qint64 inicioVentana = desde().toMSecsSinceEpoch();
    const qint64 finVentana = hasta.toMSecsSinceEpoch();
    // (inicio, fin) en milisegundos, recortados a la ventana.
    std::vector<std::pair<qint64, qint64>> tramos;
    tramos.reserve(static_cast<std::size_t>(lista.size()));
    for (const CorteConexion& c : lista) {
        const qint64 inicio = std::max(c.inicio.toMSecsSinceEpoch(), inicioVentana);
        const qint64 fin =
            !c.fin || c.fin->toMSecsSinceEpoch() > finVentana ? finVentana : c.fin->toMSecsSinceEpoch();
        tramos.emplace_back(inicio, fin);
    }
    std::stable_sort(tramos.begin(), tramos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::optional<qint64> marca;
    qint64 totalMs = 0;
    for (auto [inicio, fin] : tramos) {
        if (marca && inicio < *marca)
            inicio = *marca;
        if (inicio < fin) {
            totalMs += fin - inicio;
            marca = fin;
        }
    }
    return std::chrono::milliseconds(totalMs);
}
