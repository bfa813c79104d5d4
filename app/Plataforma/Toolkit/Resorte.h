#pragma once

#include "app_export.h"

// Resorte amortiguado dado como (masa, rigidez, amortiguación), p. ej. (1, 300, 24), y su
// simulación en forma cerrada desde una posición y velocidad iniciales hasta un destino.
struct APP_EXPORT Resorte
{
    double masa = 1.0;
    double rigidez = 100.0;
    double amortiguacion = 10.0;

    // Razón de amortiguación ζ = c / (2·√(m·k)): < 1 oscila, 1 crítico, > 1 sobreamortiguado.
    double razonAmortiguacion() const;
};

class APP_EXPORT SimulacionResorte
{
public:
    // Tolerancias con las que el resorte se da por asentado.
    static constexpr double toleranciaPosicion = 1e-3;
    static constexpr double toleranciaVelocidad = 1e-3;

    SimulacionResorte(Resorte resorte, double inicio, double destino, double velocidadInicial = 0.0);

    // Posición y velocidad (unidades por segundo) a los `segundos` del inicio.
    double posicion(double segundos) const;
    double velocidad(double segundos) const;
    // Dentro de las tolerancias del destino, en posición y velocidad.
    bool asentado(double segundos) const;
    double destino() const { return _destino; }

private:
    enum class Tipo
    {
        Critico,
        Sobreamortiguado,
        Subamortiguado
    };
    Tipo _tipo;
    double _destino;
    double _r = 0, _r1 = 0, _r2 = 0, _w = 0, _c1 = 0, _c2 = 0;
};
