#pragma once

#include <optional>

// Regla común de `copyWith`: el indicador de quitar gana; si no, un valor dado sustituye al campo.
template <typename T> void aplicarCambio(std::optional<T>& campo, const std::optional<T>& nuevo, bool quitar)
{
    if (quitar)
        campo.reset();
    else if (nuevo)
        campo = nuevo;
}

template <typename T> void aplicarCambio(T& campo, const std::optional<T>& nuevo)
{
    if (nuevo)
        campo = *nuevo;
}
