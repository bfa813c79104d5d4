#pragma once

// Los puntos de valor de un modelo 3D vistos desde el editor: qué modelos los admiten, las etiquetas que
// pone el editor solo y lo que pasa con la lista cuando el visor dice "punto" (uno nuevo o el que se mueve).

#include "app_export.h"

#include "Diagrama/Documento/PuntoModelo3D.h"

#include <QList>
#include <QString>

#include <optional>

// Falso para una dirección vacía y para la que acaba en ".3dm" (sin distinguir mayúsculas) en la ruta de la
// dirección leída, o en el texto entero si no se puede leer; la página de Rhino no enseña puntos.
APP_EXPORT bool admitePuntos3D(const QString& direccion);

// Si la etiqueta es una de las que pone el editor: exactamente "Punto " y cifras.
APP_EXPORT bool esEtiquetaAutomatica3D(const QString& etiqueta);

// La lista de trabajo del diálogo de puntos: los puntos, el elegido y el que espera su sitio nuevo.
struct EstadoPuntos3D
{
    QList<PuntoModelo3D> puntos;
    std::optional<QString> seleccionado;
    std::optional<QString> moviendo;
};

// Un "punto" del visor en (posicion, normal): el que se mueve toma el sitio y queda elegido; si no se
// mueve ninguno, se añade uno nuevo con id nuevo y la etiqueta "Punto " y su número (los de antes + 1),
// sin fuente, decimales ni icono, y queda elegido.
APP_EXPORT EstadoPuntos3D colocarPunto3D(EstadoPuntos3D estado, Vector3 posicion, Vector3 normal);
// Quita un punto; el elegido y el que se mueve se olvidan si eran él.
APP_EXPORT EstadoPuntos3D quitarPunto3D(EstadoPuntos3D estado, const QString& id);
// El botón de mover de un punto: cancela si ya se movía ese; si no, empieza a moverlo. Queda elegido.
APP_EXPORT EstadoPuntos3D moverPunto3D(EstadoPuntos3D estado, const QString& id);
// La fuente elegida para un punto: la toma, y si su etiqueta es automática y el nombre no está vacío, la
// etiqueta pasa a ser el nombre.
APP_EXPORT PuntoModelo3D conFuente3D(const PuntoModelo3D& punto, const ReferenciaParametro& fuente);
