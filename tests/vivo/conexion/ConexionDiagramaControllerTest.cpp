// El estado del elemento de conexión contra el simulador del cloud con el reloj simulado: la primera
// comprobación con su fase, las de fondo cada 60 s en silencio, el historial releído pasados 15 minutos, las
// peticiones perdidas, la comprobación completa y las pruebas que se conservan, los permisos de alarmas, las
// entradas nuevas (también durante una comprobación retenida: la vieja se descarta), los errores, la muestra
// y el pulso.

#include "Vivo/Conexion/ConexionDiagramaController.h"
#include "Dravium/DraviumCliente.h"

#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace ConexionDiagramaControllerTestInterno {

using Fase = ConexionDiagramaController::Fase;
using Entradas = ConexionDiagramaController::Entradas;

// Fixed UTC start for the simulated clock, from which other expected values follow: with 3 days of
// history, 15 January 10:00 becomes the 12 January 10:00 that a later test looks for in the
// request.
const QDateTime inicioEstado(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);

// Builds an element from the defaults plus the changes given. With no changes its history spans 7
// days, which the first test relies on.
std::shared_ptr<const ElementoConexion> elemento(ElementoConexion::Cambios c = {})
{
    return ElementoConexion().copyWith(c);
}

// Fixture that drives the real controller with a simulated clock and a local cloud simulator.
// Simulated time moves only when a test advances it, whereas replies travel through the real event
// loop, so tests advance the clock first and then wait for the check to settle.
class EstadoConexion : public ::testing::Test
{
protected:
    EstadoConexion()
        : reloj(inicioEstado), nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/conexion.json"_s)
    {
        // The address is set through a static call on the client, not passed to the controller, so
        // it has to be in place before a test creates one.
        DraviumCliente::setUrlBase(nube.url());
    }

    ~EstadoConexion() override
    {
        // The controller goes first, while the clock and the simulator still exist. The next line
        // then runs the deletions its teardown may have left pending with deleteLater, so that
        // they don't spill over into the next test.
        estado.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Inputs of a live element with installation and token. Tests take this complete set and
    // remove or change just the piece they are about.
    static Entradas vivas(const QString& disp = u"disp-conexion"_s, bool verAlarmas = true)
    {
        Entradas e;
        e.elemento = elemento();
        e.cloudUuid = disp;
        e.token = u"token-conexion"_s;
        e.verAlarmas = verAlarmas;
        return e;
    }

    // Crea el estado y anota la fase de cada aviso y cada resultado avisado.
    void crear(Entradas e, ConexionDiagramaController::Dependencias d = {})
    {
        // A second call in the same test builds the new controller before the assignment destroys
        // the previous one. The counter and the lists are not reset, so they keep adding up across
        // both.
        estado = std::make_unique<ConexionDiagramaController>(std::move(e), std::move(d));
        // Connected after construction, so a notice emitted inside the constructor would not be
        // recorded. Using the controller as context ends the connection when it is destroyed.
        QObject::connect(estado.get(), &ConexionDiagramaController::cambiado, estado.get(), [this] {
            ++avisos;
            fases << estado->fase();
            if (estado->resultado())
                resultados << *estado->resultado();
        });
    }

    // Runs the event loop until no check is in progress. It returns at once if none has started,
    // so whatever launches the check must come before it. The outcome is returned for the caller
    // to assert.
    bool asentado()
    {
        return esperarQue([this] { return !estado->comprobando(); });
    }

    // Avanza el reloj simulado y espera a que acabe lo que empiece.
    void avanzar(std::chrono::milliseconds ms)
    {
        // A fatal assertion in a helper leaves only the helper: if the check doesn't settle, the
        // calling test still goes on to its own expectations.
        reloj.avanzar(ms);
        ASSERT_TRUE(asentado());
    }

    // Las rutas pedidas desde la última vez.
    QStringList rutas()
    {
        // Reading also empties the simulator's record, so two calls never count the same request
        // twice. Some tests call it and ignore the list just to discard what came before.
        QStringList lista;
        for (const auto& p : nube.peticiones())
            lista << QString::fromStdString(p.value("ruta", std::string()));
        nube.olvidarPeticiones();
        return lista;
    }

    // Counts by substring, so the piece chosen sets the scope: "/alarms" takes in both alarm
    // readings, while "/alarms?state=1,2" picks the open ones and "&from=" the history.
    static int cuantas(const QStringList& rutas, const QString& trozo)
    {
        return static_cast<int>(std::count_if(rutas.begin(), rutas.end(),
                                              [&trozo](const QString& r) { return r.contains(trozo); }));
    }

    // Titles of the factors in the current assessment, or an empty list when there is no
    // assessment.
    QStringList titulos() const
    {
        QStringList t;
        if (const auto v = estado->valorar())
            for (const auto& f : v->factores)
                t << f.titulo;
        return t;
    }

    // The clock and the simulator are declared before the controller so that they are built
    // earlier and destroyed later than it.
    RelojFalso reloj;
    NubePrueba nube;
    std::unique_ptr<ConexionDiagramaController> estado;
    int avisos = 0;
    // One entry per notice. An empty optional means the notice showed no phase, which is how the
    // tests recognise a silent check.
    QList<std::optional<Fase>> fases;
    QList<ResultadoConexion> resultados;
};

TEST_F(EstadoConexion, LaPrimeraEnsenaLaFaseYLasDeFondoCada60SinFaseNiHistorialHasta15Minutos)
{
    crear(vivas());
    ASSERT_TRUE(asentado());
    ASSERT_TRUE(estado->resultado());
    EXPECT_EQ(estado->resultado()->equipos.size(), 5);
    EXPECT_EQ(fases.value(0), Fase::cloud);
    // The closing notice carries no phase: the indicator is withdrawn once the check ends.
    EXPECT_EQ(fases.last(), std::nullopt);
    // El reloj simulado no se mueve mientras se lee: cero.
    EXPECT_EQ(estado->muestras().cloud, (QList<MuestrasConexion::Muestra>{microseconds{0}}));
    ASSERT_TRUE(estado->historial());
    EXPECT_EQ(estado->historial()->dias, 7);
    EXPECT_EQ(estado->historialLeidoEn(), inicioEstado);
    EXPECT_FALSE(estado->fallo());
    QStringList pedidas = rutas();
    EXPECT_EQ(cuantas(pedidas, u"/controls?"_s), 1);
    EXPECT_EQ(cuantas(pedidas, u"/alarms?state=1,2"_s), 1);
    EXPECT_EQ(cuantas(pedidas, u"&from="_s), 1);

    fases.clear();
    avanzar(60s);
    // Needed because all_of is true for an empty list; without it, a check that gave no notice
    // would pass as silent.
    EXPECT_FALSE(fases.isEmpty());
    EXPECT_TRUE(std::all_of(fases.begin(), fases.end(), [](const auto& f) { return !f; }));
    EXPECT_EQ(estado->muestras().cloud.size(), 2);
    pedidas = rutas();
    EXPECT_EQ(cuantas(pedidas, u"/controls?"_s), 1);
    EXPECT_EQ(cuantas(pedidas, u"/alarms?state=1,2"_s), 1);
    EXPECT_EQ(cuantas(pedidas, u"&from="_s), 0);

    // El historial se relee en la primera de fondo pasados 15 minutos de su lectura (a los 960 s).
    for (int i = 2; i <= 15; ++i)
        avanzar(60s);
    EXPECT_EQ(cuantas(rutas(), u"&from="_s), 0);
    // The advance before the loop and its 14 turns add up to 15 × 60 = 900 s, and at that point
    // the history has not been requested again. This one reaches 960 s and does trigger it.
    avanzar(60s);
    EXPECT_EQ(cuantas(rutas(), u"&from="_s), 1);
    EXPECT_EQ(estado->historialLeidoEn(), inicioEstado.addSecs(960));
    // One sample from the first check plus 16 from the background ones.
    EXPECT_EQ(estado->muestras().cloud.size(), 17);
}

TEST_F(EstadoConexion, CadaVeinteSegundosVuelveAPintarSinPedirNada)
{
    crear(vivas());
    ASSERT_TRUE(asentado());
    rutas();
    // The count is taken once the first check has settled, so that only the repaint notices add to
    // it. The two steps total 40 s, short of the 60 s at which a background check would send
    // requests.
    const int antes = avisos;
    reloj.avanzar(20s);
    EXPECT_EQ(avisos, antes + 1);
    reloj.avanzar(20s);
    EXPECT_EQ(avisos, antes + 2);
    EXPECT_TRUE(rutas().isEmpty());
}

TEST_F(EstadoConexion, UnaDeFondoSinConexionCuentaUnaPerdidaYUnaSinTokenNinguna)
{
    crear(vivas());
    ASSERT_TRUE(asentado());
    nube.fallo(u"disp-conexion"_s, u"timeout"_s);
    // The clock is advanced directly rather than with avanzar(), which would wait for a check that
    // cannot end while the simulator holds its request.
    reloj.avanzar(60s);
    // The request must have reached the simulator before the clock moves on to the client's time
    // limit.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    // El cliente se rinde a los 15 s del reloj del proyecto.
    avanzar(DraviumCliente::limite);
    ASSERT_TRUE(estado->resultado());
    EXPECT_EQ(estado->resultado()->cloud, EstadoTramo::fallo);
    EXPECT_EQ(estado->resultado()->motivo, MotivoErrorDravium::sinConexion);
    // A lost request takes its own place in the series as an empty value, after the 0 of the first
    // check.
    EXPECT_EQ(estado->muestras().cloud, (QList<MuestrasConexion::Muestra>{microseconds{0}, std::nullopt}));
    EXPECT_EQ(titulos().value(0), u"No llega al cloud"_s);

    // The simulator still has its fault set, yet the reason is now the missing token and no sample
    // is added: a request that could not be made doesn't count as lost.
    Entradas sinToken = vivas();
    sinToken.token.reset();
    crear(sinToken);
    ASSERT_TRUE(asentado());
    ASSERT_TRUE(estado->resultado());
    EXPECT_EQ(estado->resultado()->motivo, MotivoErrorDravium::sinTokenUsuario);
    EXPECT_TRUE(estado->muestras().cloud.isEmpty());
}

TEST_F(EstadoConexion, LaCompletaMideYPruebaYLasDeFondoConservanLasPruebasDeLosConectados)
{
    crear(vivas());
    ASSERT_TRUE(asentado());
    rutas();
    fases.clear();
    // The argument asks for the complete check, which also reads from the devices; with false it
    // is an ordinary one.
    estado->comprobar(true);
    ASSERT_TRUE(asentado());
    EXPECT_EQ(fases.value(0), Fase::cloud);
    EXPECT_TRUE(fases.contains(Fase::equipo));
    // Mientras se leen los equipos ya se ve el resultado sin pruebas.
    ASSERT_FALSE(resultados.isEmpty());
    EXPECT_TRUE(std::any_of(resultados.begin(), resultados.end(), [](const ResultadoConexion& r) {
        return !r.conPruebas && !r.equipos.isEmpty();
    }));
    // One sample from the first check, one from the complete check's own list request and four
    // from its extra measurements. The last five match the five "/controls?" requests counted
    // below.
    EXPECT_EQ(estado->muestras().cloud.size(), 1 + 1 + 4);
    EXPECT_EQ(estado->muestras().equipos.value(u"eq-1"_s),
              (QList<MuestrasConexion::Muestra>{microseconds{0}}));
    // A device that was tested and didn't answer has an entry with a lost sample, whereas eq-2,
    // which was not tested, has no entry at all.
    EXPECT_EQ(estado->muestras().equipos.value(u"eq-5"_s), (QList<MuestrasConexion::Muestra>{std::nullopt}));
    EXPECT_FALSE(estado->muestras().equipos.contains(u"eq-2"_s));
    const QStringList pedidas = rutas();
    EXPECT_EQ(cuantas(pedidas, u"/controls?"_s), 5);
    EXPECT_EQ(cuantas(pedidas, u"/parameters?property=status"_s), 3);
    // La completa relee el historial aunque sea reciente.
    EXPECT_EQ(cuantas(pedidas, u"&from="_s), 1);
    ASSERT_TRUE(estado->resultado()->conPruebas);

    // Uno probado se desconecta: pierde su prueba; los demás la guardan, y el tramo del equipo su tiempo.
    nube.enLinea(u"disp-conexion"_s, u"eq-6"_s, false);
    // This background check reads no device parameters, as the last expectation confirms, so the
    // tests seen afterwards can only come from the complete check.
    avanzar(60s);
    const ResultadoConexion& r = *estado->resultado();
    EXPECT_TRUE(r.conPruebas);
    // Dereferences the search result directly, so it must be called with a uuid that is in the
    // list.
    const auto de = [&r](const QString& uuid) {
        return *std::find_if(r.equipos.begin(), r.equipos.end(),
                             [&](const auto& e) { return e.uuid == uuid; });
    };
    EXPECT_TRUE(de(u"eq-1"_s).prueba && de(u"eq-1"_s).prueba->responde);
    EXPECT_TRUE(de(u"eq-5"_s).prueba && !de(u"eq-5"_s).prueba->responde);
    EXPECT_FALSE(de(u"eq-6"_s).conectado);
    EXPECT_FALSE(de(u"eq-6"_s).prueba);
    EXPECT_TRUE(titulos().contains(u"El equipo contesta en 0 ms"_s)) << titulos().join(u'|').toStdString();
    EXPECT_EQ(cuantas(rutas(), u"/parameters"_s), 0);
}

TEST_F(EstadoConexion, UnaCompletaSinEquiposConectadosNoPruebaNiEnsenaLaFaseDelEquipo)
{
    crear(vivas(u"disp-caida"_s));
    ASSERT_TRUE(asentado());
    rutas();
    fases.clear();
    estado->comprobar(true);
    ASSERT_TRUE(asentado());
    EXPECT_EQ(fases.value(0), Fase::cloud);
    EXPECT_FALSE(fases.contains(Fase::equipo));
    EXPECT_EQ(cuantas(rutas(), u"/parameters"_s), 0);
    EXPECT_TRUE(estado->muestras().equipos.isEmpty());
    // The cloud measurements don't depend on there being devices to test: 1 from the first check
    // plus 5 from the complete one.
    EXPECT_EQ(estado->muestras().cloud.size(), 6);
}

TEST_F(EstadoConexion, SinPermisoDeAlarmasNoSeLeenNiHayHistorial)
{
    crear(vivas(u"disp-conexion"_s, false));
    ASSERT_TRUE(asentado());
    estado->comprobar(true);
    ASSERT_TRUE(asentado());
    // The record was not emptied in between, so this covers both the first check and the complete
    // one.
    EXPECT_EQ(cuantas(rutas(), u"/alarms"_s), 0);
    EXPECT_FALSE(estado->historial());
    EXPECT_TRUE(titulos().contains(u"Estabilidad sin valorar"_s));
}

TEST_F(EstadoConexion, OtrosDiasGuardanResultadoYTiemposYOtroEquipoLosOlvida)
{
    crear(vivas());
    ASSERT_TRUE(asentado());
    rutas();
    // Solo el título: se repinta y nada más.
    Entradas e = vivas();
    // Changing the title alters neither what is checked nor the history range, so the history
    // already read remains valid.
    e.elemento = elemento({.titulo = u"Red"_s});
    const int antes = avisos;
    estado->nuevasEntradas(e);
    EXPECT_GT(avisos, antes);
    EXPECT_FALSE(estado->comprobando());
    EXPECT_TRUE(rutas().isEmpty());
    EXPECT_TRUE(estado->historial());

    e.elemento = elemento({.titulo = u"Red"_s, .diasHistorial = 3});
    estado->nuevasEntradas(e);
    // Looked at before waiting, with the new check still running: the result and the samples stay
    // visible, but the history is dropped at once because it covers another number of days.
    EXPECT_TRUE(estado->resultado());
    EXPECT_EQ(estado->muestras().cloud.size(), 1);
    EXPECT_FALSE(estado->historial());
    ASSERT_TRUE(asentado());
    EXPECT_EQ(estado->muestras().cloud.size(), 2);
    ASSERT_TRUE(estado->historial());
    EXPECT_EQ(estado->historial()->dias, 3);
    // The start of the range is the simulated now minus 3 days, with the space encoded as %20.
    EXPECT_EQ(cuantas(rutas(), u"from=2025-01-12%2010:00:00"_s), 1);

    e.elemento = elemento({.controlUuid = u"eq-1"_s, .equipo = u"Central"_s, .diasHistorial = 3});
    estado->nuevasEntradas(e);
    // With another device nothing earlier applies: result and history disappear before the new
    // check ends, and the samples start again from one instead of growing to three.
    EXPECT_FALSE(estado->resultado());
    EXPECT_FALSE(estado->historial());
    ASSERT_TRUE(asentado());
    ASSERT_TRUE(estado->resultado());
    ASSERT_EQ(estado->resultado()->equipos.size(), 1);
    EXPECT_EQ(estado->muestras().cloud.size(), 1);
}

TEST_F(EstadoConexion, EntradasNuevasDuranteUnaComprobacionRetenidaNoDejanVerLaVieja)
{
    nube.fallo(u"disp-grande"_s, u"timeout"_s);
    crear(vivas(u"disp-grande"_s));
    // Makes sure the first check is really in flight, with its request held, before the inputs
    // change.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    ASSERT_TRUE(estado->comprobando());
    // La instalación cambia con la comprobación aún esperando: la de las entradas nuevas empieza ya.
    estado->nuevasEntradas(vivas(u"disp-conexion"_s));
    EXPECT_TRUE(estado->comprobando());
    EXPECT_EQ(fases.last(), Fase::cloud);
    ASSERT_TRUE(asentado());
    ASSERT_TRUE(estado->resultado());
    EXPECT_EQ(estado->resultado()->cloud, EstadoTramo::ok);
    EXPECT_EQ(estado->resultado()->equipos.value(0).uuid, u"eq-1"_s);
    // La vieja (que acabó sin conexión al cerrarse su cliente) no dejó su petición perdida.
    EXPECT_EQ(estado->muestras().cloud, (QList<MuestrasConexion::Muestra>{microseconds{0}}));
    // Ningún aviso enseñó un resultado de la instalación anterior ni uno fallido.
    for (const ResultadoConexion& r : resultados) {
        EXPECT_NE(r.cloud, EstadoTramo::fallo);
        for (const auto& eq : r.equipos)
            EXPECT_FALSE(eq.uuid.startsWith(u"g-"_s)) << eq.uuid.toStdString();
    }
    // Releases whatever is still held and gives the event loop several short turns. The
    // expectation is that nothing changes, so there is no condition to wait for.
    nube.soltar();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(estado->resultado()->equipos.value(0).uuid, u"eq-1"_s);
    EXPECT_FALSE(estado->comprobando());
}

TEST_F(EstadoConexion, UnErrorEnLaPrimeraDejaElFalloYEnOtraElResultadoAnterior)
{
    // A shared switch: the stopwatch lambda keeps its own copy of the pointer, so the test can
    // make it fail or work after the controller has received it.
    auto roto = std::make_shared<bool>(true);
    ConexionDiagramaController::Dependencias d;
    d.cronometro = [roto] {
        if (*roto)
            throw std::runtime_error("cronómetro roto");
        return microseconds{0};
    };
    crear(vivas(), d);
    ASSERT_TRUE(asentado());
    // With no earlier result to show, the error is exposed as a failure, and the phase is cleared
    // so that the element doesn't look as if it were still checking.
    EXPECT_TRUE(estado->fallo());
    EXPECT_FALSE(estado->resultado());
    EXPECT_EQ(estado->fase(), std::nullopt);

    *roto = false;
    estado->comprobar(false);
    ASSERT_TRUE(asentado());
    EXPECT_FALSE(estado->fallo());
    ASSERT_TRUE(estado->resultado());
    // A copy, not a reference, so that it can be compared with whatever the controller holds after
    // the next check.
    const ResultadoConexion antes = *estado->resultado();

    *roto = true;
    avanzar(60s);
    // An error in a later check is not exposed: the previous result stays whole and the failure
    // flag stays off.
    EXPECT_FALSE(estado->fallo());
    EXPECT_EQ(estado->resultado(), antes);
}

TEST_F(EstadoConexion, LaMuestraNoPideNiProgramaNadaYSigueAlElemento)
{
    // Counted before creating the controller, so that an equal count afterwards shows it left
    // nothing scheduled on the clock.
    const std::size_t pendientes = reloj.pendientes();
    Entradas e;
    e.elemento = elemento();
    e.verAlarmas = true;
    e.muestra = true;
    crear(e);
    EXPECT_EQ(reloj.pendientes(), pendientes);
    ASSERT_TRUE(estado->resultado());
    EXPECT_EQ(estado->resultado()->equipos.size(), 14);
    EXPECT_EQ(estado->muestras().cloud.size(), 6);
    EXPECT_FALSE(estado->sinCloud());
    ASSERT_TRUE(estado->valorar());
    EXPECT_EQ(estado->valorar()->calidad, CalidadConexion::mala);
    // In sample mode even an explicit request for the complete check is ignored.
    estado->comprobar(true);
    EXPECT_FALSE(estado->comprobando());

    e.elemento = elemento({.controlUuid = u"eq-7"_s, .equipo = u"Central"_s, .diasHistorial = 3});
    estado->nuevasEntradas(e);
    ASSERT_EQ(estado->resultado()->equipos.size(), 1);
    // The name shown is the one configured in the element, because the sample asks the cloud for
    // nothing.
    EXPECT_EQ(estado->resultado()->equipos.first().nombre, u"Central"_s);
    EXPECT_EQ(estado->historial()->dias, 3);
    reloj.avanzar(120s);
    EXPECT_EQ(reloj.pendientes(), pendientes);
    EXPECT_TRUE(nube.peticiones().empty());

    // Sin instalación vinculada y sin muestra: nada que comprobar ni valorar.
    Entradas sinCloud = vivas();
    // The token is still present; the missing installation alone is enough to leave the controller
    // idle.
    sinCloud.cloudUuid.reset();
    crear(sinCloud);
    EXPECT_TRUE(estado->sinCloud());
    EXPECT_FALSE(estado->comprobando());
    EXPECT_FALSE(estado->valorar());
    reloj.avanzar(60s);
    EXPECT_TRUE(nube.peticiones().empty());
}

TEST_F(EstadoConexion, ElPulsoArrancaYParaTrasElFotograma)
{
    Entradas e;
    e.elemento = elemento();
    e.muestra = true;
    crear(e);
    const int antes = avisos;
    // Arranca en el paso que sigue al fotograma, en el instante de ahora.
    const qint64 desde = reloj.monotonoMs().count();
    // The request is only noted here; the change takes effect when the clock advances, hence the
    // false just below.
    estado->ajustarPulso(true);
    EXPECT_FALSE(estado->pulsoEnMarcha());
    reloj.avanzar(1ms);
    ASSERT_TRUE(estado->pulsoEnMarcha());
    EXPECT_EQ(avisos, antes + 1);
    EXPECT_DOUBLE_EQ(estado->pulso(desde), 0);
    // The pulse is a fraction of a 1600 ms cycle: 400 / 1600 = 0.25. In the next line, 2400 ms is
    // one full turn plus 800 ms, which gives 0.5.
    EXPECT_DOUBLE_EQ(estado->pulso(desde + 400), 0.25);
    EXPECT_DOUBLE_EQ(estado->pulso(desde + 1600 + 800), 0.5);
    // Pedir lo que ya hay no programa nada.
    const std::size_t pendientes = reloj.pendientes();
    estado->ajustarPulso(true);
    EXPECT_EQ(reloj.pendientes(), pendientes);
    estado->ajustarPulso(false);
    // Stopping is deferred in the same way as starting, so the pulse goes on until the next step.
    // Once stopped, its value is 0 at any instant asked for here.
    EXPECT_TRUE(estado->pulsoEnMarcha());
    reloj.avanzar(1ms);
    EXPECT_FALSE(estado->pulsoEnMarcha());
    EXPECT_DOUBLE_EQ(estado->pulso(desde + 400), 0);
    // Encender y apagar antes del fotograma: queda como estaba.
    estado->ajustarPulso(true);
    estado->ajustarPulso(false);
    reloj.avanzar(1ms);
    EXPECT_FALSE(estado->pulsoEnMarcha());
}

// Exercises the merge on its own, as a static function over two results, without the fixture's
// clock or simulator.
TEST(ConservarPruebas, PasanALosQueSiguenConectados)
{
    const auto equipo = [](const QString& uuid, bool conectado, std::optional<PruebaEquipo> p = {}) {
        return EquipoConexion{uuid, uuid, conectado, true, std::nullopt, p};
    };
    const PruebaEquipo buena{true, 300ms, std::nullopt};
    const PruebaEquipo mala{false, microseconds{0}, std::nullopt};
    ResultadoConexion anterior;
    anterior.cloud = EstadoTramo::ok;
    anterior.equipos = {equipo(u"a"_s, true, buena), equipo(u"b"_s, true, mala), equipo(u"c"_s, true, buena)};
    anterior.conPruebas = true;
    ResultadoConexion nuevo;
    nuevo.cloud = EstadoTramo::ok;
    nuevo.comprobadoEn = inicioEstado;
    // The order differs from the previous result on purpose: tests are matched by uuid, not by
    // position. a and b keep theirs, including b's failed one; c loses its test because it is
    // disconnected; d had none and stays without.
    nuevo.equipos = {equipo(u"a"_s, true), equipo(u"c"_s, false), equipo(u"b"_s, true), equipo(u"d"_s, true)};

    const ResultadoConexion r = ConexionDiagramaController::conservarPruebas(nuevo, anterior);
    // The new result didn't carry the mark; it gains it because at least one test was carried
    // over. The time of the check remains that of the new result.
    EXPECT_TRUE(r.conPruebas);
    EXPECT_EQ(r.comprobadoEn, inicioEstado);
    EXPECT_EQ(r.equipos, (QList<EquipoConexion>{equipo(u"a"_s, true, buena), equipo(u"c"_s, false),
                                                equipo(u"b"_s, true, mala), equipo(u"d"_s, true)}));

    // Sin anterior, sin sus pruebas o sin ninguna prueba: el nuevo tal cual.
    EXPECT_EQ(ConexionDiagramaController::conservarPruebas(nuevo, std::nullopt), nuevo);
    ResultadoConexion sinMarcar = anterior;
    // The devices still hold their tests here, but without the mark on the result they are not
    // carried over.
    sinMarcar.conPruebas = false;
    EXPECT_EQ(ConexionDiagramaController::conservarPruebas(nuevo, sinMarcar), nuevo);
    ResultadoConexion sinPruebas = nuevo;
    // The opposite case: marked, but no device has a test to pass on, so the merged result doesn't
    // inherit the mark.
    sinPruebas.conPruebas = true;
    EXPECT_EQ(ConexionDiagramaController::conservarPruebas(nuevo, sinPruebas), nuevo);
}

} // namespace ConexionDiagramaControllerTestInterno
