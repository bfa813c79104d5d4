#pragma once

#include "Diagrama/Documento/VistaCamara.h"

#include <QString>
#include <QUrl>

#include <optional>

// Las páginas del visor 3D, un texto HTML cada una, que carga la vista web: la de glTF/GLB sobre
// model-viewer (puntos, colores de piezas, clics y cámara) y la de Rhino 3DM sobre three.js. Ambas
// hablan con la aplicación por `chrome.webview.postMessage` y ofrecen `recibir`, `pedirCamara`,
// `girarSolo` y `registrar3D`.

struct OpcionesPaginaModelo3D
{
    bool colocar = false;
    bool elegirPieza = false;
    bool toque = false;
    std::optional<VistaCamara> vistaInicial;
};

// Dónde toman las páginas sus bibliotecas (por omisión, las que viajan con la aplicación en el esquema
// propio); las páginas importan three.js por un mapa de importación que apunta aquí.
QUrl baseBibliotecas3D();
void fijarBaseBibliotecas3D(const QUrl& base);

// Si la dirección es de un modelo de Rhino: la ruta de la dirección (o el texto entero si no se entiende),
// en minúsculas, acaba en ".3dm"; la consulta no cuenta.
bool esModeloRhino(const QString& url);

QString paginaModelo3D(bool girarSolo, bool controles, const QString& url,
                       const OpcionesPaginaModelo3D& opciones = {});

// El bloque que lleva a la aplicación los errores y avisos de la consola de una página: por el canal de
// mensajes de la vista web, o por POST a "/log" de su propio servidor.
QString registroMensajes3D();
QString jsRegistro3DServidor();
// `window.ajustarMaterialesRhino(cargador)`: los materiales del cargador de 3DM ajustados a como se ven en
// Rhino (va dentro del módulo de la página, que ha de tener `THREE` y `registrar`).
QString jsMaterialesRhino3D();
