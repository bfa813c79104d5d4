#include "EntradaRunner.h"
#include "Esperar.h"

#include "main.h"

#include "Plataforma/Enlaces/EntregaEnlaces.h"
#include "Plataforma/Enlaces/InstanciaUnica.h"
#include "Plataforma/Ventana/GestorVentana.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace InstanciaUnicaTest {

// Cada prueba con su carpeta de ejecución: el socket del usuario vive ahí y no choca con otras.
class Instancia : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        // Owner-only access (0700) is what the XDG specification requires of a runtime folder.
        QFile::setPermissions(_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        _anterior = qgetenv("XDG_RUNTIME_DIR");
        // Changed for this whole process too, not just for the children: the InstanciaUnica
        // objects created inside the tests must resolve the same socket path as the launched
        // program.
        qputenv("XDG_RUNTIME_DIR", _dir.path().toUtf8());
    }
    void TearDown() override
    {
        // Some tests end with their child still running on purpose, so it is killed and waited for
        // here, before its QProcess is deleted and before the temporary folder goes away with the
        // fixture.
        for (QProcess* p : _procesos) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        qputenv("XDG_RUNTIME_DIR", _anterior);
    }

    // El programa de verdad, con la carpeta de ejecución de la prueba; `extra` cambia o añade variables.
    QProcess* arrancar(const QStringList& argumentos, const QHash<QString, QString>& extra = {})
    {
        auto* proceso = new QProcess;
        // Noted before starting, so TearDown frees the process even if a later assertion cuts the
        // test short.
        _procesos << proceso;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(u"XDG_RUNTIME_DIR"_s, _dir.path());
        entorno.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Applied last so that a caller's value replaces the defaults above: passing
        // QT_QPA_PLATFORM=xcb overrides offscreen.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            entorno.insert(it.key(), it.value());
        proceso->setProcessEnvironment(entorno);
        proceso->setProcessChannelMode(QProcess::SeparateChannels);
        proceso->start(QString::fromUtf8(VELMORA_PROGRAMA), argumentos);
        return proceso;
    }

    // Reenvía desde otro hilo mientras este atiende el servidor.
    bool reenviarDesdeOtroHilo(const QString& enlace)
    {
        // The lambda copies the link, so the worker thread does not depend on the caller's string.
        QFuture<bool> envio = QtConcurrent::run([enlace] { return InstanciaUnica::reenviar(enlace); });
        esperarQue([&envio] { return envio.isFinished(); });
        // result() blocks until the future finishes; checking isFinished() first turns an
        // exhausted wait into false instead of a hang.
        return envio.isFinished() && envio.result();
    }

    QTemporaryDir _dir;
    QByteArray _anterior;
    // Owned by the fixture: tests use the pointers that arrancar returns but must not delete them.
    QList<QProcess*> _procesos;
};

// Arguments before the link are skipped, and the one that matches is returned unchanged. The
// comparison is exact from the first character, so a leading quote or an upper-case mark gives
// nullopt, as does an empty list.
TEST(EnlaceDeArranque, SoloUnArgumentoQueEmpiezaPorLaMarca)
{
    using EntradaRunner::enlaceDeArranque;
    EXPECT_EQ(enlaceDeArranque({u"--x"_s, u"velmora://instalacion/7"_s}), u"velmora://instalacion/7"_s);
    // Una ruta que solo contiene la marca no es un arranque con enlace.
    EXPECT_EQ(enlaceDeArranque({u"/home/a/velmora://b.txt"_s}), std::nullopt);
    EXPECT_EQ(enlaceDeArranque({u"\"velmora://instalacion/7\""_s}), std::nullopt);
    EXPECT_EQ(enlaceDeArranque({u"VELMORA://instalacion/7"_s}), std::nullopt);
    EXPECT_EQ(enlaceDeArranque({}), std::nullopt);
}

TEST(ArgumentosDeArranque, SinLaRutaDelProgramaEnOrdenYLoQueNoEsUtf8Vacio)
{
    char programa[] = "/opt/velmora/Velmora";
    char conEspacios[] = "ruta con espacios/a b.txt";
    // 0xff and 0xfe cannot appear in valid UTF-8. The argument becomes an empty string in its own
    // place rather than being dropped, so argc 4 still yields three entries and the link stays
    // third.
    char invalido[] = "\xff\xfe";
    char enlace[] = "velmora://instalacion/ñ";
    char* argv[] = {programa, conEspacios, invalido, enlace, nullptr};
    EXPECT_EQ(EntradaRunner::argumentosDe(4, argv),
              (QStringList{u"ruta con espacios/a b.txt"_s, QString(), u"velmora://instalacion/ñ"_s}));
}

// One row of the table: the raw bytes received, the state they must give and the link extracted,
// which stays empty unless the state is Estado::enlace.
struct CasoMensaje
{
    QByteArray recibido;
    InstanciaUnica::Mensaje::Estado estado;
    QString enlace;
};

class MensajesInstancia : public testing::TestWithParam<CasoMensaje>
{
};

// Lo leído es lo mandado, byte a byte: ni blancos recortados, ni bytes que no son UTF-8 cambiados por
// otros, ni una línea demasiado larga cortada a su principio.
TEST_P(MensajesInstancia, SeLeeLoQueSeMandoORechaza)
{
    const auto m = InstanciaUnica::leerMensaje(GetParam().recibido);
    EXPECT_EQ(m.estado, GetParam().estado);
    EXPECT_EQ(m.enlace, GetParam().enlace);
}

using Estado = InstanciaUnica::Mensaje::Estado;
INSTANTIATE_TEST_SUITE_P(
    Tabla, MensajesInstancia,
    testing::Values(CasoMensaje{"velmora://instalacion/5\n", Estado::enlace, u"velmora://instalacion/5"_s},
                    CasoMensaje{"velmora://instalacion/\xc3\xb1\n", Estado::enlace,
                                u"velmora://instalacion/ñ"_s},
                    CasoMensaje{"velmora://instalacion/5 \n", Estado::enlace, u"velmora://instalacion/5 "_s},
                    CasoMensaje{"velmora://instalacion/5", Estado::incompleto, {}},
                    CasoMensaje{" velmora://instalacion/5\n", Estado::rechazado, {}},
                    CasoMensaje{"velmora://insta\xfflacion/42\n", Estado::rechazado, {}},
                    CasoMensaje{"\xef\xbb\xbfvelmora://instalacion/5\n", Estado::rechazado, {}},
                    CasoMensaje{"http://ejemplo.org/\n", Estado::rechazado, {}},
                    CasoMensaje{"velmora://" + QByteArray(InstanciaUnica::maximoEnlace, 'a') + "\n",
                                Estado::rechazado,
                                {}},
                    CasoMensaje{QByteArray(InstanciaUnica::maximoEnlace + 1, 'a'), Estado::rechazado, {}}));

// Ties the writer to the reader: whatever mensaje accepts, leerMensaje must return identical,
// including trailing spaces and accents. An inner newline would end the message early, and an
// overlong link would be refused on arrival, so mensaje gives no value for either.
TEST(EnvioInstancia, LoQueSeMandaSeLeeIgual)
{
    for (const QString& enlace : {u"velmora://instalacion/5"_s, u"velmora://instalacion/5 "_s,
                                  u"velmora://diagrama/a?pantalla=Sala de máquinas"_s}) {
        const auto linea = InstanciaUnica::mensaje(enlace);
        ASSERT_TRUE(linea.has_value());
        const auto m = InstanciaUnica::leerMensaje(*linea);
        EXPECT_EQ(m.estado, Estado::enlace);
        EXPECT_EQ(m.enlace, enlace);
    }
    EXPECT_FALSE(InstanciaUnica::mensaje(u"velmora://a\nb"_s).has_value());
    EXPECT_FALSE(
        InstanciaUnica::mensaje(u"velmora://"_s + QString(InstanciaUnica::maximoEnlace, u'a')).has_value());
}

TEST_F(Instancia, UnSegundoArranqueConEnlaceLoEntregaALaPrimera)
{
    EntregaEnlaces entrega;
    QStringList recibidos;
    QObject contexto;
    entrega.suscribir(&contexto, [&recibidos](const QUrl& url) { recibidos << url.toString(); }, {});
    InstanciaUnica primera;
    ASSERT_TRUE(primera.escuchar());
    // Same wiring from socket to subscribers, but with a local EntregaEnlaces, so nothing is left
    // behind in the shared instance.
    QObject::connect(&primera, &InstanciaUnica::enlaceRecibido, &entrega, &EntregaEnlaces::entregar);

    QProcess* segundo = arrancar({u"--otro"_s, u"velmora://instalacion/42"_s});
    ASSERT_TRUE(esperarQue([segundo] { return segundo->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(segundo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo->exitCode(), 0);
    // The child's exit does not prove that this process has already handled the signal, so the
    // delivery gets its own wait.
    ASSERT_TRUE(esperarQue([&recibidos] { return !recibidos.isEmpty(); }));
    EXPECT_EQ(recibidos, QStringList{u"velmora://instalacion/42"_s});
}

// Para medir el arranque: la ventana pinta su primer fotograma y el programa sale por sí solo, con 0.
TEST_F(Instancia, ConLaOpcionDeMedirSaleTrasElPrimerFotograma)
{
    QProcess* programa = arrancar({QString::fromUtf16(EntradaRunner::opcionSalirTrasPrimerFotograma)});
    ASSERT_TRUE(esperarQue([programa] { return programa->state() == QProcess::NotRunning; }, 30000))
        << programa->readAllStandardError().toStdString();
    EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();
}

// Como lo arranca la medida del arranque: carpetas de datos, configuración, caché y documentos recién
// hechas (sin sesión ni preferencias guardadas), en pantalla fuera de la vista y, con una pantalla X, en
// ella. Sale sola, con 0, tras el primer fotograma de la ventana que muestre.
TEST_F(Instancia, ConLaOpcionDeMedirYCarpetasNuevasSaleTrasElPrimerFotograma)
{
    QStringList plataformas{u"offscreen"_s};
    // Without an X display the xcb run could not open a window, so only offscreen is tried.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        plataformas << u"xcb"_s;
    for (const QString& plataforma : plataformas) {
        // New for each platform, so the xcb run does not find what the offscreen run stored.
        QTemporaryDir carpetas;
        ASSERT_TRUE(carpetas.isValid());
        QHash<QString, QString> extra{{u"QT_QPA_PLATFORM"_s, plataforma}};
        for (const QString& variable :
             {u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s, u"XDG_DOCUMENTS_DIR"_s}) {
            // Each folder is named after its variable, so XDG_DATA_HOME points to a subfolder
            // called XDG_DATA_HOME.
            ASSERT_TRUE(QDir(carpetas.path()).mkdir(variable));
            extra.insert(variable, carpetas.filePath(variable));
        }
        QProcess* programa =
            arrancar({QString::fromUtf16(EntradaRunner::opcionSalirTrasPrimerFotograma)}, extra);
        ASSERT_TRUE(esperarQue([programa] { return programa->state() == QProcess::NotRunning; }, 30000))
            << plataforma.toStdString() << ": " << programa->readAllStandardError().toStdString();
        EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit) << plataforma.toStdString();
        EXPECT_EQ(programa->exitCode(), 0)
            << plataforma.toStdString() << ": " << programa->readAllStandardError().toStdString();
    }
}

TEST_F(Instancia, UnArranqueSinEnlaceAbreAunqueHayaInstancia)
{
    InstanciaUnica primera;
    ASSERT_TRUE(primera.escuchar());
    QSignalSpy recibidos(&primera, &InstanciaUnica::enlaceRecibido);
    // The mark is inside the path, not at its start, so this counts as a launch without a link and
    // nothing must reach the first instance.
    QProcess* segundo = arrancar({u"/datos/velmora://no-es-enlace.txt"_s});
    QByteArray error;
    // Abre con normalidad: registra sus capas y ve que otra instancia recibe ya los enlaces.
    ASSERT_TRUE(esperarQue(
        [segundo, &error] {
            // Each read empties the channel, so the pieces are accumulated; otherwise a message
            // split between two reads would never match.
            error += segundo->readAllStandardError();
            return error.contains("Otra instancia recibe ya los enlaces") ||
                   segundo->state() == QProcess::NotRunning;
        },
        20000))
        << error.toStdString();
    // The wait also ends if the process exits, to avoid spending the whole timeout, so this tells
    // the two outcomes apart.
    EXPECT_EQ(segundo->state(), QProcess::Running) << error.toStdString();
    EXPECT_EQ(recibidos.count(), 0);
}

TEST_F(Instancia, UnArranqueConEnlaceSinInstanciaAbreYPasaASerLaInstancia)
{
    QProcess* primero = arrancar({u"velmora://instalacion/5"_s});
    // Sin nadie escuchando abre la ventana y empieza a recibir enlaces de los siguientes arranques.
    ASSERT_TRUE(esperarQue(
        [this, primero] {
            // Each poll attempts a real forward, which fails until the child listens; the first
            // success proves that it has taken over the role.
            return primero->state() == QProcess::NotRunning ||
                   reenviarDesdeOtroHilo(u"velmora://instalacion/6"_s);
        },
        20000))
        << primero->readAllStandardError().toStdString();
    EXPECT_EQ(primero->state(), QProcess::Running);
}

TEST_F(Instancia, SoloAceptaEnlacesVelmora)
{
    InstanciaUnica instancia;
    ASSERT_TRUE(instancia.escuchar());
    QSignalSpy recibidos(&instancia, &InstanciaUnica::enlaceRecibido);
    EXPECT_FALSE(reenviarDesdeOtroHilo(u"http://ejemplo.org/"_s));
    EXPECT_TRUE(reenviarDesdeOtroHilo(u"velmora://instalacion/9"_s));
    // The count must be exactly one: the http link sent earlier left no signal behind.
    ASSERT_TRUE(esperarQue([&recibidos] { return recibidos.count() == 1; }));
    EXPECT_EQ(recibidos.at(0).at(0).toString(), u"velmora://instalacion/9"_s);
}

TEST_F(Instancia, UnSocketAbandonadoSeSustituyeYUnoVivoNo)
{
    // Un fichero en la ruta del socket sin nadie detrás, como el de una instancia que murió.
    QFile abandonado(InstanciaUnica::rutaSocket());
    ASSERT_TRUE(abandonado.open(QIODevice::WriteOnly));
    abandonado.close();
    InstanciaUnica primera;
    EXPECT_TRUE(primera.escuchar());
    InstanciaUnica segunda;
    EXPECT_FALSE(segunda.escuchar());
    // The failed attempt by the second instance must not take the socket away from the first.
    EXPECT_TRUE(primera.escuchando());
}

TEST_F(Instancia, LaCapaDeEnlacesEntregaLoReenviadoYTraeLaVentanaAlFrente)
{
    QWidget ventana;
    GestorVentana gestor(&ventana);
    GestorVentana::setPrincipal(&gestor);
    ventana.show();
    ventana.setWindowState(Qt::WindowMinimized);
    QStringList recibidos;
    QObject contexto;
    EntregaEnlaces::instancia().suscribir(&contexto,
                                          [&recibidos](const QUrl& url) { recibidos << url.toString(); }, {});

    // An unknown layer name returns false, so the true on the next line means that this layer was
    // really registered.
    EXPECT_FALSE(velmoraRegistrarCapa("no_es_una_capa"));
    ASSERT_TRUE(velmoraRegistrarCapa("enlaces_profundos"));
    EXPECT_TRUE(reenviarDesdeOtroHilo(u"velmora://instalacion/3"_s));
    ASSERT_TRUE(esperarQue([&recibidos] { return !recibidos.isEmpty(); }));
    EXPECT_EQ(recibidos, QStringList{u"velmora://instalacion/3"_s});
    EXPECT_FALSE(ventana.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(ventana.isVisible());
    // The global pointer refers to an object on this test's stack, so it is cleared before that
    // object is destroyed.
    GestorVentana::setPrincipal(nullptr);
}

TEST_F(Instancia, SinInstanciaNoSeReenvia)
{
    // The runtime folder is new and nobody listens in it, so forwarding must report failure; that
    // false is what lets a launch with a link open normally.
    EXPECT_FALSE(InstanciaUnica::reenviar(u"velmora://instalacion/1"_s, InstanciaUnica::rutaSocket(), 200));
}

} // namespace InstanciaUnicaTest
