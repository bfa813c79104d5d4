/*
 * Starts the root widget OrvaneApp with a name lookup and a backend factory supplied by the tests,
 * then checks which screen it settles on and what it did on the way. The fixture builds those two
 * functions, constructs the root and polls its current screen while the event loop runs. Session
 * text lives in a memory store shared by the client that logs in beforehand and the one the root
 * later obtains. A call counter and the app_version column of the test database show whether
 * startup reached the backend. Timed cases move a fake clock instead of sleeping.
 */
#include "OrvaneApp.h"

#include "ApoyoArranque.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Main/Arranque/OfflineScreen.h"
#include "Main/Arranque/SplashLoadingScreen.h"
#include "Main/Navegacion/PrincipalScreen.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoArranque;

namespace OrvaneAppTest {

using ResultadoBusqueda = Resultado<QList<QHostAddress>, Conectividad::ErrorBusqueda>;

enum class Busqueda
{
    SinDirecciones,
    DireccionVacia,
    Tiempo,
    Fallo,
    Localhost
};

// Búsquedas de nombres que dan cada caso. La que no contesta espera el límite en el reloj del
// proyecto, como un servidor de nombres mudo.
QCoro::Task<ResultadoBusqueda> buscarCaso(Busqueda caso, QString host, std::chrono::milliseconds limite)
{
    switch (caso) {
    // This case and the next are successful results with nothing usable in them: an empty list,
    // and a list holding one null address. The root has to look at the contents, because checking
    // for an error alone would let both through.
    case Busqueda::SinDirecciones:
        co_return ResultadoBusqueda(QList<QHostAddress>{});
    case Busqueda::DireccionVacia:
        co_return ResultadoBusqueda(QList<QHostAddress>{QHostAddress()});
    case Busqueda::Tiempo:
        co_await Reloj::actual().esperar(limite);
        co_return ResultadoBusqueda(
            Conectividad::ErrorBusqueda{Conectividad::ErrorBusqueda::Tipo::Tiempo, u"tiempo"_s});
    case Busqueda::Fallo:
        co_return ResultadoBusqueda(
            Conectividad::ErrorBusqueda{Conectividad::ErrorBusqueda::Tipo::Fallo, u"Host not found"_s});
    case Busqueda::Localhost:
        // The one case that leaves the switch, and so reaches the real lookup below.
        break;
    }
    co_return co_await Conectividad::buscar(std::move(host), limite);
}

// Counts every call but builds the client only on the first, when the session is also restored
// from the store. Later calls return the same client and ignore url, clave and almacen. The
// strings are taken by value so that they live in the coroutine frame across the suspension;
// destino and llamadas are plain pointers and must outlive the coroutine.
QCoro::Task<ClienteBackend*> crearCliente(QString url, QString clave, std::shared_ptr<AlmacenSesion> almacen,
                                          std::unique_ptr<ClienteBackend>* destino, int* llamadas)
{
    ++*llamadas;
    if (!*destino) {
        ClienteBackend::Opciones opciones;
        opciones.almacen = std::move(almacen);
        opciones.tiempoLimiteMs = 10000;
        *destino = std::make_unique<ClienteBackend>(std::move(url), std::move(clave), opciones);
        ClienteBackend* cliente = destino->get();
        co_await cliente->auth()->restaurar();
    }
    co_return destino->get();
}

class Raiz : public testing::Test
{
protected:
    void SetUp() override { cargarEntorno(_dir); }
    void TearDown() override
    {
        // The root goes before the client, because it was handed a raw pointer to the object that
        // _cliente owns.
        _raiz.reset();
        _cliente.reset();
        Entorno::olvidarParaPruebas();
    }

    // Cuenta nueva con la sesión guardada en `_almacen`; devuelve su id.
    std::string conSesionGuardada()
    {
        const std::string email = correoNuevo("raiz");
        const std::string id = ServidorBackendPrueba::instancia().crearUsuario(email, "Secreto-Raiz-1");
        // This client is local and dies on return, leaving _cliente null. What survives is the
        // text in _almacen, so the root can get the session only by restoring it from there.
        auto cliente = nuevoCliente(_almacen);
        const auto r = esperar(
            cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email), u"Secreto-Raiz-1"_s));
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(_almacen->texto.has_value());
        return id;
    }

    // Keeps two outcomes apart that would otherwise look alike: "(nula)" is a row whose version
    // was never written, "(sin fila)" means that no row has that id.
    std::string versionEnFila(const std::string& id)
    {
        const auto filas = BaseDatosPrueba::instancia().consultar(
            "SELECT coalesce(app_version, '(nula)') FROM usuarios WHERE id = $1", {id});
        return filas.empty() ? std::string("(sin fila)") : filas[0][0];
    }

    OrvaneApp::Dependencias dependencias(Busqueda caso)
    {
        OrvaneApp::Dependencias d;
        d.buscar = [caso](QString host, std::chrono::milliseconds limite) {
            return buscarCaso(caso, std::move(host), limite);
        };
        // Captures the fixture itself, so a root built with these dependencies must not call this
        // after the fixture is gone.
        d.iniciarBackend = [this](QString url, QString clave) {
            return crearCliente(std::move(url), std::move(clave), _almacen, &_cliente, &_inicios);
        };
        return d;
    }

    // Builds the root and records its screen and page before the event loop gets a turn, since the
    // first lookup may replace both once events run. The page type is reduced to a bool here,
    // while the page is certain to exist.
    OrvaneApp* arrancar(Busqueda caso)
    {
        _raiz = std::make_unique<OrvaneApp>(dependencias(caso));
        // Antes de la primera vuelta del bucle ya está la carga.
        _inicial = _raiz->pantalla();
        _paginaInicial =
            _raiz->navegador()->rutaSuperior() ? _raiz->navegador()->rutaSuperior()->pagina() : nullptr;
        _splashInicial = qobject_cast<SplashLoadingScreen*>(_paginaInicial) != nullptr;
        UtilWidgets::mostrar(_raiz.get(), QSize(900, 700));
        return _raiz.get();
    }

    // Runs the event loop until the screen matches, for at most 15 seconds of real time. It
    // returns false on timeout instead of failing, so callers must check the result.
    bool esperarPantalla(OrvaneApp* raiz, OrvaneApp::Pantalla pantalla)
    {
        return QTest::qWaitFor([&] { return raiz->pantalla() == pantalla; }, 15000);
    }

    QTemporaryDir _dir;
    RelojFalso _reloj;
    std::shared_ptr<AlmacenMemoria> _almacen = std::make_shared<AlmacenMemoria>();
    std::unique_ptr<ClienteBackend> _cliente;
    int _inicios = 0;
    std::unique_ptr<OrvaneApp> _raiz;
    OrvaneApp::Pantalla _inicial = OrvaneApp::Pantalla::Ninguna;
    QWidget* _paginaInicial = nullptr;
    bool _splashInicial = false;
};

// One row of the table: how the lookup fails, and whether a session was saved beforehand.
struct CasoSinRed
{
    const char* nombre;
    Busqueda busqueda;
    bool conSesion;
};

// GoogleTest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const CasoSinRed& c, std::ostream* os)
{
    *os << c.nombre;
}

class SinRed : public Raiz, public testing::WithParamInterface<CasoSinRed>
{
};

TEST_P(SinRed, EnseñaLaPantallaSinConexionSinTocarElBackend)
{
    const auto& caso = GetParam();
    const std::string id = caso.conSesion ? conSesionGuardada() : std::string();
    OrvaneApp* raiz = arrancar(caso.busqueda);
    EXPECT_EQ(_inicial, OrvaneApp::Pantalla::Carga);
    EXPECT_TRUE(_splashInicial);
    // Only this case depends on the clock. At 5900 ms the loading screen must still be there; the
    // further 100 ms makes 6000, after which the offline screen is expected.
    if (caso.busqueda == Busqueda::Tiempo) {
        EXPECT_EQ(OrvaneApp::limiteCaptura(), nullptr);
        _reloj.avanzar(5900ms);
        EXPECT_EQ(raiz->pantalla(), OrvaneApp::Pantalla::Carga);
        _reloj.avanzar(100ms);
    }
    ASSERT_TRUE(esperarPantalla(raiz, OrvaneApp::Pantalla::SinConexion));
    EXPECT_TRUE(raiz->sinConexion());
    EXPECT_FALSE(raiz->cargando());
    EXPECT_EQ(_inicios, 0);
    EXPECT_EQ(OrvaneApp::limiteCaptura(), nullptr);
    EXPECT_EQ(raiz->navegador()->profundidad(), 1);
    // Without a session id is empty and there is no row to look up. With one, the null version
    // shows that the saved account was not touched either.
    if (caso.conSesion) {
        EXPECT_EQ(versionEnFila(id), "(nula)");
    }
}

// Four kinds of failure, each with and without a saved session. The names become part of the test
// names, so they must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Raiz, SinRed,
    testing::Values(CasoSinRed{"SinDirecciones", Busqueda::SinDirecciones, false},
                    CasoSinRed{"SinDireccionesConSesion", Busqueda::SinDirecciones, true},
                    CasoSinRed{"DireccionVacia", Busqueda::DireccionVacia, false},
                    CasoSinRed{"DireccionVaciaConSesion", Busqueda::DireccionVacia, true},
                    CasoSinRed{"Tiempo", Busqueda::Tiempo, false},
                    CasoSinRed{"TiempoConSesion", Busqueda::Tiempo, true},
                    CasoSinRed{"Fallo", Busqueda::Fallo, false},
                    CasoSinRed{"FalloConSesion", Busqueda::Fallo, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Raiz, ConRedYSinSesionGuardadaElInicioDeSesionYNadaEscrito)
{
    // An account that exists in the database but has no session here; its row must still be null
    // once the login screen appears.
    const std::string otro =
        ServidorBackendPrueba::instancia().crearUsuario(correoNuevo("otro"), "Secreto-Otro-1");
    OrvaneApp* raiz = arrancar(Busqueda::Localhost);
    ASSERT_TRUE(esperarPantalla(raiz, OrvaneApp::Pantalla::InicioSesion));
    EXPECT_FALSE(raiz->usuario().has_value());
    EXPECT_EQ(_inicios, 1);
    EXPECT_EQ(OrvaneApp::limiteCaptura(), raiz->navegador());
    EXPECT_EQ(versionEnFila(otro), "(nula)");
}

TEST_F(Raiz, ConSesionGuardadaLaPrincipalConAppVersionEscritaAntesDeQuitarLaCarga)
{
    const std::string id = conSesionGuardada();
    OrvaneApp* raiz = arrancar(Busqueda::Localhost);
    std::string alCambiar;
    // Reads the row inside the signal, at the moment the screen changes. Reading it after the wait
    // would also accept a version written late; here a late write would leave "(nula)" in
    // alCambiar, and a missing signal would leave it empty.
    QObject::connect(raiz, &OrvaneApp::pantallaCambiada, raiz, [&](OrvaneApp::Pantalla p) {
        if (p == OrvaneApp::Pantalla::Principal)
            alCambiar = versionEnFila(id);
    });
    ASSERT_TRUE(esperarPantalla(raiz, OrvaneApp::Pantalla::Principal));
    EXPECT_NE(qobject_cast<PrincipalScreen*>(raiz->navegador()->rutaSuperior()->pagina()), nullptr);
    EXPECT_EQ(alCambiar, "2.3.7");
    ASSERT_TRUE(raiz->usuario().has_value());
    EXPECT_EQ((*raiz->usuario())["id"].get<std::string>(), id);
    EXPECT_EQ(OrvaneApp::limiteCaptura(), raiz->navegador());
}

TEST_F(Raiz, UnaSesionGuardadaCaducadaTambienLlevaALaPrincipal)
{
    const std::string id = conSesionGuardada();
    auto guardada = nlohmann::ordered_json::parse(_almacen->texto->toStdString());
    // Without this check, a renamed field would go unnoticed: the assignment below would just add
    // a new key and the session would not be expired at all.
    ASSERT_TRUE(guardada.contains("expires_at"));
    // Ten minutes in the past, in seconds since the epoch.
    guardada["expires_at"] = QDateTime::currentSecsSinceEpoch() - 600;
    _almacen->texto = QString::fromStdString(guardada.dump());
    OrvaneApp* raiz = arrancar(Busqueda::Localhost);
    ASSERT_TRUE(esperarPantalla(raiz, OrvaneApp::Pantalla::Principal));
    EXPECT_EQ(versionEnFila(id), "2.3.7");
}

TEST_F(Raiz, SiFallaLaEscrituraDeAppVersionSeAnotaYSigueComoSiNada)
{
    const std::string id = conSesionGuardada();
    auto& bd = BaseDatosPrueba::instancia();
    // The trigger rejects updates that name app_version and lets other updates of the table
    // through. 42501 is PostgreSQL's code for insufficient privilege.
    bd.ejecutar("CREATE FUNCTION public.prueba_rechaza_version() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'rechazada' USING ERRCODE = '42501'; END $$;"
                "CREATE TRIGGER prueba_rechaza_version BEFORE UPDATE OF app_version ON public.usuarios "
                "FOR EACH ROW EXECUTE FUNCTION public.prueba_rechaza_version();");
    CapturaRegistro registro;
    OrvaneApp* raiz = arrancar(Busqueda::Localhost);
    // The result is kept rather than asserted on the spot, because a failed ASSERT would return
    // before the DROP and leave the trigger in the database for later tests.
    const bool llego = esperarPantalla(raiz, OrvaneApp::Pantalla::Principal);
    bd.ejecutar("DROP TRIGGER prueba_rechaza_version ON public.usuarios; DROP FUNCTION "
                "public.prueba_rechaza_version();");
    EXPECT_TRUE(llego);
    EXPECT_EQ(versionEnFila(id), "(nula)");
    EXPECT_TRUE(registro.contiene(u"[OrvaneApp] No se pudo actualizar app_version"_s))
        << registro.todo().toStdString();
}

TEST_F(Raiz, SiElBackendNoSePuedeIniciarLaPantallaSinConexion)
{
    // SetUp has already loaded a valid environment, so it is dropped before loading one whose last
    // value is not an address. The lookup of localhost still succeeds, and the zero count below
    // shows that the factory was never called.
    Entorno::olvidarParaPruebas();
    cargarEntorno(_dir, u"localhost"_s, u"no es una direccion"_s);
    OrvaneApp* raiz = arrancar(Busqueda::Localhost);
    ASSERT_TRUE(esperarPantalla(raiz, OrvaneApp::Pantalla::SinConexion));
    EXPECT_EQ(_inicios, 0);
}

QCoro::Task<ClienteBackend*> sinCliente(QString, QString)
{
    co_return nullptr;
}

// Unlike the previous test, here the factory does run but yields null. The outcome is the same
// screen, plus a logged error.
TEST_F(Raiz, SiElClienteNoSePuedeCrearLaPantallaSinConexion)
{
    CapturaRegistro registro;
    OrvaneApp::Dependencias d = dependencias(Busqueda::Localhost);
    d.iniciarBackend = &sinCliente;
    _raiz = std::make_unique<OrvaneApp>(d);
    ASSERT_TRUE(esperarPantalla(_raiz.get(), OrvaneApp::Pantalla::SinConexion));
    EXPECT_TRUE(registro.contiene(u"[OrvaneApp] Error inicializando la app"_s));
}

TEST_F(Raiz, UnaSegundaRaizVuelveAEnseñarLaCargaYConservaLaSesion)
{
    conSesionGuardada();
    OrvaneApp* primera = arrancar(Busqueda::Localhost);
    ASSERT_TRUE(esperarPantalla(primera, OrvaneApp::Pantalla::Principal));
    // Sin almacén: si la segunda raíz leyera de nuevo la sesión guardada, no la encontraría.
    _almacen->texto.reset();
    auto segunda = new OrvaneApp(dependencias(Busqueda::Localhost));
    EXPECT_EQ(segunda->pantalla(), OrvaneApp::Pantalla::Carga);
    primera->navegador()->reemplazarTodas(segunda, Transicion::ninguna());
    ASSERT_TRUE(esperarPantalla(segunda, OrvaneApp::Pantalla::Principal));
    // The first call created the client and restored the session; the second got that same client
    // back, session included, which is why emptying the store did no harm.
    EXPECT_EQ(_inicios, 2);
}

TEST_F(Raiz, SiLaRaizDesapareceAntesDeAcabarNoPasaNada)
{
    OrvaneApp* raiz = arrancar(Busqueda::Tiempo);
    QSignalSpy cambios(raiz, &OrvaneApp::pantallaCambiada);
    // The root is destroyed 3000 ms into the lookup. The next 5000 take the clock to 8000, beyond
    // the 6000 at which this case leaves the loading screen in SinRed, so the wait expires with no
    // root left.
    _reloj.avanzar(3000ms);
    _raiz.reset();
    _reloj.avanzar(5000ms);
    UtilWidgets::procesar(50);
    EXPECT_EQ(cambios.count(), 0);
}

TEST_F(Raiz, SinRedLaPantallaSinConexionYCuandoVuelveUnaRaizNuevaDesdeLaCarga)
{
    // Sin red en el arranque y en la primera comprobación de la pantalla; después, localhost.
    auto busquedas = std::make_shared<int>(0);
    OrvaneApp::Dependencias d = dependencias(Busqueda::Localhost);
    d.buscar = [busquedas](QString host, std::chrono::milliseconds limite) {
        ++*busquedas;
        return buscarCaso(*busquedas <= 2 ? Busqueda::Fallo : Busqueda::Localhost, std::move(host), limite);
    };
    _raiz = std::make_unique<OrvaneApp>(d);
    UtilWidgets::mostrar(_raiz.get(), QSize(900, 700));
    ASSERT_TRUE(esperarPantalla(_raiz.get(), OrvaneApp::Pantalla::SinConexion));
    auto* offline = qobject_cast<OfflineScreen*>(_raiz->navegador()->rutaSuperior()->pagina());
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(_inicios, 0);

    // La cuenta atrás de la pantalla a saltos de un segundo: cada tic vence en su salto, con un solo
    // fotograma por segundo (como el reloj real con el bucle ocupado).
    const auto cuentaAtras = [&] {
        for (int i = 0; i < 15; ++i)
            _reloj.saltar(1s);
    };
    cuentaAtras();
    // Both conditions are needed: the count rises when the lookup starts, while comprobando tells
    // when the screen has finished with its result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *busquedas == 2 && !offline->comprobando(); }, 5000));
    EXPECT_FALSE(offline->conectado());
    cuentaAtras();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offline->conectado(); }, 5000));
    _reloj.avanzar(1100ms);
    OrvaneApp* nueva = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The cast gives null while the offline screen is still on top, so the wait goes on
            // until a root takes its place.
            nueva = qobject_cast<OrvaneApp*>(_raiz->navegador()->rutaSuperior()->pagina());
            return nueva != nullptr;
        },
        5000));
    EXPECT_EQ(_raiz->navegador()->profundidad(), 1);
    // La raíz nueva arranca como al principio: su propia comprobación y el backend.
    ASSERT_TRUE(esperarPantalla(nueva, OrvaneApp::Pantalla::InicioSesion));
    // Lookup 1 is the first root and 2 the first countdown, both failing; 3 is the second
    // countdown and 4 the new root, both on localhost. Only the new root got as far as the
    // backend, hence a single start.
    EXPECT_EQ(*busquedas, 4);
    EXPECT_EQ(_inicios, 1);
}

TEST(HayConexionReal, SinEntornoCargadoEsQueNo)
{
    // The environment is shared by the whole process, so whatever an earlier test loaded is
    // cleared first.
    Entorno::olvidarParaPruebas();
    EXPECT_FALSE(esperar(hayConexionReal()));
}

TEST(HayConexionReal, LocalhostResuelve)
{
    QTemporaryDir dir;
    cargarEntorno(dir);
    EXPECT_TRUE(esperar(hayConexionReal()));
    // There is no fixture here to do this cleanup.
    Entorno::olvidarParaPruebas();
}

} // namespace OrvaneAppTest
