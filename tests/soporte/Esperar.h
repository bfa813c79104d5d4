#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>

#include <functional>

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

// Atiende eventos hasta que se cumple la condición o pasan `ms` milisegundos de reloj real.
inline bool esperarQue(const std::function<bool()>& condicion, int ms = 8000)
{
    QElapsedTimer t;
    t.start();
    while (!condicion() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condicion();
}
