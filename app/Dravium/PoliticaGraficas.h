#pragma once

#include "app_export.h"

#include "RangoGrafica.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Rango más largo (en minutos) que un usuario puede elegir en las gráficas; ninguno = sin límite.
class APP_EXPORT PoliticaGraficas
{
public:
    PoliticaGraficas() = default;
    explicit PoliticaGraficas(std::optional<qint64> minutosMax) : _minutosMax(minutosMax) {}

    // Columna "graficas_minutos_max": solo vale la duración exacta de uno de los rangos.
    static PoliticaGraficas desdeFila(const nlohmann::ordered_json& fila);

    std::optional<qint64> minutosMax() const { return _minutosMax; }
    QList<RangoGrafica> rangosVisibles() const;

    bool operator==(const PoliticaGraficas& otra) const { return _minutosMax == otra._minutosMax; }
    bool operator!=(const PoliticaGraficas& otra) const { return !(*this == otra); }
    QString texto() const;

private:
    std::optional<qint64> _minutosMax;
};

APP_EXPORT size_t qHash(const PoliticaGraficas& politica, size_t semilla = 0);
