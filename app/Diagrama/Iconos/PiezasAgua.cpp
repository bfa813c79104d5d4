/*
 * Builds the layers of the thermometer, the moving water and the setpoint marks from the forma and
 * grupo helpers. Each call makes its layers anew and keeps no state. Movement is attached to the
 * layers as animations, and a change of direction or of setpoint state alters paint, geometry and
 * animations but not the number of layers, so states can be matched layer by layer.
 */
#include "PiezasAgua.h"

#include "PiezasIcono.h"

namespace PiezasIcono {

QList<PunteroCapa> termometro(double nivel, Liquido liquido, double recorrido, double x, bool escalaIzquierda,
                              double latido, double periodoLatido)
{
    constexpr QRgb trazoVidrio = 0xFF2B2F36;
    const QList<QRgb> vidrio{0xFFFFFFFF, 0xFFE8EEF4};
    const QList<QRgb> colorLiquido{liquido.claro, liquido.oscuro};
    QList<PunteroCapa> capas;
    // Nine marks from y 16 to 56, five apart; the even ones are longer, thicker and opaque.
    for (int i = 0; i < 9; ++i) {
        const double h = 16 + 5 * i;
        const bool mayor = i % 2 == 0;
        const double largo = mayor ? 7 : 4;
        // The scale starts 12 from the axis and grows outwards. With x at 50, a long mark runs
        // from 62 to 69, or from 38 to 31 on the left.
        const double x0 = escalaIzquierda ? x - 12 : x + 12;
        const double x1 = escalaIzquierda ? x0 - largo : x0 + largo;
        capas.append(
            forma(Forma::linea(x0, h, x1, h),
                  {.trazo = mayor ? trazoVidrio : conAlfa(trazoVidrio, 0.55), .grosor = mayor ? 2.2 : 1.6}));
    }
    capas.append(
        forma(Forma::rect(x - 9, 6, 18, 70, 9), {.degradado = vidrio, .trazo = trazoVidrio, .grosor = 2.5}));
    capas.append(
        forma(Forma::circulo(x, 79, 15), {.degradado = vidrio, .trazo = trazoVidrio, .grosor = 2.5}));
    // Overlaps tube and bulb and has no stroke. It comes after both in the list to cover their
    // outlines where they join.
    capas.append(forma(Forma::rect(x - 7, 64, 14, 10), {.degradado = vidrio}));
    capas.append(forma(Forma::rect(x - 4.5, 11, 9, 62, 4.5), {.relleno = 0xFFDDE4EB}));
    // Drawn with its top at y 36 and then shifted by nivel - 36: a level of 20 shifts it by -16
    // and puts the top at 20. The length of 90 keeps the lower end beyond the clip while it moves.
    const PunteroCapa columna =
        grupo({forma(Forma::rect(x - 3.5, 36, 7, 90, 3.5), {.degradado = colorLiquido}),
               forma(Forma::rect(x - 2.2, 38, 1.6, 86, 0.8), {.relleno = blanco(0.45)})},
              {.desplazado = {0, nivel - 36},
               .anims = {AnimIcono{.tipo = TipoAnimIcono::mover, .periodo = 3.2, .dy = recorrido}}});
    // The clip belongs to an outer group without shift or animation, so it stays still while the
    // column moves inside it.
    capas.append(grupo({columna}, {.recorte = Forma::rect(x - 7, 9, 14, 70)}));
    // Liquid and highlight share one group and pulse together around the centre of the bulb.
    capas.append(grupo({forma(Forma::circulo(x, 79, 10.5), {.degradado = colorLiquido}),
                        forma(Forma::circulo(x - 3.8, 75.5, 3), {.relleno = blanco(0.6)})},
                       {.anims = {AnimIcono{.tipo = TipoAnimIcono::latir,
                                            .periodo = periodoLatido,
                                            .pivote = {x, 79},
                                            .cantidad = latido}}}));
    // The reflections go last, over the liquid.
    capas.append(forma(Forma::linea(x - 6.2, 13, x - 6.2, 60), {.trazo = blanco(0.9), .grosor = 1.6}));
    capas.append(forma(Forma::arco(12.6, 195, 245, x, 79), {.trazo = blanco(0.75), .grosor = 1.8}));
    return capas;
}

// The pointer touches the end of the line with its tip and opens to the right: with x1 at 70 it
// runs from 71 to 81 and pulses around x 75.
QList<PunteroCapa> marcaConsigna(bool enConsigna, double x0, double x1, double y)
{
    constexpr QRgb negro = 0xFF1A1A1A;
    return {
        forma(Forma::linea(x0, y, x1, y), {.trazo = negro, .grosor = 2.2, .guiones = QList<double>{4, 3}}),
        forma(Forma::poligono({{x1 + 1, y}, {x1 + 11, y - 6.5}, {x1 + 11, y + 6.5}}),
              {.relleno = negro,
               .anims = si(enConsigna, {AnimIcono{.tipo = TipoAnimIcono::latir,
                                                  .periodo = 2.4,
                                                  .pivote = {x1 + 5, y},
                                                  .cantidad = 0.12}})}),
    };
}

PunteroCapa flechasConsigna(QRgb caida, Rumbo rumbo, QRgb subida, double x)
{
    struct Galon
    {
        double y;
        double retraso;
    };
    QList<PunteroCapa> galones;
    // The delays are thirds of the 1.2 s period, which spaces the three chevrons evenly through
    // the cycle.
    for (const Galon g : {Galon{60, 0}, Galon{48, 0.4}, Galon{36, 0.8}}) {
        const bool baja = rumbo == Rumbo::baja;
        // Mirrors the heights around 48, so 60 becomes 36. The chevron with no delay is thus the
        // lowest when rising and the highest when falling. At the setpoint the rising shape and
        // colour are used.
        const double y = baja ? 96 - g.y : g.y;
        const Forma f = baja ? Forma::poligono({{x - 6, y - 4}, {x, y + 2}, {x + 6, y - 4}}, false)
                             : Forma::poligono({{x - 6, y + 4}, {x, y - 2}, {x + 6, y + 4}}, false);
        galones.append(
            forma(f, {.trazo = baja ? caida : subida,
                      .grosor = 3.2,
                      .anims = si(rumbo != Rumbo::enConsigna, {AnimIcono{.tipo = TipoAnimIcono::deslizar,
                                                                         .periodo = 1.2,
                                                                         .retraso = g.retraso,
                                                                         .dy = baja ? 10.0 : -10.0,
                                                                         .desvanecer = true}})}));
    }
    return grupo(std::move(galones), {.opacidad = siVisible(rumbo != Rumbo::enConsigna)});
}

PunteroCapa agua(QRgb fondo, QRgb frente, double superficie)
{
    // Both waves slide exactly 40, the wavelength of ola, so the end of a cycle matches its start
    // without a jump. The back one is offset and slower, which keeps the crests from moving in
    // step.
    QList<PunteroCapa> capas{
        grupo({forma(ola(2.2),
                     {.relleno = fondo,
                      .anims = {AnimIcono{.tipo = TipoAnimIcono::deslizar, .periodo = 3 * 1.2, .dx = -40}}})},
              {.desplazado = {-17, -2.5}}),
        forma(ola(2.8), {.relleno = frente,
                         .anims = {AnimIcono{.tipo = TipoAnimIcono::deslizar, .periodo = 2.4, .dx = 40}}}),
    };
    struct Burbuja
    {
        double x;
        double r;
        double retraso;
    };
    // Coordinates are relative to the surface: bubbles start 26 below it and rise 20, so they fade
    // out while still 6 under it.
    for (const Burbuja b : {Burbuja{40, 1.8, 0}, Burbuja{55, 1.3, 0.45}, Burbuja{63, 1, 0.75}})
        capas.append(forma(Forma::circulo(b.x, 26, b.r), {.relleno = blanco(0.75),
                                                          .anims = {AnimIcono{.tipo = TipoAnimIcono::deslizar,
                                                                              .periodo = 2.2,
                                                                              .retraso = b.retraso,
                                                                              .dy = -20,
                                                                              .desvanecer = true}}}));
    // The waves are drawn around y 0, and this shift takes that line to superficie; waves and
    // bubbles then bob together.
    return grupo(std::move(capas),
                 {.desplazado = {0, superficie},
                  .anims = {AnimIcono{.tipo = TipoAnimIcono::mover, .periodo = 3, .dy = 1.2}}});
}

Forma ola(double a)
{
    Forma f;
    f.m(-60, 0);
    // Starts must be 40 apart, as each pass ends where the next begins. The controls are at -a and
    // a, but a quadratic curve only reaches half of that: 2.8 gives crests of 1.4.
    for (const double c : {-60, -20, 20, 60, 100, 140}) {
        f.q(c + 10, -a, c + 20, 0);
        f.q(c + 30, a, c + 40, 0);
    }
    f.l(160, 140);
    f.l(-60, 140);
    f.z();
    return f;
}

// Four curves, mirrored around x 50: the sides are at 21 and 79, 29 away each. Moving a control
// point on one side needs the same change on the other to keep the symmetry.
Forma gota()
{
    Forma f;
    f.m(50, 5);
    f.c(40, 22, 21, 42, 21, 62);
    f.c(21, 79, 34, 93, 50, 93);
    f.c(66, 93, 79, 79, 79, 62);
    f.c(79, 42, 60, 22, 50, 5);
    f.z();
    return f;
}

} // namespace PiezasIcono
