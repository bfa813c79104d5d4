// La cabecera y el trozo JSON de un GLB que el usuario elige en el diálogo de conversión 3D: nada rompe la
// lectura (tampoco un trozo muy anidado); los niveles de piezas van de menos a más piezas, son como mucho
// 12 con sus números de nivel en aumento y cuatro nombres a lo sumo, y el recomendado es uno de ellos.
#include "ApoyoFuzz.h"

#include "Plataforma/Conversor3D/PiezasGlb.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace Conversor3D;
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const auto json = leerJsonGlb(bytes);
    if (!json)
        return 0;
    FUZZ_COMPROBAR(json->is_object());
    const QList<NivelPiezas> niveles = nivelesPiezasGlb(*json);
    FUZZ_COMPROBAR(niveles.size() <= 12);
    for (qsizetype i = 0; i < niveles.size(); ++i) {
        const NivelPiezas& nivel = niveles[i];
        FUZZ_COMPROBAR(nivel.piezas >= 1);
        FUZZ_COMPROBAR(nivel.nombres.size() <= 4 && nivel.nombres.size() <= nivel.piezas);
        FUZZ_COMPROBAR(nivel.nivel >= 1 && nivel.nivel <= 12);
        if (i > 0) {
            FUZZ_COMPROBAR(nivel.nivel > niveles[i - 1].nivel);
            FUZZ_COMPROBAR(nivel.piezas > niveles[i - 1].piezas);
        }
    }
    const auto recomendado = nivelRecomendado(niveles);
    FUZZ_COMPROBAR(recomendado.has_value() == !niveles.isEmpty());
    if (recomendado)
        FUZZ_COMPROBAR(niveles.contains(*recomendado));
    return 0;
}
