#pragma once

#include "app_export.h"

#include "NavItem.h"

#include <QSet>
#include <QString>

#include <vector>

class MenuEmergenteShell;
class QWidget;

// El menú que abre el grupo de herramientas en la barra inferior de la disposición estrecha: una
// fila por pestaña del grupo (su posición como valor), la que está a la vista en rojo de marca.
class APP_EXPORT MenuGrupoMovil
{
public:
    static MenuEmergenteShell* crear(const std::vector<NavItem>& items, const QSet<QString>& gruposAbiertos,
                                     int indiceActual, QWidget* padre);
};
