#pragma once

#include "app_export.h"

#include <QPointer>

class ArchivosDiagramaRepositorio;
class BibliotecaHtmlRepositorio;
class ClienteBackend;
class PlantillasDiagramaRepositorio;

// Lo que la página del editor recibe hecho de quien la abre: el cliente del backend (la sesión de edición,
// la presencia, los valores, las galerías y las secciones hablan por él) y los repositorios que la página
// usa. Los repositorios pasan a ser hijos de la página que los recibe; uno nulo es que la página no lo tiene
// (sin plantillas, sin páginas HTML en el lienzo, sin subidas).
struct DependenciasEditor
{
    QPointer<ClienteBackend> cliente;
    PlantillasDiagramaRepositorio* plantillas = nullptr;
    BibliotecaHtmlRepositorio* bibliotecaHtml = nullptr;
    ArchivosDiagramaRepositorio* archivos = nullptr;
};

// Las dependencias del editor sobre ese cliente, sin dueño todavía.
APP_EXPORT DependenciasEditor dependenciasEditor(ClienteBackend* cliente);
// Borra los repositorios que nadie llegó a recibir.
APP_EXPORT void liberarDependenciasEditor(DependenciasEditor& dependencias);
