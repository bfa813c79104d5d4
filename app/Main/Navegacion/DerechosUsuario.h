#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Rol, canal de actualización y derechos de pestañas de un usuario, leídos de su fila `usuarios`.
struct APP_EXPORT DerechosUsuario
{
    std::optional<QString> rol;
    QString canalActualizacion = QStringLiteral("estable");
    bool verTabSt = true;
    bool verTabArchivos = true;
    bool verTabInstalaciones = true;
    bool verTabEnlaces = true;
    bool verTabUsuarios = false;
    bool verTabModbus = true;
    bool verTabVelmora = false;
    bool verTabSimuladores = false;
    bool verTabQr = false;
    // Instalaciones que el usuario puede ver en el mapa; ninguna lista = sin restricción.
    std::optional<QStringList> instalacionesVisiblesIds;

    // Administrador: `rol` es exactamente "admin".
    bool esAdmin() const;

    // Columnas que se piden a `usuarios`, en este orden.
    static const char* columnas();

    // Lee la fila: una columna vacía toma su valor por defecto; un valor de otro tipo es un error
    // (quien llama conserva entonces los derechos que tenía).
    static Resultado<DerechosUsuario, QString> desdeFila(const nlohmann::ordered_json& fila);

    bool operator==(const DerechosUsuario&) const = default;
};
