#pragma once

#include "app_export.h"

#include <QString>

class QWidget;

// Dónde empiezan los diálogos de archivos: en la última carpeta que el usuario usó para esa clase de archivo
// en esta ejecución, y la primera vez en la que corresponde (Imágenes para las imágenes, Documentos para lo
// demás).
namespace DialogoArchivos {

enum class Clase
{
    Imagen,
    Documento
};

// La carpeta en la que empieza un diálogo de esa clase (existe; si no hay ninguna, la del usuario).
APP_EXPORT QString carpetaInicial(Clase clase);
// Apunta la carpeta de un archivo o carpeta elegidos (no hace nada con una ruta vacía).
APP_EXPORT void recordar(Clase clase, const QString& elegido);
// `nombre` (solo un nombre, o una ruta) dentro de la carpeta inicial de la clase, para un diálogo de guardar.
APP_EXPORT QString sugerido(Clase clase, const QString& nombre);

// Los diálogos de Qt que empiezan donde corresponde y apuntan lo elegido. Vacío si se cancela.
APP_EXPORT QString abrir(QWidget* padre, const QString& titulo, const QString& filtro, Clase clase);
APP_EXPORT QString guardar(QWidget* padre, const QString& titulo, const QString& nombre,
                           const QString& filtro, Clase clase);

} // namespace DialogoArchivos
