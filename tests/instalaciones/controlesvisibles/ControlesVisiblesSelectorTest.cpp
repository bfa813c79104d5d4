// El selector de controles visibles contra el servidor local del backend y el simulador del cloud, con el
// reloj del proyecto simulado: una ráfaga de cambios de un equipo da un guardado y dos equipos dan dos;
// marcar un equipo sin filas lee sus parámetros y los marca todos; ocultar un equipo entero guarda sus
// marcas de gráfica para cuando se muestre otra vez; sin token del cloud se ve su aviso; las entradas de
// actividad llevan todo lo cambiado desde la carga bajo una clave; y un cambio justo antes de cerrar el
// selector se guarda igual.

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelectorController.h"

#include "Dravium/DraviumCliente.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Filas = std::vector<std::vector<std::string>>;
using Casilla = ControlesVisiblesSelectorController::Casilla;

namespace ControlesVisiblesSelectorTest {

// SetUpTestSuite gives a cloud token to the first account and none to the second, so the mail
// passed to cargar decides whether the load can reach the cloud or ends in the missing token
// error.
const char* const correoConToken = "selector.cv@velmora.test";
const char* const correoSinToken = "selector.cv.sintoken@velmora.test";
const char* const clave = "Secreto-Cv1";

// Members outlive TearDown, so the controller and the backend are let go there while the clock and
// the cloud simulator still exist. Helpers that use ASSERT return void and stop just themselves on
// failure; that is why the tests wrap them in ASSERT_NO_FATAL_FAILURE.
class SelectorControlesVisibles : public ::testing::Test
{
protected:
    SelectorControlesVisibles()
        : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/controles_visibles.json"_s)
    {
        // The base URL is static state shared by the whole process. It is set again for each test
        // because each fixture has its own simulator, and it must be in place before cargar starts
        // a load.
        DraviumCliente::setUrlBase(nube.url());
    }

    // Runs once for the suite. The accounts must outlast the tests, and SetUp deletes no users, so
    // creating them per test would repeat the same mails.
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        const std::string con = s.crearUsuario(correoConToken, clave, "admin", "Ana");
        s.crearUsuario(correoSinToken, clave, "admin", "Sin Token");
        // The token is written straight into the table, with the id that crearUsuario returned as
        // $1. The second account gets no such update.
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET cloud_dravium_token = 'tk-cv' WHERE id = $1 RETURNING id", {con});
    }

    void SetUp() override
    {
        // Cleaning before the test, not after, keeps rows left by a failed test out of the next
        // one. The installation's dependent data goes first and the installations last, an order
        // that also holds if those rows reference them.
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar(
            "DELETE FROM public.instalacion_controles_visibles; DELETE FROM public.instalacion_actividad;"
            "DELETE FROM public.plantillas_controles; DELETE FROM public.instalacion_control_mapa;"
            "DELETE FROM public.instalaciones;");
        // The new id comes back as text in the first column of the single row. The identifier
        // stored here is the same one cargar hands to setEntradas.
        instalacion = std::stoll(bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) "
                                              "VALUES ('Frío Norte', 'inst-cv') RETURNING id")[0][0]);
    }

    void TearDown() override
    {
        // The controller was built with the backend's raw pointer, so it has to go first.
        // Resetting it does nothing in the tests that released it to a view.
        controlador.reset();
        backend.reset();
        // Objects queued with deleteLater are destroyed now, while the clock and the simulator are
        // alive, instead of during some later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void entrar(const char* correo)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
    }

    // Entra, crea el selector y espera a que cargue.
    void cargar(const char* correo = correoConToken)
    {
        ASSERT_NO_FATAL_FAILURE(entrar(correo));
        controlador = std::make_unique<ControlesVisiblesSelectorController>(backend.get());
        controlador->setEntradas(instalacion, u"inst-cv"_s);
        // This wait ends on a failed load as well as on a good one. A test that needs to tell them
        // apart has to look at errorCarga, as the one without a token does.
        ASSERT_TRUE(reloj.esperarAcompasado([this] { return !controlador->cargando(); }));
    }

    // Loading the selector does not read a unit's parameters: parametrosDe stays null until this
    // is done or alternarControl does it.
    void leer(const QString& uuid) { ASSERT_TRUE(esperar(controlador->cargarParametros(uuid))); }

    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Lo que muestra un equipo: "parámetro" o "parámetro*" si se grafica.
    std::vector<std::string> muestra(const std::string& control) const
    {
        std::vector<std::string> lista;
        // The answer comes from the table and not from the controller, so it shows what has really
        // been saved. With parameter 1 graphed and 2 merely visible it gives "1*" and "2"; a
        // hidden unit gives an empty list. ORDER BY makes the lists comparable.
        for (const auto& f :
             sql("SELECT parametro_id::text || CASE WHEN modo_grafica THEN '*' ELSE '' END FROM "
                 "public.instalacion_controles_visibles WHERE instalacion_id = $1 AND control_uuid = $2 "
                 "ORDER BY parametro_id",
                 {std::to_string(instalacion), control}))
            lista.push_back(f[0]);
        return lista;
    }

    // Reading llamadasRpc also starts the record afresh, so this counts the calls made since the
    // previous reading. Calling it twice for the same stage would give 0 the second time.
    int guardadosDe(const std::string& funcion)
    {
        int n = 0;
        for (const auto& [f, _] : ServidorBackendPrueba::instancia().llamadasRpc())
            n += f == funcion ? 1 : 0;
        return n;
    }

    // Declared first so that it is destroyed last, after everything in the fixture that may depend
    // on time.
    RelojFalso reloj{QDateTime::currentDateTimeUtc()};
    NubePrueba nube;
    qint64 instalacion = 0;
    std::unique_ptr<ClienteBackend> backend;
    // Tests that build a view hand this over with release, which leaves it null; from then on they
    // must reach the controller through the view or a pointer of their own.
    std::unique_ptr<ControlesVisiblesSelectorController> controlador;
};

TEST_F(SelectorControlesVisibles, TresCambiosDeUnEquipoDanUnGuardadoYDosEquiposDos)
{
    ASSERT_NO_FATAL_FAILURE(cargar());
    ASSERT_NO_FATAL_FAILURE(leer(u"eq-a"_s));
    ASSERT_NO_FATAL_FAILURE(leer(u"eq-b"_s));
    QSignalSpy terminados(controlador.get(), &ControlesVisiblesSelectorController::guardadoTerminado);
    // The result is dropped on purpose: it discards the calls made while loading, so that the
    // counts below start at zero.
    ServidorBackendPrueba::instancia().llamadasRpc();

    // The changes fall at 0, 150 and 300 ms. Counted from the first, the save would be due at 400
    // ms; counted from the last, at 700 ms. The check at 699 ms therefore tells both rules apart,
    // and the extra millisecond brings the save due.
    controlador->alternarParametro(u"eq-a"_s, 1);
    reloj.avanzar(150ms);
    controlador->alternarParametro(u"eq-a"_s, 2);
    reloj.avanzar(150ms);
    controlador->alternarGrafica(u"eq-a"_s, 1);
    // El guardado espera 400 ms desde el último cambio, no desde el primero.
    reloj.avanzar(399ms);
    EXPECT_TRUE(controlador->guardadoPendiente(u"eq-a"_s));
    EXPECT_EQ(terminados.size(), 0);
    reloj.avanzar(1ms);
    // Reaching 400 ms just starts the save. The server's reply arrives later, so the end has to be
    // waited for.
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return terminados.size() == 1; }));
    EXPECT_EQ(guardadosDe("sincronizar_controles_visibles"), 1);
    EXPECT_EQ(muestra("eq-a"), (std::vector<std::string>{"1*", "2"}));

    // Both units change with no time between them, yet each one has its own save. The spy keeps
    // adding up, 1 from before plus 2, while the call count restarted when it was last read and so
    // expects 2.
    controlador->alternarParametro(u"eq-a"_s, 3);
    controlador->alternarParametro(u"eq-b"_s, 5);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return terminados.size() == 3; }));
    EXPECT_EQ(guardadosDe("sincronizar_controles_visibles"), 2);
    EXPECT_EQ(muestra("eq-a"), (std::vector<std::string>{"1*", "2", "3"}));
    EXPECT_EQ(muestra("eq-b"), std::vector<std::string>{"5"});
}

TEST_F(SelectorControlesVisibles, MarcarUnEquipoSinFilasLeeSusParametrosYLosMarcaTodos)
{
    ASSERT_NO_FATAL_FAILURE(cargar());
    // Null means that the parameters have not been read, which differs from a unit that was read
    // and has none.
    EXPECT_EQ(controlador->parametrosDe(u"eq-a"_s), nullptr);
    EXPECT_EQ(controlador->casillaDe(u"eq-a"_s), Casilla::ninguna);
    // The coroutine has to finish before the checks, since it must first fetch the list to know
    // which parameters to mark. eq-a has four of them in the simulator's data.
    QCoro::waitFor(controlador->alternarControl(u"eq-a"_s));
    ASSERT_NE(controlador->parametrosDe(u"eq-a"_s), nullptr);
    EXPECT_EQ(controlador->marcadosDe(u"eq-a"_s), 4);
    EXPECT_EQ(controlador->casillaDe(u"eq-a"_s), Casilla::todas);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return muestra("eq-a").size() == 4; }));
    // No entry carries an asterisk: marking a whole unit makes its parameters visible without
    // turning on any graph.
    EXPECT_EQ(muestra("eq-a"), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(SelectorControlesVisibles, OcultarUnEquipoEnteroGuardaSusMarcasDeGraficaParaVolverAMostrarlo)
{
    // generate_series gives parameters 1 to 4, and p = 1 is true for the first row alone, so the
    // unit starts with four visible parameters and one graph.
    sql("INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id, "
        "modo_grafica) SELECT $1::bigint, 'eq-a', p, p = 1 FROM generate_series(1, 4) p RETURNING "
        "parametro_id",
        {std::to_string(instalacion)});
    ASSERT_NO_FATAL_FAILURE(cargar());
    // Sin leer sus parámetros cuenta lo guardado.
    EXPECT_EQ(controlador->marcadosDe(u"eq-a"_s), 4);
    // Four rows are saved, but without the list the controller can't tell that four is the full
    // number, so the box stays at the partial state. After the read it compares 4 with 4 and
    // becomes todas.
    EXPECT_EQ(controlador->casillaDe(u"eq-a"_s), Casilla::algunas);
    ASSERT_NO_FATAL_FAILURE(leer(u"eq-a"_s));
    EXPECT_EQ(controlador->casillaDe(u"eq-a"_s), Casilla::todas);

    QCoro::waitFor(controlador->alternarControl(u"eq-a"_s));
    EXPECT_EQ(controlador->marcadosDe(u"eq-a"_s), 0);
    // The graph mark outlives the visibility. Once the rows are deleted below, the controller's
    // memory is the one place that still holds it.
    EXPECT_TRUE(controlador->esGraficado(u"eq-a"_s, 1));
    reloj.avanzar(400ms);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return muestra("eq-a").empty(); }));

    QCoro::waitFor(controlador->alternarControl(u"eq-a"_s));
    EXPECT_EQ(controlador->casillaDe(u"eq-a"_s), Casilla::todas);
    reloj.avanzar(400ms);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return muestra("eq-a").size() == 4; }));
    // Parameter 1 comes back with its graph and the other three without one, which a plain "mark
    // them all" would have lost.
    EXPECT_EQ(muestra("eq-a"), (std::vector<std::string>{"1*", "2", "3", "4"}));
}

TEST_F(SelectorControlesVisibles, QuienNoTieneTokenDelCloudVeSuAvisoYNoSePreguntaAlCloud)
{
    // Clears the simulator's record so that the empty list checked below speaks for this load
    // alone.
    nube.olvidarPeticiones();
    ASSERT_NO_FATAL_FAILURE(cargar(correoSinToken));
    // ASSERT and not EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(controlador->errorCarga());
    EXPECT_EQ(controlador->errorCarga()->motivo, MotivoErrorDravium::sinTokenUsuario);
    EXPECT_TRUE(controlador->equipos().isEmpty());
    EXPECT_TRUE(nube.peticiones().empty());

    // La vista lo enseña con el título y la explicación del motivo y "Reintentar".
    ControlesVisiblesSelector vista(controlador.release());
    // The view is never shown here, so isVisible would be false for everything. isVisibleTo asks
    // whether the widget would be seen if the view were shown.
    EXPECT_TRUE(vista.reintentar()->isVisibleTo(&vista));
    EXPECT_FALSE(vista.buscador()->isVisibleTo(&vista));
}

TEST_F(SelectorControlesVisibles, LaActividadLlevaTodoLoCambiadoDesdeLaCargaBajoUnaClave)
{
    // Parameter 3 is visible before the load and so belongs to the starting state. Hiding it later
    // must count as a change.
    sql("INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id, "
        "modo_grafica) VALUES ($1::bigint, 'eq-a', 3, false) RETURNING parametro_id",
        {std::to_string(instalacion)});
    ASSERT_NO_FATAL_FAILURE(cargar());
    ASSERT_NO_FATAL_FAILURE(leer(u"eq-a"_s));
    // Queries the table again on each call, so it can serve as a waiting condition. Ordering by id
    // puts the first save's entry at index 0.
    const auto entradas = [this] {
        return sql("SELECT detalle::text, clave_agrupacion FROM public.instalacion_actividad WHERE "
                   "instalacion_id = $1 AND tipo = 'vista_control' ORDER BY id",
                   {std::to_string(instalacion)});
    };
    controlador->alternarParametro(u"eq-a"_s, 1);
    // Mostrado y ocultado otra vez antes de guardarse: no cuenta.
    controlador->alternarParametro(u"eq-a"_s, 2);
    controlador->alternarParametro(u"eq-a"_s, 2);
    reloj.avanzar(400ms);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return entradas().size() == 1; }));
    // The second round turns on the graph of 1 and hides 3, without touching what the first round
    // showed.
    controlador->alternarGrafica(u"eq-a"_s, 1);
    controlador->alternarParametro(u"eq-a"_s, 3);
    reloj.avanzar(400ms);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return entradas().size() == 2; }));

    const Filas filas = entradas();
    // The key joins the installation, the unit and selloBase. Both entries are compared with the
    // same string, so a save must not change that stamp.
    const std::string claveEsperada =
        "vista:" + std::to_string(instalacion) + ":eq-a:" + controlador->selloBase().toStdString();
    EXPECT_EQ(filas[0][1], claveEsperada);
    EXPECT_EQ(filas[1][1], claveEsperada);
    // Comparing parsed JSON makes key order and spacing irrelevant. Parameter 2, toggled twice,
    // must not appear.
    EXPECT_EQ(nlohmann::json::parse(filas[0][0]),
              nlohmann::json::parse(R"({"control": "Central", "mostrados": ["Temperatura"]})"));
    // The second entry still lists Temperatura as shown, although that was saved in the first
    // round: changes are measured against the load, not against the previous save.
    EXPECT_EQ(nlohmann::json::parse(filas[1][0]),
              nlohmann::json::parse(R"({"control": "Central", "mostrados": ["Temperatura"],
                                        "ocultados": ["Consigna"], "grafica_on": ["Temperatura"]})"));
}

TEST_F(SelectorControlesVisibles, UnCambioJustoAntesDeCerrarElSelectorSeGuarda)
{
    ASSERT_NO_FATAL_FAILURE(cargar());
    ASSERT_NO_FATAL_FAILURE(leer(u"eq-b"_s));
    // The view lives on the heap so that the test can choose the moment it closes. The QPointer
    // turns null when the controller is destroyed, which lets the test watch its end without
    // owning it.
    auto* vista = new ControlesVisiblesSelector(controlador.release());
    QPointer<ControlesVisiblesSelectorController> c = vista->controlador();
    c->alternarParametro(u"eq-b"_s, 5);
    // 100 ms is short of the 400 ms delay, so the change is still unsaved when the view is
    // deleted.
    reloj.avanzar(100ms);
    delete vista;
    // El controlador sigue vivo hasta acabar el guardado, con su entrada de actividad, y luego se va.
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return muestra("eq-b") == std::vector<std::string>{"5"}; }));
    // The activity entry is awaited apart from the visible rows, as one can be written before the
    // other. eq-b goes by the name Cámara.
    ASSERT_TRUE(reloj.esperarAcompasado([&] {
        return sql("SELECT id FROM public.instalacion_actividad WHERE instalacion_id = $1 AND "
                   "detalle->>'control' = "
                   "'Cámara'",
                   {std::to_string(instalacion)})
                   .size() == 1;
    }));
    ASSERT_TRUE(reloj.esperarAcompasado([&] {
        // Deferred deletions are sent explicitly inside the wait, since processing events in a
        // nested way does not guarantee that Qt delivers them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return c.isNull();
    }));
}

} // namespace ControlesVisiblesSelectorTest

namespace ControlesVisiblesSelectorTest {

// Sin instalación o sin identificador del cloud el selector no pregunta nada y dice qué falta.
struct CasoAviso
{
    // Becomes part of the test's name, so it may hold just ASCII letters and digits, with no
    // spaces.
    std::string nombre;
    // Without a value it stands for an installation that has not been saved yet.
    std::optional<qint64> instalacion;
    QString idCloud;
    QString aviso;
};

class AvisoSelector : public testing::TestWithParam<CasoAviso>
{
};

TEST_P(AvisoSelector, SinPoderConfigurarseDiceQueFalta)
{
    RelojFalso reloj;
    // A null backend is enough here because neither case gets as far as asking for anything.
    auto* controlador = new ControlesVisiblesSelectorController(nullptr);
    ControlesVisiblesSelector vista(controlador);
    vista.setEntradas(GetParam().instalacion, GetParam().idCloud);
    EXPECT_FALSE(controlador->configurable());
    EXPECT_FALSE(controlador->cargando());
    EXPECT_TRUE(vista.aviso()->isVisibleTo(&vista));
    EXPECT_EQ(vista.aviso()->text(), GetParam().aviso);
    EXPECT_FALSE(vista.buscador()->isVisibleTo(&vista));
    // A missing input is not a failed load: the notice appears without the retry button.
    EXPECT_FALSE(vista.reintentar()->isVisibleTo(&vista));
}

// The second case does have an installation, number 7, but its identifier is three spaces. It
// expects the missing identifier notice, so blank text has to count as no identifier.
INSTANTIATE_TEST_SUITE_P(
    SelectorControlesVisibles, AvisoSelector,
    testing::Values(CasoAviso{"SinInstalacion", std::nullopt, u"inst-cv"_s,
                              u"Guarda la instalación para poder configurar sus controles."_s},
                    CasoAviso{"SinIdentificadorDelCloud", 7, u"   "_s,
                              u"Rellena el identificador en cloud para poder leer los controles de esta "
                              u"instalación."_s}),
    [](const testing::TestParamInfo<CasoAviso>& i) { return i.param.nombre; });

} // namespace ControlesVisiblesSelectorTest
