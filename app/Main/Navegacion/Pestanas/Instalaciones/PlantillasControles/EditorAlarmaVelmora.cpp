/*
 * A coroutine that finishes with false, leaving both arguments unused.
 */
#include "EditorAlarmaVelmora.h"

QCoro::Task<bool> mostrarEditorAlarmaVelmora(QWidget* contexto, std::optional<ModeloAlarmaVelmora> modelo)
{
    (void)contexto;
    (void)modelo;
    co_return false;
}
