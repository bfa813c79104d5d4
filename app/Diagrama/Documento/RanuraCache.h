#pragma once

#include <memory>

// Hueco para un cálculo derivado de un registro inmutable, rellenado en el primer uso. Una copia del
// registro empieza vacía: el registro copiado es otro objeto y calcula lo suyo. Solo el hilo de la
// interfaz lo toca.
template <typename T> class RanuraCache
{
public:
    RanuraCache() = default;
    RanuraCache(const RanuraCache&) {}
    RanuraCache& operator=(const RanuraCache&)
    {
        _valor.reset();
        return *this;
    }

    const std::shared_ptr<const T>& valor() const { return _valor; }
    void fijar(std::shared_ptr<const T> valor) const { _valor = std::move(valor); }

private:
    mutable std::shared_ptr<const T> _valor;
};
