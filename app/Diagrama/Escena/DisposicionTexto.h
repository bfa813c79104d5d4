#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// Una línea de un texto dispuesto: el tramo del texto que lleva (sin contar el salto que la corta),
// su borde izquierdo y su línea de base dentro del bloque, y su ancho medido.
struct LineaDispuesta
{
    qsizetype inicio = 0;
    // Hasta dónde llega la línea en el texto (tras ella, un salto o la línea siguiente).
    qsizetype fin = 0;
    double x = 0;
    double base = 0;
    double ancho = 0;
};

// Un texto partido en líneas con el mismo trazado para la pantalla y para el SVG: ancho máximo,
// alineación horizontal (−1, 0, 1), alto de línea fijo. Lo que la pantalla pinta y lo que el SVG
// escribe sale de aquí, así que las líneas no pueden diferir.
struct DisposicionTexto
{
    QList<LineaDispuesta> lineas;
    // Ancho de la línea más ancha y alto de todas las líneas.
    QSizeF tamano;

    // `altoLinea` ≤ 0: el de la propia fuente.
    static DisposicionTexto disponer(const QString& texto, const QFont& fuente, double altoLinea,
                                     double alineacionX, double anchoMaximo);
    // El texto de una línea sin los saltos de línea.
    static QString textoDe(const QString& texto, const LineaDispuesta& linea);
    // Pinta cada línea desde la esquina `origen` del bloque con la fuente y el color del pintor.
    void pintar(QPainter& pintor, QPointF origen, const QString& texto) const;
};
