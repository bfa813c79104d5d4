// Lenguaje de fórmulas: ningún texto rompe la lectura ni la evaluación, la caché da la misma fórmula
// y un resultado siempre es finito.
#include "ApoyoFuzz.h"

#include "Diagrama/Formulas/Formula.h"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const auto leida = Formula::analizar(texto);
    const auto enCache = Formula::leer(texto);
    FUZZ_COMPROBAR(leida.ok() == enCache.ok());
    if (!leida.ok())
        return 0;
    const Formula& f = leida.valor();
    FUZZ_COMPROBAR(f.variables() == enCache.valor().variables());
    // Con todas las variables con valor, con ninguna y con valores extremos.
    const auto& nombres = f.variables();
    for (const double v : {1.0, 0.0, -2.5, 1e308}) {
        std::vector<std::optional<double>> valores(static_cast<std::size_t>(nombres.size()), v);
        const auto r = f.calcular(valores);
        FUZZ_COMPROBAR(!r || std::isfinite(*r));
        VariablesFormula porNombre;
        for (const auto& nombre : nombres)
            porNombre.insert(nombre, v);
        const auto r2 = f.calcular(porNombre);
        FUZZ_COMPROBAR(r.has_value() == r2.has_value());
        FUZZ_COMPROBAR(!r || *r == *r2);
    }
    const auto vacia = f.calcular(std::span<const std::optional<double>>());
    FUZZ_COMPROBAR(!vacia || std::isfinite(*vacia));
    return 0;
}
