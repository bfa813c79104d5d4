#pragma once

#include "app_export.h"

#include "CanalesBus.h"
#include "CodigoRespuestaModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QMetaType>
#include <QString>

#include <utility>
#include <vector>

class ClienteModbusRtu;

// La autodetección de la velocidad y la paridad de un puerto, en un trabajador suyo: prueba las 24
// combinaciones habituales sobre el rango de esclavos hasta que uno contesta a la sonda.

struct PeticionAutodeteccion
{
    EmisorRespuesta puertoRespuesta;
    QString puerto;
    int timeoutMs = 300;
    int desde = 1;
    int hasta = 247;
};

// El trabajador va a sondear esta dirección con la combinación `combo` (desde 1) de `total`.
struct AutodeteccionProbando
{
    int combo = 0;
    int total = 0;
    int baudRate = 0;
    Paridad paridad = Paridad::ninguna;
    int direccion = 0;
};
Q_DECLARE_METATYPE(AutodeteccionProbando)

// Un esclavo contestó con esta combinación; es el último mensaje.
struct AutodeteccionEncontrado
{
    int baudRate = 0;
    Paridad paridad = Paridad::ninguna;
};
Q_DECLARE_METATYPE(AutodeteccionEncontrado)

// Ninguna combinación tuvo respuesta, o se canceló antes; es el último mensaje.
struct AutodeteccionSinResultado
{
};
Q_DECLARE_METATYPE(AutodeteccionSinResultado)

namespace Modbus {

// Las 24 combinaciones en su orden: 9600, 19200, 38400, 1200, 2400, 4800, 57600 y 115200 bit/s, y en cada
// velocidad sin paridad, par e impar.
APP_EXPORT std::vector<std::pair<int, Paridad>> combinacionesAutodeteccion();

// Si la última respuesta del cliente a la sonda de `unidad` es una trama buena de esa unidad: una respuesta
// normal, o una excepción cuyo CRC (que el cliente no lee) se lee aquí y es el suyo. Una trama con el CRC
// mal o de otra unidad es ruido de una velocidad equivocada y no cuenta.
APP_EXPORT bool respuestaValidaDeUnidad(CodigoRespuestaModbus codigo, ClienteModbusRtu& cliente, int unidad,
                                        int timeoutMs);

// El cuerpo del trabajador de la autodetección: todo lo que produce son mensajes.
APP_EXPORT void _ejecutarAutodeteccion(const PeticionAutodeteccion& peticion);

} // namespace Modbus
