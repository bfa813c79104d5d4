/*
 * Pairs a condition, made of an operator and one or two bounds, with the icon variant to show.
 * Rules are tested with cumple, edited through copyWith, which builds a new rule, and stored
 * through the JSON pair.
 */
#pragma once

#include "Numero.h"
#include "OperadorRegla.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

// Regla de un icono asignado: cuando el valor cumple la condición se muestra su variante.
class ReglaIcono
{
public:
    ReglaIcono() = default;
    ReglaIcono(OperadorRegla operador, Numero valor, std::optional<Numero> valor2, QString variante)
        : _operador(operador), _valor(valor), _valor2(valor2), _variante(std::move(variante))
    {}

    OperadorRegla operador() const { return _operador; }
    Numero valor() const { return _valor; }
    const std::optional<Numero>& valor2() const { return _valor2; }
    const QString& variante() const { return _variante; }

    bool cumple(double x) const;

    // An empty field means "keep the current value".
    struct Cambios
    {
        std::optional<OperadorRegla> operador{};
        std::optional<Numero> valor{}, valor2{};
        std::optional<QString> variante{};
    };
    // Since an empty valor2 keeps the old one, a second bound can be replaced here but not
    // removed. Changing only variante leaves the whole condition as it was.
    ReglaIcono copyWith(const Cambios& c) const
    {
        return ReglaIcono(c.operador.value_or(_operador), c.valor.value_or(_valor),
                          c.valor2 ? c.valor2 : _valor2, c.variante.value_or(_variante));
    }

    static ReglaIcono desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    OperadorRegla _operador = OperadorRegla::igual;
    Numero _valor;
    std::optional<Numero> _valor2;
    QString _variante;
};
