#pragma once

#include "app_export.h"

#include "HistorialCortes.h"
#include "MuestrasConexion.h"
#include "ResultadoConexion.h"

#include <QDateTime>

class ElementoConexion;

// Lo que enseña un elemento de conexión de muestra (editor, vistas previas): un resultado, sus tiempos y
// su historial de cortes, hechos a partir de `ahora`. Para toda la instalación, catorce equipos con dos sin
// conexión; para un equipo, ese equipo probado y algo lento.
struct APP_EXPORT DatosMuestraConexion
{
    HistorialCortes historial;
    MuestrasConexion muestras;
    ResultadoConexion resultado;

    static DatosMuestraConexion de(const ElementoConexion& elemento, const QDateTime& ahora);
};
