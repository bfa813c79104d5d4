#pragma once

#include <QPointF>

// Disposición de una hoja en anillo o donut.
struct GeometriaAnillo
{
    QPointF centro;
    // Radio del círculo sobre el que están los centros de los huecos del anillo.
    double radio = 0.0;
    // Lado de cada hueco cuadrado del anillo.
    double lado = 1.0;
    // Huecos sobre el anillo (los de la hoja menos el central).
    int enAnillo = 0;
    bool conCentro = false;
    double ladoCentro = 0.0;
    // Radio del disco o anillo pintado: la mitad del lado menor del área.
    double radioExterior = 0.0;
    // Radio del agujero del donut (0 en un círculo).
    double radioInterior = 0.0;
};
