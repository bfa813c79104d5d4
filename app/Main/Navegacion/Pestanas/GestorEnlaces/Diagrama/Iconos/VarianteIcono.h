#pragma once

#include <QString>

#include <optional>

// Variante de una definición de icono (apagado, marcha, alarma...) con el valor o rango que la elige.
struct VarianteIcono
{
    QString id;
    std::optional<double> valor;
    std::optional<double> minimo;
    std::optional<double> maximo;
    bool activo = false;
};
