/*
 * Declares the PuertoSerie implementation that crearPuertoSerie picks for pseudoterminals; it
 * keeps the port name, a descriptor and the text that error() hands back.
 */
#pragma once

#include "PuertoSerie.h"

// Un pseudoterminal abierto por termios: libserialport no abre un pty (busca el nombre en sysfs).
class PuertoPseudoterminal final : public PuertoSerie
{
public:
    explicit PuertoPseudoterminal(QString nombre);
    ~PuertoPseudoterminal() override;

    bool abrir(int baudios, Paridad paridad) override;
    void cerrar() override;
    bool abierto() const override { return _fd >= 0; }
    int bytesEsperando() override;
    int leer(char* destino, int maximo) override;
    int escribir(const char* origen, int longitud) override;
    void vaciar() override;
    void esperarLectura(int ms) override;
    void esperarEscritura(int ms) override;
    QString error() const override { return _error; }

private:
    void anotarError(const char* operacion);

    QString _nombre;
    // Doubles as the open flag: abierto() counts 0 and above as open, so a closed port must hold a
    // negative value here.
    int _fd = -1;
    QString _error;
};
