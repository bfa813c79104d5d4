#pragma once

#include "app_export.h"

#include "Diagrama/Edicion/EstadoEdicion.h"

#include <QSet>
#include <QString>

#include <optional>

class EditorDiagramaController;

// Un cambio de los elementos de la pantalla actual aplicado en una sesión del editor (sobre
// `Edicion::cambiarElementos`): `agrupar` junta pasos seguidos con la misma clave y, con `registrar` falso,
// el cambio no toma paso de deshacer. Un id que no nombra nada no hace nada.
namespace Edicion {

APP_EXPORT void actualizarElemento(EditorDiagramaController& editor, const QString& id,
                                   const CambioElemento& cambio,
                                   const std::optional<QString>& agrupar = std::nullopt,
                                   bool registrar = true);
APP_EXPORT void actualizarVarios(EditorDiagramaController& editor, const QSet<QString>& ids,
                                 const CambioElemento& cambio,
                                 const std::optional<QString>& agrupar = std::nullopt, bool registrar = true);
// Sobre los seleccionados.
APP_EXPORT void actualizarSeleccion(EditorDiagramaController& editor, const CambioElemento& cambio,
                                    bool registrar = true);

} // namespace Edicion
