#pragma once

#include "app_export.h"

#include "Simulador.h"

#include <QList>
#include <QString>
#include <QStringList>

// Lo puro del catálogo de simuladores: búsqueda sin tildes, grupos por equipo, columnas, sugerencias.
namespace CatalogoSimuladores {

// En minúsculas y sin marcas diacríticas (descompuesto en NFD, las marcas fuera).
APP_EXPORT QString plegar(const QString& texto);
// Los que casan con la búsqueda (recortada y plegada) en su nombre, equipo y descripción; todos si está
// vacía.
APP_EXPORT QList<Simulador> filtrar(const QList<Simulador>& lista, const QString& busqueda);

struct Grupo
{
    // El equipo en mayúsculas, u "OTROS" sin equipo.
    QString titulo;
    QList<Simulador> simuladores;
};
// Por equipo, en el orden del primero de cada uno; dentro, en el de la lista.
APP_EXPORT QList<Grupo> agrupar(const QList<Simulador>& lista);
// El título de un grupo: equipo en mayúsculas + " · " + cuántos.
APP_EXPORT QString cabecera(const Grupo& grupo);

// Columnas de la rejilla: la parte entera de (ancho − 2 × margen + 14) / 300, entre 1 y 5.
APP_EXPORT int columnas(double anchoLista, double margen);
// Los equipos distintos no vacíos de la lista, ordenados por sus códigos.
APP_EXPORT QStringList equiposConocidos(const QList<Simulador>& lista);
// Hasta 6 equipos conocidos que contienen el texto (recortado, en minúsculas) y no son él.
APP_EXPORT QStringList sugerencias(const QStringList& conocidos, const QString& texto);
// dd/mm/aaaa.
APP_EXPORT QString fecha(const QDateTime& momento);
// Lo que tarda en entrar la tarjeta de la posición dada: 380 ms + 45 ms por posición, hasta la 10.
APP_EXPORT int duracionEntradaMs(int posicion);

} // namespace CatalogoSimuladores
