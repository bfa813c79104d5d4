/*
 * Draws navigation and control icons as lists of vector layers, laid out around (50, 50), and
 * wraps them in definitions made of states. The icon functions share one path: they gather layers
 * from the drawing helpers, hand them to a state, and pass that state to icono() or conTinta().
 * The press icon has two states drawn by one helper with a flag, while the others have a single
 * state from unico(). Nothing is kept between calls, so the functions can be called in any order.
 * Two further functions return bare outlines, which the icon layers then fill and stroke.
 */
#include "IconosNavegacion.h"

#include "PiezasIcono.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace IconosNavegacionInterno {

using namespace PiezasIcono;
using enum TipoAnimIcono;

constexpr bool activa = true;
constexpr bool quieta = false;
constexpr QRgb blancoOpaco = 0xFFFFFFFF;
constexpr QRgb azul = 0xFF1E88E5;
// Has two uses that must agree: it is the colour drawn in the house and the arrows, and conTinta()
// also hands it to the definition as its ink. Changing the colour in one icon alone would leave
// its definition naming an ink it no longer uses.
constexpr QRgb grafito = 0xFF2B2F36;

// Builds the definition directly instead of through icono(), because the ink is the last
// constructor argument: the empty group and the empty port list are there to reach it. It suits
// icons whose layers are drawn in grafito alone.
PunteroIcono conTinta(const QString& id, const QString& nombre, QList<VarianteIcono> estados)
{
    return std::make_shared<const DefinicionIcono>(id, nombre, std::move(estados), std::nullopt,
                                                   QList<PuertoIcono>{}, grafito);
}

// Wraps the layers in one state with no numeric value: nullopt stands where pulsar() passes 1 and
// 0. The state is marked activa, since an icon with a single state has no resting drawing to fall
// back on.
VarianteIcono unico(const QString& nombre, QList<PunteroCapa> capas)
{
    return estado(u"normal"_s, nombre, std::move(capas), std::nullopt, activa);
}

// Las capas del toque (1 a 5) llevan su animación siempre y se ocultan en reposo; la mano solo se mueve
// al pulsar.
QList<PunteroCapa> dibujoPulsar(bool viva, const Forma& mano)
{
    // Centre of the touch, 4 units below the fingertip that manoIndice() puts at (42, 20). The
    // circles and ray strokes below repeat these coordinates as literals, so moving the touch
    // means changing them too, or the waves would grow from a point beside their circles.
    const QPointF toque(42, 24);
    const double visible = siVisible(viva);
    QList<PunteroCapa> rayos;
    // One upright stroke, lying 15 to 20 units above the touch point, is repeated with turns of
    // -50, 0 and 50 around that point. The three rays thus fan out evenly over the fingertip.
    for (const double giro : {-50.0, 0.0, 50.0})
        rayos.append(grupo({forma(Forma::linea(42, 9, 42, 4), {.trazo = 0xFFFFB020, .grosor = 2.6})},
                           {.girado = giro, .pivote = toque}));
    constexpr QRgb trazoMano = 0xFF3A3F4A;
    // The touch layers come first and the hand last, so that the finger lies over the waves. The
    // animations share the period 1.7, which keeps the hand and the waves in step; a different
    // period in one of them would make it drift. The two outlined rings are the same size and
    // differ in delay, 0.5 against 0.32, so they show as two waves 0.18 apart. The knuckle strokes
    // at x 60 and 71 start where the arcs of manoIndice() meet, and the cuff, from y 92 to 102,
    // hides the hand's lower edge at y 100.
    return {
        forma(
            Forma::circulo(42, 24, 12),
            {.relleno = conAlfa(azul, 0.14),
             .opacidad = visible,
             .anims = {{.tipo = golpe, .periodo = 1.7, .retraso = 0.5, .pivote = toque, .cantidad = 0.25}}}),
        forma(Forma::circulo(42, 24, 9),
              {.trazo = azul,
               .grosor = 3.2,
               .opacidad = visible,
               .anims = {{.tipo = onda, .periodo = 1.7, .retraso = 0.5, .pivote = toque, .cantidad = 1.35}}}),
        forma(
            Forma::circulo(42, 24, 9),
            {.trazo = azul,
             .grosor = 2.4,
             .opacidad = visible,
             .anims = {{.tipo = onda, .periodo = 1.7, .retraso = 0.32, .pivote = toque, .cantidad = 1.35}}}),
        forma(Forma::circulo(42, 24, 7),
              {.relleno = conAlfa(azul, 0.35),
               .opacidad = visible,
               .anims = {{.tipo = onda, .periodo = 1.7, .retraso = 0.5, .pivote = toque, .cantidad = 0.7}}}),
        grupo(rayos,
              {.opacidad = visible,
               .anims = {{.tipo = onda, .periodo = 1.7, .retraso = 0.5, .pivote = toque, .cantidad = 0.35}}}),
        grupo(
            {
                forma(mano,
                      {.degradado = QList<QRgb>{blancoOpaco, 0xFFE9EDF2}, .trazo = trazoMano, .grosor = 3.5}),
                forma(Forma::rect(39, 21.5, 6, 7.5, 3),
                      {.relleno = 0xFFF1F3F6, .trazo = conAlfa(trazoMano, 0.45), .grosor = 1.3}),
                forma(Forma::linea(39, 41, 45, 41), {.trazo = conAlfa(trazoMano, 0.3), .grosor = 1.6}),
                forma(Forma::linea(39, 48, 45, 48), {.trazo = conAlfa(trazoMano, 0.3), .grosor = 1.6}),
                forma(Forma::linea(60, 56, 60, 63), {.trazo = trazoMano, .grosor = 2.6}),
                forma(Forma::linea(71, 59, 71, 65), {.trazo = trazoMano, .grosor = 2.6}),
                forma(Forma::rect(43, 92, 31, 10, 2.5),
                      {.degradado = QList<QRgb>{0xFF42A5F5, azul}, .trazo = trazoMano, .grosor = 3}),
                forma(Forma::circulo(68, 97, 1.6), {.relleno = blanco(0.85)}),
            },
            {.anims = si(viva, {{.tipo = mover, .periodo = 1.7, .dy = -6},
                                {.tipo = oscilar, .periodo = 1.7, .pivote = {55, 95}, .cantidad = 1.5}})}),
    };
}

// Una rueda dentada: el engranaje, el hueco blanco y su aro.
QList<PunteroCapa> rueda(QRgb color)
{
    // The order matters: the hole is a white disc painted over the gear, not a cut in it, and the
    // ring then covers the edge of that disc. On a background that isn't white the hole still
    // shows white.
    return {
        forma(IconosNavegacion::engranaje(), {.relleno = color, .trazo = color, .grosor = 3}),
        forma(Forma::circulo(50, 50, 15), {.relleno = blancoOpaco}),
        forma(Forma::circulo(50, 50, 15), {.trazo = color, .grosor = 4}),
    };
}

// El disco azul de información y menú.
QList<PunteroCapa> disco()
{
    // The inner ring has radius 40 against the disc's 45, which leaves a plain border 5 units wide
    // outside it. A new list is returned, so menu() can append its bars to it without touching the
    // layers of info().
    return {
        forma(Forma::circulo(50, 50, 45), {.degradado = QList<QRgb>{0xFF7FA2CE, 0xFF5C82B4}}),
        forma(Forma::circulo(50, 50, 40), {.trazo = blanco(0.3), .grosor = 1.5}),
    };
}

} // namespace IconosNavegacionInterno

namespace IconosNavegacion {

Forma manoIndice()
{
    using namespace IconosNavegacionInterno;
    // The outline is one closed path that starts at the left base of the index finger and goes
    // over the fingertip, the three folded fingers, the wrist and the thumb. Each segment starts
    // where the previous one ended, so moving a point reshapes both of its neighbours.
    Forma f;
    f.m(35.5, 58);
    f.l(35.5, 26.5);
    // Half a circle: the ends are 13 apart, twice the radius of 6.5, so the arc rises from y 26.5
    // to the tip at y 20, centred on x 42.
    f.a(6.5, 6.5, 48.5, 26.5);
    f.l(48.5, 56);
    f.a(5.75, 5.75, 60, 56);
    f.a(5.6, 5.6, 71, 59);
    f.a(4.6, 4.6, 80, 63);
    f.l(80, 80);
    f.c(80, 90, 75, 96, 70, 100);
    f.l(46, 100);
    f.c(42, 96, 38, 91, 34, 86);
    f.c(28, 81, 20, 74, 21, 69);
    f.a(4.5, 4.5, 28, 64);
    f.c(31, 66, 34, 69, 35.5, 70);
    f.z();
    return f;
}

Forma engranaje()
{
    using namespace IconosNavegacionInterno;
    QList<QPointF> puntos;
    // Turns an angle in degrees and a radius into a point around (50, 50). std::cos and std::sin
    // take radians, hence the conversion.
    const auto punto = [](double grados, double radio) {
        const double t = grados * std::numbers::pi / 180;
        return QPointF(50 + radio * std::cos(t), 50 + radio * std::sin(t));
    };
    for (int k = 0; k < 8; ++k) {
        // Each tooth adds four points in order of angle: root, tip, tip, root. For k = 0 they lie
        // at -17.1, -9, 9 and 17.1 degrees, with radii 31, 40, 40 and 31. The next tooth starts at
        // 45 - 17.1 = 27.9, which leaves a gap of 10.8 degrees between roots. The half-width of
        // 17.1 has to stay below 22.5, or neighbouring teeth would overlap.
        const double a = 45.0 * k;
        puntos.append(punto(a - 17.1, 31));
        puntos.append(punto(a - 9, 40));
        puntos.append(punto(a + 9, 40));
        puntos.append(punto(a + 17.1, 31));
    }
    return Forma::poligono(puntos);
}

PunteroIcono pulsar()
{
    using namespace IconosNavegacionInterno;
    // The outline is built once and used by both states, so the hand keeps its shape when the
    // state changes.
    const Forma mano = manoIndice();
    return icono(u"pulsar"_s, u"Pulsar"_s,
                 {estado(u"pulsar"_s, u"Pulsando"_s, dibujoPulsar(true, mano), 1, activa),
                  estado(u"quieto"_s, u"Quieto"_s, dibujoPulsar(false, mano), 0, quieta)});
}

PunteroIcono ajustes()
{
    using namespace IconosNavegacionInterno;
    // The spin goes on an inner group and the shift and scale on an outer one. The wheel therefore
    // turns as drawn, around (50, 50), and is placed afterwards. The sign of sentido sets the
    // direction: 1 for the large wheel and -1 for the small one, so they turn against each other.
    const auto girando = [](double periodo, double sentido, QRgb color) {
        return grupo(rueda(color),
                     {.anims = {{.tipo = TipoAnimIcono::girar, .periodo = periodo, .cantidad = sentido}}});
    };
    return icono(u"ajustes"_s, u"Ajustes"_s,
                 {unico(u"Ajustes"_s,
                        {
                            grupo({girando(8, 1, 0xFF7D8590)}, {.desplazado = {-9, 8}, .escala = 0.82}),
                            grupo({girando(4.4, -1, 0xFF5C82B4)}, {.desplazado = {22, -24}, .escala = 0.47}),
                        })});
}

PunteroIcono info()
{
    using namespace IconosNavegacionInterno;
    // The dot's period of 1.1 is half the disc's 2.2, so it bounces exactly twice per beat. The
    // dot and the stem stay outside the disc's group and don't swell with it.
    return icono(
        u"info"_s, u"Información"_s,
        {unico(u"Información"_s,
               {
                   grupo(disco(), {.anims = {{.tipo = golpe, .periodo = 2.2, .cantidad = 0.04}}}),
                   forma(Forma::circulo(50, 29, 6),
                         {.relleno = blancoOpaco, .anims = {{.tipo = mover, .periodo = 1.1, .dy = -5}}}),
                   forma(Forma::rect(44.5, 42, 11, 34, 5.5), {.relleno = blancoOpaco}),
               })});
}

PunteroIcono menu()
{
    using namespace IconosNavegacionInterno;
    QList<PunteroCapa> capas = disco();
    for (int i = 0; i < 3; ++i) {
        // Gives y 35, 50 and 65, so the three bars are centred on the disc. The middle bar slides
        // the opposite way to the other two.
        const double y = 35 + 15 * i;
        capas.append(forma(
            Forma::linea(31, y, 69, y),
            {.trazo = blancoOpaco,
             .grosor = 7.5,
             .anims = {{.tipo = mover, .periodo = 1.8, .retraso = 0.15 * i, .dx = i == 1 ? -3.0 : 3.0}}}));
    }
    return icono(u"menu"_s, u"Menú"_s, {unico(u"Menú"_s, capas)});
}

PunteroIcono casa()
{
    using namespace IconosNavegacionInterno;
    QList<PunteroCapa> capas;
    const double radios[] = {3, 3.6, 4.2};
    // The puffs start at one point above the chimney and differ in size and delay. Dividing by 3.0
    // gives delays of 0, 0.33 and 0.67; with an integer 3 they would be 0 and the puffs would rise
    // as one.
    for (int i = 0; i < 3; ++i)
        capas.append(forma(Forma::circulo(69, 14, radios[i]), {.relleno = conAlfa(grafito, 0.55),
                                                               .anims = {{.tipo = deslizar,
                                                                          .periodo = 2.4,
                                                                          .retraso = i / 3.0,
                                                                          .dx = 5,
                                                                          .dy = -11,
                                                                          .desvanecer = true}}}));
    // The foot at y 32 rests on the roof, whose right slope passes x 69 at about y 32.6.
    capas.append(forma(Forma::linea(69, 32, 69, 21), {.trazo = grafito, .grosor = 8}));
    capas.append(
        forma(Forma::poligono({{11, 50}, {50, 16}, {89, 50}}, false), {.trazo = grafito, .grosor = 8}));
    // The walls start at y 43, within the thickness of the roof stroke, so no gap shows under the
    // eaves.
    capas.append(forma(Forma::poligono({{22, 43}, {22, 87}, {78, 87}, {78, 43}}, false),
                       {.trazo = grafito, .grosor = 8}));
    capas.append(forma(Forma::poligono({{42, 87}, {42, 65}, {58, 65}, {58, 87}}, false),
                       {.trazo = grafito, .grosor = 7}));
    return conTinta(u"casa"_s, u"Casa"_s, {unico(u"Casa"_s, capas)});
}

PunteroIcono flecha(bool adelante)
{
    using namespace IconosNavegacionInterno;
    // The two directions mirror each other around x 50: each x becomes 100 - x, as with 76 and 24.
    // The shaft starts at the tip of the head, and one group moves both, so they never separate.
    const Forma asta = adelante ? Forma::linea(76, 50, 22, 50) : Forma::linea(24, 50, 78, 50);
    const Forma punta = adelante ? Forma::poligono({{54, 28}, {76, 50}, {54, 72}}, false)
                                 : Forma::poligono({{46, 28}, {24, 50}, {46, 72}}, false);
    const QString id = adelante ? u"siguiente"_s : u"volver"_s;
    const QString nombre = adelante ? u"Siguiente"_s : u"Volver"_s;
    return conTinta(
        id, nombre,
        {unico(nombre, {grupo(
                           {
                               forma(asta, {.trazo = grafito, .grosor = 9}),
                               forma(punta, {.trazo = grafito, .grosor = 9}),
                           },
                           {.anims = {{.tipo = mover, .periodo = 1.6, .dx = adelante ? 6.0 : -6.0}}})})});
}

} // namespace IconosNavegacion
