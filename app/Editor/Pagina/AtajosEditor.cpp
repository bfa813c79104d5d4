/*
 * Decides whether a key event triggers an editor shortcut, either by key plus exact modifiers or
 * by the character typed. atajoDe and esCtrlS both rest on coincide.
 */
#include "AtajosEditor.h"

#include <QKeyEvent>

namespace EditorPagina {

namespace {

// Other modifiers, such as the keypad flag, are masked out before comparing.
constexpr Qt::KeyboardModifiers mirados =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

bool esPulsacion(const QKeyEvent& evento)
{
    return evento.type() == QEvent::KeyPress;
}

} // namespace

bool coincide(const ActivadorAtajo& activador, const QKeyEvent& evento)
{
    if (!esPulsacion(evento))
        return false;
    const Qt::KeyboardModifiers mods = evento.modifiers() & mirados;
    if (const auto* tecla = std::get_if<TeclaAtajo>(&activador)) {
        int k = evento.key();
        // Only the event's key is normalised, so an activator must name Key_Return to match either
        // Enter key.
        if (k == Qt::Key_Enter)
            k = Qt::Key_Return;
        return k == tecla->tecla && mods == (tecla->modificadores & mirados);
    }
    const auto& caracter = std::get<CaracterAtajo>(activador);
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Keys that write nothing have empty text and never match a character.
    return !evento.text().isEmpty() && evento.text() == caracter.caracter;
}

int atajoDe(const QList<AtajoEditor>& atajos, const QKeyEvent& evento)
{
    for (int i = 0; i < atajos.size(); ++i)
        if (coincide(atajos[i].activador, evento))
            return i;
    return -1;
}

bool esCtrlS(const QKeyEvent& evento)
{
    return coincide(TeclaAtajo{Qt::Key_S, Qt::ControlModifier}, evento);
}

} // namespace EditorPagina
