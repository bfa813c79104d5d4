/*
 * Keeps one process-wide tile URL template and builds map tile layers from its current value.
 */
#include "CapaTeselasMapa.h"

namespace CapaTeselasMapaInterno {

QString& plantilla()
{
    // Built on first use, so it doesn't depend on the initialisation order of other globals.
    static QString valor;
    return valor;
}

} // namespace CapaTeselasMapaInterno

std::unique_ptr<CapaTeselas> capaTeselasMapa(QObject* padre)
{
    auto capa = std::make_unique<CapaTeselas>(padre);
    capa->setPlantilla(PlantillaTeselas(CapaTeselasMapaInterno::plantilla()));
    return capa;
}

void fijarPlantillaTeselasMapa(QString plantilla)
{
    CapaTeselasMapaInterno::plantilla() = std::move(plantilla);
}

QString plantillaTeselasMapa()
{
    return CapaTeselasMapaInterno::plantilla();
}
