/*
 * Chooses where file dialogs start and remembers where the user ended up. Each class of file has
 * its own slot in a static array that lasts as long as the process. Opening and saving follow the
 * same cycle: compute the start folder, show the Qt dialog, then record the choice for next time.
 */
#include "DialogoArchivos.h"

#include "Carpetas.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <array>

namespace DialogoArchivosInterno {

// La última carpeta de cada clase, en esta ejecución (solo desde el hilo de la interfaz).
std::array<QString, 2>& ultimas()
{
    static std::array<QString, 2> carpetas;
    return carpetas;
}

QString& ultima(DialogoArchivos::Clase clase)
{
    // Slot 0 is for images and slot 1 for any other class; a new class would share slot 1 unless
    // the array grows.
    return ultimas()[clase == DialogoArchivos::Clase::Imagen ? 0 : 1];
}

bool esCarpeta(const QString& ruta)
{
    return !ruta.isEmpty() && QFileInfo(ruta).isDir();
}

} // namespace DialogoArchivosInterno

namespace DialogoArchivos {

QString carpetaInicial(Clase clase)
{
    using namespace DialogoArchivosInterno;
    // Checked on each call, because the remembered folder may have been deleted or unmounted
    // since. An unused slot is empty and fails the same test.
    if (const QString& u = ultima(clase); esCarpeta(u))
        return u;
    if (clase == Clase::Imagen && esCarpeta(Carpetas::imagenes()))
        return Carpetas::imagenes();
    // Also reached by images when their folder does not exist. Uses the variant that does not
    // create the folder.
    if (esCarpeta(Carpetas::rutaDocumentos()))
        return Carpetas::rutaDocumentos();
    return QDir::homePath();
}

void recordar(Clase clase, const QString& elegido)
{
    if (elegido.isEmpty())
        return;
    const QFileInfo info(elegido);
    // A chosen folder is stored itself; for a file, its parent is. A file about to be saved may
    // not exist yet, so it is not a folder and "/a/b.png" stores "/a".
    DialogoArchivosInterno::ultima(clase) = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString sugerido(Clase clase, const QString& nombre)
{
    if (QDir::isAbsolutePath(nombre))
        return nombre;
    return QDir(carpetaInicial(clase)).filePath(nombre);
}

QString abrir(QWidget* padre, const QString& titulo, const QString& filtro, Clase clase)
{
    const QString ruta = QFileDialog::getOpenFileName(padre, titulo, carpetaInicial(clase), filtro);
    recordar(clase, ruta);
    return ruta;
}

QString guardar(QWidget* padre, const QString& titulo, const QString& nombre, const QString& filtro,
                Clase clase)
{
    const QString ruta = QFileDialog::getSaveFileName(padre, titulo, sugerido(clase, nombre), filtro);
    // A cancelled dialog returns an empty path, which recordar ignores, so the earlier folder is
    // kept.
    recordar(clase, ruta);
    return ruta;
}

} // namespace DialogoArchivos
