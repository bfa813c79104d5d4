// Definiciones de iconos (el JSON que llega del backend) y datos de trazado SVG: ningún texto rompe la
// lectura; una definición leída se escribe y se vuelve a leer igual, y el texto canónico de un trazado
// leído se vuelve a leer igual.
#include "ApoyoFuzz.h"

#include "Diagrama/Iconos/Forma.h"
#include "Diagrama/Iconos/JsonIcono.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const char* texto = reinterpret_cast<const char*>(datos);
    // Como trazado: lo leído da un texto canónico que se lee igual, con números finitos.
    const auto forma = formaDeSvg(QString::fromUtf8(texto, static_cast<qsizetype>(n)));
    if (forma.ok()) {
        const QString canonico = forma.valor().d();
        const auto releida = formaDeSvg(canonico);
        FUZZ_COMPROBAR(releida.ok());
        FUZZ_COMPROBAR(releida.valor().d() == canonico);
        for (const auto& orden : forma.valor().ordenes())
            for (const double x : orden.numeros)
                FUZZ_COMPROBAR(std::isfinite(x));
        (void)forma.valor().path();
    }
    // Como definición de icono, leída como la lee el registro de iconos.
    const auto json = LecturaJson::leerEntrada(texto, n);
    if (json.is_discarded())
        return 0;
    const auto leido = iconoDeJson(json);
    if (!leido.ok() || !leido.valor())
        return 0;
    const auto escrito = iconoAJson(*leido.valor());
    (void)textoNormalizado(*leido.valor());
    const auto releido = iconoDeJson(escrito);
    FUZZ_COMPROBAR(releido.ok() && releido.valor());
    FUZZ_COMPROBAR(iconoAJson(*releido.valor()) == escrito);
    return 0;
}
