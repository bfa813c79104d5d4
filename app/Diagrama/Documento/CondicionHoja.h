/*
 * Joins a parameter reference, a comparison and the flag for jumping to the sheet. The comparison
 * is kept whole in a `CondicionValor`, which the accessors unpack and `cumple` consults. There are
 * no setters: a change goes through `copyWith` and yields another object.
 */
#pragma once

#include "CondicionValor.h"
#include "ReferenciaParametro.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Condición sobre un valor vivo: visibilidad de una hoja de contenedor e inversión de una tubería.
class CondicionHoja
{
public:
    explicit CondicionHoja(ReferenciaParametro fuente, OperadorRegla operador = OperadorRegla::igual,
                           Numero valor = Numero::entero(1), std::optional<Numero> valor2 = std::nullopt,
                           bool irAElla = false)
        : CondicionHoja(std::move(fuente), CondicionValor{operador, valor, valor2}, irAElla)
    {}
    CondicionHoja(ReferenciaParametro fuente, CondicionValor condicion, bool irAElla)
        : _fuente(std::move(fuente)), _condicion(condicion), _irAElla(irAElla)
    {}

    const ReferenciaParametro& fuente() const { return _fuente; }
    const CondicionValor& condicion() const { return _condicion; }
    OperadorRegla operador() const { return _condicion.operador; }
    Numero valor() const { return _condicion.valor; }
    const std::optional<Numero>& valor2() const { return _condicion.valor2; }
    // Al empezar a cumplirse, el visor pasa a esta hoja.
    bool irAElla() const { return _irAElla; }

    // Falso sin valor.
    bool cumple(std::optional<double> valor) const;

    // An empty field keeps the current value. That leaves no way to say "no second value" with
    // `valor2` alone, which is what `quitarValor2` is for.
    struct Cambios
    {
        std::optional<ReferenciaParametro> fuente{};
        std::optional<bool> irAElla{};
        std::optional<OperadorRegla> operador{};
        bool quitarValor2 = false;
        std::optional<Numero> valor{}, valor2{};
    };
    CondicionHoja copyWith(const Cambios& c) const;

    // Name and equipment are compared on top of the reference's own equality, so two conditions
    // that differ just in one of those count as different.
    bool operator==(const CondicionHoja& otra) const
    {
        return _fuente == otra._fuente && _fuente.nombre() == otra._fuente.nombre() &&
               _fuente.equipo() == otra._fuente.equipo() && _condicion == otra._condicion &&
               _irAElla == otra._irAElla;
    }

    // Nada cuando "fuente" no es una referencia.
    static std::optional<CondicionHoja> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    ReferenciaParametro _fuente;
    CondicionValor _condicion;
    bool _irAElla;
};
