#pragma once

#include "app_export.h"

// Curva de entrada de los elementos con rebote r en 0..1: una oscilación amortiguada que se pasa
// y se asienta (r > 0) o ease-out cúbica (r = 0). Da exactamente 0 en t = 0 y 1 en t = 1.
class APP_EXPORT CurvaEntrada
{
public:
    explicit CurvaEntrada(double rebote);
    double transformar(double t) const;
    double operator()(double t) const { return transformar(t); }
    double rebote() const { return _rebote; }

private:
    double _rebote;
};
