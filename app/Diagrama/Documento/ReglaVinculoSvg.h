/*
 * Pairs a numeric condition with the colour to apply while it holds. The condition does the
 * comparing and the merging of edits, while this type adds the colour and its default.
 */
#pragma once

#include "ColorDocumentoPorDefecto.h"
#include "CondicionValor.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>

// Regla de un vínculo SVG: el color que da mientras el valor la cumple.
class ReglaVinculoSvg
{
public:
    ReglaVinculoSvg() = default;
    // Bundles the loose parts into a condition and delegates, so the fields are set in one place.
    ReglaVinculoSvg(OperadorRegla operador, Numero valor, std::optional<Numero> valor2, QRgb color)
        : ReglaVinculoSvg(CondicionValor{operador, valor, valor2}, color)
    {}
    ReglaVinculoSvg(CondicionValor condicion, QRgb color) : _condicion(condicion), _color(color) {}

    const CondicionValor& condicion() const { return _condicion; }
    OperadorRegla operador() const { return _condicion.operador; }
    Numero valor() const { return _condicion.valor; }
    const std::optional<Numero>& valor2() const { return _condicion.valor2; }
    QRgb color() const { return _color; }

    bool cumple(double x) const;

    // quitarValor2 exists because an empty valor2 already means no change, and so could not ask
    // for the second value to be dropped.
    struct Cambios
    {
        std::optional<OperadorRegla> operador{};
        std::optional<Numero> valor{}, valor2{};
        std::optional<QRgb> color{};
        bool quitarValor2 = false;
    };
    ReglaVinculoSvg copyWith(const Cambios& c) const
    {
        return ReglaVinculoSvg(_condicion.con(c.operador, c.valor, c.valor2, c.quitarValor2),
                               c.color.value_or(_color));
    }

    static ReglaVinculoSvg desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    CondicionValor _condicion;
    // Used by a default-built rule; the other constructors require a colour.
    QRgb _color = colorDocumentoPorDefecto;
};
