// Proceso auxiliar de las pruebas de inicio de sesión, lanzado con un bus y un llavero propios.
//   rechazo: bloquea la colección del llavero (sin pantalla, nadie puede desbloquearla), intenta
//     guardar una cuenta y pulsa "Guardar" en la tarjeta; escribe lo que pasó en la salida y los
//     mensajes cortos que se ven.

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
#include <QTest>

#include <cstdio>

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

} // namespace AyudanteLogin

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() == 3 && args[1] == u"rechazo"_s)
        return AyudanteLogin::rechazo(args[2]);
    std::fprintf(stderr, "uso: ayudante_login rechazo <contraseña>\n");
    return 1;
}
