#pragma once

#include "app_export.h"

#include <QString>

#include <QCoroTask>

#include <optional>

// Dónde queda la sesión en el dispositivo: siempre un almacén de credenciales, nunca un fichero.
class APP_EXPORT AlmacenSesion
{
public:
    virtual ~AlmacenSesion();
    // El texto guardado, o nada si no hay (o no se pudo leer).
    virtual QCoro::Task<std::optional<QString>> leer() = 0;
    virtual QCoro::Task<bool> guardar(QString texto) = 0;
    virtual QCoro::Task<bool> borrar() = 0;
};
