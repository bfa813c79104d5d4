#pragma once

#include "app_export.h"

#include "PollingSerialPort.h"

#include <memory>

class Reloj;

// Cómo crean sus adaptadores los trabajos del bus: con el puerto serie del sistema y el reloj real, salvo que
// se haya fijado otra fábrica (las pruebas ponen ahí el bus simulado dentro del proceso con su propio reloj
// de línea). Vale para todo el proceso y se lee desde los hilos de los trabajadores.
namespace Modbus {

struct FabricaAdaptadores
{
    PollingSerialPort::Fabrica puertos;
    // El reloj de la línea (el real si es nulo); no es el de los vigilantes del dueño.
    const Reloj* reloj = nullptr;
};

APP_EXPORT void fijarFabricaAdaptadores(FabricaAdaptadores fabrica);
APP_EXPORT std::unique_ptr<PollingSerialPort> crearAdaptador(const QString& puerto, int baudRate,
                                                             Paridad paridad);

} // namespace Modbus
