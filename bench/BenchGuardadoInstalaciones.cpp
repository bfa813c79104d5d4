// Guardar una instalación nueva con 40 enlaces, 10 carpetas y 60 accesos directos: una llamada a
// `guardar_instalacion` frente a la secuencia de peticiones una tras otra (fila, enlaces, por cada carpeta
// su máximo y sus elementos, miembros, recálculo; permisos, política de cada usuario, recálculo) contra el
// mismo servidor local. De punta a punta, en tiempo real. `politicas`: cuántos accesos cambian la política
// de su usuario. Necesita el clúster de pruebas (VELMORA_PG_HOST, VELMORA_PG_PUERTO): bench/instalaciones/
// medir.sh lo arranca.

#include "BaseDatosPrueba.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/GruposEnlacesVisibilidad.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/Instalaciones.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QCoreApplication>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace BenchGuardadoInstalaciones {

// Times the saving of one new installation in two ways against the same local server:
// GuardarConLaFuncion goes through Instalaciones::guardarInstalacion, and SecuenciaPorPeticiones
// sends the requests one by one. Both take their users, folders and signed-in client from
// escenario(), which is built on first use and shared for the whole process. Both also build their
// input with tarjeta(), enlaces() and accesos(), so the data saved is the same. limpiar() runs
// before the loop and, untimed, after each successful save, so every save starts without earlier
// installations.
constexpr int numEnlaces = 40;
constexpr int numCarpetas = 10;
constexpr int numAccesos = 60;
const char* const correoAdmin = "admin.bench@velmora.test";
const char* const clave = "Secreto-Bench1";

// Shared state of both benchmarks. The position of a user in usuarios matters: folder membership
// and the accesses are both worked out from that index.
struct Escenario
{
    std::unique_ptr<ClienteBackend> cliente;
    QList<qint64> carpetas;
    QStringList usuarios;
};

QCoro::Task<bool> iniciarSesion(ClienteBackend* c)
{
    const auto r = co_await c->auth()->iniciarSesionConContrasena(QString::fromUtf8(correoAdmin),
                                                                  QString::fromUtf8(clave));
    co_return r.ok();
}

// Fuera de las corrutinas: GCC no admite listas con literales de cadena en su marco.
Json filaItem(qint64 grupo, qint64 enlace, qint64 orden)
{
    return Json{{"grupo_id", grupo}, {"enlace_id", enlace}, {"orden", orden}};
}

// Carries the per-installation flags only. The alarm policy of the user travels apart, through
// filaPolitica() in secuencia.
Json filaPermiso(const AccesoDirecto& a, qint64 instalacion)
{
    return Json{{"usuario_id", a.usuario_id.toStdString()},
                {"instalacion_id", instalacion},
                {"acceso_directo", true},
                {"ver_alarmas", a.ver_alarmas},
                {"ver_controles", a.ver_controles},
                {"modificar_controles", a.modificar_controles},
                {"ver_actividad", a.ver_actividad}};
}

// QCoreApplication keeps using argc and argv for as long as it lives, so they are static like the
// application itself, and argv ends in a null pointer.
QCoreApplication& aplicacion()
{
    static int argc = 1;
    static char nombre[] = "bench_guardado_instalaciones";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// La aplicación y el reloj real se crean antes que el escenario, así que se destruyen después de su cliente
// (sus temporizadores se quitan del reloj al destruirse).
Escenario& escenario()
{
    aplicacion();
    Reloj::real();
    static Escenario e;
    // A client already in place marks the scenario as built. The library may call a benchmark
    // function several times while it settles the iteration count, and without this return each
    // call would create the users and folders again.
    if (e.cliente)
        return e;
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario(correoAdmin, clave, "admin", "Admin");
    for (int i = 0; i < numAccesos; ++i)
        e.usuarios.append(
            QString::fromStdString(servidor.crearUsuario("usuario" + std::to_string(i) + "@velmora.test",
                                                         clave, "usuario", "Usuario " + std::to_string(i))));
    auto& bd = BaseDatosPrueba::instancia();
    // Members are dealt out by index: folder 0 gets users 0 to 2 and folder 9 gets users 27 to 29.
    // So the first 30 users belong to exactly one folder each and the other 30 to none.
    for (int g = 0; g < numCarpetas; ++g) {
        const auto id =
            bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos (titulo) VALUES ($1) RETURNING id",
                         {"Carpeta " + std::to_string(g)})[0][0];
        e.carpetas.append(std::stoll(id));
        // Tres miembros por carpeta.
        for (int m = 0; m < 3; ++m)
            bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos_usuarios (grupo_id, usuario_id) "
                         "VALUES ($1, $2) RETURNING 1",
                         {id, e.usuarios[(g * 3 + m) % numAccesos].toStdString()});
    }
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 60000;
    e.cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    // waitFor spins an event loop until the coroutine ends, which needs the application created at
    // the top. A failed sign-in aborts the process, so no benchmark runs without a session.
    if (!QCoro::waitFor(iniciarSesion(e.cliente.get())))
        qFatal("no se pudo iniciar sesión");
    return e;
}

Tarjeta tarjeta()
{
    Tarjeta::Campos c;
    c.nombre = u"Hipermercado Norte"_s;
    c.cliente = u"Frío Industrial"_s;
    c.puestaenmarcha = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    c.renovacion = QDateTime(QDate(2025, 4, 1), QTime(0, 0));
    c.activaciondravium = QDateTime(QDate(2025, 3, 2), QTime(0, 0));
    c.latitud = 40.4;
    c.longitud = -3.7;
    return Tarjeta(c);
}

// The links carry neither installation id nor position, as the installation does not exist yet;
// secuencia passes both to filaEnlace once it has the id.
QList<Json> enlaces()
{
    QList<Json> lista;
    for (int i = 0; i < numEnlaces; ++i)
        lista.append(Json{{"titulo", "Enlace " + std::to_string(i)},
                          {"url", "https://velmora.test/" + std::to_string(i)},
                          {"modo_diagrama", i % 2 ? "interno" : "externo"},
                          {"descripcion", "Cámara " + std::to_string(i)},
                          {"capas", Json::array({Json{{"tipo", "texto"}, {"texto", "Planta"}}})},
                          {"valores_portada", Json::array()}});
    return lista;
}

// The first `politicas` users are marked as changed: 0 marks nobody and 60 marks all. The alarm
// fields are filled in for everyone, but secuencia sends them only for the marked ones, so the
// argument changes the number of requests and not the number of accesses.
QList<AccesoDirecto> accesos(const Escenario& e, int politicas)
{
    QList<AccesoDirecto> lista;
    for (int i = 0; i < numAccesos; ++i) {
        AccesoDirecto a;
        a.usuario_id = e.usuarios[i];
        a.ver_alarmas = true;
        a.ver_controles = i % 2 == 0;
        a.politicaCambiada = i < politicas;
        a.alarmas_dias_max = 30;
        a.alarmas_severidades = QSet<SeveridadAlarma>{SeveridadAlarma::alta, SeveridadAlarma::critica};
        lista.append(a);
    }
    return lista;
}

// La secuencia de peticiones una tras otra, paso a paso, sin transacción.
QCoro::Task<bool> secuencia(ClienteBackend* c, Tarjeta t, QList<Json> lista, QList<qint64> carpetas,
                            QList<AccesoDirecto> accesos)
{
    // This row goes first because its id is needed by the links and the permissions. Leaving aside
    // the two recalculations, the sequence sends 25 requests plus one per changed policy: row,
    // links, reading of ids, two for each of the 10 folders, members and permissions. That makes
    // 25 with the argument 0 and 85 with 60. A failed step returns false at once and leaves the
    // earlier rows stored.
    const auto fila =
        co_await c->desde(u"instalaciones"_s).insertar(t.toMap()).devolver(u"id"_s).unico().ejecutar();
    if (!fila.ok())
        co_return false;
    // A missing id becomes a null Json here, and the check below turns an unusable id into a
    // failed save.
    const auto id = FilasBackend::entero64(fila.valor().datos.value("id", Json()));
    if (!id)
        co_return false;
    Json filas = Json::array();
    for (int i = 0; i < lista.size(); ++i)
        filas.push_back(Instalaciones::filaEnlace(lista[i], *id, i));
    if (!(co_await c->desde(u"instalaciones_enlaces"_s).insertar(filas).ejecutar()).ok())
        co_return false;

    // Carpetas: todas añadidas.
    const auto leidos = co_await c->desde(u"instalaciones_enlaces"_s)
                            .select(u"id"_s)
                            .eq(u"instalacion_id"_s, *id)
                            .ordenar(u"orden"_s, false, false)
                            .ejecutar();
    if (!leidos.ok())
        co_return false;
    // The order of this reply decides the position of each link within every folder below.
    QList<qint64> ids;
    for (const Json& f : leidos.valor().datos)
        ids.append(f["id"].get<qint64>());
    std::vector<ValorFiltro> grupos;
    for (const qint64 g : carpetas) {
        const auto maximo = co_await c->desde(u"instalaciones_enlaces_grupo_items"_s)
                                .select(u"orden"_s)
                                .eq(u"grupo_id"_s, g)
                                .ordenar(u"orden"_s, false, false)
                                .limite(1)
                                .ejecutar();
        if (!maximo.ok())
            co_return false;
        const auto& d = maximo.valor().datos;
        // With no items yet the highest position counts as -1, so the 40 links take 0 to 39; if
        // the highest were 7 they would start at 8. New links thus always go after the existing
        // ones.
        const qint64 alto = d.empty() ? -1 : d[0]["orden"].get<qint64>();
        Json items = Json::array();
        for (int i = 0; i < ids.size(); ++i)
            items.push_back(filaItem(g, ids[i], alto + 1 + i));
        if (!(co_await c->desde(u"instalaciones_enlaces_grupo_items"_s)
                  .upsert(items, u"grupo_id,enlace_id"_s, true)
                  .ejecutar())
                 .ok())
            co_return false;
        grupos.emplace_back(g);
    }
    // One query covers all the folders and gives a row per membership, 30 in this scenario.
    const auto miembros = co_await c->desde(u"instalaciones_enlaces_grupos_usuarios"_s)
                              .select(u"usuario_id"_s)
                              .en(u"grupo_id"_s, grupos)
                              .ejecutar();
    if (!miembros.ok())
        co_return false;
    QStringList deCarpetas;
    for (const Json& f : miembros.valor().datos)
        deCarpetas.append(QString::fromStdString(f["usuario_id"].get<std::string>()));
    // Waits until the items of all the folders are stored, so that the recalculation can take them
    // into account.
    if (!(co_await sincronizarInstalacionesVisiblesPorGrupos(c, deCarpetas)).ok())
        co_return false;

    // Accesos: todos nuevos.
    Json permisos = Json::array();
    QStringList usuarios;
    for (const AccesoDirecto& a : accesos) {
        permisos.push_back(filaPermiso(a, *id));
        usuarios.append(a.usuario_id);
    }
    if (!(co_await c->desde(u"usuario_instalacion_permisos"_s)
              .upsert(permisos, u"usuario_id,instalacion_id"_s)
              .ejecutar())
             .ok())
        co_return false;
    // One awaited request per changed policy, each starting after the previous reply. This is the
    // part that grows with the benchmark argument.
    for (const AccesoDirecto& a : accesos)
        if (a.politicaCambiada && !(co_await c->desde(u"usuarios"_s)
                                        .actualizar(a.filaPolitica())
                                        .eq(u"id"_s, a.usuario_id)
                                        .ejecutar())
                                       .ok())
            co_return false;
    // The second recalculation covers the 60 users with direct access, and comes after their
    // permissions and policies are written. Its outcome is the outcome of the whole sequence.
    co_return (co_await sincronizarInstalacionesVisiblesPorGrupos(c, usuarios)).ok();
}

// Both the Instalaciones object and the data live in the coroutine frame, so they last until the
// awaited save ends. The client is only borrowed and must outlive the task.
QCoro::Task<bool> funcion(ClienteBackend* c, Instalaciones::Guardado g)
{
    Instalaciones instalaciones(c);
    co_return (co_await instalaciones.guardarInstalacion(std::move(g))).ok();
}

// Names only installations and permissions. Users, folders and memberships must stay, because
// escenario() creates them once and keeps their ids.
void limpiar()
{
    BaseDatosPrueba::instancia().ejecutar(
        "DELETE FROM public.instalaciones; DELETE FROM public.usuario_instalacion_permisos;");
}

} // namespace BenchGuardadoInstalaciones

static void GuardarConLaFuncion(benchmark::State& estado)
{
    using namespace BenchGuardadoInstalaciones;
    auto& e = escenario();
    // A run that stops on an error skips the cleaning inside its loop, so each run begins with its
    // own.
    limpiar();
    Instalaciones::Guardado g;
    g.tarjeta = tarjeta();
    g.enlaces = enlaces();
    // All ten folders go in the first set and the second stays empty, matching the sequence, which
    // only adds folders. The accesses below follow the same pattern.
    g.carpetas = Instalaciones::Carpetas{QSet<qint64>(e.carpetas.begin(), e.carpetas.end()), {}};
    g.accesos = Instalaciones::Accesos{accesos(e, static_cast<int>(estado.range(0))), {}};
    for (auto _ : estado) {
        // g is passed by copy, so the move inside funcion leaves it whole for the next iteration.
        if (!QCoro::waitFor(funcion(e.cliente.get(), g))) {
            // SkipWithError does not leave the loop by itself, hence the break.
            estado.SkipWithError("el guardado falló");
            break;
        }
        estado.PauseTiming();
        limpiar();
        estado.ResumeTiming();
    }
}
// Most of a save is spent waiting for the server, which the CPU time of this process would not
// show, so real time is used.
BENCHMARK(GuardarConLaFuncion)
    ->ArgName("politicas")
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void SecuenciaPorPeticiones(benchmark::State& estado)
{
    using namespace BenchGuardadoInstalaciones;
    auto& e = escenario();
    limpiar();
    const auto lista = enlaces();
    const auto accs = accesos(e, static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        if (!QCoro::waitFor(secuencia(e.cliente.get(), tarjeta(), lista, e.carpetas, accs))) {
            estado.SkipWithError("la secuencia falló");
            break;
        }
        estado.PauseTiming();
        limpiar();
        estado.ResumeTiming();
    }
}
// Same arguments and clock as the other benchmark, so the results can be compared pair by pair.
BENCHMARK(SecuenciaPorPeticiones)
    ->ArgName("politicas")
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The library supplies main, which is why the Qt application is created on demand by aplicacion().
BENCHMARK_MAIN();
