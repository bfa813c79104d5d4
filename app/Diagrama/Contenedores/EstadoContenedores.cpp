/*
 * Stores the shared state of containers by id, creating the angle and pointer values on demand,
 * while giroSiHay only looks for an existing angle.
 */
#include "EstadoContenedores.h"

EstadoContenedores::Giro& EstadoContenedores::giro(const QString& contenedor)
{
    auto& g = _giros[contenedor];
    // operator[] inserts a null pointer for a new id, which is filled here. The value lives on the
    // heap and no entry is removed, so its address holds even when the hash grows.
    if (!g)
        g = std::make_shared<Giro>(0.0);
    return *g;
}

EstadoContenedores::Encima& EstadoContenedores::encima(const QString& contenedor)
{
    auto& e = _encimas[contenedor];
    if (!e)
        e = std::make_shared<Encima>(std::nullopt);
    return *e;
}

EstadoContenedores::Giro* EstadoContenedores::giroSiHay(const QString& contenedor) const
{
    const auto it = _giros.constFind(contenedor);
    return it != _giros.constEnd() ? it->get() : nullptr;
}

void EstadoContenedores::quitar(const QString& contenedor, const ControlGiro* control)
{
    const auto it = _controles.constFind(contenedor);
    // Erasing without comparing would drop a control registered later for the same id.
    if (it != _controles.constEnd() && *it == control)
        _controles.erase(it);
}

std::optional<QString> EstadoContenedores::traidoArriba(const QString& contenedor) const
{
    const auto it = _traidos.constFind(contenedor);
    return it != _traidos.constEnd() ? std::optional<QString>(*it) : std::nullopt;
}

void EstadoContenedores::fijarTraidoArriba(const QString& contenedor, std::optional<QString> elemento)
{
    if (elemento)
        _traidos.insert(contenedor, *elemento);
    else
        _traidos.remove(contenedor);
}
