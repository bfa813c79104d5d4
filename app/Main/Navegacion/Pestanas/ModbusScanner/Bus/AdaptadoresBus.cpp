/*
 * Keeps one process-wide adapter factory behind a mutex and builds serial adapters from it, so a
 * newly fixed factory affects only the adapters created afterwards.
 */
#include "AdaptadoresBus.h"

#include <mutex>

namespace AdaptadoresBusInterno {
std::mutex cerrojo;
Modbus::FabricaAdaptadores fabrica;
} // namespace AdaptadoresBusInterno

void Modbus::fijarFabricaAdaptadores(FabricaAdaptadores fabrica)
{
    const std::lock_guard bloqueo(AdaptadoresBusInterno::cerrojo);
    AdaptadoresBusInterno::fabrica = std::move(fabrica);
}

std::unique_ptr<PollingSerialPort> Modbus::crearAdaptador(const QString& puerto, int baudRate,
                                                          Paridad paridad)
{
    // Taken under the lock but used outside it: the adapter is built without holding the mutex,
    // from one consistent pair of ports and clock.
    FabricaAdaptadores copia;
    {
        const std::lock_guard bloqueo(AdaptadoresBusInterno::cerrojo);
        copia = AdaptadoresBusInterno::fabrica;
    }
    return std::make_unique<PollingSerialPort>(puerto, baudRate, paridad, copia.reloj,
                                               std::move(copia.puertos));
}
