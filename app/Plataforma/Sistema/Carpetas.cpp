#include "Carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace CarpetasInterno {

QString asegurar(const QString& carpeta)
{
    QDir().mkpath(carpeta);
    return QDir::cleanPath(carpeta);
}

} // namespace CarpetasInterno

namespace Carpetas {

QString documentos()
{
    // QStandardPaths solo mira user-dirs.dirs; la variable de entorno manda si está puesta.
    const QString entorno = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    if (!entorno.isEmpty() && QDir::isAbsolutePath(entorno))
        return CarpetasInterno::asegurar(entorno);
    return CarpetasInterno::asegurar(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString temporal()
{
    return CarpetasInterno::asegurar(QDir::tempPath());
}

QString datosAplicacion()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return CarpetasInterno::asegurar(base + u"/Velmora"_s);
}

} // namespace Carpetas
