// Actualizaciones: comparación de versiones y notas (tablas), la fila del canal en el servidor local y
// la descarga desde un servidor de ficheros en 127.0.0.1 con la firma de prueba del build.

#include "Main/Arranque/UpdateManager.h"
#include "Esperar.h"
#include "Main/Arranque/UpdateDialog.h"
#include "Main/Arranque/VersionCanal.h"

#include "ApoyoArranque.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Plataforma/Sistema/FirmaEd25519.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Suceso.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

using namespace Qt::StringLiterals;
using namespace ApoyoArranque;

namespace UpdateManagerTest {

// Firma de `datos` con la clave privada de prueba que el build creó (la del devstack).
QByteArray firmar(const QByteArray& datos)
{
    // The script signs a file given by its path, so the data goes through a temporary one. The
    // folder disappears on return, hence the wait for the process to finish.
    QTemporaryDir dir;
    QFile f(dir.filePath(u"datos"_s));
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    // Closing flushes the data; otherwise the script could sign a file that is still incomplete.
    f.close();
    QProcess p;
    p.start(QStringLiteral(VELMORA_RAIZ_FUENTES "/scripts/clave-actualizaciones"),
            {QStringLiteral(VELMORA_DIR_BUILD), u"firmar"_s, f.fileName()});
    p.waitForFinished(10000);
    // Trimming drops the line break, leaving the base64 text that the tests serve as the `.sig`
    // file.
    return p.readAllStandardOutput().trimmed();
}

// Servidor de ficheros en 127.0.0.1: por ruta, el cuerpo, si manda su longitud y el estado.
class ServidorFicheros : public QObject
{
public:
    // The defaults let `{cuerpo}` stand for a normal 200 reply, while `{cuerpo, false}` leaves out
    // the length.
    struct Fichero
    {
        QByteArray cuerpo;
        bool conLongitud = true;
        int estado = 200;
    };

    ServidorFicheros()
    {
        _servidor.listen(QHostAddress::LocalHost, 0);
        connect(&_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = _servidor.nextPendingConnection()) {
                // A request may arrive split over several reads, so each connection gathers its
                // own bytes. The lambda shares ownership of the buffer and keeps it alive between
                // signals.
                auto buffer = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // In "GET /v/velmora.sh HTTP/1.1" the second piece between spaces is the path.
                    const QByteArray ruta = buffer->split(' ').value(1);
                    atender(s, QString::fromUtf8(ruta));
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& ruta) const
    {
        // The path is substituted last, so a percent sign inside it cannot be taken for a
        // placeholder.
        return u"http://127.0.0.1:%1%2"_s.arg(_servidor.serverPort()).arg(ruta);
    }
    // Files are looked up when the request arrives, so a test can add or replace one between two
    // attempts.
    void poner(const QString& ruta, Fichero f) { _ficheros[ruta] = std::move(f); }

private:
    void atender(QTcpSocket* s, const QString& ruta)
    {
        auto it = _ficheros.find(ruta);
        // An unregistered path answers 404 with a short body. Tests rely on this to simulate both
        // a missing installer and a missing signature.
        const Fichero f = it == _ficheros.end() ? Fichero{"no", true, 404} : it->second;
        QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(f.estado) +
                              " X\r\nConnection: close\r\n"
                              "Content-Type: application/octet-stream\r\n";
        // Without this header the client cannot know the total size, and the closing of the
        // connection is what marks the end of the body.
        if (f.conLongitud)
            cabecera += "Content-Length: " + QByteArray::number(f.cuerpo.size()) + "\r\n";
        s->write(cabecera + "\r\n");
        // En trozos, uno cada pocos milisegundos, para que el progreso se vea a medias.
        auto resto = std::make_shared<QByteArray>(f.cuerpo);
        // Timer and callback both hang from the socket, so if the client drops the connection the
        // sending ends with it.
        auto* reloj = new QTimer(s);
        connect(reloj, &QTimer::timeout, s, [s, resto, reloj] {
            if (resto->isEmpty()) {
                reloj->stop();
                // `disconnectFromHost` waits for pending bytes to be written, so the last piece is
                // not cut off.
                s->disconnectFromHost();
                return;
            }
            // 16 KiB every 40 ms: the test installer, about 187 kB, goes out in twelve pieces and
            // takes nearly half a second.
            s->write(resto->left(16384));
            resto->remove(0, 16384);
        });
        reloj->start(40);
    }

    QTcpServer _servidor;
    std::map<QString, Fichero> _ficheros;
};

// Instalador de prueba: un guion que escribe `marca`; relleno para que la descarga tarde unos trozos.
QByteArray instalador(const QString& marca)
{
    // The existence of `marca` is the proof that the script ran. The path goes between single
    // quotes, so it must not contain one. The padding lines are shell comments and do nothing when
    // run.
    QByteArray guion = "#!/bin/sh\necho instalado > '" + marca.toUtf8() + "'\n";
    for (int i = 0; i < 4000; ++i)
        guion += "# relleno del instalador de prueba, linea " + QByteArray::number(i) + "\n";
    return guion;
}

} // namespace UpdateManagerTest

using namespace UpdateManagerTest;

// ─── Versiones y notas ─────────────────────────────────────────────────────────────────────────

struct CasoVersion
{
    const char* remota;
    const char* actual;
    std::optional<bool> nueva; // nada: error
};

class VersionesTest : public ::testing::TestWithParam<CasoVersion>
{
};

TEST_P(VersionesTest, ComparaPorPartesEnteras)
{
    const auto& c = GetParam();
    const auto r = UpdateManager::_isNewerVersion(QString::fromUtf8(c.remota), QString::fromUtf8(c.actual));
    // An empty `nueva` means that one of the two versions cannot be read. The test returns here
    // because there is no value to look at.
    if (!c.nueva) {
        EXPECT_FALSE(r.ok());
        return;
    }
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.valor(), *c.nueva);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, VersionesTest,
    ::testing::Values(CasoVersion{"2.4.10", "2.4.9", true}, CasoVersion{"2.4.0.1", "2.4", true},
                      CasoVersion{"3", "2.9.9", true}, CasoVersion{"2.4", "2.4.0", false},
                      CasoVersion{"2.4.1", "2.5", false}, CasoVersion{"2.3.7", "2.3.7", false},
                      CasoVersion{"2.4.1-beta", "2.3.7", std::nullopt},
                      CasoVersion{"2..1", "2.3.7", std::nullopt},
                      // Cifras, y solo cifras: sin signo ni blancos, y de cualquier largo.
                      CasoVersion{"2.4.18446744073709551617", "2.4.18446744073709551616", true},
                      CasoVersion{"1.99999999999999999999", "2.0", false},
                      CasoVersion{"007.1", "7.0.9", true}, CasoVersion{"+3", "2", std::nullopt},
                      CasoVersion{"3", "-1", std::nullopt}, CasoVersion{"3 ", "2", std::nullopt}),
    NombreCaso());

struct CasoNotas
{
    std::optional<QString> texto;
    QStringList notas;
};

class NotasTest : public ::testing::TestWithParam<CasoNotas>
{
};

TEST_P(NotasTest, QuitaVinetasYLineasVacias)
{
    EXPECT_EQ(UpdateDialog::_parseNotes(GetParam().texto), GetParam().notas);
}

// One bullet per line is removed, along with the blanks after it: "--doble" keeps its second dash
// and "• •dos" its second bullet. Absent notes and notes made of blanks both give an empty list.
INSTANTIATE_TEST_SUITE_P(Tabla, NotasTest,
                         ::testing::Values(CasoNotas{u"• Mejoras\n\n- Correcciones\n*  Nuevo"_s,
                                                     {u"Mejoras"_s, u"Correcciones"_s, u"Nuevo"_s}},
                                           CasoNotas{std::nullopt, {}}, CasoNotas{u"  \n "_s, {}},
                                           CasoNotas{u"--doble\n• •dos"_s, {u"-doble"_s, u"•dos"_s}}),
                         NombreCaso());

struct CasoUrl
{
    const char* url;
    bool permitida;
};

class UrlInstaladorTest : public ::testing::TestWithParam<CasoUrl>
{
};

TEST_P(UrlInstaladorTest, HttpsOHttpLocal)
{
    EXPECT_EQ(UpdateManager::urlPermitida(QUrl(QString::fromUtf8(GetParam().url))), GetParam().permitida);
}

// Scheme and host are judged together. Plain http is accepted for the whole 127.x.x.x range, the
// IPv6 loopback and localhost; a domain name that merely begins like a loopback address is
// refused, as is a private network address. Ftp is refused even on loopback.
INSTANTIATE_TEST_SUITE_P(
    Tabla, UrlInstaladorTest,
    ::testing::Values(CasoUrl{"https://descargas.velmora.test/v.exe", true},
                      CasoUrl{"http://127.0.0.1:5000/v.exe", true}, CasoUrl{"http://127.8.9.1/v.exe", true},
                      CasoUrl{"http://[::1]:80/v.exe", true}, CasoUrl{"http://localhost/v.exe", true},
                      CasoUrl{"http://descargas.velmora.test/v.exe", false},
                      CasoUrl{"http://10.0.0.5/v.exe", false},
                      CasoUrl{"http://127.0.0.1.nip.io/v.exe", false},
                      CasoUrl{"ftp://127.0.0.1/v.exe", false}, CasoUrl{"file:///tmp/v.exe", false}),
    NombreCaso());

// La firma es la dirección del instalador con ".sig" al final de su ruta tal como se escribe: lo codificado
// sigue codificado ("%2F" no pasa a ser otra carpeta) y la consulta se queda; sin ruta, "/.sig".
TEST(UrlFirmaTest, LaMismaDireccionConSigAlFinalDeLaRuta)
{
    const std::pair<const char*, const char*> casos[] = {
        {"https://d.velmora.test/v.exe", "https://d.velmora.test/v.exe.sig"},
        {"https://d.velmora.test/a%2Fb%25c%20d.exe?x=1", "https://d.velmora.test/a%2Fb%25c%20d.exe.sig?x=1"},
        {"https://d.velmora.test", "https://d.velmora.test/.sig"},
        {"http://127.0.0.1:5000/v.exe", "http://127.0.0.1:5000/v.exe.sig"}};
    for (const auto& [instalador, firma] : casos) {
        const QUrl url = VersionCanal::urlFirma(QUrl(QString::fromUtf8(instalador)));
        EXPECT_TRUE(url.isValid()) << instalador;
        // Compared fully encoded, because the default text form of `QUrl` decodes some sequences
        // and could hide a change in the path.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), firma);
        // The signature is downloaded too, so its derived address has to pass the same rule as the
        // installer's.
        EXPECT_TRUE(UpdateManager::urlPermitida(url)) << instalador;
    }
    // An address that cannot be parsed must stay invalid instead of turning into some other valid
    // one.
    EXPECT_FALSE(VersionCanal::urlFirma(QUrl(u"http://127.0.0.1:500-/v.exe"_s)).isValid());
}

// Una descarga que termina con fallo cuando la prueba cumple `fin`.
QCoro::Task<Resultado<Nada, QString>> descargaPendiente(Suceso<bool> fin)
{
    // `fin` is taken by value, so the coroutine keeps its own copy while suspended. Copies share
    // their completion: the test fulfils its own and this one resumes.
    co_await fin;
    // The text is the error side of the result, so the dialog sees a failed download.
    co_return u"cortada"_s;
}

TEST(UpdateDialogTest, LaFilaDeDescargaEntraCreciendoEn300msYElFalloOcupaSuSitio)
{
    RelojFalso reloj;
    Suceso<bool> fin;
    // The dialog receives the download as a function and knows nothing of the network, which lets
    // the test decide when it ends.
    UpdateDialog d(u"99.0"_s, u"2.3.7"_s, std::nullopt, std::nullopt,
                   [fin](const UpdateDialog::Progreso&) { return descargaPendiente(fin); });
    UtilWidgets::mostrar(&d, d.sizeHint());
    EXPECT_EQ(d.altoPie(), 0);
    UtilWidgets::clic(d.botonActualizar());
    ASSERT_TRUE(d.descargando());
    // Halfway through the 300 ms the footer must lie strictly between 0 and 64; with 200 ms more,
    // at 350, the animation is over and the height is exactly 64.
    reloj.avanzar(std::chrono::milliseconds(150));
    UtilWidgets::procesar(0);
    EXPECT_GT(d.altoPie(), 0);
    EXPECT_LT(d.altoPie(), 64);
    reloj.avanzar(std::chrono::milliseconds(200));
    UtilWidgets::procesar(0);
    EXPECT_EQ(d.altoPie(), 64);
    fin.cumplir(true);
    ASSERT_TRUE(esperarQue([&] { return !d.descargando(); }));
    EXPECT_TRUE(d.botonCerrar()->isVisible());
    // The failure message takes the same 64 as the progress row, so the dialog does not jump when
    // the download ends.
    EXPECT_EQ(d.altoPie(), 64);
}

TEST(FirmaInstaladorTest, SoloValeLaFirmaDeLaClaveDelBuild)
{
    const QByteArray datos = "contenido del instalador";
    const QByteArray firma = firmar(datos);
    QProcess p;
    // Called with the build folder alone, the script prints the public key; with "firmar" and a
    // path it signs.
    p.start(QStringLiteral(VELMORA_RAIZ_FUENTES "/scripts/clave-actualizaciones"),
            {QStringLiteral(VELMORA_DIR_BUILD)});
    p.waitForFinished(10000);
    const QByteArray publica = p.readAllStandardOutput().trimmed();
    EXPECT_TRUE(FirmaEd25519::verificar(datos, firma, publica).ok());
    EXPECT_FALSE(FirmaEd25519::verificar(datos + "x", firma, publica).ok());
    QByteArray otra = QByteArray::fromBase64(firma);
    // Flips a single bit of the decoded signature. It is still valid base64 of the same length, so
    // the rejection has to come from the verification itself; malformed text is covered separately
    // by the last case.
    otra[5] = static_cast<char>(otra[5] ^ 1);
    EXPECT_FALSE(FirmaEd25519::verificar(datos, otra.toBase64(), publica).ok());
    EXPECT_FALSE(FirmaEd25519::verificar(datos, "no-es-base64!", publica).ok());
}

// ─── Contra el servidor local y un servidor de ficheros ────────────────────────────────────────

class ActualizacionTest : public ::testing::Test
{
protected:
    // Signs in a fresh user and shows a navigator holding one page. That page makes the resting
    // depth 1, the value tests wait for to know that a dialog has gone.
    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _cliente = esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon()));
        const std::string email = correoNuevo("actualiza");
        servidor.crearUsuario(email, "Secreto-Actualiza1");
        auto r = esperar(_cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email),
                                                                      u"Secreto-Actualiza1"_s));
        ASSERT_TRUE(r.ok());
        _navegador = std::make_unique<Navegador>();
        _pagina = new QWidget;
        // Pushed without a transition, so the navigator is at rest when the test begins.
        _navegador->empujar(_pagina, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), QSize(1000, 800));
    }
    void TearDown() override
    {
        // Destroying the navigator waits until its transition has ended, and the session is closed
        // afterwards.
        esperarQue([&] { return !_navegador->enTransicion(); });
        _navegador.reset();
        (void)esperar(_cliente->auth()->cerrarSesion(AlcanceCierre::Local));
    }

    // Una fila de `app_versiones` en un canal propio de la prueba.
    QString canal(const std::string& version, const std::string& url, const std::string& notas = "",
                  const std::string& notasAdmin = "")
    {
        // The process id separates test processes running at once against the same database, and
        // the counter separates channels within one process.
        static int n = 0;
        const std::string nombre =
            "canal-" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++n);
        // Empty text becomes SQL NULL, which is how a test creates a version without an installer
        // address. The values are pasted into the statement, so they must not contain single
        // quotes.
        auto nulo = [](const std::string& v) { return v.empty() ? std::string("NULL") : "'" + v + "'"; };
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.app_versiones (canal, version, url, release_notes, admin_release_notes) "
            "VALUES ('" +
            nombre + "', '" + version + "', " + nulo(url) + ", " + nulo(notas) + ", " + nulo(notasAdmin) +
            ")");
        return QString::fromStdString(nombre);
    }

    // Searches the navigator's tree on every call, so it gives null when no dialog exists. A
    // closed dialog is still found until its deferred deletion has run.
    UpdateDialog* dialogo() const { return _navegador->findChild<UpdateDialog*>(); }

    ClienteBackend* _cliente = nullptr;
    std::unique_ptr<Navegador> _navegador;
    QWidget* _pagina = nullptr;
};

TEST_F(ActualizacionTest, OfreceLaVersionNuevaConSusNotasYSoloAlAdminLasSuyas)
{
    // The word "secreto" in the path is a marker: the test later looks for it in the captured
    // output.
    const QString c = canal("99.0.1", "https://descargas.velmora.test/secreto/v.exe",
                            "• Mejoras\n- Correcciones", "Solo admin");
    {
        CapturaRegistro registro;
        UpdateManager usuario(c);
        QCoro::waitFor(usuario.checkForUpdate(_pagina, false));
        ASSERT_NE(dialogo(), nullptr);
        EXPECT_EQ(dialogo()->notas(), QStringList({u"Mejoras"_s, u"Correcciones"_s}));
        EXPECT_TRUE(dialogo()->notasAdmin().isEmpty());
        EXPECT_TRUE(registro.contiene(u"Fila de app_versiones ("_s + c + u"): versión 99.0.1"_s));
        EXPECT_TRUE(registro.contiene(u"Versión actual: 2.3.7  |  Remota: 99.0.1"_s));
        // La fila entera no va a la salida: ni la dirección del instalador ni las notas.
        EXPECT_FALSE(registro.contiene(u"secreto"_s)) << registro.todo().toStdString();
        EXPECT_FALSE(registro.contiene(u"Mejoras"_s));
    }
    // Sin cierre: ni la barrera ni Escape lo quitan.
    UtilWidgets::tecla(_navegador.get(), Qt::Key_Escape);
    // Leaves real time for a closing transition, had Escape started one.
    UtilWidgets::procesar(300);
    ASSERT_NE(dialogo(), nullptr);
    EXPECT_FALSE(dialogo()->botonCerrar()->isVisible());
    Dialogos::cerrar(dialogo());
    ASSERT_TRUE(esperarQue([&] { return _navegador->profundidad() == 1 && !_navegador->enTransicion(); }));
    // Objects released with `deleteLater` may outlive the wait above. Forcing their deletion here
    // keeps the administrator's part from finding the previous dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dialogo(), nullptr);

    // Same channel and same row, but now asked as an administrator: the difference in notes comes
    // from the second argument alone.
    UpdateManager admin(c);
    QCoro::waitFor(admin.checkForUpdate(_pagina, true));
    ASSERT_NE(dialogo(), nullptr);
    EXPECT_EQ(dialogo()->notasAdmin(), QStringList({u"Solo admin"_s}));
}

TEST_F(ActualizacionTest, NoOfreceNadaSinVersionNuevaOSinUrl)
{
    // Three reasons for not offering anything: the same version, a version that cannot be read,
    // and a newer one with no address. A null `linea` means that the output is not checked for
    // that case.
    struct
    {
        std::string version, url;
        const char* linea;
    } casos[] = {{"2.3.7", "https://a.test/v.exe", nullptr},
                 {"2.4.1-beta", "https://a.test/v.exe", "Error comprobando actualización"},
                 {"9.0", "", nullptr}};
    for (const auto& caso : casos) {
        CapturaRegistro registro;
        UpdateManager m(canal(caso.version, caso.url));
        QCoro::waitFor(m.checkForUpdate(_pagina, true));
        // A dialog that opened slightly late would escape an immediate check.
        UtilWidgets::procesar(50);
        EXPECT_EQ(dialogo(), nullptr) << caso.version;
        if (caso.linea) {
            EXPECT_TRUE(registro.contiene(QString::fromUtf8(caso.linea))) << registro.todo().toStdString();
        }
    }
    // A channel without a row is treated as nothing to offer, not as a failure that reaches the
    // caller.
    UpdateManager sinFila(u"canal-que-no-existe"_s);
    QCoro::waitFor(sinFila.checkForUpdate(_pagina, false));
    EXPECT_EQ(dialogo(), nullptr);
}

// Downloads from the file server with a manager whose exit is replaced by a counter, since a real
// exit would end the test process. `abrir` shows the dialog from version data built by hand, so
// the "estable" channel needs no row in the database.
class DescargaTest : public ActualizacionTest
{
protected:
    // Un gestor que, en lugar de terminar la aplicación, cuenta las salidas.
    std::unique_ptr<UpdateManager> gestor()
    {
        UpdateManager::Opciones o;
        o.salir = [this] { ++_salidas; };
        return std::make_unique<UpdateManager>(u"estable"_s, o);
    }
    UpdateDialog* abrir(UpdateManager& m, const QString& url)
    {
        return m._showUpdateDialog(_pagina, {u"99.0"_s, url, u"• Nota"_s, std::nullopt}, false);
    }

    ServidorFicheros _ficheros;
    QTemporaryDir _dir;
    int _salidas = 0;
};

// Follows the whole path: download, signature check, launch and exit. The download is called
// directly and not through the dialog's button, so the fractions arrive at the test's own
// callback.
TEST_F(DescargaTest, InstaladorFirmadoSeArrancaYLaAplicacionTermina)
{
    const QString marca = _dir.filePath(u"instalado"_s);
    const QByteArray cuerpo = instalador(marca);
    _ficheros.poner(u"/v/velmora.sh"_s, {cuerpo});
    _ficheros.poner(u"/v/velmora.sh.sig"_s, {firmar(cuerpo)});
    auto m = gestor();
    UpdateDialog* d = abrir(*m, _ficheros.url(u"/v/velmora.sh"_s));
    std::vector<double> avances;
    auto r = esperar(m->downloadAndUpdate(_ficheros.url(u"/v/velmora.sh"_s),
                                          [&avances](double f) { avances.push_back(f); }));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(_salidas, 1);
    // The installer runs as a separate process and may write its mark after the download call has
    // returned, hence the wait.
    EXPECT_TRUE(esperarQue([&] { return QFile::exists(marca); }));
    // Con longitud: fracciones crecientes hasta 1.
    ASSERT_GE(avances.size(), 2u);
    EXPECT_TRUE(std::is_sorted(avances.begin(), avances.end()));
    EXPECT_DOUBLE_EQ(avances.back(), 1.0);
    // The first notice must come before everything has been received, which the server's piecewise
    // sending makes possible.
    EXPECT_LT(avances.front(), 1.0);
    ASSERT_NE(d, nullptr);
}

TEST_F(DescargaTest, InstaladorAlteradoSeBorraYNoSeArranca)
{
    const QString marca = _dir.filePath(u"instalado"_s);
    const QByteArray cuerpo = instalador(marca);
    // The addition goes at the end, so the altered script would still write `marca` if it were
    // run; its absence shows that it was not.
    QByteArray alterado = cuerpo;
    alterado.append("\necho alterado\n");
    _ficheros.poner(u"/v/velmora.sh"_s, {alterado});
    _ficheros.poner(u"/v/velmora.sh.sig"_s, {firmar(cuerpo)});
    _ficheros.poner(u"/sin-firma/velmora.sh"_s, {cuerpo});
    auto m = gestor();
    QStringList carpetas;
    // Two different failures: a signature that belongs to other content, and a signature that does
    // not exist and is answered with 404.
    for (const QString& ruta : {u"/v/velmora.sh"_s, u"/sin-firma/velmora.sh"_s}) {
        CapturaRegistro registro;
        auto r = esperar(m->downloadAndUpdate(_ficheros.url(ruta), {}));
        EXPECT_FALSE(r.ok()) << ruta.toStdString();
        EXPECT_TRUE(registro.contiene(u"Error descargando o ejecutando"_s));
        // La carpeta de esta descarga, tal como la anotó.
        const QString linea = registro.todo().section(u"Descargando a: "_s, 1).section(u'\n', 0, 0);
        // The captured output gives the file path after "Descargando a: " up to the line break.
        // Were it empty, the folder check below would look at the wrong place.
        ASSERT_FALSE(linea.isEmpty());
        carpetas << QFileInfo(linea).absolutePath();
    }
    // Real time for an installer launched by mistake to leave its mark before the absence is
    // checked.
    UtilWidgets::procesar(500);
    EXPECT_FALSE(QFile::exists(marca));
    EXPECT_EQ(_salidas, 0);
    for (const QString& carpeta : carpetas)
        EXPECT_FALSE(QDir(carpeta).exists()) << carpeta.toStdString();
}

// Neither file announces its length, so the total is unknown and partial fractions would be
// invented. The list of notices may be empty; those that do arrive must equal 1.
TEST_F(DescargaTest, SinLongitudElIndicadorSigueEnMovimientoHastaElFinal)
{
    const QString marca = _dir.filePath(u"instalado"_s);
    const QByteArray cuerpo = instalador(marca);
    _ficheros.poner(u"/v/velmora.sh"_s, {cuerpo, false});
    _ficheros.poner(u"/v/velmora.sh.sig"_s, {firmar(cuerpo), false});
    auto m = gestor();
    std::vector<double> avances;
    auto r = esperar(m->downloadAndUpdate(_ficheros.url(u"/v/velmora.sh"_s),
                                          [&avances](double f) { avances.push_back(f); }));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // Ninguna fracción a medias: como mucho el aviso final, con todo recibido.
    for (double f : avances)
        EXPECT_DOUBLE_EQ(f, 1.0);
    EXPECT_TRUE(esperarQue([&] { return QFile::exists(marca); }));
}

TEST_F(DescargaTest, UnaDescargaFallidaDejaElDialogoUsable)
{
    auto m = gestor();
    UpdateDialog* d = abrir(*m, _ficheros.url(u"/no-esta.sh"_s));
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(d->botonActualizar());
    EXPECT_TRUE(d->descargando());
    EXPECT_FALSE(d->botonActualizar()->isEnabled());
    // The server answers 404 for this path, so the download ends by itself and the dialog has to
    // recover.
    ASSERT_TRUE(esperarQue([&] { return !d->descargando(); }));
    ASSERT_TRUE(d->error().has_value());
    EXPECT_TRUE(d->botonActualizar()->isEnabled());
    EXPECT_TRUE(d->botonActualizar()->text().contains(u"Reintentar"_s));
    EXPECT_TRUE(d->botonCerrar()->isVisible());

    // Reintentar con el fichero ya en su sitio, pero sin firma: otro fallo, y sigue pudiéndose cerrar.
    _ficheros.poner(u"/no-esta.sh"_s, {"#!/bin/sh\n"});
    // The same button now retries. The installer is found this time, but its `.sig` still gives
    // 404, so the failure comes from a later step.
    UtilWidgets::clic(d->botonActualizar());
    ASSERT_TRUE(esperarQue([&] { return !d->descargando(); }));
    EXPECT_TRUE(d->error().has_value());
    EXPECT_TRUE(d->botonCerrar()->isVisible());
    EXPECT_TRUE(d->botonCerrar()->isEnabled());
    EXPECT_EQ(_salidas, 0);

    // Unlike an update just offered, a failed one can be dismissed: the button takes the dialog
    // off and the navigator returns to its single page.
    UtilWidgets::clic(d->botonCerrar());
    ASSERT_TRUE(esperarQue([&] { return _navegador->profundidad() == 1 && !_navegador->enTransicion(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogo(), nullptr);
}

TEST_F(DescargaTest, UnaDireccionHttpQueNoEsLocalNoSeDescarga)
{
    auto m = gestor();
    auto r = esperar(m->downloadAndUpdate(u"http://descargas.velmora.test/v.exe"_s, {}));
    ASSERT_FALSE(r.ok());
    // The message tells a refusal by the address rule from a network failure, which would also
    // give a result that is not ok.
    EXPECT_TRUE(r.error().contains(u"no permitida"_s));
}
