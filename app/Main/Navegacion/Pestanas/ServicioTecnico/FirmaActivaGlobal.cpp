#include "FirmaActivaGlobal.h"

ValorObservable<bool>& firmaActivaGlobal()
{
    static auto* valor = new ValorObservable<bool>(false); // vive lo que el proceso
    return *valor;
}
