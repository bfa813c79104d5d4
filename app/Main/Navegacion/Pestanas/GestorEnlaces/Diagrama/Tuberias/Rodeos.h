#pragma once

#include "app_export.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rodeos ortogonales de un tramo alrededor de cajas: búsqueda A* sobre una rejilla no uniforme
// hecha con los bordes de las cajas cercanas; cada cambio de dirección cuesta 70 unidades de largo.
// Las respuestas se recuerdan entre llamadas y pantallas (solo hilo de la interfaz).

// Caja alineada con los ejes, en unidades de pantalla.
struct Caja
{
    double izquierda = 0;
    double arriba = 0;
    double derecha = 0;
    double abajo = 0;
};

// Un obstáculo preparado una vez por pantalla: su caja, la ensanchada 24 unidades y el texto de esta
// para la clave de la memoria.
struct CajaRodeo
{
    Caja caja;
    Caja ensanchada;
    std::string clave;
};

APP_EXPORT CajaRodeo cajaRodeo(const QRectF& obstaculo);

// Puntos intermedios del rodeo de p a q (sin p ni q), o nada: no hace falta, no hay camino o la
// rejilla pasaría de 30000 nodos. Las direcciones son vectores de eje (`enEje`) o nada.
APP_EXPORT std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                                std::optional<QPointF> dirFin,
                                                const QList<QRectF>& obstaculos);
APP_EXPORT std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                                std::optional<QPointF> dirFin,
                                                const std::vector<const CajaRodeo*>& obstaculos);

// Camino de `inicio` a `fin` por la rejilla (columnas y filas ascendentes) sin entrar en las cajas,
// saliendo según `dirInicio` y llegando contra `dirFin`; nada si no hay.
APP_EXPORT std::optional<QList<QPointF>> caminoEnRejilla(const std::vector<double>& columnas,
                                                         const std::vector<double>& filas,
                                                         const std::vector<Caja>& cajas, QPointF inicio,
                                                         QPointF fin, std::optional<QPointF> dirInicio,
                                                         std::optional<QPointF> dirFin);

// Memoria de rodeos: entradas guardadas, vaciarla, y búsquedas en rejilla hechas desde el arranque.
APP_EXPORT std::size_t entradasCacheRodeos();
APP_EXPORT void vaciarCacheRodeos();
APP_EXPORT std::uint64_t busquedasEnRejilla();
