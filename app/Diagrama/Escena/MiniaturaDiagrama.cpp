/*
 * Renders screens, single elements and template sets to images outside the visible canvas. Screens
 * and sets go through a temporary scene that receives its view before painting, while an element
 * is painted directly as a node. The thumbnails share one fitting transform and start from a
 * transparent image, which they return as it is when there is no space to fill.
 */
#include "MiniaturaDiagrama.h"

#include "ElementoDiagramaWidget.h"
#include "EscenaDiagrama.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"

#include <QPainter>
#include <QPainterPath>

namespace MiniaturaDiagramaInterno {

// A 400 x 200 design in a 100 x 100 space gets f = 0.25 and moves down 25. Although translate is
// called first, QTransform applies the scale to points before the shift. The design sides are
// divisors, so they must not be zero.
QTransform ajustar(QSizeF diseno, QSize espacio)
{
    const double f = std::min(espacio.width() / diseno.width(), espacio.height() / diseno.height());
    QTransform t;
    t.translate((espacio.width() - diseno.width() * f) / 2, (espacio.height() - diseno.height() * f) / 2);
    t.scale(f, f);
    return t;
}

} // namespace MiniaturaDiagramaInterno

QImage imagenPantalla(const PantallaDiagrama& pantalla, const ContextoDiagrama& contexto, double escala,
                      qint64 tiempoMs)
{
    EscenaDiagrama escena(pantalla, contexto, tiempoMs);
    // The size is rounded to whole pixels, but the view keeps the exact scale.
    const QSize tam = (pantalla.tamano() * escala).toSize();
    escena.fijarVista(tam, QTransform::fromScale(escala, escala));
    QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&imagen);
    escena.pintarCompleto(p, tiempoMs);
    return imagen;
}

QImage miniaturaPantalla(const PantallaDiagrama& pantalla, QSize espacio, qint64 tiempoMs)
{
    QImage imagen(espacio, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    if (pantalla.ancho() <= 0 || pantalla.alto() <= 0 || espacio.isEmpty())
        return imagen;
    const QTransform t = MiniaturaDiagramaInterno::ajustar(pantalla.tamano(), espacio);
    EscenaDiagrama escena(pantalla, ContextoDiagrama::estatico(), tiempoMs);
    const QRect destino = t.mapRect(pantalla.rect()).toAlignedRect();
    escena.fijarVista(espacio, t);
    QImage dibujo(espacio, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&dibujo);
        escena.pintarCompleto(p, tiempoMs);
    }
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath esquinas;
    esquinas.addRoundedRect(pantalla.rect(), 24, 24);
    // The painter has no transform, so the path is mapped to pixels; at f = 0.25 the radius of 24
    // becomes 6.
    p.setClipPath(t.map(esquinas));
    p.drawImage(destino, dibujo, destino);
    return imagen;
}

QImage miniaturaElemento(const PunteroElemento& elemento, QSize espacio, qint64 tiempoMs)
{
    QImage imagen(espacio, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    const QSizeF tam(elemento->marco().ancho(), elemento->marco().alto());
    if (tam.isEmpty() || espacio.isEmpty())
        return imagen;
    const ContextoDiagrama contexto = ContextoDiagrama::estatico();
    // The node gets a rectangle at the origin, so the element's position in its screen does not
    // shift the thumbnail. `contexto` is declared earlier and therefore outlives it.
    ElementoDiagramaWidget nodo(elemento, contexto, QRectF(QPointF(), tam), tiempoMs);
    ContextoPintura c;
    c.diagrama = &contexto;
    c.tiempoMs = tiempoMs;
    c.sinCaches = true;
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(MiniaturaDiagramaInterno::ajustar(tam, espacio));
    // Read after setTransform, so that base holds the fit and not the identity.
    c.base = p.transform();
    c.baseInversa = c.base.inverted();
    nodo.pintar(p, c);
    return imagen;
}

QImage miniaturaConjunto(const PantallaDiagrama& conjunto, QSize espacio, qint64 tiempoMs)
{
    QImage imagen(espacio, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    const QSizeF tam = PlantillaDiagrama::tamanoConjunto(conjunto);
    if (espacio.isEmpty())
        return imagen;
    const QTransform t = MiniaturaDiagramaInterno::ajustar(tam, espacio);
    EscenaDiagrama escena(conjunto, ContextoDiagrama::estatico(), tiempoMs);
    escena.fijarVista(espacio, t);
    QImage dibujo(espacio, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&dibujo);
        escena.pintarCompleto(p, tiempoMs);
    }
    // The scene may also draw beyond the set; copying just this rectangle leaves the rest
    // transparent. The intersection keeps it inside both images, which are the same size.
    const QRect destino = t.mapRect(QRectF(QPointF(), tam)).toAlignedRect().intersected(imagen.rect());
    QPainter p(&imagen);
    p.drawImage(destino, dibujo, destino);
    return imagen;
}
