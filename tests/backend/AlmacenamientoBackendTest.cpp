// Almacenamiento a través del cliente y el servidor local: subir, descargar (pública, autenticada y
// firmada), listar, mover, copiar, borrar, derechos y nombres peligrosos. Los cubos de los diagramas
// solo los escribe un administrador: las cuentas que los usan aquí lo son.

#include "ApoyoBackend.h"
#include "NombreCaso.h"

#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>

#include <QCoroNetworkReply>

using namespace Qt::StringLiterals;
using namespace ApoyoBackend;

namespace AlmacenamientoBackendTest {

// Runs storage operations through a client against a local test server and checks the answers, the
// bytes stored and, for refused uploads, that no trace was left in the database or on disk. A
// typical test logs in an account of its own, takes a bucket with cubo, runs an operation to its
// end with esperar and reads ok, valor or error().estado. Links are fetched by a separate plain
// GET, which proves that they work without the client's credentials. The server, its clock and the
// database are reached through shared instances, so a test that moves the clock sets it back to 0
// before it ends.
struct Descarga
{
    int estado = 0;
    QByteArray cuerpo;
    QByteArray tipo;
};

// GET sin cabeceras de clave ni portador (como un navegador).
QCoro::Task<Descarga> obtener(QUrl url)
{
    // The manager must outlive the reply: being declared first, it is destroyed last. Both live in
    // the coroutine frame, as does the url, which is taken by value so that it survives the
    // suspension.
    QNetworkAccessManager red;
    std::unique_ptr<QNetworkReply> r(red.get(QNetworkRequest(url)));
    co_await r.get();
    // Without an HTTP answer the attribute is an invalid variant and toInt gives 0, so a failed
    // connection shows up as estado 0 and not as a status code. The body and header are copied out
    // before the reply is destroyed.
    co_return Descarga{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll(),
                       r->rawHeader("Content-Type")};
}

Descarga obtenerYa(const QString& url)
{
    // The links arrive percent-encoded already, so they are parsed as such: a "%20" in the text
    // remains one escape for a space.
    return esperar(obtener(QUrl::fromEncoded(url.toUtf8())));
}

// By default an upload onto an existing name is expected to fail with 409; tests that replace
// content pass true.
CuboAlmacenamiento::OpcionesSubida opcionesTexto(bool sobrescribir = false)
{
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"text/plain"_s;
    // 365 days of 86400 seconds; the listing test expects it back as "max-age=31536000".
    o.cacheSegundos = 31536000;
    o.sobrescribir = sobrescribir;
    return o;
}

std::vector<std::string> nombres(const nlohmann::ordered_json& lista)
{
    // Keeps the order of the list, because callers compare sorting as well as content. Each entry
    // needs a text "name": get throws if it is null or another type.
    std::vector<std::string> r;
    for (const auto& e : lista)
        r.push_back(e["name"].get<std::string>());
    return r;
}

// ¿Quedó algún "fuera…" en la carpeta de datos o junto a ella?
bool hayFuera(const QDir& datos)
{
    // The first two paths lie one and two levels above the data folder, where the walk below does
    // not reach.
    for (const auto* ruta : {"../fuera.txt", "../../fuera.txt", "fuera.txt"})
        if (QFileInfo::exists(datos.absoluteFilePath(QString::fromUtf8(ruta))))
            return true;
    // Hidden entries are included and folders count too. The whole path is searched for the word,
    // so the path of the data folder itself must not contain "fuera".
    QDirIterator it(datos.absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (it.next().contains(u"fuera"_s))
            return true;
    return false;
}

} // namespace AlmacenamientoBackendTest

using namespace AlmacenamientoBackendTest;

TEST(AlmacenamientoBackend, SubirYDescargarPublicaAutenticadaYFirmada)
{
    auto cliente = clienteConSesion("subir.alm@velmora.test", "Secreto-Subir1", "admin");
    auto publico = cliente->cubo(u"ge-enlaces"_s);
    // The name holds a space and an "ñ", so the upload, the public link and the returned path all
    // have to agree on the encoding.
    auto subido = esperar(publico.subir(u"diagramas/42/plano ñ.txt"_s, "hola público", opcionesTexto()));
    ASSERT_TRUE(subido.ok()) << subido.error().texto().toStdString();
    // The full path puts the bucket in front and gives the name decoded.
    EXPECT_EQ(subido.valor().rutaCompleta, u"ge-enlaces/diagramas/42/plano ñ.txt"_s);
    EXPECT_FALSE(subido.valor().id.isEmpty());

    // Sin sobrescribir, subir otra vez es 409; con sobrescribir, se reemplaza.
    auto otraVez = esperar(publico.subir(u"diagramas/42/plano ñ.txt"_s, "x", opcionesTexto()));
    ASSERT_FALSE(otraVez.ok());
    EXPECT_EQ(otraVez.error().estado, 409);
    ASSERT_TRUE(
        esperar(publico.subir(u"diagramas/42/plano ñ.txt"_s, "hola de nuevo", opcionesTexto(true))).ok());

    // urlPublica gets a path that is encoded beforehand. "/" is excluded from the encoding so that
    // the folders stay separate: the result is "diagramas/42/plano%20%C3%B1.txt".
    const auto url =
        publico.urlPublica(QString::fromUtf8(QUrl::toPercentEncoding(u"diagramas/42/plano ñ.txt"_s, "/")));
    EXPECT_TRUE(url.startsWith(ServidorBackendPrueba::instancia().url() +
                               u"/storage/v1/object/public/ge-enlaces/"_s));
    auto d = obtenerYa(url);
    EXPECT_EQ(d.estado, 200);
    // The body is that of the third upload, so the overwrite took effect and the "x" of the
    // refused one is not served.
    EXPECT_EQ(d.cuerpo, "hola de nuevo");
    // An exact comparison: a charset added to the type would fail here.
    EXPECT_EQ(d.tipo, "text/plain");

    auto privado = cliente->cubo(u"diagrama-archivos"_s);
    ASSERT_TRUE(esperar(privado.subir(u"botones/manual.pdf"_s, "%PDF-1.4 privado", opcionesTexto())).ok());
    auto autenticada = esperar(privado.descargar(u"botones/manual.pdf"_s));
    ASSERT_TRUE(autenticada.ok()) << autenticada.error().texto().toStdString();
    EXPECT_EQ(autenticada.valor(), "%PDF-1.4 privado");
    // The link lasts 60 seconds and carries a download name, which here equals the last part of
    // the object's path.
    auto firmada = esperar(privado.crearUrlFirmada(u"botones/manual.pdf"_s, 60, u"manual.pdf"_s));
    ASSERT_TRUE(firmada.ok()) << firmada.error().texto().toStdString();
    auto df = obtenerYa(firmada.valor());
    EXPECT_EQ(df.estado, 200);
    EXPECT_EQ(df.cuerpo, "%PDF-1.4 privado");
    // La firma vale solo para su objeto.
    auto otra = firmada.valor();
    // Including the "?" in the search limits the change to the end of the path; the signature and
    // the download name in the query stay as they were.
    otra.replace(u"manual.pdf?"_s, u"otro.pdf?"_s);
    // No otro.pdf was uploaded here, yet the answer is 400 and not the 404 of a missing object:
    // the signature is what fails.
    EXPECT_EQ(obtenerYa(otra).estado, 400);
}

// El servicio da la ruta firmada sin codificar: el cliente la codifica una sola vez.
TEST(AlmacenamientoBackend, UrlFirmadaDeNombreConEspaciosYEnesSeDescarga)
{
    auto cliente = clienteConSesion("firma.nombres.alm@velmora.test", "Secreto-Firma1", "admin");
    auto cubo = cliente->cubo(u"diagrama-archivos"_s);
    // Space, "ñ", "+" and "%" expose a wrong number of encodings. Encoded once, the space is "%20"
    // and the "%" is "%25"; a second pass would give "%2520" and "%2525", which name another
    // object.
    const QString nombre = u"botones/manual de uso ñandú (1)+2%.pdf"_s;
    ASSERT_TRUE(esperar(cubo.subir(nombre, "%PDF ñ", opcionesTexto())).ok());
    // The link is tried without a download name and with a non-ASCII one, since that name travels
    // in the query and needs its own encoding.
    for (const auto& descarga : {std::optional<QString>(), std::optional<QString>(u"manual ñ.pdf"_s)}) {
        auto firmada = esperar(cubo.crearUrlFirmada(nombre, 60, descarga));
        ASSERT_TRUE(firmada.ok()) << firmada.error().texto().toStdString();
        auto d = obtenerYa(firmada.valor());
        EXPECT_EQ(d.estado, 200) << d.cuerpo.toStdString();
        EXPECT_EQ(d.cuerpo, "%PDF ñ");
    }
}

TEST(AlmacenamientoBackend, UrlFirmadaCaducadaSeRechaza)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto cliente = clienteConSesion("caduca.alm@velmora.test", "Secreto-Caduca1", "admin");
    auto cubo = cliente->cubo(u"diagrama-archivos"_s);
    ASSERT_TRUE(esperar(cubo.subir(u"c/f.txt"_s, "f", opcionesTexto())).ok());
    auto firmada = esperar(cubo.crearUrlFirmada(u"c/f.txt"_s, 30));
    ASSERT_TRUE(firmada.ok());
    // 120 seconds is well past the 30 seconds the link is valid, so the test need not wait.
    servidor.desplazarReloj(120);
    auto d = obtenerYa(firmada.valor());
    // The clock goes back before the checks, so a failure in them cannot leave it shifted for
    // later tests.
    servidor.desplazarReloj(0);
    EXPECT_EQ(d.estado, 400);
    EXPECT_TRUE(d.cuerpo.contains("InvalidJWT")) << d.cuerpo.toStdString();
    // The same link works again with the clock restored, which shows that the 400 came from the
    // expiry and not from a badly built link.
    EXPECT_EQ(obtenerYa(firmada.valor()).estado, 200);
}

TEST(AlmacenamientoBackend, ListarConPrefijoYOrden)
{
    auto cliente = clienteConSesion("listar.alm@velmora.test", "Secreto-Listar1", "admin");
    auto cubo = cliente->cubo(u"diagrama-archivos"_s);
    // Each object's content is its own path, so the sizes are known: "l/a.txt" takes 7 bytes, the
    // size checked below.
    for (const auto& ruta : {u"l/b.txt"_s, u"l/a.txt"_s, u"l/sub/c.txt"_s, u"m/x.txt"_s})
        ASSERT_TRUE(esperar(cubo.subir(ruta, ruta.toUtf8(), opcionesTexto())).ok());
    auto lista = esperar(cubo.listar(u"l"_s, {}));
    ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
    // Folders come first, then files by name. "l/sub/c.txt" is reduced to its folder "sub", and
    // "m/x.txt" stays out because it is in another folder.
    EXPECT_EQ(nombres(lista.valor()), (std::vector<std::string>{"sub", "a.txt", "b.txt"}));
    // A folder is not a stored object, so it has no id.
    EXPECT_TRUE(lista.valor()[0]["id"].is_null());
    EXPECT_EQ(lista.valor()[1]["metadata"]["size"], 7);
    EXPECT_EQ(lista.valor()[1]["metadata"]["cacheControl"], "max-age=31536000");

    CuboAlmacenamiento::OpcionesListado desc;
    desc.ascendente = false;
    desc.limite = 2;
    // The trailing slash makes no difference to the prefix. Even in descending order the folder
    // goes first and counts towards the limit, so with a limit of 2 there is room for b.txt but
    // not for a.txt.
    auto inversa = esperar(cubo.listar(u"l/"_s, desc));
    ASSERT_TRUE(inversa.ok());
    EXPECT_EQ(nombres(inversa.valor()), (std::vector<std::string>{"sub", "b.txt"}));
    CuboAlmacenamiento::OpcionesListado porFecha;
    porFecha.columnaOrden = u"created_at"_s;
    porFecha.buscar = u"a"_s;
    // The search text narrows the folder's content: of "sub", "a.txt" and "b.txt", one name
    // contains an "a".
    auto buscada = esperar(cubo.listar(u"l"_s, porFecha));
    ASSERT_TRUE(buscada.ok());
    EXPECT_EQ(nombres(buscada.valor()), (std::vector<std::string>{"a.txt"}));
}

// El prefijo de un listado es una carpeta exacta: ni sus vecinas que empiezan igual ("p_1s", "p_10") ni las
// que solo casarían con el comodín ("pX1") entran, y una carpeta con comodines o letras fuera de ASCII en el
// nombre se lista entera.
TEST(AlmacenamientoBackend, ListarSoloLaCarpetaDelPrefijo)
{
    auto cliente = clienteConSesion("prefijo.alm@velmora.test", "Secreto-Prefijo1", "admin");
    auto cubo = cliente->cubo(u"diagrama-archivos"_s);
    // "_" and "%" are wildcards in SQL LIKE: unescaped, "p_1" would also match "pX1". The object
    // "p_1.txt" sits at the root, beside the folder "p_1", and must not be listed as part of it.
    for (const auto& ruta : {u"p_1/a.txt"_s, u"p_1/sub/b.txt"_s, u"p_1s/c.txt"_s, u"p_10/d.txt"_s,
                             u"pX1/e.txt"_s, u"p_1.txt"_s, u"p%ñ/f.txt"_s, u"p%ñ/g.txt"_s, u"p%ño/h.txt"_s})
        ASSERT_TRUE(esperar(cubo.subir(ruta, "x", opcionesTexto())).ok()) << ruta.toStdString();
    struct Caso
    {
        QString prefijo;
        std::vector<std::string> esperados;
    };
    // The last case is the start of several names but no folder: it gives an empty list, not an
    // error.
    const Caso casos[] = {
        {u"p_1"_s, {"sub", "a.txt"}},
        {u"p_1/sub/"_s, {"b.txt"}},
        {u"p_10"_s, {"d.txt"}},
        {u"p%ñ"_s, {"f.txt", "g.txt"}},
        {u"p_"_s, {}},
    };
    for (const auto& caso : casos) {
        auto lista = esperar(cubo.listar(caso.prefijo, {}));
        ASSERT_TRUE(lista.ok()) << caso.prefijo.toStdString();
        EXPECT_EQ(nombres(lista.valor()), caso.esperados) << caso.prefijo.toStdString();
    }
}

TEST(AlmacenamientoBackend, MoverCopiarYBorrar)
{
    auto cliente = clienteConSesion("mover.alm@velmora.test", "Secreto-Mover1", "admin");
    auto cubo = cliente->cubo(u"diagrama-archivos"_s);
    ASSERT_TRUE(esperar(cubo.subir(u"c1/a.pdf"_s, "A", opcionesTexto())).ok());
    ASSERT_TRUE(esperar(cubo.mover(u"c1/a.pdf"_s, u"papelera/7/a.pdf"_s)).ok());
    // A move leaves nothing under the old name; the next check finds the bytes under the new one.
    EXPECT_EQ(esperar(cubo.descargar(u"c1/a.pdf"_s)).error().estado, 404);
    EXPECT_EQ(esperar(cubo.descargar(u"papelera/7/a.pdf"_s)).valor(), "A");
    // The first move emptied this name, so a second one has no source and gives 404.
    auto faltaOrigen = esperar(cubo.mover(u"c1/a.pdf"_s, u"c1/b.pdf"_s));
    ASSERT_FALSE(faltaOrigen.ok());
    EXPECT_EQ(faltaOrigen.error().estado, 404);

    auto copia = esperar(cubo.copiar(u"papelera/7/a.pdf"_s, u"c1/a.pdf"_s));
    ASSERT_TRUE(copia.ok()) << copia.error().texto().toStdString();
    // copiar returns the path of the copy with the bucket in front, like rutaCompleta after an
    // upload.
    EXPECT_EQ(copia.valor(), u"diagrama-archivos/c1/a.pdf"_s);
    // The destination exists since the previous copy, so this one is a conflict; the original is
    // still there to be read, which rules out a 404.
    EXPECT_EQ(esperar(cubo.copiar(u"papelera/7/a.pdf"_s, u"c1/a.pdf"_s)).error().estado, 409);
    EXPECT_EQ(esperar(cubo.descargar(u"c1/a.pdf"_s)).valor(), "A");

    auto borrados = esperar(cubo.borrar({u"c1/a.pdf"_s, u"papelera/7/a.pdf"_s, u"no/existe.pdf"_s}));
    ASSERT_TRUE(borrados.ok());
    // The name that does not exist is skipped without failing the call: three names are sent and
    // two deleted objects come back.
    EXPECT_EQ(borrados.valor().size(), 2u);
    EXPECT_EQ(esperar(cubo.descargar(u"c1/a.pdf"_s)).error().estado, 404);
    // A folder exists through its objects: once the last one is gone, listing it succeeds and
    // returns nothing.
    EXPECT_TRUE(esperar(cubo.listar(u"c1"_s, {})).valor().empty());
}

// Un fichero que quedó en el disco sin su fila (borrada a mano en la base) no es un objeto: mover o copiar
// sobre su nombre funciona y deja los bytes nuevos.
TEST(AlmacenamientoBackend, MoverOCopiarSobreUnNombreSinFila)
{
    auto cliente = clienteConSesion("huerfano.alm@velmora.test", "Secreto-Huerfano1", "admin");
    auto cubo = cliente->cubo(u"diagrama-archivos"_s);
    const auto subida = opcionesTexto(true);
    for (const bool copiar : {false, true}) {
        SCOPED_TRACE(copiar ? "copiar" : "mover");
        const QString origen = copiar ? u"huerfano/c.txt"_s : u"huerfano/a.txt"_s;
        const QString destino = copiar ? u"huerfano/d.txt"_s : u"huerfano/b.txt"_s;
        ASSERT_TRUE(esperar(cubo.subir(destino, "viejo", subida)).ok());
        // Deleting the row directly in the database bypasses the service, so the bytes "viejo"
        // stay on disk under a name that no longer belongs to an object.
        BaseDatosPrueba::instancia().consultar(
            "DELETE FROM storage.objects WHERE bucket_id = 'diagrama-archivos' AND name = $1 RETURNING id",
            {destino.toStdString()});
        ASSERT_TRUE(esperar(cubo.subir(origen, "nuevo", subida)).ok());
        // If the leftover file counted as an object, the result would be a conflict, as when
        // copying onto an occupied name.
        const bool hecho =
            copiar ? esperar(cubo.copiar(origen, destino)).ok() : esperar(cubo.mover(origen, destino)).ok();
        EXPECT_TRUE(hecho);
        // valorO supplies an empty body if the download failed, so the comparison fails instead of
        // reading a value that is not there.
        EXPECT_EQ(esperar(cubo.descargar(destino)).valorO(QByteArray()), "nuevo");
        // After a move the source no longer exists; borrar accepts missing names, so the same
        // cleanup serves both rounds.
        ASSERT_TRUE(esperar(cubo.borrar({origen, destino})).ok());
    }
}

TEST(AlmacenamientoBackend, ObjetoPrivadoSinTokenSeRechaza)
{
    auto cliente = clienteConSesion("privado.alm@velmora.test", "Secreto-Privado1", "admin");
    ASSERT_TRUE(
        esperar(cliente->cubo(u"diagrama-archivos"_s).subir(u"p/secreto.txt"_s, "s", opcionesTexto())).ok());
    auto anonimo = nuevoCliente();
    auto r = esperar(anonimo->cubo(u"diagrama-archivos"_s).descargar(u"p/secreto.txt"_s));
    ASSERT_FALSE(r.ok());
    // Reading without a session gives the same 404 as a missing object, so the answer does not
    // reveal that it exists.
    EXPECT_EQ(r.error().estado, 404);
    // The public route does not serve this bucket, even for an object that exists, and answers
    // 400.
    EXPECT_EQ(obtenerYa(anonimo->cubo(u"diagrama-archivos"_s).urlPublica(u"p/secreto.txt"_s)).estado, 400);
    auto subir =
        esperar(anonimo->cubo(u"diagrama-archivos"_s).subir(u"p/anonimo.txt"_s, "a", opcionesTexto()));
    ASSERT_FALSE(subir.ok());
    // Unlike the read, a write without a session is refused openly with 403.
    EXPECT_EQ(subir.error().estado, 403);
}

TEST(AlmacenamientoBackend, AvatarSoloEnLaCarpetaPropia)
{
    // No "admin" role is given here: the rule under test is the one for ordinary accounts.
    auto cliente = clienteConSesion("avatar.alm@velmora.test", "Secreto-Avatar1");
    const auto id = cliente->auth()->sesionActual()->usuarioId();
    auto cubo = cliente->cubo(u"usuarios"_s);
    // The folder after "perfil/" must be the id of the user in the session; the next upload has
    // the same shape with another id and gets 403.
    EXPECT_TRUE(esperar(cubo.subir(u"perfil/"_s + id + u"/1_avatar.png"_s, "png", opcionesTexto())).ok());
    auto ajeno = esperar(
        cubo.subir(u"perfil/00000000-0000-0000-0000-000000000000/1_avatar.png"_s, "png", opcionesTexto()));
    ASSERT_FALSE(ajeno.ok());
    EXPECT_EQ(ajeno.error().estado, 403);
}

// The parameter is the object name as handed to the client, so its encoding is part of what is
// tested.
class NombresPeligrosos : public testing::TestWithParam<const char*>
{
};

TEST_P(NombresPeligrosos, SeRechazanYNoEscribenNada)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto cliente = clienteConSesion("nombres.alm@velmora.test", "Secreto-Nombres1", "admin");
    const QDir datos(servidor.carpetaDatos());
    auto r = esperar(cliente->cubo(u"diagrama-archivos"_s)
                         .subir(QString::fromUtf8(GetParam()), "intruso", opcionesTexto()));
    ASSERT_FALSE(r.ok());
    // The account is an administrator, so the refusal comes from the name and not from missing
    // rights: 400, not 403.
    EXPECT_EQ(r.error().estado, 400) << r.error().texto().toStdString();
    EXPECT_FALSE(hayFuera(datos));
    EXPECT_FALSE(QFileInfo::exists(datos.absoluteFilePath(u"fuera.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(datos.absoluteFilePath(u"diagrama-archivos/fuera.txt"_s)));
    // Counts rows in the whole table, so no other object with "fuera" in its name may be stored
    // when this runs. count(*) always gives one row, so reading the first cell works even when
    // nothing matches.
    EXPECT_EQ(BaseDatosPrueba::instancia()
                  .consultar("SELECT count(*) FROM storage.objects WHERE name LIKE '%fuera%'")
                  .at(0)
                  .at(0),
              "0");
}

// "../fuera.txt" climbs one level; "a/../../fuera.txt" goes down one and up two, ending at the
// same place. "a//fuera.txt" has an empty segment, and the last one uses the backslash, which is a
// separator on Windows.
INSTANTIATE_TEST_SUITE_P(AlmacenamientoBackend, NombresPeligrosos,
                         testing::Values("../fuera.txt", "a/../../fuera.txt", "a//fuera.txt",
                                         "a\\..\\fuera.txt"),
                         NombreCaso());

// Los mismos nombres escritos tal cual en la petición (sin que ninguna clase de URL los toque).
class NombresPeligrososCrudos : public testing::TestWithParam<const char*>
{
};

TEST_P(NombresPeligrososCrudos, SeRechazanYNoEscribenNada)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto cliente = clienteConSesion("crudos.alm@velmora.test", "Secreto-Crudos1", "admin");
    const QDir datos(servidor.carpetaDatos());
    const QUrl base(servidor.url());
    // A plain socket sends the path byte for byte; a URL class could normalise the dots or escapes
    // before they reach the server.
    QTcpSocket s;
    s.connectToHost(base.host(), static_cast<quint16>(base.port()));
    ASSERT_TRUE(s.waitForConnected(3000));
    // The key and the token are valid, which leaves the path as the reason for refusal.
    // Content-Length must match the body: "intruso" is 7 bytes, so a new body needs a new number.
    const QByteArray peticion =
        "POST /storage/v1/object/diagrama-archivos/" + QByteArray(GetParam()) +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + servidor.claveAnon().toUtf8() +
        "\r\nAuthorization: Bearer " + cliente->auth()->sesionActual()->tokenAcceso.toUtf8() +
        "\r\nContent-Type: text/plain\r\nContent-Length: 7\r\nConnection: close\r\n\r\nintruso";
    s.write(peticion);
    QByteArray respuesta;
    // Hasta tener cabeceras y el cuerpo entero (el servidor puede dejar la conexión abierta).
    while (s.waitForReadyRead(3000)) {
        respuesta += s.readAll();
        const auto fin = respuesta.indexOf("\r\n\r\n");
        // Header names ignore case, so the search uses a lowercase copy; its length is unchanged
        // and the position also holds in the original.
        const auto marca = respuesta.toLower().indexOf("content-length: ");
        // Requiring the mark to come before the blank line avoids taking the same text from the
        // body, and waits while the headers are incomplete.
        if (fin >= 0 && marca >= 0 && marca < fin) {
            // 16 is the length of "content-length: ". With the mark at 100 and the line end at
            // 118, the number starts at 116 and has 118 - 100 - 16 = 2 digits.
            const auto longitud =
                respuesta.mid(marca + 16, respuesta.indexOf("\r\n", marca) - marca - 16).toLongLong();
            // The 4 is the blank line that ends the headers. With fin at 120 and a length of 42,
            // reading stops once 166 bytes have arrived.
            if (respuesta.size() - fin - 4 >= longitud)
                break;
        }
    }
    EXPECT_TRUE(respuesta.startsWith("HTTP/1.1 400")) << respuesta.toStdString();
    EXPECT_FALSE(respuesta.contains("\"Key\"")) << respuesta.toStdString();
    EXPECT_FALSE(hayFuera(datos));
    EXPECT_FALSE(QFileInfo::exists(datos.absoluteFilePath(u"fuera.txt"_s)));
    EXPECT_EQ(BaseDatosPrueba::instancia()
                  .consultar("SELECT count(*) FROM storage.objects WHERE name LIKE '%fuera%'")
                  .at(0)
                  .at(0),
              "0");
}

// Decoded, "%2E" is a dot, "%2F" a slash, "%00" a null and "%0A" a line break.
// "%2E%2E%2Ffuera.txt" thus becomes "../fuera.txt" and "%2Fetc%2Ffuera.txt" an absolute path,
// which a check made before decoding would not notice.
INSTANTIATE_TEST_SUITE_P(AlmacenamientoBackend, NombresPeligrososCrudos,
                         testing::Values("a/%2E%2E/%2E%2E/fuera.txt", "%2E%2E%2Ffuera.txt", "a/./fuera.txt",
                                         "a/fuera.txt%00.png", "%2Fetc%2Ffuera.txt", "a/%0Afuera.txt"),
                         NombreCaso());

namespace AlmacenamientoBackendTest {

// Bytes de todos los valores, en un orden que no se repite en cada bloque.
QByteArray bytesDePrueba(int n)
{
    // Left uninitialised because the loop writes every position.
    QByteArray b(n, Qt::Uninitialized);
    // State of a 32-bit xorshift generator. It must not be zero, since zero would yield only
    // zeros; being fixed, it gives the same bytes in every run.
    quint32 x = 2463534242u;
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x & 0xff);
    }
    return b;
}

struct CasoTokenCaducado
{
    // Becomes part of the test name and of the account's address, so it must be unique among the
    // cases and made of letters or digits.
    const char* nombre;
    // Hace la operación con el token ya caducado para el servidor; el texto vacío es éxito.
    std::function<std::string(const CuboAlmacenamiento&)> operacion;
};

// GoogleTest finds this function through the namespace of the type; without it, failure messages
// would show the raw bytes of the struct.
void PrintTo(const CasoTokenCaducado& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class ConTokenCaducado : public testing::TestWithParam<CasoTokenCaducado>
{
};

// Turns any kind of result into the text operacion must return: empty on success, the error
// otherwise.
template <typename T> std::string fallo(const ResultadoBackend<T>& r)
{
    return r.ok() ? std::string() : r.error().texto().toStdString();
}

} // namespace AlmacenamientoBackendTest

TEST_P(ConTokenCaducado, RefrescaUnaVezYRepiteLaPeticion)
{
    const auto& caso = GetParam();
    auto& servidor = ServidorBackendPrueba::instancia();
    auto cliente = clienteConSesion(std::string("caducado.") + caso.nombre + "@velmora.test",
                                    "Secreto-Caducado1", "admin");
    auto cubo = cliente->cubo(u"diagrama-archivos"_s);
    // Stored while the token is still valid, as material for the cases that read, sign or move. It
    // does not overwrite, so the name must be free when each case starts.
    ASSERT_TRUE(esperar(cubo.subir(u"previo/a.txt"_s, "previo", opcionesTexto())).ok());
    const QString tokenViejo = cliente->auth()->sesionActual()->tokenAcceso;
    // Created after the login, so the session change of the login itself is not counted.
    QSignalSpy eventos(cliente->auth(), &AuthBackend::cambioSesion);
    servidor.desplazarReloj(2 * 3600);
    // The outcome is kept as text, and the checks that follow are EXPECT, which do not leave the
    // test: the clock is restored at the end even if one fails.
    const std::string error = caso.operacion(cubo);
    EXPECT_EQ(error, "");
    // One refresh is enough even for cases with several requests, such as upload and download: the
    // later ones must already use the new token.
    EXPECT_EQ(refrescos(eventos), 1);
    EXPECT_NE(cliente->auth()->sesionActual()->tokenAcceso, tokenViejo);
    servidor.desplazarReloj(0);
}

INSTANTIATE_TEST_SUITE_P(
    AlmacenamientoBackend, ConTokenCaducado,
    testing::Values(CasoTokenCaducado{"subir",
                                      [](const CuboAlmacenamiento& cubo) -> std::string {
                                          // Un cuerpo grande y binario: el reintento debe reenviarlo entero.
                                          const QByteArray datos = bytesDePrueba(3 * 1024 * 1024 + 17);
                                          CuboAlmacenamiento::OpcionesSubida o;
                                          o.tipoContenido = u"application/octet-stream"_s;
                                          auto r = esperar(cubo.subir(u"nuevo/grande.bin"_s, datos, o));
                                          if (!r.ok())
                                              return fallo(r);
                                          // Reading the object back shows that the repeated
                                          // request carried the whole body: 3 * 1024 * 1024 + 17
                                          // is 3145745 bytes, a size that does not fall on a round
                                          // block.
                                          auto d = esperar(cubo.descargar(u"nuevo/grande.bin"_s));
                                          if (!d.ok())
                                              return fallo(d);
                                          return d.valor() == datos
                                                     ? ""
                                                     : "los bytes guardados no son los enviados";
                                      }},
                    CasoTokenCaducado{"descargar",
                                      [](const CuboAlmacenamiento& cubo) -> std::string {
                                          // Unexpected content is returned as the error text, so
                                          // the failure message shows what was read.
                                          auto d = esperar(cubo.descargar(u"previo/a.txt"_s));
                                          return !d.ok()                 ? fallo(d)
                                                 : d.valor() == "previo" ? ""
                                                                         : d.valor().toStdString();
                                      }},
                    CasoTokenCaducado{"listar",
                                      [](const CuboAlmacenamiento& cubo) -> std::string {
                                          auto l = esperar(cubo.listar(u"previo"_s, {}));
                                          return !l.ok() ? fallo(l)
                                                 : nombres(l.valor()) == std::vector<std::string>{"a.txt"}
                                                     ? ""
                                                     : l.valor().dump();
                                      }},
                    CasoTokenCaducado{"firmar",
                                      [](const CuboAlmacenamiento& cubo) -> std::string {
                                          auto f = esperar(cubo.crearUrlFirmada(u"previo/a.txt"_s, 60));
                                          if (!f.ok())
                                              return fallo(f);
                                          // Fetched while the clock is still shifted: the link was
                                          // signed after the shift, so its 60 seconds count from
                                          // the server's present time. This GET carries no token
                                          // and cannot cause another refresh.
                                          auto d = obtenerYa(f.valor());
                                          return d.cuerpo == "previo" ? "" : d.cuerpo.toStdString();
                                      }},
                    CasoTokenCaducado{"mover",
                                      [](const CuboAlmacenamiento& cubo) -> std::string {
                                          return fallo(
                                              esperar(cubo.mover(u"previo/a.txt"_s, u"movido/a.txt"_s)));
                                      }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AlmacenamientoBackend, TokenCaducadoConRefrescoRechazadoNoSeRepiteNiEscribe)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto cliente = clienteConSesion("revocada.alm@velmora.test", "Secreto-Revocada1", "admin");
    // Otro dispositivo cierra todas las sesiones: el refresco ya no vale.
    auto otro = nuevoCliente();
    ASSERT_TRUE(esperar(otro->auth()->iniciarSesionConContrasena(u"revocada.alm@velmora.test"_s,
                                                                 u"Secreto-Revocada1"_s))
                    .ok());
    // The global scope also ends the session of the first client, which still keeps its tokens
    // locally and learns of it when it tries to refresh.
    ASSERT_TRUE(esperar(otro->auth()->cerrarSesion(AlcanceCierre::Global)).ok());
    QSignalSpy eventos(cliente->auth(), &AuthBackend::cambioSesion);
    servidor.desplazarReloj(2 * 3600);
    auto r = esperar(cliente->cubo(u"diagrama-archivos"_s).subir(u"revocada/a.txt"_s, "a", opcionesTexto()));
    // Restored before the ASSERTs, which would leave the test at once if they failed.
    servidor.desplazarReloj(0);
    ASSERT_FALSE(r.ok());
    // The caller receives the server's refusal of the expired token, the same code as for an
    // expired link.
    EXPECT_EQ(r.error().codigo, u"InvalidJWT"_s);
    EXPECT_EQ(r.error().estado, 400);
    // ASSERT and not EXPECT, because the next line reads the first event. The single event is the
    // closing of the session: no refresh is announced.
    ASSERT_EQ(eventos.count(), 1);
    EXPECT_EQ(eventos[0][0].value<EventoAuth>(), EventoAuth::SesionCerrada);
    // The client drops its local session after the rejected refresh, so the user has to log in
    // again.
    EXPECT_FALSE(cliente->auth()->sesionActual().has_value());
    EXPECT_EQ(BaseDatosPrueba::instancia()
                  .consultar("SELECT count(*) FROM storage.objects WHERE name = 'revocada/a.txt'")
                  .at(0)
                  .at(0),
              "0");
}
