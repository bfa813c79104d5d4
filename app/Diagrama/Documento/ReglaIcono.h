/*
 * Pairs a numeric condition with the icon variant to show while it holds. The rule only answers
 * whether a value matches; choosing among several rules is left to the caller.
 */
#pragma once

#include "CondicionValor.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

// Regla de un icono asignado: cuando el valor cumple la condición se muestra su variante.
class ReglaIcono
{
public:
    ReglaIcono() = default;
    // Packs the loose parts into a CondicionValor and delegates, so both ways of building a rule
    // end in the same constructor.
    ReglaIcono(OperadorRegla operador, Numero valor, std::optional<Numero> valor2, QString variante)
        : ReglaIcono(CondicionValor{operador, valor, valor2}, std::move(variante))
    {}
    ReglaIcono(CondicionValor condicion, QString variante)
        : _condicion(condicion), _variante(std::move(variante))
    {}

    const CondicionValor& condicion() const { return _condicion; }
    OperadorRegla operador() const { return _condicion.operador; }
    Numero valor() const { return _condicion.valor; }
    const std::optional<Numero>& valor2() const { return _condicion.valor2; }
    const QString& variante() const { return _variante; }

    bool cumple(double x) const;

    // There is no flag for removing valor2; a rule without a second value can be built with the
    // constructor.
    struct Cambios
    {
        std::optional<OperadorRegla> operador{};
        std::optional<Numero> valor{}, valor2{};
        std::optional<QString> variante{};
    };
    // The condition merges its own three parts; only the variant is resolved here.
    ReglaIcono copyWith(const Cambios& c) const
    {
        return ReglaIcono(_condicion.con(c.operador, c.valor, c.valor2), c.variante.value_or(_variante));
    }

    static ReglaIcono desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    CondicionValor _condicion;
    QString _variante;
};
