#pragma once

#include <QtGlobal>

#include <limits>

// Respuesta de un elemento pulsable a la presión y al paso del puntero: escala 0.95 mientras se pulsa;
// si no, 1.03 con el puntero encima cuando se permite crecer (todo menos las tarjetas); si no, 1. Cada
// cambio se anima en 140 ms con una cúbica de salida desde la escala de ese instante.
class PulsableDiagrama
{
public:
    static constexpr qint64 duracionMs = 140;
    static constexpr double escalaPulsado = 0.95;
    static constexpr double escalaEncima = 1.03;

    explicit PulsableDiagrama(bool crecerEncima = true) : _crecerEncima(crecerEncima) {}

    bool pulsado() const { return _pulsado; }
    bool encima() const { return _encima; }
    void fijarPulsado(bool pulsado, qint64 ahoraMs) { cambiar(pulsado, _encima, ahoraMs); }
    void fijarEncima(bool encima, qint64 ahoraMs) { cambiar(_pulsado, encima, ahoraMs); }

    double escalaObjetivo() const;
    double escalaEn(qint64 ahoraMs) const;
    bool animando(qint64 ahoraMs) const { return ahoraMs - _inicioMs < duracionMs; }

private:
    void cambiar(bool pulsado, bool encima, qint64 ahoraMs);

    bool _crecerEncima;
    bool _pulsado = false;
    bool _encima = false;
    double _desde = 1;
    qint64 _inicioMs = std::numeric_limits<qint64>::min() / 2;
};
