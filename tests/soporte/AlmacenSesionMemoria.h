#pragma once

#include "Plataforma/Backend/AlmacenSesion.h"

#include <QCoroTask>

#include <optional>

// Sesión guardada en memoria (en la aplicación va al almacén de credenciales), para empezar con una
// sesión preparada por la prueba o mirar lo que el cliente guarda.
class AlmacenSesionMemoria : public AlmacenSesion
{
public:
    std::optional<QString> texto;

    QCoro::Task<std::optional<QString>> leer() override { co_return texto; }
    QCoro::Task<bool> guardar(QString nuevo) override
    {
        texto = std::move(nuevo);
        co_return true;
    }
    QCoro::Task<bool> borrar() override
    {
        texto.reset();
        co_return true;
    }
};
