/*
 * Keeps one set of canvas settings for the whole process, created on first use, with the grid step
 * held inside its limits.
 */
#include "Diagrama/Edicion/AjustesLienzo.h"

#include <algorithm>
#include <cmath>

AjustesLienzo& AjustesLienzo::instancia()
{
    static AjustesLienzo ajustes;
    return ajustes;
}

void AjustesLienzo::fijarPasoCuadricula(double paso)
{
    // std::clamp would pass NaN through, since both of its comparisons come out false.
    if (std::isnan(paso))
        return;
    _pasoCuadricula = std::clamp(paso, pasoMinimo, pasoMaximo);
}

void AjustesLienzo::restablecer()
{
    _guiasActivas = guiasIniciales;
    _cuadriculaActiva = cuadriculaInicial;
    _pasoCuadricula = pasoInicial;
}
