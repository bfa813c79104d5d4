// Lectura y escritura de un documento de unos 5 MB (20 pantallas de 300 elementos de tipos
// variados, con tuberías enganchadas y contenedores con miembros) frente a RapidJSON leyendo y escribiendo
// los mismos bytes; coste por clave de un objeto de 5000 claves frente a uno de 50.

#include "Diagrama/Documento/Diagrama.h"

#include "DocumentoGrande.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <benchmark/benchmark.h>

#include <string>

namespace BenchDocumento {

using DocumentoGrande::texto;

// Documento con un objeto de n claves: un elemento desconocido con n claves propias o n equipos ajenos.
std::string conClaves(int n, bool ajenos)
{
    // Leaves the root object open; each branch below appends its own content and closes it.
    std::string s =
        "{\"version\":1,\"pantallaInicialId\":\"p\",\"transicion\":\"suave\",\"velocidad\":\"normal\",";
    if (ajenos) {
        s += "\"controlesAjenos\":{";
        for (int i = 0; i < n; ++i) {
            // The comma goes before the second and later entries, so n = 0 still yields a valid
            // empty object.
            if (i)
                s += ',';
            s += "\"equipo-";
            s += std::to_string(i);
            s += "\":{\"cloud\":\"c";
            // Keys stay unique while the cloud values repeat in a cycle of five: equipo-7 gets
            // "c2", since 7 % 5 = 2.
            s += std::to_string(i % 5);
            s += "\"}";
        }
        s += "},\"pantallas\":[]}";
        return s;
    }
    s += "\"pantallas\":[{\"id\":\"p\",\"nombre\":\"P\",\"fondo\":{\"color\":4294967295,\"ajuste\":"
         "\"cubrir\"},\"elementos\":[{\"id\":\"e\",\"tipo\":\"raro\"";
    // Each key can carry its own leading comma because id and tipo already precede it. With n = 2
    // this appends ,"clave0":0,"clave1":1.
    for (int i = 0; i < n; ++i) {
        s += ",\"clave";
        s += std::to_string(i);
        s += "\":";
        s += std::to_string(i);
    }
    // Closes, in order, the element, its array, the screen, the array of screens and the root.
    s += "}]}]}";
    return s;
}

} // namespace BenchDocumento

using namespace BenchDocumento;

static void LecturaRapidJson(benchmark::State& estado)
{
    // Obtained before the loop, so preparing the text stays out of the measured time.
    const std::string& t = texto();
    for (auto _ : estado) {
        // Declared inside the loop, so allocating and releasing the DOM count as part of each
        // read.
        rapidjson::Document d;
        d.Parse(t.data(), t.size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRapidJson)->Unit(benchmark::kMillisecond);

static void LecturaRapidJsonExacta(benchmark::State& estado)
{
    const std::string& t = texto();
    for (auto _ : estado) {
        rapidjson::Document d;
        // Adds two things the default parse leaves out: checking that strings are valid UTF-8, and
        // exact rounding of decimal numbers instead of the faster approximate conversion.
        d.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag>(t.data(),
                                                                                            t.size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRapidJsonExacta)->Unit(benchmark::kMillisecond);

static void LecturaRegistros(benchmark::State& estado)
{
    const std::string& t = texto();
    for (auto _ : estado) {
        // The view does not own the bytes, so t must outlive the call.
        auto d = Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size())));
        benchmark::DoNotOptimize(d.ok());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRegistros)->Unit(benchmark::kMillisecond);

static void LecturaRegistrosPorNlohmann(benchmark::State& estado)
{
    const std::string& t = texto();
    for (auto _ : estado) {
        // With exceptions disabled, malformed text gives a discarded value instead of throwing.
        // The tree is built and destroyed in every iteration, so its cost is included along with
        // the conversion.
        const auto j = nlohmann::ordered_json::parse(t, nullptr, false);
        auto d = Diagrama::desdeJson(j);
        benchmark::DoNotOptimize(d.version());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(LecturaRegistrosPorNlohmann)->Unit(benchmark::kMillisecond);

static void EscrituraRapidJson(benchmark::State& estado)
{
    const std::string& t = texto();
    rapidjson::Document d;
    // Parsed once outside the loop, so only writing is measured.
    d.Parse(t.data(), t.size());
    for (auto _ : estado) {
        // A new buffer for each iteration means its growth from empty is measured too.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> escritor(buffer);
        d.Accept(escritor);
        benchmark::DoNotOptimize(buffer.GetSize());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(EscrituraRapidJson)->Unit(benchmark::kMillisecond);

static void EscrituraRegistros(benchmark::State& estado)
{
    const std::string& t = texto();
    // The document is read and unwrapped before timing starts; the loop only serializes it.
    const Diagrama d =
        Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size()))).valor();
    for (auto _ : estado) {
        const QByteArray escrito = d.aTexto();
        benchmark::DoNotOptimize(escrito.size());
    }
    // The rate uses the size of the source text, not of the text written, which gives the writing
    // benchmarks here the same denominator.
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(EscrituraRegistros)->Unit(benchmark::kMillisecond);

static void EscrituraRegistrosPorNlohmann(benchmark::State& estado)
{
    const std::string& t = texto();
    const Diagrama d =
        Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size()))).valor();
    for (auto _ : estado) {
        // Times both steps, building the nlohmann tree and dumping it to a string, whereas
        // EscrituraRegistros asks the document for its text directly.
        const std::string escrito = d.aJson().dump();
        benchmark::DoNotOptimize(escrito.size());
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations() * t.size()));
}
BENCHMARK(EscrituraRegistrosPorNlohmann)->Unit(benchmark::kMillisecond);

// Lectura y escritura de un documento con un objeto de n claves; items = claves.
static void ObjetoDeClaves(benchmark::State& estado)
{
    const int n = static_cast<int>(estado.range(0));
    // Built once per argument pair, outside the measured loop.
    const std::string t = conClaves(n, estado.range(1) != 0);
    for (auto _ : estado) {
        auto d = Diagrama::desdeTexto(QByteArrayView(t.data(), static_cast<qsizetype>(t.size())));
        const QByteArray escrito = d->aTexto();
        benchmark::DoNotOptimize(escrito.size());
    }
    // Counting keys as items makes sizes comparable: if the cost is linear, 50 and 5000 keys give
    // similar items per second.
    estado.SetItemsProcessed(estado.iterations() * n);
}
// Runs the four combinations of 50 or 5000 keys with own keys (0) or ajenos (1).
BENCHMARK(ObjetoDeClaves)->ArgsProduct({{50, 5000}, {0, 1}})->ArgNames({"claves", "ajenos"});

// Lo mismo leyendo con el analizador de nlohmann (inserta cada clave buscándola: cuadrático).
static void ObjetoDeClavesPorNlohmann(benchmark::State& estado)
{
    const int n = static_cast<int>(estado.range(0));
    const std::string t = conClaves(n, estado.range(1) != 0);
    for (auto _ : estado) {
        const auto d = Diagrama::desdeJson(nlohmann::ordered_json::parse(t, nullptr, false));
        benchmark::DoNotOptimize(d.aJson().dump().size());
    }
    estado.SetItemsProcessed(estado.iterations() * n);
}
// If each insertion scans the keys already present, 50 keys take up to 1225 comparisons and 5000
// take up to 12,497,500, so 100 times the keys costs about 10,000 times the comparisons.
BENCHMARK(ObjetoDeClavesPorNlohmann)->ArgsProduct({{50, 5000}, {0, 1}})->ArgNames({"claves", "ajenos"});

BENCHMARK_MAIN();
