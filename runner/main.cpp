// Programa Velmora: carga la aplicación (data/app.so junto al ejecutable), le pasa los argumentos
// sin la ruta del programa y devuelve su código de salida.

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <cstdio>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace RunnerMain {

using EntradaApp = int (*)(int, char**);

QString carpetaPrograma(const char* argv0)
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return QFileInfo(QString::fromStdString(exe.string())).absolutePath();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

} // namespace RunnerMain

int main(int argc, char** argv)
{
    const QString ruta = QDir(RunnerMain::carpetaPrograma(argv[0])).filePath(u"data/app.so"_s);
    if (!QFileInfo::exists(ruta)) {
        std::fprintf(stderr, "Velmora: no se encuentra la aplicación: %s\n", qPrintable(ruta));
        return 1;
    }
    QLibrary biblioteca(ruta);
    if (!biblioteca.load()) {
        std::fprintf(stderr, "Velmora: no se puede cargar %s: %s\n", qPrintable(ruta),
                     qPrintable(biblioteca.errorString()));
        return 1;
    }
    auto entrada = reinterpret_cast<RunnerMain::EntradaApp>(biblioteca.resolve("velmoraMain"));
    if (entrada == nullptr) {
        std::fprintf(stderr, "Velmora: %s no contiene el punto de entrada velmoraMain\n", qPrintable(ruta));
        return 1;
    }
    return entrada(argc - 1, argv + 1);
}
