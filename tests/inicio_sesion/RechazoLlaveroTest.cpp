// Un llavero que rechaza la escritura: el fallo llega a quien guarda, la tarjeta no dice que se
// guardaron, lo dice con un mensaje y nada queda en claro en ningún fichero.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(LlaveroBloqueado, ElRechazoLlegaYLaTarjetaSigueSinGuardar)
{
    QTemporaryDir hogar;
    ASSERT_TRUE(hogar.isValid());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"HOME"_s, hogar.path());
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = hogar.filePath(QString::fromLatin1(xdg));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        entorno.insert(QString::fromLatin1(xdg), dir);
    }
    // Sin pantalla el llavero no puede pedir que se desbloquee: rechaza.
    entorno.remove(u"DISPLAY"_s);
    entorno.remove(u"WAYLAND_DISPLAY"_s);
    entorno.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    const QString password = u"clave-en-claro-7f3a"_s;

    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.start(
        u"dbus-run-session"_s,
        {u"--"_s, u"sh"_s, u"-c"_s,
         u"printf velmora-pruebas | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
         u"exec \"$0\" \"$@\""_s,
         QStringLiteral(VELMORA_AYUDANTE_LOGIN), u"rechazo"_s, password});
    ASSERT_TRUE(proceso.waitForFinished(120000));
    const QString salida = QString::fromUtf8(proceso.readAllStandardOutput());
    ASSERT_EQ(proceso.exitCode(), 0) << salida.toStdString() << proceso.readAllStandardError().toStdString();
    // Tipo 2: el almacén rechazó la operación.
    EXPECT_TRUE(salida.contains(u"guardar fallo 2\n"_s)) << salida.toStdString();
    // La tarjeta empezó a guardar y sigue preguntando (fase visible = 1), sin "Credenciales guardadas".
    EXPECT_TRUE(salida.contains(u"tarjeta empezo=1 fase=1 guardado=0\n"_s)) << salida.toStdString();
    // Y lo dice: un mensaje de error con el motivo del almacén (sin la contraseña).
    EXPECT_TRUE(
        salida.contains(u"mensaje No se pudieron guardar las credenciales: El almacén de credenciales "
                        u"rechazó la operación"_s))
        << salida.toStdString();
    EXPECT_FALSE(salida.contains(password)) << salida.toStdString();

    QStringList conLaClave;
    QDirIterator it(hogar.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile fichero(it.next());
        if (fichero.open(QIODevice::ReadOnly) && fichero.readAll().contains(password.toUtf8()))
            conLaClave << fichero.fileName();
    }
    EXPECT_TRUE(conLaClave.isEmpty()) << conLaClave.join(u", "_s).toStdString();
}

// Un equipo nuevo cuyo llavero aún no tiene colección: se crea al primer uso, con un diálogo del sistema
// que pide su contraseña. Mientras nadie lo contesta el guardado espera: la tarjeta no se cierra sola en
// medio (se iba sin decir nada y la cuenta no quedaba), y cuando el diálogo se cierra sin contestar, dice
// que no se guardó y por qué.
TEST(LlaveroNuevo, ElGuardadoQueEsperaAlLlaveroNoSeCierraSoloYSuFalloSeDice)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "el diálogo del llavero necesita la pantalla de las pruebas";
    QTemporaryDir hogar;
    ASSERT_TRUE(hogar.isValid());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"HOME"_s, hogar.path());
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = hogar.filePath(QString::fromLatin1(xdg));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        entorno.insert(QString::fromLatin1(xdg), dir);
    }
    entorno.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    const QString password = u"clave-en-claro-51c9"_s;
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    // El llavero arranca sin desbloquear ni crear nada, como en un escritorio recién instalado.
    proceso.start(u"dbus-run-session"_s,
                  {u"--"_s, u"sh"_s, u"-c"_s,
                   u"gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1; exec \"$0\" \"$@\""_s,
                   QStringLiteral(VELMORA_AYUDANTE_LOGIN), u"espera"_s, password});
    ASSERT_TRUE(proceso.waitForFinished(120000));
    const QString salida = QString::fromUtf8(proceso.readAllStandardOutput());
    ASSERT_EQ(proceso.exitCode(), 0) << salida.toStdString() << proceso.readAllStandardError().toStdString();
    ASSERT_TRUE(salida.contains(u"dialogo=1 guardando=1\n"_s)) << salida.toStdString();
    // Pasado el plazo del cierre solo, la tarjeta sigue (fase visible = 1) esperando al llavero.
    EXPECT_TRUE(salida.contains(u"tras el plazo tarjeta=1 fase=1 guardando=1\n"_s)) << salida.toStdString();
    // El diálogo se cerró sin contestar: no se guardó, y se dice.
    EXPECT_TRUE(salida.contains(u"guardado=0\n"_s)) << salida.toStdString();
    EXPECT_TRUE(salida.contains(u"mensaje No se pudieron guardar las credenciales: "_s))
        << salida.toStdString();
    EXPECT_TRUE(salida.contains(u"cuentas=0\n"_s)) << salida.toStdString();
    EXPECT_FALSE(salida.contains(password)) << salida.toStdString();
}
