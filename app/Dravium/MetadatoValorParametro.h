#pragma once

#include <QList>
#include <QString>

// Etiqueta de uno o más valores de un parámetro ("0" -> "Parado").
struct MetadatoValorParametro
{
    QList<double> valores; // no vacía
    QString etiqueta;      // no vacía

    bool operator==(const MetadatoValorParametro&) const = default;
};
