/*
 * Creates a tile layer and gives it the URL template taken from the environment.
 */
#include "CapaTeselasMapa.h"

#include "Main/Arranque/Entorno.h"

std::unique_ptr<CapaTeselas> capaTeselasMapa(QObject* padre)
{
    auto capa = std::make_unique<CapaTeselas>(padre);
    capa->setPlantilla(PlantillaTeselas(Entorno::plantillaTeselas().valorO(QString())));
    return capa;
}
