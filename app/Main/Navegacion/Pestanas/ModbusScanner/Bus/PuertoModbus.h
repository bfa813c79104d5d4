#pragma once

#include "app_export.h"

#include <QByteArray>

#include <chrono>

// Lo recibido de una lectura: los bytes y si el puerto dio un error.
struct LecturaPuerto
{
    QByteArray bytes;
    bool error = false;
};

// Lo aceptado de una escritura.
struct EscrituraPuerto
{
    int escritos = 0;
    bool error = false;
};

// La interfaz de puerto serie sobre la que trabaja el cliente RTU; la implementa `PollingSerialPort`.
class APP_EXPORT PuertoModbus
{
public:
    virtual ~PuertoModbus();

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Como mucho `cantidad` bytes, los que lleguen antes de `timeoutMs`.
    virtual LecturaPuerto read(int cantidad, int timeoutMs) = 0;
    virtual EscrituraPuerto write(const QByteArray& bytes, int timeoutMs) = 0;
    virtual void flush() = 0;

    // La línea: velocidad y lo que dura un carácter, y el último tráfico (para el silencio entre tramas).
    virtual std::chrono::microseconds silencioEntreTramas() const = 0;
    virtual std::chrono::microseconds ultimoTrafico() const = 0;
    virtual std::chrono::microseconds ahora() const = 0;
    // Espera sin bloquear hasta ese instante del reloj del adaptador.
    virtual void esperarHasta(std::chrono::microseconds instante) = 0;
};
