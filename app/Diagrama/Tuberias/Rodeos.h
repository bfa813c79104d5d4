#pragma once

#include "app_export.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>
#include <memory>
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

// Los bordes de las cajas ensanchadas de un conjunto de obstáculos, ascendentes: ordenados una vez,
// las columnas y filas de cada tramo salen de ellos sin ordenar otra vez.
struct BordesRodeo
{
    std::vector<double> columnas;
    std::vector<double> filas;
};

// Un obstáculo preparado una vez por pantalla: su caja, la ensanchada 24 unidades y el texto de esta
// para la clave de la memoria (compartido entre copias) con su resumen; con `bordes`, el sitio de sus
// bordes izquierdo y derecho en las columnas y de los de arriba y abajo en las filas.
struct CajaRodeo
{
    Caja caja;
    Caja ensanchada;
    std::shared_ptr<const std::string> clave;
    std::size_t resumenClave = 0;
    const BordesRodeo* bordes = nullptr;
    std::array<std::uint32_t, 2> columnas{};
    std::array<std::uint32_t, 2> filas{};
};

APP_EXPORT CajaRodeo cajaRodeo(const QRectF& obstaculo);
// Ordena los bordes de `cajas` en `bordes` y apunta cada caja a los suyos. `bordes` no se mueve
// mientras se usen las cajas.
APP_EXPORT void ordenarBordes(std::vector<CajaRodeo>& cajas, BordesRodeo& bordes);

// Puntos intermedios del rodeo de p a q (sin p ni q), o nada: no hace falta, no hay camino o la
// rejilla pasaría de 30000 nodos. Las direcciones son vectores de eje (`enEje`) o nada.
APP_EXPORT std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                                std::optional<QPointF> dirFin,
                                                const QList<QRectF>& obstaculos);
APP_EXPORT std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                                std::optional<QPointF> dirFin,
                                                const std::vector<const CajaRodeo*>& obstaculos);

// Los obstáculos de un trazado de pantalla entera, numerados, con las cajas que cambiaron desde el
// conjunto anterior: un tramo respondido con aquel sabe, mirando solo esas, si las cajas de su área
// siguen igual. Se crean en orden, uno por trazado (solo hilo de la interfaz).
class APP_EXPORT ConjuntoRodeo
{
public:
    explicit ConjuntoRodeo(std::vector<const CajaRodeo*> cajas);
    const std::vector<const CajaRodeo*>& cajas() const { return _cajas; }
    std::uint64_t numero() const { return _numero; }
    // El número del conjunto anterior si de él a este cambiaron pocas cajas, o 0.
    std::uint64_t anterior() const { return _anterior; }
    // Las cajas (sin ensanchar) que cambiaron, en su sitio viejo y en el nuevo.
    const std::vector<Caja>& cambiadas() const { return _cambiadas; }

private:
    std::vector<const CajaRodeo*> _cajas;
    std::uint64_t _numero = 0;
    std::uint64_t _anterior = 0;
    std::vector<Caja> _cambiadas;
};

// Lo mismo que con la lista de sus cajas.
APP_EXPORT std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                                std::optional<QPointF> dirFin,
                                                const ConjuntoRodeo& obstaculos);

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
