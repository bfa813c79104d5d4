#pragma once

#include <QDateTime>

// Un punto de una serie histórica: instante (UTC) y valor.
struct PuntoGrafica
{
    QDateTime fecha;
    double valor = 0;

    bool operator==(const PuntoGrafica& otro) const { return fecha == otro.fecha && valor == otro.valor; }
};
