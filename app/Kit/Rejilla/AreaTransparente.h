#pragma once

#include "app_export.h"

class QScrollArea;
class QScrollBar;
class QWidget;

// Un área de desplazamiento sin marco ni fondo propio, para un contenido que pinta la superficie de
// debajo (la tarjeta de un diálogo, la lista de un desplegable), con su barra vertical flotando encima
// del contenido en lugar de quitarle ancho.
namespace AreaTransparente {

// Sin marco, sin fondo, sin foco (el foco es de lo que lleva dentro), el contenido al ancho del área y
// sin barras propias que ocupen sitio.
APP_EXPORT void preparar(QScrollArea* area);

// Pone `contenido` en el área sin el fondo que le da `setWidget`.
APP_EXPORT void ponerContenido(QScrollArea* area, QWidget* contenido);

// Una barra vertical hija de `padre`, sin foco, que sigue a la del área (recorrido, paso y valor) y la
// mueve; se ve solo cuando hay recorrido. Quien la crea la coloca.
APP_EXPORT QScrollBar* barraFlotante(QScrollArea* area, QWidget* padre);

} // namespace AreaTransparente
