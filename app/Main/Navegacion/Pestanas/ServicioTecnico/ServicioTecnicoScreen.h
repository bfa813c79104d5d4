#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

// Pestaña de formularios de servicio técnico ("Servicio Técnico").
// Atiende refrescar, volver a la raíz del bus de atajos.
class APP_EXPORT ServicioTecnicoScreen : public PantallaPestana
{
    Q_OBJECT
public:
    explicit ServicioTecnicoScreen(QWidget* padre = nullptr);
};
