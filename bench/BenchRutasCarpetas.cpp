// Las propuestas de la barra de la ruta a cada tecla, en un árbol de 5.000 carpetas (50 raíces de 100
// subcarpetas) y 100.000 archivos (20 por subcarpeta) con los niveles ya leídos, frente a la misma búsqueda
// por el principio o dentro del nombre hecha como una sola consulta ILIKE por libpq a la base del servidor
// local. Meta: al menos 10 veces más rápida que la consulta. Necesita el clúster de pruebas
// (VELMORA_PG_HOST, VELMORA_PG_PUERTO); bench/carpeta/rutas.sh lo arranca y lo corre.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ResolutorRutas.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace BenchRutasCarpetas {

struct Datos
{
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<AlmacenArchivos> almacen;
    std::unique_ptr<ResolutorRutas> resolutor;
};

std::unique_ptr<Datos>& guardados()
{
    static std::unique_ptr<Datos> d;
    return d;
}

// Lo que se teclea: una raíz, una de sus subcarpetas y el principio de un archivo.
const QString texto = u"Raiz 17\\Obra 42\\pla"_s;

Datos& datos()
{
    std::unique_ptr<Datos>& guardado = guardados();
    if (guardado)
        return *guardado;
    auto p = std::make_unique<Datos>();
    auto& servidor = ServidorBackendPrueba::instancia();
    const std::string id =
        servidor.crearUsuario("bench-rutas@velmora.test", "Secreto-Rutas1", "usuario", "Banco");
    p->cliente =
        std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
    if (!::esperar(p->cliente->auth()->iniciarSesionConContrasena(u"bench-rutas@velmora.test"_s,
                                                                  u"Secreto-Rutas1"_s))
             .ok())
        qFatal("sin sesión");
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE;"
                "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'r' || r, NULL, 'Raiz ' || r "
                "FROM generate_series(1, 50) r;"
                "INSERT INTO public.carpetas (id, parent_id, nombre) SELECT 'r' || r || 's' || s, 'r' || r, "
                "'Obra ' || s FROM generate_series(1, 50) r, generate_series(1, 99) s;"
                "INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo) SELECT c.id, "
                "(ARRAY['plano', 'planta', 'memoria', 'acta', 'foto'])[1 + f % 5] || ' ' || f || '.pdf', "
                "'x' || f || '.pdf', true FROM public.carpetas c, generate_series(1, 20) f "
                "WHERE c.parent_id IS NOT NULL;"
                "ANALYZE public.carpetas; ANALYZE public.archivos");
    bd.consultar("INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) "
                 "SELECT id, $1, true, false FROM public.carpetas RETURNING id",
                 {id});
    p->almacen = std::make_unique<AlmacenArchivos>(p->cliente.get());
    p->resolutor = std::make_unique<ResolutorRutas>(p->almacen.get());
    // Los niveles, leídos una vez (como tras las primeras teclas de una edición).
    if (::esperar(p->resolutor->sugerir(texto)).isEmpty())
        qFatal("sin propuestas");
    guardado = std::move(p);
    return *guardado;
}

} // namespace BenchRutasCarpetas

// Una tecla: las propuestas con los niveles guardados.
static void SugerirConNivelesLeidos(benchmark::State& estado)
{
    using namespace BenchRutasCarpetas;
    auto& d = datos();
    for (auto _ : estado) {
        auto r = ::esperar(d.resolutor->sugerir(texto));
        benchmark::DoNotOptimize(r);
        if (r.size() != 8)
            qFatal("propuestas inesperadas: %lld", static_cast<long long>(r.size()));
    }
}
BENCHMARK(SugerirConNivelesLeidos)->Unit(benchmark::kMicrosecond);

// Referencia: la misma búsqueda (carpetas y archivos vivos del nivel cuyo nombre contiene lo tecleado) como
// una consulta ILIKE por libpq.
static void ConsultaIlike(benchmark::State& estado)
{
    using namespace BenchRutasCarpetas;
    (void)datos();
    auto& bd = BaseDatosPrueba::instancia();
    for (auto _ : estado) {
        auto filas = bd.consultar(
            "SELECT nombre FROM (SELECT nombre, 0 AS tipo FROM public.carpetas WHERE parent_id = $1 AND "
            "nombre ILIKE $2 UNION ALL SELECT nombre, 1 FROM public.archivos WHERE carpeta_id = $1 AND "
            "activo "
            "AND nombre ILIKE $2) t ORDER BY (lower(nombre) NOT LIKE 'pla%'), tipo, lower(nombre) LIMIT 8",
            {"r17s42", "%pla%"});
        benchmark::DoNotOptimize(filas);
        if (filas.size() != 8)
            qFatal("consulta inesperada");
    }
}
BENCHMARK(ConsultaIlike)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchRutasCarpetas::guardados().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
