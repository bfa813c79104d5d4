#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Una fila de `instalacion_actividad` tal como la usa la aplicación. Registro inmutable.
struct APP_EXPORT EntradaActividad
{
    qint64 id = 0;
    QString usuarioNombre = QStringLiteral("Usuario");
    bool usuarioEsAdmin = false;
    QString tipo;
    std::optional<QString> campo;
    std::optional<QString> valorAnterior;
    std::optional<QString> valorNuevo;
    // Copia de "detalle" si es un objeto; si no, un objeto vacío.
    nlohmann::ordered_json detalle = nlohmann::ordered_json::object();
    // Hora local.
    QDateTime creadoEn;

    static EntradaActividad desdeFila(const nlohmann::ordered_json& fila);
};
