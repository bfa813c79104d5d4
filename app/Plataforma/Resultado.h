#pragma once

#include <type_traits>
#include <utility>
#include <variant>

// Resultado de una operación que puede fallar de forma esperada: un valor `T` o un error `E`.
// Los fallos esperados son valores, nunca excepciones.
template <typename T, typename E> class [[nodiscard]] Resultado
{
public:
    using Valor = T;
    using Error = E;

    Resultado(T valor) : _dato(std::in_place_index<0>, std::move(valor)) {}
    Resultado(E error) : _dato(std::in_place_index<1>, std::move(error)) {}

    static Resultado exito(T valor) { return Resultado(std::move(valor)); }
    static Resultado fallo(E error) { return Resultado(std::move(error)); }

    bool ok() const { return _dato.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& valor() const& { return std::get<0>(_dato); }
    T& valor() & { return std::get<0>(_dato); }
    T&& valor() && { return std::get<0>(std::move(_dato)); }
    const E& error() const& { return std::get<1>(_dato); }
    E&& error() && { return std::get<1>(std::move(_dato)); }

    const T* operator->() const { return &valor(); }
    const T& operator*() const& { return valor(); }

    T valorO(T alternativa) const& { return ok() ? valor() : std::move(alternativa); }

private:
    std::variant<T, E> _dato;
};

// Resultado sin valor: éxito o error.
struct Nada
{
    bool operator==(const Nada&) const = default;
};
