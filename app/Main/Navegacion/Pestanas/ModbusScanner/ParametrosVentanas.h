#pragma once

#include "LibreriaModbus.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QPoint>
#include <QPointF>
#include <QString>

#include <optional>

// El registro de una ventana de mapeado o de librería, hecho por el gestor de ventanas del escáner.
struct ParametrosVentanaMapeado
{
    int esclavo = 1;
    QString puerto;
    int baudRate = 9600;
    Paridad paridad = Paridad::ninguna;
    int timeoutMs = 300;
    QPointF posicion;
    // La librería aplicada en una ventana de librería; ninguna en una de mapeado.
    std::optional<ModbusLibrary> libreria;
    int desplazamiento = 0;
};

// Una ventana de gráfica abierta sobre la pestaña del escáner: el esclavo (la identifica), la esquina pedida
// y si vuelve del menú principal (entonces aparece volando desde su esquina).
struct ParametrosVentanaGrafica
{
    int esclavo = 1;
    QPoint posicion;
    bool desdeMenu = false;
};
