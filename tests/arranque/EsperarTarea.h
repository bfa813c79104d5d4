#pragma once

#include <QCoroTask>

#include <optional>

// QCoro::waitFor pide un resultado construible por defecto; Resultado<T, E> no lo es.
template <typename T> T esperarTarea(QCoro::Task<T> tarea)
{
    std::optional<T> resultado;
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>* destino) -> QCoro::Task<> {
        destino->emplace(co_await std::move(t));
    }(std::move(tarea), &resultado));
    return std::move(*resultado);
}
