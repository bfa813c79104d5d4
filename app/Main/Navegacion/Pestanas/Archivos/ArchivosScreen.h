#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

// Pestaña del almacén de archivos ("Archivos").
// Atiende buscar, refrescar, volver a la raíz del bus de atajos.
class APP_EXPORT ArchivosScreen : public PantallaPestana
{
    Q_OBJECT
public:
    explicit ArchivosScreen(QWidget* padre = nullptr);
};
