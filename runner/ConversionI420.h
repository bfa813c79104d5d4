#pragma once

#include <cstdint>

// RGBA de rango completo a I420 de rango limitado con la matriz BT.709 (la de la alta definición), el
// croma como la media de cada bloque de 2 × 2. Filas de `desde` a `hasta` (pares salvo la última del
// fotograma); el croma de la fila par y se escribe en la fila y / 2 de sus planos. Sin reservas de
// memoria, se puede llamar por franjas desde varios hilos a la vez.
namespace ConversionI420 {

struct Planos
{
    std::uint8_t* y = nullptr;
    int zancadaY = 0;
    std::uint8_t* u = nullptr;
    int zancadaU = 0;
    std::uint8_t* v = nullptr;
    int zancadaV = 0;
};

void convertir(const std::uint8_t* rgba, int zancadaRgba, int ancho, int alto, int desde, int hasta,
               const Planos& destino);

} // namespace ConversionI420
