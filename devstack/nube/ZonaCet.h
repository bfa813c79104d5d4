#pragma once

#include <QDateTime>

// Hora de pared centroeuropea del cloud simulado: +1 h en invierno, +2 h desde el último domingo de
// marzo a las 01:00 UTC hasta el último domingo de octubre a las 01:00 UTC.
namespace ZonaCet {

// Instante UTC -> texto de pared "yyyy-MM-dd HH:mm:ss".
QString textoPared(const QDateTime& utc);
// Texto de pared -> instante UTC; inválido si el texto no es una fecha.
QDateTime desdeTextoPared(const QString& texto);

} // namespace ZonaCet
