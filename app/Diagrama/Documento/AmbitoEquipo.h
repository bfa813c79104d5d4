#pragma once

#include <QString>

#include <optional>

// Equipo que mira un elemento, o toda la instalación. JSON: "controlUuid" (solo con un equipo) y
// "equipo", entre las claves propias del elemento.
struct AmbitoEquipo
{
    // Nada: toda la instalación.
    std::optional<QString> controlUuid;
    QString equipo;

    // Copia con los cambios dados; `todosLosEquipos` quita el equipo y su nombre aunque se den.
    AmbitoEquipo con(const std::optional<QString>& nuevoControlUuid,
                     const std::optional<QString>& nuevoEquipo, bool todosLosEquipos) const;

    bool operator==(const AmbitoEquipo&) const = default;
};
