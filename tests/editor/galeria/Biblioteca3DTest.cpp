// La biblioteca 3D contra el servidor local: subida de un GLB y de un glTF (rutas, tipos, caché, filas y
// miniatura), lo que el servidor niega a quien no es administrador (tabla y cubos), renombrar y retirar, un
// modelo retirado que se sigue descargando, los usos en diagramas publicados, una fila que no entra sin dejar
// objetos, una fila mal formada que se salta, los autores y la miniatura rehecha. Y lo puro: filas, UUID,
// la inserción del script, la búsqueda sin tildes, fechas, frases y columnas de la galería.

#include "ApoyoBackend.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Editor/Galeria/DialogoGaleria.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Vivo/Bibliotecas/Biblioteca3DRepositorio.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// Encodes a flat 64x40 image at a fixed quality, so the same colour gives the same bytes on every
// call. The tests rely on that: they compare a stored or cached thumbnail with a fresh call
// instead of keeping the original around.
QByteArray jpegDePrueba(QRgb color)
{
    QImage img(64, 40, QImage::Format_RGB32);
    img.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    return b;
}

// Only the first column of the first row comes back, as text. A query without rows gives an empty
// string, so comparing with "" cannot tell a missing row from an empty value.
std::string sql1(const std::string& consulta)
{
    const auto filas = BaseDatosPrueba::instancia().consultar(consulta);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

// The prefix goes into a LIKE pattern, so a whole object path also works and then counts that one
// object: 1 while it exists, 0 once deleted. count(*) returns a row even when nothing matches, so
// std::stoi has a number to read.
int contarObjetos(const std::string& cubo, const std::string& prefijo)
{
    return std::stoi(sql1("SELECT count(*) FROM storage.objects WHERE bucket_id = '" + cubo +
                          "' AND name LIKE '" + prefijo + "%'"));
}

// GET de una dirección pública: estado y cuerpo.
std::pair<int, QByteArray> bajar(const QString& url)
{
    // A new network manager with no session or added headers, so a 200 here means the address can
    // be read without signing in. If the wait runs out before any response arrives, the status
    // attribute is unset and the state returned is 0.
    QNetworkAccessManager red;
    QNetworkReply* r = red.get(QNetworkRequest(QUrl(url)));
    EXPECT_TRUE(esperarQue([&] { return r->isFinished(); }, 15000));
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray cuerpo = r->readAll();
    r->deleteLater();
    return {estado, cuerpo};
}

class Biblioteca3DServidor : public ::testing::Test
{
protected:
    // Leaves the caches and the model table empty before each test, which is why the tests can
    // assert exact list sizes. Stored objects are not cleared here, so the tests on buckets
    // compare with a count taken beforehand or look for one exact path.
    void SetUp() override
    {
        BibliotecaHtmlRepositorio::olvidarCaches();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(_miniaturas.path());
        admin = ApoyoBackend::clienteConSesion("admin3d@velmora.test", "Secreto-Admin3d1", "admin");
        usuario = ApoyoBackend::clienteConSesion("usuario3d@velmora.test", "Secreto-Usuario3d1");
        // An UPDATE that matches no row does nothing, so it has to follow the creation of the
        // admin session. The name set here is the author that the list test expects to read back.
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET nombre = 'Ana Admin' WHERE email = 'admin3d@velmora.test'");
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagrama_modelos3d");
        fotos = 0;
        // The second argument stands in for the real thumbnail renderer: it ignores its QString,
        // counts the call in fotos and returns a fixed blue JPEG. It captures this, so the
        // repository must not outlive the fixture.
        repo = std::make_unique<Biblioteca3DRepositorio>(
            admin.get(), [this](QString) -> QCoro::Task<std::optional<QByteArray>> {
                ++fotos;
                co_return jpegDePrueba(0xFF3366AA);
            });
    }
    void TearDown() override
    {
        // The repository goes first because it works on the admin client and its callback points
        // at the fixture. Next come the pending disk writes, and only then is the folder unset,
        // before the temporary directory is destroyed with the fixture.
        repo.reset();
        // Las copias en disco se escriben en segundo plano: antes de borrar su carpeta.
        QThreadPool::globalInstance()->waitForDone();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas({});
        BibliotecaHtmlRepositorio::olvidarCaches();
    }

    // Uploads a GLB that is expected to succeed. The length 8 is explicit because the bytes
    // contain NULs; without it QByteArray would stop at the first one and keep 5 bytes. A function
    // that returns a value cannot use ASSERT, so a failed upload is recorded and an empty model is
    // returned.
    Modelo3DBiblioteca subirBien(const QString& nombre,
                                 const QByteArray& bytes = QByteArray("glTF\x02\0\0\0", 8))
    {
        auto r = esperar(repo->subir(bytes, u"model/gltf-binary"_s, {}, u"glb"_s, nombre));
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().texto().toStdString());
        return r.ok() ? r.valor() : Modelo3DBiblioteca();
    }

    // Members are destroyed in reverse order, so the folder outlives everything else and both
    // clients outlive the repository that holds a raw pointer to one of them. Keep this order when
    // adding fields.
    QTemporaryDir _miniaturas;
    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<ClienteBackend> usuario;
    std::unique_ptr<Biblioteca3DRepositorio> repo;
    int fotos = 0;
};

TEST_F(Biblioteca3DServidor, SubeGlbYGltfConSusRutasTiposCacheFilasYMiniatura)
{
    const struct
    {
        const char16_t* extension;
        const char16_t* tipo;
        QByteArray bytes;
    } casos[] = {
        {u"glb", u"model/gltf-binary", QByteArray("glTF\x02\0\0\0binario", 14)},
        {u"gltf", u"model/gltf+json", QByteArray(R"({"asset":{"version":"2.0"}})")},
    };
    // The 4 that opens the third group is the UUID version, and the 8, 9, a or b that opens the
    // fourth is its variant. Upper-case digits are refused.
    const QRegularExpression uuid(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    for (const auto& c : casos) {
        const QString ext = QString::fromUtf16(c.extension);
        // Collects the progress messages as they arrive. The comparison below is with the whole
        // list, so an extra message, a missing one or the thumbnail notice before the upload
        // notice would all fail.
        QStringList avisos;
        auto r = esperar(repo->subir(
            c.bytes, QString::fromUtf16(c.tipo), [&](QString t) { avisos.append(t); }, ext,
            u"Enfriadora "_s + ext));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
        const Modelo3DBiblioteca& m = r.valor();
        EXPECT_TRUE(uuid.match(m.id()).hasMatch()) << m.id().toStdString();
        EXPECT_EQ(m.nombre(), u"Enfriadora "_s + ext);
        EXPECT_EQ(m.tamano(), c.bytes.size());
        EXPECT_EQ(m.creadoPor(), repo->uid());
        EXPECT_EQ(avisos, (QStringList{u"Subiendo «Enfriadora "_s + ext + u"»…"_s,
                                       u"Preparando la miniatura de «Enfriadora "_s + ext + u"»…"_s}));
        // The object is named after the row's id plus the extension passed to subir, as in
        // "biblioteca3d/<id>.glb". The same string is then checked in the row, in the public URL
        // and in the bucket, which have to agree for the model to be downloadable.
        const std::string ruta = "biblioteca3d/" + m.id().toStdString() + "." + ext.toStdString();
        EXPECT_EQ(
            sql1("SELECT ruta FROM public.diagrama_modelos3d WHERE id = '" + m.id().toStdString() + "'"),
            ruta);
        EXPECT_EQ(m.url(), admin->cubo(u"ge-enlaces"_s).urlPublica(QString::fromStdString(ruta)));
        EXPECT_EQ(sql1("SELECT metadata->>'mimetype' FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND "
                       "name = '" +
                       ruta + "'"),
                  QString::fromUtf16(c.tipo).toStdString());
        // Looks for 3600 anywhere in the stored value, so the rest of the cache directive can take
        // any form.
        EXPECT_NE(
            sql1("SELECT metadata->>'cacheControl' FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND "
                 "name = '" +
                 ruta + "'")
                .find("3600"),
            std::string::npos);
        const auto bajado = bajar(m.url());
        EXPECT_EQ(bajado.first, 200);
        EXPECT_EQ(bajado.second, c.bytes);
        // La miniatura: "biblioteca3d/<id>.v2.<ms>.jpg" en "diagrama-archivos", JPEG, y ya en memoria.
        ASSERT_TRUE(m.miniatura());
        // Thirteen digits is the length of a millisecond timestamp from 2001 until 2286. Having
        // the time in the name gives each rebuilt thumbnail a new path, so a copy cached under the
        // old path is never taken for the new image.
        EXPECT_TRUE(QRegularExpression(u"^biblioteca3d/"_s + m.id() + u"\\.v2\\.\\d{13}\\.jpg$"_s)
                        .match(*m.miniatura())
                        .hasMatch())
            << m.miniatura()->toStdString();
        EXPECT_EQ(
            sql1(
                "SELECT metadata->>'mimetype' FROM storage.objects WHERE bucket_id = 'diagrama-archivos' AND "
                "name = '" +
                m.miniatura()->toStdString() + "'"),
            "image/jpeg");
        // Reads memory only: the upload itself must have left the image there, so the gallery can
        // show a new model without downloading its thumbnail.
        EXPECT_EQ(BibliotecaHtmlRepositorio::miniaturaEnMemoria(*m.miniatura()), jpegDePrueba(0xFF3366AA));
    }
    // La lista: los dos, el último primero, con el nombre del autor.
    auto lista = esperar(repo->listar());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista->size(), 2);
    EXPECT_EQ(lista->at(0).nombre(), u"Enfriadora gltf"_s);
    EXPECT_EQ(lista->at(1).nombre(), u"Enfriadora glb"_s);
    // The row stores only the author's id in creado_por, and a model read from a row alone has no
    // author. The name therefore has to be added by listar, from the one SetUp wrote in usuarios.
    EXPECT_EQ(lista->at(0).autor(), u"Ana Admin"_s);
}

TEST_F(Biblioteca3DServidor, QuienNoEsAdministradorNoSubeNiPorLaTablaNiPorLosCubos)
{
    // This repository gets a working photo callback of its own, so the refusal below cannot be put
    // down to a missing thumbnail.
    Biblioteca3DRepositorio suyo(usuario.get(), [](QString) -> QCoro::Task<std::optional<QByteArray>> {
        co_return jpegDePrueba(0xFF00AA00);
    });
    EXPECT_FALSE(esperar(suyo.esAdmin()));
    EXPECT_TRUE(esperar(repo->esAdmin()));
    const int antes = contarObjetos("ge-enlaces", "biblioteca3d/");
    // A failed result is not enough: the object count must also be unchanged as soon as the call
    // returns, with no wait for a background cleanup.
    auto r = esperar(suyo.subir(QByteArray("glTF"), u"model/gltf-binary"_s, {}, u"glb"_s, u"Intruso"_s));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(contarObjetos("ge-enlaces", "biblioteca3d/"), antes);
    // Directo a los cubos, bajo "biblioteca3d/": negado.
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"model/gltf-binary"_s;
    // Goes round the repository and uses the user's client directly, so what is checked is the
    // server's own rule and not a check made in the application. The second attempt does the same
    // with the thumbnail bucket.
    EXPECT_FALSE(
        esperar(usuario->cubo(u"ge-enlaces"_s).subir(u"biblioteca3d/x.glb"_s, QByteArray("x"), o)).ok());
    o.tipoContenido = u"image/jpeg"_s;
    EXPECT_FALSE(
        esperar(usuario->cubo(u"diagrama-archivos"_s).subir(u"biblioteca3d/x.v2.1.jpg"_s, QByteArray("x"), o))
            .ok());
    // Las miniaturas de la biblioteca sí las lee: las ve en la galería.
    const auto m = subirBien(u"Visible"_s);
    ASSERT_TRUE(m.miniatura());
    auto bajada = esperar(usuario->cubo(u"diagrama-archivos"_s).descargar(*m.miniatura()));
    ASSERT_TRUE(bajada.ok()) << bajada.error().texto().toStdString();
    EXPECT_EQ(bajada.valor(), jpegDePrueba(0xFF3366AA));
    // Directo a la tabla: negado, también con un autor falso.
    const auto fila = json{
        {"id", nuevoUuid().toStdString()}, {"nombre", "Intruso"}, {"url", "http://x/y.glb"},
        {"ruta", "biblioteca3d/y.glb"},    {"tamano", 1},         {"creado_por", repo->uid()->toStdString()}};
    EXPECT_FALSE(esperar(usuario->desde(u"diagrama_modelos3d"_s).insertar(fila).ejecutar()).ok());
    // Asked through the database connection, not the user's client, so a row hidden from that user
    // would still be counted.
    EXPECT_EQ(sql1("SELECT count(*) FROM public.diagrama_modelos3d WHERE nombre = 'Intruso'"), "0");
    // Un administrador no puede poner otro autor: lo pone el servidor.
    auto propio = esperar(admin->desde(u"diagrama_modelos3d"_s)
                              .insertar(json{{"id", nuevoUuid().toStdString()},
                                             {"nombre", "Propio"},
                                             {"creado_por", suyo.uid()->toStdString()}})
                              .devolver(u"creado_por"_s)
                              .unico()
                              .ejecutar());
    ASSERT_TRUE(propio.ok());
    EXPECT_EQ(ApoyoBackend::texto(propio->datos, "creado_por"), repo->uid()->toStdString());
}

TEST_F(Biblioteca3DServidor, RenombrarYRetirarSoloElAdministradorYElRetiradoSigueCargando)
{
    const auto m = subirBien(u"Cámara"_s, QByteArray("glTF\x02\0\0\0cam", 11));
    // Built without a photo callback, which listing, renaming and retiring do not need.
    Biblioteca3DRepositorio suyo(usuario.get());
    EXPECT_FALSE(esperar(suyo.renombrar(m.id(), u"Otro"_s)).ok());
    EXPECT_FALSE(esperar(suyo.retirar(m.id())).ok());
    ASSERT_TRUE(esperar(repo->renombrar(m.id(), u"Cámara frigorífica"_s)).ok());
    auto lista = esperar(suyo.listar());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->at(0).nombre(), u"Cámara frigorífica"_s);

    ASSERT_TRUE(esperar(repo->retirar(m.id())).ok());
    // Both roles must get an empty list. An administrator does not see retired models in the
    // library either, although the row is still in the table.
    for (Biblioteca3DRepositorio* r : {repo.get(), &suyo}) {
        auto l = esperar(r->listar());
        ASSERT_TRUE(l.ok());
        EXPECT_TRUE(l->isEmpty());
    }
    // La fila, el archivo y la miniatura se quedan: un diagrama que lo usa lo sigue descargando.
    EXPECT_NE(
        sql1("SELECT retirado_en FROM public.diagrama_modelos3d WHERE id = '" + m.id().toStdString() + "'"),
        "");
    const auto bajado = bajar(m.url());
    EXPECT_EQ(bajado.first, 200);
    EXPECT_EQ(bajado.second, QByteArray("glTF\x02\0\0\0cam", 11));
    EXPECT_EQ(contarObjetos("diagrama-archivos", m.miniatura()->toStdString()), 1);
    // Quien no es administrador tampoco ve la fila retirada por la tabla.
    auto directa = esperar(usuario->desde(u"diagrama_modelos3d"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(directa.ok());
    EXPECT_TRUE(directa->datos.empty());
}

TEST_F(Biblioteca3DServidor, UsosCuentaLosDiagramasPublicadosQueLoTienen)
{
    const auto m = subirBien(u"Bomba"_s);
    const auto otro = subirBien(u"Válvula"_s);
    auto& db = BaseDatosPrueba::instancia();
    // Creates an installation and a link to it in one statement and returns the link's id, which
    // each diagram below needs for its enlace_id.
    const auto enlace = [&](const std::string& nombre) {
        return sql1("WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('" + nombre +
                    "') RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                    "SELECT id, '" +
                    nombre + "' FROM i RETURNING id");
    };
    // Usos A and B hold the URL in published content, one in "url" and the other in a nested
    // "modelo3D", so both count. Usos C has it only in borrador. Usos D has it with an extra x at
    // the end, so a search by prefix or substring would wrongly give 3 instead of 2.
    const std::string url = m.url().toStdString();
    const std::string elemento3d = R"({"tipo":"modelo3d","id":"a","url":")" + url + R"("})";
    // Uno con un elemento 3D; otro con la tarjeta dentro de un contenedor; uno solo en borrador; uno con
    // otro.
    db.ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" + enlace("Usos A") +
                R"(, '{"pantallas":[{"id":"p","elementos":[)" + elemento3d + "]}]}')");
    db.ejecutar(
        "INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" + enlace("Usos B") +
        R"(, '{"pantallas":[{"id":"p","elementos":[{"tipo":"contenedor","hijos":[{"tipo":"tarjeta","modelo3D":")" +
        url + R"("}]}]}]}'))");
    db.ejecutar("INSERT INTO public.diagramas (enlace_id, borrador) VALUES (" + enlace("Usos C") +
                R"(, '{"pantallas":[{"id":"p","elementos":[)" + elemento3d + "]}]}')");
    db.ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" + enlace("Usos D") +
                R"(, '{"pantallas":[{"id":"p","elementos":[{"tipo":"modelo3d","url":")" + url +
                R"(x"}]}]}'))");
    Biblioteca3DRepositorio suyo(usuario.get());
    auto n = esperar(suyo.usos(m.id()));
    ASSERT_TRUE(n.ok()) << n.error().texto().toStdString();
    EXPECT_EQ(n.valor(), 2);
    // The fallback of -1 keeps an error apart from a true zero: an unused model and an unknown id
    // must both succeed with 0.
    EXPECT_EQ(esperar(repo->usos(otro.id())).valorO(-1), 0);
    EXPECT_EQ(esperar(repo->usos(u"no-existe"_s)).valorO(-1), 0);
}

TEST_F(Biblioteca3DServidor, UnaFilaQueNoEntraNoDejaObjetos)
{
    auto& db = BaseDatosPrueba::instancia();
    // The trigger rejects the row at the moment of insertion, so the upload fails at its database
    // step, with the file and its thumbnail already stored.
    db.ejecutar("CREATE FUNCTION public.prueba_negar_modelo() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "RAISE EXCEPTION 'negado por la prueba'; END $$; "
                "CREATE TRIGGER prueba_negar_modelo BEFORE INSERT ON public.diagrama_modelos3d "
                "FOR EACH ROW EXECUTE FUNCTION public.prueba_negar_modelo();");
    // Removes the trigger when the test body ends, even if an assertion returns early; left in
    // place it would make every later upload fail. The trigger is dropped before the function
    // because it depends on it.
    struct Quitar
    {
        ~Quitar()
        {
            BaseDatosPrueba::instancia().ejecutar(
                "DROP TRIGGER prueba_negar_modelo ON public.diagrama_modelos3d; "
                "DROP FUNCTION public.prueba_negar_modelo();");
        }
    } quitar;
    const int modelos = contarObjetos("ge-enlaces", "biblioteca3d/");
    const int miniaturas = contarObjetos("diagrama-archivos", "biblioteca3d/");
    auto r = esperar(repo->subir(QByteArray("glTF"), u"model/gltf-binary"_s, {}, u"glb"_s, u"Huérfano"_s));
    EXPECT_FALSE(r.ok());
    // One photo taken shows that the upload got past the thumbnail step before failing, so there
    // really was something to clean up.
    EXPECT_EQ(fotos, 1);
    // Se borran en segundo plano: el archivo y su miniatura dejan de estar.
    EXPECT_TRUE(esperarQue([&] {
        return contarObjetos("ge-enlaces", "biblioteca3d/") == modelos &&
               contarObjetos("diagrama-archivos", "biblioteca3d/") == miniaturas;
    }));
}

TEST_F(Biblioteca3DServidor, UnaFilaMalFormadaSeSaltaYLasDemasSeListan)
{
    const auto buena = subirBien(u"Buena"_s);
    auto& db = BaseDatosPrueba::instancia();
    // El tamaño como texto: una fila que no se puede leer.
    db.ejecutar("ALTER TABLE public.diagrama_modelos3d ALTER COLUMN tamano TYPE text USING tamano::text");
    // Restores the column type on any exit from the test. A plain cast would fail on 'mucho', so
    // text that is not all digits becomes NULL. The schema is reloaded after this change as well
    // as after the first, so the server does not go on working with the old column type.
    struct Volver
    {
        ~Volver()
        {
            BaseDatosPrueba::instancia().ejecutar(
                "ALTER TABLE public.diagrama_modelos3d ALTER COLUMN tamano TYPE bigint USING "
                "(CASE WHEN tamano ~ '^[0-9]+$' THEN tamano::bigint END)");
            ServidorBackendPrueba::instancia().recargarEsquema();
        }
    } volver;
    ServidorBackendPrueba::instancia().recargarEsquema();
    // Dated one minute ahead, the bad row sorts first in a list that runs from newest to oldest.
    // The good row is then reached only if reading goes on after the failure.
    db.ejecutar("INSERT INTO public.diagrama_modelos3d (id, nombre, tamano, creado_en) VALUES "
                "('mala', 'Mala', 'mucho', now() + interval '1 minute')");
    // With the column as text, the good row's size would also arrive as a string and be rejected.
    // NULL is accepted and read as 0, which is what the last check expects.
    db.ejecutar("UPDATE public.diagrama_modelos3d SET tamano = NULL WHERE id = '" + buena.id().toStdString() +
                "'");
    auto l = esperar(repo->listar());
    ASSERT_TRUE(l.ok()) << l.error().texto().toStdString();
    QStringList nombres;
    for (const auto& m : l.valor())
        nombres.append(m.nombre());
    EXPECT_EQ(nombres, QStringList{u"Buena"_s});
    EXPECT_EQ(l->at(0).tamano(), 0);
}

TEST_F(Biblioteca3DServidor, RehacerLaMiniaturaCambiaLaFilaYBorraLaAnterior)
{
    const auto m = subirBien(u"Split"_s);
    ASSERT_TRUE(m.miniatura());
    // Returns the path of the new thumbnail. The row must already point to it when the call ends,
    // while the old object is deleted later, hence the wait further down.
    auto r = esperar(repo->rehacerMiniatura(m));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    ASSERT_TRUE(r.valor());
    EXPECT_NE(*r.valor(), *m.miniatura());
    EXPECT_EQ(
        sql1("SELECT miniatura FROM public.diagrama_modelos3d WHERE id = '" + m.id().toStdString() + "'"),
        r.valor()->toStdString());
    EXPECT_TRUE(
        esperarQue([&] { return contarObjetos("diagrama-archivos", m.miniatura()->toStdString()) == 0; }));
    EXPECT_EQ(contarObjetos("diagrama-archivos", r.valor()->toStdString()), 1);
    // Una imagen que no sale no cambia nada.
    Biblioteca3DRepositorio sinFoto(
        admin.get(), [](QString) -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; });
    // The result is a success holding an empty optional: having no image is not treated as an
    // error, and callers must check both levels.
    auto nada = esperar(sinFoto.rehacerMiniatura(m));
    ASSERT_TRUE(nada.ok());
    EXPECT_FALSE(nada.valor());
}

TEST_F(Biblioteca3DServidor, LasMiniaturasSalenDelDiscoSinDescargaYDeUnaSolaDescarga)
{
    const auto m = subirBien(u"Disco"_s);
    const QString ruta = *m.miniatura();
    // El disco se escribe en segundo plano.
    const QString fichero =
        QDir(_miniaturas.path()).filePath(BibliotecaHtmlRepositorio::ficheroMiniatura(ruta));
    // A new QFileInfo is built on each try because an existing one may keep the size it read
    // first.
    EXPECT_TRUE(esperarQue([&] { return QFileInfo(fichero).size() > 0; }));
    EXPECT_EQ(BibliotecaHtmlRepositorio::ficheroMiniatura(ruta), QString(ruta).replace(u'/', u'_'));
    // Emptying memory makes the next read depend on the disk copy. With the object deleted from
    // the bucket too, the image can come from nowhere else.
    BibliotecaHtmlRepositorio::olvidarCaches();
    // Sin el objeto en el servidor, la copia del disco basta.
    ASSERT_TRUE(esperar(admin->cubo(u"diagrama-archivos"_s).borrar({ruta})).ok());
    BibliotecaHtmlRepositorio html(usuario.get());
    EXPECT_EQ(esperar(html.miniatura(ruta)), jpegDePrueba(0xFF3366AA));
    // Sin disco ni objeto: nada; dos peticiones a la vez de una ruta que sí está esperan a la misma descarga.
    QFile::remove(fichero);
    // The read just made may have put the image back in memory, so deleting the file alone would
    // not be enough to reach the case with no source at all.
    BibliotecaHtmlRepositorio::olvidarCaches();
    EXPECT_FALSE(esperar(html.miniatura(ruta)));
    const auto otra = subirBien(u"Otra"_s);
    BibliotecaHtmlRepositorio::olvidarCaches();
    // Waiting before deleting matters: a write still queued could create the file again
    // afterwards, and the requests below would be answered from disk instead of by download.
    QThreadPool::globalInstance()->waitForDone();
    QFile::remove(
        QDir(_miniaturas.path()).filePath(BibliotecaHtmlRepositorio::ficheroMiniatura(*otra.miniatura())));
    // The outer optional is empty until the request finishes, and the inner one is empty when
    // there is no image. The wait looks only at the outer level.
    std::optional<std::optional<QByteArray>> a, b;
    // QCoro tasks start running when called, so both requests are under way before the event loop
    // gets to complete either. Both tasks are kept in variables until the results are in.
    auto ta = EsperarInterno::guardar(html.miniatura(*otra.miniatura()), &a);
    auto tb = EsperarInterno::guardar(html.miniatura(*otra.miniatura()), &b);
    ASSERT_TRUE(esperarQue([&] { return a && b; }));
    EXPECT_EQ(*a, jpegDePrueba(0xFF3366AA));
    EXPECT_EQ(*b, *a);
}

// ---- Lo puro ----

TEST(Modelo3DBiblioteca, FilasYSusTipos)
{
    // Absent and null fields take defaults, an empty miniatura counts as none, and 12.9 is cut to
    // 12. A value of the wrong type, such as a numeric id or a size given as "12", rejects the
    // whole row, and listar then skips it.
    const struct
    {
        const char* fila;
        bool ok;
        const char* nombre;
        std::optional<const char*> miniatura;
        qint64 tamano;
    } casos[] = {
        {R"({"id":"a","nombre":"N","url":"u","miniatura":"m.v2.1.jpg","tamano":12.9,"creado_por":"x"})", true,
         "N", "m.v2.1.jpg", 12},
        {R"({"id":"a","nombre":null,"miniatura":"","tamano":null,"creado_por":null})", true, "", std::nullopt,
         0},
        {R"({"id":"a"})", true, "", std::nullopt, 0},
        {R"({"id":7,"nombre":"N"})", false, "", std::nullopt, 0},
        {R"({"id":"a","miniatura":3})", false, "", std::nullopt, 0},
        {R"({"id":"a","tamano":"12"})", false, "", std::nullopt, 0},
        {R"({"id":"a","creado_por":{"x":1}})", false, "", std::nullopt, 0},
        {R"([1,2])", false, "", std::nullopt, 0},
    };
    for (const auto& c : casos) {
        const auto m = Modelo3DBiblioteca::desdeFila(json::parse(c.fila));
        ASSERT_EQ(m.ok(), c.ok) << c.fila;
        // A rejected row holds no model, so its fields must not be read.
        if (!c.ok)
            continue;
        EXPECT_EQ(m->nombre().toStdString(), c.nombre) << c.fila;
        EXPECT_EQ(m->miniatura(),
                  c.miniatura ? std::optional<QString>(QString::fromUtf8(*c.miniatura)) : std::nullopt);
        EXPECT_EQ(m->tamano(), c.tamano) << c.fila;
        EXPECT_FALSE(m->autor());
    }
    const auto fecha =
        Modelo3DBiblioteca::desdeFila(json::parse(R"({"id":"a","creado_en":"2025-12-05T10:00:00+00:00"})"));
    ASSERT_TRUE(fecha.ok());
    EXPECT_EQ(fecha->creadoEn().toUTC(), QDateTime(QDate(2025, 12, 5), QTime(10, 0), Qt::UTC));
}

TEST(BibliotecaHtml, UuidVersionCuatroDistintos)
{
    QSet<QString> vistos;
    const QRegularExpression forma(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    for (int i = 0; i < 2000; ++i) {
        const QString u = nuevoUuid();
        ASSERT_TRUE(forma.match(u).hasMatch()) << u.toStdString();
        vistos.insert(u);
    }
    EXPECT_EQ(vistos.size(), 2000);
}

TEST(BibliotecaHtml, ScriptAntesDelUltimoCierreDelCuerpo)
{
    // Covers tags in capitals, a text with two closing tags, where the script goes before the
    // second, and one with none, where it goes at the end. Lower-casing İ can yield two code
    // units, so a position found in a lower-cased copy of "İİ</body>" would be 4 instead of 2 and
    // split the tag.
    const std::pair<const char16_t*, const char16_t*> casos[] = {
        {u"<html><body>a</body></html>", u"<html><body>a<s></body></html>"},
        {u"<HTML><BODY>a</BODY></HTML>", u"<HTML><BODY>a<s></BODY></HTML>"},
        {u"<body>a</body>b</body>c", u"<body>a</body>b<s></body>c"},
        {u"<p>sin cuerpo</p>", u"<p>sin cuerpo</p><s>"},
        {u"İİ</body>", u"İİ<s></body>"},
    };
    for (const auto& [html, esperado] : casos)
        EXPECT_EQ(conScriptAlFinal(QString::fromUtf16(html), u"<s>"_s), QString::fromUtf16(esperado));
}

// A minimal gallery element holding just what search and the own-items filter look at: id, name,
// author and creator. The rest return empty values.
class ElementoPrueba final : public ElementoGaleria
{
public:
    ElementoPrueba(QString id, QString nombre, std::optional<QString> autor, std::optional<QString> creadoPor)
        : _id(std::move(id)), _nombre(std::move(nombre)), _autor(std::move(autor)),
          _creadoPor(std::move(creadoPor))
    {}
    QString id() const override { return _id; }
    QString nombre() const override { return _nombre; }
    std::optional<QString> miniatura() const override { return std::nullopt; }
    std::optional<QString> creadoPor() const override { return _creadoPor; }
    std::optional<QString> autor() const override { return _autor; }
    QDateTime creadoEn() const override { return {}; }
    qint64 tamano() const override { return 0; }
    ElementoGaleriaPtr conNombre(QString n) const override
    {
        return std::make_shared<ElementoPrueba>(_id, n, _autor, _creadoPor);
    }
    // Ignores the new thumbnail and returns a plain copy, since miniatura() is always empty here.
    ElementoGaleriaPtr conMiniatura(std::optional<QString>) const override
    {
        return std::make_shared<ElementoPrueba>(*this);
    }

private:
    QString _id, _nombre;
    std::optional<QString> _autor, _creadoPor;
};

TEST(Galeria, BusquedaSinTildesYFiltroMios)
{
    const QList<ElementoGaleriaPtr> todos = {
        std::make_shared<ElementoPrueba>(u"1"_s, u"Cámara frigorífica"_s, u"Íñigo"_s, u"yo"_s),
        std::make_shared<ElementoPrueba>(u"2"_s, u"Cuadro eléctrico"_s, std::nullopt, u"otro"_s),
        std::make_shared<ElementoPrueba>(u"3"_s, u"Caña de riego"_s, u"Luis"_s, std::nullopt),
        std::make_shared<ElementoPrueba>(u"4"_s, u"Cana"_s, u"Bea"_s, u"yo"_s),
    };
    // The expected ids are joined in order, so "14" checks both the selection and its order.
    // Accents are ignored but ñ is a letter of its own: "caña" finds only 3 and "cana" only 4, and
    // "inigo" does not find Íñigo. Authors are searched too, spaces at the ends are dropped, and
    // an element with no creator is never one's own.
    const struct
    {
        const char16_t* consulta;
        bool mios;
        const char* ids;
    } casos[] = {
        {u"camara", false, "1"}, {u"ELECTRICO", false, "2"}, {u"  caña ", false, "3"}, {u"cana", false, "4"},
        {u"inigo", false, ""},   {u"íñigo", false, "1"},     {u"", true, "14"},        {u"ca", true, "14"},
        {u"cuadro", true, ""},   {u"", false, "1234"},       {u"luis", false, "3"},
    };
    for (const auto& c : casos) {
        QString ids;
        for (const auto& e : visiblesGaleria(todos, QString::fromUtf16(c.consulta), c.mios, u"yo"_s))
            ids += e->id();
        EXPECT_EQ(ids.toStdString(), c.ids) << QString::fromUtf16(c.consulta).toStdString() << " " << c.mios;
    }
    // Lower-cases as well as removing accents and diaereses, and leaves ñ as it is.
    EXPECT_EQ(quitarTildesGaleria(u"ÁÀÄÉÈËÍÌÏÓÒÖÚÙÜÑ"_s), u"aaaeeeiiiooouuuñ"_s);
}

TEST(Galeria, FechasFrasesYColumnas)
{
    // Today is passed in, so the results do not depend on the clock. The year appears only when it
    // differs from today's: 30 September 2026 is months away and goes without it, while 24
    // December 2025, 76 days back, shows it.
    const QDate hoy(2026, 3, 10);
    EXPECT_EQ(fechaGaleria(QDateTime(QDate(2026, 3, 5), QTime(12, 0)), hoy), u"5 mar"_s);
    EXPECT_EQ(fechaGaleria(QDateTime(QDate(2026, 9, 30), QTime(12, 0)), hoy), u"30 sept"_s);
    EXPECT_EQ(fechaGaleria(QDateTime(QDate(2025, 12, 24), QTime(12, 0)), hoy), u"24 dic 2025"_s);
    // No value means the number of uses is unknown, and the sentence must not claim there are
    // none; that is kept for 0. One and several have separate sentences because the verb and the
    // noun change.
    EXPECT_EQ(frasUsosGaleria(std::nullopt), u"Los diagramas que ya lo usan lo seguirán viendo."_s);
    EXPECT_EQ(frasUsosGaleria(0), u"Ningún diagrama lo usa."_s);
    EXPECT_EQ(frasUsosGaleria(1), u"Lo usa 1 diagrama, que lo seguirá viendo."_s);
    EXPECT_EQ(frasUsosGaleria(7), u"Lo usan 7 diagramas, que lo seguirán viendo."_s);
    // The pairs fit one column per 240 of width, rounded down and kept between 1 and 6: 1012 gives
    // 4, 0 and 239 still give 1, and 3000 would give 12 but stops at 6.
    const std::pair<int, int> columnas[] = {{0, 1}, {239, 1}, {480, 2}, {1012, 4}, {1440, 6}, {3000, 6}};
    for (const auto& [ancho, n] : columnas)
        EXPECT_EQ(columnasGaleria(ancho), n) << ancho;
    EXPECT_EQ(ErrorGaleria{u"No se pudo subir el modelo"_s}.texto(),
              u"ErrorGaleria: No se pudo subir el modelo"_s);
}

} // namespace
