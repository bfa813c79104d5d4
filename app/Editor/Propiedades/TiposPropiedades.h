#pragma once

// La tabla de los tipos del panel de propiedades: una fila por valor de TipoElemento, en su orden y con
// una para `desconocido`, con lo que del panel cambia de un tipo a otro. Lo que dependa del tipo en el
// panel es una columna más de esta tabla, nunca un `switch`; la prueba del catálogo la exige llena.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/TipoElemento.h"

#include "app_export.h"

#include <optional>
#include <span>

namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades

struct APP_EXPORT TipoPropiedades
{
    TipoElemento tipo = TipoElemento::desconocido;
    // Las filas del tipo entre el marco y los estados (`_propiedadesDeTipo`): las que se construyen aquí,
    // los espacios y las secciones de cada tipo (una sección que aún no existe no pone nada).
    QList<Propiedades::FilaPropiedades> (*filas)(const Propiedades::ContextoSeccion& contexto,
                                                 const PunteroElemento& elemento) = nullptr;
    // La clave de identidad de la sección del tipo, que la hace empezar de nuevo (soltando su estado) al
    // mostrar otro elemento u otro fichero en el mismo sitio; nada si no la lleva.
    std::optional<QString> (*identidad)(const ElementoDiagrama& elemento) = nullptr;
};

APP_EXPORT std::span<const TipoPropiedades> tiposPropiedades();
// Siempre una fila; la de `desconocido` para lo que no se conoce.
APP_EXPORT const TipoPropiedades& tipoPropiedades(TipoElemento tipo);
