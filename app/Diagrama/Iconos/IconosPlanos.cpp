/*
 * Draws building plans as line art inside a frame with a caption below, and makes an off and an on
 * state from the same shapes. plano() is the common builder: it prepares the frame and the
 * caption, then has the internal dibujo() produce the layers of each state. The ready-made plans
 * just choose their text and line sets. The caption is stroked letter by letter, without a font,
 * using widths from anchoLetra() and strokes from letra(). Frame coordinates are repeated as
 * literals in the line sets, so they must change together.
 */
#include "IconosPlanos.h"

#include "PiezasIcono.h"

using namespace Qt::StringLiterals;

namespace IconosPlanosInterno {

using namespace PiezasIcono;
using enum TipoAnimIcono;

// Top and bottom of the letters. Their midpoint, 83, is the height of the pivot for the caption's
// pulse in dibujo(), and cima leaves 9.5 units below the frame's lower edge at y 68.
constexpr double cima = 77.5;
constexpr double base = 88.5;
constexpr double separacion = 3.6;

// Trazos de la P, que también empiezan la R.
void trazosP(Forma& f, double a, double r)
{
    // Here a is the left edge and r the right one. The pen ends at (a, 83.3), on the stem, so R
    // has to move it before drawing its leg.
    f.m(a, base);
    f.l(a, cima);
    f.l(r - 2.3, cima);
    f.c(r - 0.8, cima, r, 78.1, r, 79.7);
    f.l(r, 81.2);
    f.c(r, 82.5, r - 0.8, 83.3, r - 2.3, 83.3);
    f.l(a, 83.3);
}

// Añade los trazos de una letra con borde izquierdo a y ancho w.
void letra(Forma& f, QChar c, double a, double w)
{
    // Each case begins with a move, so letters can be added to one shape without a stroke joining
    // them. The letters handled here must match those in anchoLetra(): one with a width but no
    // strokes would leave a blank, and one with strokes but no width would never be drawn.
    const double r = a + w;
    switch (c.unicode()) {
    case 'A':
        f.m(a, base);
        f.l(a + 0.3 * w, cima);
        f.l(a + 0.7 * w, cima);
        f.l(r, base);
        f.m(a + 0.13 * w, 85.1);
        f.l(a + 0.87 * w, 85.1);
        break;
    case 'B':
        // Drawn in one run from the waist, round the upper lobe, down the stem and back round the
        // lower lobe. The upper lobe stops 0.4 short of r, which makes the lower one slightly
        // wider.
        f.m(a, 83);
        f.l(r - 2.3, 83);
        f.c(r - 0.4, 83, r - 0.4, 82.4, r - 0.4, 80.7);
        f.l(r - 0.4, 79.5);
        f.c(r - 0.4, 78, r - 1.2, cima, r - 2.4, cima);
        f.l(a, cima);
        f.l(a, base);
        f.l(r - 2.3, base);
        f.c(r - 0.8, base, r, 87.9, r, 86.3);
        f.l(r, 85.3);
        f.c(r, 83.6, r - 0.8, 83, r - 2.3, 83);
        break;
    case 'C':
        f.m(r, 79.8);
        f.c(r, 78.2, a + 0.75 * w, cima, a + 0.5 * w, cima);
        f.c(a + 0.2 * w, cima, a, 78.4, a, 80.7);
        f.l(a, 85.3);
        f.c(a, 87.6, a + 0.2 * w, base, a + 0.5 * w, base);
        f.c(a + 0.75 * w, base, r, 87.8, r, 86.2);
        break;
    case 'E':
        f.m(r, cima);
        f.l(a, cima);
        f.l(a, base);
        f.l(r, base);
        f.m(a, 83);
        f.l(r - 0.8, 83);
        break;
    case 'I':
        // Uses just the left edge, which is why anchoLetra() gives this letter a width of 0.
        f.m(a, cima);
        f.l(a, base);
        break;
    case 'L':
        f.m(a, cima);
        f.l(a, base);
        f.l(r, base);
        break;
    case 'N':
        f.m(a, base);
        f.l(a, cima);
        f.l(r, base);
        f.l(r, cima);
        break;
    case 'P':
        trazosP(f, a, r);
        break;
    case 'R':
        trazosP(f, a, r);
        f.m(r - 2.4, 83.3);
        f.l(r, base);
        break;
    case 'T':
        f.m(a, cima);
        f.l(r, cima);
        f.m(a + 0.5 * w, cima);
        f.l(a + 0.5 * w, base);
        break;
    case 'U':
        f.m(a, cima);
        f.l(a, 85.5);
        f.c(a, 87.7, a + 0.2 * w, base, a + 0.5 * w, base);
        f.c(a + 0.8 * w, base, r, 87.7, r, 85.5);
        f.l(r, cima);
        break;
    default:
        break;
    }
}

// Capas de un estado: tinte del suelo, barrido, líneas, marco y rotulado; terracota en marcha, pálidas
// si no.
QList<PunteroCapa> dibujo(bool viva, const Forma& marco, const Forma& letras, const QList<Forma>& principales,
                          const QList<Forma>& finas, const QList<Forma>& extras,
                          std::optional<QPointF> ventilador)
{
    constexpr QRgb terracota = 0xFFE07F55;
    // Both states produce the same layers in the same order; they differ in colour, opacity and
    // animation. The fill keeps terracota as its base, with alpha 0 at rest, instead of being left
    // out.
    const QRgb c = viva ? terracota : 0xFFF4D7C9;
    // The sweep is a slanted band that starts at x -28 to -2, left of the frame's edge at x 10.
    // Moved by 125 it ends at 97 to 123, beyond the right edge at 90, so it enters and leaves
    // unseen. The clip to marco hides it outside the frame; a wider frame would need a longer
    // slide.
    QList<PunteroCapa> capas{
        forma(marco, {.relleno = conAlfa(terracota, viva ? 0.14 : 0),
                      .anims = si(viva, {{.tipo = parpadear, .periodo = 3.2, .cantidad = 0.45}})}),
        grupo({forma(Forma::poligono({{-14, 10}, {-2, 10}, {-16, 68}, {-28, 68}}), {.relleno = blanco(0.5)})},
              {.recorte = marco,
               .opacidad = siVisible(viva),
               .anims = {{.tipo = deslizar, .periodo = 3.2, .dx = 125, .desvanecer = true}}}),
    };
    for (const auto& f : principales)
        capas.append(forma(f, {.trazo = c, .grosor = 2.8, .redondo = false}));
    for (const auto& f : finas)
        capas.append(forma(f, {.trazo = c, .grosor = 1.8, .redondo = false}));
    for (const auto& f : extras)
        capas.append(forma(f, {.trazo = c, .grosor = 1.8, .redondo = false}));
    if (ventilador) {
        const QPointF v = *ventilador;
        capas.append(
            forma(Forma::rect(v.x() - 6, v.y() - 5, 12, 10), {.trazo = c, .grosor = 1.8, .redondo = false}));
        capas.append(forma(Forma::circulo(v.x(), v.y(), 3.4), {.trazo = c, .grosor = 1.5}));
        // The cross turns about the fan's centre while the box and the rim stay still. Its arms
        // are 3.4 long, the same as the rim's radius, so their ends follow the rim.
        capas.append(grupo(
            {
                forma(Forma::linea(v.x() - 3.4, v.y(), v.x() + 3.4, v.y()), {.trazo = c, .grosor = 1.3}),
                forma(Forma::linea(v.x(), v.y() - 3.4, v.x(), v.y() + 3.4), {.trazo = c, .grosor = 1.3}),
            },
            {.anims = si(viva, {{.tipo = girar, .periodo = 1.2, .pivote = v, .cantidad = 1}})}));
    }
    // The frame is used twice: filled at the bottom of the stack, and outlined here above the plan
    // lines so that the outline covers the line ends that touch it.
    capas.append(forma(marco, {.trazo = c, .grosor = 3.2, .redondo = false}));
    capas.append(
        forma(letras,
              {.trazo = c,
               .grosor = 2.6,
               .redondo = false,
               .anims = si(viva, {{.tipo = latir, .periodo = 3.2, .pivote = {50, 83}, .cantidad = 0.03}})}));
    return capas;
}

} // namespace IconosPlanosInterno

namespace IconosPlanos {

std::optional<double> anchoLetra(QChar letra)
{
    switch (letra.unicode()) {
    case 'A':
    case 'T':
        return 6.4;
    case 'B':
    case 'C':
    case 'P':
    case 'R':
    case 'U':
        return 5.4;
    case 'E':
    case 'L':
        return 4.6;
    case 'I':
        return 0;
    case 'N':
        return 5.6;
    default:
        return std::nullopt;
    }
}

Forma rotulo(const QString& palabra)
{
    QList<std::pair<QChar, double>> letras;
    double total = 0;
    for (const QChar c : palabra)
        if (const auto w = anchoLetra(c)) {
            // A gap is added before every letter but the first, so skipped characters leave none.
            // CUBIERTA adds up to 39 of letters and 7 gaps of 3.6, which makes 64.2.
            total += (letras.isEmpty() ? 0 : IconosPlanosInterno::separacion) + *w;
            letras.append({c, *w});
        }
    Forma f;
    // The total has to be known before the first letter is placed, hence the two passes. With 64.2
    // the word runs from x 17.9 to 82.1. A word with no drawable letters gives an empty shape.
    double a = 50 - total / 2;
    for (const auto& [c, w] : letras) {
        IconosPlanosInterno::letra(f, c, a, w);
        a += w + IconosPlanosInterno::separacion;
    }
    return f;
}

QList<Forma> faldones()
{
    // A ridge at y 39, halfway down the frame, and four lines from its ends to the frame's corners
    // at x 10 and 90, y 10 and 68.
    return {Forma::linea(37, 39, 63, 39), Forma::linea(10, 10, 37, 39), Forma::linea(10, 68, 37, 39),
            Forma::linea(90, 10, 63, 39), Forma::linea(90, 68, 63, 39)};
}

QList<Forma> pendientes()
{
    // Draws the shaft and then the head as a separate stroke that passes through the tip, so a and
    // b are the ends of the two barbs.
    const auto flecha = [](QPointF desde, QPointF punta, QPointF a, QPointF b) {
        Forma f;
        f.m(desde.x(), desde.y());
        f.l(punta.x(), punta.y());
        f.m(a.x(), a.y());
        f.l(punta.x(), punta.y());
        f.l(b.x(), b.y());
        return f;
    };
    // The arrows point away from the ridge, one on each slope: up, down, left and right.
    return {
        flecha({50, 31}, {50, 22}, {53, 25.5}, {47, 25.5}),
        flecha({50, 47}, {50, 56}, {47, 52.5}, {53, 52.5}),
        flecha({25, 39}, {16, 39}, {19.5, 36}, {19.5, 42}),
        flecha({75, 39}, {84, 39}, {80.5, 42}, {80.5, 36}),
    };
}

QList<Forma> chimenea()
{
    return {Forma::rect(60, 14, 8, 8), Forma::linea(60, 14, 68, 22), Forma::linea(68, 14, 60, 22)};
}

QList<Forma> tabiques()
{
    // Wall ends at x 10 or 90 and y 10 or 68 lie on the frame, whose thicker outline covers them.
    return {
        Forma::poligono({{10, 21}, {21, 21}, {21, 10}}, false),
        Forma::poligono({{34, 10}, {34, 43}, {46, 43}}, false),
        Forma::linea(63, 10, 63, 27),
        Forma::poligono({{78.5, 10}, {78.5, 21}, {90, 21}}, false),
        Forma::poligono({{90, 43.5}, {63.5, 43.5}, {63.5, 68}}, false),
        Forma::poligono({{10, 57}, {21, 57}, {21, 68}}, false),
    };
}

PunteroIcono plano(const QString& id, const QString& nombre, const QString& rotulado,
                   const QList<Forma>& principales, const QList<Forma>& extras, const QList<Forma>& finas,
                   std::optional<QPointF> ventilador)
{
    using PiezasIcono::estado;
    const Forma marco = Forma::rect(10, 10, 80, 58);
    const Forma letras = rotulo(rotulado);
    // The local name hides the internal function, so the call has to be qualified. Note the order
    // too: plano() takes extras before finas, but the internal function takes finas first. Both
    // have the same type, so a swap would compile unnoticed.
    const auto dibujo = [&](bool viva) {
        return IconosPlanosInterno::dibujo(viva, marco, letras, principales, finas, extras, ventilador);
    };
    return std::make_shared<const DefinicionIcono>(
        id, nombre,
        QList<VarianteIcono>{estado(u"off"_s, u"Apagado"_s, dibujo(false), 0, false),
                             estado(u"on"_s, u"Encendido"_s, dibujo(true), 1, true)},
        u"Planos"_s);
}

PunteroIcono planoCubierta()
{
    return plano(u"plano_cubierta"_s, u"Plano de cubierta"_s, u"CUBIERTA"_s, faldones(), chimenea(),
                 pendientes(), QPointF(32, 59));
}

PunteroIcono planoPlanta()
{
    return plano(u"plano_planta"_s, u"Plano de planta"_s, u"PLANTA"_s, tabiques());
}

} // namespace IconosPlanos
