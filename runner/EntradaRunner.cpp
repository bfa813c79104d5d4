#include "EntradaRunner.h"

#include "AppWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QWidget>

#include <cstdio>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace EntradaRunnerInterno {

// Mira los eventos de la aplicación hasta el primer pintado de un widget de una ventana a la vista y entonces
// pide salir: la salida va en cola, así que antes se pinta el resto del fotograma y llega a la pantalla. No
// espera al pintado de la ventana misma: cuando un hijo opaco la cubre entera (la pantalla de carga), Qt
// no se lo pide y la salida no llegaría nunca.
class SalidaTrasPrimerFotograma final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<QWidget*>(objeto);
            if (widget != nullptr && widget->window()->isVisible()) {
                qApp->removeEventFilter(this);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace EntradaRunnerInterno

std::optional<QString> EntradaRunner::enlaceDeArranque(const QStringList& argumentos)
{
    for (const QString& argumento : argumentos) {
        if (argumento.startsWith(QString::fromUtf16(marcaEnlace)))
            return argumento;
    }
    return std::nullopt;
}

QStringList EntradaRunner::argumentosDe(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = utf8(QByteArrayView(argv[i]));
        argumentos << (utf8.hasError() ? QString() : texto);
    }
    return argumentos;
}

QString EntradaRunner::carpetaPrograma(const char* argv0)
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return QFileInfo(QString::fromStdString(exe.string())).absolutePath();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

int EntradaRunner::ejecutar(int argc, char** argv)
{
    const QStringList argumentos = argumentosDe(argc, argv);
    ProyectoMotor proyecto = ProyectoMotor::desde(carpetaPrograma(argv[0]), argumentos);
    QString error;
    std::unique_ptr<MotorBiblioteca> motor = MotorBiblioteca::cargar(proyecto, &error);
    if (!motor) {
        std::fprintf(stderr, "Velmora: %s\n", qPrintable(error));
        return 1;
    }

    // 1. Solo un arranque con enlace busca una instancia en marcha.
    if (const auto enlace = enlaceDeArranque(argumentos); enlace && motor->reenviarEnlace(*enlace))
        return 0;

    // 2. El motor de interfaz, la ventana y el bucle de eventos. Las vistas web de la aplicación piden
    // contextos de OpenGL compartidos desde antes de crear la aplicación.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication aplicacion(argc, argv);
    if (argumentos.contains(QString::fromUtf16(opcionSalirTrasPrimerFotograma)))
        aplicacion.installEventFilter(new EntradaRunnerInterno::SalidaTrasPrimerFotograma(&aplicacion));
    AppWindow ventana(std::move(proyecto), [&motor](const ProyectoMotor&) -> std::unique_ptr<MotorApp> {
        return std::move(motor);
    });
    if (!ventana.OpenWindow(QString::fromUtf16(tituloVentana), QPoint(10, 10), QSize(1280, 720)))
        return 1;
    ventana.SetQuitWhenClosed(true);
    return aplicacion.exec();
}
