#pragma once

#include "Vivo/Controles/ControlesController.h"
#include "Vivo/ControlesVisibles/VisiblesDeDiagrama.h"

#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Lo común de las pruebas del controlador: el reloj simulado (el del simulador del cloud avanza a la
// par), el simulador con tests/datos/nube/controles.json y la espera por los sockets.
class EntornoControles : public ::testing::Test
{
protected:
    EntornoControles();

    // Gira el bucle de eventos (tiempo real, por los sockets) hasta que se cumpla la condición.
    static bool esperarHasta(const std::function<bool()>& condicion, int limiteMs = 10000);
    // Adelanta el reloj simulado y el del cloud.
    void avanzar(std::chrono::milliseconds ms);
    // Peticiones a la API recibidas cuya ruta contiene `trozo`.
    int peticionesCon(const QString& trozo);
    // Lecturas de estado de un control.
    int lecturasEstado(const QString& control);

    // Un controlador con el token del simulador sobre lo visible dado, que cuenta sus avisos.
    std::unique_ptr<ControlesController> crear(QSet<ClaveParametro> visibles,
                                               ControlesController::Dependencias dependencias = {});

    RelojFalso reloj; // 2025-01-15 10:00 UTC
    NubePrueba nube;
    std::unique_ptr<VisiblesDeDiagrama> visibles;
    int avisos = 0;
};
