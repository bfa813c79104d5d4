#pragma once

#include "Vivo/Controles/ControlesController.h"

#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <functional>

// Sigue una escritura lectura a lectura mientras `pendiente`: salta hasta cada lectura de seguimiento (el
// reloj de la prueba y el del equipo en `simulador`) y espera a que el controlador la atienda: la resuelve o
// vuelve a programar la siguiente. Cada salto es un solo fotograma, como el reloj real con el bucle ocupado
// (lo pendiente se anima en cada uno). Como mucho 25 lecturas.
inline void seguirLecturasConfirmacion(RelojFalso& reloj, NubePrueba& simulador,
                                       const std::function<bool()>& pendiente)
{
    const auto periodo = ControlesController::periodoConfirmacion;
    for (int i = 0; i < 25 && pendiente(); ++i) {
        const std::size_t esperas = reloj.programadasCon(periodo);
        simulador.avanzarReloj(periodo.count());
        reloj.saltar(periodo);
        ASSERT_TRUE(esperarQue([&] { return !pendiente() || reloj.programadasCon(periodo) > esperas; }))
            << "el controlador no atiende la lectura " << i + 1;
    }
}
