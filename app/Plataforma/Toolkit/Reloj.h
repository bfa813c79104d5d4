#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <chrono>
#include <functional>

// Fuente de tiempo de todas las piezas que esperan o se repiten. La aplicación usa el reloj real;
// las pruebas instalan un reloj simulado (`Reloj::usar`) y avanzan el tiempo sin esperar.
class APP_EXPORT Reloj
{
public:
    using Accion = std::function<void()>;

    virtual ~Reloj();

    // Hora de pared actual.
    virtual QDateTime ahora() const = 0;
    // Tiempo monótono desde un origen fijo del reloj.
    virtual std::chrono::milliseconds monotonoMs() const = 0;
    // El mismo tiempo monótono con resolución de microsegundos (los silencios de una línea serie duran
    // menos de un milisegundo a las velocidades altas). Por omisión, el de milisegundos.
    virtual std::chrono::microseconds monotonoUs() const { return monotonoMs(); }

    // Ejecuta `accion` una vez tras `espera`, mientras `contexto` viva. Devuelve un identificador
    // para `cancelar`.
    virtual quint64 programar(std::chrono::milliseconds espera, QObject* contexto, Accion accion) = 0;
    virtual void cancelar(quint64 id) = 0;

    // Espera `espera` en el bucle de eventos. Reanuda en el hilo de la interfaz.
    QCoro::Task<> esperar(std::chrono::milliseconds espera);

    // Reloj en uso (el real si nadie instaló otro).
    static Reloj& actual();
    // Instala `reloj` como reloj en uso; nullptr vuelve al real.
    static void usar(Reloj* reloj);
    static Reloj& real();
};
