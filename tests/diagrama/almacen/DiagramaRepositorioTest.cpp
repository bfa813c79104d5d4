// Repositorio de diagramas contra el servidor local del backend: carga con límite, edición,
// borradores, publicación con versión y limpieza de notas, comprobación de publicaciones ajenas,
// historial, subidas de imágenes y archivos de botones y consultas de instalaciones y enlaces.

#include "NombreCaso.h"
#include "RelojFalso.h"
#include "RepositorioPrueba.h"

#include "Diagrama/Almacen/ConsultasAlmacen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesRepositorio.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/SesionBackend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <QCoroTask>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using namespace RepositorioPrueba;

namespace DiagramaRepositorioTest {

// Waits for a task and leaves its result in destino, so a test can ask has_value while the task is
// still running. destino is written when the task ends, so it has to outlive it.
template <typename T> QCoro::Task<> guardarEn(QCoro::Task<T> tarea, std::optional<T>* destino)
{
    destino->emplace(co_await std::move(tarea));
}

// GET sin sesión ni clave: lo que ve cualquiera con la URL.
QByteArray descargarSinSesion(const QString& url, int* estado)
{
    QNetworkAccessManager red;
    QNetworkReply* respuesta = red.get(QNetworkRequest(QUrl(url)));
    // A private event loop blocks until the reply ends, which gives the test a plain call. The
    // manager is new and the request has no headers added, so no session can slip in from the
    // client under test.
    QEventLoop bucle;
    QObject::connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();
    *estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto datos = respuesta->readAll();
    respuesta->deleteLater();
    return datos;
}

// Gives the stored type and cache policy joined by a space, such as "image/png max-age=3600", or
// an empty text if the bucket has no object with that name.
std::string metadatosObjeto(const std::string& cubo, const QString& nombre)
{
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT (metadata->>'mimetype') || ' ' || (metadata->>'cacheControl') FROM storage.objects "
        "WHERE bucket_id = $1 AND name = $2",
        {cubo, nombre.toStdString()});
    return filas.empty() ? std::string() : filas[0][0];
}

} // namespace DiagramaRepositorioTest

using namespace DiagramaRepositorioTest;

TEST_F(RepositorioDiagramas, EnlaceSinFilaNoTieneNada)
{
    // A link without a row is a normal case: the calls succeed and come back empty, so callers
    // must look at the value as well as at ok().
    auto publicado = esperar(_repositorio->cargar(_enlace));
    ASSERT_TRUE(publicado.ok()) << publicado.error().texto().toStdString();
    EXPECT_FALSE(publicado.valor().has_value());
    auto edicion = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(edicion.ok());
    EXPECT_FALSE(edicion.valor().contenido);
    EXPECT_FALSE(edicion.valor().borrador);
    EXPECT_FALSE(_repositorio->ultimaPublicacion());
    auto ajena = esperar(_repositorio->publicadoPorOtro(_enlace));
    ASSERT_TRUE(ajena.ok());
    EXPECT_FALSE(ajena.valor());
}

TEST_F(RepositorioDiagramas, ContenidoQueNoEsObjetoNoSeCarga)
{
    // Written straight to the table to get a row with content that is valid JSON but an array.
    // Loading it must look the same as having nothing published, without an error.
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" +
                                          e() + ", '[1,2]')");
    auto publicado = esperar(_repositorio->cargar(_enlace));
    ASSERT_TRUE(publicado.ok());
    EXPECT_FALSE(publicado.valor().has_value());
}

TEST_F(RepositorioDiagramas, BorradorSinPublicarYDescarte)
{
    ASSERT_TRUE(esperar(_repositorio->guardarBorrador(_enlace, documento("borrador"))).ok());
    EXPECT_EQ(sql("SELECT borrador_por FROM public.diagramas WHERE enlace_id = " + e()), _usuario);
    // A boolean without a cast arrives as "t", while the later query casts to text and gets
    // "true"; the two expected values are not interchangeable.
    EXPECT_EQ(sql("SELECT contenido IS NULL FROM public.diagramas WHERE enlace_id = " + e()), "t");
    // The row exists by now, but its published content is NULL. cargar must not hand out the
    // draft; that is what cargarEdicion is for.
    EXPECT_FALSE(esperar(_repositorio->cargar(_enlace)).valor().has_value());
    auto edicion = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(edicion.ok());
    EXPECT_FALSE(edicion.valor().contenido);
    ASSERT_TRUE(edicion.valor().borrador);
    EXPECT_EQ(nombrePantalla(*edicion.valor().borrador), "borrador");
    EXPECT_TRUE(edicion.valor().borradorEn);

    // Discarding clears the draft, its date and its author together. The row itself stays, or the
    // query would have nothing to return "true" from.
    ASSERT_TRUE(esperar(_repositorio->descartarBorrador(_enlace)).ok());
    EXPECT_EQ(sql("SELECT (borrador IS NULL AND borrador_en IS NULL AND borrador_por IS NULL)::text FROM "
                  "public.diagramas WHERE enlace_id = " +
                  e()),
              "true");
}

TEST_F(RepositorioDiagramas, PublicarApuntaVersionConNotaRecortadaYQuitaElBorrador)
{
    // The draft is there so that publishing has something to remove. Publishing twice then shows
    // that the row keeps the latest content while the history keeps both.
    ASSERT_TRUE(esperar(_repositorio->guardarBorrador(_enlace, documento("borrador"))).ok());
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("uno"), u"  primera  "_s)).ok());
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("dos"), u""_s)).ok());
    // One text checks two things: "true" for the missing draft, followed by the id of the user who
    // published.
    EXPECT_EQ(
        sql("SELECT (borrador IS NULL)::text || actualizado_por FROM public.diagramas WHERE enlace_id = " +
            e()),
        "true" + _usuario);
    auto publicado = esperar(_repositorio->cargar(_enlace));
    ASSERT_TRUE(publicado.ok() && publicado.valor());
    EXPECT_EQ(nombrePantalla(*publicado.valor()), "dos");

    auto versiones = esperar(_repositorio->listarVersiones(_enlace));
    ASSERT_TRUE(versiones.ok()) << versiones.error().texto().toStdString();
    ASSERT_EQ(versiones.valor().size(), 2);
    // The newest version comes first. The empty note stays an empty text, and the spaces around
    // "primera" are gone.
    EXPECT_EQ(nombrePantalla(versiones.valor()[0].contenido), "dos");
    EXPECT_EQ(versiones.valor()[0].nota, u""_s);
    EXPECT_EQ(versiones.valor()[1].nota, u"primera"_s);
    // The author comes as the user's name, not as the id kept in the row.
    EXPECT_EQ(versiones.valor()[1].autor.toStdString(), _nombre);
}

TEST_F(RepositorioDiagramas, PublicarBorraLasNotasDePorcionesQueYaNoEstan)
{
    // Two notes on the same element that differ in porcion. Publishing a document without the
    // portion 'serie' deletes the first; the second has NULL there, is tied to no portion and must
    // survive.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.notas_graficas (enlace_id, elemento_id, marca, texto, porcion) VALUES (" + e() +
        ", 'g1', now(), 'perdida', 'serie') , (" + e() + ", 'g1', now(), 'sin porcion', NULL)");
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("sin graficas"), u"n"_s)).ok());
    EXPECT_EQ(sql("SELECT string_agg(texto, ',') FROM public.notas_graficas WHERE enlace_id = " + e()),
              "sin porcion");
}

TEST_F(RepositorioDiagramas, HistorialLimitadoALasCincuentaMasNuevas)
{
    // Version vN is N minutes old, so lower numbers are newer. The row 'mala' is given no date,
    // and its content is a JSON text instead of an object. It takes one of the fifty places before
    // being skipped, so v50 is not brought in to fill the gap.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.diagramas_versiones (enlace_id, contenido, nota, publicado_en) SELECT " + e() +
        ", '{\"pantallas\":[]}', 'v' || g, now() - (g || ' minutes')::interval FROM generate_series(1, 55) g;"
        "INSERT INTO public.diagramas_versiones (enlace_id, contenido, nota) VALUES (" +
        e() + ", '\"texto\"', 'mala')");
    auto versiones = esperar(_repositorio->listarVersiones(_enlace));
    ASSERT_TRUE(versiones.ok());
    // La fila mala es la más nueva y se salta: quedan 49, de v1 a v49.
    ASSERT_EQ(versiones.valor().size(), 49);
    EXPECT_EQ(versiones.valor().first().nota, u"v1"_s);
    EXPECT_EQ(versiones.valor().last().nota, u"v49"_s);
    // The order must be strictly descending; the minute between rows rules out ties.
    for (int i = 1; i < versiones.valor().size(); ++i)
        EXPECT_GT(versiones.valor()[i - 1].publicadoEn, versiones.valor()[i].publicadoEn);
}

// desfaseMs is added to the time of the user's own publication, deOtro says whose name the row
// gets, and avisa is the expected outcome. nombre ends up in the test's name, so it has to be
// unique and made of letters and digits.
struct CasoAjena
{
    const char* nombre;
    int desfaseMs;
    bool deOtro;
    bool avisa;
};

// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes
// of the struct.
inline void PrintTo(const CasoAjena& c, std::ostream* os)
{
    *os << c.nombre;
}

// Adds the parameter through WithParamInterface because the fixture is already a test class;
// TestWithParam would bring in a second testing::Test base.
class PublicacionAjenaDiagrama : public RepositorioDiagramas, public testing::WithParamInterface<CasoAjena>
{
};

TEST_P(PublicacionAjenaDiagrama, AvisaSoloPasadoElSegundoDeMargen)
{
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("mia"), {})).ok());
    // Converted to UTC with milliseconds so that the text written to the database is exact.
    // Without them the 800 and 1500 ms cases would lose their fraction and the margin could not be
    // tested.
    const auto propia = _repositorio->ultimaPublicacion()->toUTC();
    const auto guardada = propia.addMSecs(GetParam().desfaseMs).toString(Qt::ISODateWithMs).toStdString();
    // Moving the date and author of the row stands in for another person's publication. The
    // repository still remembers its own, ultimaPublicacion, and compares the row against that.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.diagramas SET actualizado_en = '" + guardada +
                                          "', actualizado_por = '" + (GetParam().deOtro ? _otro : _usuario) +
                                          "' WHERE enlace_id = " + e());
    auto ajena = esperar(_repositorio->publicadoPorOtro(_enlace));
    ASSERT_TRUE(ajena.ok());
    ASSERT_EQ(ajena.valor().has_value(), GetParam().avisa);
    if (GetParam().avisa) {
        // The notice carries the other user's name and the date in the row, exact to the
        // millisecond.
        EXPECT_EQ(ajena.valor()->nombre, std::optional<QString>(u"Berta"_s));
        EXPECT_EQ(ajena.valor()->fecha.toUTC(), propia.addMSecs(GetParam().desfaseMs));
    }
}

// At 0 and 800 ms the row is within the one-second margin and gives no notice; at 1500 ms it does.
// The last case is 5 s later but by the same user, so time alone is not enough.
INSTANTIATE_TEST_SUITE_P(RepositorioDiagramas, PublicacionAjenaDiagrama,
                         testing::Values(CasoAjena{"MismaHora", 0, true, false},
                                         CasoAjena{"OchoDecimas", 800, true, false},
                                         CasoAjena{"SegundoYMedio", 1500, true, true},
                                         CasoAjena{"PropiaMasTarde", 5000, false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(RepositorioDiagramas, NoSePublicaEnNombreDeOtro)
{
    // Goes through the client directly, without the repository, to check that the backend itself
    // rejects a row signed with another user's id. The history table gets the same check.
    auto r = esperar(_cliente->desde(u"diagramas"_s)
                         .upsert(json{{"enlace_id", _enlace}, {"actualizado_por", _otro}})
                         .ejecutar());
    EXPECT_FALSE(r.ok());
    auto v = esperar(
        _cliente->desde(u"diagramas_versiones"_s)
            .insertar(json{{"enlace_id", _enlace}, {"contenido", json::object()}, {"publicado_por", _otro}})
            .ejecutar());
    EXPECT_FALSE(v.ok());
}

TEST_F(RepositorioDiagramas, SoloLosAdministradoresEditanElDiagrama)
{
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("uno"), {})).ok());

    // A second client with another user's session; its repository is separate from the fixture's.
    // Reading must work for it, while publishing, saving a draft and adding a version must fail.
    auto cliente = RepositorioPrueba::clienteCon("otro" + _sufijo + "@velmora.test");
    DiagramaRepositorio ajeno(cliente.get());
    auto leido = esperar(ajeno.cargar(_enlace));
    ASSERT_TRUE(leido.ok() && leido.valor().has_value()) << "cualquiera con sesión ve el diagrama";
    EXPECT_EQ(RepositorioPrueba::nombrePantalla(*leido.valor()), "uno");

    EXPECT_FALSE(esperar(ajeno.guardar(_enlace, documento("dos"), {})).ok());
    EXPECT_FALSE(esperar(ajeno.guardarBorrador(_enlace, documento("dos"))).ok());
    auto version = esperar(cliente->desde(u"diagramas_versiones"_s)
                               .insertar(json{{"enlace_id", _enlace}, {"contenido", json::object()}})
                               .ejecutar());
    EXPECT_FALSE(version.ok());
    (void)esperar(cliente->desde(u"diagramas"_s).borrar().eq(u"enlace_id"_s, _enlace).ejecutar());

    // The outcome of the delete above is not looked at, since a delete that reaches no row may end
    // without an error. The row is what counts: "uno true" means the content is untouched and no
    // draft was written, and the history still has its single version.
    EXPECT_EQ(
        sql("SELECT contenido->'pantallas'->0->>'nombre' || ' ' || (borrador IS NULL) FROM public.diagramas "
            "WHERE enlace_id = " +
            e()),
        "uno true");
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagramas_versiones WHERE enlace_id = " + e()), "1");
}

TEST_F(RepositorioDiagramas, ElHistorialNoSeBorra)
{
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("uno"), {})).ok());
    auto r =
        esperar(_cliente->desde(u"diagramas_versiones"_s).borrar().eq(u"enlace_id"_s, _enlace).ejecutar());
    (void)r;
    // Checked in the table rather than in the answer, because a delete may report success after
    // removing nothing.
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagramas_versiones WHERE enlace_id = " + e()), "1");
}

// A backend error, as code and message, and whether it must be read as a missing column or table.
struct CasoFalta
{
    const char* codigo;
    const char* mensaje;
    bool falta;
};

class FaltaColumnaDiagrama : public testing::TestWithParam<CasoFalta>
{
};

TEST_P(FaltaColumnaDiagrama, ReconoceLasColumnasQueFaltan)
{
    ErrorBackend error;
    error.codigo = QString::fromUtf8(GetParam().codigo);
    error.mensaje = QString::fromUtf8(GetParam().mensaje);
    // The status is the same for all the cases, so the verdict can only come from the code or the
    // message.
    error.estado = 400;
    EXPECT_EQ(ConsultasAlmacen::faltaColumna(error), GetParam().falta);
}

// 42P01 and 42703 are PostgreSQL's undefined table and undefined column, and PGRST204 is
// PostgREST's unknown column, recognised even with an empty message. 23505 is a duplicate key and
// must not be confused with them. In the last case the code names no missing column, which leaves
// the message, where borrador appears.
INSTANTIATE_TEST_SUITE_P(RepositorioDiagramas, FaltaColumnaDiagrama,
                         testing::Values(CasoFalta{"42P01", "relation does not exist", true},
                                         CasoFalta{"42703", "column x does not exist", true},
                                         CasoFalta{"PGRST204", "", true},
                                         CasoFalta{"23505", "duplicate key", false},
                                         CasoFalta{"XX000", "no borrador here", true}),
                         NombreCaso());

TEST(RepositorioDiagramasLimite, LaCargaPublicadaSeCortaALosVeinteSegundos)
{
    // Started at the current time and declared before the client and the repository, so that they
    // work under the fake clock from the beginning and it outlives them.
    RelojFalso reloj(QDateTime::currentDateTimeUtc());
    // Servidor que acepta conexiones y nunca contesta.
    QTcpServer mudo;
    // Port 0 lets the system choose a free one, read afterwards with serverPort, so parallel runs
    // do not collide.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket*> abiertos;
    QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
        // One signal may stand for several pending connections, so they are drained in a loop. The
        // sockets are left open and unanswered; closing one would end the request with a different
        // error.
        while (auto* s = mudo.nextPendingConnection())
            abiertos.append(s);
    });
    ClienteBackend cliente(u"http://127.0.0.1:%1"_s.arg(mudo.serverPort()), u"clave"_s, {});
    DiagramaRepositorio repositorio(&cliente);
    // Declared before tarea, which writes through its address, and therefore destroyed after it.
    std::optional<ResultadoBackend<std::optional<Diagrama>>> r;
    auto tarea = guardarEn(repositorio.cargar(7), &r);
    // Waits in real time, up to 500 turns of 5 ms, until the request has reached the server.
    // Advancing the clock earlier would not prove that a request under way is cut.
    for (int i = 0; i < 500 && abiertos.isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_FALSE(abiertos.isEmpty());
    // 19.9 s must not be enough; the 100 ms added next make exactly 20 s, and the load has to end
    // there.
    reloj.avanzar(std::chrono::milliseconds(19900));
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.has_value());
    reloj.avanzar(std::chrono::milliseconds(100));
    // The clock has already reached the limit. These turns, about a second at most, only give the
    // event loop the chance to deliver the result.
    for (int i = 0; i < 200 && !r; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(r.has_value());
    ASSERT_FALSE(r->ok());
    EXPECT_EQ(r->error().codigo, u"tiempo_agotado"_s);
}

TEST_F(RepositorioDiagramas, LaImagenSeGuardaBajoDiagramasDelEnlaceYSeLeeSinSesion)
{
    // The text has 14 bytes, 8 of signature and 6 of "imagen", so a length of 15 takes in the
    // closing zero too. The download must return that zero as well, which shows that the content
    // is handled as binary.
    const QByteArray bytes("\x89PNG\r\n\x1a\nimagen", 15);
    auto url = esperar(_archivos->subirImagen(bytes, u"image/png"_s, _enlace, u"png"_s));
    ASSERT_TRUE(url.ok()) << url.error().texto().toStdString();
    const QString prefijo =
        ServidorBackendPrueba::instancia().url() + u"/storage/v1/object/public/ge-enlaces/"_s;
    ASSERT_TRUE(url.valor().startsWith(prefijo)) << url.valor().toStdString();
    // What follows the public prefix is the object's path in the bucket, the same name
    // metadatosObjeto needs.
    const auto ruta = url.valor().mid(prefijo.size());
    EXPECT_TRUE(QRegularExpression(u"^diagramas/%1/[0-9a-z]+\\.png$"_s.arg(_enlace)).match(ruta).hasMatch())
        << ruta.toStdString();
    EXPECT_EQ(metadatosObjeto("ge-enlaces", ruta), "image/png max-age=3600");
    int estado = 0;
    // Downloaded without a session or key, as anyone holding the address would, and it must return
    // the same bytes.
    EXPECT_EQ(descargarSinSesion(url.valor(), &estado), bytes);
    EXPECT_EQ(estado, 200);

    // The same bytes for the same link must get another address, so a new upload never replaces an
    // image that a published diagram may be using.
    auto otra = esperar(_archivos->subirImagen(bytes, u"image/png"_s, _enlace, u"png"_s));
    ASSERT_TRUE(otra.ok());
    EXPECT_NE(otra.valor(), url.valor()) << "cada subida lleva un id nuevo";
}

TEST_F(RepositorioDiagramas, LaImagenSoloAdmiteUnaExtensionCortaDeLetrasYCifras)
{
    struct Caso
    {
        QString extension;
        bool admitida;
    };
    // The extension becomes part of the path, so anything beyond a few ASCII letters and digits is
    // rejected: separators, dots, ? and #, spaces, ñ, an empty text and one of 11 letters.
    // Capitals are admitted, as SVG shows.
    const Caso casos[] = {
        {u"jpg"_s, true},        {u"webp"_s, true},  {u"SVG"_s, true},          {u"png/../../x"_s, false},
        {u"../perfil"_s, false}, {u"p?ng"_s, false}, {u".png"_s, false},        {u""_s, false},
        {u"png "_s, false},      {u"pñg"_s, false},  {u"abcdefghijk"_s, false}, {u"jpg#x"_s, false}};
    for (const auto& caso : casos) {
        auto r = esperar(_archivos->subirImagen(QByteArray("x"), u"image/jpeg"_s, _enlace, caso.extension));
        EXPECT_EQ(r.ok(), caso.admitida) << caso.extension.toStdString();
        // The comparison is case-sensitive, so SVG must stay in capitals here, unlike the files of
        // buttons, whose extension goes to lower case.
        if (r.ok())
            EXPECT_TRUE(r.valor().endsWith(u'.' + caso.extension)) << r.valor().toStdString();
        else
            EXPECT_EQ(r.error().codigo, u"extension_no_valida"_s);
    }
    // The three are jpg, webp and SVG. Counting the stored objects shows that the check comes
    // before the upload, not after it.
    EXPECT_EQ(
        sql("SELECT count(*) FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND name LIKE 'diagramas/" +
            e() + "/%'"),
        "3")
        << "las extensiones rechazadas no suben nada";
}

TEST_F(RepositorioDiagramas, ElArchivoDeBotonLlevaLaExtensionEnMinusculasYSeDescarga)
{
    struct Caso
    {
        QString nombre;
        QString extension;
    };
    // La última: una extensión que no es corta y alfanumérica no pasa a la ruta.
    const Caso casos[] = {{u"Manual.PDF"_s, u".pdf"_s},
                          {u"LEEME"_s, u""_s},
                          {u"informe.final.docx"_s, u".docx"_s},
                          {u"plano.p df"_s, u""_s}};
    for (const auto& caso : casos) {
        // The name is part of the content, so each file has different bytes and a download that
        // returned another case's file would be noticed.
        const QByteArray bytes = caso.nombre.toUtf8() + QByteArray(100, 'z');
        auto r = esperar(_archivos->subirArchivoBoton(bytes, u"application/pdf"_s, _enlace, caso.nombre));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
        const auto& archivo = r.valor();
        // The pattern asks for the link's id, a generated name and the expected extension, escaped
        // so that its dot is literal. With an empty extension it demands that nothing follow the
        // name: "plano.p df" must end up without one.
        EXPECT_TRUE(QRegularExpression(
                        u"^%1/[0-9a-z]+%2$"_s.arg(_enlace).arg(QRegularExpression::escape(caso.extension)))
                        .match(archivo.ruta())
                        .hasMatch())
            << archivo.ruta().toStdString();
        // The original name is kept whole next to the path, capitals included: "Manual.PDF" is
        // stored under a path in .pdf but still shows its own name.
        EXPECT_EQ(archivo.nombre(), caso.nombre);
        EXPECT_EQ(archivo.tamano(), std::optional<qint64>(bytes.size()));
        EXPECT_EQ(metadatosObjeto("diagrama-archivos", archivo.ruta()), "application/pdf max-age=3600");
        auto bajado = esperar(_archivos->descargarArchivoBoton(archivo.ruta()));
        ASSERT_TRUE(bajado.ok()) << bajado.error().texto().toStdString();
        EXPECT_EQ(bajado.valor(), bytes);
    }
    // A path that does not exist has to come back as an error, not as a file of zero bytes.
    auto falta = esperar(_archivos->descargarArchivoBoton(QString::fromStdString(e()) + u"/no-existe.pdf"_s));
    EXPECT_FALSE(falta.ok());
}

TEST_F(RepositorioDiagramas, ElAccesoCloudDaElIdDeLaInstalacionYElTokenPropio)
{
    // Both users get a token, so reading the right one proves that the search goes by the
    // session's user. The installation's id is written with spaces around it on purpose.
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.instalaciones SET cloud_dravium_uuid = ' cloud-1 ' WHERE id = (SELECT instalacion_id "
        "FROM "
        "public.instalaciones_enlaces WHERE id = " +
        e() + "); UPDATE public.usuarios SET cloud_dravium_token = 'tk-" + _sufijo + "' WHERE id = '" +
        _usuario + "'; UPDATE public.usuarios SET cloud_dravium_token = 'ajeno' WHERE id = '" + _otro + "'");
    auto acceso = esperar(_repositorio->accesoCloud(_enlace));
    ASSERT_TRUE(acceso.ok()) << acceso.error().texto().toStdString();
    // Here the id comes back exactly as stored, spaces included; instalacionesConCloud, in
    // contrast, returns it trimmed.
    EXPECT_EQ(acceso.valor().cloudUuid, std::optional<QString>(u" cloud-1 "_s));
    EXPECT_EQ(acceso.valor().token, std::optional<QString>(QString::fromStdString("tk-" + _sufijo)));

    // A link that does not exist is no error either: the access arrives without the installation's
    // id.
    auto sinEnlace = esperar(_repositorio->accesoCloud(_enlace + 100000));
    ASSERT_TRUE(sinEnlace.ok());
    EXPECT_FALSE(sinEnlace.valor().cloudUuid);
}

TEST_F(RepositorioDiagramas, InstalacionesConCloudYConUbicacion)
{
    // A prefix of this run's own. Both queries return installations of the whole table, so the
    // loops keep the names that start with it and cut it off before comparing.
    const auto p = "Q" + _sufijo + " ";
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid, latitud, longitud, baja) VALUES "
        "('" +
        p + "b', '  c-b  ', 40, -3.5, false), ('" + p + "a', 'c-a', 41.25, 2, false), ('" + p +
        "c', '   ', 1, 1, false),"
        "('" +
        p + "d', NULL, 5, NULL, false), ('" + p + "e', 'c-e', 6, 7, true)");
    auto conCloud = esperar(_repositorio->instalacionesConCloud());
    ASSERT_TRUE(conCloud.ok()) << conCloud.error().texto().toStdString();
    QStringList vistos;
    for (const auto& i : conCloud.valor())
        if (i.nombre.startsWith(QString::fromStdString(p)))
            vistos << i.nombre.mid(static_cast<qsizetype>(p.size())) + u'=' + i.cloud;
    // c has only spaces and d has NULL, so neither counts as having cloud. e appears although it
    // is marked baja. The order is by name, since b was inserted before a.
    EXPECT_EQ(vistos, QStringList({u"a=c-a"_s, u"b=c-b"_s, u"e=c-e"_s}));

    auto ubicadas = esperar(_repositorio->instalacionesConUbicacion());
    ASSERT_TRUE(ubicadas.ok()) << ubicadas.error().texto().toStdString();
    QStringList lugares;
    for (const auto& u : ubicadas.valor())
        if (u.nombre.startsWith(QString::fromStdString(p)))
            lugares << u.nombre.mid(static_cast<qsizetype>(p.size())) + u'@' + QString::number(u.lat) + u',' +
                           QString::number(u.lng);
    // The rule differs from the cloud list: c enters because it has both coordinates, d lacks the
    // longitude, and e is left out for being marked baja.
    EXPECT_EQ(lugares, QStringList({u"a@41.25,2"_s, u"b@40,-3.5"_s, u"c@1,1"_s}));
}

TEST_F(RepositorioDiagramas, UbicacionDeEnlaceSoloConCoordenadasYSinBaja)
{
    // Creates an installation and a link to it in a single statement and returns the link's id.
    // valores is pasted in as SQL, so texts need their own quotes and the order must be name,
    // latitude, longitude, baja.
    const auto enlaceDe = [](const std::string& valores) {
        return std::stoll(
            sql("WITH i AS (INSERT INTO public.instalaciones (nombre, latitud, longitud, baja) VALUES (" +
                valores +
                ") RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id) "
                "SELECT id FROM i RETURNING id"));
    };
    auto buena = esperar(_repositorio->ubicacionDeEnlace(enlaceDe("'Sitio', 43.5, -8, false")));
    ASSERT_TRUE(buena.ok()) << buena.error().texto().toStdString();
    ASSERT_TRUE(buena.valor());
    EXPECT_EQ(buena.valor()->nombre, u"Sitio"_s);
    EXPECT_EQ(buena.valor()->lat, 43.5);
    EXPECT_EQ(buena.valor()->lng, -8.0);
    // An installation marked baja and one without longitude give a successful but empty answer,
    // the same as a link that does not exist.
    for (const auto* valores : {"'Baja', 43.5, -8, true", "'Sin longitud', 43.5, NULL, false"}) {
        auto r = esperar(_repositorio->ubicacionDeEnlace(enlaceDe(valores)));
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r.valor()) << valores;
    }
    auto sinFila = esperar(_repositorio->ubicacionDeEnlace(_enlace + 100000));
    ASSERT_TRUE(sinFila.ok());
    EXPECT_FALSE(sinFila.valor());
}

TEST_F(RepositorioDiagramas, InstalacionDeEnlaceLeeLaTarjeta)
{
    // Fills in only some columns; those left alone let the test see how the card reads absent
    // values, such as garantiaanterior and longitud.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.instalaciones SET cliente = 'Frío SL', "
                                          "puestaenmarcha = '2024-03-05', renovacion = '2025-01-31', "
                                          "mantenimientoactivado = false, latitud = 40, cloud_dravium_uuid = "
                                          "'c-9' WHERE id = (SELECT instalacion_id FROM "
                                          "public.instalaciones_enlaces WHERE id = " +
                                          e() + ")");
    GestorEnlacesRepositorio gestor(_cliente.get());
    auto r = esperar(gestor.instalacionDeEnlace(_enlace));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    ASSERT_TRUE(r.valor());
    const auto& t = *r.valor();
    EXPECT_EQ(t.nombre().toStdString(), "Planta " + _sufijo);
    EXPECT_EQ(t.cliente(), std::optional<QString>(u"Frío SL"_s));
    // The column holds a date without a time, which is read as midnight in local time, not in UTC.
    // Read as UTC, it could show as the day before in zones behind it.
    EXPECT_EQ(t.puestaenmarcha(), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(t.renovacion().date(), QDate(2025, 1, 31));
    EXPECT_FALSE(t.mantenimientoactivado());
    EXPECT_TRUE(t.garantiaanterior()) << "null se lee como true";
    EXPECT_FALSE(t.renovacionpendiente());
    EXPECT_EQ(t.latitud(), std::optional<double>(40.0));
    EXPECT_FALSE(t.longitud());
    EXPECT_EQ(t.cloudDraviumUuid(), std::optional<QString>(u"c-9"_s));

    // A link may have no installation at all. That gives an empty card, not an error.
    const auto suelto =
        std::stoll(sql("INSERT INTO public.instalaciones_enlaces (titulo) VALUES ('suelto') RETURNING id"));
    auto sinInstalacion = esperar(gestor.instalacionDeEnlace(suelto));
    ASSERT_TRUE(sinInstalacion.ok());
    EXPECT_FALSE(sinInstalacion.valor());
}

// fila is the JSON text of a row as the backend would send it; valida says whether desdeMapa must
// accept it.
struct CasoTarjeta
{
    const char* nombre;
    const char* fila;
    bool valida;
};

inline void PrintTo(const CasoTarjeta& c, std::ostream* os)
{
    *os << c.nombre;
}

class TarjetaDesdeMapa : public testing::TestWithParam<CasoTarjeta>
{
};

TEST_P(TarjetaDesdeMapa, FallaSoloConColumnasObligatoriasOTiposErroneos)
{
    const auto r = Tarjeta::desdeMapa(json::parse(GetParam().fila));
    // The second part is the message shown on failure; error() is read there only when there is
    // one.
    EXPECT_EQ(r.ok(), GetParam().valida) << (r.ok() ? std::string() : r.error().toStdString());
}

// The three dates a card requires, written in three accepted forms: a plain date, one with T and
// Z, and one with a space and +00. It is a macro because the compiler joins neighbouring literals,
// so each case can place it inside its own JSON: SinNombre becomes the id followed by these dates.
#define FECHAS                                                                                               \
    R"("puestaenmarcha":"2024-01-01","renovacion":"2024-01-01T10:00:00Z","activaciondravium":"2024-01-01 08:00:00+00")"
// A null flag passes, as Completa shows. A missing name or date, a date that cannot be read and
// values of another type must fail: "no" is not taken as a boolean, nor "40" as a number.
INSTANTIATE_TEST_SUITE_P(
    RepositorioDiagramas, TarjetaDesdeMapa,
    testing::Values(
        CasoTarjeta{"Completa", R"({"id":1,"nombre":"A",)" FECHAS R"(,"baja":null,"latitud":40})", true},
        CasoTarjeta{"SinNombre", R"({"id":1,)" FECHAS "}", false},
        CasoTarjeta{"NombreNumero", R"({"nombre":3,)" FECHAS "}", false},
        CasoTarjeta{"SinRenovacion",
                    R"({"nombre":"A","puestaenmarcha":"2024-01-01","activaciondravium":"2024-01-01"})",
                    false},
        CasoTarjeta{
            "FechaIlegible",
            R"({"nombre":"A","puestaenmarcha":"ayer","renovacion":"2024-01-01","activaciondravium":"2024-01-01"})",
            false},
        CasoTarjeta{"IndicadorTexto", R"({"nombre":"A",)" FECHAS R"(,"baja":"no"})", false},
        CasoTarjeta{"LatitudTexto", R"({"nombre":"A",)" FECHAS R"(,"latitud":"40"})", false}),
    [](const auto& info) { return std::string(info.param.nombre); });
#undef FECHAS

TEST(TarjetaFechas, ConZonaEsUtcSinZonaEsLocal)
{
    // With a zone the moment is fixed and expressed in UTC: 10:00 at +02:00 is 08:00. Without one,
    // the same text means 10:00 local time.
    EXPECT_EQ(Tarjeta::leerFecha(u"2024-01-01T10:00:00Z"_s),
              QDateTime(QDate(2024, 1, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(Tarjeta::leerFecha(u"2024-01-01T10:00:00+02:00"_s),
              QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC));
    // A form with a space, microseconds and a two-digit offset. QDateTime keeps milliseconds, so
    // .123456 is left at 123.
    EXPECT_EQ(Tarjeta::leerFecha(u"2024-01-01 10:00:00.123456+00"_s),
              QDateTime(QDate(2024, 1, 1), QTime(10, 0, 0, 123), Qt::UTC));
    EXPECT_EQ(Tarjeta::leerFecha(u"2024-01-01T10:00:00"_s),
              QDateTime(QDate(2024, 1, 1), QTime(10, 0), Qt::LocalTime));
    EXPECT_EQ(Tarjeta::leerFecha(u"2024-01-01"_s), QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime));
    // Month 13 gives no value, instead of moving on to January of the next year.
    EXPECT_FALSE(Tarjeta::leerFecha(u"2024-13-01"_s));
}

TEST_F(RepositorioDiagramas, DiagramasDeOtrosEnlacesOrdenadosPorInstalacionYTitulo)
{
    const auto p = "D" + _sufijo + " ";
    // Three installations times two titles make six links, each with a diagram. The last insert
    // gives the fixture's own link a diagram too, so that there is something to exclude.
    BaseDatosPrueba::instancia().ejecutar(
        "WITH i AS (INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ('" + p +
        "zeta', ' z1 '), ('" + p + "Álamo', '   '), ('" + p +
        "bodega', NULL) RETURNING id, nombre), "
        "l AS (INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) SELECT id, t FROM i, "
        "(VALUES ('beta'), ('Alfa')) v(t) RETURNING id) "
        "INSERT INTO public.diagramas (enlace_id, contenido) SELECT id, '{}' FROM l;"
        "INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" +
        e() + ", '{}')");
    auto r = esperar(_repositorio->diagramasDeEnlaces(_enlace));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    QStringList vistos;
    for (const auto& d : r.valor()) {
        // Checked before the prefix filter, so the excluded link must not appear under any
        // installation.
        EXPECT_NE(d.enlaceId, _enlace);
        if (!d.instalacion.startsWith(QString::fromStdString(p)))
            continue;
        vistos << d.instalacion.mid(static_cast<qsizetype>(p.size())) + u'/' + d.titulo + u'=' +
                      d.cloud.value_or(u"-"_s);
    }
    // The cloud id is trimmed, and both NULL and only spaces count as none, shown as "-". Álamo
    // comes after zeta, because the order follows character codes rather than the alphabet; inside
    // each installation the titles go from Alfa to beta.
    EXPECT_EQ(vistos, QStringList({u"bodega/Alfa=-"_s, u"bodega/beta=-"_s, u"zeta/Alfa=z1"_s,
                                   u"zeta/beta=z1"_s, u"Álamo/Alfa=-"_s, u"Álamo/beta=-"_s}));
}
