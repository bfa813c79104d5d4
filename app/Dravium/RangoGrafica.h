/*
 * Wraps an enum so that a range can be passed, compared and switched on like a plain value while
 * carrying its own label and duration.
 */
#pragma once

#include "app_export.h"

#include <QList>
#include <QString>

#include <chrono>

// Rangos de tiempo de las gráficas de parámetros.
class APP_EXPORT RangoGrafica
{
public:
    enum Valor
    {
        tresHoras,
        unDia,
        unaSemana,
        dosSemanas,
        unMes,
        tresMeses,
    };

    constexpr RangoGrafica(Valor valor = tresHoras) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    static const QList<RangoGrafica>& valores();

    QString etiqueta() const;
    std::chrono::minutes duracion() const;
    // Derived from duracion(), so unDia gives 1440.
    qint64 minutos() const { return duracion().count(); }

private:
    Valor _valor;
};
