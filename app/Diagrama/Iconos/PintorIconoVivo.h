#pragma once

#include "app_export.h"

#include "EstadoIconoAnimado.h"

#include <QList>
#include <QPainterPath>
#include <QRgb>
#include <QSizeF>
#include <QTransform>

#include <optional>

class CacheFotogramasIcono;
class SpritesCapasIcono;
class QPainter;

// Un fotograma de un icono vivo pintado en (0, 0, tamaño): su cuadrado de 100 × 100 ajustado y
// centrado, la variante sola o, en un morfo, la mezcla de la que se deja con la nueva (capas
// compatibles interpoladas, las demás en fundido). Las fases avanzan con el paso desde el fotograma
// anterior. Con tinta, cada píxel toma ese color con su propia cobertura (en una capa aparte; en un
// destino vectorial, recoloreando).
struct FotogramaIcono
{
    const VarianteIcono* actual = nullptr;
    // Variante que se deja, o nula sin morfo.
    const VarianteIcono* saliente = nullptr;
    // Progreso suavizado del morfo (1: la actual sola).
    double progreso = 1;
    // Otra definición: fundido del icono entero.
    bool iconoCambiado = false;
    double tiempo = 0;
    std::optional<QRgb> tinta;
    bool vectorial = false;
};

APP_EXPORT void pintarFotogramaIcono(QPainter& pintor, QSizeF tamano, MotorIcono& motor,
                                     const FotogramaIcono& fotograma);
// Como el anterior, pero el fotograma sin morfo de una pintura de trama sale de la caché (o se pinta
// en ella): la imagen de las capas, sin el recorte del pintor, puesta en su píxel; las fases del
// motor quedan como si se hubiera pintado. `f.actual` es la variante del estado. Con `sprites`, cada capa
// que se mueve entera sin cambiar lo de dentro se pinta una vez en su imagen y se pone girada o desplazada
// (igual que pintada salvo en el suavizado de los bordes, que el filtro de la imagen ablanda un poco).
APP_EXPORT void pintarFotogramaIcono(QPainter& pintor, QSizeF tamano, EstadoIconoAnimado& estado,
                                     const FotogramaIcono& fotograma, CacheFotogramasIcono& cache,
                                     SpritesCapasIcono* sprites = nullptr);
// El fotograma del estado animado en su tiempo; con `cache`, por ella (y con `sprites`, por ellos).
APP_EXPORT void pintarIconoAnimado(QPainter& pintor, QSizeF tamano, EstadoIconoAnimado& estado,
                                   std::optional<QRgb> tinta = std::nullopt, bool vectorial = false,
                                   CacheFotogramasIcono* cache = nullptr,
                                   SpritesCapasIcono* sprites = nullptr);

// Corta el trazado en guiones de longitudes alternas (trazo, hueco...) desde `desplazamiento`, cada
// contorno por separado y desde su principio; los trazos son subtrazados abiertos. Mide los contornos
// aplanados en el espacio de `aDispositivo` (la finura de las curvas) pero en unidades del trazado.
// Con un total de 0.01 o menos, el trazado entero.
APP_EXPORT QPainterPath cortarGuiones(const QPainterPath& camino, const QList<double>& guiones,
                                      double desplazamiento, const QTransform& aDispositivo = {});
