#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <functional>

// Pestaña de ajustes de la cuenta ("Ajustes"): sabe si hay una personificación en curso y cómo
// terminarla.
class APP_EXPORT AjustesScreen : public PantallaPestana
{
    Q_OBJECT
public:
    AjustesScreen(bool personificando, std::function<void()> onSalirPersonificacion,
                  QWidget* padre = nullptr);

    bool personificando() const { return _personificando; }
    const std::function<void()>& onSalirPersonificacion() const { return _onSalirPersonificacion; }

private:
    bool _personificando;
    std::function<void()> _onSalirPersonificacion;
};
