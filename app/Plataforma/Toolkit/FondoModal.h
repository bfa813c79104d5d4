#pragma once

#include "app_export.h"

#include <QImage>
#include <QRectF>

class QPainter;
class QRect;
class QWidget;

// Lo que una ruta modal del navegador ofrece a su contenido.
namespace FondoModal {

// Lo que había bajo la ruta modal que muestra `contenido` al abrirse (el navegador entero, en sus
// coordenadas); nula si `contenido` no es el de una ruta modal o esta ni desenfoca su fondo ni lo guarda.
APP_EXPORT QImage de(const QWidget* contenido);

// Lo que hay detrás de una caja, desenfocado: la imagen (a media resolución) y dónde va, en las
// coordenadas de la caja (sale por los bordes para que el desenfoque tome lo de fuera).
struct APP_EXPORT Recorte
{
    QImage imagen;
    QRectF zona;
};
// Recorta `fondo` (lo que hay detrás, en coordenadas de `origen`) a `caja` (en esas coordenadas) con un
// margen de 2 sigma y lo desenfoca con `sigma` en píxeles lógicos. Vacío si no hay fondo o no se cruzan.
APP_EXPORT Recorte recortar(const QImage& fondo, const QRect& caja, double sigma);

} // namespace FondoModal

// Contenido de una ruta modal que pinta algo detrás de sí, sobre la barrera (una sombra que sale de su
// caja): la ruta lo llama con la caja del contenido y el progreso de la transición (con su curva).
class APP_EXPORT PintaDetrasModal
{
public:
    virtual ~PintaDetrasModal();
    virtual void pintarDetrasModal(QPainter& pintor, const QRect& caja, double progreso) const = 0;
};
