#pragma once

#include <QImage>
#include <QRectF>

#include <limits>

class QPainter;

// Insignia del candado de un elemento con contraseña: cerrado, un disco blanco con sombra y el candado
// (0.58 del diámetro); abierto, nada. El paso de uno a otro funde en 300 ms, lineal en los dos sentidos.
class CandadoBoton
{
public:
    static constexpr qint64 duracionFundidoMs = 300;

    // Lo que se ve en ese instante (0 abierto, 1 cerrado); el primer valor no funde.
    void fijar(bool cerrado, qint64 ahoraMs);
    double visibilidad(qint64 ahoraMs) const;
    bool fundiendo(qint64 ahoraMs) const;
    // Pinta la insignia en `caja` (el disco de su diámetro) con la visibilidad de ese instante.
    void pintar(QPainter& pintor, const QRectF& caja, qint64 ahoraMs);

private:
    bool _conValor = false;
    bool _cerrado = false;
    double _desde = 0;
    qint64 _inicioMs = std::numeric_limits<qint64>::min() / 2;
    // Sombra desenfocada una vez por diámetro en píxeles.
    QImage _sombra;
    double _diametroSombra = 0;
};
