#pragma once

#include "app_export.h"

#include "Diagrama/Edicion/ComandosSeleccion.h"

#include <QSet>
#include <QString>

#include <optional>

class EditorDiagramaController;

// El portapapeles de una sesión del editor (del proceso, no del sistema): lo copiado de la selección con
// los grupos de su pantalla, y el pegado sobre la pantalla actual o sobre otras. Lo pegado pasa a ser el
// portapapeles: pegar otra vez lo desplaza de nuevo.
class APP_EXPORT PortapapelesEditor
{
public:
    explicit PortapapelesEditor(EditorDiagramaController& editor) : _editor(editor) {}
    PortapapelesEditor(const PortapapelesEditor&) = delete;
    PortapapelesEditor& operator=(const PortapapelesEditor&) = delete;

    bool lleno() const { return !_recorte.elementos.isEmpty(); }
    // La pantalla de la que se copió.
    const std::optional<QString>& pantallaOrigen() const { return _pantalla; }
    void copiar();
    void pegar();
    // Cuántas pantallas recibieron la copia.
    int pegarEn(const QSet<QString>& pantallas);
    int pegarEnTodas();
    int copiarATodas();

private:
    EditorDiagramaController& _editor;
    Edicion::Recorte _recorte;
    std::optional<QString> _pantalla;
};
