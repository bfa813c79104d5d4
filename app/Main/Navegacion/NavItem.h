#pragma once

#include "GrupoNav.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QString>

#include <optional>

// Una entrada del menú: icono en reposo y seleccionado, etiqueta (también su ayuda) y el grupo que la
// contiene, si lo hay.
struct NavItem
{
    IconoMaterial icono;
    IconoMaterial iconoActivo;
    QString etiqueta;
    std::optional<GrupoNav> grupo;

    bool operator==(const NavItem&) const = default;
};
