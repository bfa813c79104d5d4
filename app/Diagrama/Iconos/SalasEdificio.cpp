/*
 * Builds the pictures of the rooms as lists of layers in the 100 x 100 square, from back to front,
 * so the order of the `append` calls decides what covers what. Each room except the store reduces
 * its state to `uso`, which then picks colours, opacities and animations while the set of shapes
 * stays the same. Furniture that stands on the floor ends at y = 72, and a new piece should too.
 * The steam and the clock come from two local helpers, and the coordinates are absolute, so moving
 * a piece also means moving its animation pivots.
 */
#include "PiezasSala.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace PiezasSala {

using namespace PiezasIcono;
using enum TipoAnimIcono;

namespace {

// Colours are 0xAARRGGBB, and the leading FF makes these opaque. Translucent tones are made with
// `conAlfa` or `blanco` instead.
constexpr QRgb madera = 0xFFA9794F;
constexpr QRgb hoja = 0xFF5DAA5A;
constexpr QRgb hojaOscura = 0xFF4C9A4A;
constexpr QRgb maceta = 0xFFC0603A;

// Volutas de vapor repartidas por igual a lo largo de un periodo.
QList<PunteroCapa> vapor(const QList<double>& xs, bool uso, double y, double grosor = 2.2)
{
    QList<PunteroCapa> capas;
    // A double, so that the delay below is a fraction: three wisps get 0, 0.33 and 0.67. With an
    // empty list the loop does not run and nothing is divided by zero.
    const auto n = static_cast<double>(xs.size());
    for (qsizetype i = 0; i < xs.size(); ++i) {
        const double x = xs[i];
        Forma f;
        f.m(x, y);
        f.c(x - 2.5, y - 2.4, x + 2.5, y - 3.6, x, y - 6);
        // The curve is 6 units tall, from y to y - 6, and `dy` lifts it by that same height while
        // it fades. The designated initializers must follow the order in which the members are
        // declared.
        capas.append(forma(f, {.trazo = 0xFF9AA4AE,
                               .grosor = grosor,
                               .opacidad = siVisible(uso),
                               .anims = si(uso, {{.tipo = deslizar,
                                                  .periodo = 1.8,
                                                  .retraso = static_cast<double>(i) / n,
                                                  .dy = -6,
                                                  .desvanecer = true}})}));
    }
    return capas;
}

// Esfera de reloj con la aguja de las horas y la roja, que da una vuelta cada 6 s en uso.
QList<PunteroCapa> reloj(bool uso, double cx, double cy, double r, double horaria, double minutero)
{
    // The face goes first so that both hands lie over it. The fixed hand points right and the red
    // one starts upright; the pivot repeats the centre of the face, without which the red hand
    // would leave its axle as it turns.
    return {
        forma(Forma::circulo(cx, cy, r), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}),
        forma(Forma::linea(cx, cy, cx + horaria, cy), {.trazo = tinta, .grosor = 1.8}),
        grupo({forma(Forma::linea(cx, cy, cx, cy - minutero), {.trazo = 0xFFE53935, .grosor = 1.5})},
              {.anims = si(uso, {{.tipo = girar, .periodo = 6, .pivote = {cx, cy}, .cantidad = 1}})}),
    };
}

} // namespace

// ─── Salas técnicas ──────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> servidores(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    QList<PunteroCapa> capas;
    for (int k = 0; k < 3; ++k) {
        // Cabinets start at x = 15, 39 and 63, each 22 wide with a gap of 2, so the row spans 15
        // to 85 and stays centred in the square.
        const double x = 15 + 24 * k;
        capas.append(
            forma(Forma::rect(x, 24, 22, 48, 2), {.relleno = 0xFF2F3540, .trazo = tinta, .grosor = 2}));
        for (int j = 0; j < 5; ++j) {
            // Middle of the tray: its top is at 28 + 8.6 j and it is 6 tall, hence the 31. The
            // last tray (j = 4) ends at 68.4, inside the cabinet that ends at 72.
            const double y = 31 + 8.6 * j;
            capas.append(forma(Forma::rect(x + 3, 28 + 8.6 * j, 16, 6, 1), {.relleno = 0xFF454D5A}));
            capas.append(forma(Forma::linea(x + 5, y, x + 11, y), {.trazo = 0xFF6B7584, .grosor = 1.4}));
            // In use a single light is amber, the third tray of the middle cabinet; the rest are
            // green. Out of use they are all grey.
            const QRgb led = !uso ? 0xFF6B7280 : (j == 2 && k == 1 ? 0xFFFFB020 : 0xFF4CD964);
            // Period and delay come from the indices, not from chance, so the lights look
            // unrelated yet each build gives the same picture. For j = 2, k = 1 the period is 0.5
            // + 0.23 x 3 = 1.19 and the delay is 13 % 10 / 10 = 0.3.
            capas.append(forma(Forma::circulo(x + 15.5, y, 1.5),
                               {.relleno = led,
                                .anims = si(uso, {{.tipo = parpadear,
                                                   .periodo = 0.5 + 0.23 * ((j + k) % 4),
                                                   .retraso = ((3 * j + 7 * k) % 10) / 10.0,
                                                   .cantidad = 0.15}})}));
        }
    }
    return capas;
}

// The pipes are laid first and the valve, pump and boiler go over them, centred on the pipe axes:
// y = 30 for the blue one and y = 41 for the red one. Moving a pipe means moving what sits on it.
QList<PunteroCapa> maquinas(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    // Tubería con su camisa, el agua y las rayas del caudal.
    const auto tubo = [uso](const Forma& recorrido, QRgb color, double periodo) {
        // The same path is stroked three times: 7 wide in ink and 4 wide in colour, which leaves a
        // 1.5 outline on each side, then the thin dashes. A dash and its gap add up to 10, the
        // same as `cantidad`, so change them together to keep the flow continuous.
        return QList<PunteroCapa>{
            forma(recorrido, {.trazo = tinta, .grosor = 7, .redondo = false}),
            forma(recorrido, {.trazo = color, .grosor = 4, .redondo = false}),
            forma(recorrido, {.trazo = blanco(0.75),
                              .grosor = 1.4,
                              .guiones = QList<double>{4, 6},
                              .opacidad = siVisible(uso),
                              .anims = si(uso, {{.tipo = fluir, .periodo = periodo, .cantidad = 10}})}),
        };
    };
    QList<PunteroCapa> capas{
        forma(Forma::rect(19, 14, 8, 21), {.relleno = 0xFFB0B7BF, .trazo = tinta, .grosor = 1.8}),
        forma(Forma::rect(18, 22, 10, 2.5), {.relleno = tinta}),
    };
    // Appending a list adds each of its layers. The blue pipe comes down to (33, 35), on the top
    // edge of the boiler, and the red one starts at (37, 41), on its right edge; the boiler is
    // appended later and covers the joints.
    capas.append(tubo(Forma::poligono({{94, 30}, {33, 30}, {33, 35}}, false), 0xFF3F86C9, 0.9));
    capas.append(tubo(Forma::poligono({{37, 41}, {94, 41}}, false), 0xFFE0533D, 0.7));
    // The corners are listed crosswise so that the outline intersects itself at (77, 30) and forms
    // two triangles that meet on the axis of the blue pipe. Listing them in turn would give a
    // plain rectangle.
    capas.append(forma(Forma::poligono({{73, 25.5}, {81, 34.5}, {81, 25.5}, {73, 34.5}}),
                       {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.6}));
    capas.append(forma(Forma::linea(77, 30, 77, 22), {.trazo = tinta, .grosor = 1.8}));
    capas.append(forma(Forma::linea(73.5, 22, 80.5, 22), {.trazo = tinta, .grosor = 2.2}));
    capas.append(
        forma(Forma::rect(48.5, 46, 9, 11, 1.5), {.relleno = 0xFF6E8296, .trazo = tinta, .grosor = 1.6}));
    for (const double y : {49.5, 52.5})
        capas.append(forma(Forma::linea(50, y, 56, y), {.trazo = blanco(0.4), .grosor = 1}));
    capas.append(forma(Forma::circulo(53, 41, 6.5), {.relleno = 0xFF8FA3B5, .trazo = tinta, .grosor = 1.6}));
    const QPointF ejeBomba(53, 41);
    QList<PunteroCapa> alabes;
    // The same blade is placed three times, turned by 120 degrees about the pump axis. It reaches
    // 5.8 units from that axis, so it stays inside the housing of radius 6.5 at any angle.
    for (const double giro : {0.0, 120.0, 240.0})
        alabes.append(grupo({forma(Forma::elipse(53, 38, 1.6, 2.8), {.relleno = 0xFFE2E8EE})},
                            {.girado = giro, .pivote = ejeBomba}));
    // The outer group spins the three blades as one piece, and their own fixed turns stay inside
    // it. The hub is appended afterwards to cover the centre.
    capas.append(grupo(
        alabes, {.anims = si(uso, {{.tipo = girar, .periodo = 0.6, .pivote = ejeBomba, .cantidad = 1}})}));
    capas.append(forma(Forma::circulo(53, 41, 1.4), {.relleno = tinta}));
    // The base of the flame lies at y = 63 and its tip at 55.5, within the dark opening that goes
    // from 54 to 64. The stretching below is anchored at (25, 63), so the flame grows from its
    // base instead of lifting off.
    Forma llama;
    llama.m(21, 63);
    llama.q(21.5, 58, 25, 55.5);
    llama.q(25.5, 59, 27.5, 58);
    llama.q(29.5, 60.5, 29, 63);
    llama.z();
    const QPointF manometro(25, 45);
    // The needle is drawn upright and its fixed turn gives the reading: -40 out of use and 40 in
    // use, where it also swings. Both turns share the centre of the dial as pivot. The opening
    // precedes the flame, which would otherwise be hidden behind it.
    capas.append(grupo({
        forma(Forma::rect(13, 35, 24, 37, 4),
              {.degradado = QList<QRgb>{0xFFE8765C, 0xFFC94F38}, .trazo = tinta, .grosor = 2.5}),
        forma(Forma::rect(13, 35, 24, 4, 4), {.relleno = blanco(0.2)}),
        forma(Forma::circulo(25, 45, 4.6), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.6}),
        grupo({forma(Forma::linea(25, 45, 25, 41.5), {.trazo = 0xFFE53935, .grosor = 1.5})},
              {.girado = uso ? 40.0 : -40.0,
               .pivote = manometro,
               .anims = si(uso, {{.tipo = oscilar, .periodo = 1.6, .pivote = manometro, .cantidad = 12}})}),
        forma(Forma::rect(18.5, 54, 13, 10, 2), {.relleno = 0xFF2B2F36, .trazo = tinta, .grosor = 1.6}),
        forma(llama,
              {.degradado = QList<QRgb>{0xFFFFC21A, 0xFFFF6A1F},
               .opacidad = siVisible(uso),
               .anims = si(uso, {{.tipo = estirar, .periodo = 0.5, .pivote = {25, 63}, .cantidad = 0.3}})}),
        forma(Forma::rect(14, 68, 22, 2), {.relleno = conAlfa(tinta, 0.4)}),
    }));
    capas.append(
        forma(Forma::rect(65, 47, 22, 25, 2), {.relleno = 0xFFDCE1E6, .trazo = tinta, .grosor = 2.2}));
    capas.append(forma(Forma::rect(67.5, 49.5, 17, 20, 1.2), {.trazo = conAlfa(tinta, 0.35), .grosor = 1.2}));
    capas.append(
        forma(Forma::poligono({{77.5, 53}, {73.5, 59.5}, {76.5, 59.5}, {75, 65}, {79.5, 58}, {76.5, 58}}),
              {.relleno = 0xFFF2B233, .trazo = tinta, .grosor = 0.8}));
    const QRgb pilotos[] = {0xFF4CD964, 0xFF4CD964, 0xFFFFB020};
    // Lights at y = 53, 58 and 63, with periods 0.9, 1.25 and 1.6 and delays of 0, 1/3 and 2/3, so
    // that they do not blink together. Dividing by 3.0 matters: with integers each delay would be
    // 0.
    for (int i = 0; i < 3; ++i)
        capas.append(forma(
            Forma::circulo(69.5, 53 + 5 * i, 1.5),
            {.relleno = uso ? pilotos[i] : 0xFF8A929C,
             .anims = si(
                 uso,
                 {{.tipo = parpadear, .periodo = 0.9 + 0.35 * i, .retraso = i / 3.0, .cantidad = 0.25}})}));
    return capas;
}

// ─── Salas del edificio ──────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> salaGenerica(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    // The window is the backdrop, so its layers start the list. It receives the whole state and
    // not just `uso`.
    QList<PunteroCapa> capas = ventana(e, 30, 24, 22);
    capas.append(forma(Forma::rect(60, 34, 22, 38, 2), {.relleno = madera, .trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::rect(64, 38, 14, 13, 1.5), {.trazo = conAlfa(tinta, 0.4), .grosor = 1.6}));
    capas.append(forma(Forma::rect(64, 55, 14, 13, 1.5), {.trazo = conAlfa(tinta, 0.4), .grosor = 1.6}));
    capas.append(forma(Forma::circulo(78.5, 53, 1.9), {.relleno = tinta}));
    capas.append(forma(Forma::poligono({{18, 62}, {30, 62}, {28, 72}, {20, 72}}),
                       {.relleno = maceta, .trazo = tinta, .grosor = 2}));
    // The leaves sway about (24, 62), the middle of the pot's rim, so their lower ends hardly move
    // and the plant stays in its pot.
    capas.append(grupo(
        {
            forma(Forma::elipse(20, 55, 3.5, 6.5), {.relleno = hoja}),
            forma(Forma::elipse(28, 55, 3.5, 6.5), {.relleno = hoja}),
            forma(Forma::elipse(24, 52, 3.5, 8), {.relleno = hojaOscura}),
        },
        {.anims = si(uso, {{.tipo = oscilar, .periodo = 3, .pivote = {24, 62}, .cantidad = 4}})}));
    return capas;
}

// Goes from the wall to the foreground: clock and shelf, chair, desk, then what stands on the
// desk. The screen and its text lines, the steam, the clock and the plant are what depends on use.
QList<PunteroCapa> oficina(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    QList<PunteroCapa> capas = reloj(uso, 20, 27, 6.5, 3, 4.5);
    struct Libro
    {
        double x;
        double y;
        QRgb color;
    };
    // The height is 34 - y, so books of different heights all rest on the top of the shelf at y =
    // 34: here they measure 10, 8 and 11. A new book only needs its top edge.
    for (const Libro l : {Libro{63, 24, 0xFFD9534F}, Libro{67, 26, 0xFF4F6D8F}, Libro{71, 23, 0xFFE0A93B}})
        capas.append(forma(Forma::rect(l.x, l.y, 3.5, 34 - l.y, 0.8),
                           {.relleno = l.color, .trazo = tinta, .grosor = 1.2}));
    // Here the leaves go before the pot, which covers their lower ends. The pivot at y = 29 lies
    // just below the rim, at 28.5, so the sway starts inside the pot.
    capas.append(grupo(
        {
            forma(Forma::elipse(78, 25, 2.2, 4), {.relleno = hoja}),
            forma(Forma::elipse(83, 25, 2.2, 4), {.relleno = hoja}),
            forma(Forma::elipse(80.5, 23.5, 2.2, 5), {.relleno = hojaOscura}),
        },
        {.anims = si(uso, {{.tipo = oscilar, .periodo = 3, .pivote = {80.5, 29}, .cantidad = 4}})}));
    capas.append(forma(Forma::poligono({{77, 28.5}, {84, 28.5}, {83, 34}, {78, 34}}),
                       {.relleno = maceta, .trazo = tinta, .grosor = 1.4}));
    capas.append(forma(Forma::rect(61, 34, 27, 2.6, 1), {.relleno = madera, .trazo = tinta, .grosor = 1.5}));
    capas.append(forma(Forma::rect(74, 35, 5, 21, 2.5), {.relleno = 0xFF4F6D8F}));
    capas.append(forma(Forma::rect(62, 54.5, 18, 4.5, 2.2), {.relleno = 0xFF4F6D8F}));
    capas.append(forma(Forma::linea(71, 59, 71, 67), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::linea(64, 68, 78, 68), {.trazo = tinta, .grosor = 2.5}));
    for (const double x : {64.5, 77.5})
        capas.append(forma(Forma::circulo(x, 70, 1.8), {.relleno = tinta}));
    capas.append(forma(Forma::rect(12, 52, 50, 4.5, 1.5), {.relleno = madera, .trazo = tinta, .grosor = 2}));
    capas.append(
        forma(Forma::rect(14, 56.5, 14, 15.5, 1), {.relleno = 0xFFB98A5F, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::linea(14, 64, 28, 64), {.trazo = tinta, .grosor = 1.5}));
    for (const double y : {60.0, 68.0})
        capas.append(forma(Forma::linea(19, y, 23, y), {.trazo = tinta, .grosor = 1.8}));
    capas.append(forma(Forma::rect(56, 56.5, 3.5, 15.5), {.relleno = tinta}));
    // The stand reaches up to y = 45 and the monitor down to 47, so the monitor has to come later
    // to hide the overlap.
    capas.append(forma(Forma::rect(35, 45, 4, 7), {.relleno = tinta}));
    capas.append(forma(Forma::rect(30, 50, 14, 2.2, 1), {.relleno = tinta}));
    capas.append(forma(Forma::rect(22, 29, 30, 18, 2), {.relleno = tinta}));
    // The panel leaves a frame of 2.5 on all four sides of the 30 x 18 monitor. Keep that margin
    // if either rectangle changes.
    capas.append(forma(
        Forma::rect(24.5, 31.5, 25, 13, 1),
        {.degradado = uso ? QList<QRgb>{0xFF5BA9E0, 0xFF9AD3F5} : QList<QRgb>{0xFF59606E, 0xFF6A7180}}));
    // Each point holds the right end of a line and its height; the left end is fixed at 27.5. The
    // lines thus measure 16.5, 10.5 and 14.5, like text of uneven length, and all fit in the
    // panel, which ends at 49.5.
    const QPointF lineas[] = {{44, 35}, {38, 38.5}, {42, 42}};
    for (int i = 0; i < 3; ++i)
        capas.append(forma(
            Forma::linea(27.5, lineas[i].y(), lineas[i].x(), lineas[i].y()),
            {.trazo = blancoOpaco,
             .grosor = 1.8,
             .opacidad = uso ? 0.9 : 0,
             .anims = si(uso, {{.tipo = parpadear, .periodo = 1.8, .retraso = i / 3.0, .cantidad = 0.3}})}));
    capas.append(
        forma(Forma::rect(45, 49.5, 12, 2.5, 1), {.relleno = 0xFF8A93A3, .trazo = tinta, .grosor = 1.2}));
    // Two wisps over the cup, half a period apart, with a thinner stroke than the default because
    // the cup is small.
    capas.append(vapor({16.5, 20}, uso, 43.5, 1.6));
    // The handle is an open curve whose ends, at x = 21, fall inside the cup, which reaches 21.5.
    // The cup is appended last so that it covers them.
    Forma asa;
    asa.m(21, 46.5);
    asa.q(25, 46.5, 25, 49);
    asa.q(25, 51, 21, 51);
    capas.append(forma(asa, {.trazo = tinta, .grosor = 1.6}));
    capas.append(
        forma(Forma::rect(14.5, 45, 7, 7, 1.5), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.6}));
    return capas;
}

// The rug goes first and lies below the floor line at y = 72, so the bed stands in front of it.
// Next come window and curtains, then the bed from headboard to duvet, and last the lamp and its
// table.
QList<PunteroCapa> habitacion(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    QList<PunteroCapa> capas{
        forma(Forma::elipse(46, 80, 30, 5.5),
              {.relleno = 0xFFC9A3C9, .trazo = conAlfa(tinta, 0.35), .grosor = 1.5}),
    };
    capas.append(ventana(e, 23, 18, 16));
    // The two curtains mirror each other about x = 25: each pair of x values adds up to 50, as in
    // 13 and 37 or 18 and 32. Only the inner edge is curved. Change both shapes at once to keep
    // the symmetry.
    Forma izquierda;
    izquierda.m(13, 21);
    izquierda.l(17, 21);
    izquierda.q(15, 32, 18, 42);
    izquierda.l(13, 42);
    izquierda.z();
    Forma derecha;
    derecha.m(37, 21);
    derecha.l(33, 21);
    derecha.q(35, 32, 32, 42);
    derecha.l(37, 42);
    derecha.z();
    constexpr QRgb cortina = 0xFFD98C7A;
    // Each curtain hangs from its outer top corner, at the height of the rod, and the second runs
    // half a period behind so they do not move in step. The rod is appended afterwards and covers
    // their upper edges.
    capas.append(
        grupo({forma(izquierda, {.relleno = cortina, .trazo = tinta, .grosor = 1.6})},
              {.anims = si(uso, {{.tipo = oscilar, .periodo = 4, .pivote = {13, 21}, .cantidad = 2}})}));
    capas.append(grupo(
        {forma(derecha, {.relleno = cortina, .trazo = tinta, .grosor = 1.6})},
        {.anims =
             si(uso, {{.tipo = oscilar, .periodo = 4, .retraso = 0.5, .pivote = {37, 21}, .cantidad = 2}})}));
    capas.append(forma(Forma::linea(11, 21, 39, 21), {.trazo = tinta, .grosor = 2}));
    Forma cabecero;
    cabecero.m(11, 72);
    cabecero.l(11, 46);
    cabecero.q(11, 40, 15, 40);
    cabecero.q(19, 40, 19, 46);
    cabecero.l(19, 72);
    cabecero.z();
    capas.append(forma(cabecero, {.relleno = madera, .trazo = tinta, .grosor = 2}));
    // The legs start at y = 61, half a unit above the lower edge of the mattress, which is
    // appended later and hides the joint.
    for (const double x : {21.0, 71.0})
        capas.append(forma(Forma::rect(x, 61, 3, 11), {.relleno = tinta}));
    capas.append(
        forma(Forma::rect(19, 53, 57, 8.5, 3), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}));
    capas.append(
        forma(Forma::rect(21.5, 45.5, 14, 8, 4), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}));
    struct Zeta
    {
        double x;
        double y;
        double tamano;
    };
    // The second letter starts higher, further right and larger, and runs half a period later, so
    // one rises while the other is midway.
    const Zeta zetas[] = {{38, 42, 7}, {42, 38, 9}};
    for (int i = 0; i < 2; ++i)
        capas.append(texto(u"z"_s, zetas[i].x, zetas[i].y, zetas[i].tamano,
                           {.color = 0xFF6E9BC8,
                            .opacidad = siVisible(uso),
                            .anims = si(uso, {{.tipo = deslizar,
                                               .periodo = 2.4,
                                               .retraso = i / 2.0,
                                               .dx = 3,
                                               .dy = -7,
                                               .desvanecer = true}})}));
    Forma edredon;
    edredon.m(37, 48.5);
    edredon.l(73, 48.5);
    edredon.q(77, 48.5, 77, 52.5);
    edredon.l(77, 64);
    edredon.l(37, 64);
    edredon.q(35, 56, 37, 48.5);
    edredon.z();
    // The stretch is anchored at the middle of the lower edge, x = 57 between 37 and 77, so only
    // the upper part rises and falls, as in slow breathing. The amount is kept small because the
    // fold drawn over the duvet does not move with it.
    capas.append(
        forma(edredon,
              {.degradado = QList<QRgb>{0xFF6E9BC8, 0xFF5A86B5},
               .trazo = tinta,
               .grosor = 2,
               .anims = si(uso, {{.tipo = estirar, .periodo = 3.6, .pivote = {57, 64}, .cantidad = 0.04}})}));
    Forma pliegue;
    pliegue.m(44, 48.5);
    pliegue.q(42, 56, 44, 64);
    capas.append(forma(pliegue, {.trazo = blanco(0.6), .grosor = 2}));
    // The halo comes before the pole and the shade so that it glows behind them, and it pulses
    // about its own centre.
    capas.append(forma(Forma::circulo(84, 48, 9),
                       {.relleno = conAlfa(0xFFFFD86B, 0.4),
                        .opacidad = siVisible(uso),
                        .anims = {{.tipo = latir, .periodo = 3, .pivote = {84, 48}, .cantidad = 0.12}}}));
    capas.append(forma(Forma::linea(84, 51, 84, 56), {.trazo = tinta, .grosor = 1.8}));
    capas.append(forma(Forma::poligono({{81, 44}, {87, 44}, {89, 51}, {79, 51}}),
                       {.relleno = uso ? 0xFFFFE08A : 0xFFE8E2D4, .trazo = tinta, .grosor = 1.6}));
    capas.append(forma(Forma::rect(79, 56, 11, 16, 1.5), {.relleno = madera, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::linea(79, 63.5, 90, 63.5), {.trazo = tinta, .grosor = 1.4}));
    for (const double y : {60.0, 67.5})
        capas.append(forma(Forma::circulo(84.5, y, 1.2), {.relleno = tinta}));
    return capas;
}

// Goes from the tiled wall forward: hood light, hood, steam, flames, pots, and then the worktop
// and the units below it. Both the light and the flames need this order, since later pieces cover
// part of them.
QList<PunteroCapa> cocina(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    const QRgb junta = conAlfa(tinta, 0.12);
    constexpr QRgb mueble = 0xFFDCE3EA;
    QList<PunteroCapa> capas;
    for (const double y : {40.0, 47.0})
        capas.append(forma(Forma::linea(10, y, 90, y), {.trazo = junta, .grosor = 1.2}));
    // Nine vertical joints, from x = 16 to 88 in steps of 9; the `<=` includes the last one.
    // Together with the horizontal ones they suggest tiles between the wall units and the worktop.
    for (int x = 16; x <= 88; x += 9)
        capas.append(forma(Forma::linea(x, 34, x, 54), {.trazo = junta, .grosor = 1.2}));
    // The units are 18 wide, from 12 to 30 and from 70 to 88, symmetric about x = 50, and leave
    // the middle free for the hood.
    for (const double x : {12.0, 70.0}) {
        capas.append(
            forma(Forma::rect(x, 17, 18, 15, 1.5), {.relleno = mueble, .trazo = tinta, .grosor = 2}));
        capas.append(forma(Forma::linea(x + 9, 17, x + 9, 32), {.trazo = tinta, .grosor = 1.4}));
        capas.append(forma(Forma::linea(x + 7, 27, x + 7, 30), {.trazo = tinta, .grosor = 1.6}));
        capas.append(forma(Forma::linea(x + 11, 27, x + 11, 30), {.trazo = tinta, .grosor = 1.6}));
    }
    // The beam starts at the lower edge of the hood and widens down to y = 54. It precedes the
    // pots so that it does not tint them.
    capas.append(grupo({forma(Forma::poligono({{38, 30}, {62, 30}, {68, 54}, {32, 54}}),
                              {.relleno = conAlfa(0xFFFFE27A, 0.3)})},
                       {.opacidad = siVisible(uso)}));
    capas.append(forma(Forma::rect(45, 14, 10, 9), {.relleno = 0xFFBFC6CE, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::poligono({{38, 23}, {62, 23}, {68, 30}, {32, 30}}),
                       {.relleno = 0xFFBFC6CE, .trazo = tinta, .grosor = 2.2}));
    capas.append(vapor({36, 41, 46}, uso, 36));
    // Centres of the two burners, which match the pot (33 + 16 / 2 = 41) and the pan (between 55
    // and 71). Moving a pot means changing its burner here.
    const double fuegos[] = {41, 63};
    for (int i = 0; i < 2; ++i) {
        const double x = fuegos[i];
        Forma f;
        f.m(x - 4.5, 53.5);
        f.q(x - 3, 50, x - 1.5, 52);
        f.q(x, 49, x + 1.5, 52);
        f.q(x + 3, 50, x + 4.5, 53.5);
        f.z();
        // Each flame stretches from its base at y = 53.5, the second half a period later. The
        // middle tongue peaks at 50.5, above the bottoms of the pot (51.5) and the pan (51), so
        // both are appended afterwards to hide the tips.
        capas.append(forma(f, {.degradado = QList<QRgb>{0xFFFFC21A, 0xFFFF6A1F},
                               .opacidad = siVisible(uso),
                               .anims = si(uso, {{.tipo = estirar,
                                                  .periodo = 0.45,
                                                  .retraso = i / 2.0,
                                                  .pivote = {x, 53.5},
                                                  .cantidad = 0.35}})}));
    }
    capas.append(
        forma(Forma::rect(33, 42, 16, 9.5, 2), {.relleno = 0xFFD9534F, .trazo = tinta, .grosor = 2}));
    capas.append(
        forma(Forma::rect(32, 40, 18, 2.5, 1.2), {.relleno = 0xFFB0403C, .trazo = tinta, .grosor = 1.6}));
    capas.append(forma(Forma::rect(39.5, 37.5, 3, 2.5, 1), {.relleno = tinta}));
    Forma sarten;
    sarten.m(55, 47.5);
    sarten.l(71, 47.5);
    sarten.q(70, 51, 67, 51);
    sarten.l(59, 51);
    sarten.q(56, 51, 55, 47.5);
    sarten.z();
    capas.append(forma(sarten, {.relleno = 0xFF3F4552, .trazo = tinta, .grosor = 1.6}));
    capas.append(forma(Forma::linea(71, 48, 82, 45), {.trazo = tinta, .grosor = 2.6}));
    // The worktop starts right at the base of the flames and comes after them, so its outline
    // covers their lower edge.
    capas.append(
        forma(Forma::rect(10, 53.5, 80, 4, 1), {.relleno = 0xFF8A93A3, .trazo = tinta, .grosor = 2}));
    // The base units span 12 to 32 and 68 to 88, and the oven fills exactly the 36 units between
    // them. A change in width affects all three.
    for (const double x : {12.0, 68.0}) {
        capas.append(forma(Forma::rect(x, 57.5, 20, 14.5), {.relleno = mueble, .trazo = tinta, .grosor = 2}));
        capas.append(forma(Forma::linea(x + 6, 61, x + 14, 61), {.trazo = tinta, .grosor = 1.8}));
    }
    capas.append(
        forma(Forma::rect(32, 57.5, 36, 14.5), {.relleno = 0xFFE3E6EA, .trazo = tinta, .grosor = 2}));
    for (const double x : {38.0, 44.0, 56.0, 62.0})
        capas.append(forma(Forma::circulo(x, 60.5, 1.4), {.relleno = tinta}));
    capas.append(forma(Forma::linea(46, 60.5, 54, 60.5), {.trazo = tinta, .grosor = 1.6}));
    // Out of use the glass is grey and still; in use it turns orange and its glow varies slowly.
    capas.append(
        forma(Forma::rect(37, 63.5, 26, 6.5, 1.5),
              {.degradado = uso ? QList<QRgb>{0xFFFFB347, 0xFFE0702A} : QList<QRgb>{0xFF59606E, 0xFF4A505C},
               .trazo = tinta,
               .grosor = 1.8,
               .anims = si(uso, {{.tipo = parpadear, .periodo = 2.4, .cantidad = 0.7}})}));
    return capas;
}

// El almacén es igual en todos los estados.
QList<PunteroCapa> almacen(EstadoSala)
{
    constexpr QRgb estante = 0xFF4F6D8F;
    const auto caja = [](double x, double y, double w, double h) {
        // The tape runs from the middle of the top edge down to 40 % of the height: 4 units on a
        // box 10 tall. It is derived from the box, so it suits any size.
        return grupo({
            forma(Forma::rect(x, y, w, h, 1), {.relleno = 0xFFC89B62, .trazo = tinta, .grosor = 1.8}),
            forma(Forma::linea(x + w / 2, y, x + w / 2, y + 0.4 * h), {.trazo = 0xFF8E6A3C, .grosor = 1.8}),
        });
    };
    QList<PunteroCapa> capas;
    for (const double x : {14.0, 82.5})
        capas.append(forma(Forma::rect(x, 34, 3.5, 38), {.relleno = estante}));
    capas.append(forma(Forma::rect(14, 50, 72, 3), {.relleno = estante}));
    capas.append(forma(Forma::rect(14, 34, 72, 3), {.relleno = estante}));
    // Each rectangle is x, y, width and height. The first three boxes end at y = 50, the top of
    // the shelf (39 + 11, for instance), and the other four at 72, the floor; a new box must keep
    // one of those sums.
    for (const QRectF r :
         {QRectF(20, 40, 12, 10), QRectF(34, 43, 10, 7), QRectF(60, 39, 14, 11), QRectF(20, 59, 16, 13),
          QRectF(38, 63, 10, 9), QRectF(56, 57, 12, 15), QRectF(70, 62, 10, 10)})
        capas.append(caja(r.x(), r.y(), r.width(), r.height()));
    return capas;
}

// The door, with its grooves, hinges and handle, is the same in every state; in use the snowflake
// turns and the mist appears in front of it.
QList<PunteroCapa> camara(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    constexpr QRgb hielo = 0xFF3F97D3;
    const QPointF eje(44, 46);
    QList<PunteroCapa> capas{
        forma(Forma::rect(24, 24, 50, 48, 3), {.relleno = 0xFFF2F6F9, .trazo = tinta, .grosor = 2.5}),
    };
    for (const double y : {34.0, 46.0, 58.0})
        capas.append(forma(Forma::linea(28, y, 70, y), {.trazo = conAlfa(tinta, 0.18), .grosor = 1.5}));
    // The hinges straddle the left edge of the door, which is at x = 24, so they have to be
    // appended after it.
    capas.append(forma(Forma::rect(21, 30, 5, 7, 1), {.relleno = tinta}));
    capas.append(forma(Forma::rect(21, 58, 5, 7, 1), {.relleno = tinta}));
    capas.append(forma(Forma::rect(63, 40, 6, 16, 3), {.relleno = tinta}));
    QList<PunteroCapa> brazos;
    // Each pass draws a whole bar through the centre, with a chevron at either end, so three turns
    // of 60 degrees are enough for six arms. The bar runs from y = 36 to 56, and its middle must
    // match `eje` or the arms would not cross at one point.
    for (const double giro : {0.0, 60.0, 120.0})
        brazos.append(grupo(
            {
                forma(Forma::linea(44, 36, 44, 56), {.trazo = hielo, .grosor = 3}),
                forma(Forma::poligono({{40.5, 38}, {44, 41}, {47.5, 38}}, false),
                      {.trazo = hielo, .grosor = 2.2}),
                forma(Forma::poligono({{40.5, 54}, {44, 51}, {47.5, 54}}, false),
                      {.trazo = hielo, .grosor = 2.2}),
            },
            {.girado = giro, .pivote = eje}));
    // The fixed turns of the bars stay inside this group, which spins the whole snowflake once
    // every 9 s about the same centre.
    capas.append(
        grupo(brazos, {.anims = si(uso, {{.tipo = girar, .periodo = 9, .pivote = eje, .cantidad = 1}})}));
    const double nieblas[] = {70, 67};
    // Two waves, one 3 units above the other and half a period apart. Each goes from x = 30 to 54
    // and slides 14 to the right, so it ends at 68, still within the door, whose edge is at 74.
    for (int i = 0; i < 2; ++i) {
        const double y = nieblas[i];
        Forma f;
        f.m(30, y);
        f.q(36, y - 3, 42, y);
        f.q(48, y + 3, 54, y);
        capas.append(forma(
            f,
            {.trazo = 0xFF9CCBEB,
             .grosor = 2.2,
             .opacidad = siVisible(uso),
             .anims = si(
                 uso,
                 {{.tipo = deslizar, .periodo = 2.4, .retraso = i / 2.0, .dx = 14, .desvanecer = true}})}));
    }
    return capas;
}

} // namespace PiezasSala
