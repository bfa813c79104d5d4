#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

// Pestaña de simuladores de equipos ("Simuladores").
// Atiende refrescar, volver a la raíz del bus de atajos.
class APP_EXPORT SimuladoresScreen : public PantallaPestana
{
    Q_OBJECT
public:
    explicit SimuladoresScreen(bool esAdmin, QWidget* padre = nullptr);
    bool esAdmin() const { return _esAdmin; }

private:
    bool _esAdmin;
};
