#include "AjustarTuberias.h"

// NOTA: el trazado de tuberías (rutas, puertos, cruces) es del subsistema de tuberías y sustituye a
// esta versión; mientras tanto la pantalla se devuelve sin cambios.
PantallaDiagrama ajustarTuberias(const PantallaDiagrama& pantalla)
{
    return pantalla;
}
