#include "DisposicionTexto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

DisposicionTexto DisposicionTexto::disponer(const QString& texto, const QFont& fuente, double altoLinea,
                                            double alineacionX, double anchoMaximo)
{
    DisposicionTexto d;
    // Los saltos duros como separadores de línea del trazado: mismas posiciones que el texto.
    QString trazable = texto;
    trazable.replace(u'\n', QChar::LineSeparator);
    QTextLayout capa(trazable, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WordWrap);
    opcion.setTextDirection(Qt::LeftToRight);
    capa.setTextOption(opcion);
    const QFontMetricsF medidas(fuente);
    const double alto = altoLinea > 0 ? altoLinea : medidas.height();
    const double ancho = std::max(0.0, anchoMaximo);
    capa.beginLayout();
    double y = 0;
    for (QTextLine linea = capa.createLine(); linea.isValid(); linea = capa.createLine()) {
        linea.setLineWidth(ancho);
        LineaDispuesta l;
        l.inicio = linea.textStart();
        l.fin = linea.textStart() + linea.textLength();
        l.ancho = linea.naturalTextWidth();
        // La base centrada en el alto de línea, como un párrafo con alto fijo.
        l.base = y + (alto - (linea.ascent() + linea.descent())) / 2 + linea.ascent();
        d.lineas.append(l);
        y += alto;
    }
    capa.endLayout();
    double mayor = 0;
    for (const LineaDispuesta& l : d.lineas)
        mayor = std::max(mayor, l.ancho);
    for (LineaDispuesta& l : d.lineas)
        l.x = (mayor - l.ancho) * (alineacionX + 1) / 2;
    d.tamano = QSizeF(mayor, y);
    return d;
}

QString DisposicionTexto::textoDe(const QString& texto, const LineaDispuesta& linea)
{
    QString t = texto.mid(linea.inicio, linea.fin - linea.inicio);
    t.remove(u'\n');
    return t;
}

void DisposicionTexto::pintar(QPainter& p, QPointF origen, const QString& texto) const
{
    for (const LineaDispuesta& l : lineas) {
        const QString t = textoDe(texto, l);
        if (!t.trimmed().isEmpty())
            p.drawText(origen + QPointF(l.x, l.base), t);
    }
}
