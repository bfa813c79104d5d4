#pragma once

#include <QtGlobal>

#include <chrono>

class Reloj;

// El reloj de un vídeo: 30 huecos por segundo contados desde que arranca, sobre el reloj del proyecto.
// Cada fotograma se pinta a la hora del primer milisegundo de su hueco, así que un fotograma del hueco
// c es lo mismo que pintar de nuevo en esa hora.
//
//   hueco:      0        1        2        3
//   tiempo:  |--------|--------|--------|---   (33,3 ms cada uno)
//   hora:    0        34       67       100    (ms desde el arranque)
class RelojGrabacion
{
public:
    static constexpr int huecosPorSegundo = 30;
    using Us = std::chrono::microseconds;

    // Parado en 0.
    explicit RelojGrabacion(Reloj* reloj = nullptr);

    void iniciar();
    void detener();
    // A 0 y parado.
    void reiniciar();
    bool enMarcha() const { return _enMarcha; }
    Us transcurrido() const;
    // El hueco de ahora mientras corre; 0 parado.
    qint64 huecoActual() const;
    // Hora del proyecto (ms) a la que se pinta el hueco c de esta grabación.
    qint64 horaDeHueco(qint64 hueco) const;
    // La hora del proyecto en que cae `ahoraMs`, llevada al inicio de su hueco (lo que ve un fotograma
    // pintado ahora). Parado, la misma hora.
    qint64 horaCuantizada(qint64 ahoraMs) const;
    Reloj& reloj() const { return *_reloj; }

    // El hueco de un instante, los que cubre una duración (redondeando hacia arriba) y el primer
    // microsegundo de un hueco.
    static qint64 hueco(Us t);
    static qint64 huecosEn(Us t);
    static Us inicioHueco(qint64 hueco);

    // Bits por segundo de un vídeo de w × h píxeles: 0,15 bits por píxel y fotograma a 30 por segundo,
    // entre 2 y 60 millones.
    static qint64 bitrate(qint64 ancho, qint64 alto);
    // Lo que manda el vídeo como ancho y alto: el número par de debajo.
    static int par(int n) { return n & ~1; }

private:
    Reloj* _reloj;
    bool _enMarcha = false;
    // Origen en ms del reloj del proyecto mientras corre y lo acumulado antes.
    qint64 _origenMs = 0;
    qint64 _acumuladoMs = 0;
};
