#pragma once

#include <QString>

// Fallo al leer o validar una fórmula: solo el mensaje en castellano que muestra el editor.
struct ErrorFormula
{
    QString mensaje;

    bool operator==(const ErrorFormula&) const = default;
};
