// LecturaJson::leer da lo mismo que nlohmann para cualquier texto: el mismo árbol (tipos de número
// incluidos) si nlohmann lo acepta, descartado si no.
#include "ApoyoFuzz.h"

#include "Plataforma/Backend/LecturaJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const char* texto = reinterpret_cast<const char*>(datos);
    const auto propio = LecturaJson::leer(texto, n);
    const auto referencia = nlohmann::ordered_json::parse(texto, texto + n, nullptr, false);
    FUZZ_COMPROBAR(propio.is_discarded() == referencia.is_discarded());
    if (referencia.is_discarded())
        return 0;
    FUZZ_COMPROBAR(propio.type() == referencia.type());
    FUZZ_COMPROBAR(propio.dump() == referencia.dump());
    return 0;
}
