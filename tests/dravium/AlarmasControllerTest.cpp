// Controlador de alarmas sobre el reloj simulado y el simulador del cloud: refresco cada 60 s sin
// solaparse, respuestas atrasadas descartadas, política e historial.

#include "Dravium/AlarmasController.h"

#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace AlarmasControllerTestInterno {

// Gira el bucle de eventos (tiempo real, para los sockets) hasta que se cumpla la condición.
bool esperarHasta(const std::function<bool()>& condicion)
{
    // Measured in real time, since the simulated clock doesn't move while the sockets work. It
    // gives up after 10 s and returns false, which the caller has to check.
    QElapsedTimer cronometro;
    cronometro.start();
    while (!condicion()) {
        if (cronometro.elapsed() > 10000)
            return false;
        // Turns the event loop for about 5 ms at a time, so that replies are handled between one
        // look at the condition and the next.
        QEventLoop bucle;
        QTimer::singleShot(5, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return true;
}

// Keeps the order of the list, so the comparisons also check how the alarms are sorted.
QStringList ids(const QList<Alarma>& alarmas)
{
    QStringList r;
    for (const auto& a : alarmas)
        r.append(a.id);
    return r;
}

QDateTime utc(int a, int m, int d, int h)
{
    return QDateTime(QDate(a, m, d), QTime(h, 0), QTimeZone::utc());
}

// Joins the controller to a simulated cloud and a simulated clock. Time moves only when a test
// advances it, but replies come through real sockets, so after each advance a test has to wait for
// the effect before checking it.
class AlarmasControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The base address is static, shared by the clients, and is pointed at the simulator
        // before the controller gets its token.
        DraviumCliente::setUrlBase(nube.url());
        controlador.setToken(u"token-prueba"_s);
        // Connected after the token is set, so avisos starts at zero with that change left out.
        QObject::connect(&controlador, &ControladorCloud::cambiado, [this] { ++avisos; });
    }

    // Counts every request the simulator has recorded, whatever its path.
    std::size_t rutasDeAlarmas() { return nube.peticiones().size(); }

    // The clock and the cloud are declared before the controller, so they exist when it is built
    // and are destroyed after it.
    RelojFalso reloj; // 2025-01-15 10:00 UTC
    NubePrueba nube{NubePrueba::dispositivosPrueba()};
    AlarmasController controlador;
    int avisos = 0;
};

TEST_F(AlarmasControllerTest, AbrirRefrescaYaYLuegoCada60Segundos)
{
    // Returns when the first refresh has ended, so the list can be checked without further
    // waiting.
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    EXPECT_TRUE(controlador.cargado());
    EXPECT_FALSE(controlador.cargando());
    EXPECT_FALSE(controlador.error().has_value());
    // La silenciada (A2) no se muestra.
    EXPECT_EQ(ids(controlador.alarmas()),
              (QStringList{u"A1"_s, u"A7"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s}));
    EXPECT_EQ(controlador.alarmasEnCurso(), 4);
    EXPECT_EQ(rutasDeAlarmas(), 1u);
    EXPECT_EQ(nube.peticiones()[0]["ruta"], "/api/public/devices/disp-alarmas/alarms?state=0,1,2,3");

    // One millisecond short of the period nothing is asked; the next millisecond completes the 60
    // s.
    reloj.avanzar(59999ms);
    EXPECT_EQ(rutasDeAlarmas(), 1u);
    reloj.avanzar(1ms);
    // Waiting for the request alone is not enough: a tick that comes while a refresh is still
    // loading is lost, and the next advance would then ask for nothing.
    ASSERT_TRUE(esperarHasta([&] { return rutasDeAlarmas() == 2u && !controlador.cargando(); }));
    reloj.avanzar(60s);
    ASSERT_TRUE(esperarHasta([&] { return rutasDeAlarmas() == 3u && !controlador.cargando(); }));

    // Un refresco fallido guarda el error y conserva la lista; el siguiente lo limpia.
    nube.fallo(u"disp-alarmas"_s, u"503"_s);
    reloj.avanzar(60s);
    ASSERT_TRUE(esperarHasta([&] { return controlador.error().has_value(); }));
    EXPECT_EQ(*controlador.error(), ErrorDravium(MotivoErrorDravium::errorServidor, u"HTTP 503"_s));
    EXPECT_EQ(controlador.alarmas().size(), 6);
    nube.fallo(u"disp-alarmas"_s, u""_s);
    reloj.avanzar(60s);
    ASSERT_TRUE(esperarHasta([&] { return !controlador.error().has_value(); }));

    // Stops the periodic refresh for good: ten simulated minutes later the number of requests is
    // the same.
    controlador.dispose();
    EXPECT_FALSE(controlador.refrescoPeriodicoActivo());
    const std::size_t antes = rutasDeAlarmas();
    reloj.avanzar(600s);
    esperarHasta([] { return true; });
    EXPECT_EQ(rutasDeAlarmas(), antes);
}

TEST_F(AlarmasControllerTest, UnUuidEnBlancoRefrescaUnaVezConErrorYSinTemporizador)
{
    // Spaces alone count as no id. The controller ends up loaded with an error, having sent
    // nothing, and starts no timer, as repeating could not change the result.
    QCoro::waitFor(controlador.abrir(u"  "_s));
    EXPECT_TRUE(controlador.cargado());
    ASSERT_TRUE(controlador.error().has_value());
    EXPECT_EQ(*controlador.error(), ErrorDravium(MotivoErrorDravium::sinIdInstalacion));
    EXPECT_FALSE(controlador.refrescoPeriodicoActivo());
    reloj.avanzar(180s);
    EXPECT_TRUE(nube.peticiones().empty());
}

TEST_F(AlarmasControllerTest, LosRefrescosNoSeSolapan)
{
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    // With this fault the simulator holds the reply back until soltar, which keeps a refresh in
    // flight for as long as the test needs.
    nube.fallo(u"disp-alarmas"_s, u"timeout"_s);
    // Leaves 10 s to the next tick, so that it falls while the slow refresh is waiting.
    reloj.avanzar(50s);
    // Not awaited here: the task stays suspended until its reply is released, and is waited for at
    // the end of the test.
    auto lento = controlador.refrescar();
    ASSERT_TRUE(nube.esperarRetenidas(1));
    EXPECT_TRUE(controlador.cargando());
    QCoro::waitFor(controlador.refrescar()); // vuelve enseguida
    reloj.avanzar(10s);                      // el tic de los 60 s se pierde
    esperarHasta([] { return true; });
    EXPECT_EQ(nube.retenidas(), 1);
    // The opening and the slow refresh; neither the second call nor the tick has added one.
    EXPECT_EQ(rutasDeAlarmas(), 2u);
    nube.fallo(u"disp-alarmas"_s, u""_s);
    EXPECT_EQ(nube.soltar(), 1);
    QCoro::waitFor(lento);
    EXPECT_FALSE(controlador.cargando());
    EXPECT_EQ(controlador.alarmas().size(), 6);
}

TEST_F(AlarmasControllerTest, LasRespuestasAtrasadasSeDescartan)
{
    nube.fallo(u"disp-alarmas"_s, u"timeout"_s);
    auto primera = controlador.abrir(u"disp-alarmas"_s);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    // Closing resets the state at once, without waiting for the pending reply.
    controlador.cerrar();
    EXPECT_FALSE(controlador.cargando());
    EXPECT_FALSE(controlador.cargado());
    EXPECT_FALSE(controlador.refrescoPeriodicoActivo());
    nube.soltar();
    // The old task still runs to its end, but its reply belongs to a closed session and must
    // change nothing.
    QCoro::waitFor(primera);
    EXPECT_FALSE(controlador.cargado());
    EXPECT_TRUE(controlador.alarmas().isEmpty());

    // Abrir otra instalación mientras la anterior sigue esperando: gana la nueva.
    auto vieja = controlador.abrir(u"disp-alarmas"_s);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    QCoro::waitFor(controlador.abrir(u"disp-aviso"_s));
    EXPECT_EQ(ids(controlador.alarmas()), QStringList{u"X1"_s});
    nube.soltar();
    QCoro::waitFor(vieja);
    EXPECT_EQ(ids(controlador.alarmas()), QStringList{u"X1"_s});
    EXPECT_EQ(controlador.deviceUuid(), u"disp-aviso"_s);
}

TEST_F(AlarmasControllerTest, ConLimiteDeDiasSeUnenLasAbiertasAntiguas)
{
    // The limit is counted back from the simulated now: 7 days before 2025-01-15 10:00 gives the
    // "from" of 2025-01-08 10:00. The second request has no date and asks only for states 1 and 2.
    // A5, present without the limit, comes in neither.
    controlador.setPolitica(PoliticaAlarmas::desdeFila(Json::parse(R"({"alarmas_dias_max": 7})")));
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    // A4 lleva 40 días abierta: llega por la segunda lectura, tras las de los últimos 7 días.
    EXPECT_EQ(ids(controlador.alarmas()), (QStringList{u"A1"_s, u"A7"_s, u"A3"_s, u"A4"_s, u"A6"_s}));
    const Json peticiones = nube.peticiones();
    ASSERT_EQ(peticiones.size(), 2u);
    EXPECT_EQ(peticiones[0]["ruta"],
              "/api/public/devices/disp-alarmas/alarms?state=0,1,2,3&from=2025-01-08%2010:00:00");
    EXPECT_EQ(peticiones[1]["ruta"], "/api/public/devices/disp-alarmas/alarms?state=1,2");
}

TEST_F(AlarmasControllerTest, PoliticaNueva)
{
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    const int antes = avisos;
    // An equal policy is compared by value and gives no notice, so listeners don't redraw for
    // nothing.
    controlador.setPolitica(PoliticaAlarmas());
    EXPECT_EQ(avisos, antes); // igual: no avisa
    // A different policy filters the alarms already held: one notice, a new list and no request.
    controlador.setPolitica(PoliticaAlarmas(QSet<SeveridadAlarma>{SeveridadAlarma::critica}, std::nullopt));
    EXPECT_EQ(avisos, antes + 1);
    EXPECT_EQ(ids(controlador.alarmas()), QStringList{u"A4"_s});
    EXPECT_EQ(nube.peticiones().size(), 1u); // sin pedir
}

TEST_F(AlarmasControllerTest, VentanasYRangosDeHistorial)
{
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    // From here on, the counts cover only what the history asks for.
    nube.olvidarPeticiones();

    // Three hours are answered from the alarms already loaded, whereas the seven days below need a
    // request with both ends of the range.
    QCoro::waitFor(controlador.verUltimas(3h));
    EXPECT_TRUE(nube.peticiones().empty());
    EXPECT_TRUE(controlador.historialAcotado());
    EXPECT_EQ(ids(controlador.historial()), (QStringList{u"A1"_s, u"A7"_s}));

    QCoro::waitFor(controlador.verUltimas(std::chrono::hours(24 * 7)));
    ASSERT_EQ(nube.peticiones().size(), 1u);
    EXPECT_EQ(nube.peticiones()[0]["ruta"],
              "/api/public/devices/disp-alarmas/"
              "alarms?state=0,1,2,3&from=2025-01-08%2010:00:00&to=2025-01-15%2010:00:00");
    EXPECT_EQ(ids(controlador.historial()), (QStringList{u"A1"_s, u"A7"_s, u"A3"_s}));
    EXPECT_EQ(controlador.historialDesde(), utc(2025, 1, 8, 10));

    // An explicit range replaces the relative window, which is left empty.
    QCoro::waitFor(controlador.filtrarHistorial(utc(2024, 10, 1, 0), utc(2024, 12, 31, 0)));
    EXPECT_FALSE(controlador.ventana().has_value());
    EXPECT_EQ(ids(controlador.historial()), (QStringList{u"A4"_s, u"A5"_s}));

    // A failed history query empties the history, unlike the periodic refresh, which keeps its
    // last list.
    nube.fallo(u"disp-alarmas"_s, u"404"_s);
    QCoro::waitFor(controlador.filtrarHistorial(utc(2024, 1, 1, 0), utc(2024, 2, 1, 0)));
    EXPECT_EQ(*controlador.errorHistorial(), ErrorDravium(MotivoErrorDravium::noEncontrado, u"HTTP 404"_s));
    EXPECT_TRUE(controlador.historial().isEmpty());

    // No window means no bounds: the earlier error goes, even with the 404 still set, and the
    // history has as many entries as the current list.
    QCoro::waitFor(controlador.verUltimas(std::nullopt));
    EXPECT_FALSE(controlador.historialAcotado());
    EXPECT_FALSE(controlador.errorHistorial().has_value());
    EXPECT_EQ(controlador.historial().size(), controlador.alarmas().size());
}

TEST_F(AlarmasControllerTest, ElPrimeroDeDosRangosSeDescartaAunqueLlegueDespues)
{
    QCoro::waitFor(controlador.abrir(u"disp-alarmas"_s));
    nube.fallo(u"disp-alarmas"_s, u"timeout"_s);
    auto primero = controlador.filtrarHistorial(utc(2024, 10, 1, 0), utc(2024, 12, 31, 0));
    ASSERT_TRUE(nube.esperarRetenidas(1));
    // Lifting the fault affects new requests only: the first range stays held while the second is
    // answered.
    nube.fallo(u"disp-alarmas"_s, u""_s);
    QCoro::waitFor(controlador.filtrarHistorial(utc(2025, 1, 9, 0), utc(2025, 1, 15, 0)));
    EXPECT_EQ(ids(controlador.historial()), QStringList{u"A3"_s});
    nube.soltar();
    // The late reply must neither replace the newer range nor leave the history marked as loading.
    QCoro::waitFor(primero);
    EXPECT_EQ(ids(controlador.historial()), QStringList{u"A3"_s});
    EXPECT_FALSE(controlador.cargandoHistorial());
}

TEST_F(AlarmasControllerTest, TokenClienteYGeneracion)
{
    AlarmasController nuevo;
    // Returns the generation it has just ended, 0, and moves on to 1. Work begun under an earlier
    // number can then be recognised as stale.
    EXPECT_EQ(nuevo.invalidar(), 0);
    EXPECT_EQ(nuevo.generacion(), 1);
    EXPECT_TRUE(nuevo.esVigente(1));

    // A QPointer, because changing the token may delete this client; it then becomes null instead
    // of dangling.
    QPointer<DraviumCliente> compartido = controlador.cliente();
    controlador.setToken(u"token-prueba"_s);
    // The same token keeps the same client, so requests under way are not cut off.
    EXPECT_EQ(controlador.cliente(), compartido.data());
    DraviumCliente* aparte = controlador.crearClienteAparte();
    controlador.setToken(u"token-limitado"_s);
    // Either outcome is accepted for the replaced client: already deleted, or closed and still
    // waiting to be.
    EXPECT_TRUE(!compartido || compartido->cerrado());
    EXPECT_NE(controlador.cliente(), compartido.data());
    // The separate client does not follow the controller's token change. It belongs to whoever
    // asked for it, hence the delete at the end.
    EXPECT_FALSE(aparte->cerrado());
    EXPECT_TRUE(aparte->tieneToken());
    delete aparte;
}

} // namespace AlarmasControllerTestInterno
