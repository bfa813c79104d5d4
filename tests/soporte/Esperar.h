#pragma once

#include <QCoroTask>

#include <optional>
#include <utility>

// Como QCoro::waitFor, también para resultados sin constructor por defecto (Resultado<T, E>).
namespace EsperarInterno {

template <typename T> QCoro::Task<> guardar(QCoro::Task<T> tarea, std::optional<T>* destino)
{
    destino->emplace(co_await std::move(tarea));
}

} // namespace EsperarInterno

template <typename T> T esperar(QCoro::Task<T>&& tarea)
{
    std::optional<T> resultado;
    QCoro::waitFor(EsperarInterno::guardar(std::move(tarea), &resultado));
    return std::move(*resultado);
}
