#pragma once

#include "app_export.h"

#include <QString>

#include <functional>

// El gestor de archivos del escritorio: enseñar un fichero en su carpeta (seleccionado) o abrir una
// carpeta. La ruta va siempre como argumento (una URL file:), nunca por una línea de shell.
namespace ArchivosEscritorio {

// Pide al gestor de archivos de la sesión (org.freedesktop.FileManager1.ShowItems por D-Bus) que abra
// la carpeta del fichero con él seleccionado. Sin gestor que responda, abre la carpeta con su programa
// predeterminado. `hecho` (si se da) recibe si respondió el gestor (falso: se abrió la carpeta).
APP_EXPORT void mostrarEnCarpeta(const QString& ruta, std::function<void(bool gestor)> hecho = {});

// Abre una carpeta con su programa predeterminado.
APP_EXPORT void abrirCarpeta(const QString& carpeta);

} // namespace ArchivosEscritorio
