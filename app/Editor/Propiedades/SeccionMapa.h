#pragma once

// La sección de un mapa en el panel de propiedades: el resumen de sus pines, el botón que abre "Mapa y
// pines" (el único sitio donde se ponen y editan los pines y el encuadre) y cómo se porta el mapa en el
// diagrama. No guarda nada: cada cambio va al controlador.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/PinMapa.h"

#include "app_export.h"

namespace Propiedades {
struct ContextoSeccion;

// El resumen de los pines: sin pines, la invitación; con ellos, cuántos, cuántos son de instalaciones y
// los nombres de los cuatro primeros ("sin nombre" el que no lo tiene) y "…" si hay más.
APP_EXPORT QString resumenMapa(const QList<PinMapa>& pines);
// La ayuda de abajo según se pueda mover el mapa en el diagrama.
APP_EXPORT QString ayudaMapa(bool interactivo);

// Las filas de la sección (`_SeccionMapa`) para el mapa `elemento`.
APP_EXPORT QList<FilaPropiedades> seccionMapa(const ContextoSeccion& contexto,
                                              const PunteroElemento& elemento);

} // namespace Propiedades
