#pragma once

#include <QString>

#include <optional>

// Comparación de un valor vivo con una condición, con tolerancia fija de 0.001.
enum class OperadorRegla
{
    igual,
    distinto,
    mayor,
    mayorIgual,
    menor,
    menorIgual,
    entre
};

QString simboloOperador(OperadorRegla operador);
QString etiquetaOperador(OperadorRegla operador);

// Verdadero cuando x cumple la condición; un x que no es número no cumple ninguna.
bool cumpleCondicion(OperadorRegla operador, double valor, std::optional<double> valor2, double x);
