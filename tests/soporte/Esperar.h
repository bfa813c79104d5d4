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

// Las vueltas de una espera: cada `atender()` atiende los eventos listos y, si no hay, duerme hasta que llega
// uno o como mucho `pasoEsperaMs`. Sin dormir el hilo daba vueltas con un núcleo entero, el que en una
// máquina de dos le falta a lo que se espera (Chromium, que rasteriza en el proceso de la prueba, el servidor
// de pruebas, node). Sin bucle de eventos en el hilo no hay temporizador que despierte: se mira sin dormir.
inline constexpr int pasoEsperaMs = 5;
class VueltasEspera
{
public:
    VueltasEspera() : _dormir(QAbstractEventDispatcher::instance() != nullptr)
    {
        _despertador.setTimerType(Qt::PreciseTimer);
        if (_dormir)
            _despertador.start(std::chrono::milliseconds(pasoEsperaMs));
    }
    void atender()
    {
        QCoreApplication::processEvents(_dormir ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                                : QEventLoop::AllEvents);
    }

private:
    bool _dormir;
    QTimer _despertador;
};

// Lo que se espera a que una página WebGL (Chromium con OpenGL por software) cargue un modelo: en dos
// núcleos libres tarda de 5 a 40 s; en un ejecutor de CI con más pruebas que núcleos, más del doble.
constexpr int plazoCargaModelo3D = 180000;

// Atiende eventos hasta que se cumple la condición o pasan `ms` milisegundos de reloj real.
inline bool esperarQue(const std::function<bool()>& condicion, int ms = 8000)
{
    QElapsedTimer t;
    t.start();
    VueltasEspera vueltas;
    while (!condicion() && t.elapsed() < ms)
        vueltas.atender();
    return condicion();
}
