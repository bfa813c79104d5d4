// Filas de las notas de las gráficas y del registro de actividad de una instalación tal como llegan del
// backend: ninguna rompe su lectura, y una nota leída tiene sus instantes válidos.
#include "ApoyoFuzz.h"

#include "Diagrama/Graficas/NotaGrafica.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Vivo/Actividad/EntradaActividad.h"

namespace FuzzNotasActividadInterno {

void leerFila(const nlohmann::ordered_json& fila)
{
    if (const auto nota = NotaGrafica::fromFila(fila)) {
        FUZZ_COMPROBAR(nota->marca.isValid() && nota->creadoEn.isValid());
        (void)nota->lineaAutor();
        (void)NotaGrafica::fechaHora(nota->creadoEn);
    }
    const EntradaActividad entrada = EntradaActividad::desdeFila(fila);
    FUZZ_COMPROBAR(entrada.detalle.is_object());
}

} // namespace FuzzNotasActividadInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const auto respuesta = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (respuesta.is_discarded())
        return 0;
    FuzzNotasActividadInterno::leerFila(respuesta);
    if (respuesta.is_array())
        for (const auto& fila : respuesta)
            FuzzNotasActividadInterno::leerFila(fila);
    return 0;
}
