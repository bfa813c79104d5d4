/*
 * Describes a repeated pattern fill as a small value compared and copied whole. Edits build a new
 * fill through copyWith, and the JSON reader yields an optional because the input may not name a
 * pattern.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QString>

#include <optional>

enum class TipoPatron
{
    rayas,
    diagonales,
    puntos,
    cuadricula,
    ondas,
    chevrones,
    burbujas
};

QString etiquetaPatron(TipoPatron tipo);

// Relleno de patrón repetido.
class PatronRelleno
{
public:
    PatronRelleno() = default;
    PatronRelleno(TipoPatron tipo, QRgb color, double opacidad, double tamano, double velocidad,
                  double direccion)
        : _tipo(tipo), _color(color), _opacidad(opacidad), _tamano(tamano), _velocidad(velocidad),
          _direccion(direccion)
    {}

    TipoPatron tipo() const { return _tipo; }
    QRgb color() const { return _color; }
    double opacidad() const { return _opacidad; }
    double tamano() const { return _tamano; }
    double velocidad() const { return _velocidad; }
    double direccion() const { return _direccion; }

    // No member can be absent from a fill, so an empty optional simply means unchanged and no
    // removal flags are needed.
    struct Cambios
    {
        std::optional<TipoPatron> tipo{};
        std::optional<QRgb> color{};
        std::optional<double> opacidad{}, tamano{}, velocidad{}, direccion{};
    };
    // Each value comes from the change if present, otherwise from this fill: setting only tamano
    // to 60 on a default fill keeps rayas, opacity 0.25 and speed 30.
    PatronRelleno copyWith(const Cambios& c) const
    {
        return PatronRelleno(c.tipo.value_or(_tipo), c.color.value_or(_color), c.opacidad.value_or(_opacidad),
                             c.tamano.value_or(_tamano), c.velocidad.value_or(_velocidad),
                             c.direccion.value_or(_direccion));
    }

    // Compares the doubles exactly, with no tolerance.
    bool operator==(const PatronRelleno&) const = default;

    // Nada si no es un objeto o su "tipo" no es un patrón.
    static std::optional<PatronRelleno> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    TipoPatron _tipo = TipoPatron::rayas;
    // Opaque white in ARGB order; the fill's opacity is a separate factor kept in _opacidad.
    QRgb _color = 0xFFFFFFFF;
    double _opacidad = 0.25;
    double _tamano = 40.0;
    double _velocidad = 30.0;
    double _direccion = 0.0;
};
