#pragma once

#include "app_export.h"

#include <QString>

#include <optional>

// Estado de una alarma con el código numérico del cloud.
class APP_EXPORT EstadoAlarma
{
public:
    enum Valor
    {
        parada,
        activa,
        silenciada,
        desconocido,
    };

    constexpr EstadoAlarma(Valor valor = desconocido) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    // `desconocido` para un código ausente o sin valor.
    static EstadoAlarma desdeCodigo(std::optional<qint64> codigo);

    int codigo() const { return static_cast<int>(_valor); }
    QString etiqueta() const;

private:
    Valor _valor;
};
