#pragma once

#include "app_export.h"

#include "DerechosUsuario.h"
#include "NavItem.h"

#include <optional>
#include <vector>

// La tabla de pestañas de la pantalla principal: qué pestañas dan los derechos, en qué orden, con
// qué entrada de menú, y las posiciones que otros pasos calculan a partir de los derechos.
class APP_EXPORT TablaPestanas
{
public:
    enum class Pestana
    {
        Ninguna,
        Inicio,
        ServicioTecnico,
        GestorEnlaces,
        Archivos,
        Planificacion,
        EscanerModbus,
        VelmoraIntelligence,
        Simuladores,
        CodigosQr,
        Usuarios,
        Ajustes
    };

    // Nombre del único grupo del menú.
    static const GrupoNav& grupoHerramientas();

    // Las pestañas que permiten los derechos, en el orden de la tabla.
    static std::vector<Pestana> pestanas(const DerechosUsuario& derechos);
    // Entrada de menú de una pestaña (constante).
    static const NavItem& item(Pestana pestana);
    static std::vector<NavItem> items(const DerechosUsuario& derechos);

    // Posición de la pestaña de enlaces ("Mis Instalaciones") calculada de los derechos.
    static std::optional<int> posicionEnlaces(const DerechosUsuario& derechos);
    // Posición de la pestaña del escáner Modbus calculada de los derechos.
    static std::optional<int> posicionModbus(const DerechosUsuario& derechos);
};
