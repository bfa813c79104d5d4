/*
 * Draws hospital rooms as icons: the room functions take a state and return a list of layers. List
 * order is painting order, so a later layer covers an earlier one, and much of the depth here (a
 * body inside a scanner, a person behind a counter) comes from that alone. The state is tested
 * only against EstadoSala::uso, so any other value gets the idle look. Coordinates are literals
 * that depend on each other, so moving a part means moving its pivot, its clip and its neighbours
 * too.
 */
#include "PiezasSala.h"

using namespace Qt::StringLiterals;

namespace PiezasSala {

using namespace PiezasIcono;
using enum TipoAnimIcono;

namespace {

// Shared by paciente, the patient drawn by hand in tac and the blanket in uci, so a change here
// recolours all three.
constexpr QRgb cuerpoPaciente = 0xFF7FB3E0;

// Mesa de exploración cuya tabla empieza en (x, y); la columna acaba siempre en y 69.
QList<PunteroCapa> camilla(double x, double y, double ancho, double columna)
{
    // columna is the centre of the column, not its left edge. The height 64.5 - y fixes where it
    // ends: with y = 51 it starts at 55.5 and is 13.5 high. y must stay below 64.5 or the height
    // is no longer positive. The foot starts at 68, overlapping the column by one unit, and ends
    // at 72, the same floor line as the laboratory bench and the waiting room chairs.
    return {
        forma(Forma::rect(x, y, ancho, 4.5, 2), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}),
        forma(Forma::rect(columna - 4, y + 4.5, 8, 64.5 - y), {.relleno = 0xFFB8C1CA}),
        forma(Forma::rect(columna - 10, 68, 20, 4, 1.5), {.relleno = 0xFF9AA4AE}),
    };
}

// Paciente tumbado con la cabeza a la derecha.
QList<PunteroCapa> paciente(double x, double y, double largo)
{
    // The head's centre is 2.5 past the end of the body and its radius is 3.2, so the two overlap
    // by 0.7 and leave no gap. The figure therefore reaches x + largo + 5.7: for (44, 43.5, 28)
    // the body ends at 72 and the head at 77.7.
    return {
        forma(Forma::rect(x, y, largo, 5.5, 2.75), {.relleno = cuerpoPaciente}),
        forma(Forma::circulo(x + largo + 2.5, y + 1.5, 3.2), {.relleno = piel}),
    };
}

// Traza de latidos de un monitor: verde y discontinua en uso, gris y continua si no.
PunteroCapa trazaLatido(const QList<QPointF>& puntos, bool uso, double grosor, QList<double> guiones,
                        double periodo)
{
    // One loop must shift the dashes by a whole dash plus its gap, or the trace jumps when the
    // period restarts; {10, 4} gives a cantidad of -14. Just the first two entries are summed, so
    // guiones needs exactly two.
    return forma(
        Forma::poligono(puntos, false),
        {.trazo = uso ? 0xFF4CD964 : 0xFF6B7280,
         .grosor = grosor,
         .guiones = uso ? std::optional<QList<double>>(guiones) : std::nullopt,
         .anims = si(uso, {{.tipo = fluir, .periodo = periodo, .cantidad = -(guiones[0] + guiones[1])}})});
}

} // namespace

// Works as a sandwich: the disc and the hole are painted first, then the table and the patient,
// and then a ring that covers the disc again but leaves the hole open. That order makes the
// patient seem to pass through the machine.
QList<PunteroCapa> tac(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    const QPointF eje(34, 44);
    const Forma pantalla = Forma::rect(66.5, 24.5, 19, 13, 1);
    // The same circle is the dark fill, the clip of the beam and of the guide line, and the final
    // outline, so these keep matching if its radius changes. The ring painted further down has its
    // own numbers and doesn't follow it.
    const Forma hueco = Forma::circulo(34, 44, 11.5);
    // As drawn, the scan bar spans y 23 to 24.4, just above the screen's top at 24.5, so the clip
    // hides it until it slides down. Its animation has no si around it; the opacity of the
    // enclosing group already depends on uso. The beam turns on an inner group and the clip is on
    // the outer one, so the clip stays still. It is needed because the beam's lower corners are 14
    // units from the centre, beyond the hole's 11.5.
    QList<PunteroCapa> capas{
        forma(Forma::rect(64, 22, 24, 18, 2), {.relleno = tinta}),
        forma(pantalla, {.relleno = uso ? 0xFF1E2A3A : 0xFF4A5260}),
        grupo(
            {
                forma(Forma::elipse(76, 31, 6.5, 5), {.relleno = 0xFFB8C4D0}),
                forma(Forma::elipse(76, 31, 4, 3), {.relleno = 0xFF6E7C8C}),
                forma(Forma::circulo(74.5, 30, 1.2), {.relleno = blancoOpaco}),
                forma(Forma::rect(66.5, 23, 19, 1.4),
                      {.relleno = conAlfa(0xFF4CD964, 0.8),
                       .anims = {{.tipo = deslizar, .periodo = 1.6, .dy = 14}}}),
            },
            {.recorte = pantalla, .opacidad = siVisible(uso)}),
        forma(Forma::rect(74.5, 40, 3, 4), {.relleno = tinta}),
        forma(Forma::rect(21, 60, 26, 12, 2), {.relleno = 0xFFD5DCE2}),
        forma(Forma::circulo(34, 44, 23.5), {.relleno = 0xFFE9EEF2}),
        forma(hueco, {.relleno = 0xFF3D4552}),
        grupo({grupo({forma(Forma::poligono({{34, 32.5}, {42, 55.5}, {26, 55.5}}),
                            {.relleno = conAlfa(0xFF7FD3FF, 0.35)})},
                     {.anims = si(uso, {{.tipo = girar, .periodo = 1.1, .pivote = eje, .cantidad = 1}})})},
              {.recorte = hueco, .opacidad = siVisible(uso)}),
    };
    // This table stays fixed. The sliding top is a separate group, so the column doesn't travel
    // with the patient.
    capas.append(camilla(52, 51, 36, 74));
    // Top, body and head move as one by dx = -8. paciente would put the head on the right, and
    // here it must be on the left, at x 33, inside the hole that spans 22.5 to 45.5.
    capas.append(grupo(
        {
            forma(Forma::rect(28, 47.5, 52, 4, 2), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.8}),
            forma(Forma::rect(36, 42.5, 28, 5.5, 2.75), {.relleno = cuerpoPaciente}),
            forma(Forma::circulo(33, 44, 3.2), {.relleno = piel}),
        },
        {.anims = si(uso, {{.tipo = mover, .periodo = 4, .dx = -8}})}));
    // Painted after the patient so that the line falls across the body. It runs the full height of
    // the hole, 32.5 to 55.5.
    capas.append(grupo({forma(Forma::linea(34, 32.5, 34, 55.5),
                              {.trazo = 0xFF4CD964,
                               .grosor = 1,
                               .anims = si(uso, {{.tipo = parpadear, .periodo = 0.8, .cantidad = 0.3}})})},
                       {.recorte = hueco, .opacidad = siVisible(uso)}));
    // A stroke 12 wide on radius 17.5 covers from 11.5 to 23.5, exactly the band between the hole
    // and the outer edge. It hides what the table and the patient had painted over the disc; if
    // the hole or the disc changes size, both numbers must be worked out again.
    capas.append(forma(Forma::circulo(34, 44, 17.5), {.trazo = 0xFFE9EEF2, .grosor = 12}));
    capas.append(forma(Forma::circulo(34, 44, 23.5), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(hueco, {.trazo = tinta, .grosor = 1.8}));
    // Lies on the band just painted, so it has to come after it. It stays visible when idle, at
    // opacity 0.55.
    capas.append(forma(Forma::arco(19, 200, 340, 34, 44),
                       {.trazo = 0xFF2D9CDB,
                        .grosor = 2.5,
                        .opacidad = uso ? 1 : 0.55,
                        .anims = si(uso, {{.tipo = parpadear, .periodo = 2.2, .cantidad = 0.5}})}));
    QList<PunteroCapa> marcas;
    // One small mark, centred 15.5 units below the axis, is repeated by turning its group 0, 120
    // and 240 degrees about eje, which spaces the three evenly without computing positions.
    for (const double giro : {0.0, 120.0, 240.0})
        marcas.append(grupo({forma(Forma::rect(32.5, 58, 3, 3, 1), {.relleno = tinta})},
                            {.girado = giro, .pivote = eje}));
    // Same period and amount as the beam, one turn every 1.1 s, so marks and beam turn in step.
    // Change both together.
    capas.append(
        grupo(marcas, {.opacidad = uso ? 1 : 0.35,
                       .anims = si(uso, {{.tipo = girar, .periodo = 1.1, .pivote = eje, .cantidad = 1}})}));
    // Goes last because the turning marks reach about 17 units from the axis and the lamp starts
    // at 16.7; painted earlier, it would be brushed by them.
    capas.append(forma(Forma::circulo(34, 25.5, 1.8), {.relleno = uso ? 0xFF4CD964 : 0xFFB5B5B5}));
    return capas;
}

QList<PunteroCapa> resonancia(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    const QPointF eje(34, 46);
    // The trailing underscore matters: a local called onda would hide the enumerator of that name
    // used inside. retraso is a fraction of the period, so 0 and 0.5 give two waves half a cycle
    // apart, 0.9 s out of 1.8.
    const auto onda_ = [&](double retraso) {
        return forma(
            Forma::circulo(34, 46, 16),
            {.trazo = 0xFF2D9CDB,
             .grosor = 2,
             .opacidad = siVisible(uso),
             .anims =
                 si(uso,
                    {{.tipo = onda, .periodo = 1.8, .retraso = retraso, .pivote = eje, .cantidad = 0.25}})});
    };
    // The waves come after the casing, which would otherwise cover them, and before the ring and
    // the bore, which stay whole on top.
    QList<PunteroCapa> capas{
        forma(Forma::rect(13, 25, 42, 47, 9), {.relleno = 0xFFE9EEF2, .trazo = tinta, .grosor = 2.5}),
        onda_(0),
        onda_(0.5),
        forma(Forma::circulo(34, 46, 15), {.trazo = 0xFF2D9CDB, .grosor = 2}),
        forma(Forma::circulo(34, 46, 11.5), {.relleno = 0xFF4A5260}),
        forma(Forma::rect(20, 29, 28, 3, 1.5), {.relleno = uso ? 0xFF2D9CDB : 0xFFB5C3CF}),
    };
    capas.append(camilla(52, 52, 36, 74));
    // Carries the table into the bore, whose right edge is at 45.5: this top starts at x 30, while
    // the one from camilla starts at 52. It ends at y 52.5, overlapping the other by half a unit.
    capas.append(
        forma(Forma::rect(30, 48.5, 52, 4, 2), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.8}));
    // The body starts at x 44, so just 1.5 units of it lie inside the bore. Table and patient
    // don't move in use, unlike in tac.
    capas.append(paciente(44, 43.5, 28));
    return capas;
}

QList<PunteroCapa> rayos(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    // The beam comes before the tube head and the dark piece under it, which cover its upper edge:
    // the beam begins at y 44 and that piece ends at 44.5. The patient is appended later, so the
    // beam passes behind the body.
    QList<PunteroCapa> capas{
        forma(Forma::rect(18, 14, 44, 3.5), {.relleno = 0xFF9AA4AE}),
        forma(Forma::rect(37, 17.5, 6, 13), {.relleno = 0xFFD5DCE2}),
        forma(Forma::poligono({{35, 44}, {45, 44}, {53, 56}, {27, 56}}),
              {.relleno = conAlfa(0xFFB388FF, 0.4),
               .opacidad = siVisible(uso),
               .anims = si(uso, {{.tipo = parpadear, .periodo = 1.4, .cantidad = 0.4}})}),
        forma(Forma::rect(29, 30.5, 22, 10, 3), {.relleno = 0xFFE9EEF2, .trazo = tinta, .grosor = 2}),
        forma(Forma::poligono({{34, 40.5}, {46, 40.5}, {44, 44.5}, {36, 44.5}}), {.relleno = tinta}),
        forma(Forma::circulo(47, 35.5, 1.6), {.relleno = uso ? 0xFFFFB020 : 0xFFB5B5B5}),
    };
    capas.append(camilla(16, 57, 50, 41));
    // The body is 5.5 thick, so y 51.5 puts its underside at 57, right on the tabletop.
    capas.append(paciente(19, 51.5, 38));
    // Post first, then the panel that hides part of it. The panel shows the state by the colour of
    // its inner rectangle alone.
    capas.append(forma(Forma::rect(76, 24, 3, 48), {.relleno = 0xFF9AA4AE}));
    capas.append(forma(Forma::rect(70, 34, 14, 20, 2), {.relleno = 0xFFE9EEF2, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(72.5, 37, 9, 14, 1), {.relleno = uso ? 0xFF9EC4E8 : 0xFFB5C3CF}));
    return capas;
}

QList<PunteroCapa> quirofano(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    // Both beams share this colour. At the bottom they cross between x 48 and 52, and as separate
    // layers with alpha 0.55 they add up to a stronger tone there.
    const QRgb haz = conAlfa(0xFFFFF1B8, 0.55);
    QList<PunteroCapa> capas{
        forma(Forma::poligono({{27, 27}, {39, 27}, {52, 53}, {34, 53}}),
              {.relleno = haz, .opacidad = siVisible(uso)}),
        forma(Forma::poligono({{61, 27}, {73, 27}, {66, 53}, {48, 53}}),
              {.relleno = haz, .opacidad = siVisible(uso)}),
        forma(Forma::linea(50, 14, 50, 20), {.trazo = tinta, .grosor = 2.5}),
        forma(Forma::linea(33, 20, 67, 20), {.trazo = tinta, .grosor = 2.5}),
    };
    // 33 and 67 are the ends of the arm and also the middle of each beam's upper edge (27 to 39
    // and 61 to 73), so arm, lamps and beams must move together. The lamps are painted after the
    // beams to cover the place where these begin.
    for (const double x : {33.0, 67.0}) {
        capas.append(forma(Forma::linea(x, 20, x, 22), {.trazo = tinta, .grosor = 2.5}));
        capas.append(
            forma(Forma::elipse(x, 25, 9, 3.6), {.relleno = 0xFFD5DCE2, .trazo = tinta, .grosor = 2}));
        capas.append(forma(Forma::elipse(x, 26.5, 5, 1.5), {.relleno = uso ? 0xFFFFE27A : 0xFFB5B5B5}));
    }
    // Built without camilla: the foot is 24 wide instead of 20. The column and the foot still end
    // at 69 and 72, as they do there.
    capas.append(forma(Forma::rect(22, 54, 56, 5, 2), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(46, 59, 8, 10), {.relleno = 0xFFB8C1CA}));
    capas.append(forma(Forma::rect(38, 68, 24, 4, 1.5), {.relleno = 0xFF9AA4AE}));
    capas.append(forma(Forma::rect(26, 48.5, 42, 6, 3), {.relleno = 0xFF4FA88A}));
    capas.append(forma(Forma::circulo(72, 50.5, 3.4), {.relleno = piel}));
    capas.append(forma(Forma::linea(85, 40, 85, 72), {.trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(79, 34, 12, 9, 1.5), {.relleno = tinta}));
    // The points stay inside the monitor, which spans x 79 to 91 and y 34 to 43. The trace has to
    // be appended after it, or the dark case would cover it.
    capas.append(trazaLatido({{80.5, 39}, {83, 39}, {84, 36}, {85.5, 41.5}, {86.5, 39}, {89.5, 39}}, uso, 1.3,
                             {10, 4}, 1));
    return capas;
}

QList<PunteroCapa> uci(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    // The pattern {26, 10} shifts 36 units in 1.2 s, so this trace runs at 30 units per second
    // against 14 in quirofano. The bed and the head are in this first list so that the blanket can
    // lie over them.
    QList<PunteroCapa> capas{
        forma(Forma::linea(78, 44, 78, 70), {.trazo = tinta, .grosor = 2.5}),
        forma(Forma::rect(70, 68, 16, 3, 1.5), {.relleno = 0xFF9AA4AE}),
        forma(Forma::rect(64, 26, 28, 19, 2.5), {.relleno = tinta}),
        forma(Forma::rect(66, 28, 24, 15, 1), {.relleno = 0xFF12212E}),
        trazaLatido(
            {{67, 36}, {72, 36}, {73.5, 31}, {75.5, 40.5}, {77, 36}, {82, 36}, {83, 34}, {84, 36}, {89, 36}},
            uso, 1.6, {26, 10}, 1.2),
        forma(Forma::circulo(87.5, 30.5, 1.3),
              {.relleno = uso ? 0xFFE53935 : 0xFF6B7280,
               .anims = si(uso, {{.tipo = parpadear, .periodo = 1.2, .cantidad = 0.1}})}),
        forma(Forma::poligono({{12, 50}, {18, 40}, {22, 42}, {17, 52}}),
              {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}),
        forma(Forma::rect(15, 50, 44, 6, 2), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}),
        forma(Forma::circulo(19, 43.5, 3.2), {.relleno = piel}),
    };
    Forma manta;
    // The lower edge runs along the mattress top at y 50 and the upper one along y 46. In q the
    // first pair is the control point and the second the end. The last curve already returns to
    // the start, (22, 50), so z closes the outline without adding a visible side.
    manta.m(22, 50);
    manta.l(56, 50);
    manta.q(59, 50, 59, 47);
    manta.l(59, 46);
    manta.l(24, 46);
    manta.q(21, 46, 22, 50);
    manta.z();
    capas.append(forma(manta, {.relleno = cuerpoPaciente}));
    // The rail sits on the blanket's upper edge and its three posts go down to the mattress top at
    // y 50, so rail and posts must follow the blanket if it moves.
    capas.append(forma(Forma::linea(26, 46, 50, 46), {.trazo = tinta, .grosor = 1.8}));
    for (const double x : {28.0, 38.0, 48.0})
        capas.append(forma(Forma::linea(x, 46, x, 50), {.trazo = tinta, .grosor = 1.5}));
    capas.append(forma(Forma::rect(18, 56, 38, 3), {.relleno = 0xFF9AA4AE}));
    // The legs stop at 68, and the wheels, centred at 69.5 with radius 2.5, cover their ends from
    // 67 and touch the floor at 72.
    capas.append(forma(Forma::linea(22, 59, 22, 68), {.trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::linea(52, 59, 52, 68), {.trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::circulo(22, 69.5, 2.5), {.relleno = tinta}));
    capas.append(forma(Forma::circulo(52, 69.5, 2.5), {.relleno = tinta}));
    // The bag is centred on its pole: 59.5 plus half of 7 is 63. It overlaps the monitor, which
    // starts at 64, so it has to be appended after it.
    capas.append(forma(Forma::linea(63, 22, 63, 70), {.trazo = tinta, .grosor = 1.6}));
    capas.append(
        forma(Forma::rect(59.5, 24, 7, 9, 2), {.relleno = 0xFFDDEFFC, .trazo = tinta, .grosor = 1.4}));
    return capas;
}

// ─── Salas donde se trabaja o se espera ──────────────────────────────────────────────────────────

QList<PunteroCapa> persona(QRgb color, double x)
{
    // The torso is 16 wide and centred on x, with a flat base at 58. The head ends at 44.6,
    // leaving 1.4 free above the shoulders at 46. The height is fixed and there is no state:
    // recepcion hides the lower part by painting the counter afterwards, and espera wraps the
    // result in a group to animate it.
    Forma torso;
    torso.m(x - 8, 58);
    torso.l(x - 8, 52);
    torso.q(x - 8, 46, x - 2, 46);
    torso.l(x + 2, 46);
    torso.q(x + 8, 46, x + 8, 52);
    torso.l(x + 8, 58);
    torso.z();
    return {forma(torso, {.relleno = color}), forma(Forma::circulo(x, 40, 4.6), {.relleno = piel})};
}

QList<PunteroCapa> ventana(EstadoSala e, double y, double ancho, double alto)
{
    // These two gradient colours are all that depends on the state; the frame and the bars are the
    // same in both cases.
    const QList<QRgb> cristal =
        e == EstadoSala::uso ? QList<QRgb>{0xFF8CC8EE, 0xFFCDEBFF} : QList<QRgb>{0xFFAFC8DA, 0xFFD5E2EB};
    // The left side is fixed at x 16. The bars cross in the middle of the glass: with y 24, ancho
    // 26 and alto 18 they meet at (29, 33).
    return {
        forma(Forma::rect(16, y, ancho, alto, 2), {.degradado = cristal, .trazo = tinta, .grosor = 2.5}),
        forma(Forma::linea(16 + ancho / 2, y, 16 + ancho / 2, y + alto), {.trazo = tinta, .grosor = 2}),
        forma(Forma::linea(16, y + alto / 2, 16 + ancho, y + alto / 2), {.trazo = tinta, .grosor = 2}),
    };
}

QList<PunteroCapa> laboratorio(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    QList<PunteroCapa> capas{
        forma(Forma::rect(10, 55, 80, 17, 1.5), {.relleno = 0xFFE3E6EA, .trazo = tinta, .grosor = 2}),
        forma(Forma::rect(10, 55, 80, 4), {.relleno = 0xFF4F6D8F}),
    };
    // Divide the 80 wide bench into four fronts of 20, starting at y 59, where the worktop strip
    // ends.
    for (const double x : {30.0, 50.0, 70.0})
        capas.append(forma(Forma::linea(x, 59, x, 72), {.trazo = conAlfa(tinta, 0.3), .grosor = 1.5}));
    capas.append(forma(Forma::rect(16, 51, 16, 4, 1.5), {.relleno = tinta}));
    capas.append(forma(Forma::rect(27, 33, 4, 18, 1.5), {.relleno = tinta}));
    capas.append(forma(Forma::poligono({{18, 30}, {24, 27}, {30, 38}, {25, 41}}),
                       {.relleno = 0xFFD5DCE2, .trazo = tinta, .grosor = 1.8}));
    capas.append(forma(Forma::rect(17, 44, 12, 2.5), {.relleno = tinta}));
    capas.append(forma(Forma::linea(23, 41, 23, 44), {.trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::poligono({{44, 31}, {50, 31}, {50, 40}, {57, 55}, {37, 55}, {44, 40}}),
                       {.relleno = 0xFFF5FAFF, .trazo = tinta, .grosor = 2}));
    // The liquid's corners follow the walls of the flask: the right wall goes from (50, 40) to
    // (57, 55), so at y 47 it is at about 53.3, and the corner here is 53.4. A change to the flask
    // means working these points out again. Both shapes mirror about x 47.
    capas.append(forma(Forma::poligono({{40.6, 47}, {53.4, 47}, {56.2, 53.2}, {37.8, 53.2}}),
                       {.relleno = uso ? 0xFF2ECC9A : 0xFF8FC7B4}));
    const double xs[] = {44, 47.5, 50.5};
    // i / 3.0 gives delays of 0, 0.33 and 0.67 of the period, so the bubbles rise one after
    // another; integer division would give 0 for all three. They come after the liquid to show on
    // top of it.
    for (int i = 0; i < 3; ++i)
        capas.append(forma(
            Forma::circulo(xs[i], 50, 1.3),
            {.relleno = blancoOpaco,
             .opacidad = uso ? 0.9 : 0,
             .anims = si(
                 uso,
                 {{.tipo = deslizar, .periodo = 1.6, .retraso = i / 3.0, .dy = -16, .desvanecer = true}})}));
    // The two rails go before the tubes, so the tubes stand in front of the rack.
    capas.append(forma(Forma::rect(62, 47, 24, 3), {.relleno = 0xFFA9794F}));
    capas.append(forma(Forma::rect(62, 52, 24, 3), {.relleno = 0xFFA9794F}));
    const QRgb contenidos[] = {0xFFE53935, 0xFF2D9CDB, 0xFFF2B33D, 0xFF8E6BBF};
    const double tubos[] = {65, 71, 77, 83};
    // contenidos and tubos are read with the same index and the limit 4 is written by hand, so
    // adding a tube means extending both arrays and the limit. x is the centre: at 65 the glass
    // goes from 63 to 67 and its contents from 63.7 to 66.3.
    for (int i = 0; i < 4; ++i) {
        const double x = tubos[i];
        capas.append(
            forma(Forma::rect(x - 2, 36, 4, 18, 2), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.4}));
        capas.append(forma(Forma::rect(x - 1.3, 45, 2.6, 8.3, 1.3), {.relleno = contenidos[i]}));
    }
    return capas;
}

QList<PunteroCapa> recepcion(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    const auto linea = [&](double x0, double y, double x1, double retraso) {
        return forma(
            Forma::linea(x0, y, x1, y),
            {.trazo = blancoOpaco,
             .grosor = 1.6,
             .opacidad = uso ? 0.9 : 0,
             .anims = si(uso, {{.tipo = parpadear, .periodo = 1.8, .retraso = retraso, .cantidad = 0.3}})});
    };
    // The arcs share the centre (71, 46), close to the bell. They stay outside the bell's group,
    // so they blink without rocking with it.
    const auto marcaTimbre = [&](double r, double retraso) {
        return forma(
            Forma::arco(r, -60, 0, 71, 46),
            {.trazo = 0xFFF2B33D,
             .grosor = 1.6,
             .opacidad = siVisible(uso),
             .anims = si(uso, {{.tipo = parpadear, .periodo = 0.9, .retraso = retraso, .cantidad = 0.1}})});
    };
    QList<PunteroCapa> capas{
        forma(Forma::rect(14, 22, 16, 16, 3), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}),
        forma(Forma::rect(20, 25, 4, 10, 1), {.relleno = 0xFF2D9CDB}),
        forma(Forma::rect(17, 28, 10, 4, 1), {.relleno = 0xFF2D9CDB}),
    };
    // Appended before the counter, which hides the torso from about y 52.5 down and makes the
    // person stand behind it.
    capas.append(persona(0xFF7FC4B8, 30));
    capas.append(forma(Forma::rect(44, 36, 20, 14, 2), {.relleno = tinta}));
    capas.append(forma(Forma::rect(46, 38, 16, 10, 1), {.relleno = uso ? 0xFF74BDEB : 0xFF59606E}));
    capas.append(linea(48.5, 41, 58, 0));
    capas.append(linea(48.5, 44.5, 54, 0.5));
    capas.append(forma(Forma::rect(52.5, 50, 3, 3), {.relleno = tinta}));
    capas.append(
        forma(Forma::rect(12, 56, 68, 16, 1.5), {.relleno = 0xFFDCE6EE, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(12, 63, 68, 3), {.relleno = 0xFF2D9CDB}));
    // The worktop goes after the front to cover its upper edge: the front starts at 56 and the
    // worktop ends at 57.
    capas.append(
        forma(Forma::rect(10, 52.5, 72, 4.5, 1.5), {.relleno = 0xFFA9794F, .trazo = tinta, .grosor = 2}));
    Forma cupula;
    cupula.m(66, 51);
    cupula.q(66, 45, 71, 45);
    cupula.q(76, 45, 76, 51);
    cupula.z();
    // Dome and knob share a group so that they rock together. The pivot (71, 51) is the middle of
    // the dome's base, so the base stays in place while the top swings.
    capas.append(grupo(
        {
            forma(cupula, {.relleno = 0xFFF2B33D, .trazo = tinta, .grosor = 1.6}),
            forma(Forma::circulo(71, 44, 1.4), {.relleno = tinta}),
        },
        {.anims = si(uso, {{.tipo = oscilar, .periodo = 0.5, .pivote = {71, 51}, .cantidad = 10}})}));
    capas.append(marcaTimbre(5, 0));
    capas.append(marcaTimbre(8, 0.3));
    return capas;
}

QList<PunteroCapa> espera(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    constexpr QRgb azulSilla = 0xFF4F8FC0;
    // The clock face, both hands and the pivot repeat the centre (22, 30), so move them together.
    // Just the red hand turns, once every 6 s. The text is placed at (56, 31), the middle of the
    // 28 by 14 screen that starts at (42, 24).
    QList<PunteroCapa> capas{
        forma(Forma::circulo(22, 30, 7), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2}),
        forma(Forma::linea(22, 30, 25.5, 30), {.trazo = tinta, .grosor = 1.8}),
        grupo({forma(Forma::linea(22, 30, 22, 25), {.trazo = 0xFFE53935, .grosor = 1.5})},
              {.anims = si(uso, {{.tipo = girar, .periodo = 6, .pivote = {22, 30}, .cantidad = 1}})}),
        forma(Forma::rect(40, 22, 32, 18, 2.5), {.relleno = tinta}),
        forma(Forma::rect(42, 24, 28, 14, 1), {.relleno = 0xFF12212E}),
        texto(u"A12"_s, 56, 31, 10,
              {.color = uso ? 0xFFFFC21A : 0xFF6B7280,
               .anims = si(uso, {{.tipo = parpadear, .periodo = 1.6, .cantidad = 0.35}})}),
    };
    // Backs, then the person, then the seats: this order makes the person sit between them.
    for (const double x : {15.0, 35.0, 55.0})
        capas.append(
            forma(Forma::rect(x, 48, 16, 11, 3), {.relleno = azulSilla, .trazo = tinta, .grosor = 1.8}));
    // x 43 is the middle of the second chair, 35 plus half of 16, and the torso is as wide as its
    // back. The torso's base at 58 meets the seat painted next. The group gives the two layers of
    // persona one opacity and one movement.
    capas.append(
        grupo(persona(0xFFE08A5B, 43),
              {.opacidad = siVisible(uso), .anims = si(uso, {{.tipo = mover, .periodo = 3.6, .dy = 0.8}})}));
    for (const double x : {14.0, 34.0, 54.0})
        capas.append(
            forma(Forma::rect(x, 58, 18, 5, 2), {.relleno = azulSilla, .trazo = tinta, .grosor = 1.8}));
    capas.append(forma(Forma::rect(14, 63, 58, 2.5), {.relleno = tinta}));
    for (const double x : {18.0, 68.0})
        capas.append(forma(Forma::linea(x, 65, x, 72), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::poligono({{76, 62}, {88, 62}, {86, 72}, {78, 72}}),
                       {.relleno = 0xFFC0603A, .trazo = tinta, .grosor = 2}));
    // The pivot (82, 62) is the middle of the pot's rim, so the three leaves sway together from
    // the point where they leave the pot.
    capas.append(grupo(
        {
            forma(Forma::elipse(78, 55, 3.5, 6.5), {.relleno = 0xFF5DAA5A}),
            forma(Forma::elipse(86, 55, 3.5, 6.5), {.relleno = 0xFF5DAA5A}),
            forma(Forma::elipse(82, 52, 3.5, 8), {.relleno = 0xFF4C9A4A}),
        },
        {.anims = si(uso, {{.tipo = oscilar, .periodo = 3, .pivote = {82, 62}, .cantidad = 4}})}));
    return capas;
}

QList<PunteroCapa> descanso(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    constexpr QRgb sofa = 0xFF668A57;
    // The window's layers start the list, so the rest is painted over them. The window and the
    // steam are the only parts of this room that depend on the state.
    QList<PunteroCapa> capas = ventana(e, 24, 26, 18);
    capas.append(
        forma(Forma::rect(56, 26, 22, 15, 1.5), {.relleno = 0xFFF6E7C8, .trazo = tinta, .grosor = 2}));
    capas.append(
        forma(Forma::poligono({{58, 39}, {64, 32}, {68, 36}, {71, 33}, {76, 39}}), {.relleno = 0xFF5DAA5A}));
    capas.append(forma(Forma::rect(16, 46, 44, 14, 4), {.relleno = sofa, .trazo = tinta, .grosor = 2}));
    // Two cushions of 19 meet at x 38 and reach from 19 to 57, almost the whole space between the
    // arms, which end at 19 and begin again at 58.
    for (const double x : {19.0, 38.0})
        capas.append(
            forma(Forma::rect(x, 56, 19, 8, 2.5), {.relleno = 0xFF7E9F6E, .trazo = tinta, .grosor = 1.8}));
    for (const double x : {12.0, 58.0})
        capas.append(forma(Forma::rect(x, 52, 7, 16, 3), {.relleno = sofa, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(16, 64, 44, 4), {.relleno = sofa}));
    for (const double x : {16.0, 58.0})
        capas.append(forma(Forma::rect(x, 68, 3, 4), {.relleno = tinta}));
    capas.append(
        forma(Forma::rect(66, 60, 22, 3.5, 1.5), {.relleno = 0xFFA9794F, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(69, 63.5, 2.5, 8.5), {.relleno = tinta}));
    capas.append(forma(Forma::rect(82.5, 63.5, 2.5, 8.5), {.relleno = tinta}));
    // The handle goes before the cup so that the cup's right side, at x 81, covers the ends of the
    // arc.
    capas.append(forma(Forma::arco(2.6, -90, 90, 81.5, 55.5), {.trazo = tinta, .grosor = 1.6}));
    capas.append(
        forma(Forma::rect(72, 52, 9, 8, 2), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.8}));
    // 74.5 and 78.5 lie 2 units either side of the cup's centre, 76.5. Each wisp is an S that
    // bends right and then left, from y 49 up to 37. The 0.6 puts the second one 1.2 s out of
    // phase in a 2 s period.
    for (const auto& [x, retraso] : {std::pair{74.5, 0.0}, std::pair{78.5, 0.6}}) {
        Forma vapor;
        vapor.m(x, 49);
        vapor.q(x + 2.5, 46, x, 43);
        vapor.q(x - 2.5, 40, x, 37);
        capas.append(forma(
            vapor,
            {.trazo = 0xFF9AA4AE,
             .grosor = 1.8,
             .opacidad = siVisible(uso),
             .anims =
                 si(uso,
                    {{.tipo = deslizar, .periodo = 2, .retraso = retraso, .dy = -8, .desvanecer = true}})}));
    }
    return capas;
}

} // namespace PiezasSala
