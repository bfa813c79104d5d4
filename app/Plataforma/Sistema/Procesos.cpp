/*
 * Launches programs and opens files or addresses with the desktop's default handler. A program can
 * be started detached, leaving only its pid, or run under a time limit that collects its exit code
 * and output. In the second case the QProcess signals complete a shared event, and the coroutine
 * waits for that event or the limit, whichever comes first.
 */
#include "Procesos.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace ProcesosInterno {

// Wraps the event in a task so that conLimite can put a limit on it. Taken by value, so the
// coroutine frame owns its copy.
QCoro::Task<bool> fin(Suceso<bool> aviso)
{
    co_return co_await aviso;
}

} // namespace ProcesosInterno

namespace Procesos {

Resultado<qint64, QString> iniciar(const QString& programa, const QStringList& argumentos,
                                   const QString& carpetaTrabajo)
{
    qint64 pid = 0;
    // The program is independent of this process: its output and exit code are not collected.
    if (!QProcess::startDetached(programa, argumentos, carpetaTrabajo, &pid))
        return u"No se pudo iniciar %1"_s.arg(programa);
    return pid;
}

QCoro::Task<Resultado<Salida, QString>> ejecutar(QString programa, QStringList argumentos,
                                                 std::chrono::milliseconds limite)
{
    using R = Resultado<Salida, QString>;
    auto proceso = std::make_unique<QProcess>();
    // Fin del proceso (true) o fallo al arrancar (false).
    Suceso<bool> fin;
    // Connected before start() so that an early signal is not missed. The lambdas hold copies of
    // the event, which works because copies share their state.
    QObject::connect(proceso.get(), &QProcess::finished, proceso.get(), [fin] { fin.cumplir(true); });
    QObject::connect(proceso.get(), &QProcess::errorOccurred, proceso.get(), [fin](QProcess::ProcessError e) {
        // Other errors are left alone: a crash also emits finished, whereas a failed start never
        // does.
        if (e == QProcess::FailedToStart)
            fin.cumplir(false);
    });
    proceso->start(programa, argumentos);
    // False covers both a failed start and an expired limit, so the process error is checked first
    // to tell them apart.
    const bool terminado = (co_await conLimite(ProcesosInterno::fin(fin), limite)).value_or(false);
    if (proceso->error() == QProcess::FailedToStart)
        co_return R(u"No se pudo iniciar %1: %2"_s.arg(programa, proceso->errorString()));
    if (!terminado) {
        // Waits up to 1000 ms after the kill so the process can be reaped before its QProcess is
        // destroyed.
        proceso->kill();
        proceso->waitForFinished(1000);
        fin.cumplir(false);
        co_return R(u"%1 no terminó a tiempo"_s.arg(programa));
    }
    // Finished, but by a crash or a signal, so its exit code means nothing. A nonzero code from a
    // normal exit is not an error here: it reaches the caller in Salida.
    if (proceso->exitStatus() != QProcess::NormalExit)
        co_return R(u"%1 terminó de forma anómala"_s.arg(programa));
    Salida salida;
    salida.codigo = proceso->exitCode();
    salida.salida = proceso->readAllStandardOutput();
    salida.errores = proceso->readAllStandardError();
    co_return R(std::move(salida));
}

Resultado<Nada, QString> abrirArchivo(const QString& ruta)
{
    // Checked first so that a missing file gets its own message.
    if (!QFileInfo::exists(ruta))
        return u"No existe %1"_s.arg(ruta);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath())))
        return u"No se pudo abrir %1"_s.arg(ruta);
    return Nada{};
}

Resultado<Nada, QString> abrirUrl(const QString& url)
{
    const QUrl direccion(url, QUrl::StrictMode);
    // A text without a scheme, such as "docs/a.txt", can parse as a valid relative URL, so the
    // scheme is required separately.
    if (!direccion.isValid() || direccion.scheme().isEmpty())
        return u"Dirección no válida: %1"_s.arg(url);
    if (!QDesktopServices::openUrl(direccion))
        return u"No se pudo abrir %1"_s.arg(url);
    return Nada{};
}

} // namespace Procesos
