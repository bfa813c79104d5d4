#pragma once

#include "BusModbus.h"
#include "LineaBus.h"

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// El bus simulado sobre pseudoterminales: abre `n` pares (posix_openpt), y en un hilo suyo lee lo que el
// maestro escribe en cada uno, lee los ajustes de la línea que el maestro puso (en el pty se ven la
// velocidad, los bits de parada y la paridad impar; la par se borra, así que par y ninguna se ven igual) y
// escribe cada respuesta a su tiempo de línea.
//
// Control por 127.0.0.1: una línea JSON por orden y una por respuesta.
//   {"orden": "esclavo", "unidad": 1, "apagado": true}         enciende o apaga un esclavo
//   {"orden": "valor", "unidad": 1, "tabla": "mantenimiento", "direccion": 0, "valor": 5}   fija un valor
//   {"orden": "leer", "unidad": 1, "tabla": "bobinas", "direccion": 3}   -> {"ok": true, "valor": 1}
//   {"orden": "retardo", "unidad": 1, "ms": 400}
// Las tablas: "bobinas", "discretas", "mantenimiento", "entrada".
class ServidorModbus : public QObject
{
    Q_OBJECT
public:
    ServidorModbus(BusModbus bus, QObject* padre = nullptr);
    ~ServidorModbus() override;

    // Abre los pseudoterminales y el control; false con el motivo en `error`.
    bool arrancar(int pseudoterminales, quint16 puertoControl, QString* error);
    const QStringList& nombres() const { return _nombres; }
    quint16 puertoControl() const { return _control.serverPort(); }

private:
    void bucle();
    QByteArray orden(const QByteArray& linea);

    struct Par
    {
        int maestro = -1;
        int esclavoAbierto = -1;
        std::unique_ptr<LineaBus> linea;
    };

    std::mutex _cerrojo;
    BusModbus _bus;
    std::vector<Par> _pares;
    QStringList _nombres;
    QTcpServer _control;
    std::atomic<bool> _parar{false};
    std::thread _hilo;
};
