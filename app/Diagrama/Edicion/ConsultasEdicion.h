#pragma once

#include "Diagrama/Edicion/EstadoEdicion.h"

#include <utility>

class ElementoContenedor;

// Consultas de la selección y de las hojas sobre el estado de una sesión del editor; las lee quien pinta
// y quien edita, y ninguna cambia nada.
namespace Edicion {

// El id del único seleccionado; nada con ninguno o con varios.
APP_EXPORT std::optional<QString> seleccionUnica(const EstadoEdicion& estado);
// El único seleccionado si está en la pantalla actual.
APP_EXPORT PunteroElemento elementoSeleccionado(const EstadoEdicion& estado);
// Los seleccionados y, de los contenedores entre ellos, lo que tienen dentro, en orden de dibujo.
APP_EXPORT QList<PunteroElemento> seleccionConContenido(const EstadoEdicion& estado);
// Huecos [primero, fin) de la hoja que se muestra del contenedor (la última si la recordada ya no existe,
// la primera si era negativa).
APP_EXPORT std::pair<int, int> rangoHojaVisible(const EstadoEdicion& estado,
                                                const ElementoContenedor& contenedor);

} // namespace Edicion
