#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Formulas/RangosDiagrama.h"
#include "Dravium/Alarma.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/SeveridadAlarma.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Reglas del historial de alarmas de un diagrama, sin vista (los rangos están en RangosDiagrama): las
// severidades de partida, el filtro, las alarmas de muestra y los textos de una fila.

// Las severidades que deja la política y, si el elemento nombra algunas, solo esas.
APP_EXPORT QSet<SeveridadAlarma> severidadesAlarmasIniciales(const ElementoAlarmas& elemento,
                                                             const PoliticaAlarmas& politica);
// Las alarmas que se muestran, de la más reciente a la más antigua (sin inicio, al final).
APP_EXPORT QList<Alarma> filtrarAlarmasDiagrama(const QList<Alarma>& alarmas,
                                                const std::optional<QDateTime>& desde,
                                                const ElementoAlarmas& elemento,
                                                const QSet<SeveridadAlarma>& seleccion,
                                                const PoliticaAlarmas& politica);
// Las cuatro alarmas de muestra respecto a `ahora` (UTC), repartidas entre los equipos del elemento.
APP_EXPORT QList<Alarma> alarmasMuestraDiagrama(const ElementoAlarmas& elemento, const QDateTime& ahora);

// Duración de una alarma cerrada con inicio; nada si le falta alguna hora.
APP_EXPORT std::optional<qint64> duracionAlarmaDiagrama(const Alarma& alarma);
// "8 min", "1 h 30 min" o "1 d 2 h" (unidades enteras, truncadas).
APP_EXPORT QString textoDuracionAlarmaDiagrama(qint64 segundos);
// Línea de detalle de una fila: el control (si el elemento no tiene justo un equipo) y la descripción del
// parámetro (si no repite el mensaje), unidos por " · ".
APP_EXPORT QString detalleFilaAlarma(const Alarma& alarma, const ElementoAlarmas& elemento);
