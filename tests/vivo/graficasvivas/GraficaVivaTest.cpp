// La gráfica viva contra el servidor local y el simulador del cloud, con el reloj simulado: una lectura
// del rango anterior que llega tarde no pisa la del rango nuevo; los puntos vivos se apuntan y se
// recortan a la ventana.

#include "../../backend/ApoyoBackend.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "InvocadorFuncionesHttp.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/GraficasVivas/GraficaDiagramaViva.h"
#include "Vivo/Valores/DiagramaPrecarga.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace GraficaVivaTest {

// Builds the element by parsing a minimal document with one screen and one chart, whose single
// series reads parameter 1 of ctrl-1. The shared pointer keeps the element alive after the local
// Diagrama is gone; it would be null if the element were not a chart.
std::shared_ptr<const ElementoGrafica> lineas(const char* rango)
{
    const Json e = {{"id", "g1"},
                    {"tipo", "grafica"},
                    {"marco", {{"x", 0}, {"y", 0}, {"ancho", 300}, {"alto", 200}}},
                    {"rango", rango},
                    {"filtrosTiempo", true},
                    {"series", Json::array({{{"fuente", {{"controlUuid", "ctrl-1"}, {"parametroId", 1}}}}})}};
    // Json::array is spelled out because nlohmann turns a braced list of pairs that start with a
    // string into an object, and these levels must be arrays.
    const Json doc = {
        {"version", 1},
        {"pantallas", Json::array({{{"id", "p"}, {"nombre", "P"}, {"elementos", Json::array({e})}}})}};
    const Diagrama d = Diagrama::desdeJson(doc);
    return std::dynamic_pointer_cast<const ElementoGrafica>(d.pantallas().first().elementos().first());
}

} // namespace GraficaVivaTest

using namespace GraficaVivaTest;

class GraficaViva : public ::testing::Test
{
protected:
    // Runs once for the whole suite, before any fixture exists, so the client is initialised
    // before SetUp asks for a session.
    static void SetUpTestSuite()
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        QCoro::waitFor(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
    }

    void SetUp() override
    {
        // A fatal failure here skips the body of the test, so nothing runs with the box store
        // pointing at an invalid folder.
        ASSERT_TRUE(carpeta.isValid());
        AlmacenCajas::instancia().setCarpeta(carpeta.path());
        // Una sesión con token del cloud: el servidor lee el histórico con él.
        static int n = 0;
        // The counter is static and outlives the fixture, which is created anew for each test: the
        // first gets suffix 1, the second 2, and their accounts don't collide.
        const std::string email = "grafica.viva" + std::to_string(++n) + "@velmora.test";
        cliente = ApoyoBackend::clienteConSesion(email, "Secreto-Viva-1");
        // The user row must already exist, so this goes after opening the session. The stored
        // token is the same one given to controles below.
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET cloud_dravium_token = 'token-prueba' WHERE email = $1 RETURNING id",
            {email});
        funciones.setTokenAcceso(QString::fromUtf8(cliente->portador()));
        controles.setToken(u"token-prueba"_s);
        controles.abrir(u"disp-1"_s, 12);
        nube.fallo(u"disp-1"_s, QString());
    }

    void TearDown() override
    {
        // Also runs when a test stops at an ASSERT. It lets go of held responses and clears the
        // fault, so neither carries over to the next test using the same device.
        nube.soltar();
        nube.fallo(u"disp-1"_s, QString());
    }

    // The result points into the fixture (controles, precarga, and this through the lambda), so a
    // chart built from it must not outlive the test. The lambda ignores the reference it is asked
    // about and reads valorVivo at each call: changing that field is enough to change the live
    // reading.
    GraficaDiagramaViva::Entradas entradas(const char* rango)
    {
        GraficaDiagramaViva::Entradas e;
        e.elemento = lineas(rango);
        e.documento = std::make_shared<const Diagrama>();
        e.enlaceId = 1;
        e.controles = &controles;
        e.valor = [this](const ReferenciaParametro&) { return valorVivo; };
        e.precarga = &precarga;
        return e;
    }

    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    NubePrueba nube{QUrl(servidor.urlNube())};
    // Starts at 10:00:00 UTC; the expected dates in the tests are counted from there.
    RelojFalso reloj{QDateTime(QDate(2025, 1, 15), QTime(10, 0), QTimeZone::utc())};
    QTemporaryDir carpeta;
    std::unique_ptr<ClienteBackend> cliente;
    InvocadorFuncionesHttp funciones{QUrl(servidor.url()), servidor.claveAnon()};
    // Declared after funciones because it keeps working through its address: members are built in
    // this order and destroyed in reverse.
    ControlesController controles{&funciones};
    PrecargaDiagrama precarga;
    // Empty at the start, meaning there is no live reading until a test assigns one.
    std::optional<double> valorVivo;
};

TEST_F(GraficaViva, LaLecturaDeUnRangoAdelantadoSeDescarta)
{
    const auto refe = ReferenciaParametro::deParametro(u"ctrl-1"_s, 1);
    // El cloud retiene la lectura de la primera hora.
    nube.fallo(u"disp-1"_s, u"timeout"_s);
    GraficaDiagramaViva viva(entradas("unaHora"));
    // The request must be held by the simulator before the fault is cleared below; otherwise the
    // one-hour reading could be answered normally and there would be no late response to test.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    EXPECT_TRUE(viva.cargando());

    // Se elige otro rango y su lectura llega antes.
    nube.fallo(u"disp-1"_s, QString());
    viva.elegirRango(RangoGraficaDiagrama::tresHoras);
    ASSERT_TRUE(esperarQue([&] { return !viva.cargando(); }, 15000));
    const QList<PuntoGrafica> nuevos = viva.datos().first().puntos;
    ASSERT_FALSE(nuevos.isEmpty());
    // Three hours before the simulated 10:00 is 07:00, a date the one-hour range cannot contain;
    // this proves that the points belong to the new range.
    EXPECT_EQ(nuevos.first().fecha, reloj.ahora().addSecs(-3 * 3600));

    // La de la hora llega tarde: queda en la caché, pero no en la gráfica.
    EXPECT_EQ(nube.soltar(), 1);
    const QString claveHora = DiagramaPrecarga::claveHistorico(refe, RangoGraficaDiagrama::unaHora, false);
    ASSERT_TRUE(
        esperarQue([&] { return precarga.cualquiera<QList<PuntoGrafica>>(claveHora).has_value(); }, 15000));
    // Once the late reading is in the cache, pending events get a turn, so a wrong update of the
    // chart would show before the checks.
    QCoreApplication::processEvents();
    const auto viejos = precarga.cualquiera<QList<PuntoGrafica>>(claveHora);
    ASSERT_TRUE(viejos && !viejos->isEmpty());
    // Without this difference the next check would prove nothing: equal lists would look right
    // even if the late one had replaced the new one.
    EXPECT_NE(*viejos, nuevos);
    EXPECT_EQ(viva.datos().first().puntos, nuevos);
    EXPECT_EQ(viva.rango(), RangoGraficaDiagrama::tresHoras);
}

TEST_F(GraficaViva, LosPuntosVivosSeApuntanUnaVezPorMinutoYSeRecortan)
{
    // The history request fails, and loading still has to end; the live points are then added on
    // top of that state.
    nube.fallo(u"disp-1"_s, u"404"_s);
    GraficaDiagramaViva viva(entradas("unaHora"));
    ASSERT_TRUE(esperarQue([&] { return !viva.cargando(); }, 15000));
    // Returns only the values dated after 09:59, which leaves the live ones, as the clock starts
    // at 10:00. The list is kept in a local so it stays alive during the loop even if datos()
    // returns a temporary.
    const auto vivos = [&] {
        QList<double> r;
        const QList<DatosSerie> datos = viva.datos();
        for (const auto& p : datos.first().puntos)
            if (p.fecha > QDateTime(QDate(2025, 1, 15), QTime(9, 59), QTimeZone::utc()))
                r.append(p.valor);
        return r;
    };
    valorVivo = 20;
    // Passing the same inputs again makes the chart read valorVivo once more. The second call has
    // the same value at the same instant, so it adds no point.
    viva.nuevasEntradas(viva.entradas());
    viva.nuevasEntradas(viva.entradas());
    EXPECT_EQ(vivos(), (QList<double>{20}));
    // Un valor que cambia se apunta; uno igual, solo pasado un minuto.
    valorVivo = 21;
    reloj.avanzar(10s);
    viva.nuevasEntradas(viva.entradas());
    // It is now 10:00:40, 30 seconds after the 21 noted at 10:00:10: same value and less than a
    // minute, so nothing is added.
    reloj.avanzar(30s);
    viva.nuevasEntradas(viva.entradas());
    EXPECT_EQ(vivos(), (QList<double>{20, 21}));
    // At 10:01:11, 61 seconds have passed since the last noted point, and the same 21 is noted
    // again.
    reloj.avanzar(31s);
    viva.nuevasEntradas(viva.entradas());
    EXPECT_EQ(vivos(), (QList<double>{20, 21, 21}));
    // Pasada la hora, los primeros salen de la ventana.
    reloj.avanzar(3600s - 40s);
    valorVivo = 22;
    viva.nuevasEntradas(viva.entradas());
    const auto puntos = viva.datos().first().puntos;
    ASSERT_FALSE(puntos.isEmpty());
    EXPECT_EQ(puntos.last().valor, 22);
    // The clock reads 11:00:31, so the window opens at 10:00:31: the points of 10:00:00 and
    // 10:00:10 must be gone, while the one of 10:01:11 still fits.
    EXPECT_GE(puntos.first().fecha, reloj.ahora().addSecs(-3600));
}
