// Filas de la biblioteca de plantillas del diagrama (plantillas y grupos) tal como llegan del backend:
// ninguna fila rompe la lectura, y una plantilla leída da un elemento, una pantalla o un conjunto.
#include "ApoyoFuzz.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"
#include "Diagrama/Documento/AjusteTuberias.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Plataforma/Backend/LecturaJson.h"

void reiniciarIdsDiagrama();

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fijarAjusteTuberias(&ajustarTuberias);
    return 0;
}

namespace FuzzPlantillasInterno {

void leerFila(const nlohmann::ordered_json& fila)
{
    if (const auto p = PlantillaDiagrama::desdeFila(fila); p.ok()) {
        const PlantillaDiagrama& plantilla = p.valor();
        FUZZ_COMPROBAR(plantilla.elemento() || plantilla.pantalla() || plantilla.conjunto());
    }
    (void)GrupoPlantillas::desdeFila(fila);
}

} // namespace FuzzPlantillasInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    reiniciarIdsDiagrama();
    const auto respuesta = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (respuesta.is_discarded())
        return 0;
    FuzzPlantillasInterno::leerFila(respuesta);
    if (respuesta.is_array())
        for (const auto& fila : respuesta)
            FuzzPlantillasInterno::leerFila(fila);
    return 0;
}
