#pragma once

#include "app_export.h"

#include <QList>
#include <QString>

#include <functional>
#include <variant>

class QKeyEvent;

namespace EditorPagina {

// Una tecla con sus modificadores: casa con una pulsación (o su repetición) de esa tecla cuando Control,
// Mayúsculas, Alt y la tecla de Windows (Meta) están exactamente como se dan; el teclado numérico no
// cuenta. "Intro" casa con las dos teclas de intro.
struct TeclaAtajo
{
    int tecla = 0;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
};

// Un carácter escrito: casa con una pulsación (o su repetición) que escribe ese carácter sin Control, Alt ni
// Meta; Mayúsculas no se mira (una "/" que la pide en el teclado del usuario vale, y "T" no es "t").
struct CaracterAtajo
{
    QString caracter;
};

using ActivadorAtajo = std::variant<TeclaAtajo, CaracterAtajo>;

struct AtajoEditor
{
    ActivadorAtajo activador;
    // Vacía: el atajo existe pero aún no hace nada (su operación llegará con su pieza).
    std::function<void()> accion;
};

APP_EXPORT bool coincide(const ActivadorAtajo& activador, const QKeyEvent& evento);
// El primer atajo de `atajos` que casa con `evento`; -1 si ninguno.
APP_EXPORT int atajoDe(const QList<AtajoEditor>& atajos, const QKeyEvent& evento);
// Control sin más: Ctrl+S y los demás.
APP_EXPORT bool esCtrlS(const QKeyEvent& evento);

} // namespace EditorPagina
