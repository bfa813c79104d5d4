#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <functional>

// Pestaña de reglas de alarma del producto ("Velmora Intelligence").
// Atiende refrescar del bus de atajos.
class APP_EXPORT VelmoraTechnologyScreen : public PantallaPestana
{
    Q_OBJECT
public:
    explicit VelmoraTechnologyScreen(std::function<void(qint64)> abrirInstalacion, QWidget* padre = nullptr);
    // Acción que abre una instalación por su id (vacía si el usuario no tiene la pestaña de enlaces).
    const std::function<void(qint64)>& abrirInstalacion() const { return _abrirInstalacion; }

private:
    std::function<void(qint64)> _abrirInstalacion;
};
