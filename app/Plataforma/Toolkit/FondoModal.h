#pragma once

#include "app_export.h"

#include <QImage>

class QPainter;
class QRect;
class QWidget;

// Lo que una ruta modal del navegador ofrece a su contenido.
namespace FondoModal {

// Lo que había bajo la ruta modal que muestra `contenido` al abrirse (el navegador entero, en sus
// coordenadas); nula si `contenido` no es el de una ruta modal o esta no desenfoca su fondo.
APP_EXPORT QImage de(const QWidget* contenido);

} // namespace FondoModal

// Contenido de una ruta modal que pinta algo detrás de sí, sobre la barrera (una sombra que sale de su
// caja): la ruta lo llama con la caja del contenido y el progreso de la transición (con su curva).
class APP_EXPORT PintaDetrasModal
{
public:
    virtual ~PintaDetrasModal();
    virtual void pintarDetrasModal(QPainter& pintor, const QRect& caja, double progreso) const = 0;
};
