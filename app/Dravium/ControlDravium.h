#pragma once

#include "app_export.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Un control (equipo) de un dispositivo del cloud. Registro inmutable.
struct APP_EXPORT ControlDravium
{
    QString uuid;
    std::optional<qint64> id;
    QString nombre = QStringLiteral("Equipo");
    QString descripcion;
    bool enLinea = false;
    bool habilitado = true;
    qint64 alarmasActivas = 0;
    bool puedeAjustar = false;
    bool puedeComandos = false;
    bool puedeConfigurar = false;
    std::optional<QString> library;

    // Nada sin "uuid" (o con uno vacío).
    static std::optional<ControlDravium> desdeJson(const nlohmann::ordered_json& json);

    // Nombres con que otras partes se refieren a los permisos.
    bool permisoAjustes() const { return puedeAjustar; }
    bool permisoComandos() const { return puedeComandos; }
    bool permisoConfiguracion() const { return puedeConfigurar; }
};
