#pragma once

#include "app_export.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// El perfil que muestra la pestaña de ajustes: la fila del usuario con el nombre de su empresa. Lo
// que falta o es null es el texto vacío.
struct APP_EXPORT PerfilAjustes
{
    QString nombre;
    QString email;
    QString empresa;
    QString imagen;

    // Columnas de la lectura, con la empresa embebida.
    static const char* columnas();
    static PerfilAjustes desdeFila(const nlohmann::ordered_json& fila);
};
