#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

// Pestaña de planificación de instalaciones ("Planificación").
// Atiende buscar, refrescar, volver a la raíz del bus de atajos.
class APP_EXPORT InstalacionesScreen : public PantallaPestana
{
    Q_OBJECT
public:
    explicit InstalacionesScreen(bool esAdmin, QWidget* padre = nullptr);
    bool esAdmin() const { return _esAdmin; }

private:
    bool _esAdmin;
};
