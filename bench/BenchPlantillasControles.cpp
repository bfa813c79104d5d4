// Poner al día los 200 equipos que siguen una plantilla de 120 parámetros: una llamada a
// `guardar_parametros_plantilla` frente a lo mismo hecho desde el cliente, equipo por equipo, con su borrado
// de los ocultos y su escritura de los visibles (dos peticiones por equipo), contra el mismo servidor local.
// De punta a punta, en tiempo real; cada vuelta alterna entre dos elecciones para que siempre cambie algo:
// `todo:0`, una edición de la plantilla como las del editor (un parámetro más graficado y otro quitado);
// `todo:1`, una en que cambia cada fila (la mitad se ocultan y la otra mitad cambia de marca). Necesita el
// clúster de pruebas (VELMORA_PG_HOST, VELMORA_PG_PUERTO): bench/plantillas/medir.sh lo arranca.

#include "BaseDatosPrueba.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QCoreApplication>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace BenchPlantillasControles {

constexpr int numInstalaciones = 50;
constexpr int equiposPorInstalacion = 4;
constexpr int numParametros = 120;
const char* const correoAdmin = "admin.bench.plantillas@velmora.test";
const char* const clave = "Secreto-Bench1";

struct Seguidor
{
    qint64 instalacion = 0;
    QString control;
};

struct Escenario
{
    std::unique_ptr<ClienteBackend> cliente;
    qint64 plantilla = 0;
    std::vector<Seguidor> seguidores;
};

QCoro::Task<bool> iniciarSesion(ClienteBackend* c)
{
    const auto r = co_await c->auth()->iniciarSesionConContrasena(QString::fromUtf8(correoAdmin),
                                                                  QString::fromUtf8(clave));
    co_return r.ok();
}

QCoreApplication& aplicacion()
{
    static int argc = 1;
    static char nombre[] = "bench_plantillas_controles";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// El parámetro del cloud del número n en el equipo k: cada equipo tiene sus propios ids.
qint64 idParametro(size_t equipo, int numero)
{
    return static_cast<qint64>(equipo) * 1000 + numero;
}

// La A muestra los 120 y grafica los pares. La B, con `todo`, los 60 primeros y grafica los impares; sin él,
// grafica además el 7 y no muestra el 120.
QList<ParametroPlantilla> eleccion(bool a, bool todo)
{
    QList<ParametroPlantilla> lista;
    const int hasta = a ? numParametros : (todo ? numParametros / 2 : numParametros - 1);
    for (int n = 1; n <= hasta; ++n) {
        const bool grafica = a ? n % 2 == 0 : (todo ? n % 2 == 1 : n % 2 == 0 || n == 7);
        lista.append(ParametroPlantilla{n, u"P"_s + QString::number(n), grafica});
    }
    return lista;
}

Escenario& escenario()
{
    aplicacion();
    Reloj::real();
    static Escenario e;
    if (e.cliente)
        return e;
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario(correoAdmin, clave, "admin", "Admin");
    auto& bd = BaseDatosPrueba::instancia();
    e.plantilla = std::stoll(
        bd.consultar("INSERT INTO public.plantillas_controles (nombre, library) VALUES ('Cámara', 'modelo') "
                     "RETURNING id")[0][0]);
    for (int i = 0; i < numInstalaciones; ++i) {
        const auto instalacion =
            std::stoll(bd.consultar("INSERT INTO public.instalaciones (nombre) VALUES ($1) RETURNING id",
                                    {"Instalación " + std::to_string(i)})[0][0]);
        for (int k = 0; k < equiposPorInstalacion; ++k)
            e.seguidores.push_back({instalacion, u"eq-"_s + QString::number(k)});
    }
    // El mapa de cada equipo y su plantilla, tal como los dejan `guardarMapa` y `aplicar`.
    for (size_t s = 0; s < e.seguidores.size(); ++s) {
        const auto instalacion = std::to_string(e.seguidores[s].instalacion);
        const auto control = e.seguidores[s].control.toStdString();
        bd.consultar(
            "INSERT INTO public.instalacion_control_mapa (instalacion_id, control_uuid, parametro_id, "
            "library_parameter, nombre) SELECT $1::bigint, $2, $3::bigint * 1000 + n, n, 'P' || n "
            "FROM generate_series(1, $4::integer) n RETURNING 1",
            {instalacion, control, std::to_string(s), std::to_string(numParametros)});
        bd.consultar(
            "INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id) "
            "VALUES ($1, $2, $3) RETURNING 1",
            {instalacion, control, std::to_string(e.plantilla)});
    }
    // Con las estadísticas de una base en uso (sin ellas el planificador cree que hay una fila por tabla).
    bd.ejecutar("ANALYZE public.instalacion_control_mapa; ANALYZE public.instalacion_control_plantilla;");
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 120000;
    e.cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    if (!QCoro::waitFor(iniciarSesion(e.cliente.get())))
        qFatal("no se pudo iniciar sesión");
    return e;
}

QCoro::Task<bool> conLaFuncion(ClienteBackend* c, qint64 plantilla, QList<ParametroPlantilla> parametros)
{
    PlantillasControlesRepositorio repositorio(c);
    const auto r = co_await repositorio.guardarParametros(plantilla, std::move(parametros));
    co_return r.ok() && r.valor() == numInstalaciones* equiposPorInstalacion;
}

// Las filas visibles de un equipo para la elección, fuera de las corrutinas.
Json filasVisibles(const Seguidor& s, size_t equipo, const QList<ParametroPlantilla>& parametros)
{
    Json filas = Json::array();
    for (const ParametroPlantilla& p : parametros)
        filas.push_back(Json{{"instalacion_id", s.instalacion},
                             {"control_uuid", s.control.toStdString()},
                             {"parametro_id", idParametro(equipo, static_cast<int>(p.libraryParameter))},
                             {"modo_grafica", p.modoGrafica}});
    return filas;
}

// Lo mismo desde el cliente: por cada equipo, el borrado de los que la elección oculta y la escritura de los
// que muestra, una petición tras otra.
QCoro::Task<bool> porEquipo(ClienteBackend* c, std::vector<Seguidor> seguidores,
                            QList<ParametroPlantilla> parametros)
{
    QSet<qint64> visibles;
    for (const ParametroPlantilla& p : parametros)
        visibles.insert(p.libraryParameter);
    for (size_t s = 0; s < seguidores.size(); ++s) {
        std::vector<ValorFiltro> ocultos;
        for (int n = 1; n <= numParametros; ++n)
            if (!visibles.contains(n))
                ocultos.emplace_back(idParametro(s, n));
        if (!ocultos.empty()) {
            const auto borrado = co_await c->desde(u"instalacion_controles_visibles"_s)
                                     .borrar()
                                     .eq(u"instalacion_id"_s, seguidores[s].instalacion)
                                     .eq(u"control_uuid"_s, seguidores[s].control)
                                     .en(u"parametro_id"_s, ocultos)
                                     .ejecutar();
            if (!borrado.ok())
                co_return false;
        }
        const Json filas = filasVisibles(seguidores[s], s, parametros);
        const auto escrito = co_await c->desde(u"instalacion_controles_visibles"_s)
                                 .upsert(filas, u"instalacion_id,control_uuid,parametro_id"_s)
                                 .ejecutar();
        if (!escrito.ok())
            co_return false;
    }
    co_return true;
}

} // namespace BenchPlantillasControles

static void GuardarParametrosConLaFuncion(benchmark::State& estado)
{
    using namespace BenchPlantillasControles;
    auto& e = escenario();
    bool a = true;
    for (auto _ : estado) {
        if (!QCoro::waitFor(conLaFuncion(e.cliente.get(), e.plantilla, eleccion(a, estado.range(0) != 0)))) {
            estado.SkipWithError("la función falló");
            break;
        }
        a = !a;
    }
}
BENCHMARK(GuardarParametrosConLaFuncion)
    ->ArgName("todo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BorradoYEscrituraPorEquipo(benchmark::State& estado)
{
    using namespace BenchPlantillasControles;
    auto& e = escenario();
    bool a = true;
    for (auto _ : estado) {
        if (!QCoro::waitFor(porEquipo(e.cliente.get(), e.seguidores, eleccion(a, estado.range(0) != 0)))) {
            estado.SkipWithError("las peticiones fallaron");
            break;
        }
        a = !a;
    }
}
BENCHMARK(BorradoYEscrituraPorEquipo)
    ->ArgName("todo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
