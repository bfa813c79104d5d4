#pragma once

#include "app_export.h"

#include "CanalesBus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QMetaType>
#include <QString>

#include <variant>

// La escritura de un valor en una dirección de un esclavo, en un trabajador suyo: sin canal de órdenes ni
// cancelación; su único mensaje es el resultado.

struct PeticionEscritura
{
    EmisorRespuesta puertoRespuesta;
    QString puerto;
    int baudRate = 9600;
    Paridad paridad = Paridad::ninguna;
    int timeoutMs = 300;
    int unitId = 1;
    int tipo = 3;
    int direccion = 0;
    // Un booleano para una bobina, un entero para un registro (de 0 a 65535: otro no se envía).
    std::variant<bool, qint64> valor = qint64(0);
};

// `ok`: el esclavo confirmó la escritura. `rechazada`: falló aunque el bus funcionó (una excepción, una
// respuesta que no vale o un tipo sin función de escritura). Los dos a false: el puerto no abrió, la petición
// no salió o no llegó nada a tiempo. `noEscribible`: el rechazo es del propio esclavo o del tipo (una
// excepción de función, dirección o valor ilegal, o un tipo que no se escribe), no de una trama mal recibida;
// solo entonces la dirección se marca como no escribible.
struct EscrituraResultado
{
    bool ok = false;
    bool rechazada = false;
    bool noEscribible = false;
};
Q_DECLARE_METATYPE(EscrituraResultado)

class ClienteModbusRtu;

namespace Modbus {

// La escritura con un cliente ya conectado (la de este trabajo o la que la lectura en vivo hace entre dos
// peticiones suyas), con su línea de diagnóstico; un registro fuera de 16 bits no se envía.
APP_EXPORT EscrituraResultado escribirConCliente(const PeticionEscritura& peticion,
                                                 ClienteModbusRtu& cliente);

// El cuerpo del trabajador: envía exactamente un `EscrituraResultado` y acaba.
APP_EXPORT void _ejecutarEscrituraUnica(const PeticionEscritura& peticion);

} // namespace Modbus
