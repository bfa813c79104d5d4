// La biblioteca HTML y los simuladores contra el servidor local: la subida de una página (ruta, tipo, fila,
// miniatura, caché de páginas), lo que se niega a quien no es administrador (tablas y cubo), renombrar,
// retirar y usos, la caché de 12 páginas, la carpeta de miniaturas que no pasa de su límite, y una versión
// nueva de un simulador cuya subida falla (la vieja sigue) y la que sale bien (la vieja se borra después).
// Y lo puro: filas, nombres de archivo, la búsqueda sin tildes, grupos, columnas y sugerencias.

#include "ApoyoBackend.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Simuladores/CatalogoSimuladores.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresRepositorio.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/Bibliotecas/FuncionesHtml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace BibliotecaHtmlPrueba {

// Encodes a plain 48 by 30 image in memory. The tests call it twice with one colour and compare
// the bytes, so the result must depend on the colour alone.
QByteArray jpeg(QRgb color)
{
    QImage img(48, 30, QImage::Format_RGB32);
    img.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    return b;
}

// Gives the first column of the first row as text, which is why counts are compared with "1" or
// "0". A query without rows gives an empty text, the same as an empty value.
std::string sql1(const std::string& consulta)
{
    const auto filas = BaseDatosPrueba::instancia().consultar(consulta);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

// count(*) returns a row even when nothing matches, so std::stoi gets a number and not the empty
// text of sql1, on which it would throw.
int contarObjetos(const std::string& nombre)
{
    return std::stoi(
        sql1("SELECT count(*) FROM storage.objects WHERE bucket_id = 'diagrama-archivos' AND name = '" +
             nombre + "'"));
}

// Runs the repositories against the local server with two sessions, one admin and one ordinary
// user. Page cache, thumbnail folder and disk limit are static in BibliotecaHtmlRepositorio, so
// they outlive a test and have to be set and undone around each one.
class BibliotecaHtmlServidor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BibliotecaHtmlRepositorio::olvidarCaches();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(_miniaturas.path());
        admin = ApoyoBackend::clienteConSesion("adminhtml@velmora.test", "Secreto-AdminHtml1", "admin");
        usuario = ApoyoBackend::clienteConSesion("usuariohtml@velmora.test", "Secreto-UsuarioHtml1");
        // The spaces around the name are deliberate: the first test expects the author trimmed. An
        // UPDATE only touches existing rows, so it comes after the sign-in of that account.
        BaseDatosPrueba::instancia().ejecutar(
            "UPDATE public.usuarios SET nombre = '  Eva Admin ' WHERE email = 'adminhtml@velmora.test'");
        // Tests count rows and expect exact list sizes, so both tables start empty. The objects in
        // the bucket are not removed here.
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.diagrama_htmls; DELETE FROM public.simuladores");
        repo = std::make_unique<BibliotecaHtmlRepositorio>(admin.get());
    }
    void TearDown() override
    {
        // The order matters: first the repository goes, then the pool finishes its pending
        // thumbnail writes, and only then is the folder changed. Otherwise a late write could run
        // with the settings of the next test.
        repo.reset();
        QThreadPool::globalInstance()->waitForDone();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas({});
        // Undoes the 45 KB limit that one test sets, which would otherwise carry over to the
        // following ones.
        BibliotecaHtmlRepositorio::fijarLimiteDisco(0);
        BibliotecaHtmlRepositorio::olvidarCaches();
    }

    // Uploads as admin and expects success. It returns a value, so it cannot use ASSERT; on
    // failure it records the error and returns an empty HtmlBiblioteca, and the calling test goes
    // on.
    HtmlBiblioteca subirBien(const QString& nombre, const QByteArray& html,
                             std::optional<QByteArray> miniatura = std::nullopt)
    {
        auto r = esperar(repo->subir(html, miniatura, nombre));
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().texto().toStdString());
        return r.ok() ? r.valor() : HtmlBiblioteca();
    }

    // Members are destroyed in reverse order, so the folder, declared first, is deleted last. In
    // the same way repo goes before admin, whose raw pointer it was given.
    QTemporaryDir _miniaturas;
    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<ClienteBackend> usuario;
    std::unique_ptr<BibliotecaHtmlRepositorio> repo;
};

TEST_F(BibliotecaHtmlServidor, SubeLaPaginaConSuRutaFilaMiniaturaYCacheYLaListaConSuAutor)
{
    const QByteArray html("<html><body>Enfriadora ñ</body></html>");
    const auto p = subirBien(u"Panel enfriadora"_s, html, jpeg(0xFF2266AA));
    EXPECT_EQ(p.ruta(), u"biblioteca/"_s + p.id() + u".html"_s);
    // The size is in bytes, not characters: the ñ takes two in UTF-8, so this page of 38
    // characters counts 39.
    EXPECT_EQ(p.tamano(), html.size());
    EXPECT_EQ(p.creadoPor(), repo->uid());
    ASSERT_TRUE(p.miniatura());
    // Only the start and the end of the thumbnail's path are fixed: the id, the mark v2 and the
    // extension. What lies between is left open.
    EXPECT_TRUE(p.miniatura()->startsWith(u"biblioteca/"_s + p.id() + u".v2."_s))
        << p.miniatura()->toStdString();
    EXPECT_TRUE(p.miniatura()->endsWith(u".jpg"_s));
    EXPECT_EQ(sql1("SELECT metadata->>'mimetype' FROM storage.objects WHERE name = '" +
                   p.ruta().toStdString() + "'"),
              "text/html");
    // Lo subido queda en la caché: se ve sin descargar.
    EXPECT_EQ(BibliotecaHtmlRepositorio::bytesEnMemoria(p.ruta()), std::optional<QByteArray>(html));
    // The thumbnail enters its own memory cache on upload, under its path in the bucket.
    EXPECT_EQ(BibliotecaHtmlRepositorio::miniaturaEnMemoria(*p.miniatura()),
              std::optional<QByteArray>(jpeg(0xFF2266AA)));

    // El administrador ve quién la subió (el nombre, recortado); cualquier usuario la ve en la lista.
    auto suya = esperar(repo->listar());
    ASSERT_TRUE(suya.ok()) << suya.error().texto().toStdString();
    ASSERT_EQ(suya->size(), 1);
    EXPECT_EQ(suya->at(0).autor(), std::optional<QString>(u"Eva Admin"_s));
    BibliotecaHtmlRepositorio suyo(usuario.get());
    auto lista = esperar(suyo.listar());
    ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->at(0).nombre(), u"Panel enfriadora"_s);
    // Quien no es administrador baja la página (la ven todos los diagramas) con su propio cliente.
    BibliotecaHtmlRepositorio::olvidarCaches();
    // The caches are shared by all repositories, so without clearing them the user would get the
    // bytes the admin's upload left in memory and the download with his own session would go
    // untested.
    auto bajada = esperar(suyo.bytes(p.ruta()));
    ASSERT_TRUE(bajada.ok()) << bajada.error().texto().toStdString();
    EXPECT_EQ(bajada.valor(), html);
}

TEST_F(BibliotecaHtmlServidor, QuienNoEsAdministradorNoEscribeNiTablasNiCubo)
{
    const auto p = subirBien(u"Propia"_s, QByteArray("<p>a</p>"));
    BibliotecaHtmlRepositorio suyo(usuario.get());
    EXPECT_FALSE(esperar(suyo.esAdmin()));
    EXPECT_FALSE(esperar(suyo.subir(QByteArray("<p>x</p>"), std::nullopt, u"Intrusa"_s)).ok());
    EXPECT_FALSE(esperar(suyo.renombrar(p.id(), u"Otra"_s)).ok());
    EXPECT_FALSE(esperar(suyo.retirar(p.id())).ok());
    CuboAlmacenamiento::OpcionesSubida o;
    o.tipoContenido = u"text/html"_s;
    // With overwriting allowed, a refusal on the existing path cannot come from the name being
    // taken; it has to come from the user's lack of permission.
    o.sobrescribir = true;
    auto cubo = usuario->cubo(u"diagrama-archivos"_s);
    // Three different situations: a page that exists, a new one in the same folder, and the folder
    // of the simulators.
    for (const QString& ruta : {p.ruta(), u"biblioteca/nueva.html"_s, u"simuladores/s.v1.a.html"_s})
        EXPECT_FALSE(esperar(cubo.subir(ruta, QByteArray("<p>pisada</p>"), o)).ok()) << ruta.toStdString();
    SimuladoresRepositorio sims(usuario.get());
    EXPECT_FALSE(esperar(sims.subir(QByteArray("<p>s</p>"), {}, {}, std::nullopt, u"S"_s)).ok());
    // Goes straight to the tables with the user's client, past the checks a repository could make,
    // so the refusal has to come from the server.
    const auto fila = json{{"id", "x"}, {"nombre", "Intruso"}, {"ruta", "simuladores/x.v1.html"}};
    EXPECT_FALSE(esperar(usuario->desde(u"simuladores"_s).insertar(fila).ejecutar()).ok());
    EXPECT_FALSE(esperar(usuario->desde(u"diagrama_htmls"_s).insertar(fila).ejecutar()).ok());
    // These counts are read through the database connection, not through the user's client, so
    // they show what is really stored: just the admin's page, with its name unchanged.
    EXPECT_EQ(sql1("SELECT count(*) FROM public.diagrama_htmls"), "1");
    EXPECT_EQ(sql1("SELECT count(*) FROM public.simuladores"), "0");
    EXPECT_EQ(sql1("SELECT nombre FROM public.diagrama_htmls"), "Propia");
    // Y la página sigue como estaba.
    BibliotecaHtmlRepositorio::olvidarCaches();
    // valorO gives the fallback if the download fails, so both a failed download and changed
    // content would break this comparison.
    EXPECT_EQ(esperar(suyo.bytes(p.ruta())).valorO(QByteArray()), QByteArray("<p>a</p>"));
}

TEST_F(BibliotecaHtmlServidor, RenombrarRetirarYUsosEnDiagramasPublicados)
{
    const auto p = subirBien(u"Bomba"_s, QByteArray("<p>b</p>"));
    const auto otra = subirBien(u"Otra"_s, QByteArray("<p>o</p>"));
    ASSERT_TRUE(esperar(repo->renombrar(p.id(), u"Bomba de calor"_s)).ok());
    auto& db = BaseDatosPrueba::instancia();
    // Creates an installation and its link in a single statement and returns the link's id. Each
    // diagram below gets its own link.
    const auto enlace = [&](const std::string& nombre) {
        return sql1("WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('" + nombre +
                    "') RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                    "SELECT id, '" +
                    nombre + "' FROM i RETURNING id");
    };
    // A diagram refers to the page by its path in the bucket, not by its id, although usos() is
    // asked with the id.
    const std::string elemento = R"({"tipo":"html","id":"h","ruta":")" + p.ruta().toStdString() + R"("})";
    db.ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" + enlace("Html A") +
                R"(, '{"pantallas":[{"id":"p","elementos":[)" + elemento + "]}]}')");
    // Same element, but stored in borrador instead of contenido. It must not count, so the
    // expected number of uses is 1 and not 2.
    db.ejecutar("INSERT INTO public.diagramas (enlace_id, borrador) VALUES (" + enlace("Html B") +
                R"(, '{"pantallas":[{"id":"p","elementos":[)" + elemento + "]}]}')");
    BibliotecaHtmlRepositorio suyo(usuario.get());
    // The fallback -1 keeps a failed query apart from a true count of zero.
    EXPECT_EQ(esperar(suyo.usos(p.id())).valorO(-1), 1);
    EXPECT_EQ(esperar(suyo.usos(otra.id())).valorO(-1), 0);
    ASSERT_TRUE(esperar(repo->retirar(p.id())).ok());
    auto lista = esperar(suyo.listar());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->at(0).id(), otra.id());
    // Retirada sigue en uso y se sigue bajando.
    EXPECT_EQ(esperar(suyo.usos(p.id())).valorO(-1), 1);
    BibliotecaHtmlRepositorio::olvidarCaches();
    EXPECT_EQ(esperar(suyo.bytes(p.ruta())).valorO(QByteArray()), QByteArray("<p>b</p>"));
    // Retiring takes the page off the list but keeps its row and its object, since published
    // diagrams still load it. The row also shows that the renaming was stored.
    EXPECT_EQ(sql1("SELECT nombre FROM public.diagrama_htmls WHERE id = '" + p.id().toStdString() + "'"),
              "Bomba de calor");
}

TEST_F(BibliotecaHtmlServidor, LaCacheGuardaLasDoceUltimasPaginasYUnaUsadaSeQueda)
{
    QList<HtmlBiblioteca> paginas;
    for (int i = 0; i < 13; ++i)
        paginas.append(subirBien(u"P"_s + QString::number(i), QByteArray("<p>") + QByteArray::number(i)));
    // Uploading also fills the cache, so it is emptied to let the downloads below decide the order
    // of use.
    BibliotecaHtmlRepositorio::olvidarCaches();
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(esperar(repo->bytes(paginas[i].ruta())).ok());
    // La primera se usa otra vez: pasa a ser la más nueva y no sale al bajar la 13.
    ASSERT_TRUE(esperar(repo->bytes(paginas[0].ruta())).ok());
    // The twelve places are taken by pages 0 to 11, and page 0 has just been read again. Page 1 is
    // now the one unused for longest, so page 12 pushes it out.
    ASSERT_TRUE(esperar(repo->bytes(paginas[12].ruta())).ok());
    EXPECT_TRUE(BibliotecaHtmlRepositorio::bytesEnMemoria(paginas[0].ruta()));
    EXPECT_FALSE(BibliotecaHtmlRepositorio::bytesEnMemoria(paginas[1].ruta()));
    // Sin el objeto en el cubo, la de la caché se sigue dando y la que salió ya no.
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM storage.objects WHERE name IN ('" +
                                          paginas[0].ruta().toStdString() + "', '" +
                                          paginas[1].ruta().toStdString() + "')");
    EXPECT_EQ(esperar(repo->bytes(paginas[0].ruta())).valorO(QByteArray()), QByteArray("<p>0"));
    // Page 1 is no longer in memory and its object has been deleted, so this request has to reach
    // the bucket and fail. Page 0 passes the line above only thanks to the cache.
    EXPECT_FALSE(esperar(repo->bytes(paginas[1].ruta())).ok());
    // Dos peticiones a la vez de una ruta esperan una sola descarga y dan lo mismo.
    auto a = repo->bytes(paginas[5].ruta());
    // Emptied while the request for page 5 is pending, which must still finish well. It also takes
    // page 6 out of memory, so b and c both need a download.
    BibliotecaHtmlRepositorio::olvidarCaches();
    auto b = repo->bytes(paginas[6].ruta());
    auto c = repo->bytes(paginas[6].ruta());
    EXPECT_EQ(esperar(std::move(b)).valorO(QByteArray()), QByteArray("<p>6"));
    EXPECT_EQ(esperar(std::move(c)).valorO(QByteArray()), QByteArray("<p>6"));
    EXPECT_TRUE(esperar(std::move(a)).ok());
}

TEST_F(BibliotecaHtmlServidor, LaCarpetaDeMiniaturasNoPasaDeSuLimiteYSaleLaMenosUsada)
{
    // Diez miniaturas de unos 10 KB con un límite de 45 KB: quedan las más recientes (y la leída hace poco).
    const QByteArray relleno(10 * 1024, 'x');
    // Each file is 10240 bytes and the limit 46080: four files make 40960 and fit, a fifth makes
    // 51200 and forces one out.
    BibliotecaHtmlRepositorio::fijarLimiteDisco(45 * 1024);
    const QDir carpeta(_miniaturas.path());
    for (int i = 0; i < 4; ++i) {
        const QString ruta = u"biblioteca/a"_s + QString::number(i) + u".v2.1.jpg"_s;
        BibliotecaHtmlRepositorio::guardarMiniatura(ruta, relleno);
        // The file is written on the global pool. Without this wait it might not exist yet when
        // its time is changed, or the write could set a newer time afterwards.
        QThreadPool::globalInstance()->waitForDone();
        // Horas distintas y en orden: la primera es la más vieja.
        QFile f(carpeta.filePath(BibliotecaHtmlRepositorio::ficheroMiniatura(ruta)));
        // setFileTime works only on an open file, hence the opening although nothing is written.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-1000 + i * 10),
                      QFileDevice::FileModificationTime);
    }
    // La primera se lee del disco (fuera de la memoria): cuenta como usada ahora.
    BibliotecaHtmlRepositorio::olvidarCaches();
    // Nothing in this test uploads a0, so with memory cleared the bytes come from the folder. The
    // read must renew the file's time, or a0, the oldest, would be the next to go.
    const auto leida = esperar(repo->miniatura(u"biblioteca/a0.v2.1.jpg"_s));
    EXPECT_EQ(leida, std::optional<QByteArray>(relleno));
    BibliotecaHtmlRepositorio::guardarMiniatura(u"biblioteca/a4.v2.1.jpg"_s, relleno);
    QThreadPool::globalInstance()->waitForDone();
    qint64 total = 0;
    QStringList quedan;
    for (const QFileInfo& i : carpeta.entryInfoList(QDir::Files)) {
        total += i.size();
        quedan << i.fileName();
    }
    EXPECT_LE(total, 45 * 1024);
    EXPECT_TRUE(quedan.contains(u"biblioteca_a0.v2.1.jpg"_s));
    EXPECT_TRUE(quedan.contains(u"biblioteca_a4.v2.1.jpg"_s));
    // After the read of a0, the oldest time is that of a1, so a1 leaves. One removal brings the
    // total back to 40960, so a2 stays. On disk the slash of the path becomes an underscore.
    EXPECT_FALSE(quedan.contains(u"biblioteca_a1.v2.1.jpg"_s));
    EXPECT_TRUE(quedan.contains(u"biblioteca_a2.v2.1.jpg"_s));
}

TEST_F(BibliotecaHtmlServidor, UnaVersionNuevaQueNoSubeDejaLaViejaYLaQueSubeBorraLaVieja)
{
    SimuladoresRepositorio sims(admin.get());
    auto creado = esperar(
        sims.subir(QByteArray("<p>v1</p>"), u"Prueba"_s, u" Enfriadora "_s, jpeg(0xFF00AA00), u"Carel"_s));
    ASSERT_TRUE(creado.ok()) << creado.error().texto().toStdString();
    const Simulador s = creado.valor();
    EXPECT_EQ(s.version, 1);
    EXPECT_EQ(s.equipo, u"Enfriadora"_s);
    EXPECT_TRUE(s.ruta.startsWith(u"simuladores/"_s + s.id + u".v1."_s)) << s.ruta.toStdString();
    ASSERT_TRUE(s.miniatura);
    // The v2 here is not the simulator's version, which is 1; library thumbnails carry the same
    // mark. In the path of the HTML the number does follow the version.
    EXPECT_TRUE(s.miniatura->startsWith(u"simuladores/"_s + s.id + u".v2."_s));

    // La subida del HTML nuevo falla en el servidor.
    auto& db = BaseDatosPrueba::instancia();
    // Rejects only new objects under simuladores/ that end in .html. Thumbnails and library pages
    // still go through, so the failure hits exactly the upload of the page.
    db.ejecutar("CREATE FUNCTION public.prueba_negar_html() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF NEW.name LIKE 'simuladores/%.html' THEN RAISE EXCEPTION 'negado por la prueba'; END IF; "
                "RETURN NEW; END $$; "
                "CREATE TRIGGER prueba_negar_html BEFORE INSERT ON storage.objects "
                "FOR EACH ROW EXECUTE FUNCTION public.prueba_negar_html();");
    // Removes the trigger and its function when the test ends, even if an ASSERT leaves it early.
    // Left behind, they would block later uploads and make the next CREATE FUNCTION fail.
    struct Quitar
    {
        ~Quitar()
        {
            // The trigger depends on the function, so it goes first. IF EXISTS is needed because a
            // test that reaches its second half has already dropped the trigger.
            BaseDatosPrueba::instancia().ejecutar(
                "DROP TRIGGER IF EXISTS prueba_negar_html ON storage.objects; "
                "DROP FUNCTION IF EXISTS public.prueba_negar_html();");
        }
    } quitar;
    EXPECT_FALSE(esperar(sims.reemplazar(s, QByteArray("<p>v2</p>"), std::nullopt)).ok());
    // La fila sigue en la versión 1 y su archivo se baja como antes, por otro usuario.
    SimuladoresRepositorio suyos(usuario.get());
    auto lista = esperar(suyos.listar());
    ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->at(0).version, 1);
    EXPECT_EQ(lista->at(0).ruta, s.ruta);
    BibliotecaHtmlRepositorio::olvidarCaches();
    EXPECT_EQ(esperar(suyos.html()->bytes(s.ruta)).valorO(QByteArray()), QByteArray("<p>v1</p>"));

    // Sin el fallo: cada intento va a un objeto nuevo, la fila pasa a él y el viejo se borra después.
    db.ejecutar("DROP TRIGGER prueba_negar_html ON storage.objects");
    // Starts from the same s as the failed attempt. The result is version 2, not 3: the failure
    // used up no number.
    auto nuevo = esperar(sims.reemplazar(s, QByteArray("<p>v2</p>"), std::nullopt));
    ASSERT_TRUE(nuevo.ok()) << nuevo.error().texto().toStdString();
    EXPECT_EQ(nuevo->version, 2);
    EXPECT_NE(nuevo->ruta, s.ruta);
    EXPECT_TRUE(nuevo->ruta.startsWith(u"simuladores/"_s + s.id + u".v2."_s));
    // Passing no thumbnail keeps the previous one, path included.
    EXPECT_EQ(nuevo->miniatura, s.miniatura);
    lista = esperar(suyos.listar());
    ASSERT_TRUE(lista.ok());
    EXPECT_EQ(lista->at(0).version, 2);
    EXPECT_EQ(lista->at(0).ruta, nuevo->ruta);
    EXPECT_EQ(esperar(suyos.html()->bytes(nuevo->ruta)).valorO(QByteArray()), QByteArray("<p>v2</p>"));
    // The old object is deleted after reemplazar has already answered, so the test polls instead
    // of checking once.
    EXPECT_TRUE(esperarQue([&] { return contarObjetos(s.ruta.toStdString()) == 0; }, 10000));
    // Editar sin archivo no toca ni la versión ni la ruta.
    ASSERT_TRUE(esperar(sims.editar(*nuevo, u"Otra"_s, u"UTA"_s, u"Carel 2"_s)).ok());
    lista = esperar(suyos.listar());
    ASSERT_TRUE(lista.ok());
    EXPECT_EQ(lista->at(0).nombre, u"Carel 2"_s);
    EXPECT_EQ(lista->at(0).equipo, u"UTA"_s);
    EXPECT_EQ(lista->at(0).version, 2);
    EXPECT_EQ(lista->at(0).ruta, nuevo->ruta);
    // Retirado: fuera de la lista de todos; sus archivos se quedan.
    ASSERT_TRUE(esperar(sims.retirar(*nuevo)).ok());
    EXPECT_TRUE(esperar(suyos.listar()).valorO({}).isEmpty());
    // Unlike a replacement, retiring deletes nothing in the bucket: the object of version 2 is
    // still there.
    EXPECT_EQ(contarObjetos(nuevo->ruta.toStdString()), 1);
}

TEST(BibliotecaHtmlPuro, FilasDePaginasYSimuladoresSinFallar)
{
    // Reading a row tolerates odd values: a numeric id becomes text, a missing name stays empty,
    // and 12.9 is cut to 12, not rounded to 13.
    const auto h = HtmlBiblioteca::desdeFila(json{{"id", 7}, {"miniatura", ""}, {"tamano", 12.9}});
    EXPECT_EQ(h.id(), u"7"_s);
    EXPECT_EQ(h.nombre(), QString());
    EXPECT_EQ(h.miniatura(), std::nullopt);
    EXPECT_EQ(h.tamano(), 12);
    const auto s = Simulador::desdeFila(json{
        {"id", "a"}, {"equipo", "  UTA "}, {"version", nullptr}, {"actualizado_en", "2025-03-05T10:00:00Z"}});
    EXPECT_EQ(s.equipo, u"UTA"_s);
    // A null version counts as 1, the number a newly created simulator gets.
    EXPECT_EQ(s.version, 1);
    EXPECT_EQ(CatalogoSimuladores::fecha(s.actualizadoEn), u"05/03/2025"_s);
    // Números que no caben en el entero que los guarda: convertirlos no estaba definido (1e300 daba un
    // tamaño o una versión negativos) o daba otro número (2^32 + 2, la versión 2).
    EXPECT_EQ(HtmlBiblioteca::desdeFila(json{{"tamano", 1e300}}).tamano(), 0);
    // Values within range are cut towards zero, so -2.9 gives -2, and a negative size is passed on
    // as it is.
    EXPECT_EQ(HtmlBiblioteca::desdeFila(json{{"tamano", -2.9}}).tamano(), -2);
    // Out of range falls back to version 1 in both directions. The last value is the largest
    // unsigned 64-bit number, which would read as -1 if reinterpreted as signed.
    for (const json& version : {json(1e300), json(-1e300), json(4294967298LL), json(18446744073709551615ULL)})
        EXPECT_EQ(Simulador::desdeFila(json{{"version", version}}).version, 1) << version.dump();
    EXPECT_EQ(Simulador::desdeFila(json{{"version", 3.9}}).version, 3);
}

TEST(BibliotecaHtmlPuro, NombresYReglasDelArchivoElegido)
{
    // Only the last extension is removed, in upper or lower case, so x.html.htm keeps its .html. A
    // name that is nothing but the extension stays whole, since nothing would be left.
    const struct
    {
        const char16_t* fichero;
        const char16_t* nombre;
    } nombres[] = {
        {u"Panel.HTM", u"Panel"}, {u"a.b.html", u"a.b"}, {u".html", u".html"}, {u"x.html.htm", u"x.html"}};
    for (const auto& c : nombres)
        EXPECT_EQ(nombreArchivoHtml(QString::fromUtf16(c.fichero)), QString::fromUtf16(c.nombre));
    QTemporaryDir d;
    // resize gives the file its length without building the content in memory. The file closes
    // when the lambda returns, before it is read.
    const auto escribir = [&](const QString& nombre, qint64 tamano) {
        QFile f(d.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(tamano);
        return f.fileName();
    };
    EXPECT_TRUE(leerArchivoHtml(escribir(u"justo.html"_s, limiteArchivoHtml)).ok());
    // The limit itself is still accepted; one byte more is refused, and the error carries the
    // limit in MB for the message.
    const auto grande = leerArchivoHtml(escribir(u"grande.html"_s, limiteArchivoHtml + 1));
    ASSERT_FALSE(grande.ok());
    EXPECT_EQ(std::get<ArchivoDemasiadoGrande>(grande.error()).limiteMb, 50);
    const auto sinPunto = leerArchivoHtml(escribir(u"LEEME"_s, 3));
    ASSERT_FALSE(sinPunto.ok());
    // Without a dot the whole name is shown as the extension, in lower case: LEEME gives .leeme.
    EXPECT_EQ(textoFalloArchivoHtml(sinPunto.error()), u"No es un HTML: .leeme"_s);
    const auto pdf = leerArchivoHtml(escribir(u"m.PDF"_s, 3));
    ASSERT_FALSE(pdf.ok());
    EXPECT_EQ(textoFalloArchivoHtml(pdf.error()), u"No es un HTML: .pdf"_s);
}

TEST(BibliotecaHtmlPuro, BusquedaSinTildesGruposColumnasYSugerencias)
{
    const auto sim = [](const char16_t* nombre, const char16_t* equipo, const char16_t* descripcion = u"") {
        Simulador s;
        s.id = QString::fromUtf16(nombre);
        s.nombre = QString::fromUtf16(nombre);
        s.equipo = QString::fromUtf16(equipo);
        s.descripcion = QString::fromUtf16(descripcion);
        return s;
    };
    const QList<Simulador> lista = {sim(u"Válvula", u""), sim(u"Compresor", u"Enfriadora", u"Presión alta"),
                                    sim(u"Ventilador", u"UTA"), sim(u"Evaporador", u"Enfriadora")};
    const auto nombres = [](const QList<Simulador>& l) {
        QStringList n;
        for (const auto& s : l)
            n << s.nombre;
        return n;
    };
    // Accents, case and outer spaces are ignored on both sides: the plain query finds the accented
    // name, and the accented one in capitals finds it too.
    for (const char16_t* q : {u"valvula", u"VÁLVULA", u"  válvula "})
        EXPECT_EQ(nombres(CatalogoSimuladores::filtrar(lista, QString::fromUtf16(q))),
                  QStringList{u"Válvula"_s});
    // The name Compresor does not contain the query; the match comes from its description,
    // "Presión alta".
    EXPECT_EQ(nombres(CatalogoSimuladores::filtrar(lista, u"presion"_s)), QStringList{u"Compresor"_s});
    EXPECT_EQ(CatalogoSimuladores::filtrar(lista, QString()).size(), 4);
    const auto grupos = CatalogoSimuladores::agrupar(lista);
    ASSERT_EQ(grupos.size(), 3);
    EXPECT_EQ(CatalogoSimuladores::cabecera(grupos[0]), u"OTROS · 1"_s);
    EXPECT_EQ(CatalogoSimuladores::cabecera(grupos[1]), u"ENFRIADORA · 2"_s);
    // Evaporador joins Compresor although Ventilador stands between them in the list, so equal
    // equipment need not be adjacent. Simulators without equipment go under OTROS, which comes
    // first.
    EXPECT_EQ(nombres(grupos[1].simuladores), (QStringList{u"Compresor"_s, u"Evaporador"_s}));
    // The result stays between 1 and 5: a width of 100 still gives one column, and 4000 gives no
    // more than 1500 does.
    const struct
    {
        double ancho;
        double margen;
        int columnas;
    } columnas[] = {{333, 24, 1}, {634, 24, 2}, {1500, 0, 5}, {4000, 24, 5}, {100, 12, 1}};
    for (const auto& c : columnas)
        EXPECT_EQ(CatalogoSimuladores::columnas(c.ancho, c.margen), c.columnas) << c.ancho;
    const QStringList conocidos = CatalogoSimuladores::equiposConocidos(lista);
    EXPECT_EQ(conocidos, (QStringList{u"Enfriadora"_s, u"UTA"_s}));
    // Text that already equals a known equipment, ignoring case, suggests nothing, as there is
    // nothing left to complete. "ENF" is only a part, so it brings up Enfriadora.
    EXPECT_EQ(CatalogoSimuladores::sugerencias(conocidos, u"uta"_s), QStringList());
    EXPECT_EQ(CatalogoSimuladores::sugerencias(conocidos, u"ENF"_s), QStringList{u"Enfriadora"_s});
    QStringList muchos;
    for (int i = 0; i < 9; ++i)
        muchos << u"T"_s + QString::number(i);
    // With no text typed the known ones are offered in their order, cut to six: T0 to T5 out of
    // nine.
    EXPECT_EQ(CatalogoSimuladores::sugerencias(muchos, QString()), muchos.mid(0, 6));
    // The duration stops growing at 10, so longer lists do not lengthen the entrance beyond 830
    // ms.
    EXPECT_EQ(CatalogoSimuladores::duracionEntradaMs(11), CatalogoSimuladores::duracionEntradaMs(10));
    EXPECT_EQ(CatalogoSimuladores::duracionEntradaMs(10), 830);
}

} // namespace BibliotecaHtmlPrueba
