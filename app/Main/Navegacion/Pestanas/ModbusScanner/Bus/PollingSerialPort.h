#pragma once

#include "PuertoModbus.h"
#include "RegistroPuertosBus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QString>

#include <functional>
#include <memory>

class Reloj;

// El adaptador de un trabajo: el puerto serie por la interfaz del cliente RTU, sin bloquear nunca. Lee y
// escribe esperando a que el puerto esté listo como mucho 2 ms cada vez (una espera que despierta con los
// datos), y entre espera y espera atiende las órdenes de su trabajador, así que un "cancelar" se ve en
// 2 ms; si su trabajador fue abandonado, cierra el puerto y no espera más.
class APP_EXPORT PollingSerialPort final : public PuertoModbus
{
public:
    using Fabrica = std::function<std::unique_ptr<PuertoSerie>(const QString& nombre)>;

    static constexpr int pasoEsperaMs = 2;

    // `reloj`: el del proyecto (el real si no se da); `fabrica`: cómo se crea el puerto (crearPuertoSerie).
    PollingSerialPort(QString nombre, int baudios, Paridad paridad, const Reloj* reloj = nullptr,
                      Fabrica fabrica = {});
    ~PollingSerialPort() override;
    PollingSerialPort(const PollingSerialPort&) = delete;
    PollingSerialPort& operator=(const PollingSerialPort&) = delete;

    const QString& nombre() const { return _nombre; }
    int baudios() const { return _baudios; }
    int bitsDatos() const { return _bitsDatos; }
    int bitsParada() const { return _bitsParada; }
    Paridad paridad() const { return _paridad; }

    // Por qué no abrió la última vez (vacío si abrió).
    const QString& errorApertura() const { return _errorApertura; }

    bool open() override;
    void close() override;
    bool isOpen() const override { return _puerto != nullptr; }
    LecturaPuerto read(int cantidad, int timeoutMs) override;
    EscrituraPuerto write(const QByteArray& bytes, int timeoutMs) override;
    void flush() override;

    std::chrono::microseconds silencioEntreTramas() const override;
    std::chrono::microseconds ultimoTrafico() const override { return _ultimoTrafico; }
    std::chrono::microseconds ahora() const override;
    void esperarHasta(std::chrono::microseconds instante) override;

private:
    // Un paso de espera: atiende las órdenes del trabajador; false (y el puerto cerrado) si lo abandonaron.
    bool atenderTrabajador();
    // Una espera de lectura, de un paso como mucho, que no se pasa de `limite` (ahora es `t`).
    void esperarLecturaHasta(std::chrono::microseconds limite, std::chrono::microseconds t);

    const QString _nombre;
    const int _baudios;
    const int _bitsDatos = 8;
    const int _bitsParada = 1;
    const Paridad _paridad;
    const Reloj* _reloj;
    Fabrica _fabrica;
    std::unique_ptr<PuertoSerie> _puerto;
    RegistroPuertosBus::Marca _abandonado;
    QString _errorApertura;
    std::chrono::microseconds _ultimoTrafico{std::chrono::microseconds::min()};
};
