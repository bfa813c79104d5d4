/*
 * Builds the popup for the tools group by asking a side-menu model for the tabs of that group and
 * turning each one into a styled option.
 */
#include "MenuGrupoMovil.h"

#include "ModeloMenuLateral.h"
#include "TablaPestanas.h"

#include "Kit/Flotantes/MenuEmergenteShell.h"
#include "Kit/Tokens.h"

MenuEmergenteShell* MenuGrupoMovil::crear(const std::vector<NavItem>& items,
                                          const QSet<QString>& gruposAbiertos, int indiceActual,
                                          QWidget* padre)
{
    // The model is built from the same list that is read below, so the positions it returns can
    // index items directly; it is gone when the call ends.
    const ModeloMenuLateral modelo(items, gruposAbiertos);
    std::vector<MenuEmergenteShell::Opcion> opciones;
    for (int i : modelo.pestanasDeGrupo(TablaPestanas::grupoHerramientas().etiqueta)) {
        const NavItem& item = items[size_t(i)];
        const bool actual = i == indiceActual;
        // The position travels as text, so tab 3 gives "3" and the receiver has to convert it
        // back.
        opciones.push_back(
            {QString::number(i),
             {actual ? item.iconoActivo : item.icono, item.etiqueta,
              actual ? QColor::fromRgba(Tokens::rojoMarca) : QColor::fromRgba(Tokens::iconoAccion),
              actual ? QColor::fromRgba(Tokens::rojoMarca) : QColor::fromRgba(Tokens::textoMenu),
              actual ? 600 : 500, actual}});
    }
    MenuEmergenteShell::Estilo estilo;
    estilo.radio = 16;
    estilo.altoFila = 48;
    estilo.tamanoIcono = 20;
    estilo.separacion = 12;
    estilo.tamanoTexto = 14;
    return new MenuEmergenteShell(std::move(opciones), estilo, padre);
}
