#pragma once

#include "app_export.h"

#include <memory>

// Curva de animación: transforma un progreso lineal t ∈ [0, 1] en el progreso mostrado. Las curvas
// con nombre son las estándar (cúbicas de Bézier de CSS y de Penner); `bezier` da cualquier otra.
class APP_EXPORT Curva
{
public:
    // Lineal.
    Curva();

    double transformar(double t) const;
    double operator()(double t) const { return transformar(t); }

    static Curva lineal();
    static Curva suave();               // ease (0.25, 0.1, 0.25, 1)
    static Curva entrada();             // ease-in (0.42, 0, 1, 1)
    static Curva salida();              // ease-out (0, 0, 0.58, 1)
    static Curva entradaSalida();       // ease-in-out (0.42, 0, 0.58, 1)
    static Curva entradaCubica();       // ease-in-cubic (0.55, 0.055, 0.675, 0.19)
    static Curva salidaCubica();        // ease-out-cubic (0.215, 0.61, 0.355, 1)
    static Curva entradaSalidaCubica(); // ease-in-out-cubic (0.645, 0.045, 0.355, 1)
    static Curva entradaAtras();        // ease-in-back (0.6, -0.28, 0.735, 0.045)
    static Curva salidaAtras();         // ease-out-back (0.175, 0.885, 0.32, 1.275): rebasa 1
    static Curva rapidaSalidaLenta();   // fast-out-slow-in (0.4, 0, 0.2, 1)
    static Curva bezier(double x1, double y1, double x2, double y2);

    // La curva recorrida al revés: t ↦ 1 − f(1 − t).
    Curva invertida() const;
    // Vale 0 antes de `inicio`, 1 después de `fin` y la curva dada entre ambos (0 ≤ inicio < fin ≤ 1).
    static Curva intervalo(double inicio, double fin, Curva curva = Curva());

private:
    struct Impl;
    explicit Curva(std::shared_ptr<const Impl> impl);
    std::shared_ptr<const Impl> _impl;
};
