// El servidor del backend ante lo que le llega de fuera sin ser lo que espera: campos de un cuerpo de otro
// tipo o null, números que no caben, textos que no son UTF-8, un JWT con una cabecera rara, un cuerpo
// anidado 200.000 niveles, mensajes de tiempo real con la carga que no es un objeto. Contesta con un error
// del servicio (o lo ignora) y sigue contestando: la lectura no lanza ni convierte un número fuera de rango.

#include "ApoyoBackend.h"
#include "NombreCaso.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>

#include <QCoroNetworkReply>

using namespace Qt::StringLiterals;
using namespace ApoyoBackend;

namespace EntradasServidorTest {

struct Respuesta
{
    int estado = 0;
    QByteArray cuerpo;
};

QCoro::Task<Respuesta> pedir(QByteArray metodo, QString ruta, QByteArray cuerpo,
                             std::vector<std::pair<QByteArray, QByteArray>> cabeceras)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    QNetworkAccessManager red;
    QNetworkRequest peticion(QUrl::fromEncoded((servidor.url() + ruta).toUtf8()));
    peticion.setRawHeader("apikey", servidor.claveAnon().toUtf8());
    peticion.setRawHeader("Content-Type", "application/json");
    for (const auto& [nombre, valor] : cabeceras)
        peticion.setRawHeader(nombre, valor);
    std::unique_ptr<QNetworkReply> r(red.sendCustomRequest(peticion, metodo, cuerpo));
    co_await r.get();
    co_return Respuesta{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll()};
}

bool sigueContestando()
{
    return esperar(pedir("POST", u"/__pruebas/salud"_s, "{}", {})).estado == 200;
}

struct CasoEntrada
{
    const char* nombre;
    const char* metodo;
    const char* ruta;
    QByteArray cuerpo;
    std::vector<std::pair<QByteArray, QByteArray>> cabeceras;
    int estado;
};

class EntradasServidor : public testing::TestWithParam<CasoEntrada>
{
};

TEST_P(EntradasServidor, ContestaUnErrorYSigueContestando)
{
    const auto& c = GetParam();
    const auto r = esperar(pedir(c.metodo, QString::fromUtf8(c.ruta), c.cuerpo, c.cabeceras));
    EXPECT_EQ(r.estado, c.estado) << r.cuerpo.toStdString();
    // Lo que devuelve es JSON (con los bytes que no eran UTF-8 cambiados por U+FFFD).
    if (!r.cuerpo.isEmpty())
        EXPECT_FALSE(nlohmann::ordered_json::parse(r.cuerpo.toStdString(), nullptr, false).is_discarded())
            << r.cuerpo.toStdString();
    EXPECT_TRUE(sigueContestando());
}

// Un JWT sin firmar cuya cabecera dice "alg": 5 (se lee antes de comprobar la firma).
QByteArray jwtConAlgNumerico()
{
    return "Bearer " +
           QByteArray(R"({"alg":5,"typ":"JWT"})")
               .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) +
           ".e30.AAAA";
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, EntradasServidor,
    testing::Values(
        CasoEntrada{"email_numero",
                    "POST",
                    "/auth/v1/token?grant_type=password",
                    R"({"email":5,"password":"x"})",
                    {},
                    400},
        CasoEntrada{"email_null_en_el_alta",
                    "POST",
                    "/auth/v1/signup",
                    R"({"email":null,"password":"Secreto-1"})",
                    {},
                    400},
        CasoEntrada{
            "tipo_lista", "POST", "/auth/v1/verify", R"({"type":["recovery"],"token_hash":"a"})", {}, 400},
        CasoEntrada{"email_objeto", "POST", "/auth/v1/recover", R"({"email":{"a":1}})", {}, 400},
        CasoEntrada{"refresco_numero",
                    "POST",
                    "/auth/v1/token?grant_type=refresh_token",
                    R"({"refresh_token":12})",
                    {},
                    400},
        // El límite que no es un número vale lo de siempre; la columna que no es texto, "name".
        CasoEntrada{"listado_con_tipos_raros",
                    "POST",
                    "/storage/v1/object/list/releases",
                    R"({"prefix":"","limit":"10","offset":1e300,"sortBy":{"column":1,"order":2}})",
                    {},
                    200},
        // El almacenamiento contesta 400 con el "statusCode" del error en el cuerpo.
        CasoEntrada{"mover_cubo_numero",
                    "POST",
                    "/storage/v1/object/move",
                    R"({"bucketId":1,"sourceKey":"a.txt","destinationKey":"b.txt"})",
                    {},
                    400},
        CasoEntrada{"gancho_ruta_numero", "POST", "/__pruebas/forzar", R"({"ruta":503})", {}, 400},
        CasoEntrada{"gancho_reloj_fuera_de_rango",
                    "POST",
                    "/__pruebas/reloj",
                    R"({"desplazamientoS":1e300})",
                    {},
                    400},
        CasoEntrada{"jwt_con_alg_numerico",
                    "GET",
                    "/rest/v1/carousel_imagenes",
                    {},
                    {{"Authorization", jwtConAlgNumerico()}},
                    401},
        CasoEntrada{"accept_que_no_es_utf8",
                    "GET",
                    "/rest/v1/carousel_imagenes",
                    {},
                    {{"Accept", "application/vnd.pgrst\xff"
                                "object+json"}},
                    406},
        // Escribirlo de vuelta (recursivo) agotaba la pila: más de 512 niveles no se leen.
        CasoEntrada{"cuerpo_muy_anidado",
                    "PATCH",
                    "/rest/v1/carousel_imagenes?id=eq.1",
                    "{\"url\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}",
                    {},
                    400}),
    NombreCaso());

// Un mensaje de tiempo real con la carga que no es un objeto: la unión contesta (un error o bien) y la
// conexión sigue atendiendo.
TEST(EntradasRealtime, CargasQueNoSonObjetosNoTiranElServidor)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    QUrl url(servidor.url() + u"/realtime/v1/websocket"_s);
    url.setScheme(u"ws"_s);
    url.setQuery(u"apikey="_s + servidor.claveAnon() + u"&vsn=1.0.0"_s);
    QWebSocket socket;
    QStringList recibidos;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                     [&recibidos](const QString& m) { recibidos << m; });
    socket.open(url);
    ASSERT_TRUE(esperarQue([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }));
    const auto respuestaA = [&recibidos](const char* ref) {
        return esperarQue([&recibidos, ref] {
            for (const QString& m : recibidos) {
                const auto j = nlohmann::ordered_json::parse(m.toStdString(), nullptr, false);
                if (j.is_object() && j.value("event", "") == "phx_reply" &&
                    j.value("ref", nlohmann::ordered_json(nullptr)) == ref)
                    return true;
            }
            return false;
        });
    };
    socket.sendTextMessage(uR"({"topic":"realtime:raro","event":"phx_join","payload":[1],"ref":"1"})"_s);
    EXPECT_TRUE(respuestaA("1"));
    socket.sendTextMessage(
        uR"({"topic":"realtime:raro2","event":"phx_join","payload":{"config":{"private":1,"presence":[],"broadcast":{"self":"si","ack":true}}},"ref":"2"})"_s);
    EXPECT_TRUE(respuestaA("2"));
    // Una difusión con carga de texto en el canal abierto, y una presencia con carga de lista.
    socket.sendTextMessage(
        uR"({"topic":"realtime:raro2","event":"broadcast","payload":"texto","ref":"3"})"_s);
    EXPECT_TRUE(respuestaA("3"));
    socket.sendTextMessage(uR"({"topic":"realtime:raro2","event":"presence","payload":[2],"ref":"4"})"_s);
    EXPECT_TRUE(respuestaA("4"));
    socket.sendTextMessage(uR"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"5"})"_s);
    EXPECT_TRUE(respuestaA("5"));
    EXPECT_TRUE(sigueContestando());
}

} // namespace EntradasServidorTest
