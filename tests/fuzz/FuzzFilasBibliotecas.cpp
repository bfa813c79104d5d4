// Las filas de los simuladores y de las bibliotecas de páginas HTML y de modelos 3D, tal como llegan del
// backend: ninguna rompe su lectura ni convierte un número que no cabe (UBSan lo diría); el tipo de equipo
// de un simulador va sin espacios alrededor y una miniatura vacía es ninguna.
#include "ApoyoFuzz.h"

#include "Main/Navegacion/Pestanas/Simuladores/Simulador.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Vivo/Bibliotecas/HtmlBiblioteca.h"
#include "Vivo/Bibliotecas/Modelo3DBiblioteca.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const auto fila = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (fila.is_discarded())
        return 0;
    const Simulador s = Simulador::desdeFila(fila);
    FUZZ_COMPROBAR(s.equipo == s.equipo.trimmed());
    FUZZ_COMPROBAR(!s.miniatura || !s.miniatura->isEmpty());
    FUZZ_COMPROBAR(s.actualizadoEn.isValid());
    const HtmlBiblioteca h = HtmlBiblioteca::desdeFila(fila);
    FUZZ_COMPROBAR(!h.miniatura() || !h.miniatura()->isEmpty());
    (void)Modelo3DBiblioteca::desdeFila(fila);
    return 0;
}
