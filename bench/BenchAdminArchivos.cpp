// Las herramientas del administrador del almacén con 100.000 archivos vivos en 500 carpetas (200 por
// carpeta, cada uno con su objeto en el cubo), cada caso frente a su referencia sobre la misma base del
// servidor local:
//   - una tecla del buscador (el filtro sobre las filas cargadas) frente al mismo filtro como consulta
//     ILIKE por libpq sobre la tabla con índice de trigramas; meta: al menos 20 veces más rápida;
//   - la carga de todas las filas vivas y las carpetas por el cliente frente a un SELECT de las mismas
//     columnas por libpq; meta: a lo sumo 1,5 veces;
//   - el escaneo de integridad de las 100.000 filas frente a listar los objetos de las mismas carpetas por
//     el cliente, con los mismos listados a la vez; meta: a lo sumo 1,1 veces.
// Necesita el clúster de pruebas (VELMORA_PG_HOST, VELMORA_PG_PUERTO); bench/carpeta/admin.sh lo arranca y
// lo corre.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Archivos/AdminArchivosRepositorio.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/BuscadorArchivosController.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

using namespace Qt::StringLiterals;

namespace BenchAdminArchivos {

constexpr int filasTotales = 100'000;
constexpr int carpetasTotales = 500;

struct Datos
{
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<AlmacenArchivos> almacen;
    std::unique_ptr<AdminArchivosRepositorio> repo;
    std::unique_ptr<BuscadorArchivosController> controlador;
    QStringList carpetas;
};

std::unique_ptr<Datos>& guardados()
{
    static std::unique_ptr<Datos> d;
    return d;
}

// Lo que se teclea, alternando entre dos textos para que cada vuelta filtre de nuevo.
const QString textos[] = {u"plano 12"_s, u"plano 13"_s};
const std::string patrones[] = {"%plano 12%", "%plano 13%"};

Datos& datos()
{
    std::unique_ptr<Datos>& guardado = guardados();
    if (guardado)
        return *guardado;
    auto p = std::make_unique<Datos>();
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("bench-admin-archivos@velmora.test", "Secreto-Admin1", "admin", "Banco");
    p->cliente =
        std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
    if (!::esperar(p->cliente->auth()->iniciarSesionConContrasena(u"bench-admin-archivos@velmora.test"_s,
                                                                  u"Secreto-Admin1"_s))
             .ok())
        qFatal("sin sesión");
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("TRUNCATE public.archivos, public.carpetas CASCADE;"
                "DELETE FROM storage.objects WHERE bucket_id = 'archivos';"
                "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'r' || r, NULL, 'Obra ' || r "
                "FROM generate_series(1, 50) r;"
                "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'r' || r || 's' || s, 'r' || r, "
                "'Planta ' || s FROM generate_series(1, 50) r, generate_series(1, 9) s;"
                "INSERT INTO public.archivos (carpeta_id, nombre, safe_name, url, created_at, activo) "
                "SELECT c.id, (ARRAY['plano', 'Plano', 'memoria', 'acta', 'foto'])[1 + f % 5] || ' ' || "
                "f || (ARRAY['.pdf', '.png', '.docx', '.xlsx'])[1 + f % 4], 'x' || f || '.pdf', "
                "'https://almacen.example/' || c.id || '/x' || f || '.pdf', '2026-12-01T10:00:00.000+01:00', "
                "true FROM public.carpetas c, generate_series(1, 200) f;"
                "INSERT INTO storage.objects (bucket_id, name) SELECT 'archivos', carpeta_id || '/' || "
                "safe_name FROM public.archivos;"
                "CREATE EXTENSION IF NOT EXISTS pg_trgm;"
                "CREATE INDEX IF NOT EXISTS bench_archivos_nombre_trgm ON public.archivos "
                "USING gin (nombre gin_trgm_ops);"
                "ANALYZE public.carpetas; ANALYZE public.archivos; ANALYZE storage.objects");
    p->almacen = std::make_unique<AlmacenArchivos>(p->cliente.get());
    p->repo = std::make_unique<AdminArchivosRepositorio>(p->almacen.get());
    p->controlador = std::make_unique<BuscadorArchivosController>(p->repo.get());
    if (const auto error = ::esperar(p->controlador->cargar()))
        qFatal("sin carga: %s", qPrintable(*error));
    if (p->controlador->filas().size() != filasTotales)
        qFatal("filas inesperadas: %lld", static_cast<long long>(p->controlador->filas().size()));
    p->carpetas = p->controlador->idsCarpetas();
    if (p->carpetas.size() != carpetasTotales)
        qFatal("carpetas inesperadas: %lld", static_cast<long long>(p->carpetas.size()));
    guardado = std::move(p);
    return *guardado;
}

} // namespace BenchAdminArchivos

// Una tecla: el filtro y el orden de los resultados sobre las 100.000 filas ya cargadas.
static void FiltroPorTecla(benchmark::State& estado)
{
    using namespace BenchAdminArchivos;
    auto& d = datos();
    int vuelta = 0;
    for (auto _ : estado) {
        d.controlador->fijarTexto(textos[vuelta++ % 2]);
        benchmark::DoNotOptimize(d.controlador->resultados().data());
        if (d.controlador->resultados().isEmpty())
            qFatal("sin resultados");
    }
    d.controlador->fijarTexto({});
}
BENCHMARK(FiltroPorTecla)->Unit(benchmark::kMicrosecond);

// Referencia: el mismo filtro como consulta ILIKE por libpq, con el índice de trigramas y el mismo orden.
static void ConsultaIlike(benchmark::State& estado)
{
    using namespace BenchAdminArchivos;
    (void)datos();
    auto& bd = BaseDatosPrueba::instancia();
    int vuelta = 0;
    for (auto _ : estado) {
        auto filas = bd.consultar("SELECT id FROM public.archivos WHERE activo AND nombre ILIKE $1 "
                                  "ORDER BY lower(nombre)",
                                  {patrones[vuelta++ % 2]});
        benchmark::DoNotOptimize(filas);
        if (filas.empty())
            qFatal("consulta vacía");
    }
}
BENCHMARK(ConsultaIlike)->Unit(benchmark::kMicrosecond);

// La carga del buscador por el cliente: todas las filas vivas y las carpetas por páginas, y la cuenta de la
// papelera.
static void CargaPorElCliente(benchmark::State& estado)
{
    using namespace BenchAdminArchivos;
    auto& d = datos();
    for (auto _ : estado) {
        auto r = ::esperar(d.repo->cargarTodo());
        if (!r.ok() || r->archivos.size() != filasTotales || r->carpetas.size() != carpetasTotales)
            qFatal("carga inesperada");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(CargaPorElCliente)->Unit(benchmark::kMillisecond)->UseRealTime();

// Referencia: las mismas columnas con SELECT por libpq.
static void SelectLibpq(benchmark::State& estado)
{
    using namespace BenchAdminArchivos;
    (void)datos();
    auto& bd = BaseDatosPrueba::instancia();
    for (auto _ : estado) {
        auto archivos = bd.consultar("SELECT * FROM public.archivos WHERE activo ORDER BY id");
        auto carpetas = bd.consultar("SELECT id, nombre, parent_id FROM public.carpetas ORDER BY id");
        auto papelera = bd.consultar("SELECT count(*) FROM public.archivos WHERE NOT activo");
        if (archivos.size() != filasTotales || carpetas.size() != carpetasTotales || papelera.empty())
            qFatal("consulta inesperada");
        benchmark::DoNotOptimize(archivos);
        benchmark::DoNotOptimize(carpetas);
    }
}
BENCHMARK(SelectLibpq)->Unit(benchmark::kMillisecond)->UseRealTime();

// El escaneo de integridad de las 100.000 filas (duplicados, listados por carpeta, estado de cada fila y
// aviso por grupo).
static void Escaneo(benchmark::State& estado)
{
    using namespace BenchAdminArchivos;
    auto& d = datos();
    for (auto _ : estado) {
        QCoro::waitFor(d.controlador->escanear());
        if (d.controlador->revisados() != filasTotales || d.controlador->problemas() != 0)
            qFatal("escaneo inesperado: %d revisados, %d con problemas", d.controlador->revisados(),
                   d.controlador->problemas());
    }
}
BENCHMARK(Escaneo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Referencia: solo los listados de las mismas carpetas por el cliente, con los mismos a la vez.
static void SoloListados(benchmark::State& estado)
{
    using namespace BenchAdminArchivos;
    auto& d = datos();
    for (auto _ : estado) {
        std::deque<QCoro::Task<ResultadoBackend<QSet<QString>>>> ventana;
        qsizetype siguiente = 0, nombres = 0;
        while (siguiente < d.carpetas.size() || !ventana.empty()) {
            while (siguiente < d.carpetas.size() &&
                   static_cast<int>(ventana.size()) < AdminArchivosRepositorio::listadosEnVuelo)
                ventana.push_back(d.repo->nombresObjetos(d.carpetas[siguiente++]));
            auto r = ::esperar(std::move(ventana.front()));
            ventana.pop_front();
            if (!r.ok())
                qFatal("listado fallido");
            nombres += r->size();
        }
        if (nombres != filasTotales)
            qFatal("objetos inesperados: %lld", static_cast<long long>(nombres));
    }
}
BENCHMARK(SoloListados)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAdminArchivos::guardados().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
