#pragma once

#include "RegistrosArchivos.h"

#include <QString>

#include <optional>

// Adónde lleva una ruta de carpetas escrita: la carpeta, la raíz de su árbol y, si la ruta acaba en un
// archivo, ese archivo.
struct DestinoRuta
{
    QString carpetaId;
    QString raizId;
    std::optional<QString> archivoId;
    // El nombre guardado de la carpeta y los derechos de la raíz ("editar" siempre para un administrador).
    QString nombre;
    PermisosCarpeta permisos{true, false, false};
};
