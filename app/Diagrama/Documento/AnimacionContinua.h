/*
 * Keeps the settings of a looping animation as a value without public setters: changes go through
 * copyWith, which builds a new object. The speed is shared with entry and exit animations, but the
 * cycle length also depends on the kind. Equality is defaulted and picks up new fields by itself,
 * while qHash lists them by hand and has to be extended with them.
 */
#pragma once

#include "AnimacionElemento.h"

#include <QColor>
#include <QHashFunctions>

enum class TipoAnimContinua
{
    latir,
    flotar,
    balancear,
    girar,
    temblar,
    respirar,
    brillo,
    resplandor,
    rebotar
};

QString etiquetaAnimContinua(TipoAnimContinua tipo);

// Animación que se repite mientras el elemento se ve.
class AnimacionContinua
{
public:
    // Values are stored as given; no range is checked here.
    explicit AnimacionContinua(TipoAnimContinua tipo = TipoAnimContinua::latir,
                               VelocidadAnimacion velocidad = VelocidadAnimacion::normal,
                               double intensidad = 0.5, double desfase = 0.0,
                               std::optional<QRgb> color = std::nullopt)
        : _tipo(tipo), _velocidad(velocidad), _intensidad(intensidad), _desfase(desfase), _color(color)
    {}

    TipoAnimContinua tipo() const { return _tipo; }
    VelocidadAnimacion velocidad() const { return _velocidad; }
    double intensidad() const { return _intensidad; }
    double desfase() const { return _desfase; }
    const std::optional<QRgb>& color() const { return _color; }

    // Duración de un ciclo en milisegundos.
    int periodoMs() const;

    struct Cambios
    {
        std::optional<TipoAnimContinua> tipo{};
        std::optional<VelocidadAnimacion> velocidad{};
        std::optional<double> intensidad{}, desfase{};
        std::optional<QRgb> color{};
    };
    AnimacionContinua copyWith(const Cambios& c) const
    {
        // An empty color keeps the current one, so this call can't remove a color once set.
        return AnimacionContinua(c.tipo.value_or(_tipo), c.velocidad.value_or(_velocidad),
                                 c.intensidad.value_or(_intensidad), c.desfase.value_or(_desfase),
                                 c.color ? c.color : _color);
    }

    bool operator==(const AnimacionContinua&) const = default;

    // Nada cuando "tipo" no es un tipo válido.
    static std::optional<AnimacionContinua> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    TipoAnimContinua _tipo;
    VelocidadAnimacion _velocidad;
    double _intensidad;
    double _desfase;
    std::optional<QRgb> _color;
};

inline size_t qHash(const AnimacionContinua& a, size_t semilla = 0)
{
    // has_value tells an absent color from QRgb 0, fully transparent black, which value_or would
    // turn into the same number.
    return qHashMulti(semilla, static_cast<int>(a.tipo()), static_cast<int>(a.velocidad()), a.intensidad(),
                      a.desfase(), a.color().has_value(), a.color().value_or(0));
}
