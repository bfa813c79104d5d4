/*
 * Resolves the user's and the application's folders, giving priority to the XDG environment
 * variables when they hold an absolute path. Some functions only compute a path, while others also
 * create the folder. The private cache goes further: each of its two levels must belong to the
 * user and be closed to writing by others, or no path is returned.
 */
#include "Carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace CarpetasInterno {

QString asegurar(const QString& carpeta)
{
    QDir().mkpath(carpeta);
    return QDir::cleanPath(carpeta);
}

// La carpeta existe (o se crea solo para el usuario) y es suya, de verdad una carpeta y cerrada a los
// demás.
bool asegurarPropia(const QString& carpeta)
{
    constexpr QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    QFileInfo info(carpeta);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too. mkdir
    // creates a single level, which means the parent must already exist.
    if (!info.exists() && !info.isSymLink() && !QDir().mkdir(carpeta, soloDueno))
        return false;
    // Reads the state afresh, since the earlier QFileInfo may hold what it saw before mkdir.
    info = QFileInfo(carpeta);
    if (info.isSymLink() || !info.isDir())
        return false;
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        return false;
#endif
    // Looks only at write access for group and others: an existing folder with 0755 passes, one
    // with 0775 does not.
    return !(info.permissions() & (QFile::WriteGroup | QFile::WriteOther));
}

} // namespace CarpetasInterno

namespace Carpetas {

QString rutaDocumentos()
{
    // QStandardPaths solo mira user-dirs.dirs; la variable de entorno manda si está puesta.
    const QString entorno = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    // A relative value is ignored as if the variable were unset.
    if (!entorno.isEmpty() && QDir::isAbsolutePath(entorno))
        return QDir::cleanPath(entorno);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString documentos()
{
    return CarpetasInterno::asegurar(rutaDocumentos());
}

QString imagenes()
{
    // Same precedence as rutaDocumentos(), and likewise creates nothing.
    const QString entorno = qEnvironmentVariable("XDG_PICTURES_DIR");
    if (!entorno.isEmpty() && QDir::isAbsolutePath(entorno))
        return QDir::cleanPath(entorno);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

QString temporal()
{
    return CarpetasInterno::asegurar(QDir::tempPath());
}

QString datosAplicacion()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME falls back to .local/share under the home folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return CarpetasInterno::asegurar(base + u"/Velmora"_s);
}

std::optional<QString> cachePropia(const QString& nombre)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // The name must be one plain path component: "a/b" would add a level and ".." would leave the
    // root, so both give no value.
    if (base.isEmpty() || nombre.isEmpty() || nombre.contains(u'/') || nombre.startsWith(u'.'))
        return std::nullopt;
    // Prepares the parent for asegurarPropia, which cannot create intermediate levels.
    QDir().mkpath(base);
    const QString raiz = base + u"/Velmora"_s;
    const QString carpeta = raiz + u'/' + nombre;
    // The root goes first: the named folder is created inside it, and only once the root has
    // passed the checks.
    if (!CarpetasInterno::asegurarPropia(raiz) || !CarpetasInterno::asegurarPropia(carpeta))
        return std::nullopt;
    return QDir::cleanPath(carpeta);
}

} // namespace Carpetas
