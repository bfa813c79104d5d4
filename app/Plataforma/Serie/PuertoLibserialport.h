/*
 * Declares a serial port that owns a libserialport handle and two event sets, all of them null
 * while it is closed.
 */
#pragma once

#include "PuertoSerie.h"

// Forward declarations keep libserialport.h out of the files that include this header.
struct sp_port;
struct sp_event_set;

// Un puerto serie del sistema por libserialport.
class PuertoLibserialport final : public PuertoSerie
{
public:
    explicit PuertoLibserialport(QString nombre);
    ~PuertoLibserialport() override;

    bool abrir(int baudios, Paridad paridad) override;
    void cerrar() override;
    bool abierto() const override { return _puerto != nullptr; }
    int bytesEsperando() override;
    int leer(char* destino, int maximo) override;
    int escribir(const char* origen, int longitud) override;
    void vaciar() override;
    void esperarLectura(int ms) override;
    void esperarEscritura(int ms) override;
    QString error() const override { return _error; }

private:
    void anotarError();
    void esperar(int ms, sp_event_set* eventos);

    QString _nombre;
    sp_port* _puerto = nullptr;
    // If a set could not be created it stays null, and the matching wait returns at once.
    sp_event_set* _lectura = nullptr;
    sp_event_set* _escritura = nullptr;
    QString _error;
};
