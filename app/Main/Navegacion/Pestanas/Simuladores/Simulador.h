#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Un simulador de la pestaña: una fila de `simuladores`. Inmutable.
struct APP_EXPORT Simulador
{
    QString id;
    QString nombre;
    QString descripcion;
    // El tipo de equipo, sin espacios alrededor; vacío: sin tipo ("OTROS").
    QString equipo;
    QString ruta;
    std::optional<QString> miniatura;
    int version = 1;
    QDateTime actualizadoEn;

    // Lee una fila sin fallar: textos que faltan, ""; `version` que falta o no es un int, 1 (truncada si es
    // real); `actualizado_en` que no se entiende, la hora actual.
    static Simulador desdeFila(const nlohmann::ordered_json& fila);
    bool operator==(const Simulador&) const = default;
};
