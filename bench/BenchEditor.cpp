// Instantáneas del controlador del editor sobre el documento de unos 5 MB (20 pantallas de 300 elementos)
// frente a copiar el JSON del mismo documento: (a) con nlohmann::ordered_json, (b) con RapidJSON
// `Document::CopyFrom`; (c) lo nuestro: la instantánea de una edición de una propiedad de un elemento, la
// edición entera (con la colocación en huecos y el trazado de su pantalla), deshacer más rehacer, y la
// memoria que guardan 100 ediciones así frente a la de una copia (a), contada por el asignador de glibc.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/CambioTuberias.h"

#include "DocumentoGrande.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace BenchEditor {

// La pantalla y el elemento (una tarjeta, sin tuberías propias) que editan las pruebas.
constexpr int pantallaEditada = 5;
constexpr int elementoEditado = 11;

const Diagrama& documento()
{
    static const Diagrama d = [] {
        const std::string& t = DocumentoGrande::texto();
        return Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size()))).valor();
    }();
    return d;
}

const nlohmann::ordered_json& arbol()
{
    static const nlohmann::ordered_json j = nlohmann::ordered_json::parse(DocumentoGrande::texto());
    return j;
}

// Bytes en uso según el asignador (montículos de todas las arenas y bloques mapeados aparte).
long long bytesEnUso()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks) + static_cast<long long>(m.hblkhd);
}

EditorDiagramaController::CambioElemento renombrar(int i)
{
    return [i](const PunteroElemento& e) { return e->conNombreCapa(QString::number(i)); };
}

QString idEditado(const Diagrama& d)
{
    return d.pantallas()[pantallaEditada].elementos()[elementoEditado]->id();
}

} // namespace BenchEditor

using namespace BenchEditor;

static void CopiaNlohmann(benchmark::State& estado)
{
    const nlohmann::ordered_json& j = arbol();
    for (auto _ : estado) {
        nlohmann::ordered_json copia = j;
        benchmark::DoNotOptimize(copia);
    }
}
BENCHMARK(CopiaNlohmann)->Unit(benchmark::kMicrosecond);

static void CopiaRapidJson(benchmark::State& estado)
{
    const std::string& t = DocumentoGrande::texto();
    rapidjson::Document fuente;
    fuente.Parse(t.data(), t.size());
    for (auto _ : estado) {
        rapidjson::Document copia;
        copia.CopyFrom(fuente, copia.GetAllocator());
        benchmark::DoNotOptimize(copia.IsObject());
    }
}
BENCHMARK(CopiaRapidJson)->Unit(benchmark::kMicrosecond);

// Lo que construye una edición de una propiedad: el elemento nuevo, la lista de su pantalla, la lista de
// pantallas y el documento; todo lo demás se comparte.
static void InstantaneaDeUnaEdicion(benchmark::State& estado)
{
    const auto base = std::make_shared<const Diagrama>(documento());
    int i = 0;
    for (auto _ : estado) {
        QList<PunteroElemento> elementos = base->pantallas()[pantallaEditada].elementos();
        elementos[elementoEditado] = elementos[elementoEditado]->conNombreCapa(QString::number(++i));
        QList<PantallaDiagrama> pantallas = base->pantallas();
        pantallas[pantallaEditada] = pantallas[pantallaEditada].copyWith({.elementos = std::move(elementos)});
        auto nuevo = std::make_shared<const Diagrama>(base->copyWith({.pantallas = std::move(pantallas)}));
        benchmark::DoNotOptimize(nuevo.get());
    }
}
BENCHMARK(InstantaneaDeUnaEdicion)->Unit(benchmark::kMicrosecond);

// La edición por el controlador: instantánea, colocación en huecos, trazado (que no cambia) y historial.
static void EdicionQueNoMueve(benchmark::State& estado)
{
    EditorDiagramaController c(documento());
    c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
    const QString id = idEditado(*c.diagrama());
    int i = 0;
    for (auto _ : estado)
        c.actualizarElemento(id, renombrar(++i));
}
BENCHMARK(EdicionQueNoMueve)->Unit(benchmark::kMicrosecond);

// Lo que cuesta saber que una edición que no mueve nada no cambia el trazado de su pantalla.
static void DeteccionDeCambioDelTrazado(benchmark::State& estado)
{
    const PantallaDiagrama& antes = documento().pantallas()[pantallaEditada];
    QList<PunteroElemento> elementos = antes.elementos();
    elementos[elementoEditado] = elementos[elementoEditado]->conNombreCapa(u"otro"_s);
    const PantallaDiagrama despues = antes.copyWith({.elementos = elementos});
    for (auto _ : estado)
        benchmark::DoNotOptimize(cambiaElTrazado(antes, despues));
}
BENCHMARK(DeteccionDeCambioDelTrazado)->Unit(benchmark::kMicrosecond);

// Y lo que costaría trazar de nuevo la pantalla sin esa detección.
static void TrazadoDeUnaPantalla(benchmark::State& estado)
{
    const PantallaDiagrama& antes = documento().pantallas()[pantallaEditada];
    for (auto _ : estado)
        benchmark::DoNotOptimize(ajustarTuberias(antes).elementos().size());
}
BENCHMARK(TrazadoDeUnaPantalla)->Unit(benchmark::kMicrosecond);

// Para comparar: una edición que mueve una caja sí vuelve a trazar las tuberías de la pantalla.
static void EdicionQueMueve(benchmark::State& estado)
{
    EditorDiagramaController c(documento());
    c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
    const QString id = idEditado(*c.diagrama());
    int i = 0;
    for (auto _ : estado) {
        ++i;
        c.actualizarElemento(id, [i](const PunteroElemento& e) {
            return e->conMarco(e->marco().copyWith({.x = e->marco().x() + (i % 2 ? 1.0 : -1.0)}));
        });
    }
}
BENCHMARK(EdicionQueMueve)->Unit(benchmark::kMicrosecond);

static void DeshacerYRehacer(benchmark::State& estado)
{
    EditorDiagramaController c(documento());
    c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
    c.actualizarElemento(idEditado(*c.diagrama()), renombrar(1));
    for (auto _ : estado) {
        c.deshacer();
        c.rehacer();
    }
}
BENCHMARK(DeshacerYRehacer)->Unit(benchmark::kMicrosecond);

// Memoria que retienen 100 ediciones de una propiedad (todas en el historial) frente a una copia (a).
static void MemoriaDeCienEdiciones(benchmark::State& estado)
{
    long long historial = 0, copia = 0;
    for (auto _ : estado) {
        {
            const long long antes = bytesEnUso();
            EditorDiagramaController c(documento());
            c.irAPantalla(c.diagrama()->pantallas()[pantallaEditada].id());
            const QString id = idEditado(*c.diagrama());
            for (int i = 0; i < EditorDiagramaController::limiteHistorial; ++i)
                c.actualizarElemento(id, renombrar(i));
            benchmark::DoNotOptimize(c.pasosDeshacer());
            historial = bytesEnUso() - antes;
        }
        {
            const long long antes = bytesEnUso();
            nlohmann::ordered_json j = arbol();
            benchmark::DoNotOptimize(j);
            copia = bytesEnUso() - antes;
        }
    }
    estado.counters["historial_bytes"] = static_cast<double>(historial);
    estado.counters["copia_nlohmann_bytes"] = static_cast<double>(copia);
    estado.counters["proporcion"] =
        copia > 0 ? static_cast<double>(historial) / static_cast<double>(copia) : 0.0;
}
BENCHMARK(MemoriaDeCienEdiciones)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Lee el documento antes de medir.
    benchmark::DoNotOptimize(documento().pantallas().size());
    benchmark::DoNotOptimize(arbol().size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
