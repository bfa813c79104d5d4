#pragma once

// Apoyo de las pruebas de tuberías: pantallas leídas de JSON (ya ajustadas por el lector), sus
// tuberías por id y el coste de un rodeo.

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/PantallaDiagrama.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QPointF>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace ApoyoTuberias {

inline nlohmann::ordered_json json(const std::string& texto)
{
    auto j = nlohmann::ordered_json::parse(texto, nullptr, false);
    if (j.is_discarded())
        throw std::runtime_error("JSON de prueba no válido: " + texto);
    return j;
}

// Pantalla con estos elementos (texto de la lista, sin corchetes).
inline PantallaDiagrama pantalla(const std::string& elementos)
{
    return PantallaDiagrama::desdeJson(json(R"({"id":"p","elementos":[)" + elementos + "]}"));
}

inline std::shared_ptr<const ElementoTuberia> tuberia(const PantallaDiagrama& p, const QString& id)
{
    for (const auto& e : p.elementos())
        if (e->id() == id && e->clase() == TipoElemento::tuberia)
            return std::static_pointer_cast<const ElementoTuberia>(e);
    throw std::runtime_error("sin tubería " + id.toStdString());
}

// Largo más 70 por codo de una polilínea de ejes, con la salida y la llegada exigidas.
inline double coste(const QList<QPointF>& ruta, std::optional<QPointF> salida = std::nullopt,
                    std::optional<QPointF> llegada = std::nullopt)
{
    double c = 0;
    std::optional<QPointF> anterior = salida;
    for (qsizetype i = 1; i < ruta.size(); ++i) {
        const QPointF d = ruta[i] - ruta[i - 1];
        const double l = std::hypot(d.x(), d.y());
        c += l;
        const QPointF u = d / l;
        if (anterior && (std::abs(u.x() - anterior->x()) > 1e-9 || std::abs(u.y() - anterior->y()) > 1e-9))
            c += 70;
        anterior = u;
    }
    if (llegada && anterior &&
        (std::abs(anterior->x() + llegada->x()) > 1e-9 || std::abs(anterior->y() + llegada->y()) > 1e-9))
        c += 70;
    return c;
}

} // namespace ApoyoTuberias
