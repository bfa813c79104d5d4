/*
 * Draws a card and animates it while the pointer is over it. Pointer events change `_estado`,
 * faseEn turns that state and a time into a FaseTarjeta, and the paint functions take their motion
 * from that phase and most of their measures from the unit `s`. At rest, the card and its shadow
 * are kept as an image that is remade when its signature changes; raised, the body is painted flat
 * into another image and projected with perspective. An icon that moves by itself stays out of the
 * resting image and is painted over it.
 */
#include "TarjetaDiagrama.h"

#include "AplicarEstados.h"
#include "IconoAsignadoWidget.h"
#include "MedioDiagrama.h"
#include "Modelo3DDiagrama.h"
#include "PintorIcono.h"
#include "ValoresElemento.h"

#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace TarjetaDiagramaInterno {

constexpr QRgb blanco = 0xFFFFFFFF;
constexpr QRgb negro = 0xFF000000;
constexpr QRgb bordeMinimal = 0xFFE3E7ED;
constexpr QRgb nocheArriba = 0xFF16213A;
constexpr QRgb nocheAbajo = 0xFF0B1120;
constexpr QRgb insigniaNoche = 0xFFF1F4F9;
// Also works as a mark: a title with exactly this color counts as not chosen, and the dark styles
// replace it with light ones.
constexpr QRgb tituloPorOmision = 0xFF14254A;
constexpr QRgb grisDescripcion = 0xFF8A93A0;
constexpr QRgb descripcionNoche = 0xFFB5C0D3;
constexpr double dosPi = 2 * std::numbers::pi;

QColor conAlfa(QColor c, double a)
{
    // Replaces the alpha instead of multiplying it; a caller that wants to keep the transparency
    // of the color passes alphaF() times its factor.
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

QColor mezcla(QColor a, QColor b, double t)
{
    // Linear in each channel, alpha included. From red 20 to 138 with t = 0.65 it gives 20 + 118 ·
    // 0.65, about 97. `t` is not clamped, so callers must keep it between 0 and 1.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

double escalaDe(const QTransform& t)
{
    // The determinant is the factor by which areas grow: a scale of 2 has 4 and gives 2. A
    // rotation leaves it at 1 and a mirror only changes its sign, hence the absolute value.
    return std::sqrt(std::abs(t.determinant()));
}

// Desviación del desenfoque de una sombra de radio `difuminado`.
double sigmaDe(double difuminado)
{
    // A radius of 10 gives 0.57735 · 10 + 0.5, about 6.27; a radius of 0 gives no blur instead of
    // half a pixel.
    return difuminado > 0 ? 0.57735 * difuminado + 0.5 : 0;
}

const Curva& curvaElevacion()
{
    static const Curva c = Curva::salidaCubica();
    return c;
}

const Curva& curvaRebote()
{
    static const Curva c = Curva::salidaAtras();
    return c;
}

bool movimientoReducido()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

// El centro de una alineación (−1..1 en cada eje) en un rectángulo.
QPointF enAlineacion(const QRectF& r, QPointF a)
{
    return {r.center().x() + a.x() * r.width() / 2, r.center().y() + a.y() * r.height() / 2};
}

// Margen de una máscara desenfocada de desviación `sigma`.
double margenDe(double sigma)
{
    // Beyond three deviations a Gaussian is practically zero: 6.27 gives 19 + 1 = 20. The masks
    // are built and later placed with this same margin, so both sides must keep using this
    // function.
    return std::ceil(3 * sigma) + 1;
}

// Sombra suave de un disco (o de un cuadrado redondeado pequeño): un degradado radial, sin desenfoque.
void sombraDisco(QPainter& p, const QRectF& forma, QPointF desplazamiento, double difuminado, QColor color)
{
    if (color.alphaF() <= 0)
        return;
    const double r = forma.width() / 2;
    const double sigma = std::max(0.5, difuminado / 2);
    // For a disc 40 wide with a blur of 10, r = 20, sigma = 5 and fin = 27.5: full color up to 15,
    // half at the edge of the disc and nothing at 27.5, which imitates a blurred edge.
    const double fin = r + 1.5 * sigma;
    QRadialGradient g(forma.center() + desplazamiento, fin);
    g.setColorAt(std::clamp((r - sigma) / fin, 0.0, 1.0), color);
    g.setColorAt(std::clamp(r / fin, 0.0, 1.0), conAlfa(color, color.alphaF() * 0.5));
    g.setColorAt(1, conAlfa(color, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(forma.center() + desplazamiento, fin, fin);
}

// Líneas de un texto partido en `ancho` (como mucho `maximo`; la última con puntos suspensivos).
QStringList lineas(const QString& texto, const QFont& fuente, double ancho, int maximo)
{
    QStringList r;
    // Without width there is nothing to break, and the callers then count zero lines and zero
    // height.
    if (ancho <= 0)
        return r;
    QTextLayout capa(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    int usados = 0;
    while (r.size() < maximo) {
        QTextLine l = capa.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(ancho);
        // On the last allowed line, if text remains, everything from its start to the end goes to
        // elidedText, which cuts it at the width. Using the line as it was broken would drop the
        // rest with no ellipsis.
        if (r.size() == maximo - 1 && l.textStart() + l.textLength() < texto.size()) {
            r.append(QFontMetricsF(fuente).elidedText(texto.mid(l.textStart()).simplified(), Qt::ElideRight,
                                                      ancho));
            usados = static_cast<int>(texto.size());
            break;
        }
        // The break leaves the space at the end of the line; without trimming it, centered and
        // right-aligned lines would be off by its width.
        r.append(texto.mid(l.textStart(), l.textLength()).trimmed());
        usados = l.textStart() + l.textLength();
    }
    capa.endLayout();
    (void)usados;
    return r;
}

struct Textos
{
    QFont titulo;
    QColor colorTitulo;
    double altoTitulo = 0;
    QFont descripcion;
    QColor colorDescripcion;
    double altoDescripcion = 0;
    Qt::Alignment alineacion = Qt::AlignLeft;
};

Qt::Alignment alineacionDe(const ElementoTarjeta& t)
{
    // Anything that is not centered or right-aligned goes to the left. The badge and the underline
    // use this too, so they follow the title.
    switch (t.estiloTexto().alineacion()) {
    case AlineacionHorizontal::centro:
        return Qt::AlignHCenter;
    case AlineacionHorizontal::derecha:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

Textos textos(const ElementoTarjeta& t)
{
    const EstiloTexto& et = t.estiloTexto();
    // There is no separate flag for "no color chosen": equality with the default decides, so
    // choosing that very color by hand also gives white on the dark styles.
    const bool porOmision = et.color() == tituloPorOmision;
    const bool oscuro = t.estilo() == EstiloTarjeta::degradado || t.estilo() == EstiloTarjeta::noche;
    Textos r;
    r.titulo = estiloTextoDiagrama(et).fuente;
    r.titulo.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    r.colorTitulo = oscuro && porOmision ? QColor::fromRgba(blanco) : QColor::fromRgba(et.color());
    r.altoTitulo = 1.1 * et.tamano();
    const EstiloTexto ed = et.copyWith({.tamano = et.tamano() / 2, .negrita = false});
    r.descripcion = estiloTextoDiagrama(ed).fuente;
    // On the dark styles the default color becomes a light one; a chosen color is kept and
    // softened towards gray, as in the other styles.
    if (t.estilo() == EstiloTarjeta::degradado && porOmision)
        r.colorDescripcion = conAlfa(QColor::fromRgba(blanco), 0.88);
    else if (t.estilo() == EstiloTarjeta::noche && porOmision)
        r.colorDescripcion = QColor::fromRgba(descripcionNoche);
    else
        r.colorDescripcion = mezcla(QColor::fromRgba(et.color()), QColor::fromRgba(grisDescripcion), 0.65);
    r.altoDescripcion = 1.4 * ed.tamano();
    r.alineacion = alineacionDe(t);
    return r;
}

// Pinta líneas desde `y` en el ancho [x, x + ancho] con la alineación; devuelve el alto usado.
double pintarLineas(QPainter& p, const QStringList& ls, const QFont& fuente, QColor color, double altoLinea,
                    double x, double y, double ancho, Qt::Alignment alineacion)
{
    const QFontMetricsF m(fuente);
    p.setFont(fuente);
    p.setPen(color);
    for (qsizetype i = 0; i < ls.size(); ++i) {
        const double w = m.horizontalAdvance(ls[i]);
        double xi = x;
        if (alineacion & Qt::AlignHCenter)
            xi = x + (ancho - w) / 2;
        else if (alineacion & Qt::AlignRight)
            xi = x + ancho - w;
        // drawText takes the baseline, so the font height is centered in the line and the ascent
        // added: with a line of 26.4, a font 24 high and an ascent of 19, the first baseline falls
        // at y + 20.2.
        const double base =
            y + altoLinea * static_cast<double>(i) + (altoLinea - m.height()) / 2 + m.ascent();
        p.drawText(QPointF(xi, base), ls[i]);
    }
    // The height comes from the line height and not from the font metrics, so it matches what
    // altoPie and lineasQueCaben calculate beforehand.
    return altoLinea * static_cast<double>(ls.size());
}

double alinearEn(double x, double ancho, double w, Qt::Alignment a)
{
    // With x = 8, a width of 84 and a piece of 25: 8 on the left, 37.5 in the center and 67 on the
    // right.
    if (a & Qt::AlignHCenter)
        return x + (ancho - w) / 2;
    if (a & Qt::AlignRight)
        return x + ancho - w;
    return x;
}

// Lo que el contenido necesita de la tarjeta y del instante.
struct Pieza
{
    // Card and phase are held by reference, so a Pieza must not outlive the paint call that
    // creates it.
    const ElementoTarjeta& t;
    QColor tarjeta;
    QColor base;
    // The unit that scales the layout: the width, or 0.62 of the height if that is less.
    double s;
    const FaseTarjeta& f;
    std::optional<double> valor;
    bool vectorial;
    // Pinta el icono de la insignia (la asignación ya teñida) en su cuadrado; nula: el icono quieto.
    std::function<void(QPainter&, const IconoAsignado&, const QRectF&)> icono{};
    // El icono va aparte (en la capa en movimiento): la insignia se pinta sin él.
    bool sinIcono = false;
};

// La asignación del icono con la tinta de la fase: un icono plano toma `colorIcono` o el color de su
// estilo; los demás, como están asignados.
IconoAsignado asignadoTenido(const ElementoTarjeta& t, QColor tarjeta, double e)
{
    // Needs a card with an icon: the optional is dereferenced without asking, and the callers
    // check it first.
    IconoAsignado asignado = *t.icono();
    if (!t.iconoPlano())
        return asignado;
    // The ink must stand out from the badge: the card color on the white badge of `degradado`, and
    // white on the colored ones. In `minimal` it turns white at the same pace as pintarIcono fills
    // the badge with color.
    QColor tinta;
    if (t.colorIcono())
        tinta = QColor::fromRgba(*t.colorIcono());
    else if (t.estilo() == EstiloTarjeta::degradado)
        tinta = tarjeta;
    else if (t.estilo() == EstiloTarjeta::minimal)
        tinta = mezcla(tarjeta, QColor::fromRgba(blanco), e);
    else
        tinta = QColor::fromRgba(blanco);
    return asignado.copyWith({.color = tinta.rgba()});
}

// El cuadrado de la insignia sin el rebote ni el giro de la fase (los de reposo), en una tarjeta de
// tamaño `tam` y unidad `s`.
QRectF cajaInsigniaEn(const ElementoTarjeta& t, QSizeF tam, double s)
{
    if (t.estilo() == EstiloTarjeta::foto) {
        // The badge straddles the lower edge of the photo, with 0.42 of its side below it. In a
        // card of 100 × 200, s = 100 and the side is 22: the edge is at 104 and the top at 104 +
        // 9.24 − 22 = 91.24.
        const double lado = 0.22 * s;
        return {0.08 * s, 0.52 * tam.height() + 0.42 * lado - lado, lado, lado};
    }
    const double lado = 0.25 * s;
    return {alinearEn(0.08 * s, tam.width() - 0.16 * s, lado, alineacionDe(t)), 0.06 * s, lado, lado};
}

// El cuadrado del icono centrado en la insignia `caja`.
QRectF cuadroIcono(const ElementoTarjeta& t, const QRectF& caja)
{
    // Flat icons are a little smaller than the others: in a badge of 25, 13.75 against 15.
    const double lado = (t.iconoPlano() ? 0.55 : 0.6) * caja.width();
    return {caja.center() - QPointF(lado / 2, lado / 2), QSizeF(lado, lado)};
}

double altoFranja(double s)
{
    // The minimum of 6 rules up to a unit of about 273; with s = 100 the fraction would give just
    // 2.2.
    return std::max(0.022 * s, 6.0);
}

// ── Fondos ──────────────────────────────────────────────────────────────────────────────────────

double seno(double fi, double k)
{
    // `fi` and `k` are in turns, not radians: 0.25 gives 1. Since a whole turn ends where it
    // began, the cycle goes from 1 back to 0 without a jump.
    return std::sin(dosPi * (fi + k));
}

void pintarOla(QPainter& p, QSizeF area, QColor tarjeta, QColor base, double fi, double e)
{
    const double w = area.width();
    const double h = area.height();
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, conAlfa(tarjeta, 0.16 + 0.1 * e));
    g.setColorAt(1, conAlfa(tarjeta, 0.55 + 0.2 * e));
    p.fillRect(QRectF(QPointF(), area), g);
    // Both the drop and the swing are multiplied by the elevation, so the resting wave does not
    // depend on the cycle and can be cached.
    const double c = 0.07 * e;
    const double a = 0.06 * e;
    // `v` is a fraction of the height, growing downwards. Fully raised, 0.62 drops to 0.69 and
    // swings between 0.63 and 0.75. The different `k` of each point delays its swing, so the wave
    // seems to travel.
    const auto y = [&](double v, double k) { return (v + c + a * seno(fi, k)) * h; };
    QPainterPath ola;
    ola.moveTo(0, y(0.62, 0));
    ola.cubicTo(0.22 * w, y(0.30, 0.15), 0.42 * w, y(0.22, 0.30), 0.62 * w, y(0.42, 0.45));
    ola.cubicTo(0.78 * w, y(0.58, 0.60), 0.90 * w, y(0.40, 0.75), w, y(0.30, 0.90));
    // Goes 2 past the bottom so that antialiasing leaves no faint line there; the clip set by
    // pintarFondo cuts the excess.
    ola.lineTo(w, h + 2);
    ola.lineTo(0, h + 2);
    ola.closeSubpath();
    p.fillPath(ola, base);
}

void pintarBurbujas(QPainter& p, QSizeF area, double fi, double e, QPointF paralaje)
{
    const double w = area.width();
    const double h = area.height();
    // The sway fades out with the elevation, like the parallax, so at rest the bubbles stand at
    // their base positions.
    const QPointF mover = paralaje + QPointF(0, 0.02 * w * e * seno(fi, 0));
    struct Burbuja
    {
        QPointF centro;
        double r;
        double alfa;
    };
    const Burbuja burbujas[] = {{{0.95 * w, 0.05 * w}, 0.55 * w, 0.14},
                                {{0.05 * w, 0.92 * h}, 0.42 * w, 0.1},
                                {{0.8 * w, 0.55 * h}, 0.12 * w, 0.1}};
    p.setPen(Qt::NoPen);
    for (const Burbuja& b : burbujas) {
        p.setBrush(conAlfa(QColor::fromRgba(blanco), b.alfa + 0.04 * e));
        const double r = b.r * (1 + 0.06 * e);
        p.drawEllipse(b.centro + mover, r, r);
    }
}

void pintarManchas(QPainter& p, QSizeF area, QColor tarjeta, double fi, double e, QPointF paralaje)
{
    const double w = area.width();
    const double h = area.height();
    // The blobs take one and a half times the parallax and sway sideways, where the bubbles sway
    // up and down.
    const QPointF mover = 1.5 * paralaje + QPointF(0.04 * w * e * seno(fi, 0), 0);
    struct Mancha
    {
        QPointF centro;
        double r;
        QColor color;
    };
    const Mancha manchas[] = {{{0.9 * w, 0.1 * w}, 0.6 * w, tarjeta},
                              {{0.05 * w, 0.85 * h}, 0.5 * w, aclararColor(tarjeta, 0.35)},
                              {{0.6 * w, 0.5 * h}, 0.3 * w, oscurecerColor(tarjeta, 0.1)}};
    p.setPen(Qt::NoPen);
    for (const Mancha& m : manchas) {
        const double r = m.r * (1 + 0.1 * e);
        if (r <= 0)
            continue;
        const QPointF c = m.centro + mover;
        QRadialGradient g(c, r);
        // The opacity is multiplied by that of the color, so a translucent card color gives
        // fainter blobs; conAlfa alone would lose it.
        g.setColorAt(0, conAlfa(m.color, (0.55 + 0.15 * e) * m.color.alphaF()));
        g.setColorAt(1, conAlfa(m.color, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
}

void pintarFranja(QPainter& p, const QRectF& area, QColor c1, QColor c2, double fi, double e)
{
    QLinearGradient g(area.left(), 0, area.right(), 0);
    g.setColorAt(0, c1);
    g.setColorAt(1, c2);
    p.fillRect(area, g);
    // At rest there is no glint, and the stripe does not depend on the cycle.
    if (e <= 0)
        return;
    const double w = area.width();
    // The band is 0.4·w wide and its left edge runs from −0.5·w to 1.1·w. At both ends it lies
    // wholly outside the stripe, so the cycle can start again without being noticed.
    const double x = area.left() + (1.6 * fi - 0.5) * w;
    const QRectF banda(x, area.top(), 0.4 * w, area.height());
    QLinearGradient b(banda.left(), 0, banda.right(), 0);
    const QColor luz = QColor::fromRgba(blanco);
    b.setColorAt(0, conAlfa(luz, 0));
    b.setColorAt(0.5, conAlfa(luz, 0.6 * e));
    b.setColorAt(1, conAlfa(luz, 0));
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.fillRect(banda, b);
    p.restore();
}

void franjaAbajo(QPainter& p, QSizeF tam, double s, QColor c1, QColor c2, const FaseTarjeta& f)
{
    // Raised, it grows to 1.9 times its height, from 6 to 11.4, upwards from the lower edge. The
    // layout reserves only the resting height, so the content does not shift when it grows.
    const double h = altoFranja(s) * (1 + 0.9 * f.elevacion);
    pintarFranja(p, QRectF(0, tam.height() - h, tam.width(), h), c1, c2, f.ciclo, f.elevacion);
}

// El cristal: las manchas sobre lo de detrás, desenfocadas, y la capa blanca encima. `detras` son los
// píxeles de detrás de la caja a `escala` (nula: sin desenfoque, en SVG y capturas sueltas).
void pintarCristal(QPainter& p, QSizeF tam, QColor tarjeta, const FaseTarjeta& f, QPointF paralaje,
                   const QImage* detras, double escala)
{
    if (detras && !detras->isNull() && escala > 0) {
        // `detras` lleva un margen igual por cada lado alrededor de la caja.
        const double margen = std::max(0.0, (detras->width() - tam.width() * escala) / 2);
        QImage capa = detras->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter q(&capa);
            q.setRenderHint(QPainter::Antialiasing);
            // Moved before scaling, because the margin is in pixels of the image and not in units
            // of the card.
            q.translate(margen, margen);
            q.scale(escala, escala);
            pintarManchas(q, tam, tarjeta, f.ciclo, f.elevacion, paralaje);
        }
        // Blurred with the blobs already on it, so backdrop and blobs blend together; the
        // deviation is scaled because the blur works in pixels.
        capa = Desenfoque::aplicar(capa, 18 * escala);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The source leaves out the margin: it is there to feed the blur at the edges, not to be
        // shown.
        p.drawImage(QRectF(QPointF(), tam), capa,
                    QRectF(margen, margen, capa.width() - 2 * margen, capa.height() - 2 * margen));
        p.restore();
    } else {
        pintarManchas(p, tam, tarjeta, f.ciclo, f.elevacion, paralaje);
    }
    p.fillRect(QRectF(QPointF(), tam), conAlfa(QColor::fromRgba(blanco), 0.5 + 0.08 * f.elevacion));
}

void pintarFondo(QPainter& p, const Pieza& z, QSizeF tam, const QImage* detras, double escala)
{
    const FaseTarjeta& f = z.f;
    const double e = f.elevacion;
    // The decoration moves against the tilt, which gives depth: with s = 100, up to 5 units on
    // each axis. At rest it is zero.
    const QPointF paralaje = QPointF(-f.inclinacion.x(), -f.inclinacion.y()) * 0.05 * z.s * e;
    const QRectF todo(QPointF(), tam);
    switch (z.t.estilo()) {
    case EstiloTarjeta::ola: {
        p.fillRect(todo, z.base);
        // The clip keeps the wave, which goes past its band, from covering the rest of the card.
        p.save();
        const QSizeF banda(tam.width(), 0.34 * z.s);
        p.setClipRect(QRectF(QPointF(), banda), Qt::IntersectClip);
        pintarOla(p, banda, z.tarjeta, z.base, f.ciclo, e);
        p.restore();
        franjaAbajo(p, tam, z.s, aclararColor(z.tarjeta, 0.25), z.tarjeta, f);
        break;
    }
    case EstiloTarjeta::degradado: {
        QLinearGradient g(todo.topLeft(), todo.bottomRight());
        g.setColorAt(0, aclararColor(z.tarjeta, 0.18));
        g.setColorAt(1, oscurecerColor(z.tarjeta, 0.28));
        p.fillRect(todo, g);
        pintarBurbujas(p, tam, f.ciclo, e, paralaje);
        break;
    }
    case EstiloTarjeta::cristal:
        pintarCristal(p, tam, z.tarjeta, f, paralaje, detras, escala);
        break;
    case EstiloTarjeta::minimal:
        p.fillRect(todo, z.base);
        break;
    case EstiloTarjeta::foto:
        p.fillRect(todo, z.base);
        franjaAbajo(p, tam, z.s, aclararColor(z.tarjeta, 0.25), z.tarjeta, f);
        break;
    case EstiloTarjeta::noche: {
        QLinearGradient g(0, 0, 0, tam.height());
        g.setColorAt(0, QColor::fromRgba(nocheArriba));
        g.setColorAt(1, QColor::fromRgba(nocheAbajo));
        p.fillRect(todo, g);
        // At rest the glow is centered just above the upper edge and left of the middle: in a card
        // of 100 × 200, at (30, −10). Raised, it follows the light of the phase by up to 0.35 and
        // 0.25 of an alignment.
        const QPointF c = enAlineacion(todo, {f.luz.x() * 0.35 * e - 0.4, f.luz.y() * 0.25 * e - 1.1});
        const double r = (1.05 + 0.12 * e) * std::min(tam.width(), tam.height());
        if (r > 0) {
            QRadialGradient brillo(c, r);
            brillo.setColorAt(0, conAlfa(z.tarjeta, 0.55 + 0.2 * e));
            brillo.setColorAt(0.55, conAlfa(z.tarjeta, 0.1));
            brillo.setColorAt(1, conAlfa(z.tarjeta, 0));
            p.fillRect(todo, brillo);
        }
        franjaAbajo(p, tam, z.s, conAlfa(z.tarjeta, 0.4), z.tarjeta, f);
        break;
    }
    }
}

// ── Contenido ───────────────────────────────────────────────────────────────────────────────────

// La insignia del icono en el cuadrado `caja` (lado c).
void pintarIcono(QPainter& p, const Pieza& z, const QRectF& caja)
{
    const auto& icono = z.t.icono();
    if (!icono)
        return;
    const double c = caja.width();
    const double e = z.f.elevacion;
    const EstiloTarjeta estilo = z.t.estilo();
    const bool plano = z.t.iconoPlano();
    const QColor blancoC = QColor::fromRgba(blanco);
    p.save();
    // The origin goes to the center for the scale and the turn and then back to the corner, so the
    // badge turns on itself and the rest is drawn from (0, 0).
    p.translate(caja.center());
    p.scale(1 + 0.14 * z.f.rebote, 1 + 0.14 * z.f.rebote);
    // In radians: −0.1 at a bounce of 1, about −5.7°, plus a sway of ±0.05, about ±2.9°, that
    // follows the cycle.
    const double giro = -0.1 * z.f.rebote + 0.05 * e * std::sin(dosPi * z.f.ciclo);
    p.rotate(giro * 180 / std::numbers::pi);
    p.translate(-caja.width() / 2, -caja.height() / 2);
    const QRectF r(QPointF(), caja.size());
    const bool cuadrada = estilo == EstiloTarjeta::minimal;
    const auto forma = [&](const QRectF& q) {
        QPainterPath camino;
        if (cuadrada)
            camino.addRoundedRect(q, 0.28 * q.width(), 0.28 * q.width());
        else
            camino.addEllipse(q);
        return camino;
    };
    // El anillo que late detrás.
    if (z.f.ciclo > 0 && e > 0) {
        // The ring grows up to 1.55 times while it fades: halfway through the cycle it measures
        // 1.275 times the badge with an opacity of 0.275. It ends invisible, so it can start over
        // from the badge.
        const double k = 1 + 0.55 * z.f.ciclo;
        const QColor color =
            conAlfa(estilo == EstiloTarjeta::degradado ? blancoC : z.tarjeta, (1 - z.f.ciclo) * 0.55 * e);
        const double w = 0.04 * c;
        QRectF anillo(r.center() - QPointF(c * k / 2, c * k / 2), QSizeF(c * k, c * k));
        p.setPen(QPen(color, w * k));
        p.setBrush(Qt::NoBrush);
        // A pen paints half its width on each side of the path; moving the path inwards keeps the
        // stroke within the square.
        p.drawPath(forma(anillo.adjusted(w * k / 2, w * k / 2, -w * k / 2, -w * k / 2)));
    }
    if (cuadrada) {
        // With a flat icon, the fill goes from a tint of 12 % to the full card color, in step with
        // the ink, which goes from that color to white. Changing only one of the two would leave
        // the icon hard to see at one end.
        const QColor relleno = plano ? mezcla(conAlfa(z.tarjeta, 0.12), z.tarjeta, e)
                                     : mezcla(blancoC, aclararColor(z.tarjeta, 0.88), e);
        p.setPen(Qt::NoPen);
        p.setBrush(relleno);
        p.drawPath(forma(r));
        if (!plano) {
            const double w = 0.035 * c;
            p.setPen(QPen(conAlfa(z.tarjeta, 0.25 + 0.5 * e), w));
            p.setBrush(Qt::NoBrush);
            p.drawPath(forma(r.adjusted(w / 2, w / 2, -w / 2, -w / 2)));
        }
    } else {
        // A light disc with no gradient: for icons that bring their own colors, and for
        // `degradado`, whose card is already in full color.
        const bool simple = !plano || estilo == EstiloTarjeta::degradado;
        const QColor sombra =
            simple ? conAlfa(QColor::fromRgba(negro), 0.14 + 0.22 * e) : conAlfa(z.tarjeta, 0.32 + 0.22 * e);
        if (!z.vectorial)
            sombraDisco(p, r, {0, (0.06 + 0.06 * e) * c}, (0.22 + 0.3 * e) * c, sombra);
        if (simple) {
            p.setBrush(QColor::fromRgba(estilo == EstiloTarjeta::noche ? insigniaNoche : blanco));
        } else {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, aclararColor(z.tarjeta, 0.2 + 0.1 * e));
            g.setColorAt(1, z.tarjeta);
            p.setBrush(g);
        }
        p.setPen(Qt::NoPen);
        p.drawEllipse(r);
        const double w = (simple ? 0.045 : 0.07) * c;
        QColor borde;
        if (estilo == EstiloTarjeta::degradado)
            borde = conAlfa(blancoC, 0.5);
        else if (simple)
            borde = conAlfa(z.tarjeta, 0.3 + 0.4 * e);
        else
            borde = estilo == EstiloTarjeta::noche ? conAlfa(blancoC, 0.18) : blancoC;
        p.setPen(QPen(borde, w));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
    // With the icon left out, the badge is still painted whole; pintarMovimiento later puts the
    // icon in the same square.
    if (!z.sinIcono) {
        const IconoAsignado asignado = asignadoTenido(z.t, z.tarjeta, e);
        const QRectF cuadro = cuadroIcono(z.t, r);
        // With a live widget the paint goes through it, so the icon keeps its own animation;
        // without one, it is drawn still.
        if (z.icono)
            z.icono(p, asignado, cuadro);
        else
            pintarIconoQuieto(p, asignado, z.valor, cuadro, z.vectorial);
    }
    p.restore();
}

// El botón de la flecha, un círculo de diámetro b con la esquina en `origen`.
void pintarFlecha(QPainter& p, const Pieza& z, QPointF origen, double b)
{
    const double e = z.f.elevacion;
    const EstiloTarjeta estilo = z.t.estilo();
    const QColor blancoC = QColor::fromRgba(blanco);
    QColor relleno = z.tarjeta;
    QColor flecha = blancoC;
    double borde = 0;
    if (estilo == EstiloTarjeta::degradado) {
        relleno = blancoC;
        flecha = z.tarjeta;
    } else if (estilo == EstiloTarjeta::minimal) {
        // At rest the fill is transparent and the outline alone is seen; as it rises the circle
        // fills up and the arrow turns white to stand out from it.
        relleno = conAlfa(z.tarjeta, z.tarjeta.alphaF() * e);
        flecha = mezcla(z.tarjeta, blancoC, e);
        borde = 0.06 * b;
    }
    p.save();
    // The origin goes to the center of the circle, so that the bounce scales it in place; raised,
    // it also moves a tenth of its diameter to the right, 1.6 for one of 16.
    p.translate(origen + QPointF(b / 2 + 0.1 * b * e, b / 2));
    p.scale(1 + 0.1 * z.f.rebote, 1 + 0.1 * z.f.rebote);
    const QRectF r(-b / 2, -b / 2, b, b);
    // The resting circle of `minimal` has no fill, so a shadow would be seen through it.
    if (!(estilo == EstiloTarjeta::minimal && e <= 0) && !z.vectorial)
        sombraDisco(p, r, {0, 0.08 * b}, (0.25 + 0.4 * e) * b,
                    conAlfa(estilo == EstiloTarjeta::degradado ? QColor::fromRgba(negro) : z.tarjeta,
                            0.25 + 0.35 * e));
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawEllipse(r);
    if (borde > 0) {
        p.setPen(QPen(z.tarjeta, borde));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2));
    }
    QPainterPath circulo;
    circulo.addEllipse(r);
    // Keeps the chevron and its trail inside the circle when they move.
    p.setClipPath(circulo, Qt::IntersectClip);
    // Fully raised, the chevron stands between 0.12 and 0.18 of the diameter to the right: with b
    // = 16, it swings between 1.92 and 2.88.
    const double x = (0.12 * e + 0.06 * e * (0.5 + 0.5 * std::sin(dosPi * z.f.ciclo))) * b;
    // El galón redondeado hacia la derecha, trazado: su caja de `alto` es la del glifo de iconos.
    const auto dibujar = [&](double alto, double dx, QColor color) {
        // The points are given on a grid of 24: with a height of 11.2, u is about 0.467 and the
        // stroke 1.12.
        const double u = alto / 24;
        QPainterPath galon;
        galon.moveTo(dx - 2 * u, -6 * u);
        galon.lineTo(dx + 4 * u, 0);
        galon.lineTo(dx - 2 * u, 6 * u);
        p.setPen(QPen(color, 2.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(galon);
    };
    // The fainter trail goes first so that the main chevron covers it where they overlap.
    if (e > 0)
        dibujar(0.62 * b, x - 0.24 * b, conAlfa(flecha, flecha.alphaF() * 0.4 * e));
    dibujar(0.7 * b, x, flecha);
    p.restore();
}

// El subrayado: devuelve el alto que ocupa (su separación incluida).
double pintarSubrayado(QPainter& p, const Pieza& z, double x, double y, double ancho, Qt::Alignment a)
{
    const double base = z.t.estilo() == EstiloTarjeta::minimal ? 0.12 : 0;
    // With s = 100, the underline of `minimal` goes from 12 to 24 and that of the other styles
    // from 0 to 24.
    const double w = (base + (0.24 - base) * z.f.elevacion) * z.s;
    const double h = std::max(0.012 * z.s, 3.0);
    const double top = y + 0.025 * z.s;
    if (w > 0) {
        const QRectF barra(alinearEn(x, ancho, w, a), top, w, h);
        QLinearGradient g(barra.left(), 0, barra.right(), 0);
        if (z.t.estilo() == EstiloTarjeta::degradado) {
            g.setColorAt(0, QColor::fromRgba(blanco));
            g.setColorAt(1, conAlfa(QColor::fromRgba(blanco), 0.4));
        } else {
            g.setColorAt(0, z.tarjeta);
            g.setColorAt(1, aclararColor(z.tarjeta, 0.45));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(barra, h / 2, h / 2);
    }
    // Does not depend on the width of the bar: an invisible underline takes the same height, 5.5
    // with s = 100, and what comes below does not jump on raising the card.
    return 0.025 * z.s + h;
}

// El pie: la descripción a lo ancho libre y la flecha, alineadas abajo en `abajo`.
void pintarPie(QPainter& p, const Pieza& z, const Textos& tx, double x, double abajo, double ancho)
{
    const double b = 0.16 * z.s;
    const bool flecha = z.t.mostrarFlecha();
    // With s = 100 the content is 84 wide in a card of 100 and the arrow 16: the description keeps
    // 84 − 4 − 16 = 64.
    const double libre = flecha ? ancho - 0.04 * z.s - b : ancho;
    const QString descripcion = z.t.descripcion().trimmed();
    if (!descripcion.isEmpty()) {
        const QStringList ls = lineas(descripcion, tx.descripcion, libre, 3);
        const double alto = tx.altoDescripcion * static_cast<double>(ls.size());
        p.save();
        // Multiplies the current opacity, so an opacity already set on the painter is respected.
        p.setOpacity(p.opacity() * (0.86 + 0.14 * z.f.elevacion));
        // The block starts at `abajo` less its height, so fewer lines leave the gap above and not
        // below.
        pintarLineas(p, ls, tx.descripcion, tx.colorDescripcion, tx.altoDescripcion, x, abajo - alto, libre,
                     tx.alineacion);
        p.restore();
    }
    if (flecha)
        pintarFlecha(p, z, QPointF(x + ancho - b, abajo - b), b);
}

double altoPie(const Pieza& z, const Textos& tx, double ancho)
{
    // Measures, before painting, what pintarPie will take up. The size of the arrow, the free
    // width and the limit of three lines must be the same in both, or the center would overlap the
    // description.
    const double b = 0.16 * z.s;
    const bool flecha = z.t.mostrarFlecha();
    double alto = flecha ? b : 0;
    const QString descripcion = z.t.descripcion().trimmed();
    if (!descripcion.isEmpty()) {
        const double libre = flecha ? ancho - 0.04 * z.s - b : ancho;
        alto = std::max(alto, tx.altoDescripcion *
                                  static_cast<double>(lineas(descripcion, tx.descripcion, libre, 3).size()));
    }
    return alto;
}

// Líneas del título (dos como mucho, al menos una) que caben sobre el pie con su subrayado: ni la trama
// ni el SVG (que no recorta) dejan una línea partida por el borde.
int lineasQueCaben(const Pieza& z, const Textos& tx, double alto)
{
    // First takes away what pintarSubrayado will use. With s = 100 and a height of 60, 54.5
    // remain: two lines of 26.4. With a height of 50, 44.5 remain and one fits.
    const double libre = alto - 0.025 * z.s - std::max(0.012 * z.s, 3.0);
    // Avoids dividing by zero with a text of size zero.
    if (tx.altoTitulo <= 0)
        return 2;
    // Also when the space is negative one line is kept: the title is shortened, but it does not
    // disappear.
    return std::clamp(static_cast<int>(std::floor(libre / tx.altoTitulo)), 1, 2);
}

bool es3D(const ElementoTarjeta& t)
{
    return t.centro() == CentroTarjeta::modelo3d && !t.modelo3D().isEmpty();
}

// El centro en `area`, movido con la elevación y la inclinación.
void pintarCentro(QPainter& p, const Pieza& z, NodoDiagrama* centro, const QRectF& area, double crece,
                  const ContextoPintura& c)
{
    // In a low card the title and the foot may use up the height; the center is then left out.
    if (!centro || area.width() <= 0 || area.height() <= 0)
        return;
    const double e = z.f.elevacion;
    p.save();
    // The center moves with the tilt and rises a little, more than its background, so it seems to
    // stand in front of it.
    p.translate(z.f.inclinacion.x() * z.s * 0.03 * e, z.f.inclinacion.y() * z.s * 0.02 * e - 0.015 * z.s * e);
    if (!es3D(z.t)) {
        const double k = 1 + crece * e;
        // Scales around the middle of the area: with `crece` at 0.07, it ends 7 % larger without
        // shifting to a side. A 3D model keeps its size.
        p.translate(area.center());
        p.scale(k, k);
        p.translate(-area.center());
    }
    // Set before asking for transformacion(), so the node answers with the rectangle of this
    // paint; it can change with the number of title lines.
    centro->fijarRect(area);
    // Combined with the current transform; replacing it would lose the position and perspective of
    // the card.
    p.setTransform(centro->transformacion(), true);
    centro->pintar(p, c);
    p.restore();
}

void pintarContenido(QPainter& p, const Pieza& z, QSizeF tam, NodoDiagrama* centro, const ContextoPintura& c)
{
    const Textos tx = textos(z.t);
    const double s = z.s;
    const EstiloTarjeta estilo = z.t.estilo();
    const double x = 0.08 * s;
    const double ancho = tam.width() - 0.16 * s;
    double abajo = tam.height() - 0.06 * s;
    // Of the styles that come through here, these two have a stripe at the bottom, and the foot
    // has to stay above it.
    if (estilo == EstiloTarjeta::ola || estilo == EstiloTarjeta::noche)
        abajo -= altoFranja(s);
    // From here on, `y` is the cursor that goes down, and `abajo` the fixed limit from which the
    // foot goes up.
    double y = 0.06 * s;
    if (z.t.icono()) {
        const QRectF insignia = cajaInsigniaEn(z.t, tam, s);
        pintarIcono(p, z, insignia);
        y += insignia.height() + 0.05 * s;
    } else {
        y += 0.08 * s;
    }
    const QString titulo = z.t.titulo().trimmed();
    // Known before the title, because how many lines the title may have depends on the height of
    // the foot.
    const double pie = altoPie(z, tx, ancho);
    if (!titulo.isEmpty())
        y += pintarLineas(p, lineas(titulo, tx.titulo, ancho, lineasQueCaben(z, tx, abajo - pie - y)),
                          tx.titulo, tx.colorTitulo, tx.altoTitulo, x, y, ancho, tx.alineacion);
    y += pintarSubrayado(p, z, x, y, ancho, tx.alineacion);
    // The center takes what is left. In a `minimal` card of 100 × 200 with an icon, a title line
    // of 26.4 and just the arrow in the foot, y reaches 67.9 and the center goes from 71.9 with a
    // height of 194 − 16 − 4 − 71.9 = 102.1.
    pintarCentro(p, z, centro, QRectF(x, y + 0.04 * s, ancho, abajo - pie - 0.04 * s - (y + 0.04 * s)), 0.07,
                 c);
    pintarPie(p, z, tx, x, abajo, ancho);
}

void pintarContenidoFoto(QPainter& p, const Pieza& z, QSizeF tam, NodoDiagrama* centro,
                         const ContextoPintura& c)
{
    const Textos tx = textos(z.t);
    const double s = z.s;
    const QRectF foto(0, 0, tam.width(), 0.52 * tam.height());
    QLinearGradient g(foto.topLeft(), foto.bottomRight());
    g.setColorAt(0, aclararColor(z.tarjeta, 0.55));
    g.setColorAt(1, aclararColor(z.tarjeta, 0.15));
    p.fillRect(foto, g);
    p.save();
    // The center grows by up to 10 % when raised; the clip keeps it from covering the text below.
    p.setClipRect(foto, Qt::IntersectClip);
    pintarCentro(p, z, centro, foto, 0.1, c);
    p.restore();
    // The fade ends 2 below the photo, already in the fill color, so that no seam is seen. With a
    // height of 200 and s = 100, it goes from 84 to 106, and the photo ends at 104.
    const QRectF fundido(0, foto.bottom() + 2 - 0.22 * s, tam.width(), 0.22 * s);
    QLinearGradient f(0, fundido.top(), 0, fundido.bottom());
    f.setColorAt(0, conAlfa(z.base, 0));
    f.setColorAt(1, z.base);
    p.fillRect(fundido, f);
    const double lado = 0.22 * s;
    const bool icono = z.t.icono().has_value();
    // After the photo and its fade, since the badge lies over both.
    if (icono)
        pintarIcono(p, z, cajaInsigniaEn(z.t, tam, s));
    const double x = 0.08 * s;
    const double ancho = tam.width() - 0.16 * s;
    // The badge hangs 0.42 of its side below the photo, so 0.62 leaves a gap of 0.2: with a side
    // of 22 it reaches 9.24 and the title starts at 13.64.
    double y = foto.bottom() + (icono ? 0.62 * lado : 0.06 * s);
    const double abajo = tam.height() - altoFranja(s) - 0.06 * s;
    const QString titulo = z.t.titulo().trimmed();
    if (!titulo.isEmpty())
        y += pintarLineas(
            p, lineas(titulo, tx.titulo, ancho, lineasQueCaben(z, tx, abajo - altoPie(z, tx, ancho) - y)),
            tx.titulo, tx.colorTitulo, tx.altoTitulo, x, y, ancho, tx.alineacion);
    pintarSubrayado(p, z, x, y, ancho, tx.alineacion);
    pintarPie(p, z, tx, x, abajo, ancho);
}

// ── Marco ───────────────────────────────────────────────────────────────────────────────────────

struct Borde
{
    QColor color;
    double ancho = 0;
};

Borde bordeEn(const ElementoTarjeta& t, const EstiloCaja& caja, double e)
{
    const QColor tarjeta = QColor::fromRgba(t.color());
    Borde b;
    // A border set on the box wins over that of the style; raising the card still changes its
    // color and may widen it.
    if (caja.bordeAncho() > 0) {
        b = {QColor::fromRgba(caja.bordeColor()), caja.bordeAncho()};
    } else {
        switch (t.estilo()) {
        case EstiloTarjeta::minimal:
            b = {QColor::fromRgba(bordeMinimal), 1.4};
            break;
        case EstiloTarjeta::cristal:
            b = {conAlfa(QColor::fromRgba(blanco), 0.75), 1.4};
            break;
        case EstiloTarjeta::noche:
            b = {conAlfa(tarjeta, 0.35), 1.2};
            break;
        default:
            // The card color with alpha 0 rather than no color: when blending towards the raised
            // border, only the opacity changes and no other hue appears on the way.
            b = {conAlfa(tarjeta, 0), 0};
            break;
        }
    }
    if (e > 0) {
        const QColor hacia = t.estilo() == EstiloTarjeta::degradado ? conAlfa(QColor::fromRgba(blanco), 0.7)
                                                                    : conAlfa(tarjeta, 0.85);
        b.color = mezcla(b.color, hacia, e);
        // The border does not get thinner on raising: one of 1.4 stays so until e = 0.875, and
        // from there grows to 1.6.
        b.ancho = std::max(b.ancho, 1.6 * e);
    }
    return b;
}

// El cuerpo plano de la tarjeta: fondo, contenido, brillo, destello y borde, recortado a sus esquinas.
void pintarCuerpo(QPainter& p, const Pieza& z, QSizeF tam, const EstiloCaja& caja, NodoDiagrama* centro,
                  const ContextoPintura& c, const QImage* detras, double escala)
{
    // A radius beyond half the shorter side has no meaning: in a card of 100 × 200, one of 80
    // becomes 50.
    const double radio = std::clamp(caja.radio(), 0.0, std::min(tam.width(), tam.height()) / 2);
    const QRectF todo(QPointF(), tam);
    const double e = z.f.elevacion;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (radio > 0) {
        QPainterPath esquinas;
        esquinas.addRoundedRect(todo, radio, radio);
        p.setClipPath(esquinas, Qt::IntersectClip);
    } else {
        p.setClipRect(todo, Qt::IntersectClip);
    }
    pintarFondo(p, z, tam, detras, escala);
    if (z.t.estilo() == EstiloTarjeta::foto)
        pintarContenidoFoto(p, z, tam, centro, c);
    else
        pintarContenido(p, z, tam, centro, c);
    // The light and the flash are left out at rest, so the resting image does not depend on the
    // pointer.
    if (e > 0) {
        const bool oscuro = z.t.estilo() == EstiloTarjeta::degradado || z.t.estilo() == EstiloTarjeta::noche;
        const QColor luz = oscuro ? aclararColor(z.tarjeta, 0.6) : QColor::fromRgba(blanco);
        const double m = oscuro ? 0.2 : 0.34;
        const double r = 0.95 * std::min(tam.width(), tam.height());
        if (r > 0) {
            QRadialGradient g(enAlineacion(todo, z.f.luz), r);
            g.setColorAt(0, conAlfa(luz, m * e));
            g.setColorAt(1, conAlfa(luz, 0));
            p.fillRect(todo, g);
        }
        // At 0 the flash has not started and at 1, where faseEn leaves it, it has ended; neither
        // needs painting.
        const double t = z.f.barrido;
        if (t > 0 && t < 1) {
            const double w = tam.width();
            const double h = tam.height();
            p.save();
            // The band is 0.45·w wide and starts just off the left side. The shear moves its lower
            // end about 0.48·h to the left, so the path has an extra 0.6·h: without it, a tall
            // card would still show the band at the end.
            p.translate(-0.45 * w + (1.9 * w + 0.6 * h) * t, 0);
            p.shear(std::tan(-0.45), 0);
            const QRectF banda(0, 0, 0.45 * w, h);
            QLinearGradient g2(banda.left(), 0, banda.right(), 0);
            g2.setColorAt(0, conAlfa(QColor::fromRgba(blanco), 0));
            // The sine makes the flash appear and fade: nothing at both ends and 0.38 at the
            // middle of the sweep.
            g2.setColorAt(0.5, conAlfa(QColor::fromRgba(blanco), 0.38 * std::sin(std::numbers::pi * t)));
            g2.setColorAt(1, conAlfa(QColor::fromRgba(blanco), 0));
            p.fillRect(banda, g2);
            p.restore();
        }
    }
    // The border goes last, over the content and the light.
    const Borde b = bordeEn(z.t, caja, e);
    if (b.ancho > 0 && b.color.alphaF() > 0) {
        const double w = b.ancho;
        p.setPen(QPen(b.color, w));
        p.setBrush(Qt::NoBrush);
        // The path runs half a border inside the edge, so its radius shrinks as much: with 16 and
        // a border of 1.4, 15.3. With the same radius the corners would not run parallel to the
        // clip.
        const double r = std::max(0.0, radio - w / 2);
        p.drawRoundedRect(todo.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
    }
    p.restore();
}

} // namespace TarjetaDiagramaInterno

QColor aclararColor(QColor color, double t)
{
    // White is opaque, so a translucent color also becomes more opaque: alpha 0.5 with t = 0.2
    // gives 0.6. The same happens in oscurecerColor.
    return TarjetaDiagramaInterno::mezcla(color, QColor::fromRgba(TarjetaDiagramaInterno::blanco), t);
}

QColor oscurecerColor(QColor color, double t)
{
    return TarjetaDiagramaInterno::mezcla(color, QColor::fromRgba(TarjetaDiagramaInterno::negro), t);
}

QTransform movimientoTarjeta(const FaseTarjeta& fase, QSizeF tamano, double s)
{
    const double e = fase.elevacion;
    // The exact identity at rest; the painting code relies on the same comparison to skip the
    // perspective.
    if (e == 0)
        return {};
    // The perspective is relative to the size of the card, so a large one does not look more
    // distorted than a small one; the 1e-9 avoids dividing by zero. With a height of 200 and s =
    // 100, k = 0.0018.
    const double k = 0.36 / std::max({s, tamano.height(), 1e-9});
    // Angles in radians: at most 0.13 on x, about 7.4°, and 0.15 on y, about 8.6°. The sign brings
    // the side under the pointer nearer: at a full tilt, a point 50 to the right of the center is
    // drawn about 1.4 % farther out.
    const double a = -fase.inclinacion.y() * 0.13 * e;
    const double b = fase.inclinacion.x() * 0.15 * e;
    const double sube = -0.04 * s * e;
    // Girar sobre y, luego sobre x, subir y proyectar (w = 1 + k·z), con el plano z = 0.
    const QTransform m(std::cos(b), std::sin(a) * std::sin(b), -k * std::sin(b) * std::cos(a), 0, std::cos(a),
                       k * std::sin(a), 0, sube, 1);
    const QPointF c(tamano.width() / 2, tamano.height() / 2);
    // Turns around the middle of the card; without the two translations it would hinge on its
    // upper left corner.
    return QTransform::fromTranslate(-c.x(), -c.y()) * m * QTransform::fromTranslate(c.x(), c.y());
}

TarjetaDiagrama::TarjetaDiagrama(QRectF rect, Entradas entradas, const ContextoDiagrama& contexto,
                                 qint64 ahoraMs)
    : NodoDiagrama(rect), _tarjeta(entradas.tarjeta), _actual(entradas.tarjeta),
      _entradas(std::move(entradas)), _contexto(&contexto)
{
    // Decided here once: a card that is not animable ignores the pointer and stays in the resting
    // phase. `siempreAnimada` overrides the static media of the context, but not a card that asks
    // for no animation.
    _animable = _entradas.interactiva && _tarjeta->animarAlPasar() &&
                (_entradas.siempreAnimada || !contexto.mediosEstaticos);
    // The order matters: leer sets the card with its states and the value, revisarIcono reads
    // both, and revisarAparte looks at the icon already created.
    leer(contexto, ahoraMs);
    revisarCentro(contexto);
    if (_actual->icono())
        revisarIcono(TarjetaDiagramaInterno::asignadoTenido(*_actual, QColor::fromRgba(_actual->color()), 0),
                     ahoraMs);
    revisarAparte();
}

TarjetaDiagrama::~TarjetaDiagrama() = default;

double TarjetaDiagrama::unidad() const
{
    // For 100 × 200 it is min(100, 124) = 100; for 300 × 200, 124. A negative size gives 0.
    return std::max(0.0, std::min(_rect.width(), 0.62 * _rect.height()));
}

void TarjetaDiagrama::leer(const ContextoDiagrama& contexto, qint64)
{
    // States are applied to the card of the document, not to the previous result, so a state that
    // no longer holds leaves no trace.
    const ResultadoEstados r = aplicarEstados(_tarjeta, contexto.valor);
    _actual = std::static_pointer_cast<const ElementoTarjeta>(r.elemento);
    _firmaEstados = r.aplicados;
    // Cleared first, so that a card without a source for its icon does not keep an old value.
    _valor.reset();
    if (_tarjeta->icono() && _tarjeta->icono()->fuente() && contexto.valor)
        _valor = contexto.valor(*_tarjeta->icono()->fuente());
}

void TarjetaDiagrama::revisarCentro(const ContextoDiagrama& contexto)
{
    const ElementoTarjeta& t = *_tarjeta;
    const bool foto = t.estilo() == EstiloTarjeta::foto;
    const auto& v = t.vista3D();
    // Gathers what the center depends on, joined by a separator so that neighboring texts do not
    // run together. It reads `_tarjeta`, so the states do not rebuild the center.
    const QString clave = QStringList{QString::number(static_cast<int>(t.centro())),
                                      t.imagen(),
                                      QString::number(static_cast<int>(t.ajuste())),
                                      t.modelo3D(),
                                      t.autoRotar() ? QStringLiteral("1") : QStringLiteral("0"),
                                      foto ? QStringLiteral("1") : QStringLiteral("0"),
                                      v ? v->orbita() : QString(),
                                      v ? v->objetivo() : QString(),
                                      v ? v->campo() : QString()}
                              .join(QChar(0x1F));
    // The counter covers the card with no center: `_centro` is null there too, but the decision
    // has already been taken.
    if (clave == _claveCentro && (_centro || _centrosConstruidos > 0))
        return;
    _claveCentro = clave;
    _centro.reset();
    if (!_contextoCentro) {
        // The center gets a copy of the context without interaction, so buttons and routes do not
        // react inside a card. The card owns the copy because the center is updated with it later
        // on.
        _contextoCentro = std::make_unique<ContextoDiagrama>(contexto);
        _contextoCentro->interactivo = false;
        _contextoCentro->alPulsarBoton = nullptr;
        _contextoCentro->abrirRecorrido = nullptr;
    }
    if (TarjetaDiagramaInterno::es3D(t)) {
        Modelo3DDiagrama::Entradas e;
        e.elemento = t.elemento3D();
        _centro = std::make_unique<Modelo3DDiagrama>(QRectF(), std::move(e), *_contextoCentro);
    } else if (t.centro() == CentroTarjeta::imagen && !t.imagen().isEmpty()) {
        // A photo fills its area: an image set to fit inside would leave empty bands, so it is
        // cropped instead.
        const AjusteImagen ajuste =
            foto && t.ajuste() == AjusteImagen::contener ? AjusteImagen::cubrir : t.ajuste();
        _centro = std::make_unique<MedioDiagrama>(QRectF(), t.imagen(), ajuste, CalidadFiltro::media, nullptr,
                                                  1.0, *_contextoCentro);
    }
    ++_centrosConstruidos;
}

QPointF TarjetaDiagrama::objetivoDe(QPointF punto) const
{
    const double w = _rect.width();
    const double h = _rect.height();
    // From −1 at the left or upper edge to 1 at the opposite one: with a width of 100, x = 75
    // gives 0.5. It divides by the size, so the callers first check that it is not zero.
    return {std::clamp(2 * punto.x() / w - 1, -1.0, 1.0), std::clamp(2 * punto.y() / h - 1, -1.0, 1.0)};
}

void TarjetaDiagrama::arrancarReloj(qint64 ahoraMs) const
{
    // A running clock is not restarted: putting its start and last time back would lose the step
    // between two frames.
    if (_estado.reloj)
        return;
    _estado.reloj = true;
    _estado.relojInicio = ahoraMs;
    _estado.ultimo = 0;
}

double TarjetaDiagrama::hoverEn(qint64 ahoraMs) const
{
    const Estado& s = _estado;
    // With no movement under way, the progress is the value stored when the last one ended.
    if (s.hoverSentido == 0)
        return s.hoverDesde;
    const double dur = static_cast<double>(s.hoverSentido > 0 ? subidaMs : bajadaMs);
    // Linear progress; the curve is applied in faseEn. It starts from where it was: leaving at
    // 0.5, the descent takes half of bajadaMs instead of jumping to 1 first.
    return std::clamp(s.hoverDesde + s.hoverSentido * static_cast<double>(ahoraMs - s.hoverInicio) / dur, 0.0,
                      1.0);
}

void TarjetaDiagrama::avanzarA(qint64 ahoraMs) const
{
    Estado& s = _estado;
    if (!s.sinHora.empty()) {
        // The queue is emptied before replaying it, because entrar, mover and salir call avanzarA
        // in turn: with events still in it, they would be replayed without end.
        auto eventos = std::move(s.sinHora);
        s.sinHora.clear();
        auto* yo = const_cast<TarjetaDiagrama*>(this);
        for (const auto& ev : eventos) {
            // A point is an entry if the pointer was outside and a move if it was inside; an empty
            // event is the exit.
            if (ev && !s.encima)
                yo->entrar(*ev, ahoraMs);
            else if (ev)
                yo->mover(*ev, ahoraMs);
            else
                yo->salir(ahoraMs);
        }
    }
    // Fin de la subida o de la bajada; al bajar del todo, el bucle se para a cero.
    if (s.hoverSentido != 0) {
        const double h = hoverEn(ahoraMs);
        if ((s.hoverSentido > 0 && h >= 1) || (s.hoverSentido < 0 && h <= 0)) {
            s.hoverDesde = h;
            s.hoverSentido = 0;
            // The loop goes on during the descent, so its motion fades out with the elevation
            // instead of freezing at once.
            if (h <= 0)
                s.bucle = false;
        }
    }
    // Painting and queries share this state and may ask with different times; an earlier one does
    // not move the smoothing backwards.
    if (s.reloj && ahoraMs >= s.ultimoMs) {
        const double t = static_cast<double>(ahoraMs - s.relojInicio) / 1000.0;
        // At most 50 ms per step: after a pause of 2 s, the tilt advances about 36 % of what is
        // missing, as in one long frame, instead of jumping to the target.
        const double dt = std::clamp(t - s.ultimo, 0.0, 0.05);
        s.ultimo = t;
        s.ultimoMs = ahoraMs;
        // Exponential approach: the share covered depends on the time and not on the number of
        // frames. A step of 16 ms covers about 13 % of what is left.
        s.suave += (s.objetivo - s.suave) * (1 - std::exp(-9 * dt));
        const QPointF falta = s.objetivo - s.suave;
        if (std::hypot(falta.x(), falta.y()) < 0.002) {
            // Asentado: sin más fotogramas hasta que el puntero se mueva.
            s.suave = s.objetivo;
            s.reloj = false;
        }
    }
}

void TarjetaDiagrama::entrar(QPointF punto, qint64 ahoraMs)
{
    if (!_animable)
        return;
    // First brings the state up to this instant, so that the new movement starts from what is true
    // now.
    avanzarA(ahoraMs);
    Estado& s = _estado;
    s.encima = true;
    if (_rect.width() > 0 && _rect.height() > 0)
        s.objetivo = objetivoDe(punto);
    arrancarReloj(ahoraMs);
    // Read before changing the start and the direction, since hoverEn calculates with both; in the
    // other order the elevation would jump.
    s.hoverDesde = hoverEn(ahoraMs);
    s.hoverInicio = ahoraMs;
    s.hoverSentido = 1;
    s.haciaDelante = true;
    if (!TarjetaDiagramaInterno::movimientoReducido()) {
        s.destelloInicio = ahoraMs;
        // Coming back before the card has gone down finds the loop running and leaves it so,
        // without a jump in the cycle.
        if (!s.bucle) {
            s.bucle = true;
            s.bucleDesde = 0;
            s.bucleInicio = ahoraMs;
        }
    }
}

void TarjetaDiagrama::mover(QPointF punto, qint64 ahoraMs)
{
    if (!_animable)
        return;
    avanzarA(ahoraMs);
    if (_rect.width() > 0 && _rect.height() > 0)
        _estado.objetivo = objetivoDe(punto);
    // The clock stops when the tilt settles, so a move has to start it again.
    arrancarReloj(ahoraMs);
}

void TarjetaDiagrama::salir(qint64 ahoraMs)
{
    // An exit without an entry is ignored; otherwise it would start a descent from a card at rest.
    if (!_animable || !_estado.encima)
        return;
    avanzarA(ahoraMs);
    Estado& s = _estado;
    s.encima = false;
    s.hoverDesde = hoverEn(ahoraMs);
    s.hoverInicio = ahoraMs;
    s.hoverSentido = -1;
    s.haciaDelante = false;
    // The target goes back to the center, so the card straightens up while it goes down.
    s.objetivo = QPointF();
    arrancarReloj(ahoraMs);
}

void TarjetaDiagrama::alPasar(std::optional<QPointF> local)
{
    if (!_animable)
        return;
    // The event comes without a time, so it waits here until avanzarA receives one; animado
    // answers yes meanwhile, which asks for that frame.
    _estado.sinHora.push_back(local);
}

FaseTarjeta TarjetaDiagrama::faseEn(qint64 ahoraMs) const
{
    if (!_animable)
        return {};
    // Asking for the phase also advances the state, which is why the state can change in a const
    // method.
    avanzarA(ahoraMs);
    const Estado& s = _estado;
    const double h = hoverEn(ahoraMs);
    FaseTarjeta f;
    f.elevacion = TarjetaDiagramaInterno::curvaElevacion()(h);
    // Sin elevación nada de lo demás se ve: es la fase de reposo.
    if (f.elevacion == 0)
        return {};
    // The bounce belongs to the entry; on the way down it follows the elevation, so badge and
    // arrow return without overshooting.
    f.rebote = s.haciaDelante ? TarjetaDiagramaInterno::curvaRebote()(h) : f.elevacion;
    if (_tarjeta->efecto() == EfectoTarjeta::inclinar && !TarjetaDiagramaInterno::movimientoReducido())
        f.inclinacion = s.suave;
    // The light follows the pointer also in cards that do not tilt.
    f.luz = s.suave;
    // The remainder keeps the cycle in [0, 1): after two and a half turns it is 0.5.
    if (s.bucle)
        f.ciclo = std::fmod(s.bucleDesde + static_cast<double>(ahoraMs - s.bucleInicio) / bucleMs, 1.0);
    if (s.destelloInicio)
        f.barrido = std::clamp(static_cast<double>(ahoraMs - *s.destelloInicio) / destelloMs, 0.0, 1.0);
    return f;
}

bool TarjetaDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _contexto = &contexto;
    // Kept before leer, which overwrites both, to be able to tell at the end whether anything
    // changed.
    const quint64 antes = _firmaEstados;
    const std::optional<double> valorAntes = _valor;
    leer(contexto, ahoraMs);
    const bool centro = _centro && _centro->actualizar(*_contextoCentro, ahoraMs);
    bool icono = false;
    if (_actual->icono()) {
        const quint64 firma = _firmaIcono;
        revisarIcono(TarjetaDiagramaInterno::asignadoTenido(*_actual, QColor::fromRgba(_actual->color()), 0),
                     ahoraMs);
        // The update goes on the left of the `||` so that it runs even when the signature has
        // already changed. `_icono` exists here: revisarIcono has just created it if it was
        // missing.
        icono = _icono->actualizar(contexto, ahoraMs) || firma != _firmaIcono;
    } else if (_icono) {
        // A state may remove the icon; its widget goes too, and that counts as a change.
        _icono.reset();
        icono = true;
    }
    const bool aparte = _iconoAparte;
    revisarAparte();
    // El icono entra en la capa en movimiento o sale de ella: la escena vuelve a clasificar.
    if (aparte != _iconoAparte && contexto.repintar)
        contexto.repintar();
    return centro || icono || antes != _firmaEstados || valorAntes != _valor;
}

bool TarjetaDiagrama::vivo() const
{
    return _animable || (_tarjeta->icono() && _tarjeta->icono()->fuente() && _contexto->valor) ||
           (_centro && _centro->vivo());
}

bool TarjetaDiagrama::vivoEnReposo() const
{
    // What can change without a pointer. It is vivo without `_animable`, so an animable card with
    // nothing else alive can rest.
    return (_tarjeta->icono() && _tarjeta->icono()->fuente() && _contexto->valor) ||
           (_centro && _centro->vivo());
}

bool TarjetaDiagrama::despierto(qint64 ahoraMs) const
{
    // Hasta que se pinte el fotograma de reposo.
    return _animable && (_estado.encima || !(_pintada == FaseTarjeta{}) || animado(ahoraMs));
}

bool TarjetaDiagrama::animado(qint64 ahoraMs) const
{
    // Events without a time need a frame, even if nothing moves yet.
    if (!_estado.sinHora.empty())
        return true;
    if (_centro && _centro->animado(ahoraMs))
        return true;
    if (!_animable)
        return false;
    // Also true when the movement has just ended: the last phase painted is not that of rest, and
    // one more frame is needed to leave it right.
    if (faseEn(ahoraMs) != _pintada)
        return true;
    const Estado& s = _estado;
    const bool destello = s.destelloInicio && ahoraMs - *s.destelloInicio < destelloMs;
    return s.hoverSentido != 0 || s.bucle || destello || s.reloj;
}

void TarjetaDiagrama::olvidarCaches()
{
    _reposo = {};
    _cuerpo = QImage();
    for (auto& m : _mascaras)
        m = QImage();
    _detras = QImage();
    // The signatures are built with the lowest bit set, so 0 matches none and forces a new copy.
    _firmaDetras = 0;
    if (_centro)
        _centro->olvidarCaches();
}

QRectF TarjetaDiagrama::areaConSombras(QSizeF tamano, double elevacion) const
{
    using namespace TarjetaDiagramaInterno;
    QRectF r(QPointF(), tamano);
    const double sombra = _actual->caja().sombra();
    // The same unit as unidad(), but for the size received, which need not be that of the node.
    const double s = std::max(0.0, std::min(tamano.width(), 0.62 * tamano.height()));
    if (sombra > 0) {
        // The radius goes from 3 to 8 times the shadow, like the two masks. At rest with a shadow
        // of 4, the deviation is about 7.43 and the margin 24; below, the drop of 4 is added and
        // makes 28.
        const double m = margenDe(sigmaDe((3 + 5 * elevacion) * sombra));
        const double baja = sombra * (1 + 1.8 * elevacion);
        // The raised shadow moves against the tilt, so the area makes room for it on both sides.
        const double lado = s * 0.04 * elevacion;
        r = r.united(
            QRectF(QPointF(), tamano)
                .adjusted(-m - lado, -m - 0.02 * s * elevacion, m + lado, m + baja + 0.02 * s * elevacion));
    }
    // The colored halo appears only when raised and does not depend on the shadow of the box.
    if (elevacion > 0) {
        const double m = margenDe(sigmaDe(0.16 * s));
        r = r.united(QRectF(QPointF(), tamano).adjusted(-m, -m, m, m + 0.06 * s));
    }
    return r;
}

QRectF TarjetaDiagrama::areaFueraDeCaja(QSizeF tamano) const
{
    if (!_animable)
        return areaConSombras(tamano, 0);
    // Inclinada y levantada: la perspectiva la agranda algo y sube 0.04·s.
    const double s = std::max(0.0, std::min(tamano.width(), 0.62 * tamano.height()));
    const double m = 0.05 * std::max(tamano.width(), tamano.height()) + 0.04 * s;
    // Calculated at full elevation, the largest case, so the area holds for the whole animation. A
    // card of 100 × 200 gets another 0.05 · 200 + 4 = 14 on each side.
    return areaConSombras(tamano, 1).adjusted(-m, -m, m, m);
}

const QImage& TarjetaDiagrama::mascara(int cual, double escala)
{
    using namespace TarjetaDiagramaInterno;
    const QSizeF tam = _rect.size();
    const double s = unidad();
    const EstiloCaja& caja = _actual->caja();
    const double sombra = caja.sombra();
    double sigma = 0;
    double encoge = 0;
    QColor color = QColor::fromRgba(negro);
    // Mask 0 is the resting shadow, 1 the raised one, and 2 the halo, somewhat smaller than the
    // card and in its color.
    if (cual == 0) {
        sigma = sigmaDe(3 * sombra);
    } else if (cual == 1) {
        sigma = sigmaDe(8 * sombra);
    } else {
        sigma = sigmaDe(0.16 * s);
        encoge = 0.03 * s;
        color = QColor::fromRgba(_tarjeta->color());
        // Opaque: the strength of the halo is set when it is painted, not in the mask.
        color.setAlpha(255);
    }
    const double radio = std::clamp(caja.radio(), 0.0, std::min(tam.width(), tam.height()) / 2);
    // Covers what shapes the mask, so it is blurred again only when one of these changes. Anything
    // new that alters the drawing has to be added here too.
    const quint64 firma =
        qHashMulti(0, tam.width(), tam.height(), radio, sigma, encoge, escala, color.rgba()) | 1u;
    QImage& m = _mascaras[cual];
    if (!m.isNull() && _firmaMascaras[cual] == firma)
        return m;
    const double margen = margenDe(sigma);
    // The extra pixel makes up for the rounding of the size, which could otherwise cut the edge of
    // the blur.
    m = QImage((QSizeF(tam.width() + 2 * margen, tam.height() + 2 * margen) * escala).toSize() + QSize(1, 1),
               QImage::Format_ARGB32_Premultiplied);
    m.fill(Qt::transparent);
    {
        QPainter q(&m);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(escala, escala);
        // After the scale, because this margin is in units of the card; the one in pintarCristal
        // is in pixels and goes before.
        q.translate(margen, margen);
        QPainterPath forma;
        const QRectF r = QRectF(QPointF(), tam).adjusted(encoge, encoge, -encoge, -encoge);
        const double rr = std::max(0.0, radio - encoge);
        forma.addRoundedRect(r, rr, rr);
        q.fillPath(forma, color);
    }
    // The blur works in pixels, so the deviation is multiplied by the scale.
    m = Desenfoque::aplicar(m, sigma * escala);
    _firmaMascaras[cual] = firma;
    return m;
}

void TarjetaDiagrama::pintarEnFase(QPainter& p, const FaseTarjeta& fase, const ContextoPintura& c,
                                   const QImage* capaDetras)
{
    // If the icon is painted in the movement layer and this pass excludes movement, it is left out
    // here; painting it in both would show it twice.
    pintarFase(p, fase, c, capaDetras, !(c.sinMovimiento && _iconoAparte));
}

void TarjetaDiagrama::pintarFase(QPainter& p, const FaseTarjeta& fase, const ContextoPintura& c,
                                 const QImage* capaDetras, bool conIcono)
{
    using namespace TarjetaDiagramaInterno;
    const QSizeF tam = _rect.size();
    if (tam.width() <= 0 || tam.height() <= 0)
        return;
    const double s = unidad();
    const double e = fase.elevacion;
    const EstiloCaja& caja = _actual->caja();
    const QColor base = caja.relleno() ? QColor::fromRgba(*caja.relleno()) : QColor::fromRgba(blanco);
    Pieza z{*_actual, QColor::fromRgba(_actual->color()), base, s, fase, _valor, c.vectorial()};
    z.sinIcono = !conIcono;
    // The function keeps references to this call's context, so it is valid only while this
    // painting lasts.
    if (_icono)
        z.icono = [this, &c](QPainter& q, const IconoAsignado& asignado, const QRectF& cuadro) {
            pintarIconoVivo(q, asignado, cuadro, c);
        };
    p.save();
    // Applied before the shadow, so that shadow, halo and body tilt together.
    if (e != 0)
        p.setTransform(movimientoTarjeta(fase, tam, s), true);
    // Read with the perspective already applied. The lower limit of 0.25 keeps the intermediate
    // images from shrinking to nothing when the view is far away.
    const double escala = std::max(0.25, escalaDe(p.deviceTransform()));
    const double sombra = caja.sombra();
    if (sombra > 0) {
        // The shadow moves against the tilt and drops as the card rises: one of 4 goes from 4 to
        // 11.2 below it.
        const QPointF d(-fase.inclinacion.x() * s * 0.04 * e,
                        sombra * (1 + 1.8 * e) - fase.inclinacion.y() * s * 0.02 * e);
        const double alfa = 0.12 + 0.06 * e;
        if (c.vectorial()) {
            // The vector output has no blurred image: a flat silhouette at half the opacity stands
            // in for the shadow.
            QPainterPath forma;
            forma.addRoundedRect(QRectF(d, tam), caja.radio(), caja.radio());
            p.fillPath(forma, conAlfa(QColor::fromRgba(negro), alfa / 2));
        } else {
            // Las dos sombras horneadas (reposo y encima), fundidas por la elevación.
            for (int i = 0; i < 2; ++i) {
                // The weights add up to 1: at an elevation of 0.25, 0.75 of the resting shadow and
                // 0.25 of the raised one. So the animation blends two masks instead of blurring
                // one for each elevation.
                const double peso = i == 0 ? 1 - e : e;
                if (peso <= 0)
                    continue;
                // Has to give the same margin as inside mascara; a different one would stretch the
                // mask over the wrong rectangle.
                const double m = margenDe(sigmaDe((i == 0 ? 3 : 8) * sombra));
                p.save();
                p.setOpacity(p.opacity() * alfa * peso);
                p.drawImage(QRectF(d - QPointF(m, m), tam + QSizeF(2 * m, 2 * m)), mascara(i, escala));
                p.restore();
            }
        }
    }
    if (e > 0 && !c.vectorial() && s > 0) {
        const double m = margenDe(sigmaDe(0.16 * s));
        p.save();
        p.setOpacity(p.opacity() * 0.38 * e);
        p.drawImage(QRectF(QPointF(-m, 0.06 * s * e - m), tam + QSizeF(2 * m, 2 * m)), mascara(2, escala));
        p.restore();
    }
    if (e != 0 && !c.vectorial()) {
        // Con perspectiva, el cuerpo se pinta plano en una imagen y se proyecta entero.
        const QSize px = (tam * escala).toSize().expandedTo(QSize(1, 1));
        // The image is reused between frames while its size stays the same, so it has to be
        // cleared before painting.
        if (_cuerpo.size() != px)
            _cuerpo = QImage(px, QImage::Format_ARGB32_Premultiplied);
        _cuerpo.fill(Qt::transparent);
        {
            // Lo que el centro ponga sobre el lienzo va donde la imagen se proyecta, no en su origen.
            ContextoPintura enImagen = c;
            // From pixels of the image to units of the card, then through the perspective, then to
            // the canvas. With 200 pixels for a width of 100, the first step scales by 0.5.
            enImagen.haciaLienzo =
                QTransform::fromScale(tam.width() / px.width(), tam.height() / px.height()) * p.transform() *
                c.haciaLienzo;
            QPainter q(&_cuerpo);
            q.scale(escala, escala);
            pintarCuerpo(q, z, tam, caja, _centro.get(), enImagen, capaDetras, escala);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(), tam), _cuerpo);
    } else {
        // At rest, or in vector output, no projection is needed and the body goes straight to the
        // painter.
        pintarCuerpo(p, z, tam, caja, _centro.get(), c, capaDetras, escala);
    }
    p.restore();
}

quint64 TarjetaDiagrama::firmaReposo(double escala, const QRect& dispositivo, const QImage* detras) const
{
    // An image that finishes loading, or fails, changes the drawing without changing the card, so
    // it takes part in the signature.
    const auto* medio = dynamic_cast<const MedioDiagrama*>(_centro.get());
    // The position on the device counts only for the glass, whose backdrop depends on where it
    // stands; the other cards can move without their image being remade.
    const std::size_t h = qHashMulti(0, _rect.width(), _rect.height(), escala, _firmaEstados, _iconoAparte,
                                     _valor.has_value(), _valor.value_or(0), medio && medio->cargado(),
                                     medio && medio->fallido(), detras ? detras->cacheKey() : 0,
                                     detras ? dispositivo.x() : 0, detras ? dispositivo.y() : 0);
    return static_cast<quint64>(h) | 1u;
}

void TarjetaDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace TarjetaDiagramaInterno;
    const FaseTarjeta fase = faseEn(c.tiempoMs);
    // Noted even if the size leaves nothing to paint; otherwise animado would keep seeing a phase
    // still to be painted.
    _pintada = fase;
    const QSizeF tam = _rect.size();
    if (tam.width() <= 0 || tam.height() <= 0)
        return;
    // Lo de detrás del cristal: la capa de fondo de la escena o, al hacerla, lo ya pintado en ella.
    const QImage* detras = nullptr;
    QRect dispositivo;
    if (_actual->estilo() == EstiloTarjeta::cristal && !c.vectorial()) {
        const QImage* capa = c.capaFondo;
        if (!capa && c.sinCaches)
            capa = dynamic_cast<const QImage*>(p.device());
        dispositivo = p.deviceTransform().mapRect(QRectF(QPointF(), tam)).toAlignedRect();
        if (capa && !capa->isNull()) {
            const quint64 firma = qHashMulti(0, capa->cacheKey(), dispositivo.x(), dispositivo.y(),
                                             dispositivo.width(), dispositivo.height()) |
                                  1u;
            // The copy is repeated if the background or the place changes, and also whenever the
            // source is the image being painted, whose content changes along the way.
            if (_firmaDetras != firma || capa != c.capaFondo) {
                // Con margen: el desenfoque del borde lleva lo que hay justo fuera de la tarjeta.
                const int m = static_cast<int>(margenDe(18 * escalaDe(p.deviceTransform())));
                _detras = capa->copy(dispositivo.adjusted(-m, -m, m, m));
                // A copy taken from the target itself leaves no signature, so it is not reused in
                // another frame.
                _firmaDetras = capa == c.capaFondo ? firma : 0;
            }
            detras = &_detras;
        }
    }
    // A moving center would freeze inside the resting image; a 3D model goes this way too, even
    // when it is still.
    const bool conCentroVivo = (_centro && _centro->animado(c.tiempoMs)) ||
                               dynamic_cast<const Modelo3DDiagrama*>(_centro.get()) != nullptr;
    if (c.directo() || fase.elevacion != 0 || conCentroVivo) {
        _pendiente = false;
        pintarEnFase(p, fase, c, detras);
        return;
    }
    // En reposo, la imagen de la tarjeta con su sombra a la escala del dispositivo.
    const QTransform t = p.transform();
    const double escala = escalaDe(t);
    // The signature uses the background of the scene and not the copy in `_detras`, so an
    // unchanged background keeps the resting image.
    const quint64 firma = firmaReposo(escala, dispositivo, detras ? c.capaFondo : nullptr);
    const bool valida = !_reposo.imagen.isNull() && _reposo.firma == firma;
    // With no budget left, an outdated image is still shown and the renewal remains pending. If
    // there is no image at all it is made anyway, because there is nothing to show instead.
    if (!valida && !(_reposo.imagen.isNull() || !c.presupuesto || c.presupuesto->queda())) {
        _pendiente = true;
    } else if (!valida) {
        QElapsedTimer reloj;
        reloj.start();
        const QRectF area = areaConSombras(tam, 0);
        // The two extra pixels absorb the rounding, so the edge of the shadow is not cut.
        const QSize px(static_cast<int>(std::ceil(area.width() * escala)) + 2,
                       static_cast<int>(std::ceil(area.height() * escala)) + 2);
        if (_reposo.imagen.size() != px)
            _reposo.imagen = QImage(px, QImage::Format_ARGB32_Premultiplied);
        _reposo.imagen.fill(Qt::transparent);
        {
            QPainter q(&_reposo.imagen);
            q.scale(escala, escala);
            q.translate(-area.topLeft());
            // An icon that moves by itself stays out of this image, which would otherwise have to
            // be remade at each step of it.
            pintarFase(q, fase, c, detras, !_iconoAparte);
        }
        _reposo.firma = firma;
        // Scale and origin are kept with the image, because it may be shown later at another scale
        // while it waits to be remade. The origin is usually negative: the shadow starts outside
        // the box.
        _reposo.escala = escala;
        _reposo.origen = area.topLeft();
        _pendiente = false;
        // Charges the time of this image to the shared budget, so the next cards know how much
        // remains.
        if (c.presupuesto)
            c.presupuesto->gastadoNs += reloj.nsecsElapsed();
    }
    // Without rotation and at the same scale, one pixel of the image is one of the device, and it
    // can be copied without smoothing.
    if (t.type() <= QTransform::TxScale && std::abs(_reposo.escala - escala) < 1e-9) {
        // En una posición redondeada del dispositivo: desplazar la vista no la rehace.
        const QPointF esquina = t.map(_reposo.origen);
        p.save();
        p.resetTransform();
        p.drawImage(QPointF(std::round(esquina.x()), std::round(esquina.y())), _reposo.imagen);
        p.restore();
    } else {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(_reposo.origen);
        // Undoes the scale of the image: one made at 2 is drawn at 0.5, and the current transform
        // then gives it its real size.
        p.scale(1 / _reposo.escala, 1 / _reposo.escala);
        p.drawImage(QPointF(), _reposo.imagen);
        p.restore();
    }
    // La caché no lleva el icono que se mueve solo: va encima, salvo que la escena lo pinte aparte.
    if (!c.sinMovimiento)
        pintarMovimiento(p, c);
}

bool TarjetaDiagrama::iconoAparte() const
{
    return _iconoAparte;
}

QRectF TarjetaDiagrama::cajaInsignia() const
{
    return _actual->icono() ? TarjetaDiagramaInterno::cajaInsigniaEn(*_actual, _rect.size(), unidad())
                            : QRectF();
}

void TarjetaDiagrama::revisarIcono(const IconoAsignado& asignado, qint64 ahoraMs)
{
    // Without an icon the signature also goes back to 0, which no real one equals, so a later icon
    // is taken as new.
    if (!_actual->icono()) {
        _icono.reset();
        _firmaIcono = 0;
        return;
    }
    // Includes the color because the ink can change with the elevation while the card and its
    // value stay the same.
    const std::size_t h =
        qHashMulti(0, reinterpret_cast<quintptr>(_actual.get()), _firmaEstados, asignado.color().has_value(),
                   asignado.color().value_or(0), _valor.has_value(), _valor.value_or(0));
    const quint64 firma = static_cast<quint64>(h) | 1u;
    // An existing widget receives the new assignment instead of being replaced, so it can go from
    // the variant on show to the new one.
    if (!_icono)
        _icono = std::make_unique<IconoAsignadoWidget>(asignado, _valor, std::nullopt,
                                                       _contexto->mediosEstaticos, ahoraMs);
    else if (firma != _firmaIcono)
        _icono->fijar(asignado, _valor, ahoraMs);
    _firmaIcono = firma;
}

void TarjetaDiagrama::revisarAparte()
{
    const IconoVivo* v = _icono ? _icono->vista() : nullptr;
    // Con un valor que elige la variante, un cambio de valor la funde en la nueva (un morfo).
    const bool conMorfo = _actual->icono() && _actual->icono()->fuente() && _contexto->valor;
    // It goes apart if it can move: its view is not still, motion is not reduced, and it either
    // moves already or can change with a value.
    _iconoAparte =
        v && !v->entrada().quieta && !TarjetaDiagramaInterno::movimientoReducido() && (v->vivo() || conMorfo);
}

void TarjetaDiagrama::pintarIconoVivo(QPainter& p, const IconoAsignado& asignado, const QRectF& cuadro,
                                      const ContextoPintura& c)
{
    // Checked on painting as well, because the ink of `minimal` changes from one frame to the next
    // without going through actualizar.
    revisarIcono(asignado, c.tiempoMs);
    if (!_icono)
        return;
    _icono->fijarRect(cuadro);
    p.save();
    // Combined with the current transform, since the icon is placed inside the badge, which may be
    // turned and scaled.
    p.setTransform(_icono->transformacion(), true);
    _icono->pintar(p, c);
    p.restore();
}

QList<QRectF> TarjetaDiagrama::zonasMovimiento() const
{
    if (!_iconoAparte)
        return {};
    // The resting square of the badge: the icon moves apart only inside it.
    return {cajaInsignia()};
}

bool TarjetaDiagrama::avanzarMovimiento(qint64 ahoraMs)
{
    const IconoVivo* v = _iconoAparte && _icono ? _icono->vista() : nullptr;
    // Without an icon apart there is nothing to advance, and the scene need not repaint this zone.
    return v && v->estado().tomaria(ahoraMs);
}

void TarjetaDiagrama::pintarMovimiento(QPainter& p, const ContextoPintura& c)
{
    using namespace TarjetaDiagramaInterno;
    if (!_iconoAparte || !_actual->icono())
        return;
    const QRectF caja = cajaInsignia();
    p.save();
    // The clip is the zone announced in zonasMovimiento; anything painted outside it could remain
    // on screen when that zone is repainted.
    p.setClipRect(caja, Qt::IntersectClip);
    // Ink and square are those of elevation 0, to match the badge kept in the resting image.
    pintarIconoVivo(p, asignadoTenido(*_actual, QColor::fromRgba(_actual->color()), 0),
                    cuadroIcono(*_actual, caja), c);
    p.restore();
}

std::unique_ptr<NodoDiagrama> vistaTarjeta(const PunteroElemento& elemento, const ContextoDiagrama& contexto)
{
    // Null for any other class of element, which also makes the cast below valid.
    if (!elemento || elemento->clase() != TipoElemento::tarjeta)
        return nullptr;
    TarjetaDiagrama::Entradas e;
    e.tarjeta = std::static_pointer_cast<const ElementoTarjeta>(elemento);
    // While editing, the card does not react to the pointer, even in an interactive context.
    e.interactiva = contexto.interactivo && !contexto.edicion;
    // The rectangle goes to the origin and keeps its size: a frame at (30, 40) of 100 × 200 gives
    // (0, 0) with 100 × 200. Placing the card is left to the caller.
    return std::make_unique<TarjetaDiagrama>(
        elemento->marco().rect().translated(-elemento->marco().rect().topLeft()), std::move(e), contexto);
}
