/*
 * Converts between UTC instants and the simulated cloud's wall-clock text, both directions sharing
 * one rule for the summer and winter offset.
 */
#include "ZonaCet.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace ZonaCetInterno {

QDateTime ultimoDomingoALaUna(int anio, int mes)
{
    const QDate ultimo = QDate(anio, mes, 1).addMonths(1).addDays(-1);
    // dayOfWeek() is 7 on Sunday, so % 7 leaves a closing Sunday where it is. March 2025 ends on a
    // Monday: 1 % 7 = 1 day back gives Sunday the 30th.
    return QDateTime(ultimo.addDays(-(ultimo.dayOfWeek() % 7)), QTime(1, 0), QTimeZone::utc());
}

qint64 desfaseSegundos(const QDateTime& utc)
{
    const int anio = utc.date().year();
    const bool verano = utc >= ultimoDomingoALaUna(anio, 3) && utc < ultimoDomingoALaUna(anio, 10);
    return verano ? 7200 : 3600;
}

} // namespace ZonaCetInterno

QString ZonaCet::textoPared(const QDateTime& instante)
{
    const QDateTime utc = instante.toUTC();
    return utc.addSecs(ZonaCetInterno::desfaseSegundos(utc)).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QDateTime ZonaCet::desdeTextoPared(const QString& texto)
{
    QDateTime campos = QDateTime::fromString(texto.trimmed(), u"yyyy-MM-dd HH:mm:ss"_s);
    if (!campos.isValid())
        campos = QDateTime::fromString(texto.trimmed(), Qt::ISODate);
    if (!campos.isValid())
        return {};
    const QDateTime u(campos.date(), campos.time(), QTimeZone::utc());
    return u.addSecs(-ZonaCetInterno::desfaseSegundos(u));
}
