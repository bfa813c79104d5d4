#pragma once

#include "BusModbus.h"
#include "LineaBus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QByteArray>

#include <atomic>
#include <functional>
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

    // Ruido de la línea: lo que el maestro recibe cuando escribe una trama con otra velocidad o paridad que
    // las del bus (vacío: nada, como un bus que no entiende la trama).
    std::function<QByteArray(const QByteArray& trama)> ruido;

    // Una línea que se cuelga: al escribir una trama que empieza por `colgarCon`, el tiempo deja de avanzar
    // (el puerto duerme de verdad en cada espera) hasta `soltarLinea`; la primera espera tras soltarla aún no
    // avanza, así que el trabajador atiende antes las órdenes que le llegaron mientras estaba colgado.
    // Con varios trabajadores a la vez (uno abandonado que acaba y otro nuevo) vale para el primero que la
    // cuelgue.
    std::optional<QByteArray> colgarCon;
    std::atomic<bool> colgada{false};
    std::atomic<bool> soltarLinea{false};
    // Lo que ve cada escritura del maestro antes de que llegue al bus, en el hilo del trabajador que escribe:
    // ahí puede cambiar los esclavos sin carreras con la lectura en curso.
    std::function<void(BusModbus& bus, const QByteArray& bytes)> alEscribir;
    // Puertos de este bus aún vivos: a cero, ningún trabajador lo usa ya.
    std::atomic<int> puertosVivos{0};

private:
    friend class PuertoEnProceso;
    std::unique_ptr<BusModbus> _bus;
    std::unique_ptr<LineaBus> _linea;
    RelojFalso& _reloj;
};
