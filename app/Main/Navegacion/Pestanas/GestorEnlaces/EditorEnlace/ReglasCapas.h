#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/CapaEnlace.h"

#include <QPointF>
#include <QSizeF>

// Lo que hacen con una capa las asas del editor de capas, en fracciones de la banda de la imagen: mover
// dentro de ella y redimensionar por un borde o por la esquina, sin bajar de 0,06 de la banda. Parten de
// la capa ya dentro de la banda (`CapaEnlace::limitada`): una guardada fuera de rango entra primero y luego
// se le aplican los límites, que así nunca se cruzan.
namespace ReglasCapas {

inline constexpr double tamanoMinimo = 0.06;

enum class Asa
{
    derecha,
    abajo,
    izquierda,
    arriba,
    // La bola de la esquina inferior derecha: derecha y abajo a la vez.
    esquina
};

// Mueve la capa `delta` píxeles en una banda de `banda` píxeles; sin banda, igual.
APP_EXPORT CapaEnlace mover(const CapaEnlace& capa, QPointF delta, QSizeF banda);
// Arrastra el asa `delta` píxeles: el borde contrario se queda donde estaba.
APP_EXPORT CapaEnlace redimensionar(const CapaEnlace& capa, Asa asa, QPointF delta, QSizeF banda);

} // namespace ReglasCapas
