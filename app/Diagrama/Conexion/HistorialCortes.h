#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// Un corte: desde su inicio hasta su fin (nada mientras sigue abierto).
struct APP_EXPORT CorteConexion
{
    QDateTime inicio;
    std::optional<QDateTime> fin;

    bool operator==(const CorteConexion&) const = default;
};

// Los cortes de una instalación en los últimos días, por equipo de la comprobación. Registro inmutable.
struct APP_EXPORT HistorialCortes
{
    // Largo de la ventana en días (1 a 30).
    int dias = 7;
    // Fin de la ventana: cuándo se leyó (UTC).
    QDateTime hasta;
    // Por uuid de equipo, sus cortes en el orden de las alarmas.
    QHash<QString, QList<CorteConexion>> cortes;

    bool operator==(const HistorialCortes&) const = default;

    // Inicio de la ventana: `hasta` menos `dias` días de 24 horas.
    QDateTime desde() const;
    // Tiempo cubierto por esos cortes dentro de la ventana, los solapados contados una vez.
    std::chrono::microseconds caido(const QList<CorteConexion>& lista) const;
};
