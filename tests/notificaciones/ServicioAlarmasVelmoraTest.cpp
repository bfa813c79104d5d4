// El servicio de reglas de alarma del producto contra el backend de pruebas con su tiempo real: la carga con
// los hijos y los nombres que faltan, la ráfaga de cambios que da una sola recarga (reloj falso), guardar en
// una sola operación (y nada a medias si falla), lo que ve y cambia cada usuario por consulta y por canal, y
// la carga que acaba tarde.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/CanalRealtime.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/RealtimeBackend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace ServicioAlarmasVelmoraTest {

const std::string clave = "Secreto-1";

// A signed-in account that owns its client. The services hold a plain pointer to that client, so
// they must be destroyed before it.
struct Usuario
{
    std::string email;
    QString id;
    std::unique_ptr<ClienteBackend> cliente;
};

// Creates the account and signs it in. The process id and the counter make the e-mail unique
// between runs and within one.
Usuario nuevoUsuario(const std::string& prefijo, const std::string& rol = "")
{
    static int n = 0;
    auto& servidor = ServidorBackendPrueba::instancia();
    Usuario u;
    u.email = prefijo + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++n) +
              "@velmora.test";
    u.id = QString::fromStdString(servidor.crearUsuario(u.email, clave, rol));
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    u.cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    auto r = esperar(u.cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(u.email),
                                                                   QString::fromStdString(clave)));
    // Only recorded, since ASSERT cannot return from a function with a result; SetUp stops on it
    // with HasFailure.
    EXPECT_TRUE(r.ok());
    return u;
}

// Runs a statement directly on the database and returns the first column of the first row as text,
// or an empty string when there is no row. Helpers that pass the result to std::stoll therefore
// throw if their insert returns nothing.
std::string uno(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto filas = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

qint64 instalacion(const std::string& nombre)
{
    return std::stoll(uno("INSERT INTO public.instalaciones (nombre) VALUES ($1) RETURNING id", {nombre}));
}

// Una regla escrita directamente en la base, a nombre de `creador`.
qint64 regla(const QString& creador, qint64 instalacionId, const std::string& nombre = "Regla")
{
    // Writing the row directly lets a test create rules for any user without going through
    // guardar, and makes the change arrive at a service as if somebody else had made it.
    return std::stoll(
        uno("INSERT INTO public.alarmas_velmora (creador_id, nombre, instalacion_id, parametro_id, "
            "control_uuid, control_nombre, parametro_nombre, condicion, valor) "
            "VALUES ($1::uuid, $2, $3::bigint, 11, 'c-1', 'Cámara', 'Temperatura', 'menor', 4) "
            "RETURNING id",
            {creador.toStdString(), nombre, std::to_string(instalacionId)}));
}

// Las instalaciones que ve un usuario que no es administrador: solo de ellas lee el nombre.
void ver(const QString& usuario, const std::vector<qint64>& instalaciones)
{
    std::string lista = "{";
    // The brace already counts as one character, so the comma is added from the second id on: 3
    // and 7 give {3,7}.
    for (const qint64 id : instalaciones)
        lista += (lista.size() > 1 ? "," : "") + std::to_string(id);
    uno("UPDATE public.usuarios SET instalaciones_visibles_ids = $2::text[] WHERE id = $1::uuid RETURNING 1",
        {usuario.toStdString(), lista + "}"});
}

// Makes a rule fire for one piece of equipment. The same text is passed twice, and the tests find
// it again as control_nombre; different texts on one rule give separate states.
void disparar(qint64 alarma, qint64 instalacionId, const std::string& equipo)
{
    uno("SELECT devstack.disparar_alarma_velmora($1::bigint, $2::bigint, $3, $3, 9.5)",
        {std::to_string(alarma), std::to_string(instalacionId), equipo});
}

// A complete rule as guardar receives it, returned by value so that a test can alter its copy. The
// value 0.1 has no exact binary form, which makes it a good probe for changes on the way to the
// database and back. Fields without a value are sent as explicit nulls.
Json datosRegla(qint64 instalacionId)
{
    return Json{{"nombre", "Cámara fría"},
                {"instalacion_id", instalacionId},
                {"control_uuid", "c-9"},
                {"parametro_id", 21},
                {"control_nombre", "Cámara 9"},
                {"parametro_nombre", "Temperatura"},
                {"unidad", "ºC"},
                {"condicion", "igual"},
                {"valor", 0.1},
                {"valor2", nullptr},
                {"valor_etiqueta", "Marcha"},
                {"duracion_min", 45},
                {"activa", true},
                {"ambito", "lectura"},
                {"modelo_library", nullptr},
                {"library_parameter", nullptr},
                {"instalaciones_ids", nullptr}};
}

// Two users with real connections to the test server, and a fake clock that decides when the
// delayed reload takes place. _servicio works for A; tests that need a second point of view create
// _servicioB.
class ServicioAlarmasVelmora : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is created before any service and released last in TearDown, so it outlives
        // both of them.
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _a = nuevoUsuario("alarmas-a");
        _b = nuevoUsuario("alarmas-b");
        ASSERT_FALSE(HasFailure());
        _servicio = std::make_unique<AlarmasVelmoraServicio>(_a.cliente.get());
        _instalacion = instalacion("Súper Centro");
        // Empties the list of recorded requests, so that the counts in the tests do not include
        // the sign-ins done above.
        ServidorBackendPrueba::instancia().peticiones(true);
    }
    void TearDown() override
    {
        // The check is needed because SetUp can stop before the service exists. Each service is
        // stopped and awaited first, then destroyed, and the clients go after them because the
        // services still point to them.
        if (_servicio)
            QCoro::waitFor(_servicio->detener());
        if (_servicioB)
            QCoro::waitFor(_servicioB->detener());
        _servicio.reset();
        _servicioB.reset();
        _a.cliente.reset();
        _b.cliente.reset();
        _reloj.reset();
    }
    // Waiting for servicio.iniciar is not enough, as the channel subscription is confirmed later
    // and changes made before that could be missed. The ASSERT leaves only this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void iniciar(AlarmasVelmoraServicio& servicio, const QString& usuario)
    {
        QCoro::waitFor(servicio.iniciar(usuario));
        ASSERT_TRUE(esperarQue([&] { return servicio.escuchando(); })) << "no se suscribe";
    }
    // Counts recorded requests with exactly this method and path, so reading
    // alarmas_velmora_estado does not count as reading alarmas_velmora. The list is read without
    // emptying it, and a test can count several times.
    static int peticiones(const std::string& metodo, const std::string& ruta)
    {
        int n = 0;
        for (const auto& [m, r] : ServidorBackendPrueba::instancia().peticiones(false))
            n += m == metodo && r == ruta;
        return n;
    }
    // Keeps the order of the service, so comparing the result also checks the sorting.
    static QList<qint64> ids(const AlarmasVelmoraServicio& servicio)
    {
        QList<qint64> lista;
        for (const AlarmaVelmora& a : servicio.alarmas())
            lista << a.id;
        return lista;
    }

    std::unique_ptr<RelojFalso> _reloj;
    Usuario _a;
    Usuario _b;
    std::unique_ptr<AlarmasVelmoraServicio> _servicio;
    std::unique_ptr<AlarmasVelmoraServicio> _servicioB;
    qint64 _instalacion = 0;
};

TEST_F(ServicioAlarmasVelmora, CargaConLosHijosOrdenaYDaLosAvisosDeLasActivas)
{
    // Three rules that differ in one respect each: one old, one fired and active, one fired but
    // paused.
    const qint64 vieja = regla(_a.id, _instalacion, "Vieja");
    const qint64 disparada = regla(_a.id, _instalacion, "Disparada");
    const qint64 pausada = regla(_a.id, _instalacion, "Pausada");
    // The rules are inserted within moments of each other; moving this one back an hour gives it a
    // creation time that is clearly the oldest.
    uno("UPDATE public.alarmas_velmora SET creada_en = now() - interval '1 hour' WHERE id = $1::bigint "
        "RETURNING 1",
        {std::to_string(vieja)});
    uno("UPDATE public.alarmas_velmora SET activa = false WHERE id = $1::bigint RETURNING 1",
        {std::to_string(pausada)});
    disparar(disparada, _instalacion, "Cámara 1");
    disparar(pausada, _instalacion, "Cámara 2");
    // A is not an administrator, so without this the name of the installation could not be read
    // and the last check would fail.
    ver(_a.id, {_instalacion});
    uno("INSERT INTO public.alarmas_velmora_destinatarios VALUES ($1::bigint, $2::uuid) RETURNING 1",
        {std::to_string(vieja), _b.id.toStdString()});

    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    EXPECT_TRUE(_servicio->cargado());
    // Creation time alone does not explain this order: disparada was inserted before pausada and
    // still comes first, while vieja is last.
    EXPECT_EQ(ids(*_servicio), (QList<qint64>{disparada, pausada, vieja}));
    EXPECT_EQ(_servicio->alarmas().last().destinatarios, QStringList{_b.id});
    // Two rules have fired but there is one notice. The paused rule keeps its place in the list
    // and its state, yet gives no notice.
    ASSERT_EQ(_servicio->avisos().size(), 1);
    EXPECT_EQ(_servicio->avisos().first().alarma.id, disparada);
    EXPECT_EQ(_servicio->avisos().first().estado.control_nombre, u"Cámara 1"_s);
    EXPECT_EQ(_servicio->nombresInstalaciones().value(_instalacion), u"Súper Centro"_s);
}

TEST_F(ServicioAlarmasVelmora, UnaRafagaDeCambiosDaUnaSolaRecargaTrasLaEspera)
{
    const qint64 id = regla(_a.id, _instalacion);
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    // Un testigo en el mismo cliente: cuando le han llegado los cinco cambios, al servicio también.
    auto* testigo = _a.cliente->realtime()->canal(u"testigo-alarmas"_s);
    testigo->enCambios(u"*"_s, u"alarmas_velmora_estado"_s);
    int vistos = 0;
    QObject::connect(testigo, &CanalRealtime::cambio, testigo, [&] { ++vistos; });
    testigo->suscribir();
    // Firing before the subscription is confirmed could lose changes, and the count of five would
    // never be reached.
    ASSERT_TRUE(esperarQue([&] { return testigo->estado() == CanalRealtime::Estado::Suscrito; }));
    // Discards the requests of the initial load, so that the counts below start from zero.
    ServidorBackendPrueba::instancia().peticiones(true);
    for (int i = 0; i < 5; ++i)
        disparar(id, _instalacion, "Equipo " + std::to_string(i));
    // The fake clock stands still meanwhile, so however long the real messages take, the reload
    // cannot start before the test moves the time.
    ASSERT_TRUE(esperarQue([&] { return vistos == 5; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(_servicio->recargaPendiente());
    // The wait is 800 ms: at 799 nothing has been requested yet, and the one millisecond added
    // below sets the reload off.
    _reloj->avanzar(799ms);
    EXPECT_EQ(peticiones("GET", "/rest/v1/alarmas_velmora"), 0);
    QSignalSpy recargas(_servicio.get(), &AlarmasVelmoraServicio::recargada);
    _reloj->avanzar(1ms);
    ASSERT_TRUE(esperarQue([&] { return recargas.size() == 1; }));
    // A reload queued per change would show up in these extra five seconds. The count stays at one
    // request for five changes.
    _reloj->avanzar(5s);
    QCoreApplication::processEvents();
    EXPECT_EQ(peticiones("GET", "/rest/v1/alarmas_velmora"), 1);
    ASSERT_EQ(_servicio->alarmas().size(), 1);
    // One reload is enough to bring the states of all five pieces of equipment, so nothing is lost
    // by grouping the changes.
    EXPECT_EQ(_servicio->alarmas().first().estados.size(), 5);
    // The connected lambda holds a reference to the local vistos, so the channel is taken away
    // before the function ends.
    _a.cliente->realtime()->quitarCanal(testigo);
}

TEST_F(ServicioAlarmasVelmora, LosNombresSeLeenSoloParaLasInstalacionesQueFaltan)
{
    const qint64 otra = instalacion("Otra");
    ver(_a.id, {_instalacion, otra});
    regla(_a.id, _instalacion);
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    // The initial load asks once for the name of the installation used by the rule.
    EXPECT_EQ(peticiones("GET", "/rest/v1/instalaciones"), 1);
    // Ya nombrada: cambiarle el nombre no hace que se lea otra vez.
    uno("UPDATE public.instalaciones SET nombre = 'Renombrada' WHERE id = $1::bigint RETURNING 1",
        {std::to_string(_instalacion)});
    ServidorBackendPrueba::instancia().peticiones(true);
    QCoro::waitFor(_servicio->recargar());
    // The name is already known to the service, so reloading the rules costs no further request
    // for names.
    EXPECT_EQ(peticiones("GET", "/rest/v1/instalaciones"), 0);
    // The new rule belongs to the known installation, but its state is in another one. Names are
    // therefore needed for the installations of the states as well as for those of the rules.
    const qint64 conEstado = regla(_a.id, _instalacion);
    disparar(conEstado, otra, "Equipo");
    ServidorBackendPrueba::instancia().peticiones(true);
    QCoro::waitFor(_servicio->recargar());
    EXPECT_EQ(peticiones("GET", "/rest/v1/instalaciones"), 1);
    // The old name remains although it has changed in the database, which shows that the second
    // request did not refresh the names already held.
    EXPECT_EQ(_servicio->nombresInstalaciones().value(_instalacion), u"Súper Centro"_s);
    EXPECT_EQ(_servicio->nombresInstalaciones().value(otra), u"Otra"_s);
}

TEST_F(ServicioAlarmasVelmora,
       GuardarCambiaDestinatariosYExclusionesYGuardadaSinCambiosConservaValorYEtiqueta)
{
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    // An administrator serves as the excluded user here, while B is the ordinary recipient.
    auto admin = nuevoUsuario("alarmas-admin", "admin");
    const auto nueva =
        esperar(_servicio->guardar(datosRegla(_instalacion), {_b.id}, {admin.id}, std::nullopt));
    // Stops before *nueva is used, which is only valid when the save returned an id.
    ASSERT_TRUE(nueva.ok()) << nueva.error().toStdString();
    // The clock has not been moved, so guardar itself must leave the list up to date and not rely
    // on the delayed reload.
    ASSERT_EQ(ids(*_servicio), QList<qint64>{*nueva});
    const AlarmaVelmora guardada = _servicio->alarmas().first();
    EXPECT_EQ(guardada.creador_id, _a.id);
    EXPECT_EQ(guardada.destinatarios, QStringList{_b.id});
    EXPECT_EQ(guardada.exclusiones, QStringList{admin.id});
    // Compared exactly and not with a tolerance: a value that lost precision on the way would look
    // like a change each time the form is saved.
    EXPECT_EQ(guardada.valor, 0.1);
    EXPECT_EQ(guardada.valor_etiqueta, u"Marcha"_s);
    EXPECT_EQ(guardada.duracion_min, 45);

    // Otra vez con los mismos datos: nada cambia. Luego con listas vacías: se van todos los hijos.
    const auto igual = esperar(_servicio->guardar(datosRegla(_instalacion), {_b.id}, {admin.id}, *nueva));
    // Saving over an existing id with identical children must not collide with the rows already
    // there.
    ASSERT_TRUE(igual.ok()) << igual.error().toStdString();
    EXPECT_EQ(_servicio->alarmas().first().valor, 0.1);
    EXPECT_EQ(_servicio->alarmas().first().valor_etiqueta, u"Marcha"_s);
    // Empty lists mean that nobody is left, not that the children should be kept as they are.
    const auto vacia = esperar(_servicio->guardar(datosRegla(_instalacion), {}, {}, *nueva));
    ASSERT_TRUE(vacia.ok());
    EXPECT_TRUE(_servicio->alarmas().first().destinatarios.isEmpty());
    EXPECT_TRUE(_servicio->alarmas().first().exclusiones.isEmpty());
    // Asked of the database itself, so that an emptied list in memory with rows still stored would
    // be noticed.
    EXPECT_EQ(uno("SELECT count(*) FROM public.alarmas_velmora_destinatarios WHERE alarma_id = $1::bigint",
                  {std::to_string(*nueva)}),
              "0");
}

TEST_F(ServicioAlarmasVelmora, UnFalloTrasActualizarLaReglaDejaTodasLasFilasComoEstaban)
{
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    const auto id = esperar(_servicio->guardar(datosRegla(_instalacion), {_b.id}, {}, std::nullopt));
    ASSERT_TRUE(id.ok());
    // The whole row as text, so that a change in any column shows, including those the test does
    // not name.
    const std::string antes =
        uno("SELECT row_to_json(a)::text FROM public.alarmas_velmora a WHERE id = $1::bigint",
            {std::to_string(*id)});
    // The attempt changes two fields and also empties the recipients, so that both an update and a
    // deletion have to be undone when the last step fails.
    Json cambiados = datosRegla(_instalacion);
    cambiados["nombre"] = "Otro nombre";
    cambiados["valor"] = 99;
    // Una exclusión de un usuario que no existe falla al insertarla, tras la actualización y los borrados.
    const auto fallo =
        esperar(_servicio->guardar(cambiados, {}, {u"00000000-0000-0000-0000-000000000001"_s}, *id));
    EXPECT_FALSE(fallo.ok());
    EXPECT_EQ(uno("SELECT row_to_json(a)::text FROM public.alarmas_velmora a WHERE id = $1::bigint",
                  {std::to_string(*id)}),
              antes);
    // B is still a recipient. Had the steps been separate requests, the deletion would have
    // remained after the failed insert.
    EXPECT_EQ(uno("SELECT string_agg(usuario_id::text, ',') FROM public.alarmas_velmora_destinatarios "
                  "WHERE alarma_id = $1::bigint",
                  {std::to_string(*id)}),
              _b.id.toStdString());
}

TEST_F(ServicioAlarmasVelmora, UnUsuarioNoRecibeLaReglaDeOtroNiPorConsultaNiPorCanal)
{
    // Both services run at once, each on its user's client, so a leak could appear in the service
    // of B as well as in the separate channel below.
    _servicioB = std::make_unique<AlarmasVelmoraServicio>(_b.cliente.get());
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicioB, _b.id));
    // B escucha sin filtro las tres tablas con un canal propio.
    auto* canal = _b.cliente->realtime()->canal(u"alarmas-curioso"_s);
    for (const QString& t :
         {u"alarmas_velmora"_s, u"alarmas_velmora_estado"_s, u"alarmas_velmora_exclusiones"_s})
        canal->enCambios(u"*"_s, t);
    QList<std::string> vistosPorB;
    // Only the table name of each change is stored, which is enough to tell the one permitted
    // change from the others.
    QObject::connect(canal, &CanalRealtime::cambio, canal,
                     [&](const Json& c) { vistosPorB.append(c.value("table", std::string())); });
    canal->suscribir();
    ASSERT_TRUE(esperarQue([&] { return canal->estado() == CanalRealtime::Estado::Suscrito; }));

    const auto deA = esperar(_servicio->guardar(datosRegla(_instalacion), {}, {}, std::nullopt));
    ASSERT_TRUE(deA.ok());
    disparar(*deA, _instalacion, "Equipo");
    // A's own service has received a change, so events are flowing before anything is concluded
    // about B.
    ASSERT_TRUE(esperarQue([&] { return _servicio->recargaPendiente(); }));
    // That B receives nothing cannot be waited for directly. This rule of B's acts as a marker:
    // once its change arrives, the list is checked and must hold that single entry and nothing
    // from A.
    const qint64 deB = regla(_b.id, _instalacion, "De B");
    ASSERT_TRUE(esperarQue([&] { return !vistosPorB.isEmpty(); }));
    EXPECT_EQ(vistosPorB, QList<std::string>{"alarmas_velmora"});
    // El canal del servicio de B solo se movió por la suya.
    _reloj->avanzar(1s);
    // The second added to the clock exceeds the 800 ms wait, so the reload prompted by B's own
    // rule has been released.
    ASSERT_TRUE(esperarQue([&] { return ids(*_servicioB) == QList<qint64>{deB}; }));
    const auto r = esperar(_b.cliente->desde(u"alarmas_velmora"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(r.ok());
    // The query has no filter by creator, so it is the row rules that must keep A's rule out.
    for (const Json& f : r->datos)
        EXPECT_NE(f.value("id", qint64(-1)), *deA);
    const auto estados = esperar(_b.cliente->desde(u"alarmas_velmora_estado"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(estados.ok());
    // The request succeeds and comes back empty: B's own rule has not fired, and A's state stays
    // hidden.
    EXPECT_TRUE(estados->datos.empty());
    _b.cliente->realtime()->quitarCanal(canal);
}

TEST_F(ServicioAlarmasVelmora, UnDestinatarioNoCambiaLaReglaNiLaExclusionDeOtroPeroSiLaSuya)
{
    auto c = nuevoUsuario("alarmas-c");
    _servicioB = std::make_unique<AlarmasVelmoraServicio>(_b.cliente.get());
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    // B and C are both recipients, so B can see the rule, which is a stronger test than trying
    // with a stranger.
    const auto id = esperar(_servicio->guardar(datosRegla(_instalacion), {_b.id, c.id}, {}, std::nullopt));
    ASSERT_TRUE(id.ok());
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicioB, _b.id));
    ASSERT_EQ(ids(*_servicioB), QList<qint64>{*id});

    // Taken before the attempts and compared after them. The direct update and deletion discard
    // their results, since touching no rows may still be reported as success.
    const std::string antes =
        uno("SELECT row_to_json(a)::text FROM public.alarmas_velmora a WHERE id = $1::bigint",
            {std::to_string(*id)});
    Json cambios = Json{{"nombre", "Mía"}};
    (void)esperar(_b.cliente->desde(u"alarmas_velmora"_s).actualizar(cambios).eq(u"id"_s, *id).ejecutar());
    // Through the service the refusal has to be visible: guardar on a rule that B may only receive
    // returns an error.
    EXPECT_FALSE(esperar(_servicioB->guardar(datosRegla(_instalacion), {}, {}, *id)).ok());
    (void)esperar(_b.cliente->desde(u"alarmas_velmora"_s).borrar().eq(u"id"_s, *id).ejecutar());
    EXPECT_EQ(uno("SELECT row_to_json(a)::text FROM public.alarmas_velmora a WHERE id = $1::bigint",
                  {std::to_string(*id)}),
              antes);
    // La exclusión de C no la pone B.
    const auto ajena = esperar(_b.cliente->desde(u"alarmas_velmora_exclusiones"_s)
                                   .insertar(Json{{"alarma_id", *id}, {"usuario_id", c.id.toStdString()}})
                                   .ejecutar());
    // An insert, unlike an update that matches nothing, has to be refused outright.
    EXPECT_FALSE(ajena.ok());
    // Ni una que ya tenga C la quita.
    uno("INSERT INTO public.alarmas_velmora_exclusiones VALUES ($1::bigint, $2::uuid) RETURNING 1",
        {std::to_string(*id), c.id.toStdString()});
    (void)esperar(_b.cliente->desde(u"alarmas_velmora_exclusiones"_s)
                      .borrar()
                      .eq(u"usuario_id"_s, c.id)
                      .eq(u"alarma_id"_s, *id)
                      .ejecutar());
    // C was created for this test, so the exclusion inserted above is the only one that can be
    // counted.
    EXPECT_EQ(uno("SELECT count(*) FROM public.alarmas_velmora_exclusiones WHERE usuario_id = $1::uuid",
                  {c.id.toStdString()}),
              "1");
    // Ni escribe estados.
    const auto estado = esperar(_b.cliente->desde(u"alarmas_velmora_estado"_s)
                                    .insertar(Json{{"alarma_id", *id}, {"instalacion_id", _instalacion}})
                                    .ejecutar());
    EXPECT_FALSE(estado.ok());
    // La suya sí: deja de recibirla y ya no la ve.
    const auto propia = esperar(_servicioB->dejarDeRecibir(_servicioB->alarmas().first()));
    ASSERT_TRUE(propia.ok()) << propia.error().toStdString();
    // The exclusion takes the rule out of B's list at once, with no movement of the clock.
    EXPECT_TRUE(_servicioB->alarmas().isEmpty());
}

TEST_F(ServicioAlarmasVelmora, UnaCargaQueAcabaTrasDetenerNoCambiaNada)
{
    regla(_a.id, _instalacion);
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    ASSERT_EQ(_servicio->alarmas().size(), 1);
    // With this second rule, a late load that was applied would bring two rules back into a
    // stopped service.
    regla(_a.id, _instalacion);
    // QCoro tasks start running when called, so this load is already under way when detener is
    // called on the next line.
    auto tarde = _servicio->recargar();
    QCoro::waitFor(_servicio->detener());
    // Waiting for the late load gives it every chance to write its result; checking earlier would
    // prove nothing.
    QCoro::waitFor(std::move(tarde));
    EXPECT_TRUE(_servicio->alarmas().isEmpty());
    EXPECT_FALSE(_servicio->cargado());
    EXPECT_FALSE(_servicio->usuario().has_value());
    // Y recargar sin usuario no hace nada.
    QCoro::waitFor(_servicio->recargar());
    EXPECT_FALSE(_servicio->cargado());
}

TEST_F(ServicioAlarmasVelmora, LaRecargaMasNuevaGanaAUnaAnteriorQueAcabaDespues)
{
    regla(_a.id, _instalacion);
    ASSERT_NO_FATAL_FAILURE(iniciar(*_servicio, _a.id));
    // Started first and awaited last, so that it overlaps with the newer reload.
    auto primera = _servicio->recargar();
    const qint64 nueva = regla(_a.id, _instalacion, "Nueva");
    QCoro::waitFor(_servicio->recargar());
    // The newer reload was requested after the insert, so it must contain the new rule, and it
    // comes first in the list.
    ASSERT_EQ(_servicio->alarmas().first().id, nueva);
    // The row disappears from the database, but the clock is not moved, so no delayed reload takes
    // it out of the list. Whatever the older load brings, the list must still be that of the newer
    // one.
    uno("DELETE FROM public.alarmas_velmora WHERE id = $1::bigint RETURNING 1", {std::to_string(nueva)});
    QCoro::waitFor(std::move(primera));
    EXPECT_EQ(_servicio->alarmas().first().id, nueva);
}

TEST_F(ServicioAlarmasVelmora, ElDirectorioDaSoloLoQueEnsenanLasListasYSoloConSesion)
{
    // B asks, and has no relation with A beyond both having an account; A must appear all the
    // same.
    const auto r = esperar(_b.cliente->rpc(u"usuarios_directorio"_s));
    ASSERT_TRUE(r.ok());
    bool vistoA = false;
    for (const Json& f : r->datos) {
        std::vector<std::string> columnas;
        for (const auto& [k, v] : f.items())
            columnas.push_back(k);
        // The exact set of columns and their order are required, so adding a column to the
        // directory, and with it showing more about users, makes this fail.
        EXPECT_EQ(columnas, (std::vector<std::string>{"id", "nombre", "email", "imagen", "admin"}));
        vistoA = vistoA || f.value("id", std::string()) == _a.id.toStdString();
    }
    EXPECT_TRUE(vistoA);
    ClienteBackend anonimo(ServidorBackendPrueba::instancia().url(),
                           ServidorBackendPrueba::instancia().claveAnon(), ClienteBackend::Opciones{});
    const auto sinSesion = esperar(anonimo.rpc(u"usuarios_directorio"_s));
    // The order of the two conditions matters: the data is looked at only when the call succeeded.
    EXPECT_TRUE(!sinSesion.ok() || sinSesion->datos.empty());
}

} // namespace ServicioAlarmasVelmoraTest
