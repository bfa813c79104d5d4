#pragma once

#include "app_export.h"

// Curva de salida de los elementos con rebote r en 0..1: primero retrocede por debajo de 0 y luego
// acelera hasta 1 (r > 0) o ease-in cúbica (r = 0). Da exactamente 0 en t = 0 y 1 en t = 1.
class APP_EXPORT CurvaSalida
{
public:
    explicit CurvaSalida(double rebote);
    double transformar(double t) const;
    double operator()(double t) const { return transformar(t); }
    double rebote() const { return _rebote; }

private:
    double _rebote;
};
