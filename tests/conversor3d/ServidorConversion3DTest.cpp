// El servidor local de la conversión sin página: la clave en cada ruta, lo que contesta cada ruta y el
// mensaje del informe de error de la página.

#include "Esperar.h"

#include "Plataforma/Conversor3D/ServidorConversion3D.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace {

// What the tests compare from a reply, copied out so that the QNetworkReply can be deleted at
// once. estado is 0 when no HTTP status arrived, and largo keeps the raw Content-Length header,
// empty if absent.
struct Respuesta
{
    int estado = 0;
    QByteArray cuerpo;
    QByteArray largo;
};

// Sends one request and waits until it has finished. The manager is static, so it is shared by the
// calls from all these tests. The method goes as raw text, which lets the same helper serve GET
// and POST.
Respuesta pedir(const QByteArray& metodo, const QString& url, const QByteArray& cuerpo = {})
{
    static QNetworkAccessManager red;
    QNetworkRequest peticion{QUrl(url)};
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply* r = red.sendCustomRequest(peticion, metodo, cuerpo);
    EXPECT_TRUE(esperarQue([&] { return r->isFinished(); }));
    Respuesta x{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll(),
                r->rawHeader("Content-Length")};
    delete r;
    return x;
}

// A server with its own temporary folder and input file, plus a record of what its callbacks
// received. Member order matters: entrada needs carpeta, and servidor needs entrada. The callbacks
// write to fases and registro, which are declared before servidor and therefore are destroyed
// after it.
struct Servidor
{
    QTemporaryDir carpeta;
    QString entrada = carpeta.filePath(u"entrada.glb"_s);
    QList<FaseConversion> fases;
    QList<QPair<QString, QString>> registro;
    ServidorConversion3D servidor{[this](FaseConversion f) { fases.append(f); }, CalidadConversion::alta,
                                  false, 0, entrada};
    QString base;

    explicit Servidor(const QByteArray& contenido = QByteArray(700 * 1024, 'g'))
    {
        // The input is written and closed before the server starts, so a request never meets a
        // partly written file.
        QFile f(entrada);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        // The page echoes the base address it is given, so a test can check that the server passes
        // the page the same address that iniciar returned.
        servidor.fijarPagina([](const QString& b) -> QString { return u"<p>"_s + b + u"</p>"_s; });
        servidor.fijarRegistro([this](const QString& n, const QString& t) { registro.append({n, t}); });
        // A failed start leaves base empty, and the first test detects that through its check on
        // the address prefix.
        base = servidor.iniciar().value_or(QString());
    }
};

} // namespace

TEST(ServidorConversion3D, SoloEnElBucleLocalConLaClaveEnLaRuta)
{
    Servidor s;
    ASSERT_TRUE(s.base.startsWith(u"http://127.0.0.1:"_s)) << s.base.toStdString();
    const QString raiz = s.servidor.raiz();
    ASSERT_TRUE(s.base.startsWith(raiz));
    EXPECT_GE(s.base.size() - raiz.size(), 33); // la clave y la barra
    const Respuesta pagina = pedir("GET", s.base);
    EXPECT_EQ(pagina.estado, 200);
    EXPECT_EQ(pagina.cuerpo, (u"<p>"_s + s.base + u"</p>"_s).toUtf8());
    // Sin clave, con otra o con una a medias: 403, y nada llega al trabajo.
    const QString otra = raiz + QString(s.base.size() - raiz.size() - 1, u'0') + u"/"_s;
    // The four addresses are the bare root, a route with no key, a key of the right length made of
    // zeros, and the real key without its last character. chopped(2) removes the final slash and
    // that character, and the slash is then put back.
    for (const QString& sinClave :
         QStringList{raiz, raiz + u"entrada"_s, otra + u"entrada"_s, s.base.chopped(2) + u"/entrada"_s}) {
        EXPECT_EQ(pedir("GET", sinClave).estado, 403) << sinClave.toStdString();
    }
    EXPECT_EQ(pedir("POST", raiz + u"resultado"_s, "glb").estado, 403);
    EXPECT_EQ(pedir("POST", raiz + u"error"_s, "{}").estado, 403);
    EXPECT_EQ(pedir("POST", otra + u"progreso"_s, R"({"fase":"leyendo"})").estado, 403);
    // The rejected result, error and progress posts must leave no trace: the conversion is still
    // pending and no phase was reported.
    EXPECT_FALSE(s.servidor.cumplido());
    EXPECT_TRUE(s.fases.isEmpty());
}

// Solo las cabeceras, con un cuerpo anunciado que nunca se manda: la respuesta llega sin esperar el cuerpo.
QByteArray soloCabeceras(const QString& base, const QByteArray& metodo, const QString& ruta, qint64 largo)
{
    const QUrl url(base);
    QTcpSocket socket;
    // A plain socket is used because the request must declare a length and then send no body,
    // which a normal network request would not do.
    socket.connectToHost(url.host(), quint16(url.port()));
    EXPECT_TRUE(esperarQue([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(metodo + ' ' + ruta.toUtf8() +
                 " HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(largo) + "\r\n\r\n");
    QByteArray respuesta;
    // The reply may come in pieces, so they are accumulated until the blank line that ends the
    // headers. Only the status line is returned.
    EXPECT_TRUE(esperarQue([&] {
        respuesta += socket.readAll();
        return respuesta.contains("\r\n\r\n");
    }));
    return respuesta.left(respuesta.indexOf("\r\n"));
}

TEST(ServidorConversion3D, LaClaveYElTamanoSeMiranAntesDeRecibirElCuerpo)
{
    Servidor s;
    const QString raiz = QUrl(s.servidor.raiz()).path();
    const QString conClave = QUrl(s.base).path();
    const qint64 gigas = qint64(1024) * 1024 * 1024;
    // Without the key, a declared body of 1 GiB gets 403 and not 413, so the key is checked before
    // the size.
    EXPECT_EQ(soloCabeceras(s.base, "POST", raiz + u"resultado"_s, gigas), "HTTP/1.1 403 Forbidden");
    // With the key, the size decides: 2 MiB is too much for a progress report, and 1 MiB is too
    // much for a GET of the input.
    EXPECT_EQ(soloCabeceras(s.base, "POST", conClave + u"progreso"_s, 2 * 1024 * 1024),
              "HTTP/1.1 413 Payload Too Large");
    EXPECT_EQ(soloCabeceras(s.base, "GET", conClave + u"entrada"_s, 1024 * 1024),
              "HTTP/1.1 413 Payload Too Large");
    EXPECT_FALSE(s.servidor.cumplido());
}

TEST(ServidorConversion3D, RutasDeLaConversion)
{
    Servidor s;
    const Respuesta entrada = pedir("GET", s.base + u"entrada"_s);
    EXPECT_EQ(entrada.estado, 200);
    EXPECT_EQ(entrada.cuerpo, QByteArray(700 * 1024, 'g'));
    // The declared length must match the 700 × 1024 = 716800 bytes of the default input.
    EXPECT_EQ(entrada.largo, QByteArray::number(700 * 1024));
    EXPECT_EQ(pedir("POST", s.base + u"progreso"_s, R"({"fase":"comprimiendo"})").estado, 200);
    EXPECT_EQ(pedir("POST", s.base + u"progreso"_s, R"({"fase":"arrancando"})").estado, 200);
    // Both progress posts were answered with 200, but only "comprimiendo" reached the callback;
    // "arrancando" is accepted without being reported as a phase.
    EXPECT_EQ(s.fases, QList<FaseConversion>{FaseConversion::comprimiendo});
    EXPECT_EQ(pedir("POST", s.base + u"log"_s, R"({"nivel":"warn","texto":"ojo"})").estado, 200);
    EXPECT_EQ(s.registro, (QList<QPair<QString, QString>>{{u"warn"_s, u"ojo"_s}}));
    // Las bibliotecas, solo las de la lista.
    EXPECT_EQ(pedir("GET", s.base + u"web/three/build/three.module.js"_s).estado, 200);
    EXPECT_EQ(pedir("GET", s.base + u"web/three/package.json"_s).estado, 404);
    EXPECT_EQ(pedir("GET", s.base + u"web/../entrada.glb"_s).estado, 404);
    // A route answers only to its own method: progreso is not found with GET, and neither is the
    // page with POST.
    EXPECT_EQ(pedir("GET", s.base + u"progreso"_s).estado, 404);
    EXPECT_EQ(pedir("POST", s.base, "x").estado, 404);
    // The first outcome wins. The second result and the late error are still answered with 200,
    // yet the future keeps "GLB-1".
    EXPECT_EQ(pedir("POST", s.base + u"resultado"_s, "GLB-1").estado, 200);
    EXPECT_EQ(pedir("POST", s.base + u"resultado"_s, "GLB-2").estado, 200);
    EXPECT_EQ(pedir("POST", s.base + u"error"_s, R"({"fase":"x","error":"y"})").estado, 200);
    const ResultadoConversion r = esperar(s.servidor.resultado());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), "GLB-1");
}

// Un fallo al atender (la entrada ya no está) contesta 500 y el servidor sigue.
TEST(ServidorConversion3D, UnFalloAlAtenderContesta500)
{
    Servidor s;
    // The file disappears after the server has started, so the failure occurs while the request is
    // being served.
    ASSERT_TRUE(QFile::remove(s.entrada));
    EXPECT_EQ(pedir("GET", s.base + u"entrada"_s).estado, 500);
    // This second request shows that the server still answers after the 500. Its body is not JSON,
    // so the text itself becomes the detail of the final message.
    EXPECT_EQ(pedir("POST", s.base + u"error"_s, "no es JSON").estado, 200);
    const ResultadoConversion r = esperar(s.servidor.resultado());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().mensaje, u"No se pudo convertir el modelo: no es JSON"_s);
}

TEST(ServidorConversion3D, CerrarCortaLasConexiones)
{
    Servidor s;
    s.servidor.cerrar();
    EXPECT_FALSE(s.servidor.abierto());
    QNetworkAccessManager red;
    // The request is made by hand because pedir discards the network error, which is what matters
    // here: a closed server must refuse the connection, not answer with a status.
    QNetworkReply* r = red.get(QNetworkRequest(QUrl(s.base)));
    ASSERT_TRUE(esperarQue([&] { return r->isFinished(); }));
    EXPECT_EQ(r->error(), QNetworkReply::ConnectionRefusedError);
    delete r;
    // Closing twice must be harmless.
    s.servidor.cerrar();
}

// One row of the table: the body the page would post, the model size passed with it, and the
// message expected for the user. nombre becomes part of the test name, so it can hold only
// letters, digits and underscores and must be unique.
struct CasoError
{
    const char* nombre;
    QByteArray cuerpo;
    qint64 tamano;
    QString mensaje;
};

class ErrorLegible : public testing::TestWithParam<CasoError>
{
};

TEST_P(ErrorLegible, MensajeParaElUsuario)
{
    EXPECT_EQ(_errorLegible(GetParam().cuerpo, GetParam().tamano).mensaje, GetParam().mensaje);
}

namespace {
const QString demasiadoGrande =
    u"El modelo es demasiado grande para convertirlo dentro de la app. En Rhino, expórtalo a GLB (Archivo › "
    u"Exportar, formato .glb, con compresión Draco) y sube ese archivo: la app lo comprimirá igual."_s;
}

// The same error text can lead to different messages. A null error while "interpretando" counts as
// too large at 157286401 but as a file that does not open at 157286400, so the limit itself is
// still allowed. In "comprimiendo" the null gets the general message with the phase, and a body
// that is not JSON gets it without one. Expectations taken from errorNativoLegible tie these rows
// to the messages of the native errors instead of repeating their wording.
INSTANTIATE_TEST_SUITE_P(
    ServidorConversion3D, ErrorLegible,
    testing::Values(
        CasoError{"SinMallas", R"({"fase":"interpretando","error":"Error: SIN_MALLAS"})", 10,
                  errorNativoLegible(u"sin_mallas"_s, {}).mensaje},
        CasoError{"DiscoLleno", R"({"fase":"comprimiendo","error":"QuotaExceededError"})", 10,
                  errorNativoLegible(u"sin_espacio"_s, {}).mensaje},
        CasoError{"RangeError",
                  R"({"fase":"comprimiendo","error":"RangeError: Array buffer allocation failed"})", 10,
                  demasiadoGrande},
        CasoError{"ExcepcionDeRhino",
                  R"x({"fase":"interpretando","error":"excepción interna de rhino3dm (5)"})x", 10,
                  demasiadoGrande},
        CasoError{
            "NullEnUnRhinoGrande",
            R"({"fase":"interpretando","error":"TypeError: Cannot read properties of null"})", 157286401,
            u"El .3dm es demasiado grande para convertirlo dentro de la app (el conversor de Rhino tiene un "
            u"límite fijo de memoria). En Rhino, expórtalo a GLB (Archivo › Exportar, formato .glb, con "
            u"compresión Draco) y sube ese archivo: la app lo comprimirá igual."_s},
        CasoError{"NullEnUnRhinoDeLimite",
                  R"({"fase":"interpretando","error":"TypeError: Cannot read properties of null"})",
                  157286400, errorNativoLegible(u"no_abre"_s, {}).mensaje},
        CasoError{"NullEnOtraFase", R"({"fase":"comprimiendo","error":"null"})", 10,
                  u"No se pudo convertir el modelo (en la fase \"comprimiendo\"): null"_s},
        CasoError{"NoEsJson", "Se cayó Todo", 10, u"No se pudo convertir el modelo: Se cayó Todo"_s}),
    [](const testing::TestParamInfo<CasoError>& i) { return std::string(i.param.nombre); });
