// Lectura de 1.000 filas: cliente + servidor local (HTTP, JSON) frente a la misma consulta con libpq
// directamente. Subida de los diez adjuntos de 5 MB de un formulario (a lo sumo cuatro a la vez) frente a
// `curl` subiéndolos al mismo cubo uno tras otro. Necesita el clúster de pruebas (VELMORA_PG_HOST,
// VELMORA_PG_PUERTO), como ./scripts/test.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/EnvioFormulario.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/SesionBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace BenchBackend {

// The statics are there for lifetime: QCoreApplication keeps a reference to argc and uses argv for
// as long as it exists, so neither may be a plain local. The first call builds the application and
// later calls return the same one.
QCoreApplication& aplicacion()
{
    static int argc = 1;
    static char nombre[] = "bench_backend";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Fills the table that both read benchmarks share. Google Benchmark may call a benchmark function
// several times while calibrating, and the CREATE TABLE has no IF NOT EXISTS, so the flag limits
// the work to once per process.
void preparar()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    aplicacion();
    // Row i derives its values from i: row 2 gets valor 3.0, creado two minutes after midnight and
    // activo true. The 1000 here must match the row count that both read benchmarks check.
    BaseDatosPrueba::instancia().ejecutar(R"SQL(
        CREATE TABLE public.bench_filas (id int PRIMARY KEY, nombre text, valor double precision,
                                         creado timestamptz, activo boolean, datos jsonb);
        INSERT INTO public.bench_filas
        SELECT i, 'Instalación ' || i, i * 1.5, '2025-01-01T00:00:00Z'::timestamptz + i * interval '1 minute',
               i % 2 = 0, jsonb_build_object('n', i, 'etiqueta', 'fila ' || i)
        FROM generate_series(1, 1000) i;
        GRANT SELECT ON public.bench_filas TO anon, authenticated;
    )SQL");
    // Comes after the CREATE TABLE so that the schema the server reloads already contains
    // bench_filas.
    ServidorBackendPrueba::instancia().recargarEsquema();
}

// The result goes out through destino, so the optional must outlive the coroutine; the caller
// ensures this by blocking in waitFor. An optional still empty afterwards means that no result was
// stored.
QCoro::Task<> leer(ClienteBackend* cliente, std::optional<ResultadoBackend<RespuestaBackend>>* destino)
{
    destino->emplace(co_await cliente->desde(u"bench_filas"_s)
                         .select(u"id, nombre, valor, creado, activo, datos"_s)
                         .ordenar(u"id"_s)
                         .ejecutar());
}

// Lo del envío: un usuario con sesión, su fila de respuesta y diez archivos de 5 MB.
struct Envio
{
    std::unique_ptr<ClienteBackend> cliente;
    // Stays empty when the sign-in fails, which is how the upload benchmarks know they have to
    // skip.
    QString fila;
    QTemporaryDir carpeta;
    QList<EnvioFormulario::Adjunto> adjuntos;
};

Envio& envio()
{
    static Envio* e = nullptr;
    if (e)
        return *e;
    aplicacion();
    // Assigned before the remaining steps, so after a failed sign-in later calls return this same
    // incomplete object and do not try again.
    e = new Envio;
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("bench.envio@velmora.test", "Bench-Envio-1");
    e->cliente =
        std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
    // The session has to exist before the response row is inserted, because created_by takes the
    // signed-in user's id.
    auto sesion = esperar(
        e->cliente->auth()->iniciarSesionConContrasena(u"bench.envio@velmora.test"_s, u"Bench-Envio-1"_s));
    if (!sesion.ok())
        return *e;
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("INSERT INTO public.formularios_builder (id, nombre) VALUES ('bench-envio', 'Banco') "
                "ON CONFLICT DO NOTHING");
    // RETURNING id yields one row with one column, hence [0][0]. The id then becomes part of each
    // attachment's object path.
    e->fila = QString::fromStdString(
        bd.consultar("INSERT INTO public.formularios_respuestas (formulario_id, created_by) VALUES "
                     "('bench-envio', $1) RETURNING id",
                     {e->cliente->auth()->sesionActual()->usuarioId().toStdString()})[0][0]);
    // 5 × 1024 × 1024 is 5,242,880 bytes per file, so the ten files add up to 52,428,800 bytes per
    // iteration.
    const QByteArray datos(qsizetype{5} * 1024 * 1024, 'x');
    for (int k = 0; k < 10; ++k) {
        const QString ruta = e->carpeta.filePath(u"foto%1.jpg"_s.arg(k));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(datos);
        EnvioFormulario::Adjunto a;
        // The index k is what tells the ten object paths apart, since form, row and field are the
        // same for all of them.
        a.subida.rutaObjeto =
            EnvioFormulario::rutaArchivo(u"bench-envio"_s, e->fila, u"fotos"_s, k, u"jpg"_s);
        a.subida.tipoContenido = u"image/jpeg"_s;
        a.subida.rutaArchivo = ruta;
        a.subida.tamano = datos.size();
        e->adjuntos << a;
    }
    return *e;
}

} // namespace BenchBackend

static void ClienteYServidor(benchmark::State& estado)
{
    BenchBackend::preparar();
    auto& servidor = ServidorBackendPrueba::instancia();
    // Created once outside the loop, so an iteration covers the request, the reply and its
    // decoding, but not building the client.
    ClienteBackend cliente(servidor.url(), servidor.claveAnon(), {});
    for (auto _ : estado) {
        std::optional<ResultadoBackend<RespuestaBackend>> r;
        // waitFor runs an event loop until the coroutine ends, so it needs the application that
        // preparar() created.
        QCoro::waitFor(BenchBackend::leer(&cliente, &r));
        // The order matters: the optional must hold a result, and the result must be ok, before
        // valor() is read.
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
    // Connecting happens outside the loop, so only the query and the copying of its values are
    // timed.
    PGconn* c = PQconnectdb(BaseDatosPrueba::instancia().conninfo().c_str());
    for (auto _ : estado) {
        // Same columns and order as leer(). The final 0 asks for text results, and the null arrays
        // go with zero parameters.
        PGresult* r = PQexecParams(
            c, "SELECT id, nombre, valor, creado, activo, datos FROM public.bench_filas ORDER BY id", 0,
            nullptr, nullptr, nullptr, nullptr, 0);
        // PQntuples gives 0 for a failed query, so this one check covers errors as well as a wrong
        // row count.
        if (PQntuples(r) != 1000) {
            estado.SkipWithError("la lectura falló");
            // The break skips the PQclear at the end of the loop body, so the result is freed
            // here.
            PQclear(r);
            break;
        }
        // Se copian los valores como lo haría quien los usa.
        std::vector<std::string> valores;
        // 1000 rows × 6 columns are 6000 values, so the vector does not grow while it is filled.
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

static void EnvioDiezAdjuntos(benchmark::State& estado)
{
    auto& e = BenchBackend::envio();
    if (e.fila.isEmpty()) {
        estado.SkipWithError("sin sesión");
        return;
    }
    // SubidorCubo gets a raw pointer to the client, which the static Envio owns and keeps beyond
    // this function.
    auto subidor = std::make_shared<SubidorCubo>(e.cliente.get());
    for (auto _ : estado) {
        const auto r = esperar(EnvioFormulario::subirTodos(subidor, e.adjuntos, {}));
        if (!r.ok() || r->size() != 10) {
            estado.SkipWithError("la subida falló");
            break;
        }
    }
}
// Real time is used because much of an upload is spent waiting, which CPU time would leave out.
BENCHMARK(EnvioDiezAdjuntos)->Unit(benchmark::kMillisecond)->UseRealTime();

// La referencia: un `curl` que sube los mismos diez archivos a las mismas rutas, uno tras otro.
static void CurlUnoTrasOtro(benchmark::State& estado)
{
    auto& e = BenchBackend::envio();
    if (e.fila.isEmpty()) {
        estado.SkipWithError("sin sesión");
        return;
    }
    // One curl process handles all ten files. --next resets the per-transfer options, so each
    // block repeats its headers, and x-upsert lets later iterations write to the same paths again.
    QStringList argumentos;
    for (const auto& a : std::as_const(e.adjuntos)) {
        if (!argumentos.isEmpty())
            argumentos << u"--next"_s;
        argumentos << u"-sS"_s << u"-o"_s << u"/dev/null"_s << u"-f"_s << u"-X"_s << u"POST"_s << u"-H"_s
                   << u"apikey: "_s + e.cliente->claveAnon() << u"-H"_s
                   << u"Authorization: Bearer "_s + QString::fromLatin1(e.cliente->portador()) << u"-H"_s
                   << u"x-upsert: true"_s << u"-H"_s << u"cache-control: max-age=3600"_s << u"-H"_s
                   << u"Content-Type: image/jpeg"_s
                   // Sin la espera de "100 Continue" (un segundo por archivo que el servidor no contesta).
                   << u"-H"_s << u"Expect:"_s << u"--data-binary"_s << u"@"_s + a.subida.rutaArchivo
                   << e.cliente->url() + u"/storage/v1/object/formulario_adjuntos/"_s + a.subida.rutaObjeto;
    }
    for (auto _ : estado) {
        QProcess curl;
        curl.start(u"curl"_s, argumentos);
        // waitForFinished also returns false if curl could not start; the limit of 120000 ms
        // covers the ten files together.
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0) {
            estado.SkipWithError("curl falló");
            break;
        }
    }
}
BENCHMARK(CurlUnoTrasOtro)->Unit(benchmark::kMillisecond)->UseRealTime();

// This main creates no Qt application, which is why preparar() and envio() call aplicacion()
// themselves.
BENCHMARK_MAIN();
