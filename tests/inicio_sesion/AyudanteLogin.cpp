// Proceso auxiliar de las pruebas de inicio de sesión, lanzado con un bus y un llavero propios.
//   rechazo: bloquea la colección del llavero (sin pantalla, nadie puede desbloquearla), intenta
//     guardar una cuenta y pulsa "Guardar" en la tarjeta; escribe lo que pasó en la salida y los
//     mensajes cortos que se ven.
//   espera: un llavero sin colección (se crea al primer uso, con un diálogo del sistema que nadie
//     contesta): pulsa "Guardar" y deja pasar el cierre solo de la tarjeta mientras el guardado espera;
//     luego cierra ese diálogo y escribe cómo acabó.

#include "Esperar.h"
#include "RelojFalso.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/InicioSesion/CredentialsStorage.h"
#include "Main/InicioSesion/SaveCredentialsCard.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <cstdio>

#include <signal.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AyudanteLogin {

bool bloquearLlavero()
{
    QDBusInterface servicio(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                            u"org.freedesktop.Secret.Service"_s, QDBusConnection::sessionBus());
    const QDBusReply<QDBusObjectPath> alias = servicio.call(u"ReadAlias"_s, u"default"_s);
    if (!alias.isValid() || alias.value().path() == u"/"_s) {
        std::fprintf(stdout, "sin coleccion %s\n", qPrintable(alias.error().message()));
        return false;
    }
    const QDBusMessage respuesta =
        servicio.call(u"Lock"_s, QVariant::fromValue(QList<QDBusObjectPath>{alias.value()}));
    if (respuesta.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stdout, "sin bloqueo %s\n", qPrintable(respuesta.errorMessage()));
        return false;
    }
    return true;
}

int rechazo(const QString& password)
{
    if (!bloquearLlavero())
        return 2;
    const auto guardado = esperar(CredentialsStorage::saveAccount(u"ana@velmora.test"_s, password, u"Ana"_s));
    if (guardado.ok())
        std::fprintf(stdout, "guardar ok\n");
    else
        std::fprintf(stdout, "guardar fallo %d\n", static_cast<int>(guardado.error().tipo));

    RelojFalso reloj;
    Navegador navegador;
    navegador.resize(900, 600);
    navegador.empujar(new QWidget, Transicion::ninguna());
    navegador.show();
    auto* tarjeta = showSaveCredentialsPrompt(&navegador, u"ana@velmora.test"_s, password);
    reloj.avanzar(700ms);
    QTest::mouseClick(tarjeta, Qt::LeftButton, Qt::NoModifier, tarjeta->zonaGuardar().center().toPoint());
    const bool empezo = tarjeta->guardando();
    QElapsedTimer t;
    t.start();
    while (tarjeta->guardando() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    reloj.avanzar(1500ms);
    std::fprintf(stdout, "tarjeta empezo=%d fase=%d guardado=%d\n", empezo ? 1 : 0,
                 static_cast<int>(tarjeta->fase()), tarjeta->guardado() ? 1 : 0);
    for (QWidget* w : navegador.overlay()->entradas()) {
        if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
            continue;
        for (QLabel* etiqueta : w->findChildren<QLabel*>()) {
            if (etiqueta->text().size() > 1)
                std::fprintf(stdout, "mensaje %s\n", qPrintable(etiqueta->text()));
        }
    }
    return 0;
}

// El proceso del diálogo del llavero de esta sesión (el que tiene el nombre del que pregunta en el bus).
qint64 procesoDelDialogo()
{
    QDBusInterface bus(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
                       QDBusConnection::sessionBus());
    const QDBusReply<uint> pid =
        bus.call(u"GetConnectionUnixProcessID"_s, u"org.gnome.keyring.SystemPrompter"_s);
    return pid.isValid() ? static_cast<qint64>(pid.value()) : -1;
}

void atender(RelojFalso& reloj, std::chrono::milliseconds ms)
{
    for (auto hecho = 0ms; hecho < ms; hecho += 100ms) {
        reloj.avanzar(100ms);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

int espera(const QString& password)
{
    RelojFalso reloj;
    Navegador navegador;
    navegador.resize(900, 600);
    navegador.empujar(new QWidget, Transicion::ninguna());
    navegador.show();
    auto* tarjeta = showSaveCredentialsPrompt(&navegador, u"ana@velmora.test"_s, password);
    QPointer<SaveCredentialsCard> vigilada(tarjeta);
    atender(reloj, 700ms);
    QTest::mouseClick(tarjeta, Qt::LeftButton, Qt::NoModifier, tarjeta->zonaGuardar().center().toPoint());
    // El llavero pregunta: hasta que el diálogo del sistema aparece, el guardado espera.
    QElapsedTimer t;
    t.start();
    qint64 dialogo = -1;
    while ((dialogo = procesoDelDialogo()) < 0 && t.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    std::fprintf(stdout, "dialogo=%d guardando=%d\n", dialogo > 0 ? 1 : 0,
                 vigilada && vigilada->guardando() ? 1 : 0);
    // Pasa el plazo del cierre solo (12 s tras la entrada) con el guardado esperando.
    atender(reloj, 14000ms);
    std::fprintf(stdout, "tras el plazo tarjeta=%d fase=%d guardando=%d\n", vigilada ? 1 : 0,
                 vigilada ? static_cast<int>(vigilada->fase()) : -1,
                 vigilada && vigilada->guardando() ? 1 : 0);
    // Nadie contesta: se cierra el diálogo (se cancela) y el guardado acaba.
    if (dialogo > 0)
        ::kill(static_cast<pid_t>(dialogo), SIGTERM);
    t.restart();
    while (vigilada && vigilada->guardando() && t.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    atender(reloj, 500ms);
    std::fprintf(stdout, "al acabar tarjeta=%d fase=%d guardado=%d\n", vigilada ? 1 : 0,
                 vigilada ? static_cast<int>(vigilada->fase()) : -1,
                 vigilada && vigilada->guardado() ? 1 : 0);
    for (QWidget* w : navegador.overlay()->entradas()) {
        if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
            continue;
        for (QLabel* etiqueta : w->findChildren<QLabel*>())
            if (etiqueta->text().size() > 1)
                std::fprintf(stdout, "mensaje %s\n", qPrintable(etiqueta->text()));
    }
    const auto cuentas = esperar(CredentialsStorage::listAccounts());
    std::fprintf(stdout, "cuentas=%d\n", static_cast<int>(cuentas.size()));
    return 0;
}

} // namespace AyudanteLogin

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() == 3 && args[1] == u"rechazo"_s)
        return AyudanteLogin::rechazo(args[2]);
    if (args.size() == 3 && args[1] == u"espera"_s)
        return AyudanteLogin::espera(args[2]);
    std::fprintf(stderr, "uso: ayudante_login rechazo|espera <contraseña>\n");
    return 1;
}
