// Series históricas: cuerpo de la petición, intervalo por defecto, formas de respuesta aceptadas,
// empalme y la llamada a la función del backend, contra un servidor HTTP real y contra el servidor
// local del backend, que pide la serie al simulador del cloud.

#include "Dravium/GraficasDravium.h"
#include "Dravium/HistoricoDravium.h"

#include "../backend/ApoyoBackend.h"
#include "InvocadorFuncionesHttp.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace GraficasDraviumTestInterno {

// Follows a historical series from the request body to the parsed points. The first tests call
// plain functions on literals, the next ones send requests to a fixed or stalled HTTP server, and
// the last fixture goes from a user's session through the backend function to the cloud simulator.
// That backend and its simulator are shared between tests, so faults, recorded requests and clock
// shifts have to be cleared. The 25-second limits run on a fake clock, so no test really waits for
// them.
QDateTime utc(qint64 segundos)
{
    return QDateTime::fromSecsSinceEpoch(segundos, QTimeZone::utc());
}

// Each point's value equals its time in seconds (2.5 gives 2500 ms and the value 2.5), so the
// values alone tell which points survived a merge.
QList<PuntoGrafica> serie(std::initializer_list<double> segundos)
{
    QList<PuntoGrafica> r;
    for (double s : segundos)
        r.append({QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(s * 1000), QTimeZone::utc()), s});
    return r;
}

// Keeps the order of the points, so one comparison checks both content and order.
QList<double> valores(const QList<PuntoGrafica>& puntos)
{
    QList<double> r;
    for (const auto& p : puntos)
        r.append(p.valor);
    return r;
}

struct CasoRespuesta
{
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* nombre;
    const char* respuesta;
    std::vector<std::pair<qint64, double>> puntos; // (ms, valor), en orden
};

void PrintTo(const CasoRespuesta& c, std::ostream* os)
{
    *os << c.nombre;
}

class Respuestas : public ::testing::TestWithParam<CasoRespuesta>
{
};

TEST(GraficasDravium, CuerpoDePeticion)
{
    // The start is given at UTC+2 with milliseconds: 10:03:09.700 has to go out as 08:03:09,
    // converted to UTC and without the fraction.
    const QDateTime inicio(QDate(2024, 7, 5), QTime(10, 3, 9, 700), QTimeZone(7200));
    const Json cuerpo = cuerpoPeticionHistorico(u"ctrl"_s, inicio, u"disp"_s, utc(1720224000), 432, 305);
    // Compared as text, so the order of the keys is checked too.
    EXPECT_EQ(
        cuerpo.dump(),
        R"({"device_uuid":"disp","control_uuid":"ctrl","parameter_id":305,)"
        R"("from":"2024-07-05 08:03:09","until":"2024-07-06 00:00:00","interval":432,"timezone":"UTC"})");
    // A year below 1000 is not padded with zeros.
    EXPECT_EQ(GraficasDravium::fechaPeticion(QDateTime(QDate(999, 1, 2), QTime(3, 4, 5), QTimeZone::utc())),
              u"999-01-02 03:04:05"_s);
}

TEST(GraficasDravium, IntervaloPorDefecto)
{
    const QDateTime t0 = utc(1700000000);
    // The expected values fit the range divided by 200, rounded up and kept between 60 and 3600.
    // One day gives 86400 / 200 = 432; 12001 s gives 60.005, so 61; 14 days would give 6048 and
    // stop at 3600. A negative range gets the minimum.
    const std::pair<qint64, qint64> casos[] = {{600, 60},         {3 * 3600, 60},     {86400, 432},
                                               {7 * 86400, 3024}, {14 * 86400, 3600}, {30 * 86400, 3600},
                                               {-86400, 60},      {12001, 61},        {12000, 60}};
    for (const auto& [segundos, esperado] : casos)
        EXPECT_EQ(intervaloSegundosPorDefecto(t0, t0.addSecs(segundos)), esperado) << segundos;
    // The range is 12000.999 s. Cut to 12000 it gives 60; with the fraction it would round up to
    // 61.
    EXPECT_EQ(intervaloSegundosPorDefecto(t0, t0.addMSecs(12000999)), 60); // se truncan los segundos
}

TEST_P(Respuestas, PuntosAceptados)
{
    // The 305 matters: some cases name the parameter in their keys, as "305" or "data305".
    const auto puntos = parseRespuestaHistorico(Json::parse(GetParam().respuesta), 305);
    ASSERT_EQ(static_cast<std::size_t>(puntos.size()), GetParam().puntos.size());
    for (std::size_t i = 0; i < GetParam().puntos.size(); ++i) {
        EXPECT_EQ(puntos[i].fecha.toMSecsSinceEpoch(), GetParam().puntos[i].first) << i;
        EXPECT_EQ(puntos[i].fecha.timeSpec(), Qt::UTC);
        EXPECT_EQ(puntos[i].valor, GetParam().puntos[i].second) << i;
    }
}

// Numbers may be seconds or milliseconds: 86400 is read as seconds and 100000000000 as
// milliseconds. Points come out sorted by time. The first key present decides, so an unreadable
// "timestamp" loses the point even with a good "ts" beside it, but a null one gives way. If one
// element of a list lacks a value, the list is not taken as a series and its elements are searched
// instead, which leaves only the nested 3 and 4. Milliseconds are rounded: 1.0006 s gives 1001.
INSTANTIATE_TEST_SUITE_P(
    Formas, Respuestas,
    ::testing::Values(
        CasoRespuesta{
            "Estructurada",
            R"({"data": [{"a": {"values": []}}, {"305": {"values": [{"ts": 86400, "value": 3}]}}]})",
            {{86400000, 3}}},
        CasoRespuesta{
            "EstructuradaSaltaLasListasSinPuntos",
            R"({"data": [{"a": {"values": [{"ts": "x", "value": 1}]}, "b": {"values": [{"t": 5, "v": "2.5"}, {"t": 1}]}}]})",
            {{5000, 2.5}}},
        CasoRespuesta{"ListaEnMilisegundosOrdenada",
                      R"([{"x": 200000000000, "y": 2}, {"x": 100000000000, "y": 1}])",
                      {{100000000000, 1}, {200000000000, 2}}},
        CasoRespuesta{
            "ClaveDelParametroPrimero", R"([{"timestamp": 10, "data305": 7, "value": 1}])", {{10000, 7}}},
        CasoRespuesta{
            "LaPrimeraClavePresenteDecide", R"([{"timestamp": "no es fecha", "ts": 10, "value": 1}])", {}},
        CasoRespuesta{"NulaCedeALaSiguiente",
                      R"([{"timestamp": null, "ts": 10, "value": null, "v": 4}])",
                      {{10000, 4}}},
        CasoRespuesta{
            "ListaIncompletaSeExploraPorElementos",
            R"([{"ts": 1, "value": 1}, {"ts": 2}, {"serie": [{"ts": 3, "value": 3}, {"ts": 4, "value": 4}]}])",
            {{3000, 3}, {4000, 4}}},
        CasoRespuesta{"ObjetoSeExploraPorValores",
                      R"({"meta": {"n": 2}, "puntos": [{"time": "1970-01-01T00:00:20Z", "y": 1}]})",
                      {{20000, 1}}},
        CasoRespuesta{"MilisegundosRedondeados", R"([{"t": 1.0006, "v": 1}])", {{1001, 1}}},
        CasoRespuesta{"NadaReconocible", R"({"data": 5, "otra": "cosa"})", {}},
        CasoRespuesta{"Escalar", R"(17)", {}}),
    [](const ::testing::TestParamInfo<CasoRespuesta>& info) { return std::string(info.param.nombre); });

TEST(GraficasDravium, FechaDeTextoSinZonaEsHoraLocal)
{
    const auto puntos = parseRespuestaHistorico(Json::parse(R"([{"ts": "2024-07-05 08:00:00", "v": 1}])"), 1);
    ASSERT_EQ(puntos.size(), 1);
    // The expected date is built in local time as well, so the test passes whatever the machine's
    // time zone.
    EXPECT_EQ(puntos[0].fecha, QDateTime(QDate(2024, 7, 5), QTime(8, 0), Qt::LocalTime).toUTC());
}

TEST(GraficasDravium, ConDetalle)
{
    const auto base = serie({1, 2, 3, 4, 5});
    // The detail runs from 2.5 to 3.5 and replaces only the base point 3. Points 2 and 4, on the
    // edges of the window, stay.
    EXPECT_EQ(valores(conDetalle(base, serie({2.5, 3.5}), utc(2), utc(4))),
              (QList<double>{1, 2, 2.5, 3.5, 4, 5}));
    // Without detail the base stays whole, including the points inside the window.
    EXPECT_EQ(valores(conDetalle(base, {}, utc(2), utc(4))), (QList<double>{1, 2, 3, 4, 5}));
    // Los puntos de detalle fuera de la ventana no entran; los de la base dentro se van.
    EXPECT_EQ(valores(conDetalle(base, serie({1.5, 4.5}), utc(2), utc(4))), (QList<double>{1, 5}));
    // A single detail point covers no stretch, so the base point 3 stays although it lies inside
    // the window.
    EXPECT_EQ(valores(conDetalle(base, serie({2.5}), utc(2), utc(4))), (QList<double>{1, 2, 2.5, 3, 4, 5}));
}

TEST(GraficasDravium, TramoConMasDetalle)
{
    RelojFalso reloj;
    const QDateTime ahora = reloj.ahora();
    // Un día de rango (432 s): una ventana de 3 h (60 s) gana detalle; una de 2 días no.
    EXPECT_TRUE(tramoConMasDetalle(24h, ahora.addSecs(-3 * 3600), ahora));
    EXPECT_FALSE(tramoConMasDetalle(24h, ahora.addDays(-2), ahora));
    // A range of 3 h already uses the 60 s minimum, so zooming in to 1 h would bring no finer
    // step.
    EXPECT_FALSE(tramoConMasDetalle(3h, ahora.addSecs(-3600), ahora));
}

TEST(HistoricoDravium, PideLaFuncionConElCuerpoYLeeLaRespuesta)
{
    ServidorFijoPrueba backend;
    InvocadorFuncionesHttp funciones(backend.url(), u"clave-publica"_s);
    funciones.setTokenAcceso(u"acceso-usuario"_s);
    HistoricoDravium historico(&funciones);

    // La serie que el simulador del cloud da para el parámetro, como la devolvería la función.
    NubePrueba nube(NubePrueba::dispositivosPrueba());
    QNetworkAccessManager http;
    QNetworkRequest peticion(nube.url().resolved(
        QUrl(u"/api/public/devices/disp-1/controls/ctrl-1/parameters/4/history?from=2025-01-01%2000:00:00"
             u"&until=2025-01-01%2000:10:00&interval=300"_s)));
    peticion.setRawHeader("x-tarnix-token", "token-prueba");
    QNetworkReply* serie = http.get(peticion);
    // The request is asynchronous, so a local loop runs until it finishes. Connecting after get is
    // in time because the signal arrives through the event loop.
    QEventLoop bucle;
    QObject::connect(serie, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();
    backend.responder(200, serie->readAll());
    serie->deleteLater();

    const QDateTime inicio(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    // No interval is given, so the body checked below carries the default for 600 s, which is 60.
    // The fixed server answers regardless with the series prepared at 300 s, hence three points.
    const auto r = QCoro::waitFor(
        historico.historicoDravium(u"ctrl-1"_s, inicio, u"disp-1"_s, inicio.addSecs(600), std::nullopt, 4));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.valor().size(), 3);
    EXPECT_EQ(r.valor()[0].fecha, inicio);
    EXPECT_EQ(r.valor()[2].fecha, inicio.addSecs(600));
    EXPECT_EQ(r.valor()[1].valor, 20);

    ASSERT_EQ(backend.recibidas().size(), 1);
    const auto& recibida = backend.recibidas()[0];
    EXPECT_EQ(recibida.metodo, u"POST"_s);
    EXPECT_EQ(recibida.ruta, u"/functions/v1/historico-graficas"_s);
    // With an access token set, it travels as the bearer and the public key only as apikey.
    EXPECT_EQ(recibida.autorizacion, "Bearer acceso-usuario");
    EXPECT_EQ(recibida.apikey, "clave-publica");
    EXPECT_EQ(
        recibida.cuerpo.toStdString(),
        R"({"device_uuid":"disp-1","control_uuid":"ctrl-1","parameter_id":4,"from":"2025-01-01 00:00:00",)"
        R"("until":"2025-01-01 00:10:00","interval":60,"timezone":"UTC"})");
}

TEST(HistoricoDravium, EstadosYFallos)
{
    ServidorFijoPrueba backend;
    InvocadorFuncionesHttp funciones(backend.url(), u"clave-publica"_s);
    HistoricoDravium historico(&funciones);
    const QDateTime inicio(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Passes an explicit interval of 120, where a one-day range would by default use 432; the
    // check after the loop shows that it is sent unchanged.
    const auto pedir = [&] {
        return QCoro::waitFor(historico.historicoDravium(u"c"_s, inicio, u"d"_s, inicio.addDays(1), 120, 7));
    };
    // 401 and 403 share one reason. The rest are server errors, and that includes 201: a success
    // code other than 200 is not accepted as an answer.
    const std::pair<int, MotivoErrorDravium::Valor> casos[] = {{401, MotivoErrorDravium::noAutorizado},
                                                               {403, MotivoErrorDravium::noAutorizado},
                                                               {404, MotivoErrorDravium::errorServidor},
                                                               {500, MotivoErrorDravium::errorServidor},
                                                               {201, MotivoErrorDravium::errorServidor}};
    for (const auto& [estado, motivo] : casos) {
        backend.responder(estado, R"({"error": "no"})");
        const auto r = pedir();
        ASSERT_FALSE(r.ok()) << estado;
        // The detail is built from the status; the "no" in the body does not appear in it.
        EXPECT_EQ(r.error(), ErrorDravium(motivo, u"HTTP "_s + QString::number(estado)));
    }
    EXPECT_TRUE(Json::parse(backend.recibidas().back().cuerpo.toStdString())["interval"] == 120);
    // No access token was set here, so the public key takes its place as the bearer.
    EXPECT_EQ(backend.recibidas().back().autorizacion, "Bearer clave-publica");

    backend.responder(200, R"({"data": []})");
    // A series without points is a valid result, not an error.
    const auto vacia = pedir();
    ASSERT_TRUE(vacia.ok());
    EXPECT_TRUE(vacia.valor().isEmpty());
}

TEST(HistoricoDravium, SinRespuestaEn25SegundosEsSinConexion)
{
    // Created before the request starts so that its time limit runs on this clock.
    RelojFalso reloj;
    NubePrueba nube(NubePrueba::dispositivosPrueba(), {u"--fallo"_s, u"*=timeout"_s});
    // Cualquier servidor que no conteste sirve: el simulador retiene las peticiones de sus dispositivos.
    InvocadorFuncionesHttp funciones(nube.url().resolved(QUrl(u"/api/public/devices/disp-1"_s)), u"k"_s);
    HistoricoDravium historico(&funciones);
    const QDateTime inicio(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    auto tarea = historico.historicoDravium(u"c"_s, inicio, u"d"_s, inicio.addDays(1), std::nullopt, 7);
    // Makes sure that the request has reached the server before time moves. The two steps that
    // follow add up to exactly 25000 ms, which pins the limit to the millisecond.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    reloj.avanzar(24999ms);
    EXPECT_FALSE(tarea.isReady());
    reloj.avanzar(1ms);
    const auto r = QCoro::waitFor(tarea);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::sinConexion);
}

// La aplicación pide el histórico al servidor local del backend con la sesión de un usuario; el
// servidor lo pide al simulador del cloud con el token del cloud de ese usuario.
class HistoricoDesdeLaNube : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leaves the account in the database with its cloud token; a later test signs in again
        // with this same email and password.
        _cliente = usuario("historico@velmora.test", "token-prueba");
        _funciones.setTokenAcceso(QString::fromUtf8(_cliente->portador()));
    }
    // The simulator outlives the test, so held requests are released and both the general fault
    // and the one on disp-1 are removed; otherwise they would reach the next test.
    void TearDown() override
    {
        _nube.soltar();
        _nube.fallo({}, {});
        _nube.fallo(u"disp-1"_s, {});
    }

    // Cuenta con sesión iniciada y ese token del cloud en su fila de `usuarios` (ninguno si vacío).
    static std::unique_ptr<ClienteBackend> usuario(const std::string& email, const std::string& tokenNube)
    {
        // The account has to exist first, because the statement that follows only updates a row.
        // It compares the email in lower case and turns an empty token into NULL.
        auto cliente = ApoyoBackend::clienteConSesion(email, "Secreto-Historico-1");
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET cloud_dravium_token = nullif($2, '') WHERE lower(email) = lower($1) "
            "RETURNING id",
            {email, tokenNube});
        return cliente;
    }

    // Takes the invoker interface, so the same call serves the plain HTTP invoker and the backend
    // client. The default range of 600 s in steps of 300 gives three points: 0, 300 and 600.
    ResultadoDravium<QList<PuntoGrafica>> pedir(InvocadorFunciones& funciones, const QString& dispositivo,
                                                const QString& control, qint64 parametro,
                                                std::optional<qint64> intervalo = 300, qint64 duracionS = 600)
    {
        return ApoyoBackend::esperar(HistoricoDravium(&funciones)
                                         .historicoDravium(control, _inicio, dispositivo,
                                                           _inicio.addSecs(duracionS), intervalo, parametro));
    }

    // Declared first because the members below read their addresses and key from it while they are
    // being built.
    ServidorBackendPrueba& _servidor = ServidorBackendPrueba::instancia();
    NubePrueba _nube{QUrl(_servidor.urlNube())};
    InvocadorFuncionesHttp _funciones{QUrl(_servidor.url()), _servidor.claveAnon()};
    std::unique_ptr<ClienteBackend> _cliente;
    const QDateTime _inicio{QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()};
};

TEST_F(HistoricoDesdeLaNube, SerieDelCloudConLaPeticionDelUsuario)
{
    // The simulator is shared, so requests from earlier tests could still be in its log.
    _nube.olvidarPeticiones();
    const auto r = pedir(_funciones, u"disp-1"_s, u"ctrl-1"_s, 1);
    ASSERT_TRUE(r.ok()) << r.error().detalle.value_or(QString()).toStdString();
    ASSERT_EQ(r.valor().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.valor()[i].fecha, _inicio.addSecs(300 * i));
        EXPECT_EQ(r.valor()[i].valor, 21.5);
    }
    const auto peticiones = _nube.peticiones();
    ASSERT_EQ(peticiones.size(), 1u);
    EXPECT_EQ(peticiones[0]["metodo"], "GET");
    const QUrl ruta(QString::fromStdString(peticiones[0]["ruta"].get<std::string>()));
    EXPECT_EQ(ruta.path(), u"/api/public/devices/disp-1/controls/ctrl-1/parameters/1/history"_s);
    // The dates travel with encoded characters, so they are decoded before being compared.
    const QUrlQuery consulta(ruta);
    EXPECT_EQ(consulta.queryItemValue(u"from"_s, QUrl::FullyDecoded), u"2025-01-01 00:00:00"_s);
    EXPECT_EQ(consulta.queryItemValue(u"until"_s, QUrl::FullyDecoded), u"2025-01-01 00:10:00"_s);
    EXPECT_EQ(consulta.queryItemValue(u"interval"_s), u"300"_s);
    EXPECT_EQ(peticiones[0]["accept"], "application/json");
}

TEST_F(HistoricoDesdeLaNube, FormasDeLaSerie)
{
    // Un id de control con caracteres reservados llega entero al cloud: cada segmento va codificado.
    const auto raro = pedir(_funciones, u"disp-1"_s, u"ctrl raro/1?x=2#y"_s, 3);
    ASSERT_TRUE(raro.ok()) << raro.error().detalle.value_or(QString()).toStdString();
    EXPECT_EQ(raro.valor().size(), 3);

    // Lista suelta de {"x": ms, "y": valor}.
    const auto suelta = pedir(_funciones, u"disp-lista"_s, u"ctrl-lista"_s, 2);
    ASSERT_TRUE(suelta.ok());
    ASSERT_EQ(suelta.valor().size(), 3);
    EXPECT_EQ(suelta.valor()[1].fecha, _inicio.addSecs(300));
    EXPECT_EQ(suelta.valor()[1].valor, 55);

    // Sin intervalo, el de por defecto: un día en pasos de 432 s.
    const auto dia = pedir(_funciones, u"disp-1"_s, u"ctrl-1"_s, 4, std::nullopt, 86400);
    ASSERT_TRUE(dia.ok());
    // One day in steps of 432 s is 200 steps, and counting both ends gives 201 points.
    EXPECT_EQ(dia.valor().size(), 201);
    EXPECT_EQ(dia.valor().back().fecha, _inicio.addDays(1));

    // Un rango que el cloud aún no tiene: serie vacía, sin error.
    const QDateTime manana = QDateTime::currentDateTimeUtc().addDays(1);
    const auto futuro = ApoyoBackend::esperar(
        HistoricoDravium(&_funciones)
            .historicoDravium(u"ctrl-1"_s, manana, u"disp-1"_s, manana.addSecs(3600), 300, 1));
    ASSERT_TRUE(futuro.ok());
    EXPECT_TRUE(futuro.valor().isEmpty());
}

TEST_F(HistoricoDesdeLaNube, FallosDelCloudYDelLlamante)
{
    struct Caso
    {
        const char* nombre;
        QString fallo; // modo de fallo de disp-1
        QString dispositivo;
        QString control;
        MotivoErrorDravium::Valor motivo;
        int estado; // de la función
    };
    // The function passes on the cloud's 404, but turns its outages, unusable bodies and redirects
    // into 502. A token that the cloud rejects becomes 403, which keeps 401 for a call without a
    // session, tested further down.
    const Caso casos[] = {
        {"dispositivo desconocido", {}, u"disp-no"_s, u"ctrl-1"_s, MotivoErrorDravium::errorServidor, 404},
        {"control desconocido", {}, u"disp-1"_s, u"ctrl-no"_s, MotivoErrorDravium::errorServidor, 404},
        {"cloud caído", u"503"_s, u"disp-1"_s, u"ctrl-1"_s, MotivoErrorDravium::errorServidor, 502},
        {"cuerpo malformado", u"malformado"_s, u"disp-1"_s, u"ctrl-1"_s, MotivoErrorDravium::errorServidor,
         502},
        {"cuerpo vacío", u"vacio"_s, u"disp-1"_s, u"ctrl-1"_s, MotivoErrorDravium::errorServidor, 502},
        {"error en el cuerpo", u"errorEnCuerpo"_s, u"disp-1"_s, u"ctrl-1"_s,
         MotivoErrorDravium::errorServidor, 502},
        {"redirección", u"302"_s, u"disp-1"_s, u"ctrl-1"_s, MotivoErrorDravium::errorServidor, 502},
        {"token rechazado", u"401"_s, u"disp-1"_s, u"ctrl-1"_s, MotivoErrorDravium::noAutorizado, 403},
    };
    for (const auto& c : casos) {
        // Runs on each pass, also with an empty mode, so that the fault of the previous case
        // doesn't carry over.
        _nube.fallo(u"disp-1"_s, c.fallo);
        const auto r = pedir(_funciones, c.dispositivo, c.control, 1);
        ASSERT_FALSE(r.ok()) << c.nombre;
        EXPECT_EQ(r.error(), ErrorDravium(c.motivo, u"HTTP "_s + QString::number(c.estado))) << c.nombre;
    }
    _nube.fallo(u"disp-1"_s, {});

    // Un usuario cuyo token del cloud no ve el dispositivo, uno sin token y una llamada sin sesión.
    const auto limitado = usuario("limitado@velmora.test", "token-limitado");
    InvocadorFuncionesHttp funcionesLimitado(QUrl(_servidor.url()), _servidor.claveAnon());
    funcionesLimitado.setTokenAcceso(QString::fromUtf8(limitado->portador()));
    EXPECT_EQ(pedir(funcionesLimitado, u"disp-lista"_s, u"ctrl-lista"_s, 2).error(),
              ErrorDravium(MotivoErrorDravium::noAutorizado, u"HTTP 403"_s));
    // The same user can read disp-1, so the 403 above depends on the device and not on the
    // account.
    EXPECT_TRUE(pedir(funcionesLimitado, u"disp-1"_s, u"ctrl-1"_s, 1).ok());

    const auto sinToken = usuario("sin.token@velmora.test", "");
    InvocadorFuncionesHttp funcionesSinToken(QUrl(_servidor.url()), _servidor.claveAnon());
    funcionesSinToken.setTokenAcceso(QString::fromUtf8(sinToken->portador()));
    // Cleared here so that the last check covers only the two calls that follow.
    _nube.olvidarPeticiones();
    EXPECT_EQ(pedir(funcionesSinToken, u"disp-1"_s, u"ctrl-1"_s, 1).error(),
              ErrorDravium(MotivoErrorDravium::noAutorizado, u"HTTP 403"_s));

    InvocadorFuncionesHttp anonimo(QUrl(_servidor.url()), _servidor.claveAnon());
    EXPECT_EQ(pedir(anonimo, u"disp-1"_s, u"ctrl-1"_s, 1).error(),
              ErrorDravium(MotivoErrorDravium::noAutorizado, u"HTTP 401"_s));
    // Ninguno de los dos llega a preguntar al cloud.
    EXPECT_TRUE(_nube.peticiones().empty());
}

TEST_F(HistoricoDesdeLaNube, CuerposQueLaFuncionRechaza)
{
    // A valid body to start from; each change below spoils a single field.
    const Json bueno =
        cuerpoPeticionHistorico(u"ctrl-1"_s, _inicio, u"disp-1"_s, _inicio.addSecs(600), 300, 1);
    // The types are strict: a number is not accepted as an id, nor text as a parameter number.
    // Dates need the form with a space, so the one with T and Z fails, and UTC is the only zone
    // that the unchanged body uses.
    const std::pair<const char*, Json> cambios[] = {
        {"device_uuid", ""},
        {"control_uuid", 5},
        {"parameter_id", "1"},
        {"from", "2025-01-01T00:00:00Z"},
        {"until", "ayer"},
        {"interval", 0},
        {"timezone", "Europe/Madrid"},
    };
    for (const auto& [clave, valor] : cambios) {
        // A fresh copy on each pass keeps the earlier changes out, so each 400 is due to one
        // field.
        Json cuerpo = bueno;
        cuerpo[clave] = valor;
        const auto r = ApoyoBackend::esperar(_funciones.invocar(u"historico-graficas"_s, cuerpo, 5s));
        EXPECT_EQ(r.estado, 400) << clave;
    }
    // The unchanged body is accepted, which shows that the rejections come from the changes.
    EXPECT_EQ(ApoyoBackend::esperar(_funciones.invocar(u"historico-graficas"_s, bueno, 5s)).estado, 200);
}

TEST_F(HistoricoDesdeLaNube, CloudQueNoContestaEsSinConexionALos25Segundos)
{
    // Set before the request, so that the simulator holds it instead of answering.
    _nube.fallo(u"disp-1"_s, u"timeout"_s);
    RelojFalso reloj;
    auto tarea = HistoricoDravium(&_funciones)
                     .historicoDravium(u"ctrl-1"_s, _inicio, u"disp-1"_s, _inicio.addSecs(600), 300, 1);
    ASSERT_TRUE(_nube.esperarRetenidas(1));
    reloj.avanzar(24999ms);
    EXPECT_FALSE(tarea.isReady());
    reloj.avanzar(1ms);
    const auto r = QCoro::waitFor(tarea);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::sinConexion);

    // La respuesta tardía del cloud no llega a nadie y el servidor sigue atendiendo.
    _nube.fallo(u"disp-1"_s, {});
    // Returns how many held requests were released: just the one that the client had already given
    // up on.
    EXPECT_EQ(_nube.soltar(), 1);
    EXPECT_TRUE(pedir(_funciones, u"disp-1"_s, u"ctrl-1"_s, 1).ok());
}

// El cliente del backend como invocador: el portador se lee al enviar, un token caducado se refresca
// y la llamada se repite una vez, y el límite corre en el reloj del proyecto.
TEST_F(HistoricoDesdeLaNube, ElClienteDelBackendInvocaConElPortadorDeLaSesionVigente)
{
    // This account can't see disp-lista. The one created in SetUp can, so after the change of
    // session the same call goes from 403 to a full series without building a new client.
    const auto cliente = usuario("limitado@velmora.test", "token-limitado");
    EXPECT_EQ(pedir(*cliente, u"disp-lista"_s, u"ctrl-lista"_s, 2).error(),
              ErrorDravium(MotivoErrorDravium::noAutorizado, u"HTTP 403"_s));
    // Otra sesión en el mismo cliente: la siguiente llamada lleva ya su token.
    ASSERT_TRUE(ApoyoBackend::esperar(cliente->auth()->iniciarSesionConContrasena(u"historico@velmora.test"_s,
                                                                                  u"Secreto-Historico-1"_s))
                    .ok());
    const auto r = pedir(*cliente, u"disp-lista"_s, u"ctrl-lista"_s, 2);
    ASSERT_TRUE(r.ok()) << r.error().detalle.value_or(QString()).toStdString();
    EXPECT_EQ(r.valor().size(), 3);
}

TEST_F(HistoricoDesdeLaNube, ElClienteDelBackendRefrescaUnTokenCaducadoYRepiteLaLlamadaUnaVez)
{
    const QString tokenAntes = _cliente->auth()->sesionActual()->tokenAcceso;
    // Created before the call, because a spy only records signals emitted after its creation.
    QSignalSpy eventos(_cliente->auth(), &AuthBackend::cambioSesion);
    _nube.olvidarPeticiones();
    // Para el servidor, el token de la sesión caducó hace una hora.
    _servidor.desplazarReloj(2 * 3600);
    const auto r = pedir(*_cliente, u"disp-1"_s, u"ctrl-1"_s, 1);
    // Put back before any check that could end the test early; the server is shared, and a shifted
    // clock would make later tests see expired tokens.
    _servidor.desplazarReloj(0);
    ASSERT_TRUE(r.ok()) << r.error().detalle.value_or(QString()).toStdString();
    EXPECT_EQ(r.valor().size(), 3);
    // One refresh is enough for the repeated call, and the session must hold a new token
    // afterwards.
    EXPECT_EQ(ApoyoBackend::refrescos(eventos), 1);
    EXPECT_NE(_cliente->auth()->sesionActual()->tokenAcceso, tokenAntes);
    // La pasarela rechazó la primera llamada antes de ir al cloud; la repetida llegó, una vez.
    EXPECT_EQ(_nube.peticiones().size(), 1u);
}

TEST_F(HistoricoDesdeLaNube, ElClienteDelBackendCortaALos25SegundosDelRelojDelProyecto)
{
    _nube.fallo(u"disp-1"_s, u"timeout"_s);
    RelojFalso reloj;
    auto tarea = HistoricoDravium(_cliente.get())
                     .historicoDravium(u"ctrl-1"_s, _inicio, u"disp-1"_s, _inicio.addSecs(600), 300, 1);
    ASSERT_TRUE(_nube.esperarRetenidas(1));
    reloj.avanzar(24999ms);
    EXPECT_FALSE(tarea.isReady());
    reloj.avanzar(1ms);
    // Checked before waitFor, which would otherwise hide a task that needed more time than the 25
    // seconds.
    ASSERT_TRUE(tarea.isReady());
    const auto r = QCoro::waitFor(tarea);
    ASSERT_FALSE(r.ok());
    // The client's own time limit also supplies a detail text, so the whole error is compared and
    // not only its reason.
    EXPECT_EQ(r.error(), ErrorDravium(MotivoErrorDravium::sinConexion, u"Sin respuesta en 25 s"_s));

    // La respuesta tardía no llega a nadie y el mismo cliente sigue sirviendo.
    _nube.fallo(u"disp-1"_s, {});
    EXPECT_EQ(_nube.soltar(), 1);
    EXPECT_TRUE(pedir(*_cliente, u"disp-1"_s, u"ctrl-1"_s, 1).ok());
}

} // namespace GraficasDraviumTestInterno
