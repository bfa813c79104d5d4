#pragma once

#include "BusModbus.h"

#include <QByteArray>

#include <chrono>
#include <deque>
#include <optional>

// El tiempo de la línea entre un maestro y el bus: lo que el maestro escribe viaja carácter a carácter a
// la velocidad de sus ajustes; una trama acaba tras 3,5 caracteres de silencio, y entonces el bus contesta
// (solo si la velocidad y la paridad del maestro son las suyas), tras el retardo del esclavo, con cada
// carácter a su tiempo de línea. Los instantes son de un reloj cualquiera, en microsegundos.
class LineaBus
{
public:
    using Us = std::chrono::microseconds;

    explicit LineaBus(BusModbus& bus) : _bus(bus) {}

    // En un pseudoterminal la paridad par no se ve desde el otro lado (par y ninguna se ven igual).
    void setParIgualANinguna(bool igual) { _parIgualANinguna = igual; }

    // El maestro escribió `bytes` en `ahora` con esos ajustes.
    void recibir(const QByteArray& bytes, Us ahora, const AjustesLinea& maestro);
    // Lo que le llega al maestro hasta `ahora` (cierra antes las tramas cuyo silencio pasó).
    QByteArray entregar(Us ahora);
    // Cuándo pasa algo: una trama que se cierra o un carácter que llega.
    std::optional<Us> proximoInstante() const;
    // Las tramas que el bus vio enteras (las pruebas miran la separación entre ellas).
    struct TramaVista
    {
        QByteArray bytes;
        Us inicio;
        Us fin;
    };
    const std::deque<TramaVista>& tramasVistas() const { return _vistas; }

private:
    bool coincide(const AjustesLinea& maestro) const;
    void cerrarSiToca(Us ahora);

    BusModbus& _bus;
    bool _parIgualANinguna = false;
    QByteArray _trama;
    Us _inicioTrama{0};
    Us _finUltimo{0};
    AjustesLinea _ajustesTrama;
    struct Caracter
    {
        char byte;
        Us llega;
    };
    std::deque<Caracter> _salida;
    std::deque<TramaVista> _vistas;
};
