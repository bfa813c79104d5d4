// Series históricas: cuerpo de la petición, intervalo por defecto, formas de respuesta aceptadas,
// empalme y la llamada a la función del backend contra un servidor HTTP real.

#include "Main/Dravium/GraficasDravium.h"
#include "Main/Dravium/HistoricoDravium.h"
#include "Main/Dravium/InvocadorFuncionesHttp.h"

#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace GraficasDraviumTestInterno {

QDateTime utc(qint64 segundos)
{
    return QDateTime::fromSecsSinceEpoch(segundos, QTimeZone::utc());
}

QList<PuntoGrafica> serie(std::initializer_list<double> segundos)
{
    QList<PuntoGrafica> r;
    for (double s : segundos)
        r.append({QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(s * 1000), QTimeZone::utc()), s});
    return r;
}

QList<double> valores(const QList<PuntoGrafica>& puntos)
{
    QList<double> r;
    for (const auto& p : puntos)
        r.append(p.valor);
    return r;
}

struct CasoRespuesta
{
    const char* nombre;
    const char* respuesta;
    std::vector<std::pair<qint64, double>> puntos;   // (ms, valor), en orden
};

void PrintTo(const CasoRespuesta& c, std::ostream* os) { *os << c.nombre; }

class Respuestas : public ::testing::TestWithParam<CasoRespuesta>
{
};


TEST(GraficasDravium, CuerpoDePeticion)
{
    const QDateTime inicio(QDate(2024, 7, 5), QTime(10, 3, 9, 700), QTimeZone(7200));
    const Json cuerpo = cuerpoPeticionHistorico(u"ctrl"_s, inicio, u"disp"_s, utc(1720224000), 432, 305);
    EXPECT_EQ(cuerpo.dump(), R"({"device_uuid":"disp","control_uuid":"ctrl","parameter_id":305,)"
                             R"("from":"2024-07-05 08:03:09","until":"2024-07-06 00:00:00","interval":432,"timezone":"UTC"})");
    EXPECT_EQ(GraficasDravium::fechaPeticion(QDateTime(QDate(999, 1, 2), QTime(3, 4, 5), QTimeZone::utc())),
              u"999-01-02 03:04:05"_s);
}

TEST(GraficasDravium, IntervaloPorDefecto)
{
    const QDateTime t0 = utc(1700000000);
    const std::pair<qint64, qint64> casos[] = {{600, 60},       {3 * 3600, 60},      {86400, 432},
                                               {7 * 86400, 3024}, {14 * 86400, 3600}, {30 * 86400, 3600},
                                               {-86400, 60},      {12001, 61},         {12000, 60}};
    for (const auto& [segundos, esperado] : casos)
        EXPECT_EQ(intervaloSegundosPorDefecto(t0, t0.addSecs(segundos)), esperado) << segundos;
    EXPECT_EQ(intervaloSegundosPorDefecto(t0, t0.addMSecs(12000999)), 60);   // se truncan los segundos
}

TEST_P(Respuestas, PuntosAceptados)
{
    const auto puntos = parseRespuestaHistorico(Json::parse(GetParam().respuesta), 305);
    ASSERT_EQ(static_cast<std::size_t>(puntos.size()), GetParam().puntos.size());
    for (std::size_t i = 0; i < GetParam().puntos.size(); ++i) {
        EXPECT_EQ(puntos[i].fecha.toMSecsSinceEpoch(), GetParam().puntos[i].first) << i;
        EXPECT_EQ(puntos[i].fecha.timeSpec(), Qt::UTC);
        EXPECT_EQ(puntos[i].valor, GetParam().puntos[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formas, Respuestas,
    ::testing::Values(
        CasoRespuesta{"Estructurada",
                      R"({"data": [{"a": {"values": []}}, {"305": {"values": [{"ts": 86400, "value": 3}]}}]})",
                      {{86400000, 3}}},
        CasoRespuesta{"EstructuradaSaltaLasListasSinPuntos",
                      R"({"data": [{"a": {"values": [{"ts": "x", "value": 1}]}, "b": {"values": [{"t": 5, "v": "2.5"}, {"t": 1}]}}]})",
                      {{5000, 2.5}}},
        CasoRespuesta{"ListaEnMilisegundosOrdenada",
                      R"([{"x": 200000000000, "y": 2}, {"x": 100000000000, "y": 1}])",
                      {{100000000000, 1}, {200000000000, 2}}},
        CasoRespuesta{"ClaveDelParametroPrimero", R"([{"timestamp": 10, "data305": 7, "value": 1}])", {{10000, 7}}},
        CasoRespuesta{"LaPrimeraClavePresenteDecide", R"([{"timestamp": "no es fecha", "ts": 10, "value": 1}])", {}},
        CasoRespuesta{"NulaCedeALaSiguiente", R"([{"timestamp": null, "ts": 10, "value": null, "v": 4}])", {{10000, 4}}},
        CasoRespuesta{"ListaIncompletaSeExploraPorElementos",
                      R"([{"ts": 1, "value": 1}, {"ts": 2}, {"serie": [{"ts": 3, "value": 3}, {"ts": 4, "value": 4}]}])",
                      {{3000, 3}, {4000, 4}}},
        CasoRespuesta{"ObjetoSeExploraPorValores",
                      R"({"meta": {"n": 2}, "puntos": [{"time": "1970-01-01T00:00:20Z", "y": 1}]})", {{20000, 1}}},
        CasoRespuesta{"MilisegundosRedondeados", R"([{"t": 1.0006, "v": 1}])", {{1001, 1}}},
        CasoRespuesta{"NadaReconocible", R"({"data": 5, "otra": "cosa"})", {}},
        CasoRespuesta{"Escalar", R"(17)", {}}),
    [](const ::testing::TestParamInfo<CasoRespuesta>& info) { return std::string(info.param.nombre); });

TEST(GraficasDravium, FechaDeTextoSinZonaEsHoraLocal)
{
    const auto puntos = parseRespuestaHistorico(Json::parse(R"([{"ts": "2024-07-05 08:00:00", "v": 1}])"), 1);
    ASSERT_EQ(puntos.size(), 1);
    EXPECT_EQ(puntos[0].fecha, QDateTime(QDate(2024, 7, 5), QTime(8, 0), Qt::LocalTime).toUTC());
}

TEST(GraficasDravium, ConDetalle)
{
    const auto base = serie({1, 2, 3, 4, 5});
    EXPECT_EQ(valores(conDetalle(base, serie({2.5, 3.5}), utc(2), utc(4))), (QList<double>{1, 2, 2.5, 3.5, 4, 5}));
    EXPECT_EQ(valores(conDetalle(base, {}, utc(2), utc(4))), (QList<double>{1, 2, 3, 4, 5}));
    // Los puntos de detalle fuera de la ventana no entran; los de la base dentro se van.
    EXPECT_EQ(valores(conDetalle(base, serie({1.5, 4.5}), utc(2), utc(4))), (QList<double>{1, 5}));
    EXPECT_EQ(valores(conDetalle(base, serie({2.5}), utc(2), utc(4))), (QList<double>{1, 2, 2.5, 3, 4, 5}));
}

TEST(GraficasDravium, TramoConMasDetalle)
{
    RelojFalso reloj;
    const QDateTime ahora = reloj.ahora();
    // Un día de rango (432 s): una ventana de 3 h (60 s) gana detalle; una de 2 días no.
    EXPECT_TRUE(tramoConMasDetalle(24h, ahora.addSecs(-3 * 3600), ahora));
    EXPECT_FALSE(tramoConMasDetalle(24h, ahora.addDays(-2), ahora));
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
    QNetworkRequest peticion(nube.url().resolved(QUrl(
        u"/api/public/devices/disp-1/controls/ctrl-1/parameters/4/history?from=2025-01-01%2000:00:00"
        u"&until=2025-01-01%2000:10:00&interval=300"_s)));
    peticion.setRawHeader("x-tarnix-token", "token-prueba");
    QNetworkReply* serie = http.get(peticion);
    QEventLoop bucle;
    QObject::connect(serie, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();
    backend.responder(200, serie->readAll());
    serie->deleteLater();

    const QDateTime inicio(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    const auto r = QCoro::waitFor(historico.historicoDravium(u"ctrl-1"_s, inicio, u"disp-1"_s, inicio.addSecs(600),
                                                             std::nullopt, 4));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.valor().size(), 3);
    EXPECT_EQ(r.valor()[0].fecha, inicio);
    EXPECT_EQ(r.valor()[2].fecha, inicio.addSecs(600));
    EXPECT_EQ(r.valor()[1].valor, 20);

    ASSERT_EQ(backend.recibidas().size(), 1);
    const auto& recibida = backend.recibidas()[0];
    EXPECT_EQ(recibida.metodo, u"POST"_s);
    EXPECT_EQ(recibida.ruta, u"/functions/v1/historico-graficas"_s);
    EXPECT_EQ(recibida.autorizacion, "Bearer acceso-usuario");
    EXPECT_EQ(recibida.apikey, "clave-publica");
    EXPECT_EQ(recibida.cuerpo.toStdString(),
              R"({"device_uuid":"disp-1","control_uuid":"ctrl-1","parameter_id":4,"from":"2025-01-01 00:00:00",)"
              R"("until":"2025-01-01 00:10:00","interval":60,"timezone":"UTC"})");
}

TEST(HistoricoDravium, EstadosYFallos)
{
    ServidorFijoPrueba backend;
    InvocadorFuncionesHttp funciones(backend.url(), u"clave-publica"_s);
    HistoricoDravium historico(&funciones);
    const QDateTime inicio(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    const auto pedir = [&] {
        return QCoro::waitFor(historico.historicoDravium(u"c"_s, inicio, u"d"_s, inicio.addDays(1), 120, 7));
    };
    const std::pair<int, MotivoErrorDravium::Valor> casos[] = {{401, MotivoErrorDravium::noAutorizado},
                                                               {403, MotivoErrorDravium::noAutorizado},
                                                               {404, MotivoErrorDravium::errorServidor},
                                                               {500, MotivoErrorDravium::errorServidor},
                                                               {201, MotivoErrorDravium::errorServidor}};
    for (const auto& [estado, motivo] : casos) {
        backend.responder(estado, R"({"error": "no"})");
        const auto r = pedir();
        ASSERT_FALSE(r.ok()) << estado;
        EXPECT_EQ(r.error(), ErrorDravium(motivo, u"HTTP "_s + QString::number(estado)));
    }
    EXPECT_TRUE(Json::parse(backend.recibidas().back().cuerpo.toStdString())["interval"] == 120);
    EXPECT_EQ(backend.recibidas().back().autorizacion, "Bearer clave-publica");

    backend.responder(200, R"({"data": []})");
    const auto vacia = pedir();
    ASSERT_TRUE(vacia.ok());
    EXPECT_TRUE(vacia.valor().isEmpty());
}

TEST(HistoricoDravium, SinRespuestaEn25SegundosEsSinConexion)
{
    RelojFalso reloj;
    NubePrueba nube(NubePrueba::dispositivosPrueba(), {u"--fallo"_s, u"*=timeout"_s});
    // Cualquier servidor que no conteste sirve: el simulador retiene las peticiones de sus dispositivos.
    InvocadorFuncionesHttp funciones(nube.url().resolved(QUrl(u"/api/public/devices/disp-1"_s)), u"k"_s);
    HistoricoDravium historico(&funciones);
    const QDateTime inicio(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    auto tarea = historico.historicoDravium(u"c"_s, inicio, u"d"_s, inicio.addDays(1), std::nullopt, 7);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    reloj.avanzar(24999ms);
    EXPECT_FALSE(tarea.isReady());
    reloj.avanzar(1ms);
    const auto r = QCoro::waitFor(tarea);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, MotivoErrorDravium::sinConexion);
}

} // namespace GraficasDraviumTestInterno
