#pragma once

#include "app_export.h"

// Ajustes del lienzo que comparten todos los editores del proceso: guías inteligentes, cuadrícula y su
// paso. Los cambia el menú del lienzo y los leen el arrastre, el redimensionado y el propio lienzo.
class APP_EXPORT AjustesLienzo
{
public:
    static constexpr bool guiasIniciales = true;
    static constexpr bool cuadriculaInicial = false;
    static constexpr double pasoInicial = 20.0;
    static constexpr double pasoMinimo = 5.0;
    static constexpr double pasoMaximo = 200.0;

    static AjustesLienzo& instancia();

    bool guiasActivas() const { return _guiasActivas; }
    void fijarGuiasActivas(bool activas) { _guiasActivas = activas; }
    bool cuadriculaActiva() const { return _cuadriculaActiva; }
    void fijarCuadriculaActiva(bool activa) { _cuadriculaActiva = activa; }
    double pasoCuadricula() const { return _pasoCuadricula; }
    // Siempre dentro de 5..200; un paso que no es un número deja el que había.
    void fijarPasoCuadricula(double paso);

    // Vuelve a los valores iniciales (para las pruebas).
    void restablecer();

private:
    AjustesLienzo() = default;

    bool _guiasActivas = guiasIniciales;
    bool _cuadriculaActiva = cuadriculaInicial;
    double _pasoCuadricula = pasoInicial;
};
