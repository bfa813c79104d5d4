#pragma once

// La colocación de las tarjetas de las cuadrículas del editor (el selector de iconos, el menú de insertar):
// filas de `columnas` tarjetas del mismo ancho, que llenan el ancho menos los márgenes y se separan por
// `separacion` en las dos direcciones. Con grupos, cada grupo que tiene tarjetas empieza en una fila nueva
// bajo su título, en el orden de los grupos; sin ellos, todas en su orden.

#include "app_export.h"

#include <QList>
#include <QRectF>
#include <QStringList>

struct MedidasFlujo
{
    double margenLado = 16;
    double margenArriba = 2;
    double margenAbajo = 16;
    double separacion = 10;
    double altoTarjeta = 0;
    double altoTitulo = 0;
};

struct TituloFlujo
{
    QString grupo;
    // Cuántas tarjetas lleva.
    int tarjetas = 0;
    QRectF caja;
};

struct FlujoTarjetas
{
    // La caja de cada tarjeta, en su orden; nula la de una tarjeta sin grupo cuando los hay.
    QList<QRectF> cajas;
    QList<TituloFlujo> titulos;
    // Hasta el margen de abajo.
    double alto = 0;
};

// `grupoDe`: el grupo de cada tarjeta (ignorado sin `grupos`).
APP_EXPORT FlujoTarjetas colocarFlujo(double ancho, int columnas, const QStringList& grupoDe,
                                      const QStringList& grupos, const MedidasFlujo& medidas);
