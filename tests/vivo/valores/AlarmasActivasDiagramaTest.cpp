// Recuentos de alarmas activas y alarmas de un equipo contra el simulador del cloud, con el reloj simulado
// para el sondeo de 60 s.

#include "Vivo/Valores/AlarmasActivasDiagrama.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Valores/DiagramaPrecarga.h"
#include "Vivo/Valores/PrecargaDiagrama.h"
#include "Vivo/Valores/PrecargadorDiagrama.h"

#include "Dravium/DraviumCliente.h"

#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AlarmasActivasDiagramaTest {

// The path starts from a macro fixed at build time, so the test finds its data whatever the
// working directory.
QString datos()
{
    return QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/valores/nube.json"_s;
}

// Gira el bucle de eventos (tiempo real, para los sockets) hasta que se cumpla la condición.
bool esperarHasta(const std::function<bool()>& condicion)
{
    // The 10 s limit runs on real time, because the simulated clock stands still unless a test
    // advances it. The condition is checked before the limit, so one that already holds returns
    // true without turning the loop; on timeout the result is false, and callers wrap it in
    // ASSERT_TRUE.
    QElapsedTimer cronometro;
    cronometro.start();
    while (!condicion()) {
        if (cronometro.elapsed() > 10000)
            return false;
        QEventLoop bucle;
        // Wakes the loop every 5 ms even when no socket event arrives, so that the condition is
        // looked at again.
        QTimer::singleShot(5, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return true;
}

// Gira el bucle de eventos un rato sin condición (para comprobar que no llega nada).
void girar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// A free coroutine rather than a coroutine lambda: the table pointer and the id are copied into
// its own frame, so it does not depend on the captures of the lambda that calls it. The table
// itself must outlive the task. An id that is not in it gives a default AccesoAlarmas.
QCoro::Task<AccesoAlarmas> accesoDe(const QHash<qint64, AccesoAlarmas>* tabla, qint64 instalacion)
{
    co_return tabla->value(instalacion);
}

// Without a value, the reference means the installation passed to crear as propia, inst-a by
// default.
ReferenciaParametro alarmasDe(std::optional<qint64> instalacion)
{
    return ReferenciaParametro::deAlarmas(instalacion);
}

class AlarmasActivas : public ::testing::Test
{
protected:
    void SetUp() override { DraviumCliente::setUrlBase(nube.url()); }

    // The access lambda and the notice counter both use the fixture, so the object must go before
    // it; the tests hold it in a local. Access is looked up in accesos on each call, so a test can
    // change a permission between two refreshes. All the objects of one test add to the same
    // avisos.
    std::unique_ptr<AlarmasActivasDiagrama> crear(const QList<ReferenciaParametro>& referencias,
                                                  PoliticaAlarmas politica = {},
                                                  AccesoAlarmas propia = {u"inst-a"_s, true})
    {
        auto alarmas = std::make_unique<AlarmasActivasDiagrama>(
            [this](qint64 id) { return accesoDe(&accesos, id); }, referencias, std::move(politica), propia,
            u"token-prueba"_s);
        QObject::connect(alarmas.get(), &AlarmasActivasDiagrama::cambiado, [this] { ++avisos; });
        return alarmas;
    }

    QStringList rutas()
    {
        QStringList r;
        for (const auto& p : nube.peticiones())
            r.append(QString::fromStdString(p["ruta"].get<std::string>()));
        return r;
    }

    RelojFalso reloj; // 2025-01-15 10:00 UTC
    NubePrueba nube{datos()};
    // 7 and 9 lead to the same cloud installation, one with permission and one without; 10 has
    // permission but no cloud identifier.
    QHash<qint64, AccesoAlarmas> accesos{{7, {u"inst-b"_s, true}},
                                         {8, {u"inst-c"_s, true}},
                                         {9, {u"inst-b"_s, false}},
                                         {10, {std::nullopt, true}}};
    int avisos = 0;
};

TEST_F(AlarmasActivas, CadaInstalacionSePreguntaUnaVezPorRefresco)
{
    // Three references but two installations: the own one is repeated and must not cost a second
    // request.
    auto alarmas = crear({alarmasDe(std::nullopt), alarmasDe(7), alarmasDe(std::nullopt)});
    EXPECT_TRUE(alarmas->hayFuentes());
    QCoro::waitFor(alarmas->actualizar());
    QStringList esperadas{u"/api/public/devices/inst-a/alarms?state=1,2"_s,
                          u"/api/public/devices/inst-b/alarms?state=1,2"_s};
    QStringList obtenidas = rutas();
    // Sorted because the order in which the two installations are asked is not part of what is
    // checked.
    obtenidas.sort();
    EXPECT_EQ(obtenidas, esperadas);
    // Propia: P1, P3 y M1 (ni la silenciada ni la desconexión); la otra: Q1 y Q2.
    EXPECT_EQ(alarmas->valor(alarmasDe(std::nullopt)), 3.0);
    EXPECT_EQ(alarmas->valor(alarmasDe(7)), 2.0);
    EXPECT_EQ(alarmas->valor(ReferenciaParametro::deParametro(u"ctrl-a"_s, 5)), std::nullopt);
    // Two counts changed in this refresh, yet there is a single notice.
    EXPECT_EQ(avisos, 1);

    // Sin cambios no se avisa.
    QCoro::waitFor(alarmas->actualizar());
    EXPECT_EQ(avisos, 1);
}

TEST_F(AlarmasActivas, SoloCuentanLasDeParametroEnMarchaSinSilenciarQueLaPoliticaDejaVer)
{
    auto c = crear({alarmasDe(8)});
    QCoro::waitFor(c->actualizar());
    EXPECT_EQ(c->valor(alarmasDe(8)), 1.0);

    // With the default policy this installation counts P1, P3 and M1; the severity filter takes
    // one away, 3 - 1 = 2.
    auto conPolitica =
        crear({alarmasDe(std::nullopt)},
              PoliticaAlarmas(QSet<SeveridadAlarma>{SeveridadAlarma::alta, SeveridadAlarma::critica},
                              std::nullopt));
    QCoro::waitFor(conPolitica->actualizar());
    EXPECT_EQ(conPolitica->valor(alarmasDe(std::nullopt)), 2.0); // P3 es de severidad baja
}

TEST_F(AlarmasActivas, SinPermisoOSinCloudNoHayValorYUnFalloConservaElRecuento)
{
    auto alarmas = crear({alarmasDe(7), alarmasDe(9), alarmasDe(10), alarmasDe(404)});
    QCoro::waitFor(alarmas->actualizar());
    EXPECT_EQ(alarmas->valor(alarmasDe(7)), 2.0);
    EXPECT_EQ(alarmas->valor(alarmasDe(9)), std::nullopt);
    EXPECT_EQ(alarmas->valor(alarmasDe(10)), std::nullopt);
    EXPECT_EQ(alarmas->valor(alarmasDe(404)), std::nullopt); // no está entre sus enlaces
    // Four references leave one request: those without permission, cloud identifier or link are
    // discarded before the network is touched.
    EXPECT_EQ(rutas(), QStringList{u"/api/public/devices/inst-b/alarms?state=1,2"_s});

    nube.fallo(u"inst-b"_s, u"500"_s);
    QCoro::waitFor(alarmas->actualizar());
    EXPECT_EQ(alarmas->valor(alarmasDe(7)), 2.0);

    // Perder el permiso quita el recuento y avisa.
    nube.fallo(u"inst-b"_s, u""_s);
    accesos[7].puedeVer = false;
    const int antes = avisos;
    QCoro::waitFor(alarmas->actualizar());
    EXPECT_EQ(alarmas->valor(alarmasDe(7)), std::nullopt);
    EXPECT_EQ(avisos, antes + 1);
}

TEST_F(AlarmasActivas, ActivoSondeaCada60SegundosConUnSoloTemporizador)
{
    auto alarmas = crear({alarmasDe(std::nullopt)});
    alarmas->setActivo(true);
    // The repeated activation must add neither another immediate read nor another timer.
    alarmas->setActivo(true);
    ASSERT_TRUE(esperarHasta([&] { return alarmas->valor(alarmasDe(std::nullopt)).has_value(); }));
    EXPECT_EQ(nube.peticiones().size(), 1u);

    reloj.avanzar(60s);
    ASSERT_TRUE(esperarHasta([&] { return nube.peticiones().size() == 2u; }));
    // The clock is now at 119 s and the next poll is due at 120 s, so the total must stay at two;
    // a second timer would have added its own request at 60 s.
    reloj.avanzar(59s);
    girar(50);
    EXPECT_EQ(nube.peticiones().size(), 2u);

    // Inactivo: deja de preguntar y conserva el recuento.
    alarmas->setActivo(false);
    // Five whole periods go by, enough for a timer still running to show itself.
    reloj.avanzar(300s);
    girar(50);
    EXPECT_EQ(nube.peticiones().size(), 2u);
    EXPECT_EQ(alarmas->valor(alarmasDe(std::nullopt)), 3.0);

    // Liberado: activarlo ya no hace nada.
    alarmas->dispose();
    alarmas->setActivo(true);
    reloj.avanzar(120s);
    girar(50);
    EXPECT_FALSE(alarmas->activo());
    EXPECT_EQ(nube.peticiones().size(), 2u);
}

TEST_F(AlarmasActivas, UnDiagramaSinReferenciasDeAlarmasNoPregunta)
{
    auto alarmas = crear({ReferenciaParametro::deParametro(u"ctrl-a"_s, 1)});
    EXPECT_FALSE(alarmas->hayFuentes());
    alarmas->setActivo(true);
    reloj.avanzar(120s);
    girar(50);
    EXPECT_TRUE(nube.peticiones().empty());
}

TEST_F(AlarmasActivas, UnRefrescoEnCursoAlLiberarNoAvisa)
{
    auto alarmas = crear({alarmasDe(std::nullopt)});
    nube.fallo(u"inst-a"_s, u"timeout"_s);
    auto tarea = alarmas->actualizar();
    // Makes sure the request has reached the simulator and is held there before dispose; otherwise
    // the test might release the object with nothing in flight.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    alarmas->dispose();
    nube.soltar();
    // El cliente se cerró con el objeto: la petición acaba sin valor y nadie recibe aviso.
    QCoro::waitFor(tarea);
    EXPECT_EQ(avisos, 0);
}

// Keeps the order of the list, so comparing the result also checks how the alarms are sorted.
QStringList ids(const QList<Alarma>& alarmas)
{
    QStringList r;
    for (const auto& a : alarmas)
        r.append(a.id);
    return r;
}

TEST_F(AlarmasActivas, LasAlarmasDeUnEquipoIncluyenLasEnMarchaQueEmpezaronAntes)
{
    DraviumCliente cliente(u"token-prueba"_s);
    // The clock reads 2025-01-15 10:00 UTC, so seven days back is 2025-01-08 10:00, the value
    // expected in the from parameter below.
    const QDateTime haceSieteDias = reloj.ahora().toUTC().addDays(-7);
    // Two answers are joined: the week in all four states, and the alarms in states 1 and 2 with
    // no start date. P1 and P3 are in both, but must come out once; M1 is added by the second.
    const auto alarmas =
        QCoro::waitFor(DiagramaPrecarga::alarmasEquipo(&cliente, u"inst-a"_s, haceSieteDias));
    ASSERT_TRUE(alarmas.has_value());
    // Las de la semana (de la más reciente a la más antigua) y después M1, que sigue en marcha.
    EXPECT_EQ(ids(*alarmas), (QStringList{u"P1"_s, u"P2"_s, u"D1"_s, u"C1"_s, u"P3"_s, u"M1"_s}));
    QStringList obtenidas = rutas();
    obtenidas.sort();
    EXPECT_EQ(obtenidas,
              (QStringList{u"/api/public/devices/inst-a/alarms?state=0,1,2,3&from=2025-01-08%2010:00:00"_s,
                           u"/api/public/devices/inst-a/alarms?state=1,2"_s}));

    // Sin inicio, una sola petición con todos los estados.
    nube.olvidarPeticiones();
    const auto todas = QCoro::waitFor(DiagramaPrecarga::alarmasEquipo(&cliente, u"inst-a"_s));
    ASSERT_TRUE(todas.has_value());
    EXPECT_EQ(todas->size(), 6);
    EXPECT_EQ(nube.peticiones().size(), 1u);

    nube.fallo(u"inst-a"_s, u"500"_s);
    // A failed read gives no value rather than an empty list, which would look like equipment
    // without alarms. A null client gives the same result.
    EXPECT_EQ(QCoro::waitFor(DiagramaPrecarga::alarmasEquipo(&cliente, u"inst-a"_s, haceSieteDias)),
              std::nullopt);
    EXPECT_EQ(QCoro::waitFor(DiagramaPrecarga::alarmasEquipo(nullptr, u"inst-a"_s)), std::nullopt);
}

TEST_F(AlarmasActivas, ElPrecargadorDejaEnLaCacheLasAlarmasDelElementoYNoRepiteMientrasSonFrescas)
{
    const auto diagrama = Diagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"pantallas": [{"id": "p", "elementos": [{"tipo": "alarmas", "id": "a", "rango": "sieteDias"}]}]})"));
    // The preloader receives pointers to the cache and the view, so both are declared before it
    // and destroyed after it.
    PrecargaDiagrama cache;
    QWidget vista;
    PrecargadorDiagrama precargador(u"inst-a"_s, diagrama, nullptr, PoliticaAlarmas(), PoliticaGraficas(),
                                    &cache, true, u"token-prueba"_s);
    int pasadas = 0;
    QObject::connect(&precargador, &PrecargadorDiagrama::pasadaTerminada, [&] { ++pasadas; });
    precargador.iniciar(&vista);
    reloj.avanzar(1500ms);
    // Each round gives the sockets 5 ms of real time and moves the simulated clock 120 ms, since a
    // pass needs both. The limit of 1000 rounds keeps a pass that never ends from hanging the
    // test; the ASSERT that follows then fails.
    for (int i = 0; i < 1000 && pasadas == 0; ++i) {
        girar(5);
        reloj.avanzar(120ms);
    }
    ASSERT_EQ(pasadas, 1);
    // The key joins the element type, the cloud installation and the range; the second argument is
    // the greatest age accepted.
    const auto alarmas = cache.reciente<QList<Alarma>>(u"alarmas|inst-a|sieteDias"_s, 60s);
    ASSERT_TRUE(alarmas.has_value());
    EXPECT_EQ(ids(*alarmas), (QStringList{u"P1"_s, u"P2"_s, u"D1"_s, u"C1"_s, u"P3"_s, u"M1"_s}));
    // The seven-day range has a start date, hence the same two requests as alarmasEquipo.
    EXPECT_EQ(nube.peticiones().size(), 2u);

    // La pasada siguiente (120 s después) vuelve a pedirlas: ya no son frescas.
    nube.olvidarPeticiones();
    // The requests were cleared just before, so the two counted at the end belong to the second
    // pass alone.
    reloj.avanzar(120s);
    for (int i = 0; i < 1000 && pasadas == 1; ++i) {
        girar(5);
        reloj.avanzar(120ms);
    }
    ASSERT_EQ(pasadas, 2);
    EXPECT_EQ(nube.peticiones().size(), 2u);
    precargador.cerrar();
}

} // namespace AlarmasActivasDiagramaTest
