#pragma once

#include "ColorDocumentoPorDefecto.h"
#include "Numero.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QString>

#include <optional>

// Un estado de una gráfica circular repartida por estados: el valor del parámetro que lo identifica.
class EstadoCircular
{
public:
    explicit EstadoCircular(Numero valor, QString nombre = {}, QRgb color = colorDocumentoPorDefecto)
        : _valor(valor), _nombre(std::move(nombre)), _color(color)
    {}

    Numero valor() const { return _valor; }
    const QString& nombre() const { return _nombre; }
    QRgb color() const { return _color; }

    struct Cambios
    {
        std::optional<QRgb> color{};
        std::optional<QString> nombre{};
        std::optional<Numero> valor{};
    };
    EstadoCircular copyWith(const Cambios& c) const
    {
        return EstadoCircular(c.valor.value_or(_valor), c.nombre.value_or(_nombre), c.color.value_or(_color));
    }

    // Nada cuando "valor" no es un número.
    static std::optional<EstadoCircular> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    Numero _valor;
    QString _nombre;
    QRgb _color;
};
