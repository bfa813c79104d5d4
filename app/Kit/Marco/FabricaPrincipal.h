#pragma once

#include "app_export.h"

#include <functional>

class QWidget;

// Quien sabe crear la pantalla principal tras iniciar sesión. La raíz de la aplicación lo es; el
// inicio de sesión busca el más cercano entre sus padres y, si no hay ninguno, usa el de por defecto
// (la pantalla principal de siempre, que registra la raíz al cargarse la biblioteca).
class APP_EXPORT FabricaPrincipal
{
public:
    virtual ~FabricaPrincipal() = default;
    virtual QWidget* crearPrincipal() const = 0;

    // El de por defecto; vacío hasta que se registra.
    static std::function<QWidget*()>& porDefecto();
    // El más cercano entre los padres de `w`, o nullptr.
    static const FabricaPrincipal* de(const QWidget* w);
};
