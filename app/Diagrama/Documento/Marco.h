/*
 * Value type for the unrotated rectangle and rotation of an element; outside code adjusts it by
 * building another one through copyWith.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QRectF>

#include <optional>

// Marco de un elemento: esquina superior izquierda del rectángulo sin girar, tamaño y giro en
// grados alrededor del centro (horario en pantalla).
class Marco
{
public:
    Marco() = default;
    Marco(double x, double y, double ancho, double alto, double rotacion = 0.0)
        : _x(x), _y(y), _ancho(ancho), _alto(alto), _rotacion(rotacion)
    {}

    double x() const { return _x; }
    double y() const { return _y; }
    double ancho() const { return _ancho; }
    double alto() const { return _alto; }
    double rotacion() const { return _rotacion; }
    // Rotation is left out, so for a turned element this is not the area it covers on screen.
    QRectF rect() const { return QRectF(_x, _y, _ancho, _alto); }

    struct Cambios
    {
        std::optional<double> x{}, y{}, ancho{}, alto{}, rotacion{};
    };
    Marco copyWith(const Cambios& c) const
    {
        // An empty field keeps the current value: setting just x to 10 moves the frame and leaves
        // its size and rotation alone.
        return Marco(c.x.value_or(_x), c.y.value_or(_y), c.ancho.value_or(_ancho), c.alto.value_or(_alto),
                     c.rotacion.value_or(_rotacion));
    }

    // Compares the doubles exactly, without tolerance.
    bool operator==(const Marco&) const = default;

    static Marco desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    double _x = 0.0;
    double _y = 0.0;
    double _ancho = 200.0;
    double _alto = 100.0;
    double _rotacion = 0.0;
};
