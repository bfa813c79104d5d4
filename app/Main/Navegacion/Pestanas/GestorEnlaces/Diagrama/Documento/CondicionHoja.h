#pragma once

#include "Numero.h"
#include "OperadorRegla.h"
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
        : _fuente(std::move(fuente)), _operador(operador), _valor(valor), _valor2(valor2), _irAElla(irAElla)
    {}

    const ReferenciaParametro& fuente() const { return _fuente; }
    OperadorRegla operador() const { return _operador; }
    Numero valor() const { return _valor; }
    const std::optional<Numero>& valor2() const { return _valor2; }
    // Al empezar a cumplirse, el visor pasa a esta hoja.
    bool irAElla() const { return _irAElla; }

    // Falso sin valor.
    bool cumple(std::optional<double> valor) const;

    struct Cambios
    {
        std::optional<ReferenciaParametro> fuente{};
        std::optional<bool> irAElla{};
        std::optional<OperadorRegla> operador{};
        bool quitarValor2 = false;
        std::optional<Numero> valor{}, valor2{};
    };
    CondicionHoja copyWith(const Cambios& c) const;

    bool operator==(const CondicionHoja& otra) const
    {
        return _fuente == otra._fuente && _fuente.nombre() == otra._fuente.nombre() &&
               _fuente.equipo() == otra._fuente.equipo() && _operador == otra._operador &&
               _valor == otra._valor && _valor2 == otra._valor2 && _irAElla == otra._irAElla;
    }

    // Nada cuando "fuente" no es una referencia.
    static std::optional<CondicionHoja> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    ReferenciaParametro _fuente;
    OperadorRegla _operador;
    Numero _valor;
    std::optional<Numero> _valor2;
    bool _irAElla;
};
