#pragma once

#include "Plataforma/Toolkit/Navegador.h"

#include <functional>

// Volver desde un visor: lo que pidió quien lo abrió o, sin eso, sacar la ruta que lo aloja en su navegador
// si queda otra debajo.
inline void volverDeVisor(QWidget* visor, const std::function<void()>& cerrar)
{
    if (cerrar) {
        cerrar();
        return;
    }
    if (Navegador* navegador = Navegador::de(visor); navegador != nullptr) {
        if (Ruta* ruta = navegador->rutaDe(visor); ruta != nullptr && navegador->puedeSacar())
            navegador->sacarRuta(ruta);
    }
}
