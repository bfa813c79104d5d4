// Lectura de 1.000 filas: cliente + servidor local (HTTP, JSON) frente a la misma consulta con libpq
// directamente. Necesita el clúster de pruebas (VELMORA_PG_HOST, VELMORA_PG_PUERTO), como ./scripts/test.

#include "BaseDatosPrueba.h"
#include "ServidorBackendPrueba.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <QCoreApplication>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace BenchBackend {

QCoreApplication& aplicacion()
{
    static int argc = 1;
    static char nombre[] = "bench_backend";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void preparar()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    aplicacion();
    BaseDatosPrueba::instancia().ejecutar(R"SQL(
        CREATE TABLE public.bench_filas (id int PRIMARY KEY, nombre text, valor double precision,
                                         creado timestamptz, activo boolean, datos jsonb);
        INSERT INTO public.bench_filas
        SELECT i, 'Instalación ' || i, i * 1.5, '2025-01-01T00:00:00Z'::timestamptz + i * interval '1 minute',
               i % 2 = 0, jsonb_build_object('n', i, 'etiqueta', 'fila ' || i)
        FROM generate_series(1, 1000) i;
        GRANT SELECT ON public.bench_filas TO anon, authenticated;
    )SQL");
    ServidorBackendPrueba::instancia().recargarEsquema();
}

QCoro::Task<> leer(ClienteBackend* cliente, std::optional<ResultadoBackend<RespuestaBackend>>* destino)
{
    destino->emplace(co_await cliente->desde(u"bench_filas"_s)
                         .select(u"id, nombre, valor, creado, activo, datos"_s)
                         .ordenar(u"id"_s)
                         .ejecutar());
}

} // namespace BenchBackend

static void ClienteYServidor(benchmark::State& estado)
{
    BenchBackend::preparar();
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend cliente(servidor.url(), servidor.claveAnon(), {});
    for (auto _ : estado) {
        std::optional<ResultadoBackend<RespuestaBackend>> r;
        QCoro::waitFor(BenchBackend::leer(&cliente, &r));
        if (!r || !r->ok() || r->valor().datos.size() != 1000) {
            estado.SkipWithError("la lectura falló");
            break;
        }
        benchmark::DoNotOptimize(r->valor().datos);
    }
}
BENCHMARK(ClienteYServidor)->Unit(benchmark::kMillisecond);

static void LibpqDirecto(benchmark::State& estado)
{
    BenchBackend::preparar();
    PGconn* c = PQconnectdb(BaseDatosPrueba::instancia().conninfo().c_str());
    for (auto _ : estado) {
        PGresult* r = PQexecParams(
            c, "SELECT id, nombre, valor, creado, activo, datos FROM public.bench_filas ORDER BY id", 0,
            nullptr, nullptr, nullptr, nullptr, 0);
        if (PQntuples(r) != 1000) {
            estado.SkipWithError("la lectura falló");
            PQclear(r);
            break;
        }
        // Se copian los valores como lo haría quien los usa.
        std::vector<std::string> valores;
        valores.reserve(6000);
        for (int i = 0; i < PQntuples(r); ++i)
            for (int j = 0; j < PQnfields(r); ++j)
                valores.emplace_back(PQgetvalue(r, i, j), PQgetlength(r, i, j));
        benchmark::DoNotOptimize(valores);
        PQclear(r);
    }
    PQfinish(c);
}
BENCHMARK(LibpqDirecto)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
