#include "ZonaHorariaCloud.h"

#include <QTimeZone>

namespace ZonaHorariaCloudInterno {

qint64 desfaseSegundos(const QDateTime& utc)
{
    return ZonaHorariaCloud::enHorarioVerano(utc) ? 7200 : 3600;
}

QDateTime utcConCampos(const QDate& fecha, const QTime& hora)
{
    return QDateTime(fecha, QTime(hora.hour(), hora.minute(), hora.second()), Qt::UTC);
}

} // namespace ZonaHorariaCloudInterno

QDateTime ZonaHorariaCloud::ultimoDomingoALaUna(int anio, int mes)
{
    // Día 0 del mes siguiente: el último día de este mes.
    const QDate ultimo = QDate(anio, 1, 1).addMonths(mes).addDays(-1);
    const QDate domingo = ultimo.addDays(-(ultimo.dayOfWeek() % 7));
    return QDateTime(domingo, QTime(1, 0), Qt::UTC);
}

bool ZonaHorariaCloud::enHorarioVerano(const QDateTime& instante)
{
    const QDateTime t = instante.toUTC();
    const int anio = t.date().year();
    return t >= ultimoDomingoALaUna(anio, 3) && t < ultimoDomingoALaUna(anio, 10);
}

QDateTime ZonaHorariaCloud::desdeZonaCloud(const QDateTime& pared)
{
    const QDateTime u = ZonaHorariaCloudInterno::utcConCampos(pared.date(), pared.time());
    return u.addSecs(-ZonaHorariaCloudInterno::desfaseSegundos(u));
}

QDateTime ZonaHorariaCloud::enZonaCloud(const QDateTime& instante)
{
    // Con el desfase del cloud como zona: los campos son la hora de pared y el instante sigue siendo el
    // mismo, sin depender de la zona del ordenador.
    const QDateTime u = instante.toUTC();
    const qint64 desfase = ZonaHorariaCloudInterno::desfaseSegundos(u);
    const QDateTime w = u.addSecs(desfase);
    const QTime hora = w.time();
    return QDateTime(w.date(), QTime(hora.hour(), hora.minute(), hora.second()),
                     QTimeZone(static_cast<int>(desfase)));
}
