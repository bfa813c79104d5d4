#pragma once

#include "Notificador.h"

#include <utility>

// Valor que avisa (`cambiado`) cuando se le asigna uno distinto.
template <typename T> class ValorObservable : public Notificador
{
public:
    explicit ValorObservable(T inicial = T{}, QObject* padre = nullptr)
        : Notificador(padre), _valor(std::move(inicial))
    {}

    const T& valor() const { return _valor; }
    void setValor(T nuevo)
    {
        if (nuevo == _valor)
            return;
        _valor = std::move(nuevo);
        notificar();
    }

private:
    T _valor;
};
