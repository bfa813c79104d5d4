#pragma once

// La sección de un elemento de ajustes (`_SeccionAjustes`): de qué equipos enseña los parámetros, el título
// y qué categorías salen (configuración, consignas, comandos) y si lleva buscador. Los parámetros no se
// eligen uno a uno. No guarda nada: se rehace desde el elemento en cada aviso del controlador.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoAjustes.h"

#include "app_export.h"

namespace Propiedades {
struct ContextoSeccion;

// `_anadir`: la lista sin el elegido (si estaba) y el elegido al final con el nombre que trae; sin id
// (todos los equipos), la misma lista: este elemento solo guarda equipos sueltos.
APP_EXPORT QList<EquipoAlarmas> equiposAjustesConElegido(const QList<EquipoAlarmas>& equipos,
                                                         const EquipoElegido& elegido);

// Las filas de la sección para el elemento `elemento`: una sola fila con sus propios bloques.
APP_EXPORT QList<FilaPropiedades> seccionAjustes(const ContextoSeccion& contexto,
                                                 const PunteroElemento& elemento);

} // namespace Propiedades
