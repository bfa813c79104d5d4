#pragma once

#include "AlmacenSesion.h"

// Sesión en el almacén de credenciales del sistema (QtKeychain), bajo un servicio y una clave.
class APP_EXPORT AlmacenSesionLlavero final : public AlmacenSesion
{
public:
    AlmacenSesionLlavero(QString servicio, QString clave);

    QCoro::Task<std::optional<QString>> leer() override;
    QCoro::Task<bool> guardar(QString texto) override;
    QCoro::Task<bool> borrar() override;

private:
    QString _servicio;
    QString _clave;
};
