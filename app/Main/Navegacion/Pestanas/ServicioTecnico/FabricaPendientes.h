#pragma once

#include <functional>

class ClienteBackend;
class QWidget;

// Quién hace la pantalla de los formularios recibidos y enviados que la pestaña abre en su capa. Esa pantalla
// vive en una carpeta que usa las piezas de esta y se registra aquí al cargarse la biblioteca; la pestaña no
// la nombra.
namespace FabricaPendientes {

using Fabrica =
    std::function<QWidget*(ClienteBackend* cliente, std::function<void()> onActualizado, QWidget* padre)>;

inline Fabrica& actual()
{
    static Fabrica fabrica;
    return fabrica;
}

} // namespace FabricaPendientes
