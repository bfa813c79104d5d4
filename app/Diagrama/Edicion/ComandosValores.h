#pragma once

#include "Diagrama/Edicion/EstadoEdicion.h"

// Comandos sobre los valores calculados y los equipos de otras instalaciones del documento.
namespace Edicion {

// Sustituye al del mismo id o se añade al final.
APP_EXPORT ResultadoEdicion guardarCalculado(const EstadoEdicion& estado,
                                             const ParametroCalculado& calculado);
APP_EXPORT ResultadoEdicion borrarCalculado(const EstadoEdicion& estado, const QString& id);
// Elementos que lo leen más calculados que lo tienen de entrada.
APP_EXPORT int usosDeCalculado(const Diagrama& diagrama, const QString& id);
// El de esa clave sustituido o añadido, sin paso de deshacer; vacío si ya era igual.
APP_EXPORT ResultadoEdicion apuntarControlAjeno(const EstadoEdicion& estado, const QString& controlUuid,
                                                const ControlAjeno& ajeno);

} // namespace Edicion
