#pragma once

#include "Diagrama/Documento/Diagrama.h"

#include <QPointF>

// Cómo se ve una pantalla en un instante de su transición: desplazamiento en fracciones de su propio
// ancho y alto (positivo: a la derecha y abajo), escala alrededor de su centro y opacidad.
struct FotogramaTransicion
{
    QPointF desplazamiento;
    double escala = 1;
    double opacidad = 1;

    bool operator==(const FotogramaTransicion&) const = default;
};

// Transición de una pantalla para el valor `animacion` de su animación (de 0 a 1 para la que entra,
// de 1 a 0 para la que sale); `atras` invierte los sentidos.
FotogramaTransicion transicionPantalla(TransicionPantallas tipo, double animacion, bool entrante, bool atras);

// Duración de la transición del documento: la de su velocidad, 0 con `ninguna`.
int duracionTransicion(TransicionPantallas tipo, VelocidadTransicion velocidad);

// Una transición en curso sobre el reloj del proyecto: la que entra con una cúbica de salida, la que
// sale con una cúbica de entrada, como el conmutador del visor.
class TransicionEnCurso
{
public:
    TransicionEnCurso(TransicionPantallas tipo, VelocidadTransicion velocidad, bool atras, qint64 inicioMs);

    int duracionMs() const { return _duracionMs; }
    // Fracción de tiempo pasada, 0…1.
    double progreso(qint64 ahoraMs) const;
    bool terminada(qint64 ahoraMs) const { return progreso(ahoraMs) >= 1; }
    FotogramaTransicion entrante(qint64 ahoraMs) const;
    FotogramaTransicion saliente(qint64 ahoraMs) const;

private:
    TransicionPantallas _tipo;
    bool _atras;
    qint64 _inicioMs;
    int _duracionMs;
};
