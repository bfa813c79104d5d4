/*
 * Lays out and paints a chart, either lines over time or a ring, from a model that holds its data,
 * pointer state and animation values. disponer turns the model and a size into rectangles, which
 * pintar draws into and porcionEn and ayudaEn test points against, so the layout has to come from
 * the same model and size. CapaLineas keeps the strokes of the lines in an image that pintar can
 * take instead of drawing them, and CacheCristal keeps the blurred pieces shown behind bubbles.
 * While data changes, enCurso gives an intermediate model to lay out and paint.
 */
#include "PintorGrafica.h"

#include "CortesGrafica.h"
#include "FranjaTramo.h"

#include "Diagrama/Escena/ValoresElemento.h"
#include "Diagrama/Formulas/FormatoNumero.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace Qt::StringLiterals;

namespace PintorGraficaInterno {

using namespace CalculosGrafica;
using namespace PorcionesCircular;

constexpr QRgb baseSinColor = 0xFF424242;
constexpr QRgb blanco = 0xFFFFFFFF;
constexpr QRgb negro = 0xFF000000;
constexpr IconoMaterial iconoNota{0xf1fc};    // sticky_note_2
constexpr IconoMaterial iconoGrafica{0xe6e1}; // show_chart
constexpr IconoMaterial iconoTodas{0xe162};   // select_all

// The text size of the element is the unit of the gaps, fonts and radii below. The floor of 1
// keeps those measures positive when the style gives 0.
double tamanoDe(const ModeloGrafica& m)
{
    return std::max(1.0, m.grafica->estiloTexto().tamano());
}

// Multiplies the alpha the colour already has instead of replacing it: a factor of 0.5 on a colour
// with alpha 0.4 leaves 0.2. Factors outside 0 to 1 are clamped, so an animation that overshoots
// its end can't push the alpha out of range.
QColor conAlfa(QColor c, double a)
{
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0) * c.alphaF()));
    return c;
}

// An alpha of 0 in the style counts as "no colour chosen" and gives black; a partly transparent
// colour is kept with its alpha.
QColor colorTexto(const ModeloGrafica& m)
{
    const QRgb c = m.grafica->estiloTexto().color();
    return QColor::fromRgba(qAlpha(c) ? c : negro);
}

// Follows the same rule as colorTexto but falls back to a dark grey; the range chips and the
// "Todas" chip use it.
QColor colorBase(const ModeloGrafica& m)
{
    const QRgb c = m.grafica->estiloTexto().color();
    return QColor::fromRgba(qAlpha(c) ? c : baseSinColor);
}

// Sizes are rounded to whole pixels and never drop below 1. disponer measures text with the fonts
// made here, so a painter that asks for another size or a heavier weight than the one measured can
// outgrow its rectangle.
QFont fuente(const ModeloGrafica& m, double px, int peso)
{
    QFont f = estiloTextoDiagrama(m.grafica->estiloTexto()).fuente;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

double anchoTexto(const QFont& f, const QString& t)
{
    return QFontMetricsF(f).horizontalAdvance(t);
}

// Filas de piezas de ancho dado, de izquierda a derecha (o alineadas a la derecha).
QList<QRectF> fluir(const QList<QSizeF>& piezas, double ancho, double x0, double y0, double separacion,
                    double entreFilas, bool derecha, double* alto)
{
    QList<QRectF> r;
    // Starts with one empty row, so that last() is valid from the first piece on.
    QList<QList<int>> filas{{}};
    double usado = 0;
    for (int i = 0; i < piezas.size(); ++i) {
        const double w = piezas[i].width();
        // The row must already hold a piece before it can break, so a piece wider than the whole
        // width gets a row to itself and no empty row appears. With a width of 100, a gap of 5 and
        // pieces of 40, 40 and 30, the first two use 85 and the third would reach 120, so it
        // starts the second row.
        if (!filas.last().isEmpty() && usado + separacion + w > ancho) {
            filas.append(QList<int>());
            usado = 0;
        }
        usado += (filas.last().isEmpty() ? 0 : separacion) + w;
        filas.last().append(i);
    }
    r.resize(piezas.size());
    double y = y0;
    for (const auto& fila : filas) {
        if (fila.isEmpty())
            continue;
        double altoFila = 0, anchoFila = 0;
        for (int i : fila) {
            altoFila = std::max(altoFila, piezas[i].height());
            anchoFila += piezas[i].width();
        }
        anchoFila += separacion * static_cast<double>(fila.size() - 1);
        double x = derecha ? x0 + ancho - anchoFila : x0;
        for (int i : fila) {
            // Results are stored under the index of the piece, whatever its row, so callers can
            // pair them with their own lists. A piece lower than its row is centred in it
            // vertically.
            r[i] = QRectF(x, y + (altoFila - piezas[i].height()) / 2, piezas[i].width(), piezas[i].height());
            x += piezas[i].width() + separacion;
        }
        // This also adds a gap after the last row, which the height handed back takes off again;
        // with no pieces that subtraction would give a negative height, hence its floor of 0.
        y += altoFila + entreFilas;
    }
    *alto = std::max(0.0, y - y0 - entreFilas);
    return r;
}

QString valorConUnidad(double v, const QString& unidad)
{
    return textoConUnidad(v, unidad, formatoConPunto());
}

double totalDe(const QList<PorcionCircular>& p)
{
    double t = 0;
    for (const auto& x : p)
        t += x.valor;
    return t;
}

// Curva solo en tramos normales con vértices a más de 3 píxeles de media.
bool conCurva(const ElementoGrafica& g, const SegmentoGrafica& tramo, const QPolygonF& q, const QRectF& a)
{
    // With an area 600 wide, fewer than 200 vertices are curved and 200 or more are joined by
    // straight lines. The count is taken after thinning, so it can change as the window moves;
    // CapaLineas stores the answer for each stretch, because a switch from curve to straight lines
    // alters pixels it has already drawn.
    return g.curva() && !tramo.corte && static_cast<double>(q.size()) * 3 < a.width();
}

// The comparison is all or nothing: one slice without a previous value turns it off for the whole
// ring. Code that runs after a true answer reads *anterior without checking it again, so this test
// must keep covering every slice.
bool comparaDe(const ModeloGrafica& m)
{
    if (!m.grafica->compararAnterior() || m.porciones.isEmpty())
        return false;
    for (const auto& p : m.porciones)
        if (!p.anterior)
            return false;
    return true;
}

// `crecer`: 1 en reposo, 1.18 bajo el ratón (y lo que anime entre ambos).
void pintarChincheta(QPainter& p, QPointF centro, double tam, double crecer, int cuantas)
{
    const double r = tam / 2 * crecer;
    p.save();
    p.setPen(Qt::NoPen);
    // Sombra roja desenfocada 0.1 tam por debajo: más fuerte y más ancha con la chincheta bajo el ratón.
    const double encima = std::clamp((crecer - 1) / 0.18, 0.0, 1.0);
    // With tam at 20 the blur goes from 7 pixels at rest to 12 when fully grown, as crecer runs
    // from 1 to 1.18; values outside that span are clamped in encima.
    const double desenfoque = (0.35 + 0.25 * encima) * tam;
    const QColor sombra = conAlfa(QColor::fromRgba(acento), 0.3 + 0.15 * encima);
    const QPointF centroSombra = centro + QPointF(0, 0.1 * tam);
    const double exterior = r + desenfoque;
    QRadialGradient difusa(centroSombra, exterior);
    difusa.setColorAt(0, sombra);
    // The shadow is solid up to its radius less the blur, half as strong at the radius and gone at
    // the outer edge. At rest the solid part ends at 0.15 / 0.85, about 0.18 of the way out; fully
    // grown, the blur (0.6 tam) exceeds the radius (0.59 tam), so the stop would be negative
    // without the floor of 0.
    difusa.setColorAt(std::max(0.0, (r - desenfoque) / exterior), sombra);
    difusa.setColorAt(r / exterior, conAlfa(sombra, 0.5));
    difusa.setColorAt(1, conAlfa(sombra, 0));
    p.setBrush(difusa);
    p.drawEllipse(centroSombra, exterior, exterior);
    p.setBrush(QColor::fromRgba(acento));
    p.setPen(QPen(QColor::fromRgba(blanco), std::max(1.5, 0.09 * tam)));
    p.drawEllipse(centro, r, r);
    const QRectF caja(centro.x() - r, centro.y() - r, 2 * r, 2 * r);
    // A single note shows the icon, several show their number. Line pins are painted with a count
    // of 1; slice pins pass the number of notes on their slice.
    if (cuantas > 1) {
        QFont f;
        f.setPixelSize(std::max(1, static_cast<int>(0.5 * tam)));
        f.setWeight(QFont::ExtraBold);
        p.setFont(f);
        p.setPen(QColor::fromRgba(blanco));
        p.drawText(caja, Qt::AlignCenter, QString::number(cuantas));
    } else {
        iconoNota.pintar(p, caja, 0.55 * tam, QColor::fromRgba(blanco));
    }
    p.restore();
}

// El cuerpo de una burbuja de cristal de escala `es` en `caja`: una sombra suave, lo de detrás desenfocado
// (10 es), un degradado blanco translúcido y un borde claro. Sin `cristal`, solo el degradado.
void pintarCristal(QPainter& p, const QRectF& caja, double es, const PintorGrafica::FondoCristal* cristal)
{
    const double radio = 12 * es;
    p.save();
    p.setPen(Qt::NoPen);
    // Four faint shapes stacked on one another, growing by 1.5, 3, 4.5 and 6 es, make the shadow:
    // they overlap near the box, where it is darkest, and only the largest reaches the outer edge.
    for (int k = 1; k <= 4; ++k) {
        const double e = 1.5 * es * k;
        p.setBrush(QColor(0, 0, 0, 9));
        p.drawRoundedRect(caja.adjusted(-e, -e, e, e).translated(0, 2 * es), radio + e, radio + e);
    }
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    const QTransform dt = p.deviceTransform();
    const QRect dispositivo = dt.mapRect(caja).toAlignedRect();
    // The square root of the determinant is the scale of the painter: at twice the size the
    // determinant is 4 and the scale 2, so a blur of 10 es becomes 20 es device pixels. A painter
    // scaled to nothing asks for no image, and the inverse transform below is then not needed.
    const double escala = std::sqrt(std::abs(dt.determinant()));
    const QImage* detras =
        cristal && *cristal && escala > 0 ? (*cristal)(dispositivo, 10 * es * escala) : nullptr;
    if (detras && !detras->isNull()) {
        p.save();
        p.setClipPath(forma, Qt::IntersectClip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image covers whole device pixels, so its rectangle is brought back through the
        // inverse transform and lands on the same pixels it stands for. It can be slightly larger
        // than the box, which is why the rounded shape clips it.
        p.drawImage(dt.inverted().mapRect(QRectF(dispositivo)), *detras);
        p.restore();
    }
    QLinearGradient blancoCristal(caja.topLeft(), caja.bottomLeft());
    // With nothing blurred behind, the white is more opaque (245 down to 230 instead of 215 down
    // to 170), which keeps the sharp chart underneath from showing through the text as much.
    blancoCristal.setColorAt(0, QColor(255, 255, 255, detras ? 215 : 245));
    blancoCristal.setColorAt(1, QColor(255, 255, 255, detras ? 170 : 230));
    p.setBrush(blancoCristal);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawPath(forma);
    p.restore();
}

// Una burbuja de cristal con notas: de cada una, su texto (hasta `lineasTexto` líneas, con puntos
// suspensivos) y la línea del autor; al final, `pie` en rojo. Devuelve su tamaño sin pintar con `pintor`
// nulo.
struct BurbujaNotas
{
    // Callers fill this by position, so the order of the fields matters.
    QList<NotaGrafica> notas;
    double ancho = 0; // máximo
    // Pixel sizes of the two fonts, then the gap left between one note and the next.
    double texto = 0, autor = 0, entre = 0;
    int lineasTexto = 4;
    // When empty, no closing line is added and the bubble takes no height for it.
    QString pie;
};

// Called twice for each bubble: first with a null painter, to learn the size and choose a corner,
// then to paint there. Both calls run the same measuring code with the same values, so the painted
// bubble is as large as the one that was placed.
QSizeF burbujaNotas(QPainter* p, const ModeloGrafica& m, const BurbujaNotas& b, QPointF esquina,
                    const PintorGrafica::FondoCristal* cristal = nullptr)
{
    const double t = tamanoDe(m);
    const double es = t / 18;
    const double relleno = 10 * es;
    const QFont ft = fuente(m, b.texto, 600), fa = fuente(m, b.autor, 400), fp = fuente(m, 0.55 * t, 700);
    const QFontMetricsF mt(ft), ma(fa);
    const double anchoTexto = std::max(1.0, b.ancho - 2 * relleno);
    struct Pieza
    {
        QString texto;
        QFont fuente;
        QColor color;
        // Heights count from the top of the bubble, because the pieces are arranged before the
        // corner matters; the painting loop adds the position of the box.
        double y, alto;
    };
    QList<Pieza> piezas;
    double y = relleno, ancho = 0;
    const QColor texto = colorTexto(m);
    for (qsizetype i = 0; i < b.notas.size(); ++i) {
        if (i > 0)
            y += b.entre;
        // Las líneas del texto, la última cortada con puntos suspensivos.
        QStringList lineas;
        // Line breaks and repeated spaces in the note become single spaces, so wrapping depends on
        // width alone.
        QString resto = b.notas[i].texto.simplified();
        while (!resto.isEmpty() && lineas.size() < b.lineasTexto) {
            // The last allowed line takes everything that remains and is shortened with an
            // ellipsis if needed; text that fits passes through elidedText unchanged. With
            // lineasTexto at 2, a text of five lines shows one full line and a second that ends in
            // dots.
            if (lineas.size() + 1 == b.lineasTexto || mt.horizontalAdvance(resto) <= anchoTexto) {
                lineas.append(mt.elidedText(resto, Qt::ElideRight, anchoTexto));
                break;
            }
            // Steps back from space to space until the piece fits. A single word wider than the
            // line has no earlier space and loses one character at a time instead. The cut never
            // goes below 1, so the remaining text gets shorter on each turn and the outer loop
            // ends.
            qsizetype corte = resto.size();
            while (corte > 1 && mt.horizontalAdvance(resto.left(corte)) > anchoTexto)
                corte =
                    resto.lastIndexOf(u' ', corte - 1) > 0 ? resto.lastIndexOf(u' ', corte - 1) : corte - 1;
            lineas.append(resto.left(corte).trimmed());
            resto = resto.mid(corte).trimmed();
        }
        for (const auto& l : lineas) {
            piezas.append({l, ft, texto, y, 1.3 * b.texto});
            ancho = std::max(ancho, mt.horizontalAdvance(l));
            y += 1.3 * b.texto;
        }
        y += 0.15 * t;
        const QString autor = ma.elidedText(b.notas[i].lineaAutor(), Qt::ElideRight, anchoTexto);
        piezas.append({autor, fa, conAlfa(texto, 0.55), y, ma.height()});
        ancho = std::max(ancho, ma.horizontalAdvance(autor));
        y += ma.height();
    }
    if (!b.pie.isEmpty()) {
        y += 0.25 * t;
        piezas.append({b.pie, fp, QColor::fromRgba(acento), y, QFontMetricsF(fp).height()});
        ancho = std::max(ancho, QFontMetricsF(fp).horizontalAdvance(b.pie));
        y += QFontMetricsF(fp).height();
    }
    // The bubble shrinks to its widest line plus padding and never exceeds the maximum given.
    const QSizeF tamano(std::min(b.ancho, ancho + 2 * relleno), y + relleno);
    if (!p)
        return tamano;
    const QRectF caja(esquina, tamano);
    p->save();
    pintarCristal(*p, caja, es, cristal);
    for (const auto& pieza : piezas) {
        p->setFont(pieza.fuente);
        p->setPen(pieza.color);
        p->drawText(
            QRectF(caja.left() + relleno, caja.top() + pieza.y, caja.width() - 2 * relleno, pieza.alto),
            Qt::AlignLeft | Qt::AlignVCenter, pieza.texto);
    }
    p->restore();
    return tamano;
}

// La nota bajo el ratón de una chincheta de línea: encima de (x, 1.2 p) si cabe en la vista de líneas, si
// no debajo, dentro de su ancho.
void pintarBurbujaNota(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d,
                       const NotaGrafica& nota, double x, double pin,
                       const PintorGrafica::FondoCristal* cristal)
{
    const double t = tamanoDe(m);
    // By position: one note, at most 14 t wide, text at 0.72 t, author at 0.55 t, no gap between
    // notes, four lines of text and no closing line.
    const BurbujaNotas b{{nota}, 14 * t, 0.72 * t, 0.55 * t, 0, 4, {}};
    const QSizeF tamano = burbujaNotas(nullptr, m, b, {});
    const QPointF ancla(x, d.graficaLineas.top() + 1.2 * pin);
    double y = ancla.y() - tamano.height();
    // The space above the anchor is 1.2 pins, so a bubble taller than that would cross the top of
    // the chart and hangs from the anchor instead.
    if (y < d.graficaLineas.top())
        y = ancla.y();
    const double ancho = d.graficaLineas.width();
    // std::clamp needs its upper limit to be no lower than the first one; for a bubble wider than
    // the chart the limit is held at 0 and the bubble starts at the left edge.
    const double izquierda = std::clamp(x - tamano.width() / 2, 0.0, std::max(0.0, ancho - tamano.width()));
    burbujaNotas(&p, m, b, QPointF(izquierda, y), cristal);
}

// La vista previa de una chincheta de porción: colgada 0.25 p bajo ella, las tres primeras notas.
void pintarVistaPreviaPorcion(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d,
                              const QRectF& chincheta, const QString& clave,
                              const PintorGrafica::FondoCristal* cristal)
{
    const double t = tamanoDe(m);
    QList<NotaGrafica> suyas;
    for (const auto& n : m.notas)
        if (n.porcion == clave)
            suyas.append(n);
    if (suyas.isEmpty())
        return;
    // One note alone can use four lines of text; when there are several, each gets two, which
    // keeps the preview short. Only the first three are shown, in the order of the model.
    BurbujaNotas b{suyas.mid(0, 3), 13 * t, 0.68 * t, 0.52 * t, 0.3 * t, suyas.size() > 1 ? 2 : 4, {}};
    // With five notes the closing line reads "y 2 más".
    if (suyas.size() > 3)
        b.pie = u"y "_s + QString::number(suyas.size() - 3) + u" más"_s;
    const QSizeF tamano = burbujaNotas(nullptr, m, b, {});
    // Colgada debajo; si ahí se sale de la gráfica y encima cabe, encima. Dentro de su ancho.
    double y = chincheta.bottom() + 0.25 * chincheta.height();
    if (y + tamano.height() > d.tamano.height() &&
        chincheta.top() - 0.25 * chincheta.height() - tamano.height() >= 0)
        y = chincheta.top() - 0.25 * chincheta.height() - tamano.height();
    const double x = std::clamp(chincheta.center().x() - tamano.width() / 2, 0.0,
                                std::max(0.0, d.tamano.width() - tamano.width()));
    burbujaNotas(&p, m, b, QPointF(x, y), cristal);
}

} // namespace PintorGraficaInterno

namespace PintorGrafica {

// Thins a series to what the pixel columns can show, so the cost of drawing follows the width of
// the area and not the number of points. The points must be in date order, since the window is
// found by binary search. The result keeps that order and can stick out of the area on either
// side, so whoever draws it has to clip.
QPolygonF diezmar(const QList<PuntoGrafica>& puntos, const QRectF& area, double minX, double maxX,
                  double minY, double maxY)
{
    using namespace PintorGraficaInterno;
    QPolygonF r;
    // Written as a negated comparison so that a NaN limit is rejected as well as an empty or
    // reversed window; the scale below would otherwise divide by zero.
    if (puntos.isEmpty() || !(maxX > minX))
        return r;
    const double ex = area.width() / (maxX - minX);
    // With no vertical range, a scale of 0 puts the points on the bottom edge instead of dividing
    // by zero.
    const double ey = maxY > minY ? area.height() / (maxY - minY) : 0.0;
    // Los que caen en la ventana y un vecino a cada lado.
    const auto menor = std::lower_bound(puntos.begin(), puntos.end(), minX,
                                        [](const PuntoGrafica& p, double x) { return xDe(p.fecha) < x; });
    const auto mayor = std::upper_bound(puntos.begin(), puntos.end(), maxX,
                                        [](double x, const PuntoGrafica& p) { return x < xDe(p.fecha); });
    // The range [a, b) is widened by one point on each side so that the line enters and leaves
    // through the edges of the area; without those neighbours it would start at the first point
    // inside.
    qsizetype a = menor - puntos.begin(), b = mayor - puntos.begin();
    if (a > 0)
        --a;
    if (b < puntos.size())
        ++b;
    r.reserve(std::min<qsizetype>(b - a, static_cast<qsizetype>(area.width() * 4 + 8)));
    qsizetype i = a;
    while (i < b) {
        const double x0 = area.left() + (xDe(puntos[i].fecha) - minX) * ex;
        const auto columna = std::floor(x0);
        qsizetype j = i;
        qsizetype iMin = i, iMax = i;
        // Points belong together while their x falls in the same whole column. For x of 10.2, 10.5
        // and 10.9 with values 5, 9 and 2, the group ends up with its maximum (9) followed by its
        // minimum (2), so a narrow spike keeps its full height.
        while (j + 1 < b && std::floor(area.left() + (xDe(puntos[j + 1].fecha) - minX) * ex) == columna) {
            ++j;
            if (puntos[j].valor < puntos[iMin].valor)
                iMin = j;
            if (puntos[j].valor > puntos[iMax].valor)
                iMax = j;
        }
        const auto anadir = [&](qsizetype k) {
            r.append(QPointF(area.left() + (xDe(puntos[k].fecha) - minX) * ex,
                             area.bottom() - (puntos[k].valor - minY) * ey));
        };
        // Una columna con varios puntos queda en su mínimo y su máximo, en su orden de tiempo; los
        // extremos de la serie se guardan para que la línea llegue a los bordes.
        if (j == i) {
            anadir(i);
        } else {
            // If the values in the column are equal, both indices stay on the first point and it
            // gives one vertex, plus the closing point when this is the last column.
            const qsizetype p1 = std::min(iMin, iMax), p2 = std::max(iMin, iMax);
            if (i == a && p1 != i)
                anadir(i);
            anadir(p1);
            if (p2 != p1)
                anadir(p2);
            if (j + 1 == b && p2 != j)
                anadir(j);
        }
        i = j + 1;
    }
    return r;
}

// Builds a smooth path through the vertices from desde to hasta that doesn't rise above or sink
// below neighbouring points. A negative hasta means up to the last vertex, and limits outside the
// polygon are pulled in. A partial path follows the same curve as the full one, which lets
// CapaLineas repaint a strip of the chart without a visible seam.
QPainterPath curvaMonotona(const QPolygonF& q, qsizetype desde, qsizetype hasta)
{
    QPainterPath c;
    const qsizetype n = q.size();
    hasta = hasta < 0 ? n - 1 : std::min(hasta, n - 1);
    desde = std::clamp<qsizetype>(desde, 0, std::max<qsizetype>(0, n - 1));
    if (q.isEmpty() || hasta < desde)
        return c;
    c.moveTo(q[desde]);
    // One or two vertices have no inner slope to smooth, so they are joined by straight lines.
    if (n < 3) {
        for (qsizetype i = desde + 1; i <= hasta; ++i)
            c.lineTo(q[i]);
        return c;
    }
    // Fritsch–Carlson: pendientes que no hacen pasarse a la curva de ningún punto.
    std::vector<double> d(static_cast<std::size_t>(n - 1)), m(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = q[i + 1].x() - q[i].x();
        // Two vertices with the same x would divide by zero. The path still holds nothing but its
        // starting point here, so it can be finished with straight lines without leaving a curve
        // half done.
        if (dx <= 0) {
            for (qsizetype k = desde + 1; k <= hasta; ++k)
                c.lineTo(q[k]);
            return c;
        }
        d[static_cast<std::size_t>(i)] = (q[i + 1].y() - q[i].y()) / dx;
    }
    m[0] = d[0];
    m[static_cast<std::size_t>(n - 1)] = d[static_cast<std::size_t>(n - 2)];
    // Where the line changes direction, or either side is flat, the slope is 0: the vertex is a
    // peak, a valley or the end of a level stretch, and any other slope would carry the curve past
    // it. Elsewhere it is the mean of the two sides.
    for (std::size_t i = 1; i + 1 < static_cast<std::size_t>(n); ++i)
        m[i] = d[i - 1] * d[i] <= 0 ? 0.0 : (d[i - 1] + d[i]) / 2;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(n); ++i) {
        // A level stretch forces both of its ends to 0, or the curve would bulge between two equal
        // values. This also avoids dividing by the zero slope below.
        if (d[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / d[i], b = m[i + 1] / d[i];
        const double s = a * a + b * b;
        // The pair (a, b) is kept within a circle of radius 3, which is enough for the curve not
        // to overshoot. For a = 4 and b = 3 the sum of squares is 25, so both are multiplied by 3
        // / 5 and become 2.4 and 1.8, whose squares add up to 9.
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[i] = t * a * d[i];
            m[i + 1] = t * b * d[i];
        }
    }
    // Las pendientes se cuentan con todos los puntos; el camino va solo de `desde` a `hasta`.
    for (qsizetype i = desde; i < hasta; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Control points a third of the way along, raised by the slope, make the cubic leave and
        // reach each vertex with exactly that slope, so consecutive pieces join without a corner.
        const double h = (q[i + 1].x() - q[i].x()) / 3;
        c.cubicTo(QPointF(q[i].x() + h, q[i].y() + m[k] * h),
                  QPointF(q[i + 1].x() - h, q[i + 1].y() - m[k + 1] * h), q[i + 1]);
    }
    return c;
}

// Has to run again whenever the points in visibles change: pintarTrazos and CapaLineas read the
// stored stretches and wouldn't notice new values otherwise. Keeping them stored avoids splitting
// the series on each paint.
void partirTramos(ModeloGrafica& m)
{
    m.tramos.clear();
    for (const auto& d : m.visibles)
        m.tramos.append(tramosConCortes(d.puntos));
}

// Gives the width of the plot without a full layout. The margin of 2.8 t and the floor of the text
// size repeat those of disponer, so they must change together.
double anchoTrazado(const ElementoGrafica& g, QSizeF tamano)
{
    const double t = std::max(1.0, g.estiloTexto().tamano());
    return std::max(0.0, tamano.width() - (g.mostrarEjes() ? 2.8 * t : 0));
}

// Places things from top to bottom, with y as the first free height: chips, then the legend of the
// lines, then the chart and its time bar; a ring takes what is left below the chips. It paints
// nothing and depends on its arguments alone, so painting and pointer handling get the same
// rectangles from the same model.
DisposicionGrafica disponer(const ModeloGrafica& m, QSizeF tamano)
{
    using namespace PintorGraficaInterno;
    DisposicionGrafica d;
    d.tamano = tamano;
    const double t = tamanoDe(m);
    const double w = tamano.width();
    double y = 0;
    // An empty view has no chips, legend or pins to hit; only the size is filled in.
    if (m.vista == ModeloGrafica::Vista::vacia)
        return d;
    if (m.conChips) {
        // Measured at weight 700 although an unselected chip is painted at 600, so the boxes keep
        // their width when another range is chosen.
        const QFont f = fuente(m, 0.68 * t, 700);
        QList<QSizeF> piezas;
        for (const auto r : m.rangosOfrecidos)
            piezas.append(QSizeF(anchoTexto(f, etiquetaRangoGrafica(r)) + 1.4 * t,
                                 QFontMetricsF(f).height() + 0.56 * t));
        double alto = 0;
        const auto rects = fluir(piezas, w, 0, 0, 0.35 * t, 0.35 * t, true, &alto);
        for (qsizetype i = 0; i < rects.size(); ++i)
            d.chips.append({rects[i], m.rangosOfrecidos[i]});
        y = alto + 0.6 * t;
    }
    if (m.vista == ModeloGrafica::Vista::lineas) {
        if (m.grafica->mostrarLeyenda()) {
            const QFont fn = fuente(m, t, 400), fv = fuente(m, t, 700);
            const double altoPieza = std::max(0.6 * t, QFontMetricsF(fn).height()) + 0.36 * t;
            QList<QSizeF> piezas;
            const auto& series = m.grafica->series();
            for (qsizetype i = 0; i < series.size(); ++i) {
                // These parts add up what pintarLeyenda walks through: 0.45 t of padding on each
                // side, a dot of 0.6 t, a gap of 0.4 t and the name. With t at 20 a name 50 wide
                // gives 88. Change one side and the text no longer matches its box.
                double ancho = 0.9 * t + 0.6 * t + 0.4 * t + anchoTexto(fn, series[i].nombreVisible());
                // The last value is part of the width, so an arriving point can move entries to
                // another row and shift the chart below.
                if (i < m.datos.size() && !m.datos[i].puntos.isEmpty())
                    ancho += 0.4 * t + anchoTexto(fv, valorConUnidad(m.datos[i].puntos.last().valor,
                                                                     m.datos[i].unidad));
                piezas.append(QSizeF(ancho, altoPieza));
            }
            // The chip keeps its place while it fades out, even after the selection is empty. It
            // is the last piece and gets -1 as its index, which tells it apart from a series.
            if (!m.seleccion.isEmpty() || (m.animacion.chipTodas && *m.animacion.chipTodas > 0))
                piezas.append(
                    QSizeF(1.1 * t + 0.75 * t + 0.25 * t + anchoTexto(fuente(m, 0.7 * t, 600), u"Todas"_s),
                           0.4 * t + QFontMetricsF(fuente(m, 0.7 * t, 600)).height()));
            double alto = 0;
            const auto rects = fluir(piezas, w, 0, y, 0.5 * t, 0.3 * t, false, &alto);
            for (qsizetype i = 0; i < rects.size(); ++i)
                d.leyenda.append({rects[i], i < series.size() ? static_cast<int>(i) : -1});
            y += alto + 0.6 * t;
        }
        // Room for the labels: on the left for values and at the bottom for times. Without axes
        // the plot takes the whole width and height.
        const double l = m.grafica->mostrarEjes() ? 2.8 * t : 0;
        const double b = m.grafica->mostrarEjes() ? 1.6 * t : 0;
        double altoLineas = std::max(0.0, tamano.height() - y);
        if (m.grafica->barraTiempo()) {
            const double barra = 1.15 * t;
            // The bar and its gap are taken from the height of the lines. With t at 20 and 300
            // pixels left, the bar takes 23 and the gap 10, and 267 remain.
            altoLineas = std::max(0.0, altoLineas - 0.5 * t - barra);
            d.barra = QRectF(l, y + altoLineas + 0.5 * t, std::max(0.0, w - l), barra);
        }
        // graficaLineas includes the labels of the axes and limits where bubbles may go; trazado
        // is the plot alone, against which data coordinates are measured.
        d.graficaLineas = QRectF(0, y, w, altoLineas);
        d.trazado = QRectF(l, y, std::max(0.0, w - l), std::max(0.0, altoLineas - b));
        // inicio and fin are fractions of the whole period and x counts milliseconds. Over 24
        // hours, 0.25 and 0.75 show from hour 6 to hour 18.
        const double minX = xDe(m.desde) + m.inicio * static_cast<double>(m.desde.msecsTo(m.hasta));
        const double maxX = xDe(m.desde) + m.fin * static_cast<double>(m.desde.msecsTo(m.hasta));
        // enCurso sets these limits while the data is changing, so that the scale slides;
        // otherwise they follow the points visible in the window.
        if (m.limitesY) {
            std::tie(d.minY, d.maxY) = *m.limitesY;
        } else {
            const auto lim = limitesVerticales(m.visibles, minX, maxX);
            d.minY = lim.minY;
            d.maxY = lim.maxY;
        }
        // Chinchetas de las notas dentro de la ventana.
        const double p = 1.15 * t;
        for (const auto& n : m.notas) {
            const double x = xDe(n.marca);
            // Notes outside the window get no pin. The first test also keeps an empty window from
            // reaching the division below.
            if (!(maxX > minX) || x < minX || x > maxX)
                continue;
            const double px = d.trazado.left() + (x - minX) / (maxX - minX) * d.trazado.width();
            d.chinchetas.append({QRectF(px - p / 2, y, p, p), n.id});
        }
        return d;
    }
    // Anillo.
    const QRectF caja(0, y, w, std::max(0.0, tamano.height() - y));
    const bool semi = m.grafica->semicirculo();
    d.semicirculo = semi;
    // A half ring needs a height of only half its diameter, so the diameter may be twice the
    // height available.
    const double factorAlto = semi ? 2.0 : 1.0;
    const int n = static_cast<int>(m.porciones.size());
    double diametro = 0;
    QRectF cajaAnillo, cajaLeyenda;
    if (m.grafica->mostrarLeyenda() && caja.width() >= 1.25 * caja.height()) {
        // Legend beside the ring: for a box of 400 by 200 a full ring gets min(220, 200) = 200,
        // and a half ring min(220, 400) = 220, with a height of 110.
        diametro = std::max(0.0, std::min(0.55 * caja.width(), factorAlto * caja.height()));
        const double altoAnillo = semi ? diametro / 2 : diametro;
        cajaAnillo = QRectF(caja.left(), caja.center().y() - altoAnillo / 2, diametro, altoAnillo);
        cajaLeyenda = QRectF(caja.left() + diametro + 1.2 * t, caja.top(), caja.width() - diametro - 1.2 * t,
                             caja.height());
    } else if (m.grafica->mostrarLeyenda()) {
        // Legend below the ring: it asks for 1.9 t per slice, up to half of the box. With three
        // slices, t at 20 and a box 300 high, it reserves 114, and after the gap of 16 a full ring
        // can be 170 high.
        const double lh = std::clamp(n * 1.9 * t, 0.0, 0.5 * caja.height());
        diametro = std::max(0.0, std::min(caja.width(), factorAlto * (caja.height() - lh - 0.8 * t)));
        const double altoAnillo = semi ? diametro / 2 : diametro;
        cajaAnillo = QRectF(caja.center().x() - diametro / 2, caja.top(), diametro, altoAnillo);
        cajaLeyenda = QRectF(caja.left(), caja.top() + altoAnillo + 0.8 * t, caja.width(),
                             caja.height() - altoAnillo - 0.8 * t);
    } else {
        diametro = std::max(0.0, std::min(caja.width(), factorAlto * caja.height()));
        const double altoAnillo = semi ? diametro / 2 : diametro;
        cajaAnillo = QRectF(caja.center().x() - diametro / 2, caja.center().y() - altoAnillo / 2, diametro,
                            altoAnillo);
    }
    d.radio = diametro / 2;
    const double grueso = (semi ? 0.30 : 0.36) * d.radio;
    // The hole is smaller than the radius by 1.12 times the thickness, so at rest the ring stops
    // short of the full radius and the pointed slice has somewhere to grow. For a full ring of
    // radius 100 the thickness is 36, the hole 59.68 and the resting edge 95.68.
    d.hueco = d.radio - 1.12 * grueso;
    // For a half ring the centre is on the bottom edge of its box, so angles and distances work as
    // in a full ring.
    d.centro = semi ? QPointF(cajaAnillo.center().x(), cajaAnillo.bottom()) : cajaAnillo.center();
    if (!cajaLeyenda.isEmpty()) {
        // Una columna que baja con la rueda cuando no cabe.
        const double altoFila = QFontMetricsF(fuente(m, t, 400)).height() + 0.5 * t;
        const double contenido = n * (altoFila + 0.2 * t);
        d.cajaLeyenda = cajaLeyenda;
        d.desplazamientoMaximo = std::max(0.0, contenido - cajaLeyenda.height());
        // The offset of the model is limited here against the current contents, so one left over
        // from a longer legend can't scroll the rows out of sight. The painter and the pointer
        // should use this value, not the one in the model.
        d.desplazamientoLeyenda = std::clamp(m.desplazamientoLeyenda, 0.0, d.desplazamientoMaximo);
        double yf = cajaLeyenda.top() - d.desplazamientoLeyenda;
        // When the legend is beside the ring and fits, its column is centred vertically; below the
        // ring, or when it scrolls, it starts at the top.
        if (cajaLeyenda.width() > 0 && caja.width() >= 1.25 * caja.height() && d.desplazamientoMaximo <= 0)
            yf = cajaLeyenda.center().y() - contenido / 2;
        for (int i = 0; i < n; ++i) {
            d.filasLeyenda.append({QRectF(cajaLeyenda.left(), yf, cajaLeyenda.width(), altoFila), i});
            yf += altoFila + 0.2 * t;
        }
    }
    // Chinchetas de las porciones con notas, en el borde exterior del centro de su arco.
    const double total = totalDe(m.porciones);
    if (total > 0) {
        double s0 = 0;
        // Angles are in degrees, clockwise from the right because y grows downwards: a full ring
        // starts at the top (-90) and a half ring at the left (180).
        const double inicio = semi ? 180 : -90;
        const double p = 1.05 * t;
        for (const auto& porcion : m.porciones) {
            const double barrido = porcion.valor / total * (semi ? 180 : 360);
            const bool conNotas = std::any_of(m.notas.begin(), m.notas.end(), [&](const NotaGrafica& nota) {
                return nota.porcion == porcion.clave;
            });
            if (conNotas) {
                // The pin goes to the middle of the arc. With four equal slices the second starts
                // at 90 and spans 90, so its middle is at -90 + 90 + 45 = 45 degrees, down and to
                // the right.
                const double th = (inicio + s0 + barrido / 2) * std::numbers::pi / 180;
                const QPointF c = d.centro + QPointF(std::cos(th), std::sin(th)) * (d.hueco + grueso);
                d.chinchetasPorcion.append({QRectF(c.x() - p / 2, c.y() - p / 2, p, p), porcion.clave});
            }
            s0 += barrido;
        }
    }
    return d;
}

// Finds the slice under a point from its distance and angle to the centre, or -1 when there is
// none. It looks at the ring alone; rows of the legend have to be tested with their own
// rectangles.
int porcionEn(const ModeloGrafica& m, const DisposicionGrafica& d, QPointF punto)
{
    using namespace PintorGraficaInterno;
    const double total = totalDe(m.porciones);
    if (!(total > 0) || d.radio <= 0)
        return -1;
    const QPointF v = punto - d.centro;
    const double r = std::hypot(v.x(), v.y());
    // The outer limit is the full radius, not the resting edge, so a slice that has grown stays
    // pointed at up to its rim.
    if (r < d.hueco || r > d.radio)
        return -1;
    double angulo = std::atan2(v.y(), v.x()) * 180 / std::numbers::pi; // horario desde las 3
    const double inicio = d.semicirculo ? 180 : -90;
    // Measured from where the first slice starts. Adding 720 keeps the value positive before fmod,
    // which would otherwise keep the sign: straight up is -90, giving 0 in a full ring, and
    // straight right is 0, giving 90.
    double rel = std::fmod(angulo - inicio + 720, 360);
    const double lleno = d.semicirculo ? 180 : 360;
    // In a half ring the lower half holds no slices.
    if (rel > lleno)
        return -1;
    double s0 = 0;
    double suma = 0;
    // Slices of value 0 count as 0.0001, as they do in pintarAnillo when at rest, so the angles
    // tested are those painted. The thin gaps between slices still belong to one of their
    // neighbours.
    for (const auto& p : m.porciones)
        suma += p.valor > 0 ? p.valor : 0.0001;
    for (int i = 0; i < m.porciones.size(); ++i) {
        const double v2 = m.porciones[i].valor > 0 ? m.porciones[i].valor : 0.0001;
        const double barrido = v2 / suma * lleno;
        if (rel >= s0 && rel < s0 + barrido)
            return i;
        s0 += barrido;
    }
    (void)angulo;
    return -1;
}

} // namespace PintorGrafica

namespace PintorGraficaInterno {

// A missing text means the data is still loading and shows the circular indicator; a text, even a
// blank one, shows the chart icon with the message below it.
void pintarVacia(QPainter& p, const ModeloGrafica& m, const QRectF& caja)
{
    const QColor color = conAlfa(colorTexto(m), 0.45);
    const double u = m.grafica->estiloTexto().tamano() > 0 ? m.grafica->estiloTexto().tamano() : 22;
    if (!m.textoVacio) {
        const double lado = 1.6 * u;
        const QRectF r(caja.center().x() - lado / 2, caja.center().y() - lado / 2, lado, lado);
        // With a loading time the indicator is drawn at that moment of its turn; without one it is
        // drawn still.
        if (m.animacion.tiempoCarga)
            IndicadorCircular::pintar(p, r, u / 7, color, *m.animacion.tiempoCarga);
        else
            IndicadorCircular::pintarQuieto(p, r, u / 7, color);
        return;
    }
    const QFont f = fuente(m, u, 400);
    // El texto se parte en líneas dentro del ancho de la gráfica.
    const double altoTexto =
        QFontMetricsF(f)
            .boundingRect(QRectF(0, 0, caja.width(), 1e6), Qt::TextWordWrap, *m.textoVacio)
            .height();
    // Icon, gap and text are centred as one block. With u at 20 and a text 24 high the block is 60
    // + 8 + 24 = 92, and the text starts 68 below its top, which is the 3.4 u used when drawing
    // it.
    const double alto = 3 * u + 0.4 * u + altoTexto;
    const double y0 = caja.center().y() - alto / 2;
    iconoGrafica.pintar(p, QRectF(caja.center().x() - 1.5 * u, y0, 3 * u, 3 * u), 3 * u, color);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRectF(caja.left(), y0 + 3.4 * u, caja.width(), altoTexto),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, *m.textoVacio);
}

// Interpolates the four channels in a straight line, alpha included, with f held between 0 and 1:
// 0 gives a and 1 gives b.
QColor mezcla(const QColor& a, const QColor& b, double f)
{
    const auto canal = [f](float x, float y) {
        return x + (y - x) * static_cast<float>(std::clamp(f, 0.0, 1.0));
    };
    return QColor::fromRgbF(canal(a.redF(), b.redF()), canal(a.greenF(), b.greenF()),
                            canal(a.blueF(), b.blueF()), canal(a.alphaF(), b.alphaF()));
}

void pintarChips(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d)
{
    const double t = tamanoDe(m);
    const QColor base = colorBase(m);
    const QColor rojo = QColor::fromRgba(acento);
    for (int i = 0; i < d.chips.size(); ++i) {
        const auto& [r, rango] = d.chips[i];
        const bool elegido = rango == m.rango;
        const AnimacionGrafica& a = m.animacion;
        // Elegido: rojo con sombra; si no, gris que pasa a rojo claro bajo el ratón. Pulsado, encoge.
        const double eleccion = a.eleccionChip.value(i, elegido ? 1.0 : 0.0);
        const double encima = a.encimaChip.value(i, m.chipsPulsables && m.chipEncima == i ? 1.0 : 0.0);
        const double escala = a.escalaChip.value(i, m.chipsPulsables && m.chipPulsado == i ? 0.94 : 1.0);
        p.save();
        // Moves the origin to the centre of the chip, scales and moves back, so a pressed chip
        // shrinks in place instead of sliding towards the corner.
        p.translate(r.center());
        p.scale(escala, escala);
        p.translate(-r.center());
        p.setPen(Qt::NoPen);
        if (eleccion > 0) {
            p.setBrush(conAlfa(rojo, 0.28 * eleccion));
            p.drawRoundedRect(r.translated(0, 0.12 * t), 0.8 * t, 0.8 * t);
        }
        // The hover is mixed first and the choice on top, so a fully chosen chip is plain red
        // whether or not the pointer is on it. The text below is mixed in the same order.
        p.setBrush(mezcla(mezcla(conAlfa(base, 0.07), conAlfa(rojo, 0.10), encima), rojo, eleccion));
        p.drawRoundedRect(r, 0.8 * t, 0.8 * t);
        p.setFont(fuente(m, 0.68 * t, eleccion >= 0.5 ? 700 : 600));
        p.setPen(mezcla(mezcla(conAlfa(base, 0.55), rojo, encima), QColor::fromRgba(blanco), eleccion));
        p.drawText(r, Qt::AlignCenter, etiquetaRangoGrafica(rango));
        p.restore();
    }
}

void pintarLeyenda(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d)
{
    const double t = tamanoDe(m);
    const auto& series = m.grafica->series();
    const QColor texto = colorTexto(m);
    for (const auto& [r, i] : d.leyenda) {
        if (i < 0) {
            // Entra y sale fundiéndose y escalando desde su centro.
            const double aparicion = std::clamp(m.animacion.chipTodas.value_or(1.0), 0.0, 1.0);
            // A chip that has faded out completely is skipped, which also avoids scaling the
            // painter to zero.
            if (aparicion <= 0)
                continue;
            p.save();
            p.setOpacity(p.opacity() * aparicion);
            p.translate(r.center());
            p.scale(aparicion, aparicion);
            p.translate(-r.center());
            const QColor base = colorBase(m);
            p.setPen(Qt::NoPen);
            p.setBrush(conAlfa(base, 0.07));
            p.drawRoundedRect(r, 0.8 * t, 0.8 * t);
            iconoTodas.pintar(p, QRectF(r.left() + 0.55 * t, r.top(), 0.75 * t, r.height()), 0.75 * t,
                              conAlfa(base, 0.6));
            p.setFont(fuente(m, 0.7 * t, 600));
            p.setPen(conAlfa(base, 0.7));
            p.drawText(r.adjusted(1.55 * t, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, u"Todas"_s);
            p.restore();
            continue;
        }
        const QColor color = QColor::fromRgba(series[i].color());
        // With nothing selected, no entry is chosen and none is dimmed; the two states differ only
        // once there is a selection.
        const bool elegida = !m.seleccion.isEmpty() && m.seleccion.contains(i);
        const bool atenuada = !m.seleccion.isEmpty() && !elegida;
        const AnimacionGrafica& an = m.animacion;
        const double eleccion = an.eleccionLeyenda.value(i, elegida ? 1.0 : 0.0);
        const double relleno = an.rellenoLeyenda.value(i, atenuada ? 0.0 : 1.0);
        p.save();
        p.setOpacity(p.opacity() * an.opacidadLeyenda.value(i, atenuada ? 0.38 : 1.0));
        // Fondo: del de bajo el ratón (6 %) al de elegida (12 %); el borde aparece con la elección.
        const double encima =
            m.leyendaPulsable ? 0.06 * an.fondoLeyenda.value(i, m.leyendaEncima == i ? 1.0 : 0.0) : 0.0;
        // Goes from the hover tint to 0.12 as the choice advances: with the pointer on it and the
        // choice halfway, 0.06 + 0.06 * 0.5 = 0.09. Once chosen it stays at 0.12, with or without
        // the pointer.
        const double fondo = encima + (0.12 - encima) * eleccion;
        if (fondo > 0 || eleccion > 0) {
            p.setBrush(conAlfa(color, fondo));
            p.setPen(eleccion > 0 ? QPen(conAlfa(color, 0.45 * eleccion), std::max(1.0, 0.06 * t))
                                  : QPen(Qt::NoPen));
            p.drawRoundedRect(r, 0.8 * t, 0.8 * t);
        }
        const double dot = 0.6 * t;
        const QRectF punto(r.left() + 0.45 * t, r.center().y() - dot / 2, dot, dot);
        p.setPen(QPen(color, std::max(1.2, 0.09 * t)));
        // A dimmed entry empties its dot and leaves the outline, so the colour of the series can
        // still be recognised.
        p.setBrush(relleno > 0 ? QBrush(conAlfa(color, relleno)) : QBrush(Qt::NoBrush));
        p.drawEllipse(punto.adjusted(0.05 * t, 0.05 * t, -0.05 * t, -0.05 * t));
        // From here x advances by the same amounts that disponer added up for the width of the
        // entry.
        double x = punto.right() + 0.4 * t;
        const QFont fn = fuente(m, t, 400);
        p.setFont(fn);
        p.setPen(conAlfa(texto, 0.75));
        const QString nombre = series[i].nombreVisible();
        p.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, nombre);
        x += anchoTexto(fn, nombre) + 0.4 * t;
        if (i < m.datos.size() && !m.datos[i].puntos.isEmpty()) {
            p.setFont(fuente(m, t, 700));
            p.setPen(texto);
            p.drawText(QRectF(x, r.top(), r.right() - x + t, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       valorConUnidad(m.datos[i].puntos.last().valor, m.datos[i].unidad));
        }
        p.restore();
    }
}

// Guiones como rectángulos (sin patrón de pluma).
void lineaDiscontinua(QPainter& p, double x0, double x1, double y, double trazo, double grosor,
                      const QColor& c)
{
    // The grid passes round(t / 3), which is 0 when t is 1; a step of 0 would leave x where it is
    // and the loop would never end.
    if (trazo <= 0)
        return;
    for (double x = x0; x < x1; x += 2 * trazo)
        p.fillRect(QRectF(x, y - grosor / 2, std::min(trazo, x1 - x), grosor), c);
}

// Las líneas y áreas de las series visibles que tocan las x de [x0, x1] (todas con infinitos): de cada
// tramo, desde unos vértices antes de x0 hasta unos después de x1, así lo que cae dentro sale igual que
// con el camino entero. El recorte lo pone quien llama.
void pintarTrazos(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d, double x0, double x1)
{
    const ElementoGrafica& g = *m.grafica;
    const QRectF a = d.trazado;
    const double s = static_cast<double>(m.desde.msecsTo(m.hasta));
    const double minX = xDe(m.desde) + m.inicio * s, maxX = xDe(m.desde) + m.fin * s;
    p.setRenderHint(QPainter::Antialiasing);
    const double margen = g.grosorLinea() + 2;
    const auto& series = g.series();
    // Visible data and series are paired by index, so the loop stops at the shorter list and a
    // model whose data doesn't yet match its series isn't read past the end.
    for (qsizetype i = 0; i < m.visibles.size() && i < series.size(); ++i) {
        const QColor color = QColor::fromRgba(series[i].color());
        const QList<SegmentoGrafica> tramos =
            i < m.tramos.size() ? m.tramos[i] : tramosConCortes(m.visibles[i].puntos);
        for (const auto& tramo : tramos) {
            const QPolygonF q = PintorGrafica::diezmar(tramo.puntos, a, minX, maxX, d.minY, d.maxY);
            // Skips stretches that lie wholly outside the strip. The margin is the line width plus
            // 2, because a stroke also paints to the sides of its vertices.
            if (q.isEmpty() || q.last().x() < x0 - margen || q.first().x() > x1 + margen)
                continue;
            const bool curva = PintorGraficaInterno::conCurva(g, tramo, q, a);
            const auto primero = std::lower_bound(q.begin(), q.end(), x0 - margen,
                                                  [](const QPointF& v, double x) { return v.x() < x; });
            const auto ultimo = std::upper_bound(q.begin(), q.end(), x1 + margen,
                                                 [](double x, const QPointF& v) { return x < v.x(); });
            // Keeps three vertices beyond the strip on each side, so the round ends of the stroke
            // and the vertical sides of the fill fall outside it, where the caller's clip hides
            // them. With infinite limits the whole stretch is kept.
            const qsizetype desde = std::max<qsizetype>(0, (primero - q.begin()) - 3);
            const qsizetype hasta = std::min<qsizetype>(q.size() - 1, (ultimo - q.begin()) + 2);
            QPainterPath camino = curva ? PintorGrafica::curvaMonotona(q, desde, hasta) : QPainterPath();
            if (!curva) {
                camino.moveTo(q[desde]);
                for (qsizetype k = desde + 1; k <= hasta; ++k)
                    camino.lineTo(q[k]);
            }
            // Gaps and single points have no area under them. The fill reuses the path of the line
            // and closes it along the bottom edge, so the two match exactly.
            if (g.area() && !tramo.corte && q.size() > 1 && hasta > desde) {
                QPainterPath relleno = camino;
                relleno.lineTo(q[hasta].x(), a.bottom());
                relleno.lineTo(q[desde].x(), a.bottom());
                relleno.closeSubpath();
                // The gradient spans the full height of the plot and not that of the line, so a
                // strip painted later has the same tones as the rest of the layer.
                QLinearGradient degradado(0, a.top(), 0, a.bottom());
                degradado.setColorAt(0, conAlfa(color, 0.28));
                degradado.setColorAt(1, conAlfa(color, 0));
                p.fillPath(relleno, degradado);
            }
            // Uniones en bisel: en una línea densa no se ven y el trazo redondo cuesta varias veces más.
            p.setPen(QPen(color, g.grosorLinea(), Qt::SolidLine, Qt::RoundCap,
                          curva ? Qt::RoundJoin : Qt::BevelJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(camino);
        }
    }
}

// Paints the lines view from back to front: grid, axis labels, strokes, pins, reading and time
// bar. The capas argument splits that into what belongs inside the box and what may go over its
// edge, and the same layout has to be used for both passes.
void pintarLineas(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d, QSizeF tamano,
                  const QImage* capa, CapasGrafica capas, const PintorGrafica::FondoCristal* cristal)
{
    const bool enCaja = capas != CapasGrafica::encima, superpuesto = capas != CapasGrafica::caja;
    const double t = tamanoDe(m);
    const ElementoGrafica& g = *m.grafica;
    const QRectF a = d.trazado;
    const double s = static_cast<double>(m.desde.msecsTo(m.hasta));
    const double minX = xDe(m.desde) + m.inicio * s, maxX = xDe(m.desde) + m.fin * s;
    const QColor texto = colorTexto(m);
    const double ey = d.maxY > d.minY ? a.height() / (d.maxY - d.minY) : 0;
    const double intervaloY = intervaloValores(d.minY, d.maxY);
    const auto marcasY = marcas(d.minY, d.maxY, intervaloY);
    if (enCaja && g.mostrarCuadricula()) {
        // Rounding keeps the edges of the dashes regular, and lineaDiscontinua draws nothing when
        // the result is 0.
        const double trazo = std::round(t / 3);
        for (double v : marcasY)
            lineaDiscontinua(p, a.left(), a.right(), a.bottom() - (v - d.minY) * ey, trazo,
                             std::max(1.0, t / 18), conAlfa(texto, 0.10));
    }
    if (enCaja && g.mostrarEjes()) {
        const QFont f = fuente(m, 0.75 * t, 400);
        p.setFont(f);
        p.setPen(conAlfa(texto, 0.55));
        const double altoTexto = QFontMetricsF(f).height();
        for (double v : marcasY) {
            const double y = a.bottom() - (v - d.minY) * ey;
            p.drawText(QRectF(0, y - altoTexto / 2, a.left() - 8, altoTexto),
                       Qt::AlignRight | Qt::AlignVCenter, formatearNumero(v));
        }
        const double ex = maxX > minX ? a.width() / (maxX - minX) : 0;
        const auto intervalo = intervaloTiempo(minX, maxX);
        for (double x : marcas(minX, maxX, intervalo.value_or(0))) {
            const double px = a.left() + (x - minX) * ex;
            // The label gets a box 6 t wide centred on its mark, so it stays centred under it
            // whatever the length of the text.
            p.drawText(QRectF(px - 3 * t, a.bottom() + 8, 6 * t, altoTexto), Qt::AlignHCenter | Qt::AlignTop,
                       hora(x, static_cast<qint64>(s)));
        }
    }
    if (!enCaja) {
    } else if (capa) {
        // La capa va a la escala del dispositivo y ya recortada al área.
        p.drawImage(QRectF(QPointF(), tamano), *capa);
    } else {
        p.save();
        p.setClipRect(a, Qt::IntersectClip);
        pintarTrazos(p, m, d, -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity());
        p.restore();
    }
    const auto& series = g.series();

    // Chinchetas: línea discontinua bajo cada una y el alfiler arriba.
    const double pin = 1.15 * t;
    for (const auto& [r, id] : d.chinchetas) {
        // notaEncima is optional, and an empty one equals no id.
        const bool encima = m.notaEncima == id;
        const double x = r.center().x();
        const double linea = m.animacion.lineaChincheta.value(QString::number(id), encima ? 1.0 : 0.0);
        const QColor c = conAlfa(QColor::fromRgba(acento), 0.35 + 0.55 * linea);
        for (double yy = r.top() + 0.6 * pin; enCaja && yy < a.bottom(); yy += 2 * (t / 4))
            p.fillRect(QRectF(x - 0.75, yy, 1.5, std::min(t / 4, a.bottom() - yy)), c);
        if (!superpuesto)
            continue;
        p.setRenderHint(QPainter::Antialiasing);
        const QString clave = QString::number(id);
        const double entrada = m.animacion.entradaChincheta.value(clave, 1.0);
        p.save();
        p.setOpacity(std::clamp(entrada, 0.0, 1.0));
        // A pin drops into place from 0.6 pins higher: with a pin of 23, halfway through its
        // entrance it is 6.9 pixels above its position. The dashed line doesn't move with it.
        pintarChincheta(p, r.center() - QPointF(0, 0.6 * pin * (1 - entrada)), pin,
                        m.animacion.escalaChincheta.value(clave, encima ? 1.18 : 1.0), 1);
        p.restore();
    }
    // Runs after the loop above so that the bubble covers neighbouring pins.
    if (superpuesto && m.notaEncima)
        for (const auto& [r, id] : d.chinchetas)
            if (id == *m.notaEncima)
                for (const auto& n : m.notas)
                    if (n.id == id)
                        pintarBurbujaNota(p, m, d, n, r.center().x(), pin, cristal);

    // Lectura bajo el puntero: la marca de cada punto tocado y la burbuja.
    if (enCaja && !m.lectura.isEmpty() && maxX > minX && d.maxY > d.minY)
        for (const auto& [si, xx, yy] : m.lectura) {
            // The reading holds series indices; one that no longer exists in the data is left out
            // instead of being read past the end. The bubble below applies the same test.
            if (si >= m.visibles.size() || si >= series.size())
                continue;
            const QColor color = QColor::fromRgba(series[si].color());
            const double px = a.left() + (xx - minX) / (maxX - minX) * a.width();
            const double py = a.bottom() - (yy - d.minY) * ey;
            p.setPen(QPen(conAlfa(color, 0.5), 1));
            p.drawLine(QPointF(px, a.top()), QPointF(px, a.bottom()));
            p.setPen(QPen(QColor::fromRgba(blanco), 2));
            p.setBrush(color);
            p.drawEllipse(QPointF(px, py), 0.25 * t, 0.25 * t);
        }
    if (superpuesto && !m.lectura.isEmpty() && maxX > minX && d.maxY > d.minY) {
        // The bubble is anchored at the x of the first entry and at the largest value read, so it
        // starts above the points it describes: for readings of 12, 30 and 18 it hangs from 30.
        const double x0 = std::get<1>(m.lectura.first());
        double yMax = std::get<2>(m.lectura.first());
        for (const auto& e : m.lectura)
            yMax = std::max(yMax, std::get<2>(e));
        const QPointF ancla(a.left() + (x0 - minX) / (maxX - minX) * a.width(),
                            a.bottom() - (yMax - d.minY) * ey);
        const QFont fv = fuente(m, 0.8 * t, 700), fh = fuente(m, 0.62 * t, 400);
        QStringList filas;
        QList<QColor> colores;
        double ancho = anchoTexto(fh, hora(x0, static_cast<qint64>(s)));
        for (const auto& [si, xx, yy] : m.lectura) {
            if (si >= m.visibles.size() || si >= series.size())
                continue;
            // Text and colour are added together, so the same index finds both later even when an
            // entry has been skipped.
            filas.append(valorConUnidad(yy, m.visibles[si].unidad));
            colores.append(QColor::fromRgba(series[si].color()));
            ancho = std::max(ancho, 0.72 * t + anchoTexto(fv, filas.last()));
        }
        const double altoFila = QFontMetricsF(fv).height();
        const double alto =
            static_cast<double>(filas.size()) * altoFila + QFontMetricsF(fh).height() + 12 * t / 18;
        const double es = t / 18;
        QRectF burbuja(0, 0, ancho + 20 * es, alto);
        burbuja.moveCenter(QPointF(ancla.x(), 0));
        // Goes 0.7 t above the anchor, or the same distance below when it would cross the top of
        // the chart.
        burbuja.moveBottom(ancla.y() - 0.7 * t);
        if (burbuja.top() < d.graficaLineas.top())
            burbuja.moveTop(ancla.y() + 0.7 * t);
        burbuja.moveLeft(
            std::clamp(burbuja.left(), d.graficaLineas.left(),
                       std::max(d.graficaLineas.left(), d.graficaLineas.right() - burbuja.width())));
        // Aparece fundiéndose y creciendo desde el 85 % alrededor del punto.
        const double aparicion = m.animacion.burbujaLectura;
        p.save();
        p.setOpacity(std::clamp(aparicion, 0.0, 1.0));
        // Scaling around the anchor, not around the bubble, makes it seem to grow out of the point
        // that was read.
        const double e = 0.85 + 0.15 * aparicion;
        p.translate(ancla);
        p.scale(e, e);
        p.translate(-ancla);
        pintarCristal(p, burbuja, es, cristal);
        double yy = burbuja.top() + 6 * es;
        for (qsizetype k = 0; k < filas.size(); ++k) {
            p.setPen(Qt::NoPen);
            p.setBrush(colores[k]);
            p.drawEllipse(QPointF(burbuja.left() + 10 * es + 0.21 * t, yy + altoFila / 2), 0.21 * t,
                          0.21 * t);
            p.setFont(fv);
            p.setPen(texto);
            p.drawText(QRectF(burbuja.left() + 10 * es + 0.72 * t, yy, ancho, altoFila),
                       Qt::AlignLeft | Qt::AlignVCenter, filas[k]);
            yy += altoFila;
        }
        p.setFont(fh);
        p.setPen(conAlfa(texto, 0.6));
        p.drawText(QRectF(burbuja.left() + 10 * es, yy, ancho, QFontMetricsF(fh).height()), Qt::AlignLeft,
                   hora(x0, static_cast<qint64>(s)));
        p.restore();
    }

    // Barra de tiempo.
    if (enCaja && !d.barra.isEmpty()) {
        const QRectF b = d.barra;
        p.setPen(Qt::NoPen);
        p.setBrush(conAlfa(texto, 0.08));
        const QRectF pista(b.left(), b.center().y() - 0.1 * t, b.width(), 0.2 * t);
        p.drawRoundedRect(pista, 0.2 * t, 0.2 * t);
        // The window fractions are applied straight to the width of the bar: on a bar 400 wide,
        // 0.25 and 0.75 put the strip from 100 to 300.
        const QRectF franja(b.left() + m.inicio * b.width(), b.top(), (m.fin - m.inicio) * b.width(),
                            b.height());
        FranjaTramo::pintar(p, franja, m.franjaActiva ? 0.38 * t : 0.2 * t, m.franjaActiva,
                            m.cargandoTramo ? std::optional<double>(0.5) : std::nullopt);
        const double wt = 0.62 * t;
        const AnimacionGrafica& an = m.animacion;
        // Both handles go through the same code, each with its own fraction, state and animation
        // values. The end handle is painted last and covers the other where they meet.
        for (const auto& [f, activo, escalaAnimada, etiquetaAnimada, subidaAnimada] :
             {std::tuple{m.inicio, m.inicioActivo, an.escalaInicio, an.etiquetaInicio, an.subidaInicio},
              std::tuple{m.fin, m.finActivo, an.escalaFin, an.etiquetaFin, an.subidaFin}}) {
            const double escala = escalaAnimada.value_or(activo ? 1.12 : 1.0);
            const double etiquetaVisible = std::clamp(etiquetaAnimada.value_or(activo ? 1.0 : 0.0), 0.0, 1.0);
            QRectF tirador(0, 0, wt * escala, b.height() * escala);
            tirador.moveCenter(QPointF(b.left() + f * b.width(), b.center().y()));
            p.setBrush(QColor(0, 0, 0, activo ? 60 : 30));
            p.drawRoundedRect(tirador.translated(0, 1.5), 0.3 * t, 0.3 * t);
            p.setBrush(QColor::fromRgba(blanco));
            p.setPen(QPen(QColor::fromRgba(acento), std::max(1.5, 0.08 * t)));
            p.drawRoundedRect(tirador, 0.3 * t, 0.3 * t);
            p.setPen(Qt::NoPen);
            const double agarre = std::max(1.5, 0.09 * t);
            p.fillRect(QRectF(tirador.center().x() - agarre / 2,
                              tirador.center().y() - 0.225 * tirador.height(), agarre,
                              0.45 * tirador.height()),
                       conAlfa(QColor::fromRgba(acento), 0.6));
            if (etiquetaVisible > 0) {
                const QFont fe = fuente(m, 0.55 * t, 700);
                const QString etiqueta = fecha(m.desde, m.hasta, f);
                QRectF caja(0, 0, anchoTexto(fe, etiqueta) + 0.6 * t, QFontMetricsF(fe).height() + 0.3 * t);
                caja.moveCenter(QPointF(tirador.center().x(), 0));
                // Sube desde un 30 % de su alto por debajo mientras aparece.
                const double subida = subidaAnimada.value_or(activo ? 1.0 : 0.0);
                // The label rises as it appears: a label 20 high starts 6 pixels too low and ends
                // 0.25 t above the handle.
                caja.moveBottom(tirador.top() - 0.25 * t + 0.3 * caja.height() * (1 - subida));
                p.save();
                p.setOpacity(etiquetaVisible);
                p.setBrush(QColor(30, 30, 30, 220));
                p.drawRoundedRect(caja, 0.3 * t, 0.3 * t);
                p.setFont(fe);
                p.setPen(QColor::fromRgba(blanco));
                p.drawText(caja, Qt::AlignCenter, etiqueta);
                p.restore();
                // Restoring brought back the settings from before the label; the pen is cleared
                // again so the next handle's shadow has no outline.
                p.setPen(Qt::NoPen);
            }
        }
    }
}

// Traces a slice of the ring: the outer arc forwards, a straight side that arcTo adds by itself,
// the inner arc backwards and the closing side. If the inner arc ran forwards too, the sides would
// cross.
QPainterPath sector(QPointF c, double r0, double r1, double desde, double barrido)
{
    // Ángulos horarios desde las 3; Qt los cuenta al revés.
    QPainterPath s;
    const QRectF fuera(c.x() - r1, c.y() - r1, 2 * r1, 2 * r1);
    const QRectF dentro(c.x() - r0, c.y() - r0, 2 * r0, 2 * r0);
    s.arcMoveTo(fuera, -desde);
    s.arcTo(fuera, -desde, -barrido);
    s.arcTo(dentro, -(desde + barrido), barrido);
    s.closeSubpath();
    return s;
}

// La columna del centro del anillo: sus líneas, el hueco del icono vivo encima (sin porción señalada)
// y la escala que la hace caber en el hueco, nunca mayor que 1.
struct CentroAnillo
{
    // Three lines, or four when there is a comparison; ayudaEn counts on the comparison being at
    // index 3.
    QStringList lineas;
    QList<QFont> fuentes;
    // Width and height are measured before scaling; whoever uses them has to apply the scale, as
    // the painter, cajaIconoCentro and ayudaEn do.
    double ancho = 0, alto = 0, altoIcono = 0, escala = 1;
    // The middle of the column, not its corner, so that scaling around it keeps the text centred.
    QPointF origen;
};

// Works out the text in the hole once for its three users: the painter, the box of the icon and
// the help under the pointer. With a slice pointed at it shows its value and name, and otherwise
// the total.
CentroAnillo centroDe(const ModeloGrafica& m, const DisposicionGrafica& d)
{
    const double t = tamanoDe(m);
    const ElementoGrafica& g = *m.grafica;
    const double total = totalDe(m.porciones);
    // -1 means no slice, and an index left over from longer data is treated in the same way.
    const bool hay = m.senalada >= 0 && m.senalada < m.porciones.size();
    const double valor = hay ? m.porciones[m.senalada].valor : total;
    const MedidaCircular medida = g.medida();
    CentroAnillo c;
    c.lineas = {textoCircular(medida, valor), hay ? m.porciones[m.senalada].nombre : etiquetaTotal(g, total),
                etiquetaRangoGrafica(m.rango)};
    if (comparaDe(m)) {
        double anterior = 0;
        // comparaDe has just confirmed that each slice has a previous value.
        if (hay)
            anterior = *m.porciones[m.senalada].anterior;
        else
            for (const auto& x : m.porciones)
                anterior += *x.anterior;
        c.lineas.append(textoDiferencia(medida, valor, anterior, false) + u" vs. anterior"_s);
    }
    // There are four fonts even when there are three lines; the loops run over the lines, so the
    // last one is then left unused.
    c.fuentes = {fuente(m, 1.9 * t, 800), fuente(m, 0.7 * t, 500), fuente(m, 0.6 * t, 400),
                 fuente(m, 0.6 * t, 600)};
    for (qsizetype k = 0; k < c.lineas.size(); ++k) {
        c.ancho = std::max(c.ancho, anchoTexto(c.fuentes[k], c.lineas[k]));
        // The first line is given 5 % more height. The painter and ayudaEn step down the column
        // with the same factor, so it must be changed in the three places.
        c.alto += QFontMetricsF(c.fuentes[k]).height() * (k == 0 ? 1.05 : 1.0);
    }
    // The icon gives way to the details of a pointed slice, so its space is reserved only when the
    // total is shown.
    if (m.conIconoCentro && !hay) {
        c.altoIcono = 2.15 * t;
        c.alto += c.altoIcono;
        c.ancho = std::max(c.ancho, 2 * t);
    }
    const double cajaAncho = d.semicirculo ? 1.7 * d.hueco : 1.5 * d.hueco;
    const double cajaAlto = d.semicirculo ? 0.92 * d.hueco : 1.5 * d.hueco;
    // Shrinks to the tighter side and never enlarges. For a full ring with a hole of 60 the text
    // has 90 by 90; a column of 120 by 80 gets min(1, 0.75, 1.125) = 0.75.
    c.escala = c.ancho > 0 && c.alto > 0 ? std::min({1.0, cajaAncho / c.ancho, cajaAlto / c.alto}) : 1.0;
    // In a half ring the column stands on the base line, so its middle is half its scaled height
    // above the centre.
    c.origen = d.semicirculo ? d.centro - QPointF(0, c.alto * c.escala / 2) : d.centro;
    return c;
}

void pintarAnillo(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d, CapasGrafica capas,
                  const PintorGrafica::FondoCristal* cristal)
{
    const double t = tamanoDe(m);
    const ElementoGrafica& g = *m.grafica;
    const double total = totalDe(m.porciones);
    const QColor base = colorTexto(m);
    const QColor secundario = conAlfa(base, 0.55);
    // Same factors as in disponer: the hole comes from the layout and the thickness from here, so
    // the two have to agree.
    const double grueso = (d.semicirculo ? 0.30 : 0.36) * d.radio;
    const double inicio = d.semicirculo ? 180 : -90;
    const double lleno = d.semicirculo ? 180 : 360;
    // Al aparecer, el anillo se funde y crece del 90 % desde su centro (el borde inferior del medio).
    const double entrada = m.animacion.anillo;
    // Saves the painter and leaves it changed, so each call needs its own restore: one comes after
    // the text in the centre and the other at the end of the function.
    const auto entrar = [&] {
        p.save();
        p.setOpacity(p.opacity() * std::clamp(entrada, 0.0, 1.0));
        const double e = 0.9 + 0.1 * entrada;
        p.translate(d.centro);
        p.scale(e, e);
        p.translate(-d.centro);
    };
    if (capas != CapasGrafica::encima) {
        entrar();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        if (total > 0) {
            // Las secciones con su valor en curso (crecen y menguan al cambiar los datos).
            QList<double> valores;
            double suma = 0;
            for (int i = 0; i < m.porciones.size(); ++i) {
                const double v = m.porciones[i].valor;
                // Uses the value in progress while a slice grows or shrinks. A slice of value 0
                // keeps a tiny share, and a curve that dips below 0 is cut so that no sweep turns
                // negative.
                valores.append(std::max(0.0, m.animacion.barridos.value(i, v > 0 ? v : 0.0001)));
                suma += valores.last();
            }
            // If the values in progress are all 0, the division below would have no valid result;
            // with 1 the sweeps are simply 0.
            if (!(suma > 0))
                suma = 1;
            const double rMedio = d.hueco + grueso / 2;
            // The gap is a distance at the middle of the ring turned into degrees: with t at 20 it
            // is 2 pixels, which at a radius of 78 is 2 / 78 radians, about 1.47 degrees.
            const double huecoGrados =
                rMedio > 0 ? std::max(1.5, t / 10) / rMedio * 180 / std::numbers::pi : 0;
            double s0 = inicio;
            for (int i = 0; i < m.porciones.size(); ++i) {
                const auto& x = m.porciones[i];
                const double barrido = valores[i] / suma * lleno;
                // Señalada: llega al borde; las demás, atenuadas al 35 %.
                const double realce = m.animacion.realce.value(i, m.senalada == i ? 1.0 : 0.0);
                const double atenuacion = m.animacion.atenuacion.value_or(m.senalada >= 0 ? 1.0 : 0.0);
                // With a slice pointed at, the others drop to 1 - 0.65 = 0.35 and the pointed one
                // keeps its full colour, since its highlight cancels the dimming.
                const QColor c = conAlfa(QColor::fromRgba(x.color), 1 - 0.65 * atenuacion * (1 - realce));
                const double fuera = d.hueco + grueso + (d.radio - d.hueco - grueso) * realce;
                // Half of the gap is taken from each end of the slice. One narrower than the gap
                // isn't drawn, but still uses up its angle, so those after it stay in place.
                const double b = std::max(0.0, barrido - huecoGrados);
                p.setBrush(c);
                if (b > 0)
                    p.drawPath(sector(d.centro, d.hueco, fuera, s0 + (barrido - b) / 2, b));
                s0 += barrido;
            }
        } else if (d.radio > 0) {
            // Without a total there are no shares to draw, and a faint whole ring takes their
            // place.
            p.setBrush(conAlfa(base, 0.08));
            p.drawPath(sector(d.centro, d.hueco, d.hueco + grueso, inicio, lleno));
        }

        // Centro: al cambiar la porción señalada, el de antes se funde en el nuevo.
        const bool comparar = comparaDe(m);
        const MedidaCircular medida = g.medida();
        const auto pintarCentro = [&](const ModeloGrafica& mm, double opacidad) {
            if (opacidad <= 0)
                return;
            const bool hay = mm.senalada >= 0 && mm.senalada < mm.porciones.size();
            const CentroAnillo centro = centroDe(mm, d);
            const QStringList& lineas = centro.lineas;
            const QList<QFont>& fuentes = centro.fuentes;
            const double alto = centro.alto, ancho = centro.ancho;
            p.save();
            p.setOpacity(p.opacity() * opacidad);
            p.translate(centro.origen);
            p.scale(centro.escala, centro.escala);
            // Starts below the space of the icon, which isn't painted here; cajaIconoCentro says
            // where it goes.
            double yy = -alto / 2 + centro.altoIcono;
            const QList<QColor> colores = {hay ? QColor::fromRgba(mm.porciones[mm.senalada].color) : base,
                                           secundario, conAlfa(base, 0.4), secundario};
            for (qsizetype k = 0; k < lineas.size(); ++k) {
                const double h = QFontMetricsF(fuentes[k]).height() * (k == 0 ? 1.05 : 1.0);
                p.setFont(fuentes[k]);
                p.setPen(colores[k]);
                // The box is twice as wide as the column and centred on it, so small differences
                // in measuring don't cut the text.
                p.drawText(QRectF(-ancho, yy, 2 * ancho, h), Qt::AlignCenter, lineas[k]);
                yy += h;
            }
            p.restore();
        };
        const double fundido = std::clamp(m.animacion.fundidoCentro, 0.0, 1.0);
        if (m.animacion.centroAnterior && fundido < 1) {
            ModeloGrafica antes = m;
            // The previous slice may not exist in the new data; its place is then taken by the
            // total, so the fade always has something valid to show.
            antes.senalada =
                *m.animacion.centroAnterior >= m.porciones.size() ? -1 : *m.animacion.centroAnterior;
            pintarCentro(antes, 1 - fundido);
        }
        pintarCentro(m, fundido);
        // Ends the entrance effect here, so the legend isn't scaled or faded with the ring.
        p.restore();

        // Leyenda, recortada a su caja.
        p.save();
        if (!d.cajaLeyenda.isEmpty())
            p.setClipRect(d.cajaLeyenda, Qt::IntersectClip);
        for (const auto& [r, i] : d.filasLeyenda) {
            if (!r.intersects(d.cajaLeyenda))
                continue;
            const auto& x = m.porciones[i];
            if (const double fondo = m.animacion.fondoFila.value(i, m.senalada == i ? 1.0 : 0.0); fondo > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(conAlfa(QColor::fromRgba(x.color), 0.08 * fondo));
                p.drawRoundedRect(r, 0.4 * t, 0.4 * t);
            }
            const QRectF dentro = r.adjusted(0.45 * t, 0.25 * t, -0.45 * t, -0.25 * t);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(x.color));
            p.drawEllipse(QPointF(dentro.left() + 0.3 * t, dentro.center().y()), 0.3 * t, 0.3 * t);
            // Each row is filled from the right: share (3.2 t), difference when comparing, and
            // value at its own width. The name gets what remains and is shortened. ayudaEn finds
            // the difference with the same widths, so a change here has to be made there too.
            double derecha = dentro.right();
            p.setFont(fuente(m, 0.75 * t, 500));
            p.setPen(secundario);
            p.drawText(QRectF(derecha - 3.2 * t, dentro.top(), 3.2 * t, dentro.height()),
                       Qt::AlignRight | Qt::AlignVCenter, textoParte(x.valor, total));
            derecha -= 3.2 * t;
            if (comparar) {
                const double caja = medida == MedidaCircular::arranques ? 3.2 * t : 4.4 * t;
                p.setFont(fuente(m, 0.65 * t, 600));
                p.drawText(QRectF(derecha - caja, dentro.top(), caja, dentro.height()),
                           Qt::AlignRight | Qt::AlignVCenter,
                           textoDiferencia(medida, x.valor, *x.anterior, true));
                derecha -= caja;
            }
            const QFont fv = fuente(m, t, 700);
            const QString tv = textoCircular(medida, x.valor);
            const double av = anchoTexto(fv, tv);
            p.setFont(fv);
            p.setPen(base);
            p.drawText(QRectF(derecha - av, dentro.top(), av, dentro.height()),
                       Qt::AlignRight | Qt::AlignVCenter, tv);
            derecha -= av + 0.5 * t;
            const double xn = dentro.left() + 0.6 * t + 0.45 * t;
            const QFont fn = fuente(m, t, 400);
            p.setFont(fn);
            p.setPen(conAlfa(base, 0.8));
            p.drawText(QRectF(xn, dentro.top(), std::max(0.0, derecha - xn), dentro.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(fn).elidedText(x.nombre, Qt::ElideRight, std::max(0.0, derecha - xn)));
        }
        p.restore();
    }
    // Pins can cross the edge of the box, so a pass limited to the box leaves them to the one
    // painted on top.
    if (capas == CapasGrafica::caja)
        return;
    // Chinchetas de las porciones, que pueden salirse de la caja.
    entrar();
    for (const auto& [r, clave] : d.chinchetasPorcion) {
        int cuantas = 0;
        for (const auto& n : m.notas)
            if (n.porcion == clave)
                ++cuantas;
        const double entrada = m.animacion.entradaChincheta.value(clave, 1.0);
        // The scale may reach 1.2, so an entrance curve that overshoots makes the pin bounce,
        // while its opacity stops at 1.
        const double escala = std::clamp(entrada, 0.0, 1.2);
        p.save();
        p.setOpacity(std::clamp(entrada, 0.0, 1.0));
        p.translate(r.center());
        p.scale(escala, escala);
        pintarChincheta(p, QPointF(), r.width(),
                        m.animacion.escalaChincheta.value(clave, m.porcionEncima == clave ? 1.18 : 1.0),
                        cuantas);
        p.restore();
    }
    if (m.porcionEncima)
        for (const auto& [r, clave] : d.chinchetasPorcion)
            if (clave == *m.porcionEncima)
                pintarVistaPreviaPorcion(p, m, d, r, clave, cristal);
    // Closes the second entrance effect; the preview above is inside it and so follows the ring as
    // it appears.
    p.restore();
}

} // namespace PintorGraficaInterno

namespace PintorGrafica {

// Entry point for painting. The layout must come from disponer with this model and size, and the
// layer, if given, from the same state. Painting in two passes, "caja" and then "encima", gives
// the whole chart; the painter is left as it was found.
void pintar(QPainter& p, const ModeloGrafica& m, const DisposicionGrafica& d, QSizeF tamano,
            const QImage* capa, CapasGrafica capas, const FondoCristal* cristal)
{
    using namespace PintorGraficaInterno;
    if (capas == CapasGrafica::encima) {
        // Solo las chinchetas y las burbujas, con el fundido del área.
        if (m.vista == ModeloGrafica::Vista::vacia)
            return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (m.vista == ModeloGrafica::Vista::circular) {
            pintarAnillo(p, m, d, capas, cristal);
        } else if (std::any_of(m.visibles.begin(), m.visibles.end(),
                               [](const DatosSerie& s) { return !s.puntos.isEmpty(); })) {
            // While the area is changing, pins and bubbles take the opacity of the new state;
            // those of the old one are painted by the pass inside the box.
            p.setOpacity(std::clamp(m.animacion.fundidoArea, 0.0, 1.0));
            pintarLineas(p, m, d, tamano, nullptr, capas, cristal);
        }
        p.restore();
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF todo(QPointF(), tamano);
    if (m.vista == ModeloGrafica::Vista::vacia) {
        // En una caja pequeña el aviso no se sale del elemento.
        p.setClipRect(todo, Qt::IntersectClip);
        pintarVacia(p, m, todo);
        p.restore();
        return;
    }
    pintarChips(p, m, d);
    if (m.vista == ModeloGrafica::Vista::lineas) {
        pintarLeyenda(p, m, d);
        // El área: las líneas o su estado vacío; al pasar de uno a otro, lo de antes se funde en lo nuevo.
        const auto area = [&](const ModeloGrafica& mm, const DisposicionGrafica& dd, const QImage* cc) {
            // Counts points, not series: series without a single point also show the empty state,
            // inside the space of the lines when it has one.
            if (std::none_of(mm.visibles.begin(), mm.visibles.end(),
                             [](const DatosSerie& s) { return !s.puntos.isEmpty(); }))
                pintarVacia(p, mm, dd.graficaLineas.isEmpty() ? todo : dd.graficaLineas);
            else
                pintarLineas(p, mm, dd, tamano, cc, capas, cristal);
        };
        const double fundido = std::clamp(m.animacion.fundidoArea, 0.0, 1.0);
        // Both conditions are needed: without a previous model there is nothing to fade from, and
        // the area is painted once at full strength.
        if (fundido < 1 && m.animacion.areaAnterior) {
            const ModeloGrafica& antes = *m.animacion.areaAnterior;
            p.save();
            p.setOpacity(1 - fundido);
            // Lo de antes, entero: ya no pinta fuera de la caja.
            const CapasGrafica propias = capas;
            // The lambda holds this variable by reference, so changing it decides what the next
            // call paints. It must go back to its value before the new area is painted, or pins
            // and bubbles would be drawn in both passes.
            capas = CapasGrafica::todo;
            // The old model gets its own layout, since its legend or limits may differ, and no
            // layer, because the stored image shows the current data.
            area(antes, disponer(antes, tamano), nullptr);
            capas = propias;
            p.restore();
            p.save();
            p.setOpacity(fundido);
            area(m, d, capa);
            p.restore();
        } else {
            area(m, d, capa);
        }
    } else {
        pintarAnillo(p, m, d, capas, cristal);
    }
    p.restore();
}

} // namespace PintorGrafica

namespace PintorGraficaInterno {

// Visible range of x in milliseconds.
struct Ventana
{
    double minX = 0, maxX = 0;
};

// Same sum as in disponer and pintarTrazos; the layer compares windows with it, so they must all
// place a date at the same x.
Ventana ventanaDe(const ModeloGrafica& m)
{
    const double s = static_cast<double>(m.desde.msecsTo(m.hasta));
    return {xDe(m.desde) + m.inicio * s, xDe(m.desde) + m.fin * s};
}

// Las marcas de curva de cada tramo de cada serie visible.
QList<QList<bool>> curvasDe(const ModeloGrafica& m, const DisposicionGrafica& d)
{
    // Repeats the thinning and the test of pintarTrazos, so the marks say how each stretch is
    // really drawn. The outer list follows the series and the inner one its stretches, like
    // m.tramos.
    const Ventana v = ventanaDe(m);
    QList<QList<bool>> r;
    for (const auto& tramos : m.tramos) {
        QList<bool> fila;
        for (const auto& tramo : tramos)
            fila.append(conCurva(
                *m.grafica, tramo,
                PintorGrafica::diezmar(tramo.puntos, d.trazado, v.minX, v.maxX, d.minY, d.maxY), d.trazado));
        r.append(fila);
    }
    return r;
}

} // namespace PintorGraficaInterno

namespace PintorGrafica {

// Decides whether the stored image can be reused by sliding it left. It gives back two x
// positions: what is left of the first and what is right of the second must be painted again.
// Nothing means that the whole layer has to be redone, which is the answer to any change it can't
// account for.
std::optional<std::pair<double, double>> CapaLineas::parcial(const ModeloGrafica& m,
                                                             const DisposicionGrafica& d, QSizeF tamano,
                                                             QSize px, double* desplazamiento) const
{
    using namespace PintorGraficaInterno;
    // A different size, element, plot or vertical range moves pixels in ways that a horizontal
    // shift can't reproduce.
    if (_imagen.isNull() || _imagen.size() != px || tamano != _tamano || m.grafica != _grafica ||
        d.trazado != _trazado || d.minY != _minY || d.maxY != _maxY || m.tramos.size() != _tramos.size() ||
        d.trazado.width() <= 0)
        return std::nullopt;
    const Ventana v = ventanaDe(m);
    // The window must keep its length, apart from rounding; zooming would stretch the picture.
    const double largo = _maxX - _minX;
    if (!(largo > 0) || std::abs((v.maxX - v.minX) - largo) > 1e-9 * largo)
        return std::nullopt;
    // How far the window has advanced, in units of the plot: a window of one hour on 600 pixels
    // that moves 6 seconds gives 1. Going back, or more than half the width, is not worth patching
    // and redoes everything.
    const double dx = (v.minX - _minX) * d.trazado.width() / largo;
    if (dx < 0 || dx > d.trazado.width() / 2)
        return std::nullopt;
    // Los tramos viejos siguen, salvo el último, que puede crecer, y los nuevos van detrás.
    double xCola = std::numeric_limits<double>::infinity(), xBorde = -std::numeric_limits<double>::infinity();
    const QList<QList<bool>> curvas = curvasDe(m, d);
    for (qsizetype i = 0; i < m.tramos.size(); ++i) {
        const auto& viejos = _tramos[i];
        const auto& nuevos = m.tramos[i];
        if (nuevos.size() < viejos.size())
            return std::nullopt;
        // A series that had nothing and now has stretches was never in the image, so the strip to
        // repaint starts at the left edge.
        if (viejos.isEmpty()) {
            if (!nuevos.isEmpty())
                xCola = d.trazado.left();
            continue;
        }
        const qsizetype n = viejos.size();
        // Earlier stretches must be identical and still be drawn the same way. A corrected old
        // point or a switch between curve and straight lines would leave stale pixels in the
        // middle.
        for (qsizetype k = 0; k + 1 < n; ++k)
            if (!(nuevos[k] == viejos[k]) || curvas[i][k] != _curvas[i][k])
                return std::nullopt;
        const auto& ultimo = viejos[n - 1].puntos;
        const auto& crecido = nuevos[n - 1].puntos;
        // The last stretch may only gain points at its end: the old ones have to be its exact
        // beginning.
        if (nuevos[n - 1].corte != viejos[n - 1].corte || curvas[i][n - 1] != _curvas[i][n - 1] ||
            crecido.size() < ultimo.size() || !std::equal(ultimo.begin(), ultimo.end(), crecido.begin()))
            return std::nullopt;
        // La cola: desde unos vértices antes de la columna del último punto viejo.
        if (crecido.size() != ultimo.size() || nuevos.size() != n) {
            const QPolygonF q = diezmar(crecido, d.trazado, v.minX, v.maxX, d.minY, d.maxY);
            // Starts at the column of the last old point, because new points in that column can
            // change which minimum and maximum are kept.
            const double x = std::floor(d.trazado.left() +
                                        (xDe(ultimo.last().fecha) - v.minX) / largo * d.trazado.width());
            const auto j = std::lower_bound(q.begin(), q.end(), x,
                                            [](const QPointF& p, double xx) { return p.x() < xx; }) -
                           q.begin();
            // Goes back three more vertices: a new point alters the slope at its neighbours, and
            // so the curve that was already drawn before it.
            xCola = std::min(xCola, q.isEmpty() ? x : std::min(x, q[std::max<qsizetype>(0, j - 3)].x()));
        }
        // El borde izquierdo: hasta unos vértices dentro del primer tramo que entra en el área.
        for (const auto& tramo : nuevos) {
            const QPolygonF q = diezmar(tramo.puntos, d.trazado, v.minX, v.maxX, d.minY, d.maxY);
            if (q.isEmpty() || q.last().x() < d.trazado.left())
                continue;
            // Near the left edge the thinning depends on where the window starts, so the first
            // vertices may differ from those in the shifted image. The fourth one, or the last if
            // there are fewer, marks how far to repaint.
            xBorde = std::max(xBorde, q[std::min<qsizetype>(3, q.size() - 1)].x());
            break;
        }
    }
    *desplazamiento = dx;
    return std::pair{xBorde, xCola};
}

// Brings the stored image up to date and returns true when it could reuse the previous one. px is
// the size in device pixels, while the layout is in units of the element; ex and ey convert
// between them.
bool CapaLineas::actualizar(const ModeloGrafica& m, const DisposicionGrafica& d, QSizeF tamano, QSize px)
{
    using namespace PintorGraficaInterno;
    const QRectF a = d.trazado;
    const double ex = px.width() / std::max(1e-9, tamano.width());
    const double ey = px.height() / std::max(1e-9, tamano.height());
    constexpr double infinito = std::numeric_limits<double>::infinity();
    double dx = 0;
    const auto partes = parcial(m, d, tamano, px, &dx);
    const double k = dx * ex;
    // The shift has to be a whole number of device columns, or copying would blend neighbouring
    // pixels and blur a little more on each update. An advance of 1.5 is 3 columns at scale 2 and
    // can be reused; at scale 1 it can't.
    const bool enParte = partes && std::abs(k - std::round(k)) < 1e-3;
    if (enParte) {
        const int desplazar = static_cast<int>(std::lround(k));
        const auto [xBorde, xCola] = *partes;
        const double margen = m.grafica->grosorLinea() + 2;
        // The old image is copied into a new one because source and target overlap when sliding.
        QImage nueva(px, QImage::Format_ARGB32_Premultiplied);
        nueva.fill(Qt::transparent);
        QPainter p(&nueva);
        p.scale(ex, ey);
        p.setClipRect(a);
        // Copies pixels with their alpha instead of blending them, so the translucent fills come
        // through unchanged.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRectF(-desplazar / ex, 0, tamano.width(), tamano.height()), _imagen);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const auto rehacer = [&](double x0, double x1) {
            // A columnas enteras del dispositivo.
            const double d0 = std::floor(std::max(x0, a.left()) * ex) / ex;
            const double d1 = std::ceil(std::min(x1, a.right() + margen) * ex) / ex;
            if (d1 <= d0)
                return;
            const QRectF r(d0, a.top() - margen, d1 - d0, a.height() + 2 * margen);
            p.save();
            // The strip has to be emptied first; painting translucent strokes and fills over
            // themselves would darken them.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(r, Qt::transparent);
            p.restore();
            p.save();
            p.setClipRect(r.intersected(a));
            pintarTrazos(p, m, d, d0, d1);
            p.restore();
        };
        // Without a shift the left edge hasn't changed and is left alone.
        if (desplazar > 0 && std::isfinite(xBorde))
            rehacer(a.left(), xBorde + margen);
        // The margin covers the part of the stroke that reaches left of its first vertex.
        if (std::isfinite(xCola))
            rehacer(xCola - margen, infinito);
        // The painter must finish before the image it is drawing on is moved away.
        p.end();
        _imagen = std::move(nueva);
    } else {
        _imagen = QImage(px, QImage::Format_ARGB32_Premultiplied);
        _imagen.fill(Qt::transparent);
        QPainter p(&_imagen);
        p.scale(ex, ey);
        p.setClipRect(a);
        pintarTrazos(p, m, d, -infinito, infinito);
    }
    // What is stored from here on describes the image just made. The next call compares against
    // it, so a new condition that affects the pixels has to be saved here and tested in parcial.
    const Ventana v = ventanaDe(m);
    _tamano = tamano;
    _grafica = m.grafica;
    _trazado = a;
    _minX = v.minX;
    _maxX = v.maxX;
    _minY = d.minY;
    _maxY = d.maxY;
    _tramos = m.tramos;
    _curvas = curvasDe(m, d);
    return enParte;
}

} // namespace PintorGrafica

namespace PintorGrafica {

// For each new point, gives the height the drawn line had at that date, so a change of data can
// start from what was on screen. Both lists must be in date order; the result has one value per
// new point.
QList<double> valoresDesde(const QList<PuntoGrafica>& nuevos, const QList<PuntoGrafica>& dibujados)
{
    using CalculosGrafica::xDe;
    QList<double> r;
    r.reserve(nuevos.size());
    qsizetype j = 0;
    for (const auto& p : nuevos) {
        // Outside the dates that were drawn there is no height to start from, so the point begins
        // at its own value and doesn't move.
        if (dibujados.isEmpty() || p.fecha < dibujados.first().fecha || p.fecha > dibujados.last().fecha) {
            r.append(p.valor);
            continue;
        }
        // Los dos van en orden de tiempo: el vecino avanza con los puntos.
        while (j + 1 < dibujados.size() && dibujados[j + 1].fecha <= p.fecha)
            ++j;
        const PuntoGrafica& a = dibujados[j];
        if (a.fecha == p.fecha || j + 1 >= dibujados.size()) {
            r.append(a.valor);
            continue;
        }
        const PuntoGrafica& b = dibujados[j + 1];
        // Straight interpolation between the two neighbours: with 10 at second 0 and 20 at second
        // 10, a new point at second 4 starts at 14. The dates differ here, because the second
        // neighbour is later than the point.
        const double f = (xDe(p.fecha) - xDe(a.fecha)) / (xDe(b.fecha) - xDe(a.fecha));
        r.append(a.valor + (b.valor - a.valor) * f);
    }
    return r;
}

// Returns a copy of the model partway through a change of data, with its values and vertical
// limits moved. Layout and strokes must both come from that copy, or the points wouldn't match the
// scale. With no change under way, or in a ring, the model comes back as it is.
ModeloGrafica enCurso(const ModeloGrafica& m)
{
    using namespace CalculosGrafica;
    const AnimacionGrafica& a = m.animacion;
    if (m.vista != ModeloGrafica::Vista::lineas || a.cambioDatos >= 1 || !a.valoresDesde)
        return m;
    const double f = std::clamp(a.cambioDatos, 0.0, 1.0);
    ModeloGrafica r = m;
    const double s = static_cast<double>(m.desde.msecsTo(m.hasta));
    // The target limits come from the final values. From 0 to 100 towards 0 to 200, a quarter of
    // the way gives 0 to 125.
    const auto fin = limitesVerticales(m.visibles, xDe(m.desde) + m.inicio * s, xDe(m.desde) + m.fin * s);
    r.limitesY = std::pair{a.limitesDesde.first + (fin.minY - a.limitesDesde.first) * f,
                           a.limitesDesde.second + (fin.maxY - a.limitesDesde.second) * f};
    // Lists of different length are matched as far as both go; points without a starting value
    // keep their final one.
    for (qsizetype i = 0; i < r.visibles.size() && i < a.valoresDesde->size(); ++i) {
        const QList<double>& desde = (*a.valoresDesde)[i];
        auto& puntos = r.visibles[i].puntos;
        for (qsizetype k = 0; k < puntos.size() && k < desde.size(); ++k)
            puntos[k].valor = desde[k] + (puntos[k].valor - desde[k]) * f;
    }
    // The stretches hold their own copies of the points, so without this the strokes would show
    // the final values.
    partirTramos(r);
    return r;
}

double margenEncima(const ElementoGrafica& g)
{
    // Una chincheta crecida y su sombra, o la que entra desde arriba.
    return 1.6 * std::max(1.0, g.estiloTexto().tamano());
}

// Gives an empty rectangle when there is no icon to show: in the lines view, with a slice pointed
// at or without a ring.
QRectF cajaIconoCentro(const ModeloGrafica& m, const DisposicionGrafica& d)
{
    using namespace PintorGraficaInterno;
    if (m.vista != ModeloGrafica::Vista::circular || !m.conIconoCentro || d.radio <= 0)
        return {};
    const CentroAnillo c = centroDe(m, d);
    if (!(c.altoIcono > 0))
        return {};
    const double lado = 2 * tamanoDe(m) * c.escala;
    // The square is 2 t before scaling and sits at the top of the column, where centroDe reserved
    // 2.15 t; the rest separates it from the first line.
    return {c.origen.x() - lado / 2, c.origen.y() - c.alto * c.escala / 2, lado, lado};
}

} // namespace PintorGrafica

namespace PintorGrafica {

QString ayudaEn(const ModeloGrafica& m, const DisposicionGrafica& d, QPointF punto)
{
    using namespace PintorGraficaInterno;
    // Past this test each slice has a previous value, so the reads below need no check of their
    // own.
    if (m.vista != ModeloGrafica::Vista::circular || !comparaDe(m))
        return {};
    const double t = tamanoDe(m);
    const MedidaCircular medida = m.grafica->medida();
    // Devuelve QString: con `auto` sería el QStringBuilder de temporales que mueren al volver.
    const auto texto = [&](double anterior) -> QString {
        return u"Periodo anterior: "_s + textoCircular(medida, anterior);
    };
    // Las de la leyenda: el hueco de la diferencia, entre el valor y la parte del total.
    if (d.cajaLeyenda.isEmpty() || d.cajaLeyenda.contains(punto))
        for (const auto& [r, i] : d.filasLeyenda) {
            const QRectF dentro = r.adjusted(0.45 * t, 0.25 * t, -0.45 * t, -0.25 * t);
            const double caja = medida == MedidaCircular::arranques ? 3.2 * t : 4.4 * t;
            // This box repeats the steps of pintarAnillo from the right: 3.2 t for the share and
            // then the width of the difference.
            if (QRectF(dentro.right() - 3.2 * t - caja, dentro.top(), caja, dentro.height()).contains(punto))
                return texto(*m.porciones[i].anterior);
        }
    // La del centro: su última línea.
    const CentroAnillo c = centroDe(m, d);
    if (c.lineas.size() < 4)
        return {};
    // Walks down the column as the painter does, past the icon and three lines, to reach the top
    // of the fourth.
    double yy = -c.alto / 2 + c.altoIcono;
    for (qsizetype k = 0; k < 3; ++k)
        yy += QFontMetricsF(c.fuentes[k]).height() * (k == 0 ? 1.05 : 1.0);
    const double ancho = anchoTexto(c.fuentes[3], c.lineas[3]), alto = QFontMetricsF(c.fuentes[3]).height();
    // The column is measured around its middle without scaling, so position and size are both
    // multiplied by the scale to get the text as it appears on screen.
    if (!QRectF(c.origen + QPointF(-ancho / 2, yy) * c.escala, QSizeF(ancho, alto) * c.escala)
             .contains(punto))
        return {};
    const bool hay = m.senalada >= 0 && m.senalada < m.porciones.size();
    double anterior = 0;
    if (hay)
        anterior = *m.porciones[m.senalada].anterior;
    else
        for (const auto& x : m.porciones)
            anterior += *x.anterior;
    return texto(anterior);
}

// Returns the blurred piece that lies behind a bubble, or null when there is nothing to blur. The
// pointer leads into the list of stored pieces, so it should be used before the next call, which
// may move or drop them.
const QImage* CacheCristal::detras(const QImage* capa, const QImage* encima, const QRect& cajaEncima,
                                   const QRect& dispositivo, double sigma)
{
    const bool conCapa = capa && !capa->isNull(), conEncima = encima && !encima->isNull();
    if ((!conCapa && !conEncima) || dispositivo.isEmpty())
        return nullptr;
    // The key of an image changes when its pixels do, so a new chart gives a new signature without
    // comparing contents. Rounding sigma to hundredths keeps tiny variations in scale from forcing
    // another blur.
    const quint64 firma =
        qHashMulti(0, conCapa ? capa->cacheKey() : 0, conEncima ? encima->cacheKey() : 0, cajaEncima.x(),
                   cajaEncima.y(), cajaEncima.width(), cajaEncima.height(), dispositivo.x(), dispositivo.y(),
                   dispositivo.width(), dispositivo.height(), std::lround(sigma * 100));
    for (qsizetype i = 0; i < _trozos.size(); ++i)
        if (_trozos[i].first == firma) {
            // A piece that is used goes to the front, so the one dropped at the end is the one
            // unused for longest.
            _trozos.move(i, 0);
            return &_trozos.first().second;
        }
    // Con margen: el desenfoque del borde lleva lo que hay justo fuera de la burbuja.
    const int margen = static_cast<int>(std::ceil(3 * sigma)) + 1;
    const QRect con = dispositivo.adjusted(-margen, -margen, margen, margen);
    // Where the rectangle goes past the edge of the layer, copy fills with transparent pixels, so
    // a bubble near the border needs no special case.
    QImage trozo = conCapa ? capa->copy(con).convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           : QImage(con.size(), QImage::Format_ARGB32_Premultiplied);
    if (!conCapa)
        trozo.fill(Qt::transparent);
    if (conEncima) {
        QPainter q(&trozo);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        // Both images are placed in device coordinates, so subtracting the corner of the enlarged
        // rectangle lines them up.
        q.drawImage(QRectF(cajaEncima.translated(-con.topLeft())), *encima);
    }
    // The margin served the blur alone and is cut off, leaving an image of exactly the size asked
    // for.
    trozo = Desenfoque::aplicar(trozo, sigma).copy(QRect(QPoint(margen, margen), dispositivo.size()));
    ++_hechos;
    // Pocas burbujas a la vez: la de la lectura y la de una nota.
    _trozos.prepend({firma, std::move(trozo)});
    while (_trozos.size() > 3)
        _trozos.removeLast();
    return &_trozos.first().second;
}

} // namespace PintorGrafica
