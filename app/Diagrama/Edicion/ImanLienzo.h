#pragma once

#include "app_export.h"

#include <QHashFunctions>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>

// Imanes del lienzo del editor: al arrastrar o redimensionar, la caja se pega a los bordes y centros de
// las otras cajas y de la pantalla (guías inteligentes) y, si no, a la cuadrícula. Funciones puras en
// coordenadas de pantalla del diagrama.

// Una línea guía que dibuja el lienzo: vertical (una x pegada) u horizontal (una y pegada), en
// `posicion`, de `desde` a `hasta` por el otro eje.
struct APP_EXPORT GuiaLienzo
{
    bool vertical = false;
    double posicion = 0;
    double desde = 0;
    double hasta = 0;
    bool operator==(const GuiaLienzo&) const = default;
};

APP_EXPORT size_t qHash(const GuiaLienzo& guia, size_t semilla = 0) noexcept;

struct APP_EXPORT ResultadoIman
{
    QPointF desplazamiento;
    QList<GuiaLienzo> lineas;

    // Sin imán: desplazamiento nulo y sin líneas.
    static const ResultadoIman& ninguno();
    bool operator==(const ResultadoIman&) const = default;
};

// `caja`: la unión de los marcos arrastrados en la posición propuesta; `paso`: el de la cuadrícula si
// está activa; `otras`: las cajas de los demás elementos, en su orden.
APP_EXPORT ResultadoIman imanMover(const QRectF& caja, std::optional<double> paso, bool guias,
                                   const QRectF& pantalla, const QList<QRectF>& otras, double umbral);

// `signoX` < 0 mueve el borde izquierdo, > 0 el derecho, 0 ninguno; `signoY` igual con arriba y abajo.
// Una caja que quedaría por debajo de 8 de ancho o de alto se devuelve tal cual, sin guías.
APP_EXPORT std::pair<QRectF, QList<GuiaLienzo>> imanRedimensionar(int signoX, int signoY, const QRectF& caja,
                                                                  std::optional<double> paso, bool guias,
                                                                  const QRectF& pantalla, double umbral,
                                                                  const QList<QRectF>& otras);

namespace ImanLienzo {
// Umbral del imán en píxeles de pantalla (se divide por el zoom del lienzo).
inline constexpr double umbralPixeles = 7.0;
// Lado mínimo de una caja redimensionada.
inline constexpr double ladoMinimo = 8.0;
} // namespace ImanLienzo
