#pragma once

#include "GeometriaAnillo.h"
#include "Rectangulo.h"
#include "UnionHuecos.h"

#include <QList>

#include <cmath>
#include <cstdint>
#include <optional>

// Geometría de los huecos de un contenedor, en coordenadas del lienzo. Funciones puras: lo que dan solo
// depende de sus argumentos (mejoresColumnas recuerda sus últimas respuestas en cada hilo).

// v al entero más cercano, las mitades lejos del cero: lo mismo que std::round (también con -0.0, NaN
// e infinitos), sin llamar a la biblioteca matemática, que sin SSE4.1 no tiene una instrucción y
// se llamaría en cada celda.
inline double redondeado(double v)
{
    // Desde 2^52 todo double es entero; NaN e infinitos quedan como están.
    if (!(std::abs(v) < 4503599627370496.0))
        return v;
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    const double resto = v - t; // exacto: la parte fraccionaria de un double es un double
    if (resto >= 0.5)
        return t + 1.0;
    if (resto <= -0.5)
        return t - 1.0;
    return std::copysign(t, v);
}

// Celdas de una rejilla de `huecos` (1..48) en el área, numeradas por filas desde arriba a la izquierda.
QList<Rectangulo> rectsHuecos(const Rectangulo& area, int huecos, std::optional<int> columnas = std::nullopt,
                              double separacion = 20.0, double margen = 24.0);
// Añade las mismas celdas al final de `salida`.
void anadirRectsHuecos(QList<Rectangulo>& salida, const Rectangulo& area, int huecos,
                       std::optional<int> columnas, double separacion, double margen);

// Columnas (1..n) cuyas celdas más se acercan a 2.2 de ancho por alto sin dejar muchas vacías.
int mejoresColumnas(int n, double ancho, double alto, double separacion);

// Resultado de unir celdas: para cada celda absorbida, la que representa al hueco unido (-1 en las
// demás; vacío sin uniones), y el rectángulo de cada celda en orden.
struct CeldasUnidas
{
    QList<int> absorcion;
    QList<Rectangulo> rects;

    std::optional<int> absorbidaPor(int celda) const
    {
        if (celda < 0 || celda >= absorcion.size() || absorcion[celda] < 0)
            return std::nullopt;
        return absorcion[celda];
    }
};
CeldasUnidas unirCeldas(const QList<Rectangulo>& celdas, const QList<UnionHuecos>& uniones);
// Aplica las uniones sobre las celdas [inicio, inicio + n) de `rects`; `absorcion` recibe los índices
// locales (se deja vacía cuando ninguna unión vale).
void unirCeldasEn(QList<Rectangulo>& rects, qsizetype inicio, qsizetype n, const QList<UnionHuecos>& uniones,
                  QList<int>* absorcion);

// Índices ascendentes de las celdas cuyo centro cae en la caja crecida 0.5 por cada lado (izquierda
// y arriba incluidas, derecha y abajo no).
QList<int> celdasEn(const QList<Rectangulo>& celdas, const Rectangulo& caja);
// Caja que abarca las celdas dadas.
Rectangulo cajaDe(const QList<Rectangulo>& celdas, const QList<int>& indices);

GeometriaAnillo geometriaAnillo(const Rectangulo& area, bool huecoCentral, bool donut, int huecos,
                                double tamanoHuecos, double grosorDonut, double margen, double separacion);
QList<Rectangulo> rectsAnillo(const GeometriaAnillo& g);
void anadirRectsAnillo(QList<Rectangulo>& salida, const GeometriaAnillo& g);

// Lista de uniones tras unir las celdas locales i y j, creciendo el bloque hasta que sea un rectángulo
// de huecos enteros. Devuelve la lista dada cuando nada cambia.
QList<UnionHuecos> uniendo(const QList<Rectangulo>& celdas, const QList<UnionHuecos>& uniones, int i, int j);
