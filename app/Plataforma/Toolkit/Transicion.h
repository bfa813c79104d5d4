#pragma once

#include "app_export.h"

#include "Curva.h"

#include <QPointF>

#include <chrono>
#include <optional>

// Cómo entra (y, al revés, sale) una ruta: desde una opacidad, una escala y un desplazamiento
// (en fracciones de su propio tamaño) hasta su sitio, en una duración y con una curva.
struct APP_EXPORT Transicion
{
    std::chrono::milliseconds duracion{0};
    // Duración al salir; sin valor, la misma que al entrar.
    std::optional<std::chrono::milliseconds> duracionInversa;
    Curva curva;
    // Curva al salir; sin valor, la misma.
    std::optional<Curva> curvaInversa;
    double opacidadInicial = 1.0;
    double escalaInicial = 1.0;
    QPointF desplazamientoInicial;

    std::chrono::milliseconds duracionSalida() const { return duracionInversa.value_or(duracion); }
    bool animada() const { return duracion.count() > 0 || duracionSalida().count() > 0; }

    static Transicion ninguna();
    // Fundido de entrada.
    static Transicion fundido(std::chrono::milliseconds duracion, Curva curva = Curva::lineal());
    // Fundido mientras crece desde `escalaInicial` (p. ej. 0.95 → 1).
    static Transicion fundidoEscala(std::chrono::milliseconds duracion, double escalaInicial,
                                    Curva curva = Curva::lineal());
    // Deslizamiento desde `desde` (p. ej. (1, 0): entra por la derecha; (0, 1): sube desde abajo).
    static Transicion deslizar(std::chrono::milliseconds duracion, QPointF desde,
                               Curva curva = Curva::lineal());
    // La de las páginas que no piden otra: 300 ms de fundido y escala 0.95 → 1, rápida-salida-lenta.
    static Transicion porDefecto();
};
