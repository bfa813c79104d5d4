#pragma once

// Los iconos del selector de parámetros y el color de sus fichas.

#include "Kit/Pintores/IconoMaterial.h"

#include <QColor>

namespace SelectorParametros {

// Los iconos del selector (fuente Material).
namespace IconosSelector {
inline constexpr IconoMaterial exploraMundo{0xe2db}; // travel_explore
inline constexpr IconoMaterial mundo{0xe894};        // language
inline constexpr IconoMaterial edificio = Iconos::edificio;
inline constexpr IconoMaterial sinNube{0xe2c1}; // cloud_off
inline constexpr IconoMaterial error = Iconos::errorContorno;
inline constexpr IconoMaterial bandeja{0xe156};       // inbox
inline constexpr IconoMaterial buscar{0xe8b6};        // search
inline constexpr IconoMaterial sinResultados{0xea76}; // search_off
inline constexpr IconoMaterial refrescar{0xe5d5};     // refresh
inline constexpr IconoMaterial cerrar = Iconos::cerrar;
inline constexpr IconoMaterial sensor = Iconos::sensores;
inline constexpr IconoMaterial ajustes{0xe429}; // tune
inline constexpr IconoMaterial mano{0xe913};    // touch_app
inline constexpr IconoMaterial engranaje = Iconos::ajustes;
inline constexpr IconoMaterial interruptor{0xe9f6};       // toggle_on
inline constexpr IconoMaterial alarmas = Iconos::campana; // notifications
inline constexpr IconoMaterial marcarTodo{0xe162};        // select_all
inline constexpr IconoMaterial desmarcarTodo{0xebb6};     // deselect
inline constexpr IconoMaterial anadir = Iconos::anadir;
inline constexpr IconoMaterial check = Iconos::check;
inline constexpr IconoMaterial chevron = Iconos::chevronDerecha;
inline constexpr IconoMaterial lapiz = Iconos::editar;
inline constexpr IconoMaterial cabecera{0xe51e}; // sensors
} // namespace IconosSelector

// Un color de las fichas del selector.
inline QColor colorSelector(QRgb c)
{
    return QColor::fromRgba(c);
}

} // namespace SelectorParametros
