/*
 * Keeps a clip of the selected elements and pastes it through edits that the editor controller
 * applies. Pasting on the current screen renews the clip from the resulting selection, while
 * pasting on a set of screens leaves it as it was.
 */
#include "Diagrama/Edicion/PortapapelesEditor.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"

void PortapapelesEditor::copiar()
{
    // An empty selection returns early, so the earlier clip survives.
    const QList<PunteroElemento> contenido = Edicion::seleccionConContenido(_editor.estado());
    if (contenido.isEmpty())
        return;
    _recorte = {.elementos = contenido, .grupos = _editor.pantalla().grupos()};
    _pantalla = _editor.pantalla().id();
    _editor.notificar();
}

void PortapapelesEditor::pegar()
{
    const ResultadoEdicion r = Edicion::pegar(_editor.estado(), _recorte);
    if (r.vacio())
        return;
    _editor.aplicar(r);
    // Has to follow `aplicar`, since it reads the selection of the edited state.
    _recorte = {.elementos = _editor.estado().seleccionados(), .grupos = _editor.pantalla().grupos()};
}

int PortapapelesEditor::pegarEn(const QSet<QString>& destinos)
{
    const Edicion::ResultadoPegado r = Edicion::pegarEn(_editor.estado(), _recorte, destinos, _pantalla);
    _editor.aplicar(r.edicion);
    return r.pantallas;
}

int PortapapelesEditor::pegarEnTodas()
{
    QSet<QString> todas;
    for (const PantallaDiagrama& p : _editor.diagrama()->pantallas())
        todas.insert(p.id());
    return pegarEn(todas);
}

int PortapapelesEditor::copiarATodas()
{
    copiar();
    return pegarEnTodas();
}
