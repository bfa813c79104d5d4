#pragma once

#include "app_export.h"

#include "CapaIcono.h"
#include "Forma.h"

#include <QList>
#include <QRgb>

// Termómetro, agua en movimiento, gota y las marcas de consigna que comparten varios iconos.
namespace PiezasIcono {

// Hacia dónde va la magnitud respecto de su consigna.
enum class Rumbo
{
    enConsigna,
    sube,
    baja,
};

struct Liquido
{
    QRgb claro{};
    QRgb oscuro{};
};

// Las 17 capas del termómetro de eje x: escala, tubo, bulbo, cuello, ánima, la columna cuya cima está en
// `nivel` y va `recorrido` y vuelve cada 3,2 s (negativo hacia arriba), el líquido del bulbo que late y
// los dos reflejos.
APP_EXPORT QList<PunteroCapa> termometro(double nivel, Liquido liquido, double recorrido, double x,
                                         bool escalaIzquierda = false, double latido = 0.07,
                                         double periodoLatido = 3.2);
// Línea discontinua de la consigna de (x0, y) a (x1, y) y su puntero, que late cuando se está en ella.
APP_EXPORT QList<PunteroCapa> marcaConsigna(bool enConsigna, double x0, double x1, double y);
// Tres galones en x que suben (color `subida`) o bajan (`caida`); invisibles y quietos en consigna.
APP_EXPORT PunteroCapa flechasConsigna(QRgb caida, Rumbo rumbo, QRgb subida, double x);
// El agua: dos olas que se deslizan en sentidos opuestos y tres burbujas, con la superficie en `superficie`.
APP_EXPORT PunteroCapa agua(QRgb fondo, QRgb frente, double superficie);
// Ola cerrada de amplitud a que se repite cada 40 sobre y = 0, con el cuerpo debajo.
APP_EXPORT Forma ola(double amplitud);
// La gota grande, con la punta en (50, 5) y el fondo en y 93.
APP_EXPORT Forma gota();

} // namespace PiezasIcono
