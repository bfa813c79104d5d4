#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include <QDate>
#include <QList>
#include <QMap>

// Los vencimientos del calendario de la planificación, sin widgets: un fin de garantía y uno de
// mantenimiento por instalación, agrupados por día, y los próximos.
namespace VencimientosCalendario {

enum class TipoVencimiento
{
    garantia,
    mantenimiento
};

struct VencimientoEvent
{
    Tarjeta tarjeta;
    TipoVencimiento tipo = TipoVencimiento::garantia;
    QDate fecha; // día local
};

using EventosPorDia = QMap<QDate, QList<VencimientoEvent>>;

// El día local (año, mes y día en la zona de la propia fecha; UTC si es UTC).
APP_EXPORT QDate normalize(const QDateTime& fecha);

// Sin las de baja: garantía a 730 días de la puesta en marcha (si no está pendiente) y mantenimiento a 365
// de la renovación (activado y sin renovación pendiente). Cada día en el orden en que se añadieron.
APP_EXPORT EventosPorDia buildEventosMap(const QList<Tarjeta>& tarjetas);

// Los de hoy en adelante, del más cercano al más lejano, como mucho 30.
APP_EXPORT QList<VencimientoEvent> proximosVencimientos(const EventosPorDia& eventos, const QDateTime& ahora);

// Días enteros de 24 h desde la medianoche local de hoy hasta el día del evento, truncados hacia cero.
APP_EXPORT int diasRestantes(const QDate& fecha, const QDateTime& ahora);

// "Vencido hace 3 días", "Vence hoy", "En 1 día", "En 45 días".
APP_EXPORT QString etiquetaDias(int dias);

// "Marzo 2025": "MMMM yyyy" en es_ES con la primera letra en mayúscula.
APP_EXPORT QString formatearTitulo(const QDate& fecha);

} // namespace VencimientosCalendario
