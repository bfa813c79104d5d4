#pragma once

#include "app_export.h"

#include "ResultadoConexion.h"
#include "ValoracionConexion.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// Los glifos de las vistas del elemento de conexión (fuente de iconos redondeada).
namespace IconosConexion {

inline constexpr IconoMaterial bien{0xe86c};          // check_circle_rounded
inline constexpr IconoMaterial aviso{0xe000};         // error_rounded
inline constexpr IconoMaterial mal{0xe5c9};           // cancel_rounded
inline constexpr IconoMaterial duda{0xe8fd};          // help_outline_rounded
inline constexpr IconoMaterial sinCloud{0xe2c1};      // cloud_off_rounded
inline constexpr IconoMaterial comprobar{0xe640};     // network_check_rounded
inline constexpr IconoMaterial sinEnlace{0xe16f};     // link_off_rounded
inline constexpr IconoMaterial sincronizando{0xe627}; // sync_rounded
inline constexpr IconoMaterial sinEquipos{0xe1a1};    // inventory_2_outlined
inline constexpr IconoMaterial pasarela{0xe328};      // router_outlined
inline constexpr IconoMaterial velocidad{0xe9e4};     // speed_rounded
inline constexpr IconoMaterial senalSinInternet{
    0xe1cd};                                        // signal_cellular_connected_no_internet_4_bar_rounded
inline constexpr IconoMaterial instalacion{0xea40}; // apartment_rounded
inline constexpr IconoMaterial equipo{0xe322};      // memory_rounded
inline constexpr IconoMaterial app{0xe1b1};         // devices_rounded
inline constexpr IconoMaterial cloud{0xe2bd};       // cloud_rounded
inline constexpr IconoMaterial cerrar{0xe5cd};      // close_rounded
inline constexpr IconoMaterial ondas{0xe1e2};       // wifi_tethering_rounded

} // namespace IconosConexion

// Lo que dice el elemento de un vistazo: la calidad (nada: sin valorar), el titular, su icono y las líneas
// de detalle, en orden.
struct APP_EXPORT ResumenConexion
{
    std::optional<CalidadConexion> calidad;
    QStringList lineas;
    IconoMaterial icono;
    QString titular;

    bool operator==(const ResumenConexion&) const = default;

    // Lo que sabe el estado del elemento cuando se pinta.
    struct Entradas
    {
        // Sin instalación en el cloud y sin muestra.
        bool sinCloud = false;
        // La última comprobación falló sin que hubiera resultado.
        bool fallo = false;
        bool muestra = false;
        // El elemento mira un equipo (no toda la instalación).
        bool unEquipo = false;
        const ResultadoConexion* resultado = nullptr;
        const ValoracionConexion* valoracion = nullptr;
        // Para los tiempos relativos; nulo: ahoraConexion().
        std::optional<QDateTime> ahora;
    };

    // La primera regla que vale decide titular, icono, calidad y líneas.
    static ResumenConexion de(const Entradas& entradas);
};
