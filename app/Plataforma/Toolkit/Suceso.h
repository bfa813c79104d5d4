#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Suceso de una sola vez con un valor, esperable con co_await por varios a la vez. Quien espera
// reanuda en el bucle de eventos (nunca dentro de `cumplir`). Las copias comparten el suceso, así
// que la espera sobrevive al objeto que lo creó.
template <typename T> class Suceso
{
    // Declarado antes de `Espera`, que lo nombra: clang busca el nombre ya al definir la plantilla.
    struct Estado;

public:
    Suceso() : _estado(std::make_shared<Estado>()) {}

    bool cumplido() const { return _estado->valor.has_value(); }

    // La primera vez fija el valor y despierta a quienes esperan; después no hace nada.
    void cumplir(T valor) const
    {
        if (_estado->valor)
            return;
        _estado->valor.emplace(std::move(valor));
        auto esperando = std::move(_estado->esperando);
        for (auto h : esperando) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
        }
    }

    struct Espera
    {
        std::shared_ptr<typename Suceso::Estado> estado;
        bool await_ready() const noexcept { return estado->valor.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { estado->esperando.push_back(h); }
        T await_resume() const { return *estado->valor; }
    };
    Espera operator co_await() const { return Espera{_estado}; }

private:
    struct Estado
    {
        std::optional<T> valor;
        std::vector<std::coroutine_handle<>> esperando;
    };
    std::shared_ptr<Estado> _estado;
};
