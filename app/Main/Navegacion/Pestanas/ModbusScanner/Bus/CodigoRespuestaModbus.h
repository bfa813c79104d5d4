#pragma once

#include "app_export.h"

#include <QMetaType>
#include <QString>

// Resultado de una petición Modbus: exactamente uno por petición enviada.
enum class CodigoRespuestaModbus
{
    exito,
    // Excepciones del esclavo (códigos 01 a 08, 0A y 0B).
    funcionIlegal,
    direccionIlegal,
    valorIlegal,
    falloDispositivo,
    reconocimiento,
    dispositivoOcupado,
    reconocimientoNegativo,
    errorParidadMemoria,
    rutaPasarelaNoDisponible,
    destinoPasarelaSinRespuesta,
    // Del propio cliente.
    tiempoAgotado,
    conexionFallida,
    transmisionFallida,
    recepcionFallida,
    unidadErronea,
    funcionErronea,
    sumaErronea,
    errorIndefinido,
};
Q_DECLARE_METATYPE(CodigoRespuestaModbus)

namespace Modbus {

// El nombre fijo del código ("success", "illegalDataValue", "requestTimeout"...).
APP_EXPORT QString nombreCodigo(CodigoRespuestaModbus codigo);
// Tiempo agotado, conexión fallida o transmisión fallida: nadie contestó.
APP_EXPORT bool nadieContesto(CodigoRespuestaModbus codigo);
// El código de una respuesta de excepción (error indefinido fuera de la lista del estándar).
APP_EXPORT CodigoRespuestaModbus codigoDeExcepcion(quint8 excepcion);

} // namespace Modbus
