#pragma once

// La sección de un elemento de autodiagnóstico (`_SeccionDiagnostico`): qué equipo comprueba (uno o todos),
// el título, si dice que todo está bien y el camino a la biblioteca de reglas, que no van en el diagrama.
// No guarda nada: se rehace desde el elemento en cada aviso del controlador.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoDiagnostico.h"

#include "app_export.h"

#include <memory>

namespace Propiedades {
struct ContextoSeccion;

// El equipo elegido: sin id, todos los equipos (sin id ni nombre); con él, ese equipo con su nombre.
APP_EXPORT std::shared_ptr<const ElementoDiagnostico>
diagnosticoConEquipo(const ElementoDiagnostico& diagnostico, const EquipoElegido& elegido);

// Las filas de la sección para el elemento `elemento`: una sola fila con sus propios bloques.
APP_EXPORT QList<FilaPropiedades> seccionDiagnostico(const ContextoSeccion& contexto,
                                                     const PunteroElemento& elemento);

} // namespace Propiedades
