#pragma once

#include <QPointF>

#include <optional>

// Deslizamiento entre hojas sobre el área de los huecos, solo con el dedo o el lápiz: cuenta la
// distancia arrastrada por el eje (horizontal, o vertical) desde que empieza y, al soltar, da el paso
// (+1 la hoja siguiente, −1 la anterior) si pasó del 18 % del área o se soltó a más de 350 px/s.
class DeslizarHojas
{
public:
    static constexpr double fraccionMinima = 0.18;
    static constexpr double velocidadMinima = 350; // píxeles lógicos por segundo
    // Lo que se mueve el dedo antes de que cuente como arrastre.
    static constexpr double holgura = 18;

    explicit DeslizarHojas(bool vertical) : _vertical(vertical) {}

    bool vertical() const { return _vertical; }
    // Un dedo se posa (en píxeles lógicos del lienzo).
    void pulsar(QPointF punto);
    // Verdadero mientras el arrastre ya empezó.
    bool mover(QPointF punto);
    bool arrastrando() const { return _arrastrando; }
    double distancia() const { return _distancia; }
    // Suelta con la velocidad `v` (px/s) y el área de `extension` px a lo largo del eje.
    std::optional<int> soltar(double extension, QPointF v);
    void cancelar();

    static std::optional<int> paso(double distancia, double velocidad, double extension);

private:
    bool _vertical;
    bool _pulsado = false;
    bool _arrastrando = false;
    QPointF _ultimo;
    double _acumulado = 0;
    double _distancia = 0;
};
