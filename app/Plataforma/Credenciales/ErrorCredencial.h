#pragma once

#include <QString>

// Fallo del almacén seguro de credenciales.
struct ErrorCredencial
{
    enum class Tipo
    {
        Ninguno,
        SinAlmacen, // no hay almacén seguro disponible (sin servicio de secretos)
        Rechazo,    // el almacén rechazó la operación (bloqueado, sin permiso, cancelado...)
        Otro,
    };
    Tipo tipo = Tipo::Ninguno;
    QString mensaje;
};
