/*
 * Builds the status icons (alarm, power, ON/OFF label, reset, mode, heat, cold, auto/manual) as
 * trees of vector layers. Each public function picks colours and flags for its states, hands them
 * to a drawing function in IconosEstadoInterno, and wraps the returned layer list with a key, a
 * label, an optional number and a moving/still flag. Layers are listed from back to front. The
 * states of one icon share the same layer structure: what does not apply is hidden through opacity
 * or loses its animation, rather than being left out. Nothing is kept between calls, so the
 * functions can be called in any order.
 */
#include "IconosEstado.h"

#include "PiezasIcono.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace IconosEstadoInterno {

using namespace PiezasIcono;
using enum TipoAnimIcono;

// Last argument of estado. It is not derived from the layers, so it has to be kept in step by hand
// with the viva, latido or respira flag given to the drawing of the same state.
constexpr bool activa = true;
constexpr bool quieta = false;
// QRgb is 0xAARRGGBB, so opaque colours need the leading FF. The shadows below use the same black
// with a low alpha: 0x33000000 is 51/255, or 20 % opaque.
constexpr QRgb negro = 0xFF000000;
constexpr QRgb blancoOpaco = 0xFFFFFFFF;
constexpr QRgb bordeMetal = 0xFF4A525E;
// Dark recess seen between the metal ring and the coloured cap in dibujoEncendido and dibujoReset.
constexpr QRgb hueco = 0xFF3A3F47;

// ─── Alarma ──────────────────────────────────────────────────────────────────────────────────────

struct Alarma
{
    // Gradient of the triangle. It must not be empty, because dibujoAlarma takes last() for the
    // halo and the ring. The states are written with designated initialisers, which must follow
    // the order of these fields.
    QList<QRgb> fondo{};
    QRgb borde{};
    QRgb signo{};
    // Full alarm: halo, ring, fast beat, shake and blinking sign.
    bool viva = false;
    // Medium beat of the triangle, without halo, shake or blinking.
    bool latido = false;
    // Slowest and faintest beat, half the amount of latido (0.025 against 0.05).
    bool respira = false;
    // Fill of the corner badge and of the gap around its strike line. Setting it alone shows
    // nothing: one of the three opacities below must also be above 0.
    std::optional<QRgb> marca{};
    // Opacities from 0 to 1 of the three badge symbols. They share the same spot, so a state
    // should raise just one of them.
    double check = 0;
    double campana = 0;
    double wifi = 0;
};

// Returns four layers: halo, ring, triangle with its sign, and badge. The badge comes last so that
// it covers the triangle's lower right corner, and it stays outside the pulsing group so that it
// does not shake.
QList<PunteroCapa> dibujoAlarma(const Alarma& a)
{
    // Pivot of the beats and waves. It lies below 50 because the triangle's weight does: its three
    // corner points have a mean height of (1 + 89 + 89) / 3 ≈ 59.7.
    const QPointF centro(50, 60);
    const QRgb oscuro = a.fondo.last();
    QList<PunteroCapa> capas;
    // The wave animation is attached in every state and the opacity hides it when viva is false.
    // Halo and ring share the 1.6 period so that they spread together, the ring slightly further
    // (0.35 against 0.3).
    capas.append(forma(Forma::circulo(50, 60, 40),
                       {.relleno = conAlfa(oscuro, 0.18),
                        .opacidad = siVisible(a.viva),
                        .anims = {{.tipo = onda, .periodo = 1.6, .pivote = centro, .cantidad = 0.3}}}));
    capas.append(forma(IconosEstado::triangulo(),
                       {.trazo = oscuro,
                        .grosor = 3,
                        .opacidad = siVisible(a.viva),
                        .anims = {{.tipo = onda, .periodo = 1.6, .pivote = centro, .cantidad = 0.35}}}));

    // The three flags add up instead of excluding one another, so setting two would stack their
    // beats. The states in alarma() set at most one, and with none the list stays empty and the
    // triangle is still.
    QList<AnimIcono> pulso;
    if (a.viva) {
        pulso.append({.tipo = latir, .periodo = 0.9, .pivote = centro, .cantidad = 0.05});
        // The swing takes half the period of the beat, so two swings fit in one beat. Its pivot is
        // next to the base (y 89), which makes the tip sway while the foot stays almost in place.
        pulso.append({.tipo = oscilar, .periodo = 0.45, .pivote = {50, 88}, .cantidad = 2.5});
    }
    // Same pivot as the other beats, so the warning grows evenly without the sway of a live alarm.
    if (a.latido)
        pulso.append({.tipo = latir, .periodo = 1.8, .pivote = centro, .cantidad = 0.05});
    if (a.respira)
        pulso.append({.tipo = latir, .periodo = 3.2, .pivote = centro, .cantidad = 0.025});
    // Bar and dot are drawn twice: first in translucent black, moved 1.2 right and 1.4 down as a
    // shadow, then in the sign colour. The bar is centred, 44.5 + 11 / 2 = 50, and its radius 5.5
    // is half its width, which rounds the ends. Moving one pair means moving the other.
    const PunteroCapa signo = grupo(
        {
            forma(Forma::rect(45.7, 31.4, 11, 36, 5.5), {.relleno = 0x33000000}),
            forma(Forma::circulo(51.2, 77.4, 6), {.relleno = 0x33000000}),
            forma(Forma::rect(44.5, 30, 11, 36, 5.5), {.relleno = a.signo}),
            forma(Forma::circulo(50, 76, 6), {.relleno = a.signo}),
        },
        {.anims = si(a.viva, {{.tipo = parpadear, .periodo = 0.9, .cantidad = 0.25}})});
    // The pulse hangs on this group so that fill, inner outline and sign move as one piece. The
    // inner outline is the same triangle shrunk to 0.86 around (50, 62): the base at y 89 goes to
    // 62 + 27 × 0.86 ≈ 85.2.
    capas.append(grupo(
        {
            forma(IconosEstado::triangulo(), {.degradado = a.fondo, .trazo = a.borde, .grosor = 2.5}),
            grupo({forma(IconosEstado::triangulo(), {.trazo = blanco(0.35), .grosor = 2.4})},
                  {.pivote = {50, 62}, .escala = 0.86}),
            signo,
        },
        {.anims = pulso}));

    // The fallback grey serves the states without a mark, where the badge opacity is 0 anyway.
    const QRgb m = a.marca.value_or(0xFF5F6670);
    // Strike line shared by the bell and the wifi symbol. It is stroked first in the badge colour
    // at 3.2 and then in white at 1.5, which leaves a gap of (3.2 − 1.5) / 2 = 0.85 on either
    // side. The first stroke must use the same colour as the badge disc, or the gap would show as
    // a line.
    const Forma tachado = Forma::linea(74, 72, 86.5, 87);
    // Bell outline, symmetric about x = 80, the centre of the badge. Closing the path draws the
    // straight lower edge from (87, 84) back to (73, 84); the clapper is a separate circle below
    // it.
    Forma campana;
    campana.m(73, 84);
    campana.q(75, 82, 75, 77.5);
    campana.q(75, 71.5, 80, 71.5);
    campana.q(85, 71.5, 85, 77.5);
    campana.q(85, 82, 87, 84);
    campana.z();
    // The whole badge takes the largest of the three opacities, so it disappears when no symbol is
    // set: 0, 0, 0 gives 0, while check = 1 gives 1. The knock is tied to check, so the silenced
    // and offline badges stay still.
    capas.append(grupo(
        {
            forma(Forma::circulo(80, 79, 12.5), {.relleno = m, .trazo = blancoOpaco, .grosor = 2.5}),
            forma(Forma::poligono({{74.5, 79.5}, {78.5, 83.5}, {85.5, 75}}, false),
                  {.trazo = blancoOpaco, .grosor = 2.8, .opacidad = a.check}),
            grupo(
                {
                    forma(campana, {.relleno = blancoOpaco}),
                    forma(Forma::circulo(80, 86.4, 1.9), {.relleno = blancoOpaco}),
                    forma(tachado, {.trazo = m, .grosor = 3.2}),
                    forma(tachado, {.trazo = blancoOpaco, .grosor = 1.5}),
                },
                {.opacidad = a.campana}),
            grupo(
                {
                    forma(Forma::arco(9, 225, 315, 80, 85), {.trazo = blancoOpaco, .grosor = 2.2}),
                    forma(Forma::arco(5.2, 225, 315, 80, 85), {.trazo = blancoOpaco, .grosor = 2.2}),
                    forma(Forma::circulo(80, 85, 1.7), {.relleno = blancoOpaco}),
                    forma(tachado, {.trazo = m, .grosor = 3.2}),
                    forma(tachado, {.trazo = blancoOpaco, .grosor = 1.5}),
                },
                {.opacidad = a.wifi}),
        },
        {.opacidad = std::max({a.check, a.campana, a.wifi}),
         .anims = si(a.check > 0, {{.tipo = golpe, .periodo = 3.2, .pivote = {80, 79}, .cantidad = 0.12}})}));
    return capas;
}

// ─── Encendido ───────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoEncendido(QRgb k1, QRgb k2, QRgb borde, bool viva, const Forma& arco)
{
    // The arc is drawn twice: a wide white stroke and, when viva, a thin dash in the cap colour
    // running along it. Dash plus gap is 8 + 70 = 78, the same as the amount of fluir, so the
    // pattern repeats without a jump; change these numbers together. The beat covers the cap but
    // not the metal ring, which stays fixed.
    return {
        forma(Forma::circulo(50, 50, 44), {.relleno = conAlfa(k2, 0.2),
                                           .opacidad = siVisible(viva),
                                           .anims = {{.tipo = onda, .periodo = 1.8, .cantidad = 0.12}}}),
        forma(Forma::circulo(50, 50, 42), {.degradado = metal, .trazo = bordeMetal, .grosor = 2}),
        forma(Forma::circulo(50, 50, 35.5), {.relleno = hueco}),
        grupo(
            {
                forma(Forma::circulo(50, 50, 33),
                      {.degradado = QList<QRgb>{k1, k2}, .trazo = borde, .grosor = 2}),
                forma(Forma::elipse(43, 33, 15, 6), {.relleno = blanco(0.3)}),
                forma(arco, {.trazo = blancoOpaco, .grosor = 5.5}),
                forma(Forma::linea(50, 28, 50, 46), {.trazo = blancoOpaco, .grosor = 5.5}),
                forma(arco, {.trazo = conAlfa(k1, 0.9),
                             .grosor = 2.2,
                             .guiones = QList<double>{8, 70},
                             .opacidad = siVisible(viva),
                             .anims = {{.tipo = fluir, .periodo = 1.6, .cantidad = 78}}}),
            },
            {.anims = si(viva, {{.tipo = latir, .periodo = 1.8, .cantidad = 0.03}})}),
    };
}

// ─── Etiqueta ON/OFF ─────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoEtiqueta(const QList<QRgb>& colores, bool on, const Forma& pastilla)
{
    // colores must hold at least one colour. The first gives the darkened border and the last
    // gives the ring on the knob.
    const QRgb k1 = colores.first();
    const QRgb k2 = colores.last();
    // Both words are present and opacity picks one. The knob is drawn at x = 25 and moved by 50 to
    // x = 75 when on, so ON at 33 and OFF at 67 fall on the side it leaves free. The glare starts
    // left of the pill (x −32 to −6) and ends past it (118 to 144); clipping to the pill hides
    // both ends of the trip. The knob's pivot is its centre before the shift.
    return {
        forma(Forma::elipse(50, 74, 40, 2.6), {.relleno = 0x22000000}),
        forma(pastilla, {.degradado = colores, .trazo = mezclar(k1, negro, 0.3), .grosor = 2}),
        grupo(
            {
                forma(Forma::rect(5, 30, 90, 6, 3), {.relleno = 0x26000000}),
                grupo({forma(Forma::poligono({{-20, 30}, {-6, 30}, {-18, 70}, {-32, 70}}),
                             {.relleno = blanco(0.3)})},
                      {.opacidad = siVisible(on),
                       .anims = si(on, {{.tipo = deslizar, .periodo = 2.6, .dx = 150, .desvanecer = true}})}),
                texto(u"ON"_s, 33, 50.5, 21, {.espaciado = 1, .opacidad = siVisible(on)}),
                texto(u"OFF"_s, 67, 50.5, 19, {.espaciado = 1, .opacidad = siVisible(!on)}),
            },
            {.recorte = pastilla}),
        grupo(
            {
                forma(Forma::circulo(26, 52, 15.5), {.relleno = 0x33000000}),
                forma(
                    Forma::circulo(25, 50, 15.5),
                    {.degradado = QList<QRgb>{blancoOpaco, 0xFFDDE1E6}, .trazo = 0xFFB8BEC6, .grosor = 1.2}),
                forma(Forma::circulo(25, 50, 6), {.trazo = mezclar(k2, blancoOpaco, 0.3), .grosor = 2}),
            },
            {.desplazado = on ? QPointF(50, 0) : QPointF(0, 0),
             .anims = si(on, {{.tipo = golpe, .periodo = 2.6, .pivote = {25, 50}, .cantidad = 0.06}})}),
    };
}

// ─── Reset ───────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoReset(const QList<QRgb>& tapa, QRgb filo, bool viva)
{
    // Centre of the button, above the middle of the icon to leave room for the label plate at y 81
    // to 95. The circles, the arc and the pivots all depend on it, though the shapes repeat it as
    // plain numbers.
    const QPointF b(50, 42);
    // Wave, turn and press share the 2.6 period, so the arrow turns and the ring spreads in step
    // with each press. The negative amount of golpe makes the cap shrink instead of grow. The
    // arrowhead sits at the 240° end of the arc, near (50 + 13·cos 240°, 42 + 13·sin 240°) =
    // (43.5, 30.7), and must be moved by hand if the arc changes.
    return {
        forma(Forma::elipse(50, 76, 30, 2.6), {.relleno = 0x22000000}),
        forma(Forma::circulo(50, 42, 34),
              {.trazo = tapa.first(),
               .grosor = 3,
               .opacidad = siVisible(viva),
               .anims = {{.tipo = onda, .periodo = 2.6, .retraso = 0.1, .pivote = b, .cantidad = 0.3}}}),
        forma(Forma::circulo(50, 42, 34), {.degradado = metal, .trazo = bordeMetal, .grosor = 2}),
        forma(Forma::circulo(50, 42, 28.5), {.relleno = hueco}),
        grupo(
            {
                forma(Forma::circulo(50, 42, 26), {.degradado = tapa, .trazo = filo, .grosor = 2}),
                forma(Forma::elipse(44, 29, 12, 5), {.relleno = blanco(0.3)}),
                grupo(
                    {
                        forma(Forma::arco(13, -50, 240, 50, 42), {.trazo = blancoOpaco, .grosor = 4.5}),
                        forma(Forma::poligono({{48.8, 27.6}, {40.8, 26.2}, {46.2, 35.2}}),
                              {.relleno = blancoOpaco}),
                    },
                    {.anims = si(viva, {{.tipo = girarPausado,
                                         .periodo = 2.6,
                                         .retraso = 0.08,
                                         .pivote = b,
                                         .cantidad = 1,
                                         .pausa = 0.45}})}),
            },
            {.anims = si(viva, {{.tipo = golpe, .periodo = 2.6, .pivote = b, .cantidad = -0.06}})}),
        forma(Forma::rect(27, 81, 46, 14, 3), {.relleno = 0xFF2E3440, .trazo = bordeMetal, .grosor = 1.5}),
        texto(u"RESET"_s, 50, 88.3, 10, {.color = viva ? blancoOpaco : 0xFFB0B6BE, .espaciado = 1.2}),
    };
}

// ─── Modo ────────────────────────────────────────────────────────────────────────────────────────

enum class Modo
{
    // Selects the visible symbol in dibujoModo. These values are not the state numbers: calor is 0
    // here and 1 in modo().
    calor,
    frio,
    automatico,
    manual,
};

// Builds the four symbols in every call and shows the one whose Modo matches. disco must not be
// empty, since its last colour gives the halo and the border.
QList<PunteroCapa> dibujoModo(Modo modo, const QList<QRgb>& disco, bool apagado)
{
    const bool viva = !apagado;
    // Switched off, the symbol is slightly translucent so that it looks duller on the grey disc,
    // and it loses its animations.
    const QRgb w = apagado ? blanco(0.9) : blancoOpaco;
    const QRgb oscuro = disco.last();

    // Eight rays drawn upwards and turned in steps of 45°. Even ones run from y 33 to 23 and odd
    // ones to 26, giving alternate lengths of 10 and 7.
    QList<PunteroCapa> rayos;
    for (int k = 0; k < 8; ++k)
        rayos.append(
            grupo({forma(Forma::linea(50, 33, 50, k % 2 == 0 ? 23 : 26), {.trazo = w, .grosor = 4.5})},
                  {.girado = 45.0 * k}));
    const PunteroCapa sol = grupo(
        {
            grupo(std::move(rayos), {.anims = si(viva, {{.tipo = girar, .periodo = 14, .cantidad = 1}})}),
            forma(Forma::circulo(50, 50, 11.5),
                  {.relleno = w, .anims = si(viva, {{.tipo = latir, .periodo = 2.2, .cantidad = 0.08}})}),
        },
        {.opacidad = siVisible(modo == Modo::calor)});

    // Six equal arms, 60° apart. The chevrons are open polylines, so they have two strokes and no
    // closing side.
    QList<PunteroCapa> brazos;
    for (int k = 0; k < 6; ++k)
        brazos.append(grupo(
            {
                forma(Forma::linea(50, 50, 50, 23), {.trazo = w, .grosor = 3.8}),
                forma(Forma::poligono({{43.5, 25}, {50, 31.5}, {56.5, 25}}, false),
                      {.trazo = w, .grosor = 3}),
                forma(Forma::poligono({{45, 36}, {50, 40.5}, {55, 36}}, false), {.trazo = w, .grosor = 2.6}),
            },
            {.girado = 60.0 * k}));
    const PunteroCapa copo =
        grupo(std::move(brazos), {.opacidad = siVisible(modo == Modo::frio),
                                  .anims = si(viva, {{.tipo = girar, .periodo = 18, .cantidad = 1}})});

    const Forma arcoFlecha = Forma::arco(25, 200, 320, 50, 50);
    // Arrowhead for the 320° end of the arc: 50 + 25·cos 320° ≈ 69.15 and 50 + 25·sin 320° ≈ 33.9,
    // which is the middle of these three points. Angles therefore run clockwise from the right,
    // with y pointing down. The points are fixed, so a new radius or end angle needs new ones.
    const Forma punta = Forma::poligono({{74.65, 32.925}, {67.65, 40.425}, {65.15, 28.925}});
    // Each arrow spans 120° and its copy turned by 180° fills the opposite side, leaving two gaps
    // of 60°. The letter is outside the spinning group so that it stays upright.
    const PunteroCapa automatico = grupo(
        {
            grupo(
                {
                    forma(arcoFlecha, {.trazo = w, .grosor = 4}),
                    forma(punta, {.relleno = w}),
                    grupo({forma(arcoFlecha, {.trazo = w, .grosor = 4}), forma(punta, {.relleno = w})},
                          {.girado = 180}),
                },
                {.anims = si(viva, {{.tipo = girar, .periodo = 3.5, .cantidad = 1}})}),
            texto(u"A"_s, 50, 51, 27, {.color = w}),
        },
        {.opacidad = siVisible(modo == Modo::automatico)});

    const PunteroCapa manual =
        grupo({texto(u"M"_s, 50, 51, 34, {.color = w})},
              {.opacidad = siVisible(modo == Modo::manual),
               .anims = si(viva, {{.tipo = latir, .periodo = 2.4, .cantidad = 0.06}})});

    // The halo is larger than the disc (46 against 42) and lies beneath it, so just its rim shows.
    // The symbols come last, over the disc and its inner ring.
    return {
        forma(Forma::circulo(50, 50, 46), {.relleno = conAlfa(oscuro, 0.22),
                                           .opacidad = siVisible(viva),
                                           .anims = {{.tipo = onda, .periodo = 2.6, .cantidad = 0.12}}}),
        forma(Forma::circulo(50, 50, 42),
              {.degradado = disco, .trazo = mezclar(oscuro, negro, 0.25), .grosor = 2.5}),
        forma(Forma::circulo(50, 50, 37.5), {.trazo = blanco(0.3), .grosor = 2}),
        sol,
        copo,
        automatico,
        manual,
    };
}

// ─── Calor ───────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoCalor(QRgb colorRayos, const QList<QRgb>& nucleo, bool viva)
{
    // Alternate rays are 13 and 9 long. When lit, the wheel is turned 8° further, so ray 1 stands
    // at 53° instead of 45°. The delay k / 8.0 makes the beat travel round the rays; with an
    // integer division it would be 0 for all eight.
    QList<PunteroCapa> rayos;
    for (int k = 0; k < 8; ++k)
        rayos.append(grupo(
            {forma(Forma::linea(50, k % 2 == 0 ? 8 : 12, 50, 21), {.trazo = colorRayos, .grosor = 6.5})},
            {.girado = 45.0 * k + (viva ? 8 : 0),
             .anims = si(viva, {{.tipo = latir, .periodo = 1.4, .retraso = k / 8.0, .cantidad = 0.1}})}));
    // The wave starts at radius 22, just outside the core of 20, so it seems to come out of it.
    // The core is outside the spinning group and has its own beat.
    return {
        forma(Forma::circulo(50, 50, 22), {.relleno = conAlfa(nucleo.last(), 0.35),
                                           .opacidad = siVisible(viva),
                                           .anims = {{.tipo = onda, .periodo = 2.2, .cantidad = 0.8}}}),
        grupo(std::move(rayos), {.anims = si(viva, {{.tipo = girar, .periodo = 14, .cantidad = 1}})}),
        forma(Forma::circulo(50, 50, 20),
              {.degradado = nucleo, .anims = si(viva, {{.tipo = latir, .periodo = 2.2, .cantidad = 0.05}})}),
    };
}

// ─── Frío ────────────────────────────────────────────────────────────────────────────────────────

// Un brazo del copo hacia arriba: el tallo y dos galones.
QList<PunteroCapa> brazo(QRgb color, double ancho)
{
    // The chevrons point inwards and meet the stem at y 19 and y 33. The arm is drawn upright and
    // dibujoFrio turns it into place.
    return {
        forma(Forma::linea(50, 50, 50, 8), {.trazo = color, .grosor = ancho}),
        forma(Forma::poligono({{40, 9}, {50, 19}, {60, 9}}, false), {.trazo = color, .grosor = ancho}),
        forma(Forma::poligono({{41, 26}, {50, 33}, {59, 26}}, false), {.trazo = color, .grosor = ancho}),
    };
}

QList<PunteroCapa> dibujoFrio(QRgb color, bool viva)
{
    // Six arms at 60° steps, each with its beat delayed by a sixth more than the previous one, so
    // the pulse goes round the flake.
    QList<PunteroCapa> copo;
    for (int k = 0; k < 6; ++k)
        copo.append(grupo(
            brazo(color, 4.5),
            {.girado = 60.0 * k,
             .anims = si(viva, {{.tipo = latir, .periodo = 2, .retraso = k / 6.0, .cantidad = 0.06}})}));
    // Sparkles at y 7, just beyond the arm tips at y 8. A second loop puts them above all the
    // arms. The fractional part of 0.37·k scatters the delays (0, 0.37, 0.74, 0.11, 0.48, 0.85),
    // so neighbours do not blink in sequence.
    for (int k = 0; k < 6; ++k)
        copo.append(grupo({forma(Forma::circulo(50, 7, 3), {.relleno = blancoOpaco,
                                                            .anims = {{.tipo = parpadear,
                                                                       .periodo = 1.8,
                                                                       .retraso = std::fmod(0.37 * k, 1.0),
                                                                       .cantidad = 0}}})},
                          {.girado = 60.0 * k, .opacidad = siVisible(viva)}));
    // Arms and sparkles spin as a single group, which keeps each sparkle on its tip.
    return {
        forma(Forma::circulo(50, 50, 30), {.relleno = conAlfa(color, 0.18),
                                           .opacidad = siVisible(viva),
                                           .anims = {{.tipo = onda, .periodo = 2.6, .cantidad = 0.6}}}),
        grupo(std::move(copo), {.anims = si(viva, {{.tipo = girar, .periodo = 18, .cantidad = 1}})}),
    };
}

// ─── Modo auto / manual ──────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoModoAuto(const QString& palabra, const QList<QRgb>& fondo, double tamano,
                                  const AnimIcono& latido, const Forma& pastilla)
{
    // There is no still variant: the glare crosses the pill in both states. The inner outline
    // repeats the pill of modoAuto() inset by 3 (6 + 3 = 9, 88 − 6 = 82), so both must change
    // together. latido moves the word alone.
    return {
        forma(pastilla, {.degradado = fondo}),
        forma(Forma::rect(9, 31, 82, 38, 6), {.trazo = blanco(0.35), .grosor = 1.5}),
        grupo(
            {forma(Forma::poligono({{-20, 28}, {-8, 28}, {-20, 72}, {-32, 72}}), {.relleno = blanco(0.32)})},
            {.recorte = pastilla,
             .anims = {{.tipo = deslizar, .periodo = 3, .dx = 150, .desvanecer = true}}}),
        grupo({texto(palabra, 50, 51, tamano, {.espaciado = 1, .anims = {latido}})}, {.recorte = pastilla}),
    };
}

} // namespace IconosEstadoInterno

namespace IconosEstado {

// Rounded warning triangle, symmetric about x = 50, used for the ring, the fill and the inner
// outline of the alarm. The corners are quadratic curves whose control points are the sharp
// corners, which the line does not reach: the top passes at y (13 + 2·1 + 13) / 4 = 7, not 1.
Forma triangulo()
{
    Forma f;
    f.m(43, 13);
    f.q(50, 1, 57, 13);
    f.l(93, 77);
    f.q(99, 89, 85, 89);
    f.l(15, 89);
    f.q(1, 89, 7, 77);
    f.z();
    return f;
}

// Only off and on carry a number, 0 and 1; the other four states pass {} in its place and are told
// apart by their key.
PunteroIcono alarma()
{
    using namespace IconosEstadoInterno;
    // La de este fichero, no la alarma del cloud (Dravium/Alarma.h), si llega en el mismo lote unity.
    using IconosEstadoInterno::Alarma;
    // Shared by the live and the acknowledged alarm, which differ in movement and badge, not in
    // colour.
    const QList<QRgb> rojoAlarma{0xFFE53935, 0xFFB71C1C};
    const Alarma off{.fondo = {0xFF9CA2A9, 0xFF767C84}, .borde = 0xFF5F6670, .signo = 0xFFF7F7F8};
    const Alarma on{.fondo = rojoAlarma, .borde = 0xFF8E1218, .signo = blancoOpaco, .viva = true};
    const Alarma reconocida{.fondo = rojoAlarma,
                            .borde = 0xFF8E1218,
                            .signo = blancoOpaco,
                            .respira = true,
                            .marca = 0xFF2E9E57,
                            .check = 1};
    const Alarma aviso{
        .fondo = {0xFFFFC233, 0xFFF08C00}, .borde = 0xFFB86A00, .signo = 0xFF4A2E00, .latido = true};
    const Alarma silenciada{.fondo = {0xFFD98880, 0xFFB0645C},
                            .borde = 0xFF8A4A44,
                            .signo = 0xFFFFF4F2,
                            .marca = 0xFF4A505A,
                            .campana = 1};
    const Alarma sinComunicacion{.fondo = {0xFFD5D9DE, 0xFFB9BEC5},
                                 .borde = 0xFF8A9099,
                                 .signo = 0xFF8A9099,
                                 .marca = 0xFF6B7380,
                                 .wifi = 1};
    return icono(
        u"alarma"_s, u"Alarma"_s,
        {estado(u"off"_s, u"Sin alarma"_s, dibujoAlarma(off), 0, quieta),
         estado(u"on"_s, u"En alarma"_s, dibujoAlarma(on), 1, activa),
         estado(u"reconocida"_s, u"Reconocida"_s, dibujoAlarma(reconocida), {}, activa),
         estado(u"aviso"_s, u"Aviso"_s, dibujoAlarma(aviso), {}, activa),
         estado(u"silenciada"_s, u"Silenciada"_s, dibujoAlarma(silenciada), {}, quieta),
         estado(u"sin_comunicacion"_s, u"Sin comunicación"_s, dibujoAlarma(sinComunicacion), {}, quieta)});
}

PunteroIcono encendido()
{
    using namespace IconosEstadoInterno;
    // The arc covers 296° and leaves a gap of 64° centred on 270°, the top, through which the
    // vertical stroke of the power symbol passes.
    const Forma arco = Forma::arco(15, -58, 238, 50, 50);
    return icono(u"encendido"_s, u"Encendido"_s,
                 {estado(u"off"_s, u"Apagado"_s,
                         dibujoEncendido(0xFFF25C54, 0xFFC81E1E, 0xFF8E1218, false, arco), 0, quieta),
                  estado(u"on"_s, u"Encendido"_s,
                         dibujoEncendido(0xFF6CC04A, 0xFF2F8A2A, 0xFF1F5E1C, true, arco), 1, activa)});
}

PunteroIcono etiqueta()
{
    using namespace IconosEstadoInterno;
    // The radius 20 is half the height, so the ends are semicircles. The knob's centres at 25 and
    // 75 are those of the two ends, so a different size also means changing the knob, its shift
    // and the top shading in dibujoEtiqueta.
    const Forma pastilla = Forma::rect(5, 30, 90, 40, 20);
    return icono(
        u"etiqueta"_s, u"Etiqueta ON/OFF"_s,
        {estado(u"off"_s, u"OFF"_s, dibujoEtiqueta({0xFFE3241B, 0xFF9E2A12}, false, pastilla), 0, quieta),
         estado(u"on"_s, u"ON"_s, dibujoEtiqueta({0xFF3E8A3F, 0xFF8DBA35}, true, pastilla), 1, activa)});
}

// Neither state carries a number, and the live one is listed first.
PunteroIcono reset()
{
    using namespace IconosEstadoInterno;
    return icono(
        u"reset"_s, u"Reset"_s,
        {estado(u"reset"_s, u"Reset"_s, dibujoReset({0xFFF25C54, 0xFFC81E1E}, 0xFF8E1218, true), {}, activa),
         estado(u"inactivo"_s, u"Inactivo"_s, dibujoReset({0xFFC3C8CE, 0xFF9AA1A9}, 0xFF6E7580, false), {},
                quieta)});
}

// Numbers 1 to 4 are the running modes, and 5 and 6 are heat and cold switched off; there is no 0.
// The list follows the modes rather than the numbers, so take care not to renumber when
// reordering.
PunteroIcono modo()
{
    using namespace IconosEstadoInterno;
    const QList<QRgb> gris{0xFFC3C8CE, 0xFF9AA1A9};
    return icono(
        u"modo"_s, u"Modo"_s,
        {estado(u"calor"_s, u"Calor"_s, dibujoModo(Modo::calor, {0xFFFFB43A, 0xFFF07A12}, false), 1, activa),
         estado(u"calor_off"_s, u"Calor apagado"_s, dibujoModo(Modo::calor, gris, true), 5, quieta),
         estado(u"frio"_s, u"Frío"_s, dibujoModo(Modo::frio, {0xFF4FB3EA, 0xFF1A7DB8}, false), 2, activa),
         estado(u"frio_off"_s, u"Frío apagado"_s, dibujoModo(Modo::frio, gris, true), 6, quieta),
         estado(u"auto"_s, u"Automático"_s, dibujoModo(Modo::automatico, {0xFF3CC4A4, 0xFF1A8F78}, false), 3,
                activa),
         estado(u"manual"_s, u"Manual"_s, dibujoModo(Modo::manual, {0xFF9D86E6, 0xFF6A4FC2}, false), 4,
                activa)});
}

// The viva argument and the final flag must agree: the first decides what moves in the drawing,
// the second is what the state declares.
PunteroIcono calor()
{
    using namespace IconosEstadoInterno;
    return icono(
        u"calor"_s, u"Calor"_s,
        {estado(u"off"_s, u"Apagado"_s, dibujoCalor(0xFFCCCCCC, {0xFFD4D4D4, 0xFFC6C6C6}, false), 0, quieta),
         estado(u"on"_s, u"Calentando"_s, dibujoCalor(0xFFFBBF24, {0xFFFFCF33, 0xFFF29A0C}, true), 1,
                activa)});
}

PunteroIcono frio()
{
    using namespace IconosEstadoInterno;
    return icono(u"frio"_s, u"Frío"_s,
                 {estado(u"off"_s, u"Apagado"_s, dibujoFrio(0xFFB8B8B8, false), 0, quieta),
                  estado(u"on"_s, u"Enfriando"_s, dibujoFrio(0xFF1A8CC4, true), 1, activa)});
}

// Manual is 0 and automatic is 1, although automatic is listed first. Both are marked as moving
// because dibujoModoAuto animates both. The longer word gets a smaller size, 15.5 against 26, to
// fit the same pill.
PunteroIcono modoAuto()
{
    using namespace IconosEstadoInterno;
    const Forma pastilla = Forma::rect(6, 28, 88, 44, 8);
    return icono(u"modo_auto"_s, u"Modo auto / manual"_s,
                 {estado(u"auto"_s, u"Automático"_s,
                         dibujoModoAuto(u"AUTO"_s, {0xFF7FA2CE, 0xFF5C82B4}, 26,
                                        {.tipo = parpadear, .periodo = 3, .cantidad = 0.75}, pastilla),
                         1, activa),
                  estado(u"manual"_s, u"Manual"_s,
                         dibujoModoAuto(u"MANUAL"_s, {0xFFEDA94F, 0xFFD17C1C}, 15.5,
                                        {.tipo = golpe, .periodo = 2.4, .cantidad = 0.07}, pastilla),
                         0, activa)});
}

} // namespace IconosEstado
