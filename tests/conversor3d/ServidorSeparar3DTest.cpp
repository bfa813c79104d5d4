// El servidor local de la separación de un GLB en modelos, sin página: la clave en cada ruta, las islas de
// las cajas, la elección retenida hasta que se elige, las partes que se aceptan y el plazo del silencio.

#include "Esperar.h"
#include "RelojFalso.h"

#include "Plataforma/Conversor3D/ServidorSeparar3D.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace {

QNetworkAccessManager& red()
{
    // Built on the first call and then shared by the requests sent through enviar. The manager
    // lives until the program ends, so a reply nobody deletes would stay with it that long.
    static QNetworkAccessManager r;
    return r;
}

// Sends and returns at once, without waiting for the answer, so a test can look at a request while
// it is still held. The caller owns the reply and has to pass it to terminar or delete it. The
// content type is JSON even for bodies such as "x" that are not.
QNetworkReply* enviar(const QByteArray& metodo, const QString& url, const QByteArray& cuerpo = {})
{
    QNetworkRequest peticion{QUrl(url)};
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    return red().sendCustomRequest(peticion, metodo, cuerpo);
}

struct Respuesta
{
    int estado = 0;
    QByteArray cuerpo;
};

// Runs events until the reply finishes, then reads it and deletes it, so the pointer must not be
// used afterwards. A request cut before any HTTP answer has no status attribute and gives estado
// 0.
Respuesta terminar(QNetworkReply* r)
{
    EXPECT_TRUE(esperarQue([&] { return r->isFinished(); }));
    Respuesta x{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll()};
    delete r;
    return x;
}

Respuesta pedir(const QByteArray& metodo, const QString& url, const QByteArray& cuerpo = {})
{
    return terminar(enviar(metodo, url, cuerpo));
}

// Atiende los eventos un rato (para que una petición llegue al servidor).
void procesarEventos(int ms)
{
    // The condition never holds, so the wait lasts the whole of ms. Running out of time is the
    // expected end here, which is why the result is ignored.
    esperarQue([] { return false; }, ms);
}

// Starts a server with 300 KB of input. glb has to stay declared before servidor, which is
// initialised from it. The page function echoes the address it receives, so a test can compare it
// with base. If iniciar gives no value, base stays empty.
struct Servidor
{
    QByteArray glb = QByteArray(300 * 1024, 'g');
    ServidorSeparar3D servidor{glb};
    QString base;
    Servidor()
    {
        servidor.fijarPagina([](const QString& b) -> QString { return u"<p>"_s + b + u"</p>"_s; });
        base = servidor.iniciar().value_or(QString());
    }
};

QByteArray cajas(const QJsonArray& c)
{
    return QJsonDocument(QJsonObject{{u"cajas"_s, c}}).toJson();
}

} // namespace

TEST(ServidorSeparar3D, ClaveEnCadaRutaYEntradaTalCual)
{
    Servidor s;
    ASSERT_TRUE(s.base.startsWith(u"http://127.0.0.1:"_s)) << s.base.toStdString();
    const QString raiz = s.servidor.raiz();
    // The base adds the key and a closing slash to the root, so 33 characters more leave at least
    // 32 for the key.
    EXPECT_GE(s.base.size() - raiz.size(), 33);
    EXPECT_EQ(pedir("GET", s.base).cuerpo, (u"<p>"_s + s.base + u"</p>"_s).toUtf8());
    // Three ways of missing the key: none at all, the right one without its last character
    // (chopped(2) removes the slash and that character), and a plain 0. They give 403, unlike the
    // 404 of an unknown route under the right key.
    for (const QString& sinClave :
         QStringList{raiz + u"entrada"_s, s.base.chopped(2) + u"/entrada"_s, raiz + u"0/eleccion"_s})
        EXPECT_EQ(pedir("GET", sinClave).estado, 403) << sinClave.toStdString();
    EXPECT_EQ(pedir("POST", raiz + u"error"_s, "x").estado, 403);
    const Respuesta entrada = pedir("GET", s.base + u"entrada"_s);
    EXPECT_EQ(entrada.estado, 200);
    EXPECT_EQ(entrada.cuerpo, s.glb);
    EXPECT_TRUE(esperar(s.servidor.pidioEntrada()).ok());
    // The route exists for POST, as the silence test uses it; with GET it counts as unknown.
    EXPECT_EQ(pedir("GET", s.base + u"progreso"_s).estado, 404);
    EXPECT_EQ(pedir("POST", s.base + u"nada"_s).estado, 404);
    // Un cuerpo que no es JSON no cambia nada y responde 500.
    EXPECT_EQ(pedir("POST", s.base + u"cajas"_s, "no").estado, 500);
}

TEST(ServidorSeparar3D, IslasDeLasCajasYModelos)
{
    Servidor s;
    // Box 0 lies alone at x 10 to 11, while 2 and 3 share the face x = 1 and form one island:
    // touching is enough. The null and the two-number entry are left out but still take up
    // positions 1 and 4, so the answer keeps the page's numbering.
    const Respuesta r =
        pedir("POST", s.base + u"cajas"_s,
              cajas({QJsonArray{10, 0, 0, 11, 1, 1}, QJsonValue(), QJsonArray{0, 0, 0, 1, 1, 1},
                     QJsonArray{1, 0, 0, 2, 1, 1}, QJsonArray{1, 2}}));
    ASSERT_EQ(r.estado, 200);
    EXPECT_EQ(QJsonDocument::fromJson(r.cuerpo).object().value(u"islas"_s).toArray(),
              (QJsonArray{QJsonArray{2, 3}, QJsonArray{0}}));
    EXPECT_EQ(esperar(s.servidor.islas()).valor(), 2);
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The fraction of 1234.9 has to be cut, giving 1234; rounding would give 1235.
    const QJsonObject modelos{
        {u"miniaturas"_s,
         QJsonArray{QString(u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64())), u"data:,"_s}},
        {u"triangulos"_s, QJsonArray{1234.9, 12}}};
    EXPECT_EQ(pedir("POST", s.base + u"modelos"_s, QJsonDocument(modelos).toJson()).estado, 200);
    const auto m = esperar(s.servidor.modelos());
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.valor().size(), 2);
    EXPECT_EQ(m.valor()[0].miniatura, png);
    EXPECT_EQ(m.valor()[0].triangulos, 1234);
    EXPECT_EQ(m.valor()[1].triangulos, 12);
}

// La elección queda esperando hasta que se elige; luego solo se aceptan las partes 0..n-1, una vez cada una.
TEST(ServidorSeparar3D, EleccionRetenidaYSoloLasPartesEsperadas)
{
    Servidor s;
    QNetworkReply* eleccion = enviar("GET", s.base + u"eleccion"_s);
    procesarEventos(50);
    EXPECT_FALSE(eleccion->isFinished());
    // Two groups mean two parts, so k may be 0 or 1. The order inside a group, 1 before 0, must
    // reach the page unchanged.
    s.servidor.elegir({{1, 0}, {2}});
    const Respuesta e = terminar(eleccion);
    EXPECT_EQ(e.estado, 200);
    EXPECT_EQ(QJsonDocument::fromJson(e.cuerpo).object().value(u"grupos"_s).toArray(),
              (QJsonArray{QJsonArray{1, 0}, QJsonArray{2}}));
    // With two parts, 2 is the first index out of range. A negative one and one that is not a
    // number get the same 400.
    for (const QString& malo : {u"resultado?k=2"_s, u"resultado?k=-1"_s, u"resultado?k=uno"_s})
        EXPECT_EQ(pedir("POST", s.base + malo, "x").estado, 400) << malo.toStdString();
    // Part 1 arrives before part 0, and a request without k counts as part 0. The final list
    // follows k rather than arrival, and the repeated part 1 does not replace the first.
    EXPECT_EQ(pedir("POST", s.base + u"resultado?k=1"_s, "segunda").estado, 200);
    EXPECT_EQ(pedir("POST", s.base + u"resultado?k=1"_s, "otra").estado, 400);
    EXPECT_EQ(pedir("POST", s.base + u"resultado"_s, "primera").estado, 200);
    const auto r = esperar(s.servidor.resultados());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), (QList<QByteArray>{"primera", "segunda"}));
}

TEST(ServidorSeparar3D, ErrorDeLaPaginaTerminaLoAbierto)
{
    Servidor s;
    EXPECT_EQ(pedir("POST", s.base + u"error"_s, "TypeError: x").estado, 200);
    // The wait starts after the error arrived, so the failure has to be kept for whoever asks
    // later, with the page's text as its message.
    const auto i = esperar(s.servidor.islas());
    ASSERT_FALSE(i.ok());
    EXPECT_EQ(i.error(), u"TypeError: x"_s);
    EXPECT_FALSE(esperar(s.servidor.resultados()).ok());
}

// Mientras exporta, la página avisa cada poco; si calla el plazo entero, la separación falla.
TEST(ServidorSeparar3D, SinAvisosDuranteElPlazoFalla)
{
    // Declared before the server, so the fake clock is already in place when the server is built
    // and is destroyed after it.
    RelojFalso reloj;
    Servidor s;
    s.servidor.elegir({{0}, {1}});
    // With L as the limit, the notice arrives at L - 10 s and the part another L - 10 s later.
    // Neither gap reaches L, and each message starts the count again.
    reloj.avanzar(ServidorSeparar3D::limiteSilencio - std::chrono::seconds(10));
    EXPECT_EQ(pedir("POST", s.base + u"progreso"_s, R"({"hecho": 0, "de": 2})").estado, 200);
    EXPECT_EQ(s.servidor.progreso(), (std::pair{0, 2}));
    reloj.avanzar(ServidorSeparar3D::limiteSilencio - std::chrono::seconds(10));
    EXPECT_EQ(pedir("POST", s.base + u"resultado?k=0"_s, "a").estado, 200);
    reloj.avanzar(ServidorSeparar3D::limiteSilencio - std::chrono::seconds(1));
    // Stays empty while the wait goes on, so the test can check that nothing has ended yet without
    // blocking.
    std::optional<ServidorSeparar3D::Resultado3D<QList<QByteArray>>> r;
    auto t = EsperarInterno::guardar(s.servidor.resultados(), &r);
    procesarEventos(20);
    EXPECT_FALSE(r.has_value());
    // L - 1 s had passed since the last part; two more make L + 1 s, just over the limit.
    reloj.avanzar(std::chrono::seconds(2));
    EXPECT_TRUE(esperarQue([&] { return r.has_value(); }));
    ASSERT_TRUE(r && !r->ok());
}

TEST(ServidorSeparar3D, CerrarCortaLaEleccionRetenida)
{
    Servidor s;
    // The request has to be waiting inside the server before cerrar, hence the 50 ms of events.
    // Its end must be a network error rather than an answer.
    QNetworkReply* eleccion = enviar("GET", s.base + u"eleccion"_s);
    procesarEventos(50);
    s.servidor.cerrar();
    EXPECT_TRUE(esperarQue([&] { return eleccion->isFinished(); }));
    EXPECT_NE(eleccion->error(), QNetworkReply::NoError);
    delete eleccion;
    EXPECT_FALSE(s.servidor.abierto());
}

// Quien esperaba algo de un servidor que se cierra (el diálogo que se va a media separación) vuelve con un
// error en lugar de quedarse suspendido para siempre; lo que ya había llegado no cambia.
TEST(ServidorSeparar3D, CerrarTerminaConUnErrorLoQueSeEsperaba)
{
    Servidor s;
    // Makes pidioEntrada finish before the close, so the last check can show that a result already
    // obtained is not turned into an error.
    EXPECT_EQ(pedir("GET", s.base + u"entrada"_s).estado, 200);
    std::optional<ServidorSeparar3D::Resultado3D<int>> islas;
    std::optional<ServidorSeparar3D::Resultado3D<QList<ModeloEncontrado>>> modelos;
    std::optional<ServidorSeparar3D::Resultado3D<QList<QByteArray>>> resultados;
    auto ti = EsperarInterno::guardar(s.servidor.islas(), &islas);
    auto tm = EsperarInterno::guardar(s.servidor.modelos(), &modelos);
    auto tr = EsperarInterno::guardar(s.servidor.resultados(), &resultados);
    procesarEventos(20);
    EXPECT_FALSE(islas || modelos || resultados);
    s.servidor.cerrar();
    ASSERT_TRUE(esperarQue([&] { return ti.isReady() && tm.isReady() && tr.isReady(); }));
    // The optionals can be read because the ASSERT above saw the three tasks end. One that had
    // ended well would give an empty text here and fail the comparison.
    for (const QString& error :
         {islas->ok() ? QString() : islas->error(), modelos->ok() ? QString() : modelos->error(),
          resultados->ok() ? QString() : resultados->error()})
        EXPECT_EQ(error, u"La separación se cerró."_s);
    EXPECT_TRUE(esperar(s.servidor.pidioEntrada()).ok());
}
