#pragma once

#include "app_export.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Sesión de un usuario: tokens, caducidad (segundos Unix) y el usuario tal como lo da el servicio.
struct APP_EXPORT SesionBackend
{
    QString tokenAcceso;
    QString tokenRefresco;
    QString tipoToken;
    qint64 caducaEn = 0;
    qint64 duracionS = 0;
    nlohmann::ordered_json usuario;

    QString usuarioId() const;
    QString email() const;

    // `ahoraS` completa `expires_at` cuando falta (servicios antiguos).
    static std::optional<SesionBackend> desdeJson(const nlohmann::ordered_json& j, qint64 ahoraS);
    nlohmann::ordered_json aJson() const;
};
