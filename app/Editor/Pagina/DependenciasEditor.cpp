#include "DependenciasEditor.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Almacen/PlantillasDiagramaRepositorio.h"
#include "Editor/Selectores/CatalogoSelector.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

DependenciasEditor dependenciasEditor(ClienteBackend* cliente)
{
    DependenciasEditor d;
    d.cliente = cliente;
    // Sin cliente, las plantillas y los archivos contestan con su fallo; las páginas HTML no se leen.
    d.plantillas = new PlantillasDiagramaRepositorio(cliente);
    d.archivos = new ArchivosDiagramaRepositorio(cliente);
    if (cliente) {
        d.bibliotecaHtml = new BibliotecaHtmlRepositorio(cliente);
        // La memoria de los selectores de valores se vacía cuando la sesión de este cliente cambia de
        // usuario.
        SelectorParametros::MemoriaSelector::instancia().seguirSesion(cliente->auth());
    }
    return d;
}

void liberarDependenciasEditor(DependenciasEditor& dependencias)
{
    delete dependencias.plantillas;
    delete dependencias.bibliotecaHtml;
    delete dependencias.archivos;
    dependencias.plantillas = nullptr;
    dependencias.bibliotecaHtml = nullptr;
    dependencias.archivos = nullptr;
}
