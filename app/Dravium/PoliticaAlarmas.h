#pragma once

#include "app_export.h"

#include "Alarma.h"
#include "SeveridadAlarma.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Lo que un usuario puede ver de las alarmas del cloud: qué severidades (ninguna = todas) y cuántos
// días atrás de alarmas cerradas (ninguno = sin límite). Se lee de su fila de `usuarios`.
class APP_EXPORT PoliticaAlarmas
{
public:
    PoliticaAlarmas() = default;
    PoliticaAlarmas(std::optional<QSet<SeveridadAlarma>> severidades, std::optional<int> diasMax);

    // Columnas "alarmas_severidades" y "alarmas_dias_max" de la fila; nunca falla.
    static PoliticaAlarmas desdeFila(const nlohmann::ordered_json& fila);

    const std::optional<QSet<SeveridadAlarma>>& severidades() const { return _severidades; }
    std::optional<int> diasMax() const { return _diasMax; }

    bool hayRestriccion() const { return _severidades.has_value() || _diasMax.has_value(); }
    // Ahora (UTC, reloj del proyecto) menos `diasMax` días.
    std::optional<QDateTime> limiteInferior() const;
    bool permite(const Alarma& alarma) const;
    // Sin restricción devuelve la misma lista; si no, una nueva con las permitidas en su orden.
    QList<Alarma> filtrar(const QList<Alarma>& alarmas) const;
    std::optional<QDateTime> recortarDesde(const std::optional<QDateTime>& desde) const;
    // De `critica` a `ninguna`, las que la política deja ver.
    QList<SeveridadAlarma> severidadesVisibles() const;

    bool operator==(const PoliticaAlarmas& otra) const;
    bool operator!=(const PoliticaAlarmas& otra) const { return !(*this == otra); }
    QString texto() const;

private:
    std::optional<QSet<SeveridadAlarma>> _severidades;
    std::optional<int> _diasMax;
};

APP_EXPORT size_t qHash(const PoliticaAlarmas& politica, size_t semilla = 0);
