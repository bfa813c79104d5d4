#pragma once

#include "Kit/Pintores/IconoMaterial.h"

#include <QString>

// Un grupo del menú lateral: nombre, etiqueta de su fila de cabecera e iconos.
struct GrupoNav
{
    QString etiqueta;
    IconoMaterial icono;
    IconoMaterial iconoActivo;

    bool operator==(const GrupoNav&) const = default;
};
