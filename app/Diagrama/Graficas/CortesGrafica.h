#pragma once

#include "app_export.h"

#include "Dravium/PuntoGrafica.h"

#include <QList>
#include <QSet>

#include <chrono>
#include <optional>

// Un tramo de una serie: llano (las lecturas seguidas) o puente (`corte`) sobre un hueco sin lecturas.
struct SegmentoGrafica
{
    bool corte = false;
    QList<PuntoGrafica> puntos;

    bool operator==(const SegmentoGrafica& otro) const = default;
};

// Huecos de una serie temporal: la separación típica es la mediana de los saltos (la mayor de las dos
// centrales si son pares); un salto de más de 1,8 veces la típica es un corte.
namespace CortesGrafica {

// Nada con menos de tres puntos o con típica cero. En microsegundos.
APP_EXPORT std::optional<std::chrono::microseconds> separacionTipica(const QList<PuntoGrafica>& puntos);
// Índices i (1..n−1) cuyo salto desde el punto anterior supera el umbral.
APP_EXPORT QSet<int> indicesDeCorte(const QList<PuntoGrafica>& puntos);
// Tramos llanos separados por puentes de tres puntos: el último antes del hueco, uno una separación
// típica antes del siguiente con el valor del anterior (un escalón) y el siguiente.
APP_EXPORT QList<SegmentoGrafica> tramosConCortes(const QList<PuntoGrafica>& puntos);

} // namespace CortesGrafica

using CortesGrafica::indicesDeCorte;
using CortesGrafica::separacionTipica;
using CortesGrafica::tramosConCortes;
