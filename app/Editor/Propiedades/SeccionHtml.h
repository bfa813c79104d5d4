#pragma once

// Las filas de una página HTML en el panel de propiedades: la página de la biblioteca, cómo se ve en el visor
// (pulsar, fondo transparente y tamaño del contenido), los datos en vivo que recibe y si puede cambiar
// parámetros del equipo. No guarda nada: cada cambio va al controlador.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoDiagrama.h"

#include "app_export.h"

namespace Propiedades {
struct ContextoSeccion;

// El tamaño del contenido guardado para un valor del deslizador (en %): en pasos de 5 %, las mitades lejos
// del cero, como fracción (102 → 1, 103 → 1,05).
APP_EXPORT double zoomHtmlDe(double porcentaje);

// Las filas de la página `elemento` (`_propiedadesHtml`).
APP_EXPORT QList<FilaPropiedades> propiedadesHtml(const ContextoSeccion& contexto,
                                                  const PunteroElemento& elemento);

} // namespace Propiedades
