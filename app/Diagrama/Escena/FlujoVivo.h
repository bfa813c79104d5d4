#pragma once

#include "app_export.h"

#include <QtGlobal>

#include <optional>

// Fase y sentido del flujo de una tubería viva. La fase es lo que han recorrido las marcas por la
// ruta (unidades del elemento, sin límite); el sentido va de −1 (al revés) a 1 y, mientras corre la
// animación, gira hacia el objetivo a 3.5 por segundo. Los pasos llegan con la hora del reloj del
// proyecto: como mucho uno cada 13 ms y nunca de más de 0.1 s, así un fotograma atascado no hace
// saltar las marcas.
class APP_EXPORT FlujoVivo
{
public:
    static constexpr qint64 pasoMinimoMs = 13;
    static constexpr double pasoMaximoS = 0.1;
    static constexpr double giroPorSegundo = 3.5;

    // Sentido objetivo: −1 al revés (o, sin dato, con `invertir`), por −1 si el factor es negativo.
    static double objetivo(bool alReves, double factorVelocidad);

    // Vuelve a evaluar: la primera vez el sentido salta al objetivo; con `animado` corre un contador
    // propio que arranca en el siguiente fotograma, sin él se para y el sentido queda en el objetivo.
    // `rapidez`: unidades por segundo (velocidad × |factor|).
    void actualizar(double objetivo, bool animado, double rapidez, qint64 ahoraMs = 0);
    // Un fotograma en `ahoraMs`; verdadero si la fase o el sentido cambiaron.
    bool avanzar(qint64 ahoraMs);

    double fase() const { return _fase; }
    double sentido() const { return _sentido; }
    double objetivoActual() const { return _objetivo; }
    bool animado() const { return _corriendo; }

private:
    double _fase = 0;
    double _sentido = 1;
    double _objetivo = 1;
    double _rapidez = 0;
    bool _iniciado = false;
    bool _corriendo = false;
    // Hora del reloj en que arrancó el contador y tiempo transcurrido del último paso aplicado.
    std::optional<qint64> _inicioMs;
    qint64 _ultimoPasoMs = 0;
};
