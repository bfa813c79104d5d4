/*
 * Builds the four outdoor room icons as lists of vector layers, a fresh list per call with no
 * state kept between calls. Each scene function reduces the EstadoSala it receives to one flag, so
 * any state other than uso gives the same picture. That flag selects colours, the opacity of the
 * parts seen in use, and the animations passed through si. List order is depth order: later layers
 * cover earlier ones, so moving an append can hide or expose parts. Each scene rests on a ground
 * or building that spans x 4 to 96 and ends at y 94, and the two scenes with a sky share the sun,
 * glow and cloud helpers.
 */
#include "PiezasSala.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace PiezasSala {

using namespace PiezasIcono;
using enum TipoAnimIcono;

// The point (x, y) is neither centre nor corner: the outline reaches from x - 6s to about x + 24s,
// and its flat base lies at y + 8s. For example, nube(42, 30, 0.85) has its left edge at 36.9 and
// its base at 36.8. The offsets scale with s, so a cloud keeps its proportions at any size.
Forma nube(double x, double y, double s)
{
    Forma f;
    f.m(x, y + 8 * s);
    f.q(x - 6 * s, y + 8 * s, x - 6 * s, y + 2 * s);
    f.q(x - 6 * s, y - 4 * s, x + s, y - 3 * s);
    f.q(x + 4 * s, y - 10 * s, x + 11 * s, y - 7 * s);
    f.q(x + 17 * s, y - 9 * s, x + 19 * s, y - 2 * s);
    f.q(x + 25 * s, y - s, x + 24 * s, y + 4 * s);
    f.q(x + 24 * s, y + 8 * s, x + 19 * s, y + 8 * s);
    f.z();
    return f;
}

namespace {

// Sol: rayos que giran en uso y el disco.
QList<PunteroCapa> sol(bool uso, double cx, double cy, double r)
{
    // Each ray is the same vertical stroke above the disc, turned about the centre in steps of 45
    // degrees, so eight of them close the circle. The gap of 3 and the length of 4 do not scale
    // with r: with r = 8 a ray runs from 11 to 15 units from the centre.
    QList<PunteroCapa> rayos;
    for (int i = 0; i < 8; ++i)
        rayos.append(
            grupo({forma(Forma::linea(cx, cy - r - 3, cx, cy - r - 7), {.trazo = 0xFFF5A300, .grosor = 3})},
                  {.girado = 45.0 * i, .pivote = {cx, cy}}));
    // The disc stays outside the ray group, so it neither turns nor takes the 0.35 opacity; out of
    // use it changes colour instead.
    return {
        grupo(rayos, {.opacidad = uso ? 1 : 0.35,
                      .anims = si(uso, {{.tipo = girar, .periodo = 14, .pivote = {cx, cy}, .cantidad = 1}})}),
        forma(Forma::circulo(cx, cy, r), {.relleno = uso ? 0xFFFFC21A : 0xFFF0D98A}),
    };
}

// Resplandor del sol: su pulso va en todos los estados, solo se ve en uso.
PunteroCapa resplandor(bool uso, double cx, double cy, double r)
{
    return forma(Forma::circulo(cx, cy, r),
                 {.relleno = conAlfa(0xFFFFD54A, 0.35),
                  .opacidad = siVisible(uso),
                  .anims = {{.tipo = onda, .periodo = 3, .pivote = {cx, cy}, .cantidad = 0.35}}});
}

} // namespace

QList<PunteroCapa> parking(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    QList<PunteroCapa> coche{
        forma(Forma::poligono({{48, 54}, {54, 44}, {72, 44}, {79, 54}}),
              {.relleno = 0xFFE0533D, .trazo = tinta, .grosor = 2}),
        forma(Forma::rect(40, 53, 50, 12, 4), {.relleno = 0xFFE0533D, .trazo = tinta, .grosor = 2}),
        forma(Forma::poligono({{53, 53}, {56.5, 47}, {63, 47}, {63, 53}}), {.relleno = 0xFFBFE3F7}),
        forma(Forma::poligono({{66, 53}, {66, 47}, {71, 47}, {75, 53}}), {.relleno = 0xFFBFE3F7}),
        forma(Forma::circulo(87.5, 57.5, 1.8), {.relleno = uso ? 0xFFFFE27A : blancoOpaco}),
    };
    // The wheels join the same list as the body, so the whole car shakes as one piece. Their
    // bottom edge is at 70.5, just inside the road that starts at 70.
    for (const double x : {51.0, 79.0}) {
        coche.append(forma(Forma::circulo(x, 65, 5.5), {.relleno = tinta}));
        coche.append(forma(Forma::circulo(x, 65, 2.2), {.relleno = 0xFFB5B5B5}));
    }
    // The flow amount of -14 matches one dash plus one gap (8 + 6), so the pattern meets itself
    // when the cycle restarts; change the two together. The light beam comes before the car and
    // outside its group, so it stays still and its tip lies under the headlamp.
    return {
        forma(Forma::rect(4, 70, 92, 24), {.relleno = 0xFF5D636B}),
        forma(Forma::linea(4, 84, 96, 84),
              {.trazo = blancoOpaco,
               .grosor = 2.2,
               .guiones = QList<double>{8, 6},
               .anims = si(uso, {{.tipo = fluir, .periodo = 0.8, .cantidad = -14}})}),
        forma(Forma::linea(24, 40, 24, 70), {.trazo = tinta, .grosor = 3}),
        forma(Forma::rect(13, 20, 22, 22, 4), {.relleno = 0xFF2D6CDF, .trazo = tinta, .grosor = 2}),
        texto(u"P"_s, 24, 31.5, 17, {.color = blancoOpaco}),
        forma(Forma::poligono({{88, 58}, {100, 52}, {100, 68}}),
              {.relleno = conAlfa(0xFFFFE27A, 0.6), .opacidad = siVisible(uso)}),
        grupo(coche, {.anims = si(uso, {{.tipo = vibrar, .periodo = 0.3, .cantidad = 0.35}})}),
    };
}

QList<PunteroCapa> terraza(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    Forma cable;
    cable.m(8, 22);
    cable.q(50, 38, 92, 22);
    QList<PunteroCapa> capas{forma(cable, {.trazo = tinta, .grosor = 1.5})};
    for (int i = 0; i < 7; ++i) {
        // The bulbs follow the cable's curve. Its control point is halfway across (x = 50), so x
        // grows linearly with t and t = (x - 8) / 84 is exact. The cable height is then 22 + 32t(1
        // - t), and 24.5 in place of 22 hangs each bulb 2.5 lower. For i = 3, x = 52, t is about
        // 0.524 and the bulb sits at y = 32.5 under a cable at 30.
        const double x = 16 + 12 * i;
        const double t = (x - 8) / 84;
        // The delay divides by 7.0 because i / 7 in integers would be 0 for each bulb and they
        // would blink in unison.
        capas.append(forma(
            Forma::circulo(x, 24.5 + 32 * t * (1 - t), 2.2),
            {.relleno = uso ? 0xFFFFC21A : 0xFFB5B5B5,
             .anims = si(uso, {{.tipo = parpadear, .periodo = 1.6, .retraso = i / 7.0, .cantidad = 0.35}})}));
    }
    capas.append(forma(Forma::rect(4, 72, 92, 22), {.relleno = 0xFFC49A6C}));
    for (const double x : {28.0, 52.0, 76.0})
        capas.append(forma(Forma::linea(x, 72, x, 94), {.trazo = 0xFF9C7448, .grosor = 1.5}));
    capas.append(forma(Forma::linea(4, 72, 96, 72), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::linea(32, 40, 32, 72), {.trazo = tinta, .grosor = 2.5}));
    // The canopy's curve peaks at (32, 33), halfway between its base at 42 and its control point
    // at 24. The white panel touches that same point, so a change to one curve needs a change to
    // the other.
    Forma lona;
    lona.m(14, 42);
    lona.q(32, 24, 50, 42);
    lona.z();
    Forma panel;
    panel.m(26, 42);
    panel.q(28, 30, 32, 33);
    panel.q(36, 30, 38, 42);
    panel.z();
    // The sway turns about (32, 72), the foot of the pole. The pole itself is outside the group
    // and stays still; its top at y = 40 is tucked behind the canopy, whose base is at 42.
    capas.append(grupo(
        {
            forma(lona, {.relleno = 0xFFE0533D, .trazo = tinta, .grosor = 2.2}),
            forma(panel, {.relleno = blancoOpaco}),
        },
        {.anims = si(uso, {{.tipo = oscilar, .periodo = 3, .pivote = {32, 72}, .cantidad = 2.5}})}));
    capas.append(
        forma(Forma::rect(22, 57, 20, 3, 1.5), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 1.8}));
    capas.append(forma(Forma::linea(28, 60, 26, 72), {.trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::linea(36, 60, 38, 72), {.trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::rect(54, 59, 11, 3, 1.5), {.relleno = tinta}));
    capas.append(forma(Forma::linea(64, 48, 64, 72), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::linea(55.5, 62, 55.5, 72), {.trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::poligono({{74, 62}, {88, 62}, {86, 72}, {76, 72}}),
                       {.relleno = 0xFFC0603A, .trazo = tinta, .grosor = 2}));
    capas.append(forma(Forma::elipse(77, 55, 3.5, 7), {.relleno = 0xFF5DAA5A}));
    capas.append(forma(Forma::elipse(85, 55, 3.5, 7), {.relleno = 0xFF5DAA5A}));
    capas.append(forma(Forma::elipse(81, 52, 3.5, 9), {.relleno = 0xFF4C9A4A}));
    return capas;
}

QList<PunteroCapa> cubierta(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    QList<PunteroCapa> capas{resplandor(uso, 78, 27, 12)};
    // The sun is appended after the glow so that the disc and rays are painted over it. This
    // append takes a whole list and adds its layers one by one.
    capas.append(sol(uso, 78, 27, 6.5));
    capas.append(grupo({forma(nube(20, 24, 0.55), {.relleno = blanco(0.9)})},
                       {.anims = si(uso, {{.tipo = mover, .periodo = 8, .dx = 8}})}));
    const double volutas[] = {47, 54, 61};
    // The wisps start at y = 41, just above the fan unit whose top is at 42, and rise 6 units
    // while fading. Delays of 0, 1/3 and 2/3 keep them out of step.
    for (int i = 0; i < 3; ++i) {
        const double x = volutas[i];
        Forma f;
        f.m(x, 41);
        f.c(x - 3, 37, x + 3, 34, x, 30);
        capas.append(forma(
            f,
            {.trazo = 0xFFE57A4E,
             .grosor = 2.2,
             .opacidad = siVisible(uso),
             .anims = si(
                 uso,
                 {{.tipo = deslizar, .periodo = 1.6, .retraso = i / 3.0, .dy = -6, .desvanecer = true}})}));
    }
    for (const double x : {19.0, 30.0})
        capas.append(forma(Forma::linea(x, 52, x, 62), {.trazo = tinta, .grosor = 1.8}));
    // One slanted band serves both panels, with the panel's outline as the clip. It starts between
    // x = -6 and 4, left of both, and moves 44, ending between 38 and 48, beyond the right panel's
    // last corner at 36. A panel placed further right would need a larger dx. The animation is set
    // in each state, and opacity alone hides it.
    const auto brillo = [&](const Forma& placa) {
        return grupo(
            {forma(Forma::poligono({{0, 44}, {4, 44}, {-2, 58}, {-6, 58}}), {.relleno = blanco(0.55)})},
            {.recorte = placa,
             .opacidad = siVisible(uso),
             .anims = {{.tipo = deslizar, .periodo = 2.8, .dx = 44, .desvanecer = true}}});
    };
    const Forma izquierda = Forma::poligono({{11, 58}, {16, 45}, {25, 45}, {20, 58}});
    const Forma derecha = Forma::poligono({{22, 58}, {27, 45}, {36, 45}, {31, 58}});
    capas.append(forma(izquierda, {.relleno = 0xFF2F4E7A, .trazo = tinta, .grosor = 1.8}));
    capas.append(brillo(izquierda));
    capas.append(forma(derecha, {.relleno = 0xFF2F4E7A, .trazo = tinta, .grosor = 1.8}));
    capas.append(brillo(derecha));
    for (const double y : {49.5, 54.0}) {
        // The panel sides lean 5 units right for every 13 up, so d shifts the line to stay on the
        // slanted edges. At y = 49.5, d is about 3.27 and the line runs from 14.27 to 34.27, from
        // the left side of the first panel to the right side of the second.
        const double d = (58 - y) * 5 / 13;
        capas.append(forma(Forma::linea(11 + d, y, 31 + d, y), {.trazo = 0xFF7FA3D1, .grosor = 1}));
    }
    capas.append(forma(Forma::rect(42, 59.5, 26, 2.5), {.relleno = tinta}));
    capas.append(forma(Forma::rect(40, 42, 30, 18, 2), {.relleno = 0xFFDDE1E6, .trazo = tinta, .grosor = 2}));
    for (const double y : {46.0, 50.0, 54.0})
        capas.append(forma(Forma::linea(43, y, 46, y), {.trazo = conAlfa(tinta, 0.5), .grosor = 1.2}));
    capas.append(forma(Forma::circulo(57, 51, 7.5), {.relleno = tinta}));
    // The blades and the spinning group share this pivot, which is also the centre of the dark
    // disc and the rings; moving the fan means changing them together.
    const QPointF eje(57, 51);
    QList<PunteroCapa> aspas;
    for (const double giro : {0.0, 90.0, 180.0, 270.0})
        aspas.append(grupo({forma(Forma::elipse(57, 47, 2, 3.6), {.relleno = 0xFFD5DDE5})},
                           {.girado = giro, .pivote = eje}));
    capas.append(
        grupo(aspas, {.anims = si(uso, {{.tipo = girar, .periodo = 0.5, .pivote = eje, .cantidad = 1}})}));
    // These rings are painted over the blades and outside their group, so they stay fixed like a
    // guard while the fan turns.
    capas.append(forma(Forma::circulo(57, 51, 4.5), {.trazo = blanco(0.35), .grosor = 1}));
    capas.append(forma(Forma::circulo(57, 51, 7), {.trazo = blanco(0.35), .grosor = 1}));
    capas.append(forma(Forma::rect(78.5, 48, 5, 14), {.relleno = 0xFFB9BEC6, .trazo = tinta, .grosor = 1.6}));
    // The hood is symmetric about x = 81, the centre line of the duct beneath it, and the three
    // slats below are spaced 3.5 apart around that line.
    Forma sombrerete;
    sombrerete.m(74, 49);
    sombrerete.l(74, 44);
    sombrerete.q(74, 37, 81, 37);
    sombrerete.q(88, 37, 88, 44);
    sombrerete.l(88, 49);
    sombrerete.z();
    capas.append(forma(sombrerete, {.relleno = 0xFFCDD3DA, .trazo = tinta, .grosor = 1.8}));
    const double lamas[] = {77.5, 81, 84.5};
    for (int i = 0; i < 3; ++i)
        capas.append(forma(
            Forma::linea(lamas[i], 39.5, lamas[i], 48),
            {.trazo = conAlfa(tinta, 0.55),
             .grosor = 1.3,
             .anims = si(uso, {{.tipo = parpadear, .periodo = 0.6, .retraso = i / 3.0, .cantidad = 0.15}})}));
    capas.append(forma(Forma::rect(4, 66, 92, 28), {.relleno = 0xFFC3C8CF, .trazo = tinta, .grosor = 2.5}));
    capas.append(forma(Forma::rect(4, 62, 92, 5), {.relleno = 0xFF8D949E, .trazo = tinta, .grosor = 1.8}));
    for (int i = 0; i < 5; ++i) {
        const double x = 14 + 17 * i;
        // Each window starts at x - 4 and is 10 wide, so its centre bar falls at x + 1. The fmod
        // gives delays of 0, 0.37, 0.74, 0.11 and 0.48, a scattered order that keeps the lights
        // from flickering in a sweep from left to right.
        capas.append(forma(Forma::rect(x - 4, 72, 10, 11, 1.2),
                           {.relleno = uso ? 0xFFFFE08A : 0xFF7F8792,
                            .trazo = tinta,
                            .grosor = 1.4,
                            .anims = si(uso, {{.tipo = parpadear,
                                               .periodo = 3.4,
                                               .retraso = std::fmod(0.37 * i, 1.0),
                                               .cantidad = 0.75}})}));
        capas.append(
            forma(Forma::linea(x + 1, 72, x + 1, 83), {.trazo = conAlfa(tinta, 0.6), .grosor = 1.2}));
    }
    return capas;
}

QList<PunteroCapa> exterior(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    QList<PunteroCapa> capas{resplandor(uso, 25, 29, 14)};
    capas.append(sol(uso, 25, 29, 8));
    capas.append(grupo({forma(nube(70, 22, 0.55), {.relleno = blanco(0.85)})},
                       {.anims = si(uso, {{.tipo = mover, .periodo = 9, .dx = -7}})}));
    const QPointF pajaros[] = {{46, 46}, {54, 42}};
    for (int i = 0; i < 2; ++i) {
        const double x = pajaros[i].x();
        const double y = pajaros[i].y();
        // A bird is two short curves that meet at (x, y), with wing tips 3 units to each side and
        // 1.5 higher.
        Forma f;
        f.m(x - 3, y - 1.5);
        f.q(x - 1.5, y - 2.5, x, y);
        f.q(x + 1.5, y - 2.5, x + 3, y - 1.5);
        capas.append(forma(f, {.trazo = tinta,
                               .grosor = 1.4,
                               .opacidad = siVisible(uso),
                               .anims = si(uso, {{.tipo = deslizar,
                                                  .periodo = 4,
                                                  .retraso = 0.3 * i,
                                                  .dx = 16,
                                                  .dy = -6,
                                                  .desvanecer = true}})}));
    }
    capas.append(grupo({forma(nube(42, 30, 0.85), {.relleno = blancoOpaco, .trazo = tinta, .grosor = 2})},
                       {.anims = si(uso, {{.tipo = mover, .periodo = 5, .dx = 6}})}));
    // Both hills run down to y = 94 at the sides, and the near one is painted second, so it covers
    // the lower part of the far one and no gap shows between them.
    Forma lejana;
    lejana.m(4, 68);
    lejana.q(28, 56, 58, 66);
    lejana.q(78, 72, 96, 60);
    lejana.l(96, 94);
    lejana.l(4, 94);
    lejana.z();
    capas.append(forma(lejana, {.relleno = 0xFFB4DB94}));
    Forma cercana;
    cercana.m(4, 80);
    cercana.q(46, 66, 96, 78);
    cercana.l(96, 94);
    cercana.l(4, 94);
    cercana.z();
    capas.append(forma(cercana, {.relleno = 0xFF86C46A, .trazo = tinta, .grosor = 2.5}));
    // The path narrows from 14 units at the bottom edge to 3 at the top to suggest distance. Its
    // far end, near (57, 72.5), sits on the crest of the near hill, so reshaping that curve means
    // moving these points too.
    Forma senda;
    senda.m(40, 94);
    senda.q(44, 82, 57, 72.5);
    senda.l(60, 72.8);
    senda.q(53, 82, 54, 94);
    senda.z();
    capas.append(forma(senda, {.relleno = 0xFFEADBB4}));
    // Each point is the root of a blade pair: (10, 86) gives a V through (8, 83), (10, 86) and
    // (12, 82.5). The false leaves the V open, without a stroke across its top.
    for (const QPointF p : {QPointF(10, 86), QPointF(30, 84), QPointF(66, 86)})
        capas.append(forma(Forma::poligono({{p.x() - 2, p.y() - 3}, p, {p.x() + 2, p.y() - 3.5}}, false),
                           {.trazo = 0xFF5E9E45, .grosor = 1.5}));
    capas.append(
        forma(Forma::rect(72.5, 52, 5, 22, 1), {.relleno = 0xFF8B5E3C, .trazo = tinta, .grosor = 1.5}));
    Forma copa;
    copa.m(66, 56);
    copa.q(60, 56, 61, 49);
    copa.q(60, 41, 67, 39);
    copa.q(70, 31, 78, 33);
    copa.q(87, 33, 88, 42);
    copa.q(92, 48, 87, 54);
    copa.q(84, 58, 78, 56);
    copa.q(72, 59, 66, 56);
    copa.z();
    Forma ramita;
    ramita.m(80, 53);
    ramita.q(85, 52, 86, 46);
    // The crown and its highlights sway together about (75, 72), on the trunk's centre line near
    // its foot. The trunk stays still, and the crown overlaps its top, which starts at y = 52, so
    // the two remain joined during the sway.
    capas.append(grupo(
        {
            forma(copa, {.relleno = 0xFF5DAA5A, .trazo = tinta, .grosor = 2.5}),
            forma(Forma::circulo(68, 44, 3.5), {.relleno = 0xFF8ACF85}),
            forma(Forma::circulo(75, 39, 2.2), {.relleno = 0xFF8ACF85}),
            forma(ramita, {.trazo = 0xFF3F8A3D, .grosor = 2}),
        },
        {.anims = si(uso, {{.tipo = oscilar, .periodo = 3.5, .pivote = {75, 72}, .cantidad = 3}})}));
    // Appended last, the bush stands in front of the hills and hides part of the near hill's
    // outline.
    Forma arbusto;
    arbusto.m(14, 79);
    arbusto.q(13, 70, 21, 71);
    arbusto.q(25, 65, 31, 70);
    arbusto.q(37, 70, 36, 77);
    arbusto.z();
    capas.append(forma(arbusto, {.relleno = 0xFF4C9A4A, .trazo = tinta, .grosor = 2}));
    return capas;
}

} // namespace PiezasSala
