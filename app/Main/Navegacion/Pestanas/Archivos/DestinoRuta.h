#pragma once

#include <QString>

#include <optional>

// Adónde lleva una ruta de carpetas escrita: la carpeta, la raíz de su árbol y, si la ruta acaba en un
// archivo, ese archivo.
struct DestinoRuta
{
    QString carpetaId;
    QString raizId;
    std::optional<QString> archivoId;
};
