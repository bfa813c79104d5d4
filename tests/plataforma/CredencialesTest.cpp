/*
 * Checks the credential store in two settings: a write, read, replace and delete cycle in this
 * process, and a write from a child process that has no reachable session bus. Each store
 * operation is asynchronous, so the tests pass it through `esperar` to get a result, whose `ok()`
 * is checked apart from its value. The service name is shared static state, which the fixture
 * switches around each test.
 */
#include "Plataforma/Credenciales/AlmacenCredenciales.h"

#include "Esperar.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace CredencialesTest {

const QString servicioPruebas = u"velmora-pruebas-plataforma"_s;

class Credenciales : public testing::Test
{
protected:
    void SetUp() override { AlmacenCredenciales::setServicio(servicioPruebas); }
    void TearDown() override { AlmacenCredenciales::setServicio(u"Velmora"_s); }
};

} // namespace CredencialesTest

using namespace CredencialesTest;

TEST_F(Credenciales, EscribeLeeSustituyeYBorraEnElLlavero)
{
    const QString nombre = u"VelmoraTechnology_SavedLogin_tecnico@velmora.test"_s;
    // The accented letter and the euro sign take two and three bytes in UTF-8, so "p€ss" is 4
    // characters but 6 bytes; the read must return those same bytes.
    const QByteArray secreto =
        QStringLiteral(R"({"email":"Técnico@velmora.test","password":"p€ss"})").toUtf8();

    // An earlier run that stopped halfway may have left this entry, and the first read needs it
    // absent.
    ASSERT_TRUE(esperar(AlmacenCredenciales::borrar(nombre)).ok());
    auto ausente = esperar(AlmacenCredenciales::leer(nombre));
    ASSERT_TRUE(ausente.ok()) << ausente.error().mensaje.toStdString();
    // A missing entry is a successful read with an empty optional, not an error.
    EXPECT_FALSE(ausente.valor().has_value());

    auto escrito = esperar(AlmacenCredenciales::escribir(nombre, secreto));
    ASSERT_TRUE(escrito.ok()) << escrito.error().mensaje.toStdString();
    auto leido = esperar(AlmacenCredenciales::leer(nombre));
    ASSERT_TRUE(leido.ok());
    EXPECT_EQ(leido.valor(), std::optional<QByteArray>(secreto));

    ASSERT_TRUE(esperar(AlmacenCredenciales::escribir(nombre, "otro")).ok());
    EXPECT_EQ(esperar(AlmacenCredenciales::leer(nombre)).valor(), std::optional<QByteArray>("otro"));

    ASSERT_TRUE(esperar(AlmacenCredenciales::borrar(nombre)).ok());
    EXPECT_FALSE(esperar(AlmacenCredenciales::leer(nombre)).valor().has_value());
    // Borrar lo que no existe no es un fallo.
    EXPECT_TRUE(esperar(AlmacenCredenciales::borrar(nombre)).ok());
}

TEST_F(Credenciales, SinServicioDeSecretosElFalloLlegaYNoQuedaNadaEnFicheros)
{
    // Un proceso sin bus de sesión: el almacén no está. Su fallo debe llegar al que llama, y nada
    // debe acabar en un fichero en claro.
    QTemporaryDir hogar;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Only the child gets this environment; the test process keeps its own bus.
    entorno.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/velmora-bus"_s);
    // Home, configuration and data all point inside the temporary directory, so a file written
    // through them falls within the scan below.
    entorno.insert(u"HOME"_s, hogar.path());
    entorno.insert(u"XDG_CONFIG_HOME"_s, hogar.filePath(u"config"_s));
    entorno.insert(u"XDG_DATA_HOME"_s, hogar.filePath(u"datos"_s));
    entorno.remove(u"XDG_CURRENT_DESKTOP"_s);
    QProcess cliente;
    cliente.setProcessEnvironment(entorno);
    cliente.start(QStringLiteral(VELMORA_AYUDANTE_PLATAFORMA),
                  {u"escribir-credencial"_s, servicioPruebas, u"VelmoraTechnology_SavedLogin_Index"_s});
    ASSERT_TRUE(cliente.waitForFinished(60000));
    const QByteArray salida = cliente.readAllStandardOutput();
    EXPECT_EQ(cliente.exitCode(), 3) << salida.toStdString();
    EXPECT_TRUE(salida.startsWith("fallo ")) << salida.toStdString();

    QStringList ficheros;
    // Without `Hidden`, a dotfile would go unnoticed.
    QDirIterator it(hogar.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ficheros << it.filePath();
    }
    EXPECT_TRUE(ficheros.isEmpty()) << ficheros.join(u", "_s).toStdString();
}
