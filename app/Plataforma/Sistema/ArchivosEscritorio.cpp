/*
 * Opens folders on the desktop, with the file selected when a file manager answers over D-Bus. The
 * request is asynchronous: a watcher receives the reply, and a missing bus, an error or a timeout
 * all lead to the same fallback, which opens the containing folder with its default program. The
 * optional callback runs once the outcome is known.
 */
#include "ArchivosEscritorio.h"

#include "Plataforma/Registro.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcArchivosEscritorio, "ArchivosEscritorio")

namespace ArchivosEscritorioInterno {

// Serves as both the bus name and the interface name in the call.
const QString servicio = u"org.freedesktop.FileManager1"_s;
const QString ruta = u"/org/freedesktop/FileManager1"_s;
constexpr int limiteMs = 5000;

} // namespace ArchivosEscritorioInterno

namespace ArchivosEscritorio {

void abrirCarpeta(const QString& carpeta)
{
    // Made absolute first, because a relative path would not give a complete file: URL.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(carpeta).absoluteFilePath())))
        Registro::depurar(lcArchivosEscritorio, u"No se pudo abrir la carpeta"_s);
}

void mostrarEnCarpeta(const QString& ruta, std::function<void(bool)> hecho)
{
    using namespace ArchivosEscritorioInterno;
    const QFileInfo info(ruta);
    const QString carpeta = info.absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Captures by value because it may run from the reply handler, long after this function has
    // returned.
    const auto sinGestor = [carpeta, hecho] {
        abrirCarpeta(carpeta);
        if (hecho)
            hecho(false);
    };
    // Without a bus the callback runs before this function returns; in the other cases it runs
    // later from the event loop.
    if (!bus.isConnected()) {
        sinGestor();
        return;
    }
    // The object path needs its namespace here, since the parameter of the same name hides it.
    QDBusMessage llamada =
        QDBusMessage::createMethodCall(servicio, ArchivosEscritorioInterno::ruta, servicio, u"ShowItems"_s);
    // Las URL de los ficheros y el id de arranque (ninguno).
    llamada << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)}
            << QString();
    // Has no parent, so the handler must delete it. If nobody replies within 5000 ms, D-Bus
    // finishes the call with an error and the fallback runs.
    auto* espera = new QDBusPendingCallWatcher(bus.asyncCall(llamada, limiteMs));
    QObject::connect(
        espera, &QDBusPendingCallWatcher::finished, espera, [sinGestor, hecho](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (w->isError()) {
                Registro::depurar(lcArchivosEscritorio, u"Sin gestor de archivos: "_s + w->error().name());
                sinGestor();
                return;
            }
            if (hecho)
                hecho(true);
        });
}

} // namespace ArchivosEscritorio
