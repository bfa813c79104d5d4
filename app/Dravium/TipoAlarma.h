#pragma once

#include "app_export.h"

#include <QString>

// Clase de alarma según las claves presentes en su JSON.
class APP_EXPORT TipoAlarma
{
public:
    enum Valor
    {
        parametro,
        desconexionControl,
        desconexionInstalacion,
    };

    constexpr TipoAlarma(Valor valor = desconexionInstalacion) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    QString etiqueta() const;

private:
    Valor _valor;
};
