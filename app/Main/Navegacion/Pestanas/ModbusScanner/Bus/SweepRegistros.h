#pragma once

#include "app_export.h"

#include "CanalesBus.h"
#include "ElementosModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QMetaType>
#include <QString>

#include <functional>
#include <set>

class ClienteModbusRtu;

// El barrido de registros de un esclavo, en un trabajador suyo: qué direcciones de un rango contestan, tipo a
// tipo (1 a 4), y con qué valores. Lee en los bloques más largos que caben, parte por la mitad un bloque que
// falla hasta llegar a direcciones sueltas, da a los reintentos un tiempo de espera aprendido de la respuesta
// buena más lenta y vuelve a doblar el bloque tras 20 bloques buenos.

struct PeticionSweep
{
    EmisorRespuesta puertoRespuesta;
    QString puerto;
    int baudRate = 9600;
    Paridad paridad = Paridad::ninguna;
    int timeoutMs = 300;
    int unitId = 1;
    std::set<int> tipos;
    int inicio = 0;
    // El rango va de `inicio` a `inicio` + `cantidad` - 1.
    int cantidad = 0;
};

// Antes de cada petición de lectura, reintentos incluidos.
struct SweepProgreso
{
    int tipo = 0;
    int direccion = 0;
};
Q_DECLARE_METATYPE(SweepProgreso)

// Una dirección de un bloque leído, con su valor; o una dirección que sigue callada, sin valor.
struct SweepRegistro
{
    int tipo = 0;
    int direccion = 0;
    ValorModbus valor;
};
Q_DECLARE_METATYPE(SweepRegistro)

// El esclavo rechazó el tipo con función ilegal en su primer bloque.
struct SweepTipoNoSoportado
{
    int tipo = 0;
};
Q_DECLARE_METATYPE(SweepTipoNoSoportado)

struct SweepConexionFallida
{
};
Q_DECLARE_METATYPE(SweepConexionFallida)

// El trabajo acabó (cancelado o no), con la conexión ya cerrada.
struct SweepCompletado
{
};
Q_DECLARE_METATYPE(SweepCompletado)

namespace Modbus {

// El cuerpo del trabajador del barrido: todo lo que produce son mensajes.
APP_EXPORT void _ejecutarSweepRegistros(const PeticionSweep& peticion);
// El barrido de un tipo con el cliente ya conectado; vuelve cuando el tipo acaba, se rechaza, se abandona
// tras 2000 direcciones calladas seguidas o se cancela.
APP_EXPORT void _barrerTipo(const PeticionSweep& peticion, ClienteModbusRtu& cliente, int tipo,
                            const std::function<bool()>& cancelado);

} // namespace Modbus
