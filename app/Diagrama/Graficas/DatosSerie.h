#pragma once

#include "Dravium/PuntoGrafica.h"

#include <QList>
#include <QString>

// Los datos de una serie tal como los reciben las vistas de la gráfica: sus puntos en orden de tiempo y
// su unidad (vacía si no tiene).
struct DatosSerie
{
    QList<PuntoGrafica> puntos;
    QString unidad;

    bool operator==(const DatosSerie& otra) const = default;
};
