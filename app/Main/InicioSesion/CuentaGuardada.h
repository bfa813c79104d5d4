#pragma once

#include "app_export.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Una cuenta recordada en este equipo: correo, contraseña y, si se conocen, nombre y foto del perfil.
struct APP_EXPORT CuentaGuardada
{
    QString email;
    QString password;
    std::optional<QString> nombre;
    std::optional<QString> imagen;

    bool operator==(const CuentaGuardada&) const = default;

    // Sin valor si el JSON no es un objeto con "email" y "password" de texto, o si "nombre" o
    // "imagen" están pero no son texto.
    static std::optional<CuentaGuardada> desdeJson(const nlohmann::ordered_json& json);
    // Claves en este orden: "email", "password" y, solo si no están vacíos, "nombre" e "imagen".
    nlohmann::ordered_json aJson() const;
};
