// El servicio de avisos contra el backend de pruebas con su tiempo real, con las notificaciones en un bus
// de D-Bus propio: la carga de los no leídos, lo que llega en vivo (primero, una vez, sin duplicados), marcar
// todo en una sola petición, lo que es de otro usuario, el canal perdido y vuelto a unir, la prueba de
// avisos, y las reglas de filas de la tabla.

#include "BaseDatosPrueba.h"
#include "BusNotificaciones.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/CanalRealtime.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/RealtimeBackend.h"
#include "Plataforma/Sistema/NotificadorEscritorio.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ServicioAvisosTest {

// Shared by every account made here: nuevoUsuario passes it both when creating the user and when
// signing in, so the two uses must stay equal.
const std::string clave = "Secreto-1";

// A backend account together with a client signed in as it; requests made through cliente run with
// that user's rights.
struct Usuario
{
    std::string email;
    QString id;
    std::unique_ptr<ClienteBackend> cliente;
};

// Creates the account first and then signs in a fresh client. A failed sign-in is recorded with
// EXPECT because ASSERT needs a void function, so a caller that must not go on has to check
// HasFailure itself.
Usuario nuevoUsuario(const std::string& prefijo)
{
    static int n = 0;
    auto& servidor = ServidorBackendPrueba::instancia();
    Usuario u;
    // The process id keeps apart test processes running at the same time, and the counter keeps
    // apart users within one. With prefix avisos-a, process 4120 and a third call, the address
    // starts with avisos-a-4120-3.
    u.email = prefijo + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++n) +
              "@velmora.test";
    u.id = QString::fromStdString(servidor.crearUsuario(u.email, clave));
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    u.cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    auto r = esperar(u.cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(u.email),
                                                                   QString::fromStdString(clave)));
    EXPECT_TRUE(r.ok());
    return u;
}

// Una fila de aviso escrita como la escribe el backend; devuelve su id.
qint64 insertar(const QString& usuario, const std::string& titulo, const std::string& haceSegundos = "0",
                const std::string& tipo = "alarma", const std::string& enlace = "",
                const std::string& datos = "", const std::string& id = "")
{
    // Empty strings stand for absent values: NULLIF turns them into NULL, so an empty id falls
    // back to the table's sequence while a given one is used as is. The age is subtracted from
    // now(), so "3600" yields a row created an hour ago. The id is the first column but the last
    // parameter, $7; keep the list below in step with the placeholders.
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.notificaciones (id, usuario_id, tipo, titulo, enlace_id, datos, created_at) "
        "VALUES (coalesce(NULLIF($7::text, '')::bigint, nextval('public.notificaciones_id_seq')), $1::uuid, "
        "$2::text, $3::text, NULLIF($4::text, '')::bigint, NULLIF($5::text, '')::jsonb, "
        "now() - ($6::text || ' seconds')::interval) RETURNING id",
        {usuario.toStdString(), tipo, titulo, enlace, datos, haceSegundos, id});
    return filas.empty() ? -1 : std::stoll(filas[0][0]);
}

// Keeps the order of the list, so comparing its result checks position as well as content.
QList<qint64> ids(const QList<Aviso>& avisos)
{
    QList<qint64> lista;
    for (const Aviso& a : avisos)
        lista.append(a.id);
    return lista;
}

class ServicioAvisos : public testing::Test
{
protected:
    // A fatal assertion here ends the set-up early. GoogleTest then skips the test body but still
    // runs TearDown, which must therefore cope with members that were never created.
    void SetUp() override
    {
        // El reloj del proyecto, quieto salvo donde la prueba lo mueve: vive más que los clientes, cuyos
        // temporizadores lo usan.
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _bus = std::make_unique<BusPrivado>();
        ASSERT_TRUE(_bus->conectado());
        _servidorNotificaciones =
            std::make_unique<ServidorNotificacionesFalso>(*_bus, QStringList{u"actions"_s, u"body"_s});
        ASSERT_TRUE(_servidorNotificaciones->registrado());
        _a = nuevoUsuario("avisos-a");
        _b = nuevoUsuario("avisos-b");
        // Turns a non-fatal sign-in failure from nuevoUsuario into a fatal one, so no test runs
        // with a user that has no session.
        ASSERT_FALSE(HasFailure());
        auto* notificador = new NotificadorEscritorio(_bus->cliente());
        _servicio = std::make_unique<NotificacionesServicio>(_a.cliente.get(), notificador);
        // The notifier is created with no parent because the service it belongs to does not exist
        // yet. From here the service owns it and deletes it, which happens before the bus goes
        // away.
        notificador->setParent(_servicio.get());
        ServidorBackendPrueba::instancia().peticiones(true);
    }
    // The order matters: the service is stopped while its client, the bus and the clock still
    // exist, and is destroyed before the client it was given as a raw pointer. The clock goes
    // last.
    void TearDown() override
    {
        // Null when SetUp failed before creating the service.
        if (_servicio)
            QCoro::waitFor(_servicio->detener());
        _servicio.reset();
        _a.cliente.reset();
        _b.cliente.reset();
        _servidorNotificaciones.reset();
        _bus.reset();
        _reloj.reset();
    }
    // Not part of SetUp, so that a test can first write the rows that the initial load must find.
    // The assertion only leaves this helper, hence the ASSERT_NO_FATAL_FAILURE around its calls.
    void iniciar()
    {
        QCoro::waitFor(_servicio->iniciar(_a.id));
        // The end of the start task is not taken as proof of a subscription; tests that write live
        // rows need the channel to be listening first.
        ASSERT_TRUE(esperarQue([&] { return _servicio->escuchando(); })) << "no se suscribe";
    }
    bool lista(qint64 id) const { return ids(_servicio->avisos()).contains(id); }
    // Counts requests with this method whose path is exactly the table's, so calls to functions or
    // other tables do not alter the result.
    int peticiones(const std::string& metodo)
    {
        int n = 0;
        for (const auto& [m, ruta] : ServidorBackendPrueba::instancia().peticiones(false))
            n += m == metodo && ruta == "/rest/v1/notificaciones";
        return n;
    }

    // Declared so that implicit destruction, which runs in reverse, follows the same order as
    // TearDown: service first, clock last.
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<BusPrivado> _bus;
    std::unique_ptr<ServidorNotificacionesFalso> _servidorNotificaciones;
    Usuario _a;
    Usuario _b;
    std::unique_ptr<NotificacionesServicio> _servicio;
};

TEST_F(ServicioAvisos, CargaLosNoLeidosDelUsuarioDelMasNuevoAlMasViejoYSaltaUnaFilaMala)
{
    // The unwanted rows are the more recent ones (30, 10 and 5 seconds against 60 and 3600), so
    // any that slipped through would show up ahead of the expected pair.
    const qint64 viejo = insertar(_a.id, "Viejo", "3600");
    const qint64 nuevo = insertar(_a.id, "Nuevo", "60");
    const qint64 leido = insertar(_a.id, "Leído", "30");
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.notificaciones SET leida_at = now() WHERE id = $1 RETURNING id",
        {std::to_string(leido)});
    // The value is valid JSON, so the jsonb column accepts it, but it is a string and not an
    // object. The service has to drop this row without losing the rest of the load.
    const qint64 malo = insertar(_a.id, "Malo", "10", "alarma", "", "\"no es un objeto\"");
    insertar(_b.id, "De otro", "5");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    EXPECT_EQ(ids(_servicio->avisos()), (QList<qint64>{nuevo, viejo}));
    EXPECT_FALSE(lista(malo));
    EXPECT_EQ(_servicio->noLeidos(), 2);
    EXPECT_TRUE(_servicio->enMarcha());
    // Lo cargado no se enseña como notificación.
    EXPECT_TRUE(_servidorNotificaciones->recibidas.isEmpty());
    // Empezar otra vez con el mismo usuario no hace nada: ni otra carga ni otro canal.
    const int lecturas = peticiones("GET");
    QCoro::waitFor(_servicio->iniciar(_a.id));
    // Compared with the count taken just before, so the check does not depend on how many reads
    // the first load needed.
    EXPECT_EQ(peticiones("GET"), lecturas);
}

TEST_F(ServicioAvisos, LoQueLlegaEnVivoVaPrimeroSeEnsenaUnaVezYUnDuplicadoNoCambiaNada)
{
    const qint64 cargado = insertar(_a.id, "Cargado", "60");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    ASSERT_TRUE(_servicio->localesListos());
    // Created after the load so that it counts live changes alone.
    QSignalSpy noLeidos(_servicio.get(), &NotificacionesServicio::noLeidosCambiado);
    // Más viejo que el cargado, pero llega después: va primero.
    const qint64 vivo = insertar(_a.id, "En vivo", "7200", "alarma", "3");
    ASSERT_TRUE(esperarQue([&] { return lista(vivo); }));
    EXPECT_EQ(ids(_servicio->avisos()), (QList<qint64>{vivo, cargado}));
    EXPECT_EQ(_servicio->noLeidos(), 2);
    // The desktop notification travels over D-Bus apart from the list update, so its arrival needs
    // a wait of its own.
    ASSERT_TRUE(esperarQue([&] { return _servidorNotificaciones->recibidas.size() == 1; }));
    EXPECT_EQ(_servidorNotificaciones->recibidas[0].titulo, u"En vivo"_s);
    // La misma fila otra vez (borrada y escrita de nuevo con su id): no entra ni se enseña.
    BaseDatosPrueba::instancia().consultar("DELETE FROM public.notificaciones WHERE id = $1 RETURNING id",
                                           {std::to_string(vivo)});
    insertar(_a.id, "En vivo otra vez", "0", "alarma", "3", "", std::to_string(vivo));
    // The absence of an effect cannot be waited for. This row is written after the duplicate, so
    // once it is in the list the duplicate has had its turn, given that changes arrive in order.
    const qint64 testigo = insertar(_a.id, "Testigo", "0");
    ASSERT_TRUE(esperarQue([&] { return lista(testigo); }));
    EXPECT_EQ(ids(_servicio->avisos()), (QList<qint64>{testigo, vivo, cargado}));
    // The entry keeps its first title, which shows that the repeated row did not overwrite it
    // either.
    EXPECT_EQ(_servicio->avisos()[1].datos.encabezado, u"En vivo"_s);
    ASSERT_TRUE(esperarQue([&] { return _servidorNotificaciones->recibidas.size() == 2; }));
    EXPECT_EQ(_servidorNotificaciones->recibidas[1].titulo, u"Testigo"_s);
    // One signal for the live row and one for the witness; the duplicate adds none.
    EXPECT_EQ(noLeidos.count(), 2);
}

TEST_F(ServicioAvisos, MarcarTodoVaciaEnElActoConUnaPeticionYSoloTocaLosDelUsuario)
{
    insertar(_a.id, "Uno", "60");
    insertar(_a.id, "Dos", "30");
    const qint64 ajeno = insertar(_b.id, "Ajeno", "30");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    ASSERT_EQ(_servicio->noLeidos(), 2);
    ServidorBackendPrueba::instancia().peticiones(true);
    // The task is kept and not awaited yet. No event loop runs between this call and the next
    // checks, so they see the state while the request is still pending.
    auto tarea = _servicio->marcarTodosLeidos();
    // Antes de que conteste el backend.
    EXPECT_TRUE(_servicio->avisos().isEmpty());
    EXPECT_EQ(_servicio->noLeidos(), 0);
    EXPECT_TRUE(esperar(std::move(tarea)));
    // Two notices were pending, yet a single PATCH covers both.
    EXPECT_EQ(peticiones("PATCH"), 1);
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT count(*) FILTER (WHERE leida_at IS NULL) FROM public.notificaciones WHERE usuario_id = $1",
        {_a.id.toStdString()});
    EXPECT_EQ(filas[0][0], "0");
    // The other user's row must still be unread; PostgreSQL gives a true boolean as "t" in text
    // form.
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT leida_at IS NULL FROM public.notificaciones WHERE id = $1",
                  {std::to_string(ajeno)})[0][0],
              "t");
    // Sin pendientes, ninguna petición.
    EXPECT_TRUE(esperar(_servicio->marcarTodosLeidos()));
    // With nothing pending the call still reports success, and the count stays at 1.
    EXPECT_EQ(peticiones("PATCH"), 1);
}

TEST_F(ServicioAvisos, MarcarUnoYBorrarUnoLleganAlBackend)
{
    const qint64 uno = insertar(_a.id, "Uno", "60");
    const qint64 dos = insertar(_a.id, "Dos", "30");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    // A copy, because marking and deleting shrink the service's own list. Newest first, index 0 is
    // Dos (30 seconds) and index 1 is Uno (60 seconds).
    const QList<Aviso> avisos = _servicio->avisos();
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(esperar(_servicio->marcarLeido(avisos[1])));
    EXPECT_TRUE(esperar(_servicio->borrar(avisos[0])));
    EXPECT_TRUE(_servicio->avisos().isEmpty());
    auto& bd = BaseDatosPrueba::instancia();
    // Marking keeps the row and fills in its reading time, whereas deleting removes the row
    // altogether.
    EXPECT_EQ(bd.consultar("SELECT leida_at IS NOT NULL FROM public.notificaciones WHERE id = $1",
                           {std::to_string(uno)})[0][0],
              "t");
    EXPECT_TRUE(
        bd.consultar("SELECT 1 FROM public.notificaciones WHERE id = $1", {std::to_string(dos)}).empty());
}

TEST_F(ServicioAvisos, UnFalloAlMarcarDevuelveElAvisoALaLista)
{
    insertar(_a.id, "Uno", "60");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    const Aviso aviso = _servicio->avisos().first();
    // Set after the start, so that the initial load is not hit by the forced error.
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/notificaciones", 503);
    EXPECT_FALSE(esperar(_servicio->marcarLeido(aviso)));
    // The failed request must undo the local removal: the notice is back in the list and counts as
    // unread again.
    EXPECT_EQ(ids(_servicio->avisos()), QList<qint64>{aviso.id});
    EXPECT_EQ(_servicio->noLeidos(), 1);
}

TEST_F(ServicioAvisos, LosAvisosDeOtroNoLleganNiPorLaConsultaNiPorElCanalAunqueSeSuscribaSinFiltro)
{
    ASSERT_NO_FATAL_FAILURE(iniciar());
    // B se suscribe a todas las filas nuevas de la tabla, sin filtro.
    auto* canal = _b.cliente->realtime()->canal(u"avisos-curioso"_s);
    canal->enCambios(u"INSERT"_s, u"notificaciones"_s);
    QList<qint64> vistosPorB;
    // The channel is also the context object, so the connection ends with it. A change without an
    // id is recorded as -1, which would break the exact comparison below.
    QObject::connect(canal, &CanalRealtime::cambio, canal,
                     [&](const Json& c) { vistosPorB.append(c["new"].value("id", qint64(-1))); });
    canal->suscribir();
    ASSERT_TRUE(esperarQue([&] { return canal->estado() == CanalRealtime::Estado::Suscrito; }));
    const qint64 deA = insertar(_a.id, "De A", "0");
    const qint64 deB = insertar(_b.id, "De B", "0");
    // El de B le llega a B: después ya no puede llegarle el de A.
    ASSERT_TRUE(esperarQue([&] { return vistosPorB.contains(deB); }));
    ASSERT_TRUE(esperarQue([&] { return lista(deA); }));
    // Exact equality rather than a mere search: B's channel must have delivered its own row once
    // and nothing else.
    EXPECT_EQ(vistosPorB, QList<qint64>{deB});
    EXPECT_FALSE(lista(deB));
    // Y B por la consulta tampoco ve los de A.
    const auto r = esperar(_b.cliente->desde(u"notificaciones"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(r.ok());
    // The query carries no user filter, so the exclusion of A's row has to come from the backend.
    for (const Json& f : r->datos)
        EXPECT_NE(f.value("id", qint64(-1)), deA);
    _b.cliente->realtime()->quitarCanal(canal);
}

TEST_F(ServicioAvisos, TrasPerderElCanalSeUneDeNuevoYCargaLoQueNoLlego)
{
    RelojFalso& reloj = *_reloj;
    // Starts the service directly instead of through iniciar, so that the wait for the
    // subscription goes through the fake clock.
    QCoro::waitFor(_servicio->iniciar(_a.id));
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return _servicio->escuchando(); }));
    // Connected after the first load, so a count of 1 means exactly one reload after rejoining.
    QSignalSpy cargas(_servicio.get(), &NotificacionesServicio::cargado);
    ServidorBackendPrueba::instancia().cerrarRealtime();
    // Con el reloj del proyecto quieto no se reconecta: lo que se escribe ahora no puede llegar en vivo.
    ASSERT_TRUE(esperarQue([&] { return !_servicio->escuchando(); }));
    const qint64 perdido = insertar(_a.id, "Mientras tanto", "0");
    // The condition is never true, so this is a fixed pause of 300 ms that gives a wrong delivery
    // time to show up; its result is ignored on purpose.
    esperarQue([] { return false; }, 300);
    EXPECT_FALSE(lista(perdido));
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return lista(perdido); })) << "no vuelve a cargar";
    EXPECT_TRUE(_servicio->escuchando());
    EXPECT_EQ(cargas.count(), 1);
    // Y sigue en vivo.
    const qint64 despues = insertar(_a.id, "Después", "0");
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return lista(despues); }));
    // A row received live joins the list without triggering another load.
    EXPECT_EQ(cargas.count(), 1);
    // La notificación del escritorio del último aviso aún espera su respuesta de D-Bus: que acabe antes de
    // cerrar el caso (si no, su corrutina sigue suspendida al salir del proceso).
    esperarQue([] { return false; }, 300);
}

TEST_F(ServicioAvisos, LaPruebaEscribeUnAvisoDelUsuarioYDiceADondeLlega)
{
    ASSERT_NO_FATAL_FAILURE(iniciar());
    auto& bd = BaseDatosPrueba::instancia();
    // This new user has no row in dispositivos_avisos yet, so the answer is the text about the PC
    // and not a device count.
    EXPECT_EQ(
        esperar(_servicio->enviarPrueba()),
        u"Aviso creado. En el PC llega mientras la app esté abierta; para recibirlos con la app cerrada, "
        u"entra desde el móvil."_s);
    ASSERT_TRUE(esperarQue([&] {
        return std::any_of(_servicio->avisos().cbegin(), _servicio->avisos().cend(),
                           [](const Aviso& a) { return a.datos.tipo == u"prueba"_s; });
    })) << "el aviso de prueba no llega en vivo";
    // With 3 devices and 2 sent the message gives both figures; the later update to 1 and 1
    // selects the singular text.
    bd.consultar("INSERT INTO devstack.dispositivos_avisos (usuario_id, dispositivos, enviados) "
                 "VALUES ($1, 3, 2) RETURNING usuario_id",
                 {_a.id.toStdString()});
    EXPECT_EQ(esperar(_servicio->enviarPrueba()), u"Enviada a 2 de 3 dispositivos."_s);
    bd.consultar(
        "UPDATE devstack.dispositivos_avisos SET dispositivos = 1, enviados = 1 WHERE usuario_id = $1 "
        "RETURNING usuario_id",
        {_a.id.toStdString()});
    EXPECT_EQ(esperar(_servicio->enviarPrueba()), u"Enviada a tu dispositivo."_s);
    // Las filas de prueba son solo de quien llama.
    EXPECT_EQ(
        bd.consultar("SELECT count(*) FROM public.notificaciones WHERE tipo = 'prueba' AND usuario_id = $1",
                     {_b.id.toStdString()})[0][0],
        "0");
    ServidorBackendPrueba::instancia().forzarRespuesta("/functions/v1/notificacion-prueba", 500);
    // A failed function call ends as a message for the user, since the task returns text in either
    // case.
    EXPECT_EQ(esperar(_servicio->enviarPrueba()), u"No se pudo enviar la prueba."_s);
}

TEST_F(ServicioAvisos, DetenerOlvidaElUsuarioYSusAvisos)
{
    insertar(_a.id, "Uno", "60");
    ASSERT_NO_FATAL_FAILURE(iniciar());
    // TearDown calls detener again on the same service, so stopping one that is already stopped
    // has to work too.
    QCoro::waitFor(_servicio->detener());
    EXPECT_FALSE(_servicio->enMarcha());
    EXPECT_EQ(_servicio->noLeidos(), 0);
    EXPECT_TRUE(_servicio->avisos().isEmpty());
    EXPECT_FALSE(_servicio->usuario().has_value());
}

// ─── Reglas de filas ──────────────────────────────────────────────────────────────────────────────

class ReglasNotificaciones : public testing::Test
{
protected:
    // These tests do without the service and speak to the table through the signed-in clients. The
    // rows are written straight to the database because clients may not create them.
    void SetUp() override
    {
        _a = nuevoUsuario("reglas-a");
        _b = nuevoUsuario("reglas-b");
        _deA = insertar(_a.id, "De A");
        _deB = insertar(_b.id, "De B");
    }
    // Reads through the database connection and not through a client, so it can inspect both
    // users' rows. A NULL comes back as an empty string, distinct from the marker for a missing
    // row. The column name is pasted into the SQL, so pass literal names only.
    std::string columna(qint64 id, const std::string& c)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "SELECT " + c + "::text FROM public.notificaciones WHERE id = $1", {std::to_string(id)});
        return f.empty() ? "<sin fila>" : f[0][0];
    }

    Usuario _a;
    Usuario _b;
    qint64 _deA = 0;
    qint64 _deB = 0;
};

TEST_F(ReglasNotificaciones, CadaUnoLeeSoloLosSuyos)
{
    const auto r = esperar(_a.cliente->desde(u"notificaciones"_s).select(u"id,usuario_id"_s).ejecutar());
    ASSERT_TRUE(r.ok());
    // Without this an empty answer would let the loop pass without checking anything.
    ASSERT_FALSE(r->datos.empty());
    for (const Json& f : r->datos)
        EXPECT_EQ(f.value("usuario_id", ""), _a.id.toStdString());
}

TEST_F(ReglasNotificaciones, SoloCambiaLaHoraDeLecturaDeLosSuyos)
{
    Json leida = Json::object();
    leida["leida_at"] = "2025-01-15T10:00:00Z";
    EXPECT_TRUE(
        esperar(_a.cliente->desde(u"notificaciones"_s).actualizar(leida).eq(u"id"_s, _deA).ejecutar()).ok());
    EXPECT_NE(columna(_deA, "leida_at"), "");
    // Otra columna de uno suyo: no.
    Json titulo = Json::object();
    titulo["titulo"] = "Cambiado";
    const auto r =
        esperar(_a.cliente->desde(u"notificaciones"_s).actualizar(titulo).eq(u"id"_s, _deA).ejecutar());
    ASSERT_FALSE(r.ok());
    // 42501 is PostgreSQL's code for insufficient privilege: the write is rejected outright, not
    // quietly reduced to zero rows.
    EXPECT_EQ(r.error().codigo, u"42501"_s);
    EXPECT_EQ(columna(_deA, "titulo"), "De A");
    Json usuario = Json::object();
    // Handing one's own notice over to another user has to be refused as well.
    usuario["usuario_id"] = _b.id.toStdString();
    EXPECT_FALSE(
        esperar(_a.cliente->desde(u"notificaciones"_s).actualizar(usuario).eq(u"id"_s, _deA).ejecutar())
            .ok());
    // Uno de otro: no lo ve, no lo cambia.
    (void)esperar(_a.cliente->desde(u"notificaciones"_s).actualizar(leida).eq(u"id"_s, _deB).ejecutar());
    // The reply was discarded because an update that matches no visible row need not be an error;
    // the stored value is what proves that nothing changed.
    EXPECT_EQ(columna(_deB, "leida_at"), "");
}

TEST_F(ReglasNotificaciones, SoloBorraLosSuyosYNoCreaNinguno)
{
    (void)esperar(_a.cliente->desde(u"notificaciones"_s).borrar().eq(u"id"_s, _deB).ejecutar());
    EXPECT_EQ(columna(_deB, "titulo"), "De B");
    // The same call on a row of one's own succeeds, which shows that the previous deletion failed
    // because of ownership and not because of the request.
    EXPECT_TRUE(esperar(_a.cliente->desde(u"notificaciones"_s).borrar().eq(u"id"_s, _deA).ejecutar()).ok());
    EXPECT_EQ(columna(_deA, "titulo"), "<sin fila>");
    // Tried for oneself and for the other user, since neither kind of insertion is allowed to a
    // client.
    for (const QString& para : {_a.id, _b.id}) {
        Json fila = Json::object();
        fila["usuario_id"] = para.toStdString();
        fila["titulo"] = "Falso";
        const auto r = esperar(_a.cliente->desde(u"notificaciones"_s).insertar(fila).ejecutar());
        EXPECT_FALSE(r.ok()) << "un cliente no escribe avisos";
    }
    // Checks the table itself, in case a refused insertion had still left a row behind.
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT count(*) FROM public.notificaciones WHERE titulo = 'Falso'")[0][0],
              "0");
}

} // namespace ServicioAvisosTest
