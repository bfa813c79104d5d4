#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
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

// Atiende eventos hasta que se cumple la condición o pasan `ms` milisegundos de reloj real. Entre una mirada
// y la siguiente duerme hasta que llega un evento, o como mucho `pasoEsperaMs`: sin eso el hilo daba vueltas
// con un núcleo entero, el que en una máquina de dos le falta a lo que se espera (Chromium, que rasteriza
// en el proceso de la prueba, el servidor de pruebas, node).
inline constexpr int pasoEsperaMs = 5;
inline bool esperarQue(const std::function<bool()>& condicion, int ms = 8000)
{
    QElapsedTimer t;
    t.start();
    // Sin bucle de eventos en este hilo no hay temporizador que despierte: se mira sin dormir.
    const bool dormir = QAbstractEventDispatcher::instance() != nullptr;
    QTimer despertador;
    despertador.setTimerType(Qt::PreciseTimer);
    if (dormir)
        despertador.start(std::chrono::milliseconds(pasoEsperaMs));
    while (!condicion() && t.elapsed() < ms)
        QCoreApplication::processEvents(dormir ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                               : QEventLoop::AllEvents);
    return condicion();
}
