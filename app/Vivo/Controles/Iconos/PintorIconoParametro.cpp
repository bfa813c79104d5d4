/*
 * Draws animated parameter icons with QPainter, each one computed afresh from a phase t, so no
 * animation state is kept between calls. Control enters at `pintar`, which saves the painter,
 * scales a box of 24 × 24 units to the requested size, wraps painter and colour in a `Lienzo`, and
 * dispatches on the icon type to one drawing routine. The routines build paths with the small
 * geometry helpers and take their timing from `tramo`, `suave`, `vaiven` and `modulo1`. Rotations,
 * offsets and clips accumulate on the shared painter, so the routines that use them open a
 * `Guarda` first. The exported geometry functions are called by the routines too, so a value read
 * from outside matches what is painted.
 */
#include "PintorIconoParametro.h"

#include "Plataforma/Toolkit/Curva.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace PintorIconoParametroInterno {

constexpr double pi = std::numbers::pi;

// std::clamp requires a <= b; the callers here use the default range 0..1.
double limitar(double v, double a = 0.0, double b = 1.0)
{
    return std::clamp(v, a, b);
}

// Resto no negativo módulo 1.
double modulo1(double v)
{
    // fmod keeps the sign of its dividend, so a negative remainder has to be moved up: -0.25 gives
    // -0.25 and then 0.75.
    const double r = std::fmod(v, 1.0);
    return r < 0 ? r + 1.0 : r;
}

// Progress of t through the window desde..hasta, held at 0 before it and at 1 after it: tramo(0.4,
// 0.3, 0.5) is 0.5. The window must not be empty, since its width is the divisor. Because the ends
// hold, subtracting two of these gives a rise, a plateau and a fall.
double tramo(double t, double desde, double hasta)
{
    return limitar((t - desde) / (hasta - desde));
}

// Eased version of a 0..1 progress. The curve is built on the first call and reused; the clamp
// lets callers pass values outside the range.
double suave(double u)
{
    static const Curva curva = Curva::entradaSalidaCubica();
    return curva(limitar(u));
}

double vaiven(double t)
{
    static const Curva curva = Curva::entradaSalida();
    return t < 0.5 ? curva(limitar(2 * t)) : curva(limitar(2 * (1 - t)));
}

// With y pointing down, an angle of pi/2 lies below the centre and -pi/2 above it, which is why
// many angles below start from -pi/2.
QPointF polar(QPointF centro, double radio, double angulo)
{
    return centro + radio * QPointF(std::cos(angulo), std::sin(angulo));
}

double grados(double radianes)
{
    return radianes * 180.0 / pi;
}

// Arco abierto (ángulos de la caja: positivos en el sentido de las agujas del reloj); Qt los cuenta al
// revés, de ahí los signos.
QPainterPath arco(QPointF centro, double radio, double inicio, double barrido)
{
    const QRectF caja(centro.x() - radio, centro.y() - radio, 2 * radio, 2 * radio);
    QPainterPath p;
    // Moves to the start of the arc first; arcTo alone would draw a line to it from the path's
    // current position, the origin. For inicio = pi/2 Qt receives -90, which is the bottom of the
    // circle in both conventions.
    p.arcMoveTo(caja, -grados(inicio));
    p.arcTo(caja, -grados(inicio), -grados(barrido));
    return p;
}

QPainterPath circulo(QPointF centro, double radio)
{
    QPainterPath p;
    p.addEllipse(centro, radio, radio);
    return p;
}

QPainterPath linea(QPointF a, QPointF b)
{
    QPainterPath p(a);
    p.lineTo(b);
    return p;
}

QPainterPath rectRedondeado(double x0, double y0, double x1, double y1, double radio)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)), radio, radio);
    return p;
}

// Closing joins the last corner to the first with a proper join; an open polygon keeps two free
// ends, which the round pen caps.
QPainterPath poligono(std::initializer_list<QPointF> puntos, bool cerrado)
{
    QPainterPath p;
    bool primero = true;
    for (const QPointF& q : puntos) {
        if (primero)
            p.moveTo(q);
        else
            p.lineTo(q);
        primero = false;
    }
    if (cerrado)
        p.closeSubpath();
    return p;
}

// Contorno de engranaje en torno al origen.
QPainterPath engranaje(int dientes, double raiz, double alto)
{
    // Angle taken by one tooth and its gap, 45 degrees for 8 teeth. The outline starts half a step
    // before tooth 0, in the middle of a gap. Each tooth spans ±0.22 of a step at the root and
    // ±0.14 at the tip, so its sides slope and 0.56 of the step is left between teeth.
    const double s = 2 * pi / dientes;
    QPainterPath p(polar({}, raiz, -s / 2));
    for (int i = 0; i < dientes; ++i) {
        const double d = i * s;
        p.lineTo(polar({}, raiz, d - 0.22 * s));
        p.lineTo(polar({}, raiz + alto, d - 0.14 * s));
        p.lineTo(polar({}, raiz + alto, d + 0.14 * s));
        p.lineTo(polar({}, raiz, d + 0.22 * s));
    }
    p.closeSubpath();
    return p;
}

// The top of the dome is at (12, 4.8), where `alarmaIcono` attaches the stem that reaches up to
// its pivot; move both together.
QPainterPath campana()
{
    QPainterPath p(QPointF(6, 16));
    p.lineTo(6, 11);
    p.cubicTo(6, 7.4, 8.6, 4.8, 12, 4.8);
    p.cubicTo(15.4, 4.8, 18, 7.4, 18, 11);
    p.lineTo(18, 16);
    p.lineTo(19.6, 18);
    p.lineTo(4.4, 18);
    p.closeSubpath();
    return p;
}

// Leaves a gap of 1.5 radians centred on the top, 0.75 on either side, for the vertical bar.
// `apagarIcono` starts from these same numbers, so they must change together.
QPainterPath arcoPower()
{
    return arco({12, 13}, 7.5, -pi / 2 + 0.75, 2 * pi - 1.5);
}

// Lo que cada rutina necesita: el pintor ya escalado y el color con su opacidad.
class Lienzo
{
public:
    // Keeps a reference to the painter and a copy of the colour, so the painter must outlive this
    // object.
    Lienzo(QPainter& p, const QColor& color) : _p(p), _color(color) {}

    // Multiplies the caller's opacity instead of replacing it: a colour at 0.5 with a factor of
    // 0.4 is painted at 0.2. The product is clamped, so a factor above 1 cannot leave the valid
    // range.
    QColor color(double factor) const
    {
        QColor c = _color;
        c.setAlphaF(static_cast<float>(limitar(_color.alphaF() * factor)));
        return c;
    }
    void trazar(const QPainterPath& camino, double ancho = 1.7, double factor = 1.0)
    {
        // Fades often end at exactly 0, or start there; nothing is painted in that case.
        if (factor <= 0)
            return;
        // The pen is handed to strokePath directly, so the painter's own pen is not changed and
        // needs no restoring. The width is in box units and grows with the icon.
        _p.strokePath(camino, QPen(color(factor), ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Overload for gradients. The opacity must already be in the brush colours, since no factor is
    // applied here.
    void trazar(const QPainterPath& camino, const QBrush& pincel, double ancho)
    {
        _p.strokePath(camino, QPen(pincel, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void rellenar(const QPainterPath& camino, double factor = 1.0)
    {
        if (factor <= 0)
            return;
        _p.fillPath(camino, color(factor));
    }
    void punto(QPointF centro, double radio, double factor = 1.0)
    {
        // Lets callers animate the radius down to 0, as `apagarIcono` does with its final dot.
        if (radio > 0)
            rellenar(circulo(centro, radio), factor);
    }
    // Gira lo que se pinte después en torno a `centro`.
    void girar(QPointF centro, double angulo)
    {
        // Qt applies the last transformation to the coordinates first, so these read backwards:
        // centre to origin, rotate, return. Positive angles are already clockwise on screen for
        // `rotate`, so the sign is not flipped as in `arco`. The effect lasts until the enclosing
        // `Guarda` ends.
        _p.translate(centro);
        _p.rotate(grados(angulo));
        _p.translate(-centro);
    }
    QPainter& pintor() { return _p; }

private:
    QPainter& _p;
    QColor _color;
};

// Guarda y restaura el estado del pintor alrededor de un giro.
class Guarda
{
public:
    // Saves the whole painter state, so the destructor also undoes clips and translations. It must
    // be a named local variable, and its scope decides which drawing is affected.
    explicit Guarda(Lienzo& l) : _p(l.pintor()) { _p.save(); }
    ~Guarda() { _p.restore(); }
    // A copy would call restore a second time for one save and unbalance the painter's state
    // stack.
    Guarda(const Guarda&) = delete;
    Guarda& operator=(const Guarda&) = delete;

private:
    QPainter& _p;
};

void temperaturaIcono(Lienzo& l, double t)
{
    l.trazar(rectRedondeado(9.5, 2.5, 14.5, 17, 2.5));
    l.trazar(circulo({12, 18.6}, 3.6));
    l.punto({12, 18.6}, 2.1);
    // Top of the column, from y = 14.5 when cold to y = 5 when hot; y grows downwards, so a
    // smaller value is a taller column. Its bottom stays at 18, inside the bulb, which hides the
    // joint.
    const double tope = 14.5 + (5 - 14.5) * vaiven(t);
    l.rellenar(rectRedondeado(11, tope, 13, 18, 1));
    for (const double y : {5.5, 8.5, 11.5}) {
        // A mark lights up slightly before the column reaches it: the one at 8.5 switches when the
        // top is at 9 or higher.
        const bool encendida = tope <= y + 0.5;
        l.trazar(linea({16.5, y}, {encendida ? 19.0 : 18.0, y}), 1.2, encendida ? 1.0 : 0.35);
    }
}

void presionIcono(Lienzo& l, double t)
{
    const QPointF c(12, 14);
    // The dial runs 240 degrees clockwise, from lower left (150 degrees) to lower right. The ticks
    // and the needle use the same start and sweep, so the three must be changed together.
    l.trazar(arco(c, 9, 5 * pi / 6, 4 * pi / 3));
    for (int i = 0; i <= 6; ++i) {
        const double a = 5 * pi / 6 + i * (4 * pi / 3) / 6;
        l.trazar(linea(polar(c, 7.3, a), polar(c, 6.2, a)), 1.0, 0.6);
    }
    // Needle position as a fraction of the dial: it climbs from 0.12 to 0.84 by t = 0.35, holds,
    // and returns to 0.12 between 0.7 and 1.
    double n = 0.12 + 0.72 * suave(tramo(t, 0, 0.35)) - 0.72 * suave(tramo(t, 0.7, 1));
    if (t > 0.35 && t < 0.7) {
        const double u = (t - 0.35) / 0.35;
        // Damped wobble on the plateau. The sine is 0 at u = 0 and, after seven half waves, at u =
        // 1, so the needle joins the steady movement at both ends without a jump.
        n += 0.06 * std::exp(-5 * u) * std::sin(7 * pi * u);
    }
    l.trazar(linea(c, polar(c, 6.5, 5 * pi / 6 + n * 4 * pi / 3)), 1.6);
    l.punto(c, 1.8);
}

void humedadIcono(Lienzo& l, double t)
{
    QPainterPath gota(QPointF(12, 2.5));
    // This side ends at (5, 15), exactly where the half turn below begins; the circle has its
    // centre at (12, 15) and radius 7. A different end point would add a straight piece between
    // them.
    gota.cubicTo(12, 2.5, 5, 10.5, 5, 15);
    // Media vuelta por abajo, de izquierda a derecha (contraria a las agujas del reloj).
    gota.arcTo(QRectF(5, 8, 14, 14), 180, 180);
    gota.cubicTo(19, 10.5, 12, 2.5, 12, 2.5);
    gota.closeSubpath();
    {
        Guarda g(l);
        // Keeps the water inside the drop. The clip goes away with the guard before the outline is
        // drawn; otherwise the outer half of that stroke would be cut off.
        l.pintor().setClipPath(gota);
        QPainterPath agua;
        for (int i = 0; i <= 36; ++i) {
            const double x = 3 + 0.5 * i;
            // The level makes one cycle per loop and the ripple advances two, both whole numbers,
            // so the surface at t = 1 matches that at t = 0.
            const double y =
                13.5 + 1.5 * std::sin(2 * pi * t) + 1.1 * std::sin(2 * pi * 1.3 * x / 18 + 4 * pi * t);
            if (i == 0)
                agua.moveTo(x, y);
            else
                agua.lineTo(x, y);
        }
        // Closes the water below and to the sides of the drop (x from 5 to 19, bottom at 22), so
        // its straight edges stay outside the clip.
        agua.lineTo(21, 24);
        agua.lineTo(3, 24);
        agua.closeSubpath();
        l.rellenar(agua, 0.45);
        // The bubble rises twice per loop. It shrinks to half its radius and fades to nothing as b
        // nears 1, which hides its return to the bottom.
        const double b = modulo1(2 * t);
        l.punto({10.5 + 0.6 * std::sin(6 * b), 20 - 5.5 * b}, 0.9 * (1 - 0.5 * b), 1 - b);
    }
    l.trazar(gota);
}

void compresorIcono(Lienzo& l, double t)
{
    // Pin and piston come from the exported functions, which keep the rod at a constant length of
    // 7 units.
    const QPointF pasador = PintorIconoParametro::pasadorCompresor(t);
    const double y = PintorIconoParametro::pistonCompresor(t);
    l.trazar(poligono({{7, 13.5}, {7, 2.5}, {17, 2.5}, {17, 13.5}}, false));
    l.rellenar(rectRedondeado(8.3, y - 2.2, 15.7, y + 1.2, 0.8));
    l.trazar(linea({12, y}, pasador), 1.5);
    l.trazar(circulo({12, 18}, 4), 1.0, 0.4);
    l.punto(pasador, 1.1);
    l.punto({12, 18}, 0.8);
}

void bombaIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12);
    l.trazar(circulo(c, 6.5));
    l.trazar(linea({1.5, 12}, {5.5, 12}), 1.3, 0.5);
    l.trazar(linea({18.5, 12}, {22.5, 12}), 1.3, 0.5);
    for (int i = 0; i < 5; ++i) {
        // Five blades 72 degrees apart, making one full turn per loop.
        const double a = 2 * pi * i / 5 + 2 * pi * t;
        QPainterPath alabe(polar(c, 1.4, a));
        alabe.quadTo(polar(c, 3.8, a + 0.55), polar(c, 5, a + 0.25));
        l.trazar(alabe, 1.3);
    }
    l.punto(c, 1.3);
    for (int i = 0; i < 2; ++i) {
        // Two drops half a cycle apart, each making two passes per loop. Dividing by 2.0 keeps the
        // offset fractional. The opacity sin(pi·m) is 0 at both ends of the pass, so the jump back
        // to the pipe's entrance is not seen.
        const double m = modulo1(i / 2.0 + 2 * t);
        const double f = std::sin(pi * m);
        l.punto({1.5 + 4 * m, 12}, 0.8, f);
        l.punto({18.5 + 4.5 * m, 12}, 0.8, f);
    }
}

void valvulaIcono(Lienzo& l, double t)
{
    const double v = vaiven(t);
    l.trazar(poligono({{6, 12.5}, {12, 16}, {6, 19.5}}, true), 1.5);
    l.trazar(poligono({{18, 12.5}, {12, 16}, {18, 19.5}}, true), 1.5);
    for (const auto& [x0, x1] : {std::pair{1.5, 6.0}, std::pair{18.0, 22.5}})
        for (const double y : {14.0, 18.0})
            l.trazar(linea({x0, y}, {x1, y}), 1.2, 0.5);
    l.trazar(linea({12, 16}, {12, 6.5}), 1.4);
    const double phi = 3 * pi * v;
    // The wheel is seen edge on, so its turning shows only as a change of width; the spoke below
    // uses the same factor to stay within the rim.
    const double c = PintorIconoParametro::anchoVolanteValvula(t);
    QPainterPath volante;
    volante.addEllipse(QPointF(12, 5.5), 5.5 * c, 1.5);
    l.trazar(volante, 1.5);
    const double seno = std::sin(phi);
    const double g = seno > 0 ? 1.0 : seno < 0 ? -1.0 : 0.0;
    if (g == 0)
        l.punto({12, 5.5}, 0.5, 0.6); // el radio de canto: un punto del ancho del trazo
    else
        l.trazar(linea({12 - g * 4.95 * c, 5.5}, {12 + g * 4.95 * c, 5.5}), 1.0, 0.6);
    // Flow appears once the valve has opened a little, and its opacity also grows with v.
    if (v > 0.15)
        for (int i = 0; i < 3; ++i) {
            const double m = modulo1(i / 3.0 + 3 * t);
            // The first half of the cycle crosses the left pipe, 1.5 to 6, and the second the
            // right pipe: m = 0.75 gives x = 20.25. The opacity is 0 at m = 0, 0.5 and 1, which
            // hides the leap over the valve body.
            const double x = m < 0.5 ? 1.5 + 9 * m : 18 + 9 * (m - 0.5);
            l.punto({x, 16}, 0.75, std::abs(std::sin(2 * pi * m)) * v);
        }
}

void resistenciaIcono(Lienzo& l, double t)
{
    QPainterPath zigzag(QPointF(3, 19));
    for (int i = 0; i <= 7; ++i)
        zigzag.lineTo(5 + 2 * i, i % 2 == 0 ? 16.5 : 21.5);
    zigzag.lineTo(21, 19);
    l.trazar(zigzag, 1.5);
    for (int i = 0; i < 3; ++i) {
        // Three wisps a third of a cycle apart. Each rises 9 units per loop and is invisible when
        // it starts again from below.
        const double m = modulo1(i / 3.0 + t);
        const double x0 = 7 + 5 * i;
        const double y0 = 14.5 - 9 * m;
        QPainterPath calor(QPointF(x0, y0));
        for (int j = 1; j <= 6; ++j)
            calor.lineTo(x0 + 1.1 * std::sin(1.1 * j + 10 * m), y0 - j);
        l.trazar(calor, 1.3, std::sin(pi * m));
    }
}

void releIcono(Lienzo& l, double t)
{
    // Here t is the position of the switch, 0 off and 1 on, not the loop phase;
    // `posicionReleEnBucle` converts a phase into such a position. Clamping keeps the knob within
    // the track, between x = 7.5 and x = 16.5.
    const double p = limitar(t);
    const QPainterPath pista = rectRedondeado(2.5, 7, 21.5, 17, 5);
    l.rellenar(pista, 0.3 * p);
    l.trazar(pista, 1.7, 0.55 + 0.45 * p);
    const QPointF centro(7.5 + 9 * p, 12);
    l.punto(centro, 3.3, 0.35 + 0.65 * p);
    // The ring marks the hollow knob when off and fades as the fill becomes solid, so nothing is
    // left to draw at 1.
    if (p < 1)
        l.trazar(circulo(centro, 3.3), 1.4, 1 - p);
}

void ventiladorIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12);
    l.trazar(circulo(c, 10), 1.0, 0.35);
    // The blade is built with its root at the origin, because each copy is rotated about that
    // point before being moved to the hub.
    QPainterPath aspa(QPointF(0, 0));
    aspa.cubicTo(-3.6, -1.8, -3.2, -8, 0.2, -8.6);
    aspa.cubicTo(2.6, -8.2, 2.6, -3.5, 0, 0);
    aspa.closeSubpath();
    // Angle behind the blade, in radians, and opacity of each copy. They go from the faintest to
    // the solid one so that the blade itself is painted over its trail.
    constexpr std::array<std::pair<double, double>, 3> estela{{{0.5, 0.15}, {0.25, 0.3}, {0.0, 1.0}}};
    for (int i = 0; i < 3; ++i) {
        const double a = 2 * pi * i / 3 + 2 * pi * t;
        for (const auto& [atras, factor] : estela) {
            QTransform giro;
            giro.translate(c.x(), c.y());
            giro.rotateRadians(a - atras);
            l.rellenar(giro.map(aspa), factor);
        }
    }
    l.punto(c, 1.8);
}

void frioIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12);
    // Everything fades over the last 14 % of the loop, so the flake is gone before it begins to
    // grow again.
    const double f = 1 - tramo(t, 0.86, 1);
    Guarda g(l);
    l.girar(c, pi * t / 3);
    for (int i = 0; i < 6; ++i) {
        const double a = i * pi / 3 - pi / 2;
        // Arms start 0.06 apart and take 0.3 each: the first grows from 0 to 0.3, the last from
        // 0.3 to 0.6.
        const double largo = 9 * suave(limitar((t - 0.06 * i) / 0.3));
        if (largo > 0)
            l.trazar(linea(c, polar(c, largo, a)), 1.5, f);
        // Side branches follow in the same order, the last one finishing at 0.55 + 0.2 = 0.75,
        // before the fade begins. They sprout 5.5 units along the arm.
        const double k = suave(limitar((t - 0.3 - 0.05 * i) / 0.2));
        if (k > 0) {
            const QPointF base = polar(c, 5.5, a);
            for (const double lado : {-pi / 4, pi / 4})
                l.trazar(linea(base, polar(base, 2.8 * k, a + lado)), 1.3, f);
        }
    }
    l.punto(c, 1.3, f);
}

void calorIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12);
    l.rellenar(circulo(c, 4.2), 0.25);
    l.trazar(circulo(c, 4.2));
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4 + pi * t / 2;
        // Outer end of the ray, between 8.2 and 10; neighbouring rays are a quarter cycle apart,
        // so they do not pulse in unison.
        const double fin = 8.2 + 1.8 * (0.5 + 0.5 * std::sin(i * pi / 2 + 6 * pi * t));
        l.trazar(linea(polar(c, 6.4, a), polar(c, fin, a)), 1.6);
    }
}

void automaticoIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12);
    const double e = suave(t);
    for (int i = 0; i < 2; ++i) {
        const double inicio = i * pi + 2 * pi * e;
        const double fin = inicio + 0.7 * pi;
        l.trazar(arco(c, 9, inicio, 0.7 * pi), 1.6);
        const QPointF punta = polar(c, 9, fin);
        // fin + pi/2 is the direction of travel at the end of the arc. Turning it 0.8·pi either
        // way points the two strokes backwards, 36 degrees off the tail.
        for (const double lado : {0.8 * pi, -0.8 * pi})
            l.trazar(linea(punta, polar(punta, 2.6, fin + pi / 2 + lado)), 1.6);
    }
    l.trazar(poligono({{9.3, 15.5}, {12, 8.3}, {14.7, 15.5}}, false), 1.5);
    l.trazar(linea({10.3, 13}, {13.7, 13}), 1.5);
}

void modoIcono(Lienzo& l, double t)
{
    for (int i = 0; i < 3; ++i) {
        const double y = 6 + 6 * i;
        // The knob stays between x = 6.5 and 17.5. With the 2.6 gap the left line ends no earlier
        // than 3.9 and the right one starts no later than 20.1, so neither reverses; a wider swing
        // would break that.
        const double x = 12 + 5.5 * std::sin(2.1 * i + 2 * pi * t);
        l.trazar(linea({3.5, y}, {x - 2.6, y}), 1.5);
        l.trazar(linea({x + 2.6, y}, {20.5, y}), 1.5, 0.45);
        l.trazar(circulo({x, y}, 2.1), 1.5);
    }
}

void encenderIcono(Lienzo& l, double t)
{
    const double f = 1 - tramo(t, 0.9, 1);
    // The stages overlap: the arc is drawn until 0.4, the bar drops from 0.3 to 0.55, a ring
    // expands from 0.55 to 0.85, and arc and bar fade from 0.9.
    l.trazar(PintorIconoParametro::trozo(arcoPower(), 0, suave(tramo(t, 0, 0.4))), 1.8, f);
    const double s = suave(tramo(t, 0.3, 0.55));
    if (s > 0)
        l.trazar(linea({12, 2.5}, {12, 2.5 + 8 * s}), 1.8, f);
    const double r = tramo(t, 0.55, 0.85);
    if (r > 0 && r < 1)
        l.trazar(circulo({12, 13}, 7.5 + 3.5 * r), 1.2, 0.6 * (1 - r));
}

void apagarIcono(Lienzo& l, double t)
{
    const double v = vaiven(t);
    // At v = 0 this is the shape of `arcoPower`; as v grows the gap closes from both sides until
    // the circle is complete at v = 1, dimmed to 0.45.
    l.trazar(arco({12, 13}, 7.5, -pi / 2 + 0.75 * (1 - v), 2 * pi - 1.5 * (1 - v)), 1.8, 1 - 0.55 * v);
    // The bar shrinks towards its top end, where the dot grows to take its place.
    const double largo = 8 * (1 - v);
    if (largo > 0.3)
        l.trazar(linea({12, 2.5}, {12, 2.5 + largo}), 1.8);
    l.punto({12, 2.5}, 1.1 * v, v);
}

void standbyIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12);
    l.trazar(circulo(c, 9), 1.2, 0.25);
    // The arc's start makes one turn per loop while its length breathes between 0.05·pi and
    // 0.65·pi, so it never vanishes or closes.
    l.trazar(arco(c, 9, 2 * pi * t, pi * (0.35 + 0.3 * std::sin(2 * pi * t))), 1.6);
    const double f = 0.55 + 0.45 * (0.5 + 0.5 * std::sin(4 * pi * t));
    l.trazar(linea({9.8, 8.5}, {9.8, 15.5}), 2.1, f);
    l.trazar(linea({14.2, 8.5}, {14.2, 15.5}), 2.1, f);
}

// Un latido, de x = 0 a x = 12.
constexpr std::array<QPointF, 13> latido{{{0, 13},
                                          {2.5, 13},
                                          {3.5, 11.8},
                                          {4.5, 13},
                                          {5.3, 13},
                                          {6, 15.2},
                                          {7, 4.5},
                                          {8, 17.5},
                                          {8.8, 13},
                                          {9.8, 13},
                                          {10.8, 11.6},
                                          {11.6, 13},
                                          {12, 13}}};

void estadoEquipoIcono(Lienzo& l, double t)
{
    QPainterPath traza;
    for (int i = 0; i < 4; ++i)
        for (size_t j = 0; j < latido.size(); ++j) {
            // Four beats of 12 units make a strip 48 long that slides 24 to the left, exactly two
            // beats, so the loop closes. At t = 1 the strip still ends at x = 24, beyond the clip
            // edge at 21; with three beats it would end at 12.
            const QPointF q = latido[j] + QPointF(12 * i - 24 * t, 0);
            if (i == 0 && j == 0)
                traza.moveTo(q);
            else
                traza.lineTo(q);
        }
    {
        Guarda g(l);
        // Only the horizontal limits matter; the ±100 leaves the height unrestricted.
        l.pintor().setClipRect(QRectF(QPointF(0.5, -100), QPointF(21, 100)));
        // Fades the old part of the trace into the left edge, using the same colour from zero
        // opacity to full.
        QLinearGradient degradado(QPointF(1.5, 0), QPointF(12, 0));
        degradado.setColorAt(0, l.color(0));
        degradado.setColorAt(1, l.color(1));
        l.trazar(traza, QBrush(degradado), 1.6);
    }
    // Painted after the clip is lifted: the dot is centred on the clip edge at x = 21 and would
    // lose its right half.
    l.punto(PintorIconoParametro::plumaEstadoEquipo(t), 1.5);
}

QPainterPath triangulo()
{
    return poligono({{12, 3}, {21.5, 19.8}, {2.5, 19.8}}, true);
}

void avisoIcono(Lienzo& l, double t)
{
    const QPainterPath tri = triangulo();
    l.trazar(tri, 1.5, 0.35);
    // The bright piece covers 30 % of the perimeter. From t = 0.7 on its end exceeds 1, and
    // `trozo` continues it past the starting corner.
    l.trazar(PintorIconoParametro::trozo(tri, t, t + 0.3), 1.8);
    const double k = 0.35 + 0.65 * (0.5 + 0.5 * std::cos(4 * pi * t));
    l.trazar(linea({12, 9}, {12, 13.8}), 1.9, k);
    l.punto({12, 16.8}, 1.1, k);
}

void alarmaIcono(Lienzo& l, double t)
{
    const QPointF eje(12, 3);
    {
        Guarda g(l);
        l.girar(eje, 0.38 * std::sin(2 * pi * t));
        l.trazar(campana(), 1.6);
        l.trazar(linea({12, 4.8}, {12, 3}), 1.6);
    }
    // The clapper swings about the same pivot but 0.6 radians of phase later, so it trails the
    // bell. It is placed directly, outside the guard, or it would receive the bell's rotation as
    // well.
    l.punto(polar(eje, 16.3, pi / 2 + 0.38 * std::sin(2 * pi * t - 0.6)), 1.5);
    // Each wave starts when the bell is at its extreme on that side: at t = 0.25 the sine is 1 and
    // the bell's mouth is to the left.
    for (const auto& [lado, retraso] : {std::pair{-1.0, 0.25}, std::pair{1.0, 0.75}}) {
        // Progress of the wave, which lasts 0.45 of the loop; values above 1 mean it is over.
        const double w = modulo1(t - retraso + 1) / 0.45;
        if (w <= 1)
            l.trazar(arco({12 + 7.5 * lado, 10}, 3 + 4 * w, lado < 0 ? 0.8 * pi : -0.2 * pi, 0.4 * pi), 1.3,
                     1 - w);
    }
}

void silenciarAlarmaIcono(Lienzo& l, double t)
{
    {
        Guarda g(l);
        // Six shakes that die away quickly; the sine is 0 at both ends of the loop, so the bell
        // starts and finishes upright.
        l.girar({12, 3}, 0.3 * std::exp(-6 * t) * std::sin(12 * pi * t));
        l.trazar(campana(), 1.6, 0.7);
    }
    l.punto({12, 20.5}, 1.4, 0.7);
    // The stroke grows from the upper left between 0.15 and 0.45, and withdraws the same way from
    // 0.85.
    const double s = suave(tramo(t, 0.15, 0.45)) - suave(tramo(t, 0.85, 1));
    if (s > 0)
        l.trazar(linea({3.5, 3.5}, {3.5 + 17 * s, 3.5 + 17 * s}), 1.9);
}

void resetIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12.5);
    Guarda g(l);
    // One full eased turn by t = 0.6, then rest. A whole turn leaves the drawing where it started,
    // so the loop closes.
    l.girar(c, 2 * pi * suave(tramo(t, 0, 0.6)));
    l.trazar(arco(c, 7.5, -pi / 2 + 0.5, 2 * pi - 1.1), 1.7);
    const QPointF p = polar(c, 7.5, -pi / 2 + 0.5);
    l.trazar(poligono({p + QPointF(3.2, -1.8), p, p + QPointF(1.4, 3.2)}, false), 1.7);
}

void candadoIcono(Lienzo& l, double t, bool cerrar)
{
    static const Curva atras = Curva::salidaAtras();
    l.trazar(rectRedondeado(5.5, 11, 18.5, 21, 2.2), 1.6);
    l.punto({12, 15.2}, 1.3);
    l.trazar(linea({12, 15.8}, {12, 18}), 1.3);
    double elevacion = 0;
    double giro = 0;
    if (cerrar) {
        // 1 is raised and 0 seated. The shackle drops between 0.1 and 0.32, stays down, and is
        // raised again from 0.82 so that the next loop can start open.
        elevacion = 1 - atras(tramo(t, 0.1, 0.32)) + suave(tramo(t, 0.82, 1));
    } else {
        elevacion = suave(tramo(t, 0.1, 0.35)) - suave(tramo(t, 0.8, 1));
        // It swings once nearly lifted, and the second factor brings it back by 0.85. A product is
        // used so that the return scales whatever angle was reached.
        giro = -0.55 * suave(tramo(t, 0.3, 0.45)) * (1 - tramo(t, 0.75, 0.85));
    }
    QPainterPath arcoCandado(QPointF(8.5, 11));
    arcoCandado.lineTo(8.5, 8);
    arcoCandado.arcTo(QRectF(8.5, 4.5, 7, 7), 180, -180);
    arcoCandado.lineTo(15.5, 11);
    {
        Guarda g(l);
        // The lift comes before the rotation, so the hinge at the foot of the right leg rises with
        // the shackle.
        l.pintor().translate(0, -3.2 * elevacion);
        l.girar({15.5, 11}, giro);
        l.trazar(arcoCandado, 1.7);
    }
    // Short flash around the moment the lock closes: near the drop when locking, and at the end of
    // the loop, when the shackle settles again, when unlocking.
    const double v = cerrar ? tramo(t, 0.26, 0.45) : tramo(t, 0.84, 0.98);
    if (v > 0 && v < 1)
        for (int i = 0; i < 3; ++i) {
            const double a = -pi / 2 + 0.7 * (i - 1);
            l.trazar(linea(polar({12, 10}, 3 + 3 * v, a), polar({12, 10}, 4.6 + 3 * v, a)), 1.1, 1 - v);
        }
}

void comunicacionesIcono(Lienzo& l, double t)
{
    const std::array<QPointF, 3> nodos{{{4.5, 18}, {12, 5}, {19.5, 18}}};
    for (int i = 0; i < 3; ++i)
        l.trazar(linea(nodos[i], nodos[(i + 1) % 3]), 1.2, 0.45);
    std::array<double, 3> m{};
    for (int i = 0; i < 3; ++i) {
        // One packet per side, a third of a cycle apart, each travelling from node i to the next
        // and restarting there.
        m[i] = modulo1(i / 3.0 + t);
        const QPointF a = nodos[i];
        const QPointF b = nodos[(i + 1) % 3];
        l.punto(a + suave(m[i]) * (b - a), 1.1);
    }
    for (int j = 0; j < 3; ++j) {
        // The packet that reaches node j runs along the previous side, written j + 2 modulo 3 to
        // avoid a negative index: node 0 is fed by side 2.
        const double llegada = m[(j + 2) % 3];
        // The node glows during the last 15 % of the journey: at 0.925 g is 0.5 and the fill
        // opacity 0.45.
        const double g = llegada > 0.85 ? (llegada - 0.85) / 0.15 : 0.0;
        l.punto(nodos[j], 2.4, 0.2 + 0.5 * g);
        l.trazar(circulo(nodos[j], 2.4), 1.4);
    }
}

void conexionIcono(Lienzo& l, double t)
{
    static const Curva salida = Curva::salidaCubica();
    static const Curva entrada = Curva::entradaCubica();
    l.trazar(rectRedondeado(15, 6.5, 21, 17.5, 1.5), 1.5);
    l.trazar(linea({21, 12}, {23, 12}), 1.4, 0.5);
    // The plug moves from p = 2.5 to 7.5 and back. Its prongs end at p + 6.5, so at 14 when
    // connected, where their round caps meet the outline of the socket.
    const double p = 2.5 + 5 * (salida(tramo(t, 0, 0.35)) - entrada(tramo(t, 0.8, 1)));
    l.trazar(linea({0.5, 12}, {p - 5, 12}), 1.4);
    l.rellenar(rectRedondeado(p - 5, 8.5, p + 1.5, 15.5, 1.2));
    l.trazar(linea({p + 1.5, 10.3}, {p + 6.5, 10.3}), 1.3);
    l.trazar(linea({p + 1.5, 13.7}, {p + 6.5, 13.7}), 1.3);
    const double s = tramo(t, 0.3, 0.5);
    if (s > 0 && s < 1)
        for (int k = 0; k < 4; ++k) {
            const double a = pi / 4 + k * pi / 2;
            l.trazar(linea(polar({15, 12}, 1.5 + 3 * s, a), polar({15, 12}, 3 + 3 * s, a)), 1.1, 1 - s);
        }
}

void sensorIcono(Lienzo& l, double t)
{
    for (int i = 0; i < 3; ++i) {
        const double m = modulo1(i / 3.0 + t);
        // The arcs are centred on straight up, -pi/2, and fade as they widen from 2.5 to 12.5.
        l.trazar(arco({12, 17}, 2.5 + 10 * m, -0.78 * pi, 0.56 * pi), 1.5, 1 - m);
    }
    l.punto({12, 17}, 2);
}

void infoIcono(Lienzo& l, double t)
{
    const QPointF c(12, 12);
    l.trazar(circulo(c, 9), 1.3, 0.35);
    // Position of the leading dot, which starts at the top; the arc is the 0.9 radians just behind
    // it.
    const double theta = 2 * pi * t - pi / 2;
    l.trazar(arco(c, 9, theta - 0.9, 0.9), 1.6);
    l.punto(polar(c, 9, theta), 1.3);
    l.punto({12, 7.8}, 1.2);
    l.trazar(linea({12, 11}, {12, 16.5}), 1.9);
}

void comandoIcono(Lienzo& l, double t)
{
    // Press amount: down by 0.3, held until 0.35, released by 0.6. The ripples start at 0.3, when
    // the press is complete.
    const double p = t < 0.3 ? suave(tramo(t, 0, 0.3)) : 1 - suave(tramo(t, 0.35, 0.6));
    const QPointF punta(9, 8);
    const double r = tramo(t, 0.3, 0.9);
    if (r > 0 && r < 1)
        for (int i = 0; i < 2; ++i) {
            // The second ripple runs 0.25 behind the first and stays at 0 until its turn.
            const double q = limitar(r - 0.25 * i);
            if (q > 0)
                l.trazar(circulo(punta, 1.5 + 6.5 * q), 1.2, 0.8 * (1 - q));
        }
    constexpr std::array<QPointF, 7> contorno{
        {{9, 8}, {9, 20}, {12, 17}, {14.4, 21.8}, {16.3, 20.9}, {13.9, 16.2}, {18, 16.2}}};
    QPainterPath puntero;
    for (size_t i = 0; i < contorno.size(); ++i) {
        // Shrinks the pointer about its tip by up to 12 % and pushes it down and right, so at full
        // press the tip itself moves 0.88 · 0.8 = 0.704 units.
        const QPointF q = punta + (1 - 0.12 * p) * (contorno[i] - punta + QPointF(0.8 * p, 0.8 * p));
        if (i == 0)
            puntero.moveTo(q);
        else
            puntero.lineTo(q);
    }
    puntero.closeSubpath();
    l.rellenar(puntero, 0.25 + 0.3 * p);
    l.trazar(puntero, 1.4);
}

void configuracionIcono(Lienzo& l, double t)
{
    {
        Guarda g(l);
        l.pintor().translate(9.5, 9.5);
        l.pintor().rotate(grados(2 * pi * t));
        l.trazar(engranaje(8, 5, 1.8), 1.4);
        l.trazar(circulo({}, 1.8), 1.3);
    }
    {
        Guarda g(l);
        l.pintor().translate(17.6, 17.6);
        // Opposite direction and 8/6 of the speed, the ratio of the teeth, so the gears appear to
        // mesh. In one loop it turns 480 degrees, a multiple of the 60 between its teeth, so it
        // ends looking as it began. A new tooth count must be changed in this ratio too.
        l.pintor().rotate(grados(pi / 6 - 2 * pi * t * 8 / 6));
        l.trazar(engranaje(6, 3, 1.5), 1.3);
    }
    l.punto({17.6, 17.6}, 1);
}

void genericoIcono(Lienzo& l, double t)
{
    l.punto({12, 12}, 3);
    l.trazar(circulo({12, 12}, 3 + 7 * t), 1.4, 1 - t);
}

// Puntos de un contorno aplanado con precisión (se aplana a 16 veces el tamaño).
QList<QPolygonF> contornos(const QPainterPath& trayecto)
{
    constexpr double escala = 16.0;
    // Qt flattens curves to a tolerance measured in the transformed units; enlarging first and
    // dividing afterwards yields more, shorter segments in box units.
    QList<QPolygonF> r = trayecto.toSubpathPolygons(QTransform::fromScale(escala, escala));
    for (QPolygonF& poli : r)
        for (QPointF& q : poli)
            q /= escala;
    return r;
}

// A polygon with fewer than two points gives 0, which `trozo` uses to skip it.
double longitud(const QPolygonF& poli)
{
    double total = 0;
    for (qsizetype i = 1; i < poli.size(); ++i)
        total += QLineF(poli[i - 1], poli[i]).length();
    return total;
}

// Trozo de una poligonal entre dos longitudes (0 <= a < b <= su longitud).
void anadirTrozo(QPainterPath& salida, const QPolygonF& poli, double a, double b)
{
    // Walks the sides adding up length. With sides of 3 and 4, a = 2 and b = 5, it starts two
    // thirds along the first, passes the vertex and stops halfway along the second.
    double recorrido = 0;
    bool dentro = false;
    for (qsizetype i = 1; i < poli.size(); ++i) {
        const QLineF lado(poli[i - 1], poli[i]);
        const double largo = lado.length();
        const double inicio = recorrido;
        const double fin = recorrido + largo;
        recorrido = fin;
        // Sides without length are skipped because their length is a divisor below; so are those
        // that end before the piece begins.
        if (largo <= 0 || fin < a)
            continue;
        if (!dentro) {
            salida.moveTo(lado.pointAt(std::clamp((a - inicio) / largo, 0.0, 1.0)));
            dentro = true;
        }
        // The clamps absorb rounding. If the accumulated total falls just short of b, the loop
        // simply ends at the last vertex.
        if (fin >= b) {
            salida.lineTo(lado.pointAt(std::clamp((b - inicio) / largo, 0.0, 1.0)));
            return;
        }
        salida.lineTo(poli[i]);
    }
}

} // namespace PintorIconoParametroInterno

namespace PintorIconoParametro {

// Off until 0.40, switching until 0.52, on until 0.88, then back off by 1, where the value meets
// that of t = 0.
double posicionReleEnBucle(double t)
{
    using namespace PintorIconoParametroInterno;
    if (t < 0.40)
        return 0;
    if (t < 0.52)
        return suave(tramo(t, 0.40, 0.52));
    if (t < 0.88)
        return 1;
    return 1 - suave(tramo(t, 0.88, 1));
}

QList<double> longitudesContornos(const QPainterPath& trayecto)
{
    QList<double> r;
    for (const QPolygonF& poli : PintorIconoParametroInterno::contornos(trayecto))
        r.append(PintorIconoParametroInterno::longitud(poli));
    return r;
}

QPainterPath trozo(const QPainterPath& trayecto, double desde, double hasta)
{
    using namespace PintorIconoParametroInterno;
    QPainterPath salida;
    for (const QPolygonF& poli : contornos(trayecto)) {
        const double largo = longitud(poli);
        if (largo <= 0)
            continue;
        const double a = std::clamp(desde, 0.0, 1.0) * largo;
        // Wrapping adds two pieces: with a length of 10, desde 0.9 and hasta 1.2 give 9..10 and
        // then 0..2. They are separate subpaths that touch only if the contour is closed.
        if (hasta > 1) {
            if (a < largo)
                anadirTrozo(salida, poli, a, largo);
            const double b = std::min(hasta - 1, 1.0) * largo;
            if (b > 0)
                anadirTrozo(salida, poli, 0, b);
        } else {
            const double b = std::clamp(hasta, 0.0, 1.0) * largo;
            // A range that is empty or reversed adds nothing.
            if (b > a)
                anadirTrozo(salida, poli, a, b);
        }
    }
    return salida;
}

QPointF pasadorCompresor(double t)
{
    const double theta = 2 * PintorIconoParametroInterno::pi * t;
    // Starts at the top, (12, 15.2), and turns clockwise: at t = 0.25 the pin is at (14.8, 18).
    return QPointF(12, 18) + 2.8 * QPointF(std::sin(theta), -std::cos(theta));
}

double pistonCompresor(double t)
{
    const QPointF p = pasadorCompresor(t);
    // Pythagoras with a rod of 7 and the piston fixed at x = 12: at t = 0 it gives 8.2, at t = 0.5
    // it gives 13.8. The pin strays at most 2.8 sideways, so the root stays positive; a crank
    // longer than the rod would break this.
    return p.y() - std::sqrt(49 - (p.x() - 12) * (p.x() - 12));
}

QPointF plumaEstadoEquipo(double t)
{
    using PintorIconoParametroInterno::latido;
    // The strip has moved 24·t to the left, so x = 21 shows its point 21 + 24·t, reduced to one
    // beat. At t = 0 that is 9, on the flat part at y = 13. The 21 and 24 must match
    // `estadoEquipoIcono`, or the dot leaves the trace.
    const double u = PintorIconoParametroInterno::modulo1((21 + 24 * t) / 12) * 12;
    for (size_t i = 1; i < latido.size(); ++i)
        if (u <= latido[i].x()) {
            const QPointF a = latido[i - 1];
            const QPointF b = latido[i];
            const double f = b.x() > a.x() ? (u - a.x()) / (b.x() - a.x()) : 0.0;
            return {21, a.y() + (b.y() - a.y()) * f};
        }
    return {21, latido.back().y()};
}

double anchoVolanteValvula(double t)
{
    const double phi = 3 * PintorIconoParametroInterno::pi * PintorIconoParametroInterno::vaiven(t);
    // The wheel makes one and a half turns as the valve opens. The floor of 0.18 keeps the ellipse
    // visible when the cosine passes through 0, for example at half opening.
    return std::clamp(std::abs(std::cos(phi)), 0.18, 1.0);
}

void pintar(QPainter& pintor, const QSizeF& tamano, TipoIcono tipo, double t, const QColor& color)
{
    using namespace PintorIconoParametroInterno;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // The axes scale separately, so a size that is not square stretches the drawing and its
    // strokes.
    pintor.scale(tamano.width() / 24.0, tamano.height() / 24.0);
    Lienzo l(pintor, color);
    // There is no default branch: a value without a case paints nothing and still reaches the
    // restore below.
    switch (static_cast<TipoIcono::Valor>(tipo)) {
    case TipoIcono::temperatura:
        temperaturaIcono(l, t);
        break;
    case TipoIcono::presion:
        presionIcono(l, t);
        break;
    case TipoIcono::humedad:
        humedadIcono(l, t);
        break;
    case TipoIcono::compresor:
        compresorIcono(l, t);
        break;
    case TipoIcono::bomba:
        bombaIcono(l, t);
        break;
    case TipoIcono::valvula:
        valvulaIcono(l, t);
        break;
    case TipoIcono::resistencia:
        resistenciaIcono(l, t);
        break;
    // For this type the caller passes the switch position in t, not a phase.
    case TipoIcono::rele:
        releIcono(l, t);
        break;
    case TipoIcono::ventilador:
        ventiladorIcono(l, t);
        break;
    case TipoIcono::frio:
        frioIcono(l, t);
        break;
    case TipoIcono::calor:
        calorIcono(l, t);
        break;
    case TipoIcono::automatico:
        automaticoIcono(l, t);
        break;
    case TipoIcono::modo:
        modoIcono(l, t);
        break;
    case TipoIcono::encender:
        encenderIcono(l, t);
        break;
    case TipoIcono::apagar:
        apagarIcono(l, t);
        break;
    case TipoIcono::standby:
        standbyIcono(l, t);
        break;
    case TipoIcono::estadoEquipo:
        estadoEquipoIcono(l, t);
        break;
    case TipoIcono::aviso:
        avisoIcono(l, t);
        break;
    case TipoIcono::alarma:
        alarmaIcono(l, t);
        break;
    case TipoIcono::silenciarAlarma:
        silenciarAlarmaIcono(l, t);
        break;
    case TipoIcono::reset:
        resetIcono(l, t);
        break;
    case TipoIcono::bloquear:
        candadoIcono(l, t, true);
        break;
    case TipoIcono::desbloquear:
        candadoIcono(l, t, false);
        break;
    case TipoIcono::comunicaciones:
        comunicacionesIcono(l, t);
        break;
    case TipoIcono::conexion:
        conexionIcono(l, t);
        break;
    case TipoIcono::sensor:
        sensorIcono(l, t);
        break;
    case TipoIcono::info:
        infoIcono(l, t);
        break;
    case TipoIcono::comando:
        comandoIcono(l, t);
        break;
    case TipoIcono::configuracion:
        configuracionIcono(l, t);
        break;
    case TipoIcono::generico:
        genericoIcono(l, t);
        break;
    }
    // Balances the save at the top; a return placed inside the switch would leave the caller's
    // painter scaled.
    pintor.restore();
}

} // namespace PintorIconoParametro
