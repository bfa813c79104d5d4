#pragma once

#include "AlmacenSesion.h"

// Sesión guardada como un secreto con nombre del almacén de credenciales del sistema.
class APP_EXPORT AlmacenSesionCredenciales final : public AlmacenSesion
{
public:
    explicit AlmacenSesionCredenciales(QString nombre);

    QCoro::Task<std::optional<QString>> leer() override;
    QCoro::Task<bool> guardar(QString texto) override;
    QCoro::Task<bool> borrar() override;

private:
    QString _nombre;
};
