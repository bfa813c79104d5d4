// Lo que escribe el conversor 3D por su salida: cada línea que lee una conversión (su fase, su avance y su
// error) y el listado de capas de un .3dm. Nada rompe la lectura; el avance queda entre 0 y 1, una fase
// leída tiene su nombre, y las capas son coherentes: su nivel es cuántos "::" lleva su nombre, su nombre
// corto no lleva ninguno y una capa solo contiene a las de más nivel.
#include "ApoyoFuzz.h"

#include "Plataforma/Conversor3D/ConversorNativo3D.h"

#include <QLoggingCategory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace Conversor3D;
    static const bool callado = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)callado;
    const QByteArray salida(reinterpret_cast<const char*>(datos), qsizetype(n));
    for (const QByteArray& linea : salida.split('\n')) {
        const LineaConversor l = leerLineaConversor(linea);
        if (l.progreso)
            FUZZ_COMPROBAR(*l.progreso >= 0.0 && *l.progreso <= 1.0);
        if (l.fase)
            FUZZ_COMPROBAR(faseDeNombre(nombreFase(*l.fase)) == l.fase);
        FUZZ_COMPROBAR(!l.error || l.objeto);
        if (l.objeto)
            registrarLineaConversor(*l.objeto);
    }
    const QList<CapaRhino> capas = capasDeSalida(Procesos::Salida{0, salida, {}});
    for (qsizetype i = 0; i < std::min<qsizetype>(capas.size(), 64); ++i) {
        const CapaRhino& a = capas[i];
        FUZZ_COMPROBAR(a.nivel() == int(a.nombre.count(QStringLiteral("::"))));
        FUZZ_COMPROBAR(!a.corto().contains(QStringLiteral("::")));
        for (qsizetype j = 0; j < std::min<qsizetype>(capas.size(), 64); ++j)
            if (a.contiene(capas[j]))
                FUZZ_COMPROBAR(capas[j].nivel() > a.nivel());
    }
    return 0;
}
