// Las fichas de reglas del diagnóstico (una fila de `diagnosticos_modelos` del backend), leídas como las
// lee la aplicación: nada rompe la lectura salvo su error del id; la fila que se guarda de una ficha se lee
// como la misma ficha (y vuelve a dar la misma fila), y las dos se evalúan igual sobre los mismos datos,
// con diagnósticos solo de reglas activas y una evidencia a lo sumo por condición.
#include "ApoyoFuzz.h"

#include "Diagrama/Diagnostico/EvaluacionDiagnostico.h"
#include "Diagrama/Diagnostico/ModeloDiagnostico.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <QDateTime>

#include <stdexcept>

namespace FuzzFichasDiagnosticoInterno {

std::optional<FichaDiagnostico> leer(const nlohmann::ordered_json& fila)
{
    try {
        return FichaDiagnostico::desdeFila(fila);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// Valores, series y ninguna alarma para los parámetros que miran sus condiciones.
DatosEquipoDiagnostico datosPara(const FichaDiagnostico& ficha, const QDateTime& ahora)
{
    DatosEquipoDiagnostico d;
    d.equipo = QStringLiteral("equipo");
    for (const ReglaDiagnostico& r : ficha.reglas)
        for (const CondicionDiagnostico& c : r.condiciones) {
            const double v = double(c.libraryParameter % 7) - 3;
            d.valores.insert(c.libraryParameter, v);
            d.series.insert(c.libraryParameter,
                            {PuntoGrafica{ahora.addSecs(-3600), v - 1},
                             PuntoGrafica{ahora.addSecs(-600), v + 1}, PuntoGrafica{ahora, v}});
        }
    return d;
}

} // namespace FuzzFichasDiagnosticoInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzFichasDiagnosticoInterno;
    const auto fila = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (fila.is_discarded())
        return 0;
    const auto ficha = leer(fila);
    if (!ficha)
        return 0;
    const nlohmann::ordered_json guardada = ficha->aFila();
    auto releida = leer(guardada);
    FUZZ_COMPROBAR(releida.has_value());
    // La fila que se guarda no lleva el id.
    releida->id = ficha->id;
    FUZZ_COMPROBAR(*releida == *ficha);
    FUZZ_COMPROBAR(releida->aFila() == guardada);

    const QDateTime ahora = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
    const DatosEquipoDiagnostico d = datosPara(*ficha, ahora);
    const QList<DiagnosticoActivo> uno = evaluarDiagnosticos(*ficha, d, true, ahora);
    FUZZ_COMPROBAR(evaluarDiagnosticos(*releida, d, true, ahora) == uno);
    const QList<const ReglaDiagnostico*> activas = ficha->activas();
    for (const DiagnosticoActivo& a : uno) {
        FUZZ_COMPROBAR(a.regla.activa);
        FUZZ_COMPROBAR(a.evidencias.size() <= a.regla.condiciones.size());
        bool deLaFicha = false;
        for (const ReglaDiagnostico* r : activas)
            deLaFicha = deLaFicha || *r == a.regla;
        FUZZ_COMPROBAR(deLaFicha);
    }
    return 0;
}
