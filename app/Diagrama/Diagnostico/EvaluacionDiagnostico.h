#pragma once

#include "app_export.h"

#include "ModeloDiagnostico.h"

#include "Dravium/Alarma.h"
#include "Dravium/PuntoGrafica.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

// Lo que se sabe de un equipo para evaluar su ficha, todo por número de parámetro de biblioteca (nunca por
// los ids del equipo): valores actuales, la alarma abierta de cada parámetro, el histórico de los parámetros
// vigilados (puntos en orden de tiempo) y las alarmas recientes, abiertas o cerradas.
struct APP_EXPORT DatosEquipoDiagnostico
{
    QString equipo;
    QHash<qint64, double> valores;
    QHash<qint64, Alarma> alarmasActivas;
    QHash<qint64, QList<PuntoGrafica>> series;
    QHash<qint64, QList<Alarma>> historialAlarmas;
};

// Una regla que se cumple en un equipo, con una evidencia por condición cumplida (en su orden), el
// comienzo más antiguo de las alarmas que la hicieron cumplirse y los valores actuales del equipo.
struct APP_EXPORT DiagnosticoActivo
{
    ReglaDiagnostico regla;
    QString equipo;
    QStringList evidencias;
    std::optional<QDateTime> desde;
    QHash<qint64, double> valores;

    bool operator==(const DiagnosticoActivo&) const = default;
};

// Lo que da una pasada por la instalación: los diagnósticos de todos los equipos comprobados, cuántos
// equipos se comprobaron (los que tienen ficha con alguna regla activa) y cuántas reglas activas se
// evaluaron.
struct APP_EXPORT ResultadoDiagnostico
{
    QList<DiagnosticoActivo> diagnosticos;
    int equipos = 0;
    int reglas = 0;

    bool operator==(const ResultadoDiagnostico&) const = default;
};

// Aplica las reglas activas de la ficha a los datos del equipo en el instante `ahora` (UTC). `verAlarmas`
// falso deja fuera los textos de alarmas, sin cambiar qué se cumple. Resultado ordenado por gravedad y
// certeza; los empates guardan el orden de las reglas. La serie de cada parámetro se recorre una vez, aunque
// la vigilen varias condiciones con ventanas distintas.
APP_EXPORT QList<DiagnosticoActivo> evaluarDiagnosticos(const FichaDiagnostico& ficha,
                                                        const DatosEquipoDiagnostico& datos, bool verAlarmas,
                                                        const QDateTime& ahora);

// Orden estable de los resultados: crítico antes que aviso antes que informativo y, dentro, seguro antes
// que probable antes que posible.
APP_EXPORT void ordenarDiagnosticos(QList<DiagnosticoActivo>& diagnosticos);

// "Ahora", "En la última hora" o "En las últimas N h".
APP_EXPORT QString textoVentana(int minutos);
// Las ventanas que ofrece el editor, en minutos.
inline constexpr int ventanasDiagnostico[] = {0, 60, 120, 360, 720, 1440, 2880};
// "menos de 1 min", "N min", "N h", "N h M min", "1 día", "N días".
APP_EXPORT QString duracionDiagnostico(qint64 minutos);
// Minutos enteros (truncados) de `desde` a `hasta`.
APP_EXPORT qint64 minutosEntre(const QDateTime& desde, const QDateTime& hasta);
