// Archivos de botones: tamaño legible, clase por extensión, comprobaciones antes de subir, y contra el
// servidor local la subida, la descarga de "diagrama-archivos", los recientes y el límite de 60 s.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Visor/ArchivoBotonVisor.h"

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Kilobytes round up, so 1025 bytes already read 2 KB and 1048575 read 1024 KB. Megabytes start at
// exactly 1048576, with one decimal and a comma below 10 MB and no decimal in the cases from 10 MB
// up.
TEST(ArchivosBoton, TamanoLegible)
{
    const std::pair<qint64, const char*> casos[] = {
        {0, "0 KB"},          {1, "1 KB"},          {1024, "1 KB"},      {1025, "2 KB"},
        {1536, "2 KB"},       {1048575, "1024 KB"}, {1048576, "1,0 MB"}, {5767168, "5,5 MB"},
        {10380902, "9,9 MB"}, {10485760, "10 MB"},  {26214400, "25 MB"}, {52428800, "50 MB"},
    };
    for (const auto& [bytes, texto] : casos)
        EXPECT_EQ(tamanoLegible(bytes).toStdString(), texto) << bytes;
}

TEST(ArchivosBoton, ClaseContenidoEIconoPorExtension)
{
    // A null `contenido` marks a name whose extension is not in the table. The cases cover upper
    // case, several dots (the last one counts), no dot at all and a trailing dot.
    const struct
    {
        const char16_t* nombre;
        std::optional<TipoArchivoBoton> tipo;
        const char16_t* contenido;
    } casos[] = {
        {u"PLANO.PDF", TipoArchivoBoton::pdf, u"application/pdf"},
        {u"manual.HTM", TipoArchivoBoton::html, u"text/html"},
        {u"a.b.html", TipoArchivoBoton::html, u"text/html"},
        {u"foto.jpeg", TipoArchivoBoton::imagen, u"image/jpeg"},
        {u"f.webp", TipoArchivoBoton::imagen, u"image/webp"},
        {u"clip.m4v", TipoArchivoBoton::video, u"video/x-m4v"},
        {u"clip.MOV", TipoArchivoBoton::video, u"video/quicktime"},
        {u"informe", std::nullopt, nullptr},
        {u"hoja.xlsx", std::nullopt, nullptr},
        {u"punto.", std::nullopt, nullptr},
    };
    for (const auto& c : casos) {
        // The route "1/x" has no extension on purpose: the class has to come from the name.
        const ArchivoBoton a(u"1/x"_s, QString::fromUtf16(c.nombre));
        EXPECT_EQ(tipoArchivoBoton(a), c.tipo) << a.nombre().toStdString();
        const ExtensionArchivoBoton* e = extensionArchivoBoton(a.extension());
        EXPECT_EQ(e ? e->tipoContenido : QString(),
                  c.contenido ? QString::fromUtf16(c.contenido) : QString());
    }
    // Pins the size of the table and its two ends, so adding, removing or reordering extensions
    // means updating these lines.
    EXPECT_EQ(extensionesArchivoBoton().size(), 13);
    EXPECT_EQ(extensionesArchivoBoton().first().extension, u"html"_s);
    EXPECT_EQ(extensionesArchivoBoton().last().extension, u"webm"_s);
    EXPECT_NE(iconoArchivoBoton(ArchivoBoton(u"r"_s, u"a.pdf"_s)),
              iconoArchivoBoton(ArchivoBoton(u"r"_s, u"a"_s)));
    // The message depends on the extension: an unknown one is reported as a type that can't be
    // opened, a known one as a failure that names the file.
    EXPECT_EQ(textoErrorArchivoBoton(ArchivoBoton(u"r"_s, u"informe"_s)),
              u"Este tipo de archivo no se puede abrir en la app"_s);
    EXPECT_EQ(textoErrorArchivoBoton(ArchivoBoton(u"r"_s, u"Plano.pdf"_s)),
              u"No se pudo abrir «Plano.pdf»"_s);
}

TEST(ArchivosBoton, TamanoYExtensionAntesDeSubir)
{
    using Clase = ErrorSubidaArchivoBoton::Clase;
    // The limit is inclusive: 50 × 1024 × 1024 = 52428800 bytes pass, and one byte more is
    // refused.
    EXPECT_FALSE(comprobarArchivoBotonElegido(u"a.pdf"_s, 52428800));
    const auto grande = comprobarArchivoBotonElegido(u"a.pdf"_s, 52428801);
    ASSERT_TRUE(grande);
    EXPECT_EQ(grande->clase, Clase::demasiadoGrande);
    EXPECT_EQ(grande->limiteMb, 50);
    const auto tipo = comprobarArchivoBotonElegido(u"datos.XLSX"_s, 10);
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->clase, Clase::formato);
    EXPECT_EQ(tipo->mensaje, u"Tipo no admitido: .xlsx"_s);
    // Without a dot the extension is empty, so the message ends in a lone dot.
    EXPECT_EQ(comprobarArchivoBotonElegido(u"sinpunto"_s, 10)->mensaje, u"Tipo no admitido: ."_s);
}

// Gives each test a signed-in client and a repository on top of it, against a backend instance
// shared by the tests. The recents are reached through free functions and outlive a test, so they
// are emptied both before and after.
class ArchivosBotonServidor : public testing::Test
{
protected:
    void SetUp() override
    {
        olvidarArchivosBotonRecientes();
        auto& servidor = ServidorBackendPrueba::instancia();
        // The counter survives between tests, so each one registers a different email on the
        // shared backend.
        static int n = 0;
        const std::string email = "archivos" + std::to_string(++n) + "@velmora.test";
        // En "diagrama-archivos" solo escribe el administrador.
        servidor.crearUsuario(email, "Secreto-1", "admin", "Archivos");
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        auto r = esperar(
            _cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email), u"Secreto-1"_s));
        // A fatal failure here makes GoogleTest skip the test body, which therefore never runs
        // with a null `_repositorio`.
        ASSERT_TRUE(r.ok());
        _repositorio = std::make_unique<ArchivosDiagramaRepositorio>(_cliente.get());
    }
    void TearDown() override { olvidarArchivosBotonRecientes(); }

    // Uploads from memory, with no file path, under the number 77 that later heads the route. It
    // returns a value, so it can't use ASSERT; after a failure the caller gets an empty
    // `ArchivoBoton`.
    ArchivoBoton subir(const QString& nombre, const QByteArray& bytes)
    {
        auto r = esperar(subirArchivoBotonElegido(nombre, bytes.size(), bytes, {}, 77, _repositorio.get()));
        EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.error().mensaje.toStdString());
        return r.ok() ? r.valor() : ArchivoBoton();
    }
    // Deletes the row straight from the database, behind the repository's back, so the recents
    // keep their copy and a later successful read can only come from there.
    static void borrarObjeto(const ArchivoBoton& a)
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM storage.objects WHERE bucket_id = 'diagrama-archivos' "
            "AND name = '" +
            a.ruta().toStdString() + "'");
    }

    // Declared before the repository because members are destroyed in reverse order: the
    // repository, which was given this client's raw pointer, goes first.
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<ArchivosDiagramaRepositorio> _repositorio;
};

TEST_F(ArchivosBotonServidor, SubidaYDescargaConLosRecientes)
{
    const QByteArray pdf = "%PDF-1.4 plano";
    const ArchivoBoton plano = subir(u"Plano Sala.PDF"_s, pdf);
    // The route takes the extension in lower case, while the name keeps what the user chose:
    // "Plano Sala.PDF" ends up under `77/` with `.pdf`.
    EXPECT_TRUE(plano.ruta().startsWith(u"77/"_s)) << plano.ruta().toStdString();
    EXPECT_TRUE(plano.ruta().endsWith(u".pdf"_s));
    EXPECT_EQ(plano.nombre(), u"Plano Sala.PDF"_s);
    EXPECT_EQ(plano.tamano(), std::optional<qint64>(pdf.size()));
    const auto tipo =
        BaseDatosPrueba::instancia().consultar("SELECT metadata->>'mimetype' FROM storage.objects WHERE "
                                               "bucket_id = 'diagrama-archivos' AND name = $1",
                                               {plano.ruta().toStdString()});
    ASSERT_EQ(tipo.size(), 1u);
    EXPECT_EQ(tipo[0][0], "application/pdf");

    auto primera = esperar(bytesArchivoBoton(plano, _repositorio.get()));
    ASSERT_TRUE(primera.ok()) << primera.error().toStdString();
    EXPECT_EQ(primera.valor(), pdf);
    // Abrirlo otra vez no descarga: ya no está en el servidor y aun así llega.
    borrarObjeto(plano);
    auto segunda = esperar(bytesArchivoBoton(plano, _repositorio.get()));
    ASSERT_TRUE(segunda.ok());
    EXPECT_EQ(segunda.valor(), pdf);

    // Cuatro más: el primero sale de los recientes y hay que descargarlo de nuevo (y ya no existe).
    QList<ArchivoBoton> otros;
    // Opening each file is what brings it into the recents. With the plan that makes five, and the
    // list keeps four, so the oldest leaves.
    for (int i = 0; i < 4; ++i) {
        otros << subir(u"foto%1.png"_s.arg(i), QByteArray("png-") + QByteArray::number(i));
        ASSERT_TRUE(esperar(bytesArchivoBoton(otros.last(), _repositorio.get())).ok());
    }
    EXPECT_EQ(rutasRecientesArchivoBoton().size(), 4);
    EXPECT_FALSE(rutasRecientesArchivoBoton().contains(plano.ruta()));
    auto tercera = esperar(bytesArchivoBoton(plano, _repositorio.get()));
    EXPECT_FALSE(tercera.ok());
    // El fallo no deja nada; el usado al final es el último.
    EXPECT_FALSE(rutasRecientesArchivoBoton().contains(plano.ruta()));
    // Reading `foto0.png` again moves it to the end. In plain insertion order the last one would
    // still be `foto3.png`.
    ASSERT_TRUE(esperar(bytesArchivoBoton(otros.first(), _repositorio.get())).ok());
    EXPECT_EQ(rutasRecientesArchivoBoton().last(), otros.first().ruta());
}

TEST_F(ArchivosBotonServidor, SubidaDesdeElFicheroYSusFallos)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"manual.html"_s);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<h1>Manual</h1>");
    // Closing flushes the text to disk before the upload reads it through its path.
    f.close();
    // No bytes are passed, so the content comes from `ruta`; 15 is the length of the HTML written
    // above.
    auto r =
        esperar(subirArchivoBotonElegido(u"manual.html"_s, 15, std::nullopt, ruta, 5, _repositorio.get()));
    ASSERT_TRUE(r.ok());
    auto bajado = esperar(bytesArchivoBoton(r.valor(), _repositorio.get()));
    ASSERT_TRUE(bajado.ok());
    EXPECT_EQ(bajado.valor(), QByteArray("<h1>Manual</h1>"));

    // The file on disk still has 15 bytes: the declared size alone is enough for the refusal.
    auto grande =
        esperar(subirArchivoBotonElegido(u"v.mp4"_s, 52428801, std::nullopt, ruta, 5, _repositorio.get()));
    ASSERT_FALSE(grande.ok());
    EXPECT_EQ(grande.error().clase, ErrorSubidaArchivoBoton::Clase::demasiadoGrande);
    auto tipo =
        esperar(subirArchivoBotonElegido(u"x.exe"_s, 3, QByteArray("MZ!"), {}, 5, _repositorio.get()));
    ASSERT_FALSE(tipo.ok());
    EXPECT_EQ(tipo.error().mensaje, u"Tipo no admitido: .exe"_s);
    // Sin sesión el backend no deja subir: el fallo pasa tal cual.
    ClienteBackend anonimo(ServidorBackendPrueba::instancia().url(),
                           ServidorBackendPrueba::instancia().claveAnon(), {});
    ArchivosDiagramaRepositorio sinSesion(&anonimo);
    // Name and size pass the local checks, so the error has to come from the backend and carries
    // its own class.
    auto rechazada = esperar(subirArchivoBotonElegido(u"a.png"_s, 1, QByteArray("x"), {}, 5, &sinSesion));
    ASSERT_FALSE(rechazada.ok());
    EXPECT_EQ(rechazada.error().clase, ErrorSubidaArchivoBoton::Clase::backend);
}

// Un servidor que acepta la conexión y nunca contesta: la descarga solo acaba por el límite de 60 s.
TEST(ArchivosBotonLimite, SesentaSegundosEnElRelojDelProyecto)
{
    // This test doesn't use the fixture, so it empties the recents itself; leftovers would break
    // the final check.
    olvidarArchivosBotonRecientes();
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> conexiones;
    QObject::connect(&mudo, &QTcpServer::newConnection, &mudo, [&] {
        while (QTcpSocket* s = mudo.nextPendingConnection())
            conexiones << s;
    });
    RelojFalso reloj;
    ClienteBackend::Opciones opciones;
    // Ten minutes for the client's own limit, far beyond 60 s, so that it can't be the one that
    // ends the download.
    opciones.tiempoLimiteMs = 600000;
    ClienteBackend cliente(u"http://127.0.0.1:%1"_s.arg(mudo.serverPort()), u"anon"_s, opciones);
    ArchivosDiagramaRepositorio repositorio(&cliente);
    std::optional<Resultado<QByteArray, QString>> resultado;
    auto tarea = EsperarInterno::guardar(
        bytesArchivoBoton(ArchivoBoton(u"1/x.pdf"_s, u"x.pdf"_s), &repositorio), &resultado);
    // The clock moves only once the connection has arrived, so the request is known to be under
    // way when time starts to count.
    ASSERT_TRUE(esperarQue([&] { return !conexiones.isEmpty(); }));
    // Checks both sides of the limit: nothing at 59999 ms, and the error at 60000 ms, already
    // there when `avanzar` returns.
    reloj.avanzar(std::chrono::milliseconds(59999));
    EXPECT_FALSE(resultado);
    reloj.avanzar(std::chrono::milliseconds(1));
    ASSERT_TRUE(resultado);
    ASSERT_FALSE(resultado->ok());
    EXPECT_TRUE(resultado->error().contains(u"60 s"_s));
    EXPECT_TRUE(rutasRecientesArchivoBoton().isEmpty());
}

namespace {

// Lets a test see whether opening a file is still pending without blocking on it.
QCoro::Task<> marcar(QCoro::Task<> tarea, bool* hecho)
{
    co_await std::move(tarea);
    *hecho = true;
}

} // namespace

TEST_F(ArchivosBotonServidor, AbrirEnPantallaCompletaTrasLaTarjeta)
{
    // A real PNG, because the viewer has to decode it; the placeholder bytes used in the other
    // tests would not do.
    QImage imagen(30, 20, QImage::Format_ARGB32);
    imagen.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    const ArchivoBoton foto = subir(u"foto.png"_s, bytes);

    Navegador navegador;
    auto* inicio = new QWidget;
    navegador.empujar(inicio);
    UtilWidgets::mostrar(&navegador, QSize(800, 600));

    // Sin clase: solo el aviso, ninguna ruta.
    bool hecho = false;
    // The name has no extension, so the task finishes without suspending: `hecho` is already true
    // with no event loop run in between.
    auto sinClase =
        marcar(abrirArchivoBoton(inicio, ArchivoBoton(u"77/x"_s, u"informe"_s), _repositorio.get()), &hecho);
    EXPECT_TRUE(hecho);
    EXPECT_EQ(navegador.profundidad(), 1);

    hecho = false;
    auto abrir = marcar(abrirArchivoBoton(inicio, foto, _repositorio.get()), &hecho);
    // La tarjeta de apertura, modal, y después la página del visor en su lugar.
    EXPECT_EQ(navegador.profundidad(), 2);
    // The depth is 2 with the card and also with the viewer, so the test looks for the viewer by
    // object name and then waits for the transition to end.
    ASSERT_TRUE(esperarQue([&] { return navegador.findChild<QWidget*>(u"visorImagen"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return navegador.profundidad() == 2 && !navegador.enTransicion(); }));
    // The task lasts as long as the viewer is open; it ends after the close click below.
    EXPECT_FALSE(hecho);
    EXPECT_TRUE(rutasRecientesArchivoBoton().contains(foto.ruta()));
    auto* cerrar = navegador.findChild<QWidget*>(u"visorImagen"_s)->findChild<QWidget*>(u"cerrarVisor"_s);
    ASSERT_TRUE(cerrar);
    UtilWidgets::clic(cerrar);
    ASSERT_TRUE(esperarQue([&] { return hecho; }));
    // The task may finish before the page has left the stack, so the return to depth 1 is awaited
    // separately.
    EXPECT_TRUE(esperarQue([&] { return navegador.profundidad() == 1; }));
}
