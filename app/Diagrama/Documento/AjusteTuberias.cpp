#include "AjusteTuberias.h"

namespace AjusteTuberiasInterno {

// Inicialización constante: vale nada antes de que corra cualquier constructor estático.
constinit AjustePantalla ajuste = nullptr;

} // namespace AjusteTuberiasInterno

void fijarAjusteTuberias(AjustePantalla ajuste)
{
    AjusteTuberiasInterno::ajuste = ajuste;
}

PantallaDiagrama ajustarTuberiasAlLeer(const PantallaDiagrama& pantalla)
{
    return AjusteTuberiasInterno::ajuste ? AjusteTuberiasInterno::ajuste(pantalla) : pantalla;
}
