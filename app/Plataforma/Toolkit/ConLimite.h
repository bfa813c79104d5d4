#pragma once

#include "Reloj.h"

#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Espera acotada: `co_await conLimite(tarea, limite)` da el resultado de `tarea` si llega antes de
// `limite`, medido con el reloj del proyecto (`Reloj::actual()`, el que las pruebas sustituyen); si
// no, un opcional vacío (`false` en una tarea sin resultado). La tarea no se cancela: sigue su curso y
// su respuesta tardía se descarta, así que lo que use debe ser suyo (parámetros por valor). Quien
// espera reanuda en el hilo de la interfaz, dentro de la reanudación de la tarea o del aviso del reloj,
// y debe comprobar que su dueño sigue vivo. Una excepción de la tarea a tiempo pasa a quien espera.
template <typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::optional<T>> conLimite(QCoro::Task<T> tarea,
                                                                     std::chrono::milliseconds limite);
inline QCoro::Task<bool> conLimite(QCoro::Task<> tarea, std::chrono::milliseconds limite);

namespace ConLimiteInterno {

// Valor de una tarea sin resultado.
struct Hecho
{
};

template <typename T> using Valor = std::conditional_t<std::is_void_v<T>, Hecho, T>;

// Lo que comparten la tarea, el aviso del reloj y quien espera: lo primero que llega decide.
template <typename V> struct Carrera
{
    std::optional<V> valor;
    std::exception_ptr excepcion;
    bool decidida = false;
    std::coroutine_handle<> esperando;
    // Contexto del aviso del reloj: al borrarlo, el aviso ya no se da.
    QObject* plazo = nullptr;

    void decidir()
    {
        decidida = true;
        if (plazo)
            std::exchange(plazo, nullptr)->deleteLater();
        if (auto h = std::exchange(esperando, {}))
            h.resume();
    }
};

// Guarda un puntero: QCoro copia el objeto que se espera.
template <typename V> struct Espera
{
    Carrera<V>* carrera;

    bool await_ready() const noexcept { return carrera->decidida; }
    void await_suspend(std::coroutine_handle<> h) noexcept { carrera->esperando = h; }
    void await_resume() const noexcept {}
};

// Espera a la tarea; si llega cuando ya se decidió, su resultado se descarta aquí.
template <typename T> QCoro::Task<> correr(QCoro::Task<T> tarea, std::shared_ptr<Carrera<Valor<T>>> carrera)
{
    std::optional<Valor<T>> valor;
    std::exception_ptr excepcion;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(tarea);
            valor.emplace();
        } else {
            valor.emplace(co_await std::move(tarea));
        }
    } catch (...) {
        excepcion = std::current_exception();
    }
    if (carrera->decidida)
        co_return;
    carrera->valor = std::move(valor);
    carrera->excepcion = excepcion;
    carrera->decidir();
}

template <typename T>
std::shared_ptr<Carrera<Valor<T>>> empezar(QCoro::Task<T> tarea, std::chrono::milliseconds limite)
{
    auto carrera = std::make_shared<Carrera<Valor<T>>>();
    correr<T>(std::move(tarea), carrera);
    if (carrera->decidida)
        return carrera;
    carrera->plazo = new QObject;
    std::weak_ptr<Carrera<Valor<T>>> debil = carrera;
    Reloj::actual().programar(limite, carrera->plazo, [debil] {
        const auto c = debil.lock();
        if (c && !c->decidida)
            c->decidir();
    });
    return carrera;
}

} // namespace ConLimiteInterno

template <typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::optional<T>> conLimite(QCoro::Task<T> tarea,
                                                                     std::chrono::milliseconds limite)
{
    const auto carrera = ConLimiteInterno::empezar<T>(std::move(tarea), limite);
    co_await ConLimiteInterno::Espera<T>{carrera.get()};
    if (carrera->excepcion)
        std::rethrow_exception(carrera->excepcion);
    co_return std::move(carrera->valor);
}

inline QCoro::Task<bool> conLimite(QCoro::Task<> tarea, std::chrono::milliseconds limite)
{
    const auto carrera = ConLimiteInterno::empezar<void>(std::move(tarea), limite);
    co_await ConLimiteInterno::Espera<ConLimiteInterno::Hecho>{carrera.get()};
    if (carrera->excepcion)
        std::rethrow_exception(carrera->excepcion);
    co_return carrera->valor.has_value();
}
