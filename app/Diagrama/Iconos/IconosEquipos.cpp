/*
 * Builds the equipment icons as lists of layers laid out in a 100 x 100 square, with one list per
 * operating state. A public function creates the figures its states have in common, passes them
 * with a set of colours and flags to a drawing function, and wraps the resulting lists as states
 * of one icon. Inside a drawing function the same layers are appended in the same order whatever
 * the state; what varies is colour, opacity, placement and animation. Lists run from back to
 * front, so moving an append changes what covers what. Many coordinates repeat the bounds of
 * figures made in the public functions, so the two places have to change together.
 */
#include "IconosEquipos.h"

#include "CatalogoIconos.h"
#include "PiezasIcono.h"
#include "PiezasValvula.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace IconosEquiposInterno {

using namespace PiezasIcono;
using enum TipoAnimIcono;

// Names for the last argument of estado(). Here quieta goes with the stopped, closed and no-flow
// states, and activa with the rest, including the blocked filter.
constexpr bool activa = true;
constexpr bool quieta = false;

// Joins a helper's whole list to the end of capas, keeping its order, so the added layers lie
// above those already there.
void anadir(QList<PunteroCapa>& capas, const QList<PunteroCapa>& mas)
{
    capas.append(mas);
}

// ─── Bomba ───────────────────────────────────────────────────────────────────────────────────────

struct ColoresBomba
{
    // bomba() fills these fields by position. Several neighbours share the type QRgb, so swapping
    // two of them would still compile and only the colours would come out wrong.
    QList<QRgb> motor{};
    QRgb aleta{};
    QRgb oscuro{};
    QList<QRgb> voluta{};
    QRgb agua{};
    QRgb piloto{};
    // Turns on the moving parts: water marks, impeller, motor vibration and grille. It does not
    // choose the colours, which the caller must supply to match.
    bool viva = false;
};

// Draws the pump from back to front: pipe with its water, flanges and volute, impeller, and last
// the motor. The three figures come from bomba() so that both states work on the same ones; tubo
// and cuerpoMotor also serve as clips for what moves inside them.
QList<PunteroCapa> dibujoBomba(const ColoresBomba& c, const Forma& tubo, const Forma& cuerpoMotor,
                               const Forma& eje)
{
    const bool viva = c.viva;
    QList<PunteroCapa> capas;
    capas.append(forma(Forma::elipse(36, 82, 30, 2.6), {.relleno = 0x22000000}));
    capas.append(forma(tubo, {.relleno = c.agua}));

    QList<PunteroCapa> flujo;
    // The line is drawn from y 96 up to y 4, past both ends of the pipe (12 to 88), so its ends
    // stay hidden by the clip.
    const auto franja = [](double x) { return Forma::linea(x, 96, x, 4); };
    // The dash pattern repeats every 6 + 10 = 16 units and cantidad is also 16, so one period
    // shifts the dashes by a whole repeat and the loop shows no jump. Change both together.
    flujo.append(forma(franja(73.5), {.trazo = blanco(0.6),
                                      .grosor = 2,
                                      .guiones = QList<double>{6, 10},
                                      .anims = si(viva, {{.tipo = fluir, .periodo = 0.7, .cantidad = 16}})}));
    flujo.append(
        forma(franja(80.5),
              {.trazo = blanco(0.6),
               .grosor = 2,
               .guiones = QList<double>{6, 10},
               .anims = si(viva, {{.tipo = fluir, .periodo = 0.85, .retraso = 0.5, .cantidad = 16}})}));
    struct Burbuja
    {
        double x;
        double r;
        double retraso;
    };
    // Bubbles start at y 90 and rise 80 to y 10. The pipe spans 12 to 88, so even the largest,
    // radius 1.6, begins at 88.4 and ends at 11.6, fully outside the clip at both ends.
    for (const Burbuja b : {Burbuja{74.5, 1.6, 0}, Burbuja{79, 1.2, 0.4}, Burbuja{77, 1, 0.75}})
        flujo.append(forma(Forma::circulo(b.x, 90, b.r), {.relleno = blanco(0.9),
                                                          .anims = si(viva, {{.tipo = deslizar,
                                                                              .periodo = 1.6,
                                                                              .retraso = b.retraso,
                                                                              .dy = -80,
                                                                              .desvanecer = true}})}));
    // Clipping to tubo keeps dashes and bubbles inside the pipe. When stopped, the group stays in
    // the list and only its opacity changes.
    capas.append(grupo(std::move(flujo), {.recorte = tubo, .opacidad = siVisible(viva)}));

    // The walls at x 70 and 84 repeat the sides of tubo, which starts at 70 and is 14 wide. They
    // come after the water so that it does not cover them.
    capas.append(forma(Forma::linea(70, 12, 70, 88), {.trazo = c.oscuro, .grosor = 1.6}));
    capas.append(forma(Forma::linea(84, 12, 84, 88), {.trazo = c.oscuro, .grosor = 1.6}));
    // Flanges cover y 6 to 14 and 86 to 94. Their outer edges, 6 and 94, are the positions bomba()
    // gives to the ports.
    for (const double y : {6, 86}) {
        capas.append(forma(Forma::rect(66, y, 22, 8, 1.5), {.relleno = c.oscuro}));
        capas.append(forma(Forma::circulo(69.5, y + 4, 1.3), {.relleno = 0xFFB8C0CA}));
        capas.append(forma(Forma::circulo(84.5, y + 4, 1.3), {.relleno = 0xFFB8C0CA}));
    }
    capas.append(
        forma(Forma::circulo(77, 50, 15.5), {.degradado = c.voluta, .trazo = c.oscuro, .grosor = 2}));
    capas.append(forma(Forma::circulo(77, 50, 10), {.relleno = c.agua, .trazo = c.oscuro, .grosor = 1.5}));

    // Centre of the volute, used as pivot both for placing the blades and for spinning them; if
    // the two differed the impeller would wobble.
    const QPointF centro(77, 50);
    Forma alabe;
    alabe.m(77, 50);
    alabe.q(80.5, 46.5, 79, 41);
    QList<PunteroCapa> rodete;
    // One curved blade is repeated at 0, 60, 120, 180, 240 and 300 degrees. That fixed angle sits
    // in an inner group, so the spin of the outer group adds to it instead of replacing it.
    for (int k = 0; k < 6; ++k)
        rodete.append(grupo({forma(alabe, {.trazo = blanco(0.9), .grosor = 2})},
                            {.girado = 60.0 * k, .pivote = centro}));
    capas.append(
        grupo(std::move(rodete),
              {.anims = si(viva, {{.tipo = girar, .periodo = 0.5, .pivote = centro, .cantidad = 1}})}));
    capas.append(forma(Forma::circulo(77, 50, 2.6), {.relleno = c.oscuro}));
    capas.append(forma(Forma::poligono({{88.5, 40}, {91.5, 44.5}, {85.5, 44.5}}), {.relleno = blanco(0.85)}));

    // Everything belonging to the motor is gathered in its own list so that one vibration moves it
    // as a block, while the pipe and volute stay still.
    QList<PunteroCapa> motor;
    motor.append(forma(Forma::rect(47, 43, 16, 14, 2), {.relleno = c.oscuro}));
    motor.append(forma(eje, {.relleno = 0xFF8E9AA6}));
    // A light strip crosses the shaft downwards to suggest rotation: it starts at y 44 to 45.6,
    // above the shaft's top edge at 47.5, and the clip hides it until it gets there. Its animation
    // is listed in both states; when stopped, opacity hides it.
    motor.append(grupo({forma(Forma::rect(50, 44, 10, 1.6), {.relleno = blanco(0.8)})},
                       {.recorte = eje,
                        .opacidad = siVisible(viva),
                        .anims = {{.tipo = deslizar, .periodo = 0.25, .dy = 8}}}));
    // Feet widen downwards: for x 20 the top runs from 20 to 27 and the bottom from 18 to 29,
    // resting on the base plate at y 72.
    for (const double x : {20, 38})
        motor.append(
            forma(Forma::poligono({{x, 63}, {x + 7, 63}, {x + 9, 72}, {x - 2, 72}}), {.relleno = c.oscuro}));
    motor.append(forma(Forma::rect(10, 72, 52, 6, 1.5), {.relleno = 0xFF2B2F36}));
    for (const double x : {15, 36, 57})
        motor.append(forma(Forma::circulo(x, 75, 1.4), {.relleno = 0xFF8A939E}));
    motor.append(forma(cuerpoMotor, {.degradado = c.motor}));
    QList<PunteroCapa> carcasa;
    for (int k = 0; k < 5; ++k) {
        const double y = 41 + 4.2 * k;
        carcasa.append(
            forma(Forma::linea(19, y + 1.1, 45, y + 1.1), {.trazo = conAlfa(c.oscuro, 0.45), .grosor = 1.2}));
        carcasa.append(forma(Forma::linea(19, y, 45, y), {.trazo = c.aleta, .grosor = 1.5}));
    }
    carcasa.append(forma(Forma::rect(16, 38, 32, 4), {.relleno = blanco(0.22)}));
    carcasa.append(forma(Forma::rect(16, 57, 32, 7), {.relleno = 0x2E000000}));
    // The slanted sheen spans x -2 to 12 and travels 52, ending at 50 to 64. The motor body covers
    // 16 to 48, so the sheen enters and leaves completely outside the clip and no jump is seen
    // when it restarts.
    carcasa.append(
        grupo({forma(Forma::poligono({{4, 37}, {12, 37}, {6, 64}, {-2, 64}}), {.relleno = blanco(0.28)})},
              {.opacidad = siVisible(viva),
               .anims = {{.tipo = deslizar, .periodo = 2.2, .dx = 52, .desvanecer = true}}}));
    // The clip trims the fins, the light and dark bands and the sheen to the body's rounded
    // corners. The list is moved from here and must not be used afterwards.
    motor.append(grupo(std::move(carcasa), {.recorte = cuerpoMotor}));
    motor.append(forma(Forma::rect(24, 26, 17, 12, 2), {.degradado = c.motor}));
    motor.append(forma(Forma::rect(24, 26, 17, 3, 2), {.relleno = conAlfa(c.oscuro, 0.6)}));
    // The halo's pivot repeats the centre of its circle, (29, 33), so the wave spreads around the
    // pilot lamp drawn on top of it.
    motor.append(forma(Forma::circulo(29, 33, 4.2),
                       {.relleno = conAlfa(c.piloto, 0.35),
                        .opacidad = siVisible(viva),
                        .anims = {{.tipo = onda, .periodo = 1.6, .pivote = {29, 33}, .cantidad = 0.6}}}));
    motor.append(forma(Forma::circulo(29, 33, 2), {.relleno = c.piloto}));
    motor.append(forma(Forma::rect(5, 39, 13, 23, 5), {.relleno = c.oscuro}));
    // Three grille slots at x 8.5, 12 and 15.5, inside the end cap that spans 5 to 18. Dividing by
    // 3.0 matters: with k / 3 the integer division would give delay 0 to all three and they would
    // blink together.
    for (int k = 0; k < 3; ++k)
        motor.append(forma(
            Forma::linea(8.5 + 3.5 * k, 43, 8.5 + 3.5 * k, 58),
            {.trazo = viva ? 0xFF9FB4C0 : 0xFF6E6E6E,
             .grosor = 1.6,
             .anims =
                 si(viva, {{.tipo = parpadear, .periodo = 0.35, .retraso = k / 3.0, .cantidad = 0.35}})}));
    // The motor goes in last and therefore covers the edge of the volute where the two meet.
    capas.append(
        grupo(std::move(motor), {.anims = si(viva, {{.tipo = vibrar, .periodo = 0.5, .cantidad = 0.4}})}));
    return capas;
}

// ─── Compresor ───────────────────────────────────────────────────────────────────────────────────

struct ColoresCompresor
{
    // compresor() fills these by position, so the order of the fields is part of the contract with
    // it.
    QList<QRgb> cuerpo{};
    QRgb aleta{};
    QRgb oscuro{};
    QRgb piloto{};
    bool viva = false;
};

// Draws the compressor with the motor's scheme of fins, sheen, pilot lamp and grille, but nearly
// everything goes into one list that vibrates as a whole; only the ground shadow is left out.
QList<PunteroCapa> dibujoCompresor(const ColoresCompresor& c, const Forma& cuerpo, const Forma& bornes)
{
    const bool viva = c.viva;
    QList<PunteroCapa> m;
    // The two gradients are local because they depend only on running or stopped and are not part
    // of the colours the caller passes.
    m.append(forma(bornes, {.degradado = viva ? QList<QRgb>{0xFF8E9AA6, 0xFFD3DAE1, 0xFF7D8894}
                                              : QList<QRgb>{0xFF8A8A8A, 0xFFC4C4C4, 0xFF7A7A7A}}));
    // The strip runs from y 45 to 47.4 and slides 12, ending at 57 to 59.4. The clip covers 48 to
    // 57, so the strip is out of sight at the start and at the end of the cycle.
    m.append(grupo({forma(Forma::rect(5, 45, 14, 2.4), {.relleno = blanco(0.75)})},
                   {.recorte = Forma::rect(5, 48, 14, 9),
                    .opacidad = siVisible(viva),
                    .anims = {{.tipo = deslizar, .periodo = 0.3, .dy = 12}}}));
    m.append(forma(Forma::rect(16, 39, 8, 27, 2), {.relleno = c.oscuro}));
    for (const double x : {27, 57})
        m.append(forma(Forma::poligono({{x, 70}, {x + 10, 70}, {x + 12, 79}, {x - 2, 79}}),
                       {.relleno = c.oscuro}));
    m.append(forma(Forma::rect(14, 79, 72, 6, 1.5), {.relleno = 0xFF2B2F36}));
    for (const double x : {20, 50, 80})
        m.append(forma(Forma::circulo(x, 82, 1.5), {.relleno = 0xFF8A939E}));
    m.append(forma(cuerpo, {.degradado = c.cuerpo}));
    QList<PunteroCapa> carcasa;
    // Seven fins from y 39 to 66 in steps of 4.5, within the body's 34 to 72. The shadow line, 1.2
    // lower, is added before its fin.
    for (int k = 0; k < 7; ++k) {
        const double y = 39 + 4.5 * k;
        carcasa.append(
            forma(Forma::linea(25, y + 1.2, 69, y + 1.2), {.trazo = conAlfa(c.oscuro, 0.45), .grosor = 1.3}));
        carcasa.append(forma(Forma::linea(25, y, 69, y), {.trazo = c.aleta, .grosor = 1.6}));
    }
    carcasa.append(forma(Forma::rect(22, 35, 50, 5), {.relleno = blanco(0.22)}));
    carcasa.append(forma(Forma::rect(22, 63, 50, 9), {.relleno = 0x2E000000}));
    // The sheen spans x -8 to 10 and moves 90, to 82 to 100. Body limits are 22 and 72, so both
    // extremes fall outside the clip; a wider body would need a longer dx.
    carcasa.append(
        grupo({forma(Forma::poligono({{0, 34}, {10, 34}, {2, 72}, {-8, 72}}), {.relleno = blanco(0.28)})},
              {.opacidad = siVisible(viva),
               .anims = {{.tipo = deslizar, .periodo = 2.2, .dx = 90, .desvanecer = true}}}));
    m.append(grupo(std::move(carcasa), {.recorte = cuerpo}));
    m.append(forma(Forma::rect(40, 51, 15, 9, 1), {.relleno = 0xFFE6E9ED}));
    m.append(forma(Forma::linea(43, 54, 52, 54), {.trazo = 0xFF8A939E, .grosor = 1.2}));
    m.append(forma(Forma::linea(43, 57, 49, 57), {.trazo = 0xFF8A939E, .grosor = 1.2}));
    // The terminal box ends at y 35, one unit below the body's top edge at 34, which leaves no gap
    // between them.
    m.append(forma(Forma::rect(34, 21, 24, 14, 2), {.degradado = c.cuerpo}));
    m.append(forma(Forma::rect(34, 21, 24, 3.5, 2), {.relleno = conAlfa(c.oscuro, 0.6)}));
    m.append(forma(Forma::rect(58, 26, 5, 6, 1), {.relleno = c.oscuro}));
    // Pivot and circle centre are the same point written twice, (39.5, 29.5); moving the lamp
    // means changing both and the small circle below.
    m.append(forma(Forma::circulo(39.5, 29.5, 4.5),
                   {.relleno = conAlfa(c.piloto, 0.35),
                    .opacidad = siVisible(viva),
                    .anims = {{.tipo = onda, .periodo = 1.6, .pivote = {39.5, 29.5}, .cantidad = 0.6}}}));
    m.append(forma(Forma::circulo(39.5, 29.5, 2.2), {.relleno = c.piloto}));
    // The end cap begins at x 71, one unit inside the body's right edge at 72, and hides the ends
    // of the body's corners.
    m.append(forma(Forma::rect(71, 37, 17, 32, 6), {.relleno = c.oscuro}));
    for (int k = 0; k < 3; ++k)
        m.append(forma(
            Forma::linea(75.5 + 4 * k, 42, 75.5 + 4 * k, 64),
            {.trazo = viva ? 0xFF9FB4C0 : 0xFF6E6E6E,
             .grosor = 1.8,
             .anims =
                 si(viva, {{.tipo = parpadear, .periodo = 0.35, .retraso = k / 3.0, .cantidad = 0.35}})}));
    m.append(forma(Forma::rect(87, 45, 4, 16, 1.5), {.relleno = c.oscuro}));
    // The shadow is placed first and outside the vibrating group, so it lies underneath and stays
    // still while the machine shakes.
    return {
        forma(Forma::elipse(50, 88, 40, 3), {.relleno = 0x26000000}),
        grupo(std::move(m), {.anims = si(viva, {{.tipo = vibrar, .periodo = 0.4, .cantidad = 0.5}})}),
    };
}

// ─── Válvula ─────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoValvula(bool abierta, const Forma& tramo)
{
    QList<PunteroCapa> capas;
    capas.append(forma(Forma::elipse(50, 95.5, 30, 2.2), {.relleno = 0x22000000}));
    anadir(capas, tramoValvula(tramo, abierta));
    // The streams run from x -12 to 112, beyond the pipe's 0 to 100, and the clip cuts the excess
    // so they seem to come from outside the icon. Offsets -5 and 5 lie either side of the pipe's
    // axis at y 63.
    capas.append(grupo(corrientes(-12, 112, 63, 0.9, {-5, 5}, siVisible(abierta)),
                       {.recorte = tramo, .opacidad = siVisible(abierta)}));
    capas.append(forma(Forma::rect(0, 54, 100, 3), {.relleno = blanco(0.3)}));
    // Walls at y 52 and 74 repeat the edges of tramo, which starts at 52 and is 22 high. They are
    // drawn after the water to stay visible over it.
    capas.append(forma(Forma::linea(0, 52, 100, 52), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::linea(0, 74, 100, 74), {.trazo = tinta, .grosor = 2.5}));
    anadir(capas, bridaValvula(15));
    anadir(capas, bridaValvula(78));
    anadir(capas, cuerpoConVolumen(cuerpoValvula(), abierta));

    // Contents of the sight glass, from back to front: water, moving dashes and shutter. They are
    // collected apart because mirillaValvula takes them as one list.
    QList<PunteroCapa> vista;
    vista.append(forma(Forma::circulo(50, 63, 11), {.relleno = aguaAzul, .opacidad = siVisible(abierta)}));
    // Dashes lie 3.5 above and below the axis, at y 59.5 and 66.5. Their pattern repeats every 4 +
    // 5 = 9 units, equal to cantidad, so the movement loops without a jump; the different periods
    // keep the two lines from moving in step.
    for (const auto& [y, periodo] : {std::pair{59.5, 0.7}, std::pair{66.5, 0.85}})
        vista.append(forma(Forma::linea(36, y, 64, y),
                           {.trazo = blanco(0.75),
                            .grosor = 2,
                            .guiones = QList<double>{4, 5},
                            .opacidad = siVisible(abierta),
                            .anims = si(abierta, {{.tipo = fluir, .periodo = periodo, .cantidad = 9}})}));
    // The shutter takes the opposite flag, since it is closed when the valve is not open.
    vista.append(obturadorValvula(!abierta));
    anadir(capas, mirillaValvula(std::move(vista)));
    anadir(capas, volanteValvula(abierta));
    return capas;
}

// ─── Válvula de tres vías ────────────────────────────────────────────────────────────────────────

struct TramosTresVias
{
    Forma izquierda = Forma::rect(0, 52, 50, 22);
    Forma derecha = Forma::rect(50, 52, 50, 22);
    // Starts at y 63, inside the horizontal pipe, so no gap appears at the junction. It is painted
    // after the other two branches.
    Forma abajo = Forma::rect(39, 63, 22, 37);
    // The outline follows the same limits as the rectangles: y 52 to 74 for the horizontal pipe
    // and x 39 to 61 for the branch down to y 100. A change in one of them has to be repeated
    // here.
    Forma te =
        Forma::poligono({{0, 52}, {100, 52}, {100, 74}, {61, 74}, {61, 100}, {39, 100}, {39, 74}, {0, 74}});
};

// Round badge with the letter of an outlet; active it is dark blue with a white letter and pulses,
// otherwise grey and still. The text sits 0.4 below the circle's centre.
QList<PunteroCapa> chapa(const QString& letra, double x, double y, bool activo)
{
    return {
        forma(Forma::circulo(x, y, 7.4),
              {.relleno = activo ? 0xFF41679B : 0xFFD5D9DF,
               .trazo = activo ? tinta : 0xFFA3ADB8,
               .grosor = 1.6,
               .anims = si(activo, {{.tipo = latir, .periodo = 2.4, .cantidad = 0.06}})}),
        texto(letra, x, y + 0.4, 10, {.color = activo ? 0xFFFFFFFF : 0xFF8A929C}),
    };
}

// Builds the two stream lines that go from the left inlet to the right outlet or, with haciaB,
// down to the lower one. The result is one group clipped to the T.
PunteroCapa corrientesTresVias(const Forma& te, bool haciaB, bool visible)
{
    struct Fila
    {
        double dy;
        double periodo;
        double retraso;
    };
    QList<PunteroCapa> lineas;
    // dy is the distance from the pipe's axis at y 63, giving lines at 58 and 68.
    for (const Fila f : {Fila{-5, 0.8, 0}, Fila{5, 0.95, 0.4}}) {
        Forma camino;
        camino.m(-10, 63 + f.dy);
        if (haciaB) {
            camino.l(40, 63 + f.dy);
            // The control point is the corner where the horizontal and vertical stretches would
            // meet, so the curve joins both smoothly. With dy -5 it goes from (40, 58) by (55, 58)
            // to (55, 73); with dy 5, from (40, 68) by (45, 68) to (45, 73). Using 50 - dy for x
            // puts the upper line on the outside of the bend, so the two do not cross.
            camino.q(50 - f.dy, 63 + f.dy, 50 - f.dy, 73);
            camino.l(50 - f.dy, 110);
        } else {
            camino.l(110, 63 + f.dy);
        }
        // Here too cantidad equals the dash repeat, 6 + 10 = 16.
        lineas.append(forma(
            camino,
            {.trazo = blanco(0.6),
             .grosor = 2.2,
             .guiones = QList<double>{6, 10},
             .anims = si(visible,
                         {{.tipo = fluir, .periodo = f.periodo, .retraso = f.retraso, .cantidad = 16}})}));
    }
    return grupo(std::move(lineas), {.recorte = te, .opacidad = siVisible(visible)});
}

// Draws the three-way valve, where a opens the right outlet and b the lower one. Both together
// mean mixing and neither means closed.
QList<PunteroCapa> dibujoTresVias(bool a, bool b, const TramosTresVias& t)
{
    // The left inlet carries water as soon as one outlet is open, so the body, the inlet branch
    // and the handwheel follow this combined flag.
    const bool abierta = a || b;
    QList<PunteroCapa> capas;
    capas.append(forma(Forma::elipse(50, 97, 30, 2), {.relleno = 0x22000000}));
    anadir(capas, tramoValvula(t.izquierda, abierta));
    anadir(capas, tramoValvula(t.derecha, a));
    anadir(capas, tramoValvula(t.abajo, b));
    // Both stream groups are added in every state and their opacity decides which is seen. When
    // mixing they overlap along the inlet, where the same heights, periods and delays make their
    // dashes coincide.
    capas.append(corrientesTresVias(t.te, false, a));
    capas.append(corrientesTresVias(t.te, true, b));
    capas.append(forma(Forma::rect(0, 54, 100, 3), {.relleno = blanco(0.3)}));
    capas.append(forma(Forma::rect(41, 74, 3, 26), {.relleno = blanco(0.3)}));
    // The walls are cut between x 30 and 70, leaving the middle free for the valve body and the
    // opening to the lower branch. A full line at y 74 would run across that opening.
    for (const double y : {52, 74}) {
        capas.append(forma(Forma::linea(0, y, 30, y), {.trazo = tinta, .grosor = 2.5}));
        capas.append(forma(Forma::linea(70, y, 100, y), {.trazo = tinta, .grosor = 2.5}));
    }
    capas.append(forma(Forma::linea(39, 78, 39, 100), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::linea(61, 78, 61, 100), {.trazo = tinta, .grosor = 2.5}));
    anadir(capas, bridaValvula(15));
    anadir(capas, bridaValvula(78));
    // Flange of the lower branch, 33 to 67 in x, centred on the branch axis at 50; its bolts sit
    // at half its height, 85 + 3.5 = 88.5.
    capas.append(forma(Forma::rect(33, 85, 34, 7, 2), {.degradado = acero, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::circulo(37.5, 88.5, 1.5), {.relleno = tinta}));
    capas.append(forma(Forma::circulo(62.5, 88.5, 1.5), {.relleno = tinta}));
    anadir(capas, cuerpoConVolumen(cuerpoValvula(83), abierta));

    QList<PunteroCapa> vista;
    vista.append(forma(Forma::circulo(50, 63, 11), {.relleno = aguaAzul, .opacidad = siVisible(abierta)}));
    // Inside the sight glass the channels repeat the routing: the inlet follows abierta and the
    // two outlets follow a and b. They reach 12 units from the centre, just past the water disc of
    // radius 11.
    anadir(vista, canalMirilla({38, 63}, {50, 63}, abierta));
    anadir(vista, canalMirilla({50, 63}, {62, 63}, a, 0.5));
    anadir(vista, canalMirilla({50, 63}, {50, 75}, b, 0.5));
    // The white dot is added after the channels to cover the point where they meet, and before the
    // shutter, which must be able to hide it.
    vista.append(forma(Forma::circulo(50, 63, 2.6), {.relleno = 0xFFFFFFFF, .opacidad = siVisible(abierta)}));
    vista.append(obturadorValvula(!abierta));
    anadir(capas, mirillaValvula(std::move(vista)));
    // Badge A stands above the right outlet and B beside the lower one, matching the flags that
    // open each.
    anadir(capas, chapa(u"A"_s, 89, 37, a));
    anadir(capas, chapa(u"B"_s, 24, 90, b));
    anadir(capas, volanteValvula(abierta));
    return capas;
}

// ─── Caudalímetro ────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoCaudalimetro(QRgb agua, int barras, std::optional<double> periodo,
                                      const Forma& cuerpo)
{
    const bool fluye = periodo.has_value();
    // Without flow a period of 1 is used so that the expressions below still have a valid number;
    // what would move with it is hidden or not animated.
    const double p = periodo.value_or(1);
    QList<PunteroCapa> capas;
    capas.append(forma(Forma::rect(0, 63, 100, 18), {.relleno = agua}));
    anadir(capas, corrientes(-12, 112, 72, p, {-4, 4}, siVisible(fluye)));
    // The flanges mirror each other about x 50: one covers 21 to 28 and the other 72 to 79. Their
    // bolts lie 11.5 above and below the pipe's axis at y 72.
    for (const double x : {21, 72}) {
        capas.append(
            forma(Forma::rect(x, 56, 7, 32, 2), {.relleno = 0xFF8A94A0, .trazo = tinta, .grosor = 2}));
        capas.append(forma(Forma::circulo(x + 3.5, 60.5, 1.5), {.relleno = tinta}));
        capas.append(forma(Forma::circulo(x + 3.5, 83.5, 1.5), {.relleno = tinta}));
    }
    capas.append(forma(cuerpo, {.relleno = 0xFF2F5D8C, .trazo = tinta, .grosor = 2.5}));
    QList<PunteroCapa> galones;
    // Three identical chevrons start at the same place and only the delay, 0, 1/3 and 2/3,
    // separates them. Their period follows the flow: 1.6 x 1.4 = 2.24 for low and 1.6 x 0.5 = 0.8
    // for high.
    for (int j = 0; j < 3; ++j)
        galones.append(forma(Forma::poligono({{30, 66}, {36, 72}, {30, 78}}, false),
                             {.trazo = 0xFFFFFFFF,
                              .grosor = 3,
                              .anims = si(fluye, {{.tipo = deslizar,
                                                   .periodo = 1.6 * p,
                                                   .retraso = j / 3.0,
                                                   .dx = 36,
                                                   .desvanecer = true}})}));
    // The clip to the sensor body, x 29 to 71, cuts the chevron tip when it reaches 36 + 36 = 72.
    capas.append(grupo(std::move(galones), {.recorte = cuerpo, .opacidad = siVisible(fluye)}));
    capas.append(forma(Forma::rect(45, 44, 10, 17), {.relleno = 0xFF8A94A0, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(24, 6, 52, 40, 9), {.relleno = 0xFFF1F3F5, .trazo = tinta, .grosor = 3}));
    capas.append(forma(Forma::rect(30, 12, 40, 22, 3), {.relleno = 0xFF14201A}));
    // Height grows by 3.2 per bar while the top rises by the same amount, so all the bars rest on
    // y 30. The last one, j 4, goes from 12.2 to 30 and barely fits under the top of the screen at
    // 12.
    for (int j = 0; j < 5; ++j) {
        // Bars light from the left: with barras 2, those with j 0 and 1.
        const bool encendida = j < barras;
        // The pivot is the middle of the bar's base, 34 + 4.6 / 2 = 36.3 plus the step, at y 30,
        // so the bar stretches upwards without lifting off its base.
        capas.append(forma(Forma::rect(34 + 6.8 * j, 25 - 3.2 * j, 4.6, 5 + 3.2 * j, 1),
                           {.relleno = encendida ? 0xFF4ADE80 : 0xFF26352C,
                            .anims = si(encendida, {{.tipo = estirar,
                                                     .periodo = 1.2,
                                                     .retraso = 0.15 * j,
                                                     .pivote = {36.3 + 6.8 * j, 30},
                                                     .cantidad = 0.12}})}));
    }
    capas.append(forma(Forma::circulo(68, 40, 2.6),
                       {.relleno = fluye ? 0xFF4ADE80 : 0xFFB7BEC6,
                        .anims = si(fluye, {{.tipo = parpadear, .periodo = p, .cantidad = 0.2}})}));
    for (const double x : {32, 38, 44})
        capas.append(forma(Forma::linea(x, 40, x + 3, 40), {.trazo = 0xFFB7BEC6, .grosor = 2}));
    return capas;
}

// ─── Ventilador ──────────────────────────────────────────────────────────────────────────────────

// El rotor del ventilador: las aspas con sus dos estelas, el cubo, su centro y su brillo.
QList<PunteroCapa> helice(QRgb color, const QList<QRgb>& degradado, QList<AnimIcono> giro, double estela)
{
    // The trails are the same blades turned 24 and 12 degrees back and added before the sharp
    // ones, the farther being fainter: with estela 0.32 their opacities are 0.096 and 0.224. All
    // three turn in one group, so the gap between them holds; the hub stays outside. The gradient
    // must not be empty, because last() reads its final colour.
    return {
        grupo({IconosEquipos::aspas(color, degradado, -24, 0.3 * estela),
               IconosEquipos::aspas(color, degradado, -12, 0.7 * estela),
               IconosEquipos::aspas(color, degradado)},
              {.anims = std::move(giro)}),
        forma(Forma::circulo(50, 50, 15), {.degradado = degradado, .trazo = 0xFFFFFFFF, .grosor = 4.5}),
        forma(Forma::circulo(50, 50, 5), {.relleno = degradado.last()}),
        forma(Forma::circulo(48.3, 48.3, 1.6), {.relleno = blanco(0.7)}),
    };
}

// Figures of the fan's badges, built once per icon and used by all six states.
struct FormasVentilador
{
    Forma letra{};
    Forma hueco{};
    Forma piernas{};
    Forma luna{};
};

// Builds the letter A as a solid arch with two white pieces over it, and the moon as an outline of
// two arcs.
FormasVentilador formasVentilador()
{
    FormasVentilador f;
    f.letra.m(61, 94);
    f.letra.l(61, 71);
    f.letra.c(61, 59, 69, 52, 77, 52);
    f.letra.c(85, 52, 93, 59, 93, 71);
    f.letra.l(93, 94);
    f.letra.z();
    // The radius 4.5 is half the width of 9, which gives a piece with fully rounded sides. It is
    // centred on x 77, the letter's axis.
    f.hueco = Forma::rect(72.5, 63, 9, 10, 4.5);
    // Ends at y 94.5, half a unit below the letter's base at 94, so that the gap between the legs
    // is open at the bottom.
    f.piernas = Forma::rect(72.5, 83, 9, 11.5, 2);
    f.luna.m(76.02, 61.03);
    // The two arcs join the same pair of points, about 24 units apart. The outer one takes the
    // long way round with radius 15, anticlockwise; the return one has radius 12, the smallest
    // that can span that distance, so it is practically a half circle. The crescent is what lies
    // between them.
    f.luna.a(15, 15, 91.64, 79.25, true, false);
    f.luna.a(12, 12, 76.02, 61.03, false, true);
    f.luna.z();
    return f;
}

// The states name only the fields they change and take the rest from these defaults. Named
// initialisers must follow the order of declaration, so reordering the fields breaks the calls in
// ventilador().
struct ArgumentosVentilador
{
    QRgb color{};
    QList<AnimIcono> giro{};
    int barras = 0;
    bool conA = false;
    // On by default: the three speed states rely on it, and the states without bars must turn it
    // off explicitly.
    bool conBarras = true;
    bool conLuna = false;
    // Strength of the blades' trails, as a factor on their opacity; 0 leaves them invisible.
    double estela = 0;
    double ritmo = 1.4;
    bool tiembla = false;
};

// Besides being a colour, it acts as a mark: dibujoVentilador compares against it to choose the
// grey gradient, and a different grey would get the blue one.
constexpr QRgb grisParado = 0xFFB0B0B0;
constexpr QRgb azulInsignia = 0xFF2F4E7A;

// Draws the rotor and over it the three possible badges: speed bars, letter A and moon. All of
// them are present in every state; those not in use have their opacity switched, and the letter
// and moon are also shrunk.
QList<PunteroCapa> dibujoVentilador(const ArgumentosVentilador& a, const FormasVentilador& f)
{
    // With a badge the rotor shrinks to 0.9 and shifts up and left to free the lower right corner.
    // Only the stopped state has none and keeps the rotor centred at full size.
    const bool insignia = a.conBarras || a.conA || a.conLuna;
    const QList<QRgb> degradado =
        a.color == grisParado ? QList<QRgb>{0xFFC8C8C8, 0xFF9C9C9C} : QList<QRgb>{0xFF8DB0DD, 0xFF4E74A8};
    QList<PunteroCapa> capas;
    capas.append(grupo(helice(a.color, degradado, a.giro, a.estela),
                       {.desplazado = insignia ? QPointF(-6, -5) : QPointF(0, 0),
                        .escala = insignia ? 0.9 : 1,
                        .anims = si(a.tiembla, {{.tipo = vibrar, .periodo = 0.35, .cantidad = 0.4}})}));
    struct Barra
    {
        double x;
        double alto;
    };
    const Barra barras[] = {{62, 18}, {73, 30}, {84, 44}};
    // The bars share their base at y 94 and have their tops at 76, 64 and 50. Those with i below
    // a.barras are lit, and they stretch from the middle of the base, x + 4.5.
    for (int i = 0; i < 3; ++i) {
        const auto [x, alto] = barras[i];
        const bool encendida = i < a.barras;
        capas.append(
            forma(Forma::rect(x, 94 - alto, 9, alto, 1.5), {.relleno = encendida ? azulInsignia : 0xFFC9CED6,
                                                            .trazo = 0xFFFFFFFF,
                                                            .grosor = 3,
                                                            .redondo = false,
                                                            .opacidad = siVisible(a.conBarras),
                                                            .anims = si(encendida, {{.tipo = estirar,
                                                                                     .periodo = a.ritmo,
                                                                                     .retraso = 0.22 * i,
                                                                                     .pivote = {x + 4.5, 94},
                                                                                     .cantidad = 0.16}})}));
    }
    // Hidden, the letter stays at scale 0.4 about (77, 78). The same point is the pivot of the
    // beat, so both changes of size keep it in place.
    capas.append(grupo(
        {
            forma(f.letra, {.relleno = azulInsignia, .trazo = 0xFFFFFFFF, .grosor = 4}),
            forma(f.hueco, {.relleno = 0xFFFFFFFF}),
            forma(f.piernas, {.relleno = 0xFFFFFFFF}),
        },
        {.pivote = {77, 78},
         .escala = a.conA ? 1 : 0.4,
         .opacidad = siVisible(a.conA),
         .anims =
             si(a.conA,
                {{.tipo = golpe, .periodo = 4, .retraso = 0.25, .pivote = {77, 78}, .cantidad = 0.12}})}));
    // The moon and its two letters z share a list so that they appear, scale and sway together;
    // the drift of each z is added to that sway.
    QList<PunteroCapa> luna{forma(f.luna, {.relleno = azulInsignia, .trazo = 0xFFFFFFFF, .grosor = 4})};
    struct Zeta
    {
        double x;
        double y;
        double tamano;
    };
    const Zeta zetas[] = {{89, 60, 10}, {95, 51, 13}};
    for (int j = 0; j < 2; ++j)
        luna.append(texto(u"z"_s, zetas[j].x, zetas[j].y, zetas[j].tamano,
                          {.color = azulInsignia,
                           .anims = si(a.conLuna, {{.tipo = deslizar,
                                                    .periodo = 2.8,
                                                    .retraso = 0.5 * j,
                                                    .dx = 3,
                                                    .dy = -9,
                                                    .desvanecer = true}})}));
    capas.append(grupo(
        std::move(luna),
        {.pivote = {77, 76},
         .escala = a.conLuna ? 1 : 0.4,
         .opacidad = siVisible(a.conLuna),
         .anims = si(a.conLuna, {{.tipo = oscilar, .periodo = 5, .pivote = {77, 76}, .cantidad = 8}})}));
    return capas;
}

// Spin of the fan's rotor. The periods used go from 3.4 in the silent state to 0.4 in the fast
// one, so a smaller number turns faster. No pivot is given here; the blades are drawn around (50,
// 50).
AnimIcono giroRotor(double periodo)
{
    return {.tipo = girar, .periodo = periodo, .cantidad = 1};
}

// ─── Ventilación ─────────────────────────────────────────────────────────────────────────────────

struct Rafaga
{
    Forma camino{};
    double retraso{};
};

// Draws the ventilation icon from back to front: short drifting strokes, the gusts, and a leaf
// carried by the air. When stopped the gusts remain in grey, while the strokes, highlights and
// leaf change opacity.
QList<PunteroCapa> dibujoVentilacion(bool viva, const QList<Rafaga>& rafagas, const Forma& hoja)
{
    QList<PunteroCapa> capas;
    struct Estela
    {
        double x0;
        double y;
        double largo;
        double retraso;
    };
    for (const Estela e :
         {Estela{6, 43, 10, 0}, Estela{30, 61, 8, 0.45}, Estela{14, 80, 7, 0.25}, Estela{40, 25, 7, 0.7}})
        capas.append(forma(
            Forma::linea(e.x0, e.y, e.x0 + e.largo, e.y),
            {.trazo = 0xFF8FCBEA,
             .grosor = 2.4,
             .opacidad = siVisible(viva),
             .anims = si(
                 viva,
                 {{.tipo = deslizar, .periodo = 1.1, .retraso = e.retraso, .dx = 34, .desvanecer = true}})}));
    // Two strokes follow the same path: a wide coloured one and a thin white one over it. The
    // white dash is 7 long with a gap of 93, so there is one highlight per 100 units of path, and
    // cantidad 100 advances exactly one repeat per cycle.
    for (const auto& r : rafagas)
        capas.append(grupo(
            {
                forma(r.camino, {.trazo = viva ? 0xFF1A8CC4 : 0xFFBDBDBD, .grosor = 5.5}),
                forma(r.camino,
                      {.trazo = blanco(0.75),
                       .grosor = 2.2,
                       .guiones = QList<double>{7, 93},
                       .opacidad = siVisible(viva),
                       .anims = si(
                           viva, {{.tipo = fluir, .periodo = 1.3, .retraso = r.retraso, .cantidad = 100}})}),
            },
            {.anims = si(viva, {{.tipo = mover, .periodo = 1.8, .retraso = r.retraso, .dx = 3}})}));
    // The leaf is drawn next to the origin and carried to its place by the offset. The pivot is
    // already in final coordinates: the leaf's middle, about (4.5, -1), plus (10, 62) gives (14.5,
    // 61).
    const PunteroCapa hojaQueSeMece = grupo(
        {
            forma(hoja, {.relleno = 0xFF6DBE5A, .trazo = 0xFF3F8A3D, .grosor = 1}),
            forma(Forma::linea(0.5, 0, 7, -1.2), {.trazo = 0xFF3F8A3D, .grosor = 0.8}),
        },
        {.desplazado = {10, 62},
         .anims = si(viva, {{.tipo = oscilar, .periodo = 0.9, .pivote = {14.5, 61}, .cantidad = 25}})});
    // The travel is in an outer group and the sway in the inner one, so the leaf keeps rocking
    // about its own middle while it moves 72 to the right and 12 up.
    capas.append(grupo({hojaQueSeMece}, {.opacidad = siVisible(viva),
                                         .anims = si(viva, {{.tipo = deslizar,
                                                             .periodo = 2.6,
                                                             .retraso = 0.2,
                                                             .dx = 72,
                                                             .dy = -12,
                                                             .desvanecer = true}})}));
    return capas;
}

// ─── Bomba de calor ──────────────────────────────────────────────────────────────────────────────

struct ColoresBombaCalor
{
    QRgb aire{};
    QRgb aspas{};
    QRgb marca{};
    bool calor = false;
    bool frio = false;
};

// Draws the outdoor unit with rising air above it and a badge in the corner. Either mode sets it
// moving; the mode itself only decides the badge's symbol, because the colours arrive already
// chosen.
QList<PunteroCapa> dibujoBombaCalor(const ColoresBombaCalor& c, const Forma& llama)
{
    const bool enMarcha = c.frio || c.calor;
    QList<PunteroCapa> capas;
    // Three wisps at x 22, 40 and 58. Control points 4 units to either side give them an S shape,
    // and they end at y 16, above the casing that starts at 20.
    for (int i = 0; i < 3; ++i) {
        const double x = 22 + 18 * i;
        Forma voluta;
        voluta.m(x, 16);
        voluta.c(x - 4, 12, x + 4, 8, x, 4);
        capas.append(forma(
            voluta,
            {.trazo = c.aire,
             .grosor = 3,
             .opacidad = siVisible(enMarcha),
             .anims = si(
                 enMarcha,
                 {{.tipo = deslizar, .periodo = 1.6, .retraso = 0.33 * i, .dy = -5, .desvanecer = true}})}));
    }
    constexpr QRgb carcasa = 0xFF3A3F4A;
    QList<PunteroCapa> unidad;
    unidad.append(forma(Forma::rect(14, 80, 12, 7, 1.5), {.relleno = carcasa}));
    unidad.append(forma(Forma::rect(74, 80, 12, 7, 1.5), {.relleno = carcasa}));
    unidad.append(
        forma(Forma::rect(6, 20, 88, 61, 6), {.relleno = 0xFFF4F5F7, .trazo = carcasa, .grosor = 3.5}));
    for (const double y : {36, 43, 50, 57, 64})
        unidad.append(forma(Forma::linea(72, y, 86, y), {.trazo = conAlfa(carcasa, 0.6), .grosor = 2.2}));
    unidad.append(forma(Forma::circulo(39, 50, 24), {.relleno = 0xFFE2E5EA, .trazo = carcasa, .grosor = 3}));
    // The blades are drawn around (50, 50); the shift of -11 takes that centre to (39, 50), the
    // centre of the fan ring. They reach less than 50 units from their centre, so at 0.44 they
    // stay under 22 and fit in the ring of radius 24.
    unidad.append(grupo(
        {
            grupo({IconosEquipos::aspas(c.aspas)},
                  {.anims = si(enMarcha, {{.tipo = girar, .periodo = 0.7, .cantidad = 1}})}),
            forma(Forma::circulo(50, 50, 12), {.relleno = c.aspas}),
        },
        {.desplazado = {-11, 0}, .escala = 0.44}));
    // The guard is added after the blades, and outside their turning group, so it stays still in
    // front of them.
    const QRgb rejilla = conAlfa(carcasa, 0.45);
    unidad.append(forma(Forma::circulo(39, 50, 10), {.trazo = rejilla, .grosor = 1.5}));
    unidad.append(forma(Forma::circulo(39, 50, 17), {.trazo = rejilla, .grosor = 1.5}));
    unidad.append(forma(Forma::linea(15, 50, 63, 50), {.trazo = rejilla, .grosor = 1.5}));
    unidad.append(forma(Forma::linea(39, 26, 39, 74), {.trazo = rejilla, .grosor = 1.5}));
    capas.append(grupo(std::move(unidad),
                       {.anims = si(enMarcha, {{.tipo = vibrar, .periodo = 0.4, .cantidad = 0.3}})}));

    // The badge's centre, used as the pivot for the snowflake's arms and for the pulse.
    const QPointF centro(82, 20);
    QList<PunteroCapa> insignia;
    insignia.append(
        forma(Forma::circulo(82, 20, 13), {.relleno = c.marca, .trazo = 0xFFFFFFFF, .grosor = 3}));
    // Three lines through the centre at 0, 60 and 120 degrees make the six arms of the snowflake.
    // It and the flame are both in the list, and opacity shows the one for the mode; stopped, the
    // disc stays without a symbol.
    for (const double giro : {0, 60, 120})
        insignia.append(grupo({forma(Forma::linea(82, 12, 82, 28), {.trazo = 0xFFFFFFFF, .grosor = 2.4})},
                              {.girado = giro, .pivote = centro, .opacidad = siVisible(c.frio)}));
    insignia.append(forma(llama, {.relleno = 0xFFFFFFFF, .opacidad = siVisible(c.calor)}));
    // Kept out of the unit's list so that it pulses without shaking with the casing.
    capas.append(grupo(
        std::move(insignia),
        {.anims = si(enMarcha, {{.tipo = latir, .periodo = 1.6, .pivote = centro, .cantidad = 0.08}})}));
    return capas;
}

// ─── Filtro ──────────────────────────────────────────────────────────────────────────────────────

struct EstadoFiltro
{
    // Degrees from the vertical, clockwise when positive. The states use -50, 0 and 50.
    double aguja{};
    // Opacity of the bubbles, from 0 to 1; above 0 it also sets them moving.
    double burbujas{};
    QRgb cartuchoColor{};
    // Base period of the flow, longer as the filter clogs: 0.6, 1.3 and 3. The bubbles take three
    // times this value.
    double periodo{};
    QRgb pliegue{};
    // Opacity of the dirt, from 0 to 1; above 0 it also makes the loose particles fall.
    double suciedad{};
    // No water gets through: the outlet goes grey without streams, the needle trembles and the
    // warning appears.
    bool seco = false;
};

// Draws the filter from back to front: pipes, transparent housing, bubbles, cartridge with its
// dirt, and finally the head with the gauge, which covers the joints. The housing and cartridge
// figures are also the clips for what they contain.
QList<PunteroCapa> dibujoFiltro(const EstadoFiltro& e, const Forma& carcasa, const Forma& cartucho)
{
    // This is the colour of the dirt; e.suciedad, with the same name, is its amount.
    constexpr QRgb suciedad = 0xFF7A4E24;
    QList<PunteroCapa> capas;
    capas.append(forma(Forma::rect(0, 16, 34, 16), {.relleno = aguaAzul}));
    capas.append(forma(Forma::rect(66, 16, 34, 16), {.relleno = e.seco ? vacioGris : aguaAzul}));
    // The inlet streams are shown in all three states and only slow down; the outlet ones vanish
    // when seco is set. Both run at y 24, the middle of the pipes.
    anadir(capas, corrientes(-12, 34, 24, e.periodo, {0}));
    anadir(capas, corrientes(66, 112, 24, e.periodo, {0}, e.seco ? 0 : 1));
    capas.append(forma(carcasa, {.relleno = conAlfa(aguaAzul, 0.28), .trazo = tinta, .grosor = 3}));

    // Shared by bubbles, stains and particles. The stains do not move and leave the delay at 0.
    struct Punto
    {
        double x;
        double y;
        double r;
        double retraso;
    };
    QList<PunteroCapa> burbujas;
    // The bubbles sit in the gaps between housing and cartridge, x 32 to 41 on the left and 59 to
    // 68 on the right, because the cartridge is painted later and would cover them elsewhere.
    for (const Punto b : {Punto{36.5, 84, 1.6, 0}, Punto{63.5, 80, 1.3, 0.35}, Punto{37, 70, 1.1, 0.7},
                          Punto{63, 88, 1.8, 0.55}})
        burbujas.append(
            forma(Forma::circulo(b.x, b.y, b.r), {.relleno = 0xFFFFFFFF,
                                                  .anims = si(e.burbujas > 0, {{.tipo = deslizar,
                                                                                .periodo = 3 * e.periodo,
                                                                                .retraso = b.retraso,
                                                                                .dy = -36,
                                                                                .desvanecer = true}})}));
    capas.append(grupo(std::move(burbujas), {.recorte = carcasa, .opacidad = e.burbujas}));
    capas.append(forma(cartucho, {.relleno = e.cartuchoColor, .trazo = tinta, .grosor = 2}));
    // Eight pleats from y 48 to 79.5, inset 2 units from the cartridge's sides at 41 and 59.
    for (int k = 0; k < 8; ++k) {
        const double y = 48 + 4.5 * k;
        capas.append(forma(Forma::linea(43, y, 57, y), {.trazo = e.pliegue, .grosor = 1.6}));
    }
    QList<PunteroCapa> manchas;
    for (const Punto m : {Punto{44, 52, 1.8, 0}, Punto{55, 60, 2.2, 0}, Punto{47, 70, 1.6, 0},
                          Punto{54, 78, 2, 0}, Punto{51, 47, 1.4, 0}})
        manchas.append(forma(Forma::circulo(m.x, m.y, m.r), {.relleno = suciedad}));
    capas.append(grupo(std::move(manchas), {.recorte = cartucho, .opacidad = e.suciedad}));
    QList<PunteroCapa> restos;
    // Particles fall in the gaps beside the cartridge, from y 46 to 86, short of the housing's
    // bottom at 90.
    for (const Punto r : {Punto{38, 46, 1.5, 0}, Punto{61, 46, 1.5, 0.5}})
        restos.append(forma(
            Forma::circulo(r.x, r.y, r.r),
            {.relleno = suciedad,
             .anims = si(
                 e.suciedad > 0,
                 {{.tipo = deslizar, .periodo = 2.6, .retraso = r.retraso, .dy = 40, .desvanecer = true}})}));
    capas.append(grupo(std::move(restos), {.recorte = carcasa, .opacidad = e.suciedad}));
    capas.append(forma(Forma::rect(46, 89, 8, 7, 2), {.relleno = tinta}));
    // The head reaches from x 28 to 72 and down to y 40, so it covers the inner ends of both
    // pipes, at 34 and 66, and the top of the housing, at 38. Adding it earlier would leave those
    // edges in view.
    capas.append(forma(Forma::rect(28, 10, 44, 30, 6), {.relleno = 0xFFE6E9ED, .trazo = tinta, .grosor = 3}));
    capas.append(forma(Forma::linea(32, 33, 68, 33), {.trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::circulo(50, 22, 9), {.relleno = 0xFFFFFFFF, .trazo = tinta, .grosor = 2}));
    struct Banda
    {
        double desde;
        double hasta;
        QRgb color;
    };
    // Arc angles start at +x and grow clockwise, so 270 points straight up. The needle at angle g
    // points to 270 + g: -50 gives 220, in the green band; 0 gives 270, in the amber; 50 gives
    // 320, in the red.
    for (const Banda b :
         {Banda{195, 250, 0xFF2E9E5B}, Banda{250, 295, 0xFFF29A0C}, Banda{295, 345, 0xFFE53935}})
        capas.append(forma(Forma::arco(6, b.desde, b.hasta, 50, 22),
                           {.trazo = b.color, .grosor = 2.4, .redondo = false}));
    // The needle is drawn pointing up and turned about the dial's centre. The tremble uses the
    // same pivot, so it swings around the reading.
    capas.append(grupo(
        {forma(Forma::linea(50, 22, 50, 15.5), {.trazo = tinta, .grosor = 1.8})},
        {.girado = e.aguja,
         .pivote = {50, 22},
         .anims = si(e.seco, {{.tipo = oscilar, .periodo = 0.35, .pivote = {50, 22}, .cantidad = 6}})}));
    capas.append(forma(Forma::circulo(50, 22, 1.8), {.relleno = tinta}));
    // The warning badge is added in all states and shown through its opacity only when seco is
    // set.
    capas.append(grupo(
        {
            forma(Forma::circulo(83, 62, 12), {.relleno = 0xFFE53935, .trazo = 0xFFFFFFFF, .grosor = 3}),
            forma(Forma::linea(83, 55, 83, 64), {.trazo = 0xFFFFFFFF, .grosor = 4}),
            forma(Forma::circulo(83, 69.5, 2.2), {.relleno = 0xFFFFFFFF}),
        },
        {.opacidad = siVisible(e.seco),
         .anims = si(e.seco, {{.tipo = golpe, .periodo = 1.4, .pivote = {83, 62}, .cantidad = 0.18}})}));
    return capas;
}

} // namespace IconosEquiposInterno

namespace IconosEquipos {

// The three figures are created once and captured by reference, which is sound because both
// drawings are finished before the function returns. Copies of a Forma share their data, so both
// states refer to the same figures.
PunteroIcono bomba()
{
    using namespace IconosEquiposInterno;
    const Forma tubo = Forma::rect(70, 12, 14, 76);
    const Forma cuerpoMotor = Forma::rect(16, 37, 32, 27, 4);
    const Forma eje = Forma::rect(50, 47.5, 10, 5, 1);
    const auto dibujo = [&](const ColoresBomba& c) { return dibujoBomba(c, tubo, cuerpoMotor, eje); };
    // Values go in the field order of ColoresBomba: motor gradient, fin, dark tone, volute
    // gradient, water, pilot lamp and running flag.
    const ColoresBomba parada{{0xFF7A7A7A, 0xFF959595, 0xFF727272},
                              0xFFAAAAAA,
                              0xFF4A4A4A,
                              {0xFF8C8C8C, 0xFFA8A8A8},
                              0xFFD2D2D2,
                              0xFF9A9A9A,
                              false};
    const ColoresBomba marcha{{0xFF4A6CA0, 0xFF6B8DC4, 0xFF45659A},
                              0xFFA9C2EC,
                              0xFF2F3E5C,
                              {0xFF4F72A8, 0xFF6E92C9},
                              0xFF7FA7E8,
                              0xFF4CD964,
                              true};
    // The ports lie on the pipe's axis, x 70 + 14 / 2 = 77, and point up and down; their 14 is the
    // pipe's width, so it must follow any change in tubo.
    return icono(u"bomba"_s, u"Bomba"_s,
                 {estado(u"off"_s, u"Parada"_s, dibujo(parada), 0, quieta),
                  estado(u"on"_s, u"En marcha"_s, dibujo(marcha), 1, activa)},
                 {PuertoIcono{{77, 6}, {0, -1}, 14}, PuertoIcono{{77, 94}, {0, 1}, 14}});
}

// Two states over the same body and terminals. Unlike the pump, no ports are given.
PunteroIcono compresor()
{
    using namespace IconosEquiposInterno;
    const Forma cuerpo = Forma::rect(22, 34, 50, 38, 4);
    const Forma bornes = Forma::rect(5, 48, 14, 9, 1.5);
    const ColoresCompresor parado{
        {0xFF5A5A5A, 0xFF727272, 0xFF555555}, 0xFF8E8E8E, 0xFF3F3F3F, 0xFF9A9A9A, false};
    const ColoresCompresor marcha{
        {0xFF256B7D, 0xFF3796AD, 0xFF236274}, 0xFF8FDCEC, 0xFF34393F, 0xFF4CD964, true};
    return icono(u"compresor"_s, u"Compresor"_s,
                 {estado(u"off"_s, u"Parado"_s, dibujoCompresor(parado, cuerpo, bornes), 0, quieta),
                  estado(u"on"_s, u"En marcha"_s, dibujoCompresor(marcha, cuerpo, bornes), 1, activa)});
}

// The ports sit at both ends of the pipe, at y 52 + 22 / 2 = 63, and carry its height of 22.
PunteroIcono valvula()
{
    using namespace IconosEquiposInterno;
    const Forma tramo = Forma::rect(0, 52, 100, 22);
    return icono(u"valvula"_s, u"Válvula"_s,
                 {estado(u"cerrada"_s, u"Cerrada"_s, dibujoValvula(false, tramo), 0, quieta),
                  estado(u"abierta"_s, u"Abierta"_s, dibujoValvula(true, tramo), 1, activa)},
                 {PuertoIcono{{0, 63}, {-1, 0}, 22}, PuertoIcono{{100, 63}, {1, 0}, 22}});
}

// Maps the states to the two outlet flags: A opens the right, B the lower, mixing both, and closed
// neither. The order starts with path A at 0, so here the state at 0 is not the resting one;
// closed is 3.
PunteroIcono valvula3Vias()
{
    using namespace IconosEquiposInterno;
    const TramosTresVias t;
    return icono(u"valvula_3v"_s, u"Válvula 3 vías"_s,
                 {estado(u"a"_s, u"Paso A"_s, dibujoTresVias(true, false, t), 0, activa),
                  estado(u"b"_s, u"Paso B"_s, dibujoTresVias(false, true, t), 1, activa),
                  estado(u"mezcla"_s, u"Mezcla"_s, dibujoTresVias(true, true, t), 2, activa),
                  estado(u"cerrada"_s, u"Cerrada"_s, dibujoTresVias(false, false, t), 3, quieta)},
                 {PuertoIcono{{0, 63}, {-1, 0}, 22}, PuertoIcono{{100, 63}, {1, 0}, 22},
                  PuertoIcono{{50, 100}, {0, 1}, 22}});
}

// Low flow lights two bars with period 1.4, and high flow all five with 0.5. Without flow nullopt
// is passed, not 0, since the drawing decides by whether there is a value.
PunteroIcono caudalimetro()
{
    using namespace IconosEquiposInterno;
    const Forma cuerpo = Forma::rect(29, 60, 42, 24, 4);
    return icono(
        u"caudalimetro"_s, u"Caudalímetro"_s,
        {estado(u"parado"_s, u"Sin caudal"_s, dibujoCaudalimetro(vacioGris, 0, std::nullopt, cuerpo), 0,
                quieta),
         estado(u"bajo"_s, u"Caudal bajo"_s, dibujoCaudalimetro(aguaAzul, 2, 1.4, cuerpo), 1, activa),
         estado(u"alto"_s, u"Caudal alto"_s, dibujoCaudalimetro(aguaAzul, 5, 0.5, cuerpo), 2, activa)});
}

// Six states over one set of figures. The three speeds change the spin, bars, trail and rhythm in
// step, and only the fast one trembles.
PunteroIcono ventilador()
{
    using namespace IconosEquiposInterno;
    const FormasVentilador f = formasVentilador();
    constexpr QRgb azul = 0xFF6A8FBF;
    const auto dibujo = [&](const ArgumentosVentilador& a) { return dibujoVentilador(a, f); };
    return icono(
        u"ventilador"_s, u"Ventilador"_s,
        {estado(u"off"_s, u"Parado"_s, dibujo({.color = grisParado, .giro = {}, .conBarras = false}), 0,
                quieta),
         estado(u"lento"_s, u"Lento"_s,
                dibujo({.color = azul, .giro = {giroRotor(2.4)}, .barras = 1, .ritmo = 1.8}), 1, activa),
         estado(u"medio"_s, u"Medio"_s,
                dibujo({.color = azul, .giro = {giroRotor(1.0)}, .barras = 2, .estela = 0.18, .ritmo = 1.2}),
                2, activa),
         estado(u"rapido"_s, u"Rápido"_s,
                dibujo({.color = azul,
                        .giro = {giroRotor(0.4)},
                        .barras = 3,
                        .estela = 0.32,
                        .ritmo = 0.75,
                        .tiembla = true}),
                3, activa),
         estado(u"auto"_s, u"Automático"_s,
                dibujo({.color = azul,
                        .giro = {giroRotor(1.5), {.tipo = oscilar, .periodo = 4, .cantidad = 40}},
                        .conA = true,
                        .conBarras = false,
                        .estela = 0.12}),
                4, activa),
         estado(u"silencioso"_s, u"Silencioso"_s,
                dibujo({.color = azul, .giro = {giroRotor(3.4)}, .conBarras = false, .conLuna = true}), 5,
                activa)});
}

// The gusts and the leaf are shared by both states. The leaf is traced around the origin because
// dibujoVentilacion places it with an offset.
PunteroIcono ventilacion()
{
    using namespace IconosEquiposInterno;
    const QList<Rafaga> rafagas{
        {rafaga(12, 34, 58, 8), 0},
        {rafaga(4, 52, 74, 9), 0.35},
        {rafaga(16, 70, 54, 8, true), 0.7},
    };
    Forma hoja;
    hoja.m(0, 0);
    hoja.q(4, -4.5, 9, -1);
    hoja.q(5, 4, 0, 0);
    hoja.z();
    return icono(u"ventilacion"_s, u"Ventilación"_s,
                 {estado(u"off"_s, u"Apagada"_s, dibujoVentilacion(false, rafagas, hoja), 0, quieta),
                  estado(u"on"_s, u"En marcha"_s, dibujoVentilacion(true, rafagas, hoja), 1, activa)});
}

// The flame is centred on x 82 and runs from y 10 to 30, so it fits in the badge's disc, which has
// its centre at (82, 20) and radius 13.
PunteroIcono bombaCalor()
{
    using namespace IconosEquiposInterno;
    Forma llama;
    llama.m(82, 10);
    llama.c(87, 15, 89, 19, 89, 23);
    llama.c(89, 27, 86, 30, 82, 30);
    llama.c(78, 30, 75, 27, 75, 23);
    llama.c(75, 19, 78, 16, 82, 10);
    llama.z();
    // Neither frio nor calor is named here, so both stay false and the unit counts as stopped.
    const ColoresBombaCalor parada{.aire = 0xFFB0B0B0, .aspas = 0xFFA0A4AA, .marca = 0xFFB0B0B0};
    const ColoresBombaCalor frio{.aire = 0xFF6BB8E8, .aspas = 0xFF3B8ED0, .marca = 0xFF1A8CC4, .frio = true};
    const ColoresBombaCalor calor{
        .aire = 0xFFF5A05A, .aspas = 0xFFE8641B, .marca = 0xFFF07818, .calor = true};
    return icono(u"bomba_calor"_s, u"Bomba de calor"_s,
                 {estado(u"off"_s, u"Parada"_s, dibujoBombaCalor(parada, llama), 0, quieta),
                  estado(u"frio"_s, u"Frío"_s, dibujoBombaCalor(frio, llama), 1, activa),
                  estado(u"calor"_s, u"Calor"_s, dibujoBombaCalor(calor, llama), 2, activa)});
}

// The three states advance together: the needle goes from -50 to 50, bubbles fade from 1 to 0, the
// flow period grows and dirt rises from 0 to 1. Only the blocked state is dry, yet it is marked
// activa because its warning and needle are animated.
PunteroIcono filtro()
{
    using namespace IconosEquiposInterno;
    const Forma carcasa = Forma::rect(32, 38, 36, 52, 12);
    const Forma cartucho = Forma::rect(41, 43, 18, 42, 4);
    const auto dibujo = [&](const EstadoFiltro& e) { return dibujoFiltro(e, carcasa, cartucho); };
    return icono(
        u"filtro"_s, u"Filtro"_s,
        {estado(u"limpio"_s, u"Limpio"_s, dibujo({-50, 1, 0xFFF7F1E3, 0.6, 0xFFD8CBAE, 0, false}), 0, activa),
         estado(u"sucio"_s, u"Sucio"_s, dibujo({0, 0.6, 0xFFD2B07A, 1.3, 0xFFA27B43, 0.8, false}), 1, activa),
         estado(u"obstruido"_s, u"Obstruido"_s, dibujo({50, 0, 0xFF7A5533, 3, 0xFF4E3420, 1, true}), 2,
                activa)});
}

// Outline of one blade, the one pointing up from a rotor centred at (50, 50). Its root, around y
// 41, is less than 10 units from the centre, so the hubs of radius 12 and 15 drawn over it hide
// where the blades start.
Forma aspa()
{
    Forma f;
    f.m(46, 41);
    f.c(37, 31, 31, 17, 40, 7.5);
    f.c(49, -1, 71, 0, 75, 11);
    f.c(78, 21, 67, 27, 61, 31.5);
    f.c(57.5, 34.5, 55.5, 37.5, 54.5, 41.5);
    f.z();
    return f;
}

// Builds the four-blade rotor by turning one blade in steps of 90 degrees, then applies girado and
// opacidad to the whole. If degradado holds a value it is used for the fill and color is ignored;
// the heat pump passes only a colour, the fan both.
PunteroCapa aspas(QRgb color, std::optional<QList<QRgb>> degradado, double girado, double opacidad)
{
    using namespace IconosEquiposInterno;
    QList<PunteroCapa> cuatro;
    for (const double giro : {0, 90, 180, 270}) {
        PunteroCapa hoja =
            degradado ? forma(aspa(), {.degradado = degradado}) : forma(aspa(), {.relleno = color});
        cuatro.append(grupo({std::move(hoja)}, {.girado = giro}));
    }
    return grupo(std::move(cuatro), {.girado = girado, .opacidad = opacidad});
}

} // namespace IconosEquipos
