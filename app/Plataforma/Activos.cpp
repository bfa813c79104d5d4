/*
 * Finds the assets folder beside the library file that contains this code, as reported by the
 * dynamic loader.
 */
#include "Activos.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace Activos {

QString carpetaDatos()
{
    // Computed once per process, so later changes of the working directory have no effect on the
    // fallback.
    static const QString carpeta = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&carpetaDatos), &info) != 0 && info.dli_fname != nullptr)
            return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
        return QDir::currentPath();
    }();
    return carpeta;
}

QString ruta(const QString& relativa)
{
    return QDir(carpetaDatos() + u"/assets"_s).filePath(relativa);
}

} // namespace Activos
