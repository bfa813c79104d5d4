#pragma once

#include "Kit/Pintores/IconoMaterial.h"

#include <QString>

// Descripción de un paso de asistente: título, explicación de una línea e icono.
struct PasoAsistente
{
    QString titulo;
    QString subtitulo;
    IconoMaterial icono;

    bool operator==(const PasoAsistente&) const = default;
};
