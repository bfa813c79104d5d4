#pragma once

#include "Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Postura del ojo en un recorrido: posición (y vertical), rumbo y cabeceo en radianes.
class EntradaRecorrido
{
public:
    EntradaRecorrido(Vector3 posicion = {0.0, 0.0, 0.0}, double rumbo = 0.0, double cabeceo = 0.0)
        : _posicion(posicion), _rumbo(rumbo), _cabeceo(cabeceo)
    {}

    const Vector3& posicion() const { return _posicion; }
    double rumbo() const { return _rumbo; }
    double cabeceo() const { return _cabeceo; }

    // Dirección de la mirada: rumbo 0 mira hacia z negativa.
    Vector3 direccion() const;

    bool operator==(const EntradaRecorrido&) const = default;

    // Nada sin una "posicion" de tres números finitos.
    static std::optional<EntradaRecorrido> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    Vector3 _posicion;
    double _rumbo;
    double _cabeceo;
};
