/*
 * Applies a change to one, several or the selected elements of an editor session. Each variant
 * ends in actualizarVarios, which derives a new state from the current one and passes it to the
 * editor.
 */
#include "Diagrama/Edicion/ActualizarElementos.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"

namespace Edicion {

void actualizarElemento(EditorDiagramaController& editor, const QString& id, const CambioElemento& cambio,
                        const std::optional<QString>& agrupar, bool registrar)
{
    actualizarVarios(editor, {id}, cambio, agrupar, registrar);
}

void actualizarVarios(EditorDiagramaController& editor, const QSet<QString>& ids,
                      const CambioElemento& cambio, const std::optional<QString>& agrupar, bool registrar)
{
    // The whole set goes through a single aplicar call, not one per element.
    editor.aplicar(cambiarElementos(editor.estado(), ids, cambio), agrupar, registrar);
}

void actualizarSeleccion(EditorDiagramaController& editor, const CambioElemento& cambio, bool registrar)
{
    const QStringList& seleccion = editor.idsSeleccionados();
    // Passes no grouping key.
    actualizarVarios(editor, QSet<QString>(seleccion.begin(), seleccion.end()), cambio, std::nullopt,
                     registrar);
}

} // namespace Edicion
