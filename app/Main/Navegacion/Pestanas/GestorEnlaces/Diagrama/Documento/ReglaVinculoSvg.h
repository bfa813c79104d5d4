/*
 * Pairs a condition, made of an operator and one or two bounds, with a colour. Editing goes
 * through copyWith, which returns a new rule and can also drop the second bound.
 */
#pragma once

#include "Numero.h"
#include "OperadorRegla.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>

// Regla de un vínculo SVG: el color que da mientras el valor la cumple.
class ReglaVinculoSvg
{
public:
    ReglaVinculoSvg() = default;
    ReglaVinculoSvg(OperadorRegla operador, Numero valor, std::optional<Numero> valor2, QRgb color)
        : _operador(operador), _valor(valor), _valor2(valor2), _color(color)
    {}

    OperadorRegla operador() const { return _operador; }
    Numero valor() const { return _valor; }
    const std::optional<Numero>& valor2() const { return _valor2; }
    QRgb color() const { return _color; }

    bool cumple(double x) const;

    // An empty field means "keep the current value"; quitarValor2 is what expresses "no second
    // bound".
    struct Cambios
    {
        std::optional<OperadorRegla> operador{};
        std::optional<Numero> valor{}, valor2{};
        std::optional<QRgb> color{};
        bool quitarValor2 = false;
    };
    ReglaVinculoSvg copyWith(const Cambios& c) const
    {
        ReglaVinculoSvg r(c.operador.value_or(_operador), c.valor.value_or(_valor),
                          c.valor2 ? c.valor2 : _valor2, c.color.value_or(_color));
        // Applied last, so removal wins even when the same change brings a new valor2.
        if (c.quitarValor2)
            r._valor2.reset();
        return r;
    }

    static ReglaVinculoSvg desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    OperadorRegla _operador = OperadorRegla::igual;
    Numero _valor;
    std::optional<Numero> _valor2;
    // Opaque by default: the top byte of a QRgb is its alpha, here 0xFF.
    QRgb _color = 0xFFBE2918;
};
