/*
 * Builds the measurement icons in code as lists of vector layers, with y growing downwards, so a
 * smaller y is a higher point. The public functions call one drawing function per state or value
 * range, with numbers and flags that choose needle position, liquid level, colours and animations,
 * and pass the resulting layers to icono. List order is paint order: later layers cover earlier
 * ones. A layer built here that a state does not show stays in the list with zero opacity, so its
 * neighbours keep their positions from state to state. Nothing is cached; each call builds its
 * shapes again.
 */
#include "IconosMedida.h"

#include "PiezasAgua.h"
#include "PiezasIcono.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace IconosMedidaInterno {

using namespace PiezasIcono;
using enum TipoAnimIcono;

// Last argument of estado. The states marked quieta are the off drawings, where every animation
// sits behind a false condition; the states marked activa have something moving.
constexpr bool activa = true;
constexpr bool quieta = false;
// QRgb is 0xAARRGGBB, so the leading FF is full opacity. A colour written without it would be
// transparent.
constexpr QRgb blancoOpaco = 0xFFFFFFFF;
constexpr QRgb bordeMetal = 0xFF4A525E;

// Appends the layers one by one instead of nesting them in a group, so pieces that come back as a
// list join the caller's paint order directly.
void anadir(QList<PunteroCapa>& capas, const QList<PunteroCapa>& mas)
{
    // Takes the QList overload of append, which adds the elements of mas in order.
    capas.append(mas);
}

// ─── Manómetro ───────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoPresion(double fraccion, int zonaViva)
{
    // Centre of the dial. Ticks, needle and halo all turn or grow around it, so moving the gauge
    // means changing this point and the literal 50, 45 in the circles and arcs together.
    const QPointF c(50, 45);
    QList<PunteroCapa> capas;
    // The halo keeps its animation in every state; opacity alone decides whether it shows, which
    // happens for zone 2, the high one.
    capas.append(forma(Forma::circulo(50, 45, 38),
                       {.relleno = conAlfa(0xFFE5484D, 0.25),
                        .opacidad = siVisible(zonaViva == 2),
                        .anims = {{.tipo = onda, .periodo = 1.2, .pivote = c, .cantidad = 0.18}}}));
    // The neck spans y 79 to 85. The case painted later reaches down to 83 and the nut starts at
    // 84, so both overlap the neck and no gap appears between them.
    capas.append(forma(Forma::rect(45.5, 79, 9, 6), {.degradado = metal}));
    capas.append(
        forma(Forma::rect(40, 84, 20, 8, 1.5), {.degradado = metal, .trazo = bordeMetal, .grosor = 1.6}));
    for (const double x : {46.5, 53.5})
        capas.append(
            forma(Forma::linea(x, 84.5, x, 91.5), {.trazo = conAlfa(bordeMetal, 0.5), .grosor = 1.2}));
    capas.append(forma(Forma::rect(45, 92, 10, 7), {.degradado = metal, .trazo = bordeMetal, .grosor = 1.4}));
    capas.append(forma(Forma::linea(45, 94, 55, 95), {.trazo = conAlfa(bordeMetal, 0.6), .grosor = 1}));
    capas.append(forma(Forma::linea(45, 96.5, 55, 97.5), {.trazo = conAlfa(bordeMetal, 0.6), .grosor = 1}));
    // Painted after the neck and nut so that the case hides their upper edge. The pale face with
    // radius 32 then leaves a metal rim 6 units wide.
    capas.append(forma(Forma::circulo(50, 45, 38), {.degradado = metal, .trazo = bordeMetal, .grosor = 2}));
    capas.append(
        forma(Forma::circulo(50, 45, 32), {.relleno = 0xFFF9FAFB, .trazo = 0x33000000, .grosor = 1.5}));
    // A coloured stretch of the dial, given as fractions of the full sweep and not as angles.
    struct Zona
    {
        QRgb color;
        double desde;
        double hasta;
    };
    // The zones touch end to end from 0 to 1, and their index is what zonaViva refers to. The
    // middle one runs from 0.16 to 0.72, that is from 178.2 to 329.4 degrees through anguloEsfera.
    // Changing a limit also means checking the needle fractions used in presion().
    const Zona zonas[] = {{0xFFF2B233, 0, 0.16}, {0xFF4CB86A, 0.16, 0.72}, {0xFFE5484D, 0.72, 1}};
    // With zonaViva at -1 no index matches and no band blinks. The ends are flat because round
    // caps would stick out by half the stroke, 1.8 units, over the neighbouring colour.
    for (int i = 0; i < 3; ++i)
        capas.append(forma(
            Forma::arco(28.5, IconosMedida::anguloEsfera(zonas[i].desde),
                        IconosMedida::anguloEsfera(zonas[i].hasta), 50, 45),
            {.trazo = zonas[i].color,
             .grosor = 3.6,
             .redondo = false,
             .anims = si(i == zonaViva,
                         {{.tipo = parpadear, .periodo = zonaViva == 2 ? 0.6 : 1.4, .cantidad = 0.3}})}));
    // There are 21 marks, 13.5 degrees apart, each drawn at twelve o'clock and then turned about
    // the centre. k = 0 turns by -135, k = 10 stays upright and k = 20 turns by 135.
    for (int k = 0; k <= 20; ++k) {
        // Marks 0, 5, 10, 15 and 20 are long, dark and thick, which splits the dial into quarters.
        const bool mayor = k % 5 == 0;
        capas.append(grupo({forma(Forma::linea(50, 19.5, 50, mayor ? 25 : 22),
                                  {.trazo = mayor ? bordeMetal : conAlfa(bordeMetal, 0.55),
                                   .grosor = mayor ? 2 : 1.2,
                                   .redondo = false})},
                           {.girado = IconosMedida::giroEsfera(k / 20.0), .pivote = c}));
    }
    capas.append(texto(u"bar"_s, 50, 60, 7, {.color = 0xFF8A929C, .peso = 600}));
    const bool alta = zonaViva == 2;
    // The needle is drawn pointing straight up, so giroEsfera gives its rotation directly. Two
    // oscillations about the same pivot add up: a slow sway, smaller in the low zone, and a fast
    // tremor that becomes quicker and wider in the high zone.
    capas.append(grupo(
        {
            forma(Forma::poligono({{48.4, 47}, {50, 20}, {51.6, 47}}), {.relleno = 0xFFD7263D}),
            forma(Forma::circulo(50, 51, 2.8), {.relleno = 0xFFD7263D}),
        },
        {.girado = IconosMedida::giroEsfera(fraccion),
         .pivote = c,
         .anims = {
             {.tipo = oscilar, .periodo = 2.4, .pivote = c, .cantidad = zonaViva == 0 ? 3.0 : 7.0},
             {.tipo = oscilar, .periodo = alta ? 0.12 : 0.18, .pivote = c, .cantidad = alta ? 2.5 : 1}}}));
    // The hub must come after the needle, because it covers the needle's base and its small red
    // disc of radius 2.8.
    capas.append(forma(Forma::circulo(50, 45, 4.5), {.relleno = 0xFF2E3445}));
    capas.append(forma(Forma::circulo(48.7, 43.7, 1.3), {.relleno = blanco(0.6)}));
    capas.append(forma(Forma::arco(30, 200, 250, 50, 45), {.trazo = blanco(0.85), .grosor = 2.6}));
    return capas;
}

// ─── Termómetro ──────────────────────────────────────────────────────────────────────────────────

// Onda de calor abierta que sube desde (x, 76) hasta (x, 52).
Forma ondaCalor(double x)
{
    Forma f;
    f.m(x, 76);
    // The control points lie on opposite sides, at x + 5 and x - 5. Both curves have direction
    // (-5, -6) where they meet at y 64, so the S has no corner there.
    f.q(x + 5, 70, x, 64);
    f.q(x - 5, 58, x, 52);
    return f;
}

// Settings for one thermometer state; the defaults describe the normal one. cima is the y of the
// liquid's top, so a hotter reading has a smaller number, and a negative recorrido moves upwards.
// calor and frio are used directly as opacities, so they belong between 0 and 1.
struct Termometro
{
    Liquido liquido{};
    double cima = 36;
    double recorrido = -14;
    double calor = 0;
    double frio = 0;
};

QList<PunteroCapa> dibujoTemperatura(const Termometro& t)
{
    // Heat takes priority: if calor and frio were both above zero, the halo would take the warm
    // colour and the faster rhythm, while its opacity would come from the larger of the two.
    const bool hayCalor = t.calor > 0;
    const QPointF bulbo(50, 79);
    const QPointF copo(24, 24);
    QList<PunteroCapa> capas;
    capas.append(forma(
        Forma::circulo(50, 79, 19),
        {.relleno = hayCalor ? conAlfa(0xFFFF6B4A, 0.3) : conAlfa(0xFF7FC8F0, 0.3),
         .opacidad = std::max(t.calor, t.frio),
         .anims = si(hayCalor || t.frio > 0,
                     {{.tipo = onda, .periodo = hayCalor ? 1.6 : 2.6, .pivote = bulbo, .cantidad = 0.35}})}));
    QList<PunteroCapa> nieve{forma(Forma::circulo(24, 24, 13), {.relleno = 0xFFDDF1FC})};
    constexpr QRgb azul = 0xFF1A8CC4;
    // Each bar crosses the whole flake, from y 14 to 34 through the centre at 24, with a chevron
    // at both ends. Three turns of 60 degrees therefore give six arms.
    for (const double giro : {0, 60, 120})
        nieve.append(grupo(
            {
                forma(Forma::linea(24, 14, 24, 34), {.trazo = azul, .grosor = 3}),
                forma(Forma::poligono({{20, 15}, {24, 19}, {28, 15}}, false), {.trazo = azul, .grosor = 2.2}),
                forma(Forma::poligono({{20, 33}, {24, 29}, {28, 33}}, false), {.trazo = azul, .grosor = 2.2}),
            },
            {.girado = giro, .pivote = copo}));
    capas.append(
        grupo(std::move(nieve),
              {.opacidad = t.frio,
               .anims = si(t.frio > 0, {{.tipo = girar, .periodo = 9, .pivote = copo, .cantidad = 1}})}));
    QList<PunteroCapa> ondas;
    // The second wave starts with a delay so that the two do not rise in step.
    for (const auto& [x, retraso] : {std::pair{20.0, 0.0}, std::pair{30.0, 0.5}})
        ondas.append(forma(
            ondaCalor(x),
            {.trazo = 0xFFF29A0C,
             .grosor = 3,
             .anims = si(
                 hayCalor,
                 {{.tipo = deslizar, .periodo = 1.8, .retraso = retraso, .dy = -24, .desvanecer = true}})}));
    capas.append(grupo(std::move(ondas), {.opacidad = t.calor}));
    // The thermometer goes in last, so its tube and bulb cover the halo behind them.
    anadir(capas, termometro(t.cima, t.liquido, t.recorrido, 50, false, hayCalor ? 0.12 : 0.07,
                             hayCalor ? 1.6 : 3.2));
    return capas;
}

// ─── Consignas ───────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoConsignaTemperatura(Rumbo rumbo)
{
    // The mark stays at y 36 and the liquid is placed around it: level with it when on target,
    // below it at 54 when the temperature must rise, above it at 20 when it must fall.
    const double nivel = rumbo == Rumbo::enConsigna ? 36 : rumbo == Rumbo::sube ? 54 : 20;
    // The sign makes the liquid head for the mark: 54 - 8 = 46 going up and 20 + 8 = 28 going
    // down, both short of 36. On target it barely moves.
    const double recorrido = rumbo == Rumbo::enConsigna ? -1.5 : rumbo == Rumbo::sube ? -8 : 8;
    QList<PunteroCapa> capas = termometro(nivel, {0xFFF87171, 0xFFDC2626}, recorrido, 37, true);
    anadir(capas, marcaConsigna(rumbo == Rumbo::enConsigna, 26, 52, 36));
    capas.append(flechasConsigna(0xFF1A8CC4, rumbo, 0xFFF29A0C, 81));
    return capas;
}

QList<PunteroCapa> dibujoConsignaHumedad(Rumbo rumbo)
{
    // n is the water level as seen in the finished icon, on the same scale as the mark at y 48. It
    // is not the level inside the drop's own coordinates.
    const double n = rumbo == Rumbo::enConsigna ? 48 : rumbo == Rumbo::sube ? 64 : 32;
    Forma brillo;
    brillo.m(33, 58);
    brillo.c(33, 48, 38, 39, 43, 31);
    // The group shrinks to 0.86 around y 93, so the level is enlarged beforehand to land on n. For
    // n = 48, 93 - 45 / 0.86 is about 40.67, and scaling that distance again gives 48. The
    // sideways shift of -16 leaves the height alone. If the scale or the pivot changes, this
    // formula must change with it.
    QList<PunteroCapa> capas{grupo(
        {
            forma(gota(), {.relleno = 0xFFF1F8FD}),
            grupo({agua(0xFF8CC8EC, 0xFF4FA9DE, 93 - (93 - n) / 0.86)}, {.recorte = gota()}),
            forma(brillo, {.trazo = blanco(0.8), .grosor = 4}),
            forma(gota(), {.trazo = 0xFF1A8CC4, .grosor = 4}),
        },
        {.pivote = {50, 93}, .desplazado = {-16, 0}, .escala = 0.86})};
    anadir(capas, marcaConsigna(rumbo == Rumbo::enConsigna, 12, 62, 48));
    // The two colours go in the opposite order to the temperature setpoint, so blue and orange
    // swap directions here.
    capas.append(flechasConsigna(0xFFF29A0C, rumbo, 0xFF1A8CC4, 88));
    return capas;
}

// ─── Depósito ────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoDeposito(double nivel, bool alerta, const Forma& interior)
{
    // Walls, pipes and level marks share this tint, the marks with reduced opacity.
    constexpr QRgb tintaDeposito = 0xFF3A3F4A;
    QList<PunteroCapa> capas;
    capas.append(forma(interior, {.relleno = blancoOpaco}));
    // agua is clipped to the interior, so the surface can be placed at any height without spilling
    // over the rounded corners.
    capas.append(grupo({agua(0xFF8CC8EC, 0xFF4FA9DE, nivel)}, {.recorte = interior}));
    for (const double y : {31, 51, 71})
        capas.append(
            forma(Forma::linea(66, y, 76, y), {.trazo = conAlfa(tintaDeposito, 0.55), .grosor = 2.5}));
    // The 4-unit stroke is centred on this rectangle, so its inner edge falls at x 24 to 76 and y
    // 12 to 90, exactly the interior that deposito() passes in. Changing the stroke or the
    // rectangle without the other opens a gap or covers water.
    capas.append(forma(Forma::rect(22, 10, 56, 82, 10), {.trazo = tintaDeposito, .grosor = 4}));
    capas.append(forma(Forma::rect(10, 14, 12, 7, 2), {.relleno = tintaDeposito}));
    capas.append(forma(Forma::rect(78, 80, 12, 7, 2), {.relleno = tintaDeposito}));
    // The warning badge is hidden by opacity and also reduced to 0.3. The pivot is the badge's own
    // centre, so scaling and beating keep it on the corner of the tank.
    capas.append(grupo(
        {
            forma(Forma::circulo(78, 16, 11), {.relleno = 0xFFD32F2F}),
            forma(Forma::rect(76.2, 9, 3.6, 9.5, 1.8), {.relleno = blancoOpaco}),
            forma(Forma::circulo(78, 22, 2), {.relleno = blancoOpaco}),
        },
        {.pivote = {78, 16},
         .escala = alerta ? 1 : 0.3,
         .opacidad = siVisible(alerta),
         .anims = si(alerta, {{.tipo = latir, .periodo = 0.9, .pivote = {78, 16}, .cantidad = 0.12}})}));
    return capas;
}

// ─── Humedad ─────────────────────────────────────────────────────────────────────────────────────

struct Humedad
{
    // humedad() fills this struct by position. The three colours have the same type, so reordering
    // these fields would still compile and would silently swap the tints. nivel is the y of the
    // water surface: 74 is nearly dry and 33 is humid.
    double nivel{};
    QRgb linea{};
    QRgb frente{};
    QRgb fondo{};
    bool condensa = false;
};

QList<PunteroCapa> dibujoHumedad(const Humedad& h)
{
    Forma brillo;
    brillo.m(33, 58);
    brillo.c(33, 48, 38, 39, 43, 31);
    // The drop is used three times: as a pale background, as the clip for the water and finally as
    // an outline. The outline goes last to cover the edge where the water is cut.
    QList<PunteroCapa> capas{
        forma(gota(), {.relleno = 0xFFF1F8FD}),
        grupo({agua(h.fondo, h.frente, h.nivel)}, {.recorte = gota()}),
        forma(brillo, {.trazo = blanco(0.8), .grosor = 4}),
        forma(gota(), {.trazo = h.linea, .grosor = 4}),
    };
    // Two condensation droplets beside the drop slide down 14 units while fading, the second one
    // delayed. They are visible when condensa is set.
    for (const auto& [x, y, retraso] : {std::tuple{84.0, 52.0, 0.0}, std::tuple{90.0, 66.0, 0.5}})
        capas.append(forma(
            IconosMedida::gotita(x, y),
            {.relleno = h.frente,
             .opacidad = siVisible(h.condensa),
             .anims = si(
                 h.condensa,
                 {{.tipo = deslizar, .periodo = 1.8, .retraso = retraso, .dy = 14, .desvanecer = true}})}));
    return capas;
}

// ─── Consumo ─────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoConsumo(bool viva)
{
    QList<PunteroCapa> capas;
    capas.append(forma(Forma::circulo(50, 50, 30),
                       {.relleno = conAlfa(0xFFFFD54A, 0.35),
                        .opacidad = siVisible(viva),
                        .anims = si(viva, {{.tipo = onda, .periodo = 1.4, .cantidad = 0.55}})}));
    const Forma chispas[] = {Forma::linea(20, 22, 13, 15), Forma::linea(82, 22, 89, 15),
                             Forma::linea(16, 74, 8, 78), Forma::linea(80, 70, 88, 75)};
    // The bound 4 is the number of entries in chispas. The growing delay, 0, 0.27, 0.54 and 0.81,
    // makes the sparks blink one after another.
    for (int i = 0; i < 4; ++i)
        capas.append(forma(
            chispas[i],
            {.trazo = 0xFFF5A300,
             .grosor = 4,
             .opacidad = siVisible(viva),
             .anims = si(viva, {{.tipo = parpadear, .periodo = 0.7, .retraso = 0.27 * i, .cantidad = 0}})}));
    // The second bolt is a single bright dash running along the outline. Its pattern measures 26 +
    // 250 = 276, the same as the flow amount, so each cycle ends where the next begins and no jump
    // shows. Change those numbers together. Both bolts share a group so that they beat as one.
    capas.append(grupo(
        {
            forma(IconosMedida::rayo(), {.degradado = viva ? QList<QRgb>{0xFFFFE066, 0xFFF5A300}
                                                           : QList<QRgb>{0xFFC8C8C8, 0xFFB4B4B4},
                                         .trazo = viva ? 0xFFD98C00 : 0xFF9E9E9E,
                                         .grosor = 3}),
            forma(IconosMedida::rayo(),
                  {.trazo = blanco(0.9),
                   .grosor = 3,
                   .guiones = QList<double>{26, 250},
                   .opacidad = siVisible(viva),
                   .anims = si(viva, {{.tipo = fluir, .periodo = 1.0, .cantidad = 276}})}),
        },
        {.anims = si(viva, {{.tipo = latir, .periodo = 0.7, .cantidad = 0.04}})}));
    return capas;
}

// ─── Bombilla ────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoBombilla(bool viva)
{
    const QPointF centro(50, 40);
    QList<PunteroCapa> capas;
    capas.append(
        forma(Forma::circulo(50, 40, 40),
              {.relleno = conAlfa(0xFFFFE680, 0.35),
               .opacidad = siVisible(viva),
               .anims = si(viva, {{.tipo = latir, .periodo = 1.8, .pivote = centro, .cantidad = 0.08}})}));
    capas.append(
        forma(Forma::circulo(50, 40, 32),
              {.trazo = 0xFFFFC21A,
               .grosor = 2,
               .opacidad = siVisible(viva),
               .anims = si(viva, {{.tipo = onda, .periodo = 1.8, .pivote = centro, .cantidad = 0.45}})}));
    // Seven rays, 30 degrees apart, fan out from -90 to 90 and leave the lower half free for the
    // base. They lie between 36 and 40 units from the centre, outside the glass of radius 32, and
    // their delays make the blinking travel round.
    for (int i = 0; i < 7; ++i)
        capas.append(grupo(
            {forma(Forma::linea(50, 0, 50, 4), {.trazo = 0xFFF5A300, .grosor = 4})},
            {.girado = 30.0 * i - 90,
             .pivote = centro,
             .opacidad = siVisible(viva),
             .anims =
                 si(viva, {{.tipo = parpadear, .periodo = 1.2, .retraso = i / 7.0, .cantidad = 0.25}})}));
    // The list type is spelled out because a bare braced list cannot be an operand of the
    // conditional operator.
    capas.append(forma(IconosMedida::cristal(), {.degradado = viva ? QList<QRgb>{0xFFFFF4B8, 0xFFFFD23F}
                                                                   : QList<QRgb>{0xFFF6F6F6, 0xFFE6E6E6},
                                                 .trazo = viva ? 0xFFE0A100 : 0xFF9E9E9E,
                                                 .grosor = 3}));
    // The filament is left open and goes over the glass. Its feet end at y 80, where the base
    // begins.
    capas.append(
        forma(Forma::poligono({{43, 80}, {44, 57}, {47, 51}, {50, 57}, {53, 51}, {56, 57}, {57, 80}}, false),
              {.trazo = viva ? 0xFFFF7A00 : 0xFF8E8E8E,
               .grosor = viva ? 3.0 : 2.0,
               .anims = si(viva, {{.tipo = parpadear, .periodo = 0.5, .cantidad = 0.7}})}));
    Forma reflejo;
    reflejo.m(30, 40);
    reflejo.c(30, 30, 36, 21, 45, 17);
    capas.append(forma(reflejo, {.trazo = blanco(0.85), .grosor = 4}));
    // The first ring of the base is as wide as the neck of cristal(), from x 36 to 64 at y 80, so
    // the two must be changed together. The rings below it narrow in steps.
    capas.append(forma(Forma::rect(36, 80, 28, 6, 2), {.relleno = 0xFF8E8E8E}));
    capas.append(forma(Forma::rect(38, 86, 24, 5, 2), {.relleno = 0xFF757575}));
    capas.append(forma(Forma::rect(44, 91, 12, 5, 2.5), {.relleno = 0xFF5E5E5E}));
    return capas;
}

// ─── Resistencia ─────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoResistencia(bool viva)
{
    QList<PunteroCapa> capas;
    // Glow, tube, hot core and moving glint are strokes of one path with widths 18, 9, 3.2 and
    // 2.4. Widest goes first, or it would bury the thinner ones.
    capas.append(forma(IconosMedida::serpentin(),
                       {.trazo = conAlfa(0xFFFF7A2E, 0.35),
                        .grosor = 18,
                        .opacidad = siVisible(viva),
                        .anims = si(viva, {{.tipo = parpadear, .periodo = 1.6, .cantidad = 0.45}})}));
    for (int i = 0; i < 3; ++i) {
        // Gives 31, 49 and 67, the midpoints between the vertical runs of the coil at 22, 40, 58
        // and 76.
        const double x = 31 + 18 * i;
        Forma vaho;
        vaho.m(x, 72);
        vaho.c(x - 4, 66, x + 4, 62, x, 56);
        capas.append(forma(
            vaho,
            {.trazo = 0xFFFF8A3D,
             .grosor = 2.6,
             .opacidad = siVisible(viva),
             .anims = si(
                 viva,
                 {{.tipo = deslizar, .periodo = 1.5, .retraso = 0.33 * i, .dy = -16, .desvanecer = true}})}));
    }
    capas.append(forma(IconosMedida::serpentin(), {.trazo = viva ? 0xFFE8461E : 0xFF9AA0A8, .grosor = 9}));
    capas.append(forma(IconosMedida::serpentin(),
                       {.trazo = 0xFFFFD54A,
                        .grosor = 3.2,
                        .opacidad = viva ? 0.9 : 0,
                        .anims = si(viva, {{.tipo = parpadear, .periodo = 0.9, .cantidad = 0.55}})}));
    // The dash pattern adds up to 16 + 300 = 316, equal to the flow amount, so the glint loops
    // without a jump.
    capas.append(forma(IconosMedida::serpentin(),
                       {.trazo = blanco(0.9),
                        .grosor = 2.4,
                        .guiones = QList<double>{16, 300},
                        .opacidad = siVisible(viva),
                        .anims = si(viva, {{.tipo = fluir, .periodo = 1.4, .cantidad = 316}})}));
    // The terminals sit over the two ends of the coil, at x 22 and 76. Each block reaches down to
    // y 23 and so covers the end of the tube at y 22.
    for (const double x : {22, 76}) {
        capas.append(forma(Forma::linea(x, 4, x, 12), {.trazo = 0xFF6B7078, .grosor = 3}));
        capas.append(forma(Forma::rect(x - 8, 10, 16, 13, 2.5), {.relleno = 0xFF4A4F57}));
    }
    return capas;
}

} // namespace IconosMedidaInterno

namespace IconosMedida {

// Turns a dial fraction into an arc angle: 0 gives 135, 0.5 gives 270 and 1 gives 405. Passing 360
// keeps the end greater than the start. The fraction is not clamped.
double anguloEsfera(double fraccion)
{
    return fraccion * 270 + 135;
}

// Same 270-degree sweep as anguloEsfera but 270 lower, because it rotates something already drawn
// pointing up: 0 gives -135, 0.5 gives 0 and 1 gives 135. Both must change together or needle and
// marks leave the coloured bands.
double giroEsfera(double fraccion)
{
    return fraccion * 270 - 135;
}

// Each needle fraction lies inside the zone it reports: 0.07 is below 0.16, 0.45 is in the middle
// band and 0.88 is above 0.72. The normal state passes -1 so that no band blinks.
PunteroIcono presion()
{
    using namespace IconosMedidaInterno;
    return icono(u"presion"_s, u"Presión"_s,
                 {estado(u"normal"_s, u"Manómetro"_s, dibujoPresion(0.45, -1), {}, activa),
                  estado(u"baja"_s, u"Baja"_s, dibujoPresion(0.07, 0), {}, activa),
                  estado(u"alta"_s, u"Alta"_s, dibujoPresion(0.88, 2), {}, activa)});
}

// Designated initialisers must follow the field order of Termometro, and whatever is left out
// keeps its default. The normal state thus gets the top at 36 and the wide travel of -14.
PunteroIcono temperatura()
{
    using namespace IconosMedidaInterno;
    return icono(u"temperatura"_s, u"Temperatura"_s,
                 {estado(u"normal"_s, u"Termómetro"_s,
                         dibujoTemperatura({.liquido = {0xFFF87171, 0xFFDC2626}}), {}, activa),
                  estado(u"fria"_s, u"Fría"_s,
                         dibujoTemperatura(
                             {.liquido = {0xFF5BB8E8, 0xFF1A7DB8}, .cima = 55, .recorrido = -4, .frio = 1}),
                         {}, activa),
                  estado(u"caliente"_s, u"Caliente"_s,
                         dibujoTemperatura(
                             {.liquido = {0xFFF05252, 0xFFB91C1C}, .cima = 16, .recorrido = -5, .calor = 1}),
                         {}, activa)});
}

PunteroIcono consignaTemperatura()
{
    using namespace IconosMedidaInterno;
    return icono(
        u"consigna_temperatura"_s, u"Consigna de temperatura"_s,
        {estado(u"en_consigna"_s, u"En consigna"_s, dibujoConsignaTemperatura(Rumbo::enConsigna), {}, activa),
         estado(u"calentando"_s, u"Calentando"_s, dibujoConsignaTemperatura(Rumbo::sube), {}, activa),
         estado(u"enfriando"_s, u"Enfriando"_s, dibujoConsignaTemperatura(Rumbo::baja), {}, activa)});
}

PunteroIcono consignaHumedad()
{
    using namespace IconosMedidaInterno;
    return icono(
        u"consigna_humedad"_s, u"Consigna de humedad"_s,
        {estado(u"en_consigna"_s, u"En consigna"_s, dibujoConsignaHumedad(Rumbo::enConsigna), {}, activa),
         estado(u"humidificando"_s, u"Humidificando"_s, dibujoConsignaHumedad(Rumbo::sube), {}, activa),
         estado(u"deshumidificando"_s, u"Deshumidificando"_s, dibujoConsignaHumedad(Rumbo::baja), {},
                activa)});
}

// The surface heights match the percentage ranges. The interior is 78 high with its bottom at 90,
// so y 70 is 20 / 78, about 26 %, within 10 to 35, and y 32 is about 74 %, within 65 to 90.
// Neighbouring ranges share their limit and the outer ones are open. The two ports sit at the
// outer ends of the pipe stubs, centred on their 7-unit height.
PunteroIcono deposito()
{
    using namespace IconosMedidaInterno;
    const Forma interior = Forma::rect(24, 12, 52, 78, 8);
    return icono(u"deposito"_s, u"Nivel de depósito"_s,
                 {tramo(u"vacio"_s, u"Vacío"_s, dibujoDeposito(84, true, interior), {}, 10),
                  tramo(u"bajo"_s, u"Bajo"_s, dibujoDeposito(70, false, interior), 10, 35),
                  tramo(u"medio"_s, u"Medio"_s, dibujoDeposito(51, false, interior), 35, 65),
                  tramo(u"alto"_s, u"Alto"_s, dibujoDeposito(32, false, interior), 65, 90),
                  tramo(u"lleno"_s, u"Lleno"_s, dibujoDeposito(17, false, interior), 90, {})},
                 {PuertoIcono{{10, 17.5}, {-1, 0}, 7}, PuertoIcono{{90, 83.5}, {1, 0}, 7}});
}

PunteroIcono humedad()
{
    using namespace IconosMedidaInterno;
    return icono(
        u"humedad"_s, u"Humedad"_s,
        {tramo(u"seca"_s, u"Seca"_s, dibujoHumedad({74, 0xFF7FB3D5, 0xFFA9D3EE, 0xFFCBE5F5}), {}, 30),
         tramo(u"normal"_s, u"Normal"_s, dibujoHumedad({55, 0xFF1A8CC4, 0xFF4FA9DE, 0xFF8CC8EC}), 30, 65),
         tramo(u"humeda"_s, u"Húmeda"_s, dibujoHumedad({33, 0xFF145C99, 0xFF2B7FC0, 0xFF63A6DA, true}), 65,
               {})});
}

// The on/off icons give their states the values 0 and 1, whereas the gauge, thermometer and
// setpoint icons leave that argument empty.
PunteroIcono consumo()
{
    using namespace IconosMedidaInterno;
    return icono(u"consumo"_s, u"Consumo eléctrico"_s,
                 {estado(u"off"_s, u"Sin consumo"_s, dibujoConsumo(false), 0, quieta),
                  estado(u"on"_s, u"Consumiendo"_s, dibujoConsumo(true), 1, activa)});
}

PunteroIcono bombilla()
{
    using namespace IconosMedidaInterno;
    return icono(u"bombilla"_s, u"Bombilla"_s,
                 {estado(u"off"_s, u"Apagada"_s, dibujoBombilla(false), 0, quieta),
                  estado(u"on"_s, u"Encendida"_s, dibujoBombilla(true), 1, activa)});
}

PunteroIcono resistencia()
{
    using namespace IconosMedidaInterno;
    return icono(u"resistencia"_s, u"Resistencia"_s,
                 {estado(u"off"_s, u"Apagada"_s, dibujoResistencia(false), 0, quieta),
                  estado(u"on"_s, u"Calentando"_s, dibujoResistencia(true), 1, activa)});
}

// The point (x, y) lies inside the droplet: the tip is 4 above it, the sides reach 2.5 each way
// and the bottom is about 2.6 below.
Forma gotita(double x, double y)
{
    Forma f;
    f.m(x, y - 4);
    f.c(x - 2, y - 1, x - 2.5, y, x - 2.5, y + 1.5);
    f.c(x - 2.5, y + 3, x + 2.5, y + 3, x + 2.5, y + 1.5);
    f.c(x + 2.5, y, x + 2, y - 1, x, y - 4);
    f.z();
    return f;
}

Forma rayo()
{
    return Forma::poligono({{58, 4}, {22, 56}, {46, 56}, {38, 96}, {78, 40}, {54, 40}, {64, 4}});
}

// The right half mirrors the left about x = 50, so a point at x has its partner at 100 - x. Moving
// one control point means moving its partner too.
Forma cristal()
{
    Forma f;
    f.m(50, 8);
    f.c(30, 8, 18, 24, 18, 40);
    f.c(18, 52, 26, 60, 32, 68);
    f.c(35, 72, 36, 76, 36, 80);
    f.l(64, 80);
    f.c(64, 76, 65, 72, 68, 68);
    f.c(74, 60, 82, 52, 82, 40);
    f.c(82, 24, 70, 8, 50, 8);
    f.z();
    return f;
}

// Four vertical runs 18 units apart, joined by U-bends made of two quadratic curves each. The path
// stays open because it is meant to be stroked, and both ends finish at y 22 under the terminals.
Forma serpentin()
{
    Forma f;
    f.m(22, 22);
    f.l(22, 76);
    f.q(22, 90, 31, 90);
    f.q(40, 90, 40, 76);
    f.l(40, 34);
    f.q(40, 20, 49, 20);
    f.q(58, 20, 58, 34);
    f.l(58, 76);
    f.q(58, 90, 67, 90);
    f.q(76, 90, 76, 76);
    f.l(76, 22);
    return f;
}

} // namespace IconosMedida
