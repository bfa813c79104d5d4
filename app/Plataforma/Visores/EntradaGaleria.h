#pragma once

#include <QString>

// Una imagen de la galería de una carpeta: su nombre y su URL firmada (vacía si el almacenamiento no la dio).
struct EntradaGaleria
{
    QString nombre;
    QString url;
};
