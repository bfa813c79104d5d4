/*
 * Paints one screen's scene through an SVG generator that writes into a memory buffer.
 */
#include "SvgPantalla.h"

#include "Diagrama/Escena/EscenaDiagrama.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QByteArray svgPantalla(const PantallaDiagrama& pantalla, const ContextoDiagrama& contexto, qint64 tiempoMs)
{
    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    const QSize tam = pantalla.tamano().toSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&salida);
    svg.setSize(tam);
    svg.setViewBox(QRect(QPoint(), tam));
    svg.setTitle(pantalla.nombre());
    EscenaDiagrama escena(pantalla, contexto, tiempoMs);
    escena.fijarVista(tam, QTransform());
    {
        // The inner block ends the painter before the bytes are returned, because the generator
        // writes the document out when painting finishes.
        QPainter p(&svg);
        p.setRenderHint(QPainter::Antialiasing);
        escena.pintarVectorial(p, tiempoMs);
    }
    return bytes;
}
