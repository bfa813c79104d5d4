// Abrir el árbol de subcarpetas de una raíz con 5.000 descendientes (la lectura por REST del servidor local
// con los derechos del grupo, el recorrido a lo ancho, los mapas y la primera búsqueda con los nodos que se
// verían), frente a las mismas descendientes con sus derechos leídas con una CTE recursiva por libpq de la
// base del servidor; y una búsqueda por tecla en el árbol ya abierto, frente a la CTE recursiva con ILIKE.
// Metas: abrir, no más de 1,2 veces la CTE; la tecla, al menos 10 veces más rápida que la CTE con ILIKE.
// Necesita el clúster de pruebas (VELMORA_PG_HOST, VELMORA_PG_PUERTO); bench/subcarpetas/medir.sh lo
// arranca y lo corre.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Usuarios/ArbolSubcarpetas.h"
#include "Main/Navegacion/Pestanas/Usuarios/GruposRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace BenchSubcarpetas {

struct Datos
{
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<GruposRepositorio> repositorio;
    std::string grupo;
};

std::unique_ptr<Datos>& guardados()
{
    static std::unique_ptr<Datos> d;
    return d;
}

Datos& datos()
{
    std::unique_ptr<Datos>& guardado = guardados();
    if (guardado)
        return *guardado;
    auto p = std::make_unique<Datos>();
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("bench-subcarpetas@velmora.test", "Secreto-Subcarpetas1", "admin", "Banco");
    p->cliente =
        std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
    if (!::esperar(p->cliente->auth()->iniciarSesionConContrasena(u"bench-subcarpetas@velmora.test"_s,
                                                                  u"Secreto-Subcarpetas1"_s))
             .ok())
        qFatal("sin sesión");
    auto& bd = BaseDatosPrueba::instancia();
    // La raíz, 10 hijas, 100 nietas y 4.890 bisnietas: 5.000 descendientes. El grupo ve una de cada siete.
    bd.ejecutar(
        "TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE;"
        "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('r', NULL, 'Raíz');"
        "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'a' || a, 'r', 'Zona ' || a "
        "FROM generate_series(1, 10) a;"
        "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'a' || a || 'b' || b, 'a' || a, "
        "'Obra ' || a || '-' || b FROM generate_series(1, 10) a, generate_series(1, 10) b;"
        "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'a' || a || 'b' || b || 'c' || c, "
        "'a' || a || 'b' || b, 'Carpeta ' || ((a - 1) * 489 + (b - 1) * 49 + c) FROM "
        "generate_series(1, 10) a, generate_series(1, 10) b, generate_series(1, 49) c "
        "WHERE (b - 1) * 49 + c <= 489;"
        "INSERT INTO public.grupos (nombre) VALUES ('bench');"
        "INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver) SELECT g.id, c.id, true "
        "FROM public.grupos g, public.carpetas c WHERE c.parent_id IS NOT NULL AND abs(hashtext(c.id)) % 7 = "
        "0;"
        "ANALYZE public.carpetas; ANALYZE public.permisos_grupos");
    const auto n = bd.consultar("SELECT count(*) FROM public.carpetas WHERE id <> 'r'");
    if (n.empty() || n[0][0] != "5000")
        qFatal("árbol inesperado: %s", n.empty() ? "" : n[0][0].c_str());
    p->grupo = bd.consultar("SELECT id FROM public.grupos WHERE nombre = 'bench'")[0][0];
    p->repositorio = std::make_unique<GruposRepositorio>(p->cliente.get());
    guardado = std::move(p);
    return *guardado;
}

// Los nodos que se pintarían: las ramas visibles, todas desplegadas mientras se busca.
int visibles(const ArbolSubcarpetas& a, const QStringList& ids)
{
    int n = 0;
    for (const QString& id : ids) {
        ++n;
        if (a.mostradoExpandido(id))
            n += visibles(a, a.hijosVisibles(id));
    }
    return n;
}

const char* cte =
    "WITH RECURSIVE d AS (SELECT id, nombre, parent_id FROM public.carpetas WHERE parent_id = $1 "
    "UNION ALL SELECT c.id, c.nombre, c.parent_id FROM public.carpetas c JOIN d ON c.parent_id = d.id) "
    "SELECT d.id, d.nombre, d.parent_id, coalesce(p.puede_ver, false) FROM d LEFT JOIN "
    "public.permisos_grupos p ON p.carpeta_id = d.id AND p.grupo_id = $2::bigint";

} // namespace BenchSubcarpetas

// Abrir: la lectura por REST (carpetas y derechos a la vez), el árbol y la primera búsqueda.
static void AbrirArbolConBusqueda(benchmark::State& estado)
{
    using namespace BenchSubcarpetas;
    auto& d = datos();
    const QString grupo = QString::fromStdString(d.grupo);
    for (auto _ : estado) {
        auto r = ::esperar(d.repositorio->cargarArbolGrupo(grupo));
        if (!r.ok())
            qFatal("lectura fallida");
        auto a = ArbolSubcarpetas::construir(u"r"_s, r.valor().carpetas, r.valor().acceso);
        a.cambiarBusqueda(u"carpeta 12"_s);
        const int n = visibles(a, a.raicesVisibles());
        benchmark::DoNotOptimize(n);
        if (a.total() != 5000 || n == 0)
            qFatal("árbol inesperado");
    }
}
BENCHMARK(AbrirArbolConBusqueda)->Unit(benchmark::kMillisecond);

// Las dos partes de abrir por separado: solo la lectura por REST, y solo el árbol y la primera búsqueda.
static void SoloLecturaRest(benchmark::State& estado)
{
    using namespace BenchSubcarpetas;
    auto& d = datos();
    const QString grupo = QString::fromStdString(d.grupo);
    for (auto _ : estado) {
        auto r = ::esperar(d.repositorio->cargarArbolGrupo(grupo));
        if (!r.ok() || r.valor().carpetas.size() < 5000)
            qFatal("lectura fallida");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(SoloLecturaRest)->Unit(benchmark::kMillisecond);

static void SoloArbolYBusqueda(benchmark::State& estado)
{
    using namespace BenchSubcarpetas;
    auto& d = datos();
    auto r = ::esperar(d.repositorio->cargarArbolGrupo(QString::fromStdString(d.grupo)));
    if (!r.ok())
        qFatal("lectura fallida");
    for (auto _ : estado) {
        auto a = ArbolSubcarpetas::construir(u"r"_s, r.valor().carpetas, r.valor().acceso);
        a.cambiarBusqueda(u"carpeta 12"_s);
        const int n = visibles(a, a.raicesVisibles());
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(SoloArbolYBusqueda)->Unit(benchmark::kMillisecond);

// Referencia: las mismas descendientes con su derecho, con una CTE recursiva por libpq.
static void ConsultaCteRecursiva(benchmark::State& estado)
{
    using namespace BenchSubcarpetas;
    auto& d = datos();
    auto& bd = BaseDatosPrueba::instancia();
    for (auto _ : estado) {
        auto filas = bd.consultar(cte, {"r", d.grupo});
        benchmark::DoNotOptimize(filas);
        if (filas.size() != 5000)
            qFatal("consulta inesperada");
    }
}
BENCHMARK(ConsultaCteRecursiva)->Unit(benchmark::kMillisecond);

// Una tecla en el árbol abierto: el texto cambia (lo recordado se vacía) y se miran los nodos visibles.
static void BusquedaPorTecla(benchmark::State& estado)
{
    using namespace BenchSubcarpetas;
    auto& d = datos();
    auto r = ::esperar(d.repositorio->cargarArbolGrupo(QString::fromStdString(d.grupo)));
    if (!r.ok())
        qFatal("lectura fallida");
    auto a = ArbolSubcarpetas::construir(u"r"_s, r.valor().carpetas, r.valor().acceso);
    const QString textos[] = {u"carpeta 12"_s, u"carpeta 123"_s};
    int i = 0;
    for (auto _ : estado) {
        a.cambiarBusqueda(textos[i++ % 2]);
        const int n = visibles(a, a.raicesVisibles());
        benchmark::DoNotOptimize(n);
        if (n == 0)
            qFatal("sin coincidencias");
    }
}
BENCHMARK(BusquedaPorTecla)->Unit(benchmark::kMicrosecond);

// Referencia de la tecla: la CTE recursiva con ILIKE sobre el nombre.
static void ConsultaCteIlike(benchmark::State& estado)
{
    using namespace BenchSubcarpetas;
    (void)datos();
    auto& bd = BaseDatosPrueba::instancia();
    const std::string textos[] = {"%carpeta 12%", "%carpeta 123%"};
    int i = 0;
    for (auto _ : estado) {
        auto filas = bd.consultar(
            "WITH RECURSIVE d AS (SELECT id, nombre, parent_id FROM public.carpetas WHERE parent_id = $1 "
            "UNION ALL SELECT c.id, c.nombre, c.parent_id FROM public.carpetas c JOIN d ON c.parent_id = "
            "d.id) "
            "SELECT id FROM d WHERE nombre ILIKE $2",
            {"r", textos[i++ % 2]});
        benchmark::DoNotOptimize(filas);
        if (filas.empty())
            qFatal("consulta inesperada");
    }
}
BENCHMARK(ConsultaCteIlike)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchSubcarpetas::guardados().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
