#pragma once

#include "app_export.h"

#include "CanalesBus.h"
#include "CodigoRespuestaModbus.h"
#include "IdentificacionModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QMetaType>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class ClienteModbusRtu;

// El escaneo de un rango de esclavos con los ajustes del usuario, en un trabajador suyo: qué direcciones
// contestan a la sonda (lectura del registro de mantenimiento 0), cuánto tarda esa respuesta, qué funciones
// de lectura admite cada una y su identificación.

struct PeticionEscaneo
{
    EmisorRespuesta puertoRespuesta;
    QString puerto;
    int baudRate = 9600;
    Paridad paridad = Paridad::ninguna;
    int timeoutMs = 300;
    int desde = 1;
    int hasta = 247;
};

// El trabajador va a enviar una petición a esta dirección.
struct EscaneoProbando
{
    int direccion = 0;
};
Q_DECLARE_METATYPE(EscaneoProbando)

// Lo que dio una dirección: el código y la duración de la sonda (solo de ella), las funciones de lectura en
// el orden en que se hallaron y la identificación.
struct EscaneoResultado
{
    int direccion = 0;
    CodigoRespuestaModbus codigo = CodigoRespuestaModbus::tiempoAgotado;
    std::chrono::microseconds tiempo{0};
    std::vector<int> funciones;
    std::optional<ModbusDeviceIdInfo> identificacion;
};
Q_DECLARE_METATYPE(EscaneoResultado)

// El puerto no abrió; no sigue nada más.
struct EscaneoConexionFallida
{
};
Q_DECLARE_METATYPE(EscaneoConexionFallida)

// El bucle acabó, por llegar a la última dirección o por cancelarlo.
struct EscaneoCompletado
{
};
Q_DECLARE_METATYPE(EscaneoCompletado)

namespace Modbus {

// La sonda de presencia de un esclavo: el registro de mantenimiento 0, "sonda", con la función 3.
APP_EXPORT CodigoRespuestaModbus enviarSonda(ClienteModbusRtu& cliente, int unidad);

// El cuerpo del trabajador del escaneo: todo lo que produce son mensajes.
APP_EXPORT void _ejecutarEscaneoModbus(const PeticionEscaneo& peticion);

// Las funciones 1, 2 y 4 (en ese orden, en la dirección 0) que admite el esclavo: todas menos las que dan
// función ilegal o nadie contesta. Cada una se salta si el trabajo ya está cancelado, y antes de cada
// petición se avisa al dueño con `EscaneoProbando`.
APP_EXPORT std::vector<int> _probarFuncionesSoportadas(const EmisorRespuesta& puertoRespuesta, int unidad,
                                                       ClienteModbusRtu& cliente,
                                                       const std::function<bool()>& cancelado);

} // namespace Modbus
