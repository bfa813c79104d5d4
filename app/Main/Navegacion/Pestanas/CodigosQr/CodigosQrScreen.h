#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

// Pestaña de códigos QR ("Códigos QR").
// Atiende refrescar del bus de atajos.
class APP_EXPORT CodigosQrScreen : public PantallaPestana
{
    Q_OBJECT
public:
    explicit CodigosQrScreen(QWidget* padre = nullptr);
};
