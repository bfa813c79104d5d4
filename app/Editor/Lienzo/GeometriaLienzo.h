#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Marco.h"
#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <QTransform>

#include <array>
#include <functional>
#include <optional>

// Cuentas del lienzo del editor, sin widgets: la escala de la hoja, el paso de la rueda, el marco que da
// un asa, las asas de un marco girado y lo que coge la banda de selección. Todo en coordenadas de la
// pantalla del diagrama salvo lo que dice estar en píxeles.
namespace GeometriaLienzo {

// Margen alrededor de la hoja, en píxeles, a cada lado.
inline constexpr double margen = 32;
inline constexpr double zoomMinimo = 0.25;
inline constexpr double zoomMaximo = 4;
inline constexpr double pasoRueda = 1.1;
// Lado de un asa y de su marca, en píxeles.
inline constexpr double ladoAsa = 22;
inline constexpr double marcaAsa = 11;

// Píxeles por unidad con el zoom 1: la pantalla cabe en el área menos los márgenes, entre 0.05 y 10.
APP_EXPORT double ajuste(QSizeF area, QSizeF pantalla);
// El zoom que pide un paso de la rueda (`dy` > 0: hacia abajo, se aleja); nada si los límites no lo dejan
// cambiar.
APP_EXPORT std::optional<double> zoomRueda(double zoom, double dy);

// Las ocho asas en su orden: (−1, −1), (0, −1), (1, −1), (−1, 0), (1, 0), (−1, 1), (0, 1), (1, 1).
struct Asa
{
    int x = 0;
    int y = 0;
    bool operator==(const Asa&) const = default;
};
APP_EXPORT const std::array<Asa, 8>& asas();
// La caja exterior del marco de selección sin girar (el giro va alrededor de su centro, el del marco).
APP_EXPORT QRectF cajaExterior(const Marco& marco, double escala);
// El cuadrado de un asa en coordenadas de la caja exterior.
APP_EXPORT QRectF cuadradoAsa(const Marco& marco, Asa asa, double escala);
// De la pantalla a las coordenadas de la caja exterior (deshace el giro).
APP_EXPORT QTransform aCajaExterior(const Marco& marco, double escala);
// El asa bajo el punto (coordenadas de la pantalla), o nada.
APP_EXPORT std::optional<Asa> asaEn(const Marco& marco, QPointF punto, double escala);

// El marco que propone un asa desde `inicio` con el puntero movido `d` (unidades de la pantalla, en los
// ejes de la pantalla): el desplazamiento llevado a los ejes del elemento, lados de al menos 8, la
// proporción en una esquina con Mayúsculas, el asa opuesta quieta en pantalla y números enteros.
APP_EXPORT Marco redimensionado(const Marco& inicio, Asa asa, QPointF d, bool proporcion);

// La selección que deja una banda: `base` más los elementos conocidos, no escondidos en otra hoja, cuyo
// marco sin girar corta la banda con área positiva (los bloqueados también).
APP_EXPORT QStringList seleccionBanda(const PantallaDiagrama& pantalla, const QRectF& banda,
                                      const QStringList& base,
                                      const std::function<bool(const ElementoDiagrama&)>& enOtraHoja);

} // namespace GeometriaLienzo
