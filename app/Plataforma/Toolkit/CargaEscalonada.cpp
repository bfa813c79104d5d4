/*
 * Names a load outcome, treating anything other than cargado as fallido.
 */
#include "CargaEscalonada.h"

using namespace Qt::StringLiterals;

QString texto(EstadoCarga estado)
{
    return estado == EstadoCarga::cargado ? u"EstadoCarga.cargado"_s : u"EstadoCarga.fallido"_s;
}
