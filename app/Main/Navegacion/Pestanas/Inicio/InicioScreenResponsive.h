#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QStringList>

#include <functional>
#include <optional>

// Pestaña de inicio ("Inicio"): recibe las instalaciones que el usuario puede ver en el mapa
// (ninguna lista: sin restricción) y la acción que abre el enlace de una chincheta, si la hay.
class APP_EXPORT InicioScreenResponsive : public PantallaPestana
{
    Q_OBJECT
public:
    InicioScreenResponsive(std::optional<QStringList> instalacionesVisiblesIds,
                           std::function<void(qint64)> alAbrirInstalacion, QWidget* padre = nullptr);

    const std::optional<QStringList>& instalacionesVisiblesIds() const { return _instalacionesVisiblesIds; }
    const std::function<void(qint64)>& alAbrirInstalacion() const { return _alAbrirInstalacion; }

private:
    std::optional<QStringList> _instalacionesVisiblesIds;
    std::function<void(qint64)> _alAbrirInstalacion;
};
