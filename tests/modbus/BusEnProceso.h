#pragma once

#include "BusModbus.h"
#include "LineaBus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QByteArray>

#include <memory>
#include <optional>

class RelojFalso;

// El bus simulado del devstack dentro del proceso, detrás de la interfaz de puerto, en el reloj falso: ve
// los ajustes de línea exactos (también la paridad par) y el tiempo pasa solo cuando el adaptador espera,
// hasta el siguiente carácter o el fin de su espera. Puede hacer de puerto averiado: que acepte solo unos
// bytes y luego nada, o que falle al escribir.
class BusEnProceso
{
public:
    BusEnProceso(const QByteArray& json, RelojFalso& reloj);
    ~BusEnProceso();

    BusModbus& bus() { return *_bus; }
    LineaBus& linea() { return *_linea; }
    // La fábrica de puertos para `PollingSerialPort`: todos los nombres llevan a este bus.
    std::unique_ptr<PuertoSerie> crearPuerto();

    // Averías del puerto.
    std::optional<int> aceptaBytes;
    bool fallaEscritura = false;
    bool fallaApertura = false;

private:
    friend class PuertoEnProceso;
    std::unique_ptr<BusModbus> _bus;
    std::unique_ptr<LineaBus> _linea;
    RelojFalso& _reloj;
};
