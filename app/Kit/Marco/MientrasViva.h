#pragma once

#include <QPointer>

#include <functional>

// Acción que llama a `metodo` de `objeto` mientras este siga vivo (después, no hace nada). Lo que
// devuelva el método, también una tarea, se descarta.
template <typename T, typename R, typename... A>
std::function<void(A...)> mientrasViva(T* objeto, R (T::*metodo)(A...))
{
    QPointer<T> vivo(objeto);
    return [vivo, metodo](A... argumentos) {
        if (vivo)
            (void)(vivo.data()->*metodo)(argumentos...);
    };
}
