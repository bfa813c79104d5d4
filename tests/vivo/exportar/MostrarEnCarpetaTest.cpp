// «Mostrar en la carpeta»: la llamada al gestor de archivos de la sesión (org.freedesktop.FileManager1)
// lleva la URL del fichero como un solo argumento, por extraña que sea la ruta; sin gestor en la sesión,
// se abre la carpeta con su programa. Con varias guardadas se abre la carpeta de destino. Corren en una
// sesión de D-Bus propia (`dbus-run-session`, ver pruebas.cmake): en la del escritorio podría responder
// el gestor de verdad, y las pruebas que corren a la vez en la misma sesión se verían el gestor de mentira
// unas a otras; fuera de ella (VELMORA_BUS_PROPIO sin poner) esas dos se saltan.

#include "Esperar.h"
#include "RelojFalso.h"

#include "Plataforma/Sistema/ArchivosEscritorio.h"
#include "Vivo/Exportar/AvisoExportar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace MostrarEnCarpetaTestInterno {

const QString servicio = u"org.freedesktop.FileManager1"_s;

// El gestor de archivos de mentira: apunta lo que le piden, en una conexión propia al bus.
class GestorFalso : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> pedidos;
    QStringList arranques;
public slots:
    void ShowItems(const QStringList& uris, const QString& arranque)
    {
        pedidos.append(uris);
        arranques.append(arranque);
    }
};

class Abridor : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    void abrir(const QUrl& url) { abiertas.append(url); }
};

bool busPropio()
{
    return qEnvironmentVariableIntValue("VELMORA_BUS_PROPIO") == 1;
}

// Hay quien contesta por el gestor en este bus (registrado o que arrancaría al llamarlo).
bool hayGestor()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (bus.interface()->isServiceRegistered(servicio))
        return true;
    const QDBusReply<QStringList> activables = bus.interface()->call(u"ListActivatableNames"_s);
    return activables.isValid() && activables.value().contains(servicio);
}

class MostrarEnCarpeta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        // Un nombre con espacios, acentos y signos que una línea de shell rompería.
        ruta = carpeta.filePath(u"Sala 05-03-2025 14.07 $(rm -rf ~) «ñ» #1.png"_s);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDesktopServices::setUrlHandler(u"file"_s, &abridor, "abrir");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(u"file"_s); }

    QTemporaryDir carpeta;
    QString ruta;
    Abridor abridor;
};

} // namespace MostrarEnCarpetaTestInterno

using MostrarEnCarpetaTestInterno::MostrarEnCarpeta;

TEST_F(MostrarEnCarpeta, ElGestorRecibeLaUrlDelFicheroComoUnArgumento)
{
    using namespace MostrarEnCarpetaTestInterno;
    if (!busPropio())
        GTEST_SKIP() << "solo en una sesión de D-Bus propia";
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "sin sesión de D-Bus";
    if (hayGestor())
        GTEST_SKIP() << "ya hay un gestor de archivos en esta sesión";
    QDBusConnection propia = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"gestorFalso"_s);
    ASSERT_TRUE(propia.isConnected());
    GestorFalso gestor;
    ASSERT_TRUE(
        propia.registerObject(u"/org/freedesktop/FileManager1"_s, &gestor, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(propia.registerService(servicio));
    RelojFalso reloj;
    std::unique_ptr<AvisoExportar> aviso(AvisoExportar::_guardado({ruta}, {}, false));
    aviso->mostrarEnCarpeta();
    ASSERT_TRUE(esperarQue([&] { return !gestor.pedidos.isEmpty(); }));
    ASSERT_EQ(gestor.pedidos.size(), 1);
    ASSERT_EQ(gestor.pedidos.first().size(), 1);
    EXPECT_EQ(QUrl(gestor.pedidos.first().first()), QUrl::fromLocalFile(ruta));
    EXPECT_EQ(QUrl(gestor.pedidos.first().first()).toLocalFile(), ruta);
    EXPECT_EQ(gestor.arranques.first(), QString());
    EXPECT_TRUE(abridor.abiertas.isEmpty()) << "con gestor no se abre la carpeta";
    // Con la respuesta del gestor, `hecho` dice que respondió.
    std::optional<bool> respondio;
    ArchivosEscritorio::mostrarEnCarpeta(ruta, [&](bool g) { respondio = g; });
    ASSERT_TRUE(esperarQue([&] { return respondio.has_value(); }));
    EXPECT_TRUE(*respondio);
    propia.unregisterService(servicio);
    QDBusConnection::disconnectFromBus(u"gestorFalso"_s);
}

TEST_F(MostrarEnCarpeta, SinGestorSeAbreLaCarpeta)
{
    using namespace MostrarEnCarpetaTestInterno;
    if (!busPropio())
        GTEST_SKIP() << "solo en una sesión de D-Bus propia";
    if (hayGestor())
        GTEST_SKIP() << "hay un gestor de archivos en esta sesión";
    std::optional<bool> respondio;
    ArchivosEscritorio::mostrarEnCarpeta(ruta, [&](bool g) { respondio = g; });
    ASSERT_TRUE(esperarQue([&] { return respondio.has_value(); }));
    EXPECT_FALSE(*respondio);
    ASSERT_EQ(abridor.abiertas.size(), 1);
    EXPECT_EQ(abridor.abiertas.first(), QUrl::fromLocalFile(carpeta.path()));
}

TEST_F(MostrarEnCarpeta, ConVariasSeAbreLaCarpetaDeDestino)
{
    RelojFalso reloj;
    std::unique_ptr<AvisoExportar> aviso(AvisoExportar::_exportando(2, false));
    aviso->_guardadas({ruta, ruta}, carpeta.path());
    aviso->mostrarEnCarpeta();
    ASSERT_EQ(abridor.abiertas.size(), 1);
    EXPECT_EQ(abridor.abiertas.first(), QUrl::fromLocalFile(carpeta.path()));
}

#include "MostrarEnCarpetaTest.moc"
