/*
 * Builds the painted parts of pipe equipment as lists of layers, ordered from back to front. A
 * state flag changes only colours, opacity, offset or animations, not how many layers come back or
 * their order. The painter relies on this: Mezclador::capas pairs two states layer by layer and
 * blends them, but crossfades the lists as wholes when their sizes differ. Coordinates are fixed
 * in the 100 × 100 square of the icon, so the parts fit together only while their numbers agree.
 */
#include "PiezasValvula.h"

#include "PiezasIcono.h"

namespace PiezasIcono {

QList<PunteroCapa> tramoValvula(const Forma& tramo, bool lleno)
{
    return {forma(tramo, {.relleno = lleno ? aguaAzul : vacioGris})};
}

QList<PunteroCapa> bridaValvula(double x)
{
    // The bolts sit at half the width (7 / 2 = 3.5) and 4.5 in from the ends of the flange, which
    // runs from y 46 to 80.
    return {
        forma(Forma::rect(x, 46, 7, 34, 2), {.degradado = acero, .trazo = tinta, .grosor = 2}),
        forma(Forma::circulo(x + 3.5, 50.5, 1.5), {.relleno = tinta}),
        forma(Forma::circulo(x + 3.5, 75.5, 1.5), {.relleno = tinta}),
    };
}

Forma cuerpoValvula(double abajo)
{
    // Height of the widest point: with `abajo` 86 it is 63, the centre of the sight glass. Keep
    // `abajo` above 66, or m rises to the control points at y 53 and the sides lose their smooth
    // curve.
    const double m = (40 + abajo) / 2;
    Forma f;
    f.m(42, 38);
    f.l(58, 38);
    f.l(58, 44);
    f.c(67, 46, 76, 53, 76, m);
    f.c(76, abajo - 9, 64, abajo, 50, abajo);
    f.c(36, abajo, 24, abajo - 9, 24, m);
    f.c(24, 53, 33, 46, 42, 44);
    f.z();
    return f;
}

QList<PunteroCapa> cuerpoConVolumen(const Forma& cuerpo, bool activo)
{
    // Both gradients need the same number of colours: pintarForma mixes them one by one only then,
    // and otherwise jumps at half the transition.
    const QList<QRgb> azul{0xFFA9C4E8, 0xFF6A90C6, 0xFF41679B};
    const QList<QRgb> gris{0xFFD5DAE1, 0xFFA2ABB6, 0xFF6F7985};
    // The shadow is wider than the body and starts at a fixed y 78, so the clip gives it its
    // shape; a body ending above that shows none.
    return {
        forma(cuerpo, {.degradado = activo ? azul : gris, .trazo = tinta, .grosor = 2.5}),
        grupo({forma(Forma::elipse(38, 52, 11, 6), {.relleno = blanco(0.32)}),
               forma(Forma::rect(16, 78, 70, 14), {.relleno = 0x24000000})},
              {.recorte = cuerpo}),
        forma(Forma::linea(43.5, 44.5, 56.5, 44.5), {.trazo = conAlfa(tinta, 0.55), .grosor = 1.4}),
    };
}

QList<PunteroCapa> mirillaValvula(QList<PunteroCapa> contenido)
{
    const Forma cristal = Forma::circulo(50, 63, 10.5);
    Forma brillo;
    brillo.m(42.6, 59.5);
    brillo.q(44.5, 54.8, 50, 54.2);
    // The rim of the glass goes last, over the cut edge of the contents.
    return {
        forma(Forma::circulo(50, 63, 12.6), {.degradado = acero, .trazo = tinta, .grosor = 2}),
        forma(cristal, {.relleno = 0xFF1D2733}),
        grupo(std::move(contenido), {.recorte = cristal}),
        forma(brillo, {.trazo = blanco(0.6), .grosor = 1.6}),
        forma(cristal, {.trazo = tinta, .grosor = 1.6}),
    };
}

PunteroCapa obturadorValvula(bool cerrado)
{
    // Moving the group instead of its shapes lets a transition slide it: halfway it is at -12.
    // Raised, its lower edge is at 74 - 24 = 50, above the glass, which starts at 52.5.
    return grupo(
        {
            forma(Forma::rect(41, 52, 18, 22, 3), {.degradado = rojo, .trazo = tinta, .grosor = 1.4}),
            forma(Forma::linea(44, 57, 56, 57), {.trazo = blanco(0.45), .grosor = 1.4}),
        },
        {.desplazado = cerrado ? QPointF(0, 0) : QPointF(0, -24)});
}

QList<PunteroCapa> canalMirilla(QPointF desde, QPointF hasta, bool activo, double retraso)
{
    const Forma linea = Forma::linea(desde.x(), desde.y(), hasta.x(), hasta.y());
    // `cantidad` equals one dash plus one gap (3 + 3), a shift that leaves the pattern unchanged;
    // alter them together.
    return {
        forma(linea, {.trazo = blanco(0.95), .grosor = 5, .opacidad = siVisible(activo)}),
        forma(linea, {.trazo = aguaAzul,
                      .grosor = 2.2,
                      .guiones = QList<double>{3, 3},
                      .opacidad = siVisible(activo),
                      .anims = si(activo, {AnimIcono{.tipo = TipoAnimIcono::fluir,
                                                     .periodo = 0.7,
                                                     .retraso = retraso,
                                                     .cantidad = 6}})}),
    };
}

QList<PunteroCapa> volanteValvula(bool activo)
{
    const QPointF cubo(50, 14);
    QList<PunteroCapa> rueda;
    // The spokes end just inside the rim, which is painted later and hides their tips; the hub
    // covers their crossing.
    for (const QPointF fin : {QPointF(28.5, 14), QPointF(71.5, 14), QPointF(50, 7.6), QPointF(50, 20.4)}) {
        const Forma radio = Forma::linea(cubo.x(), cubo.y(), fin.x(), fin.y());
        rueda.append(forma(radio, {.trazo = tinta, .grosor = 3.6}));
        rueda.append(forma(radio, {.trazo = 0xFFA8261D, .grosor = 1.6}));
    }
    const Forma aro = Forma::elipse(50, 14, 22, 6.6);
    rueda.append(forma(aro, {.trazo = tinta, .grosor = 6.6}));
    rueda.append(forma(aro, {.trazo = 0xFFD63A2F, .grosor = 3.8}));
    Forma brillo;
    brillo.m(31, 11.2);
    brillo.q(40, 7.2, 50, 7.2);
    brillo.q(60, 7.2, 66, 9.4);
    rueda.append(forma(brillo, {.trazo = 0xFFF07167, .grosor = 1.4}));
    rueda.append(forma(Forma::circulo(50, 14, 3.4), {.degradado = rojo, .trazo = tinta, .grosor = 1.6}));
    // Only the wheel is in the animated group, so the stem and bonnet stay still while it rocks.
    return {
        forma(Forma::rect(47.5, 15, 5, 18, 1), {.degradado = acero, .trazo = tinta, .grosor = 1.6}),
        forma(Forma::rect(39, 30.5, 22, 9, 2.5), {.degradado = acero, .trazo = tinta, .grosor = 2}),
        forma(Forma::linea(42, 33, 58, 33), {.trazo = blanco(0.55), .grosor = 1.2}),
        grupo(std::move(rueda), {.anims = si(activo, {AnimIcono{.tipo = TipoAnimIcono::oscilar,
                                                                .periodo = 3.4,
                                                                .pivote = {50, 22},
                                                                .cantidad = 2.5}})}),
    };
}

QList<PunteroCapa> corrientes(double x1, double x2, double y, double periodo, const QList<double>& filas,
                              double opacidad)
{
    QList<PunteroCapa> capas;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const double f = filas[i];
        const auto n = static_cast<double>(i);
        // With `periodo` 1 the first rows take 1, 1.25 and 1.5, with delays 0, 0.4 and 0.8, so
        // they do not run in step.
        capas.append(forma(Forma::linea(x1, y + f, x2, y + f),
                           {.trazo = blanco(0.6),
                            .grosor = 2.2,
                            .guiones = QList<double>{6, 10},
                            .opacidad = opacidad,
                            .anims = {AnimIcono{.tipo = TipoAnimIcono::fluir,
                                                .periodo = (1 + 0.25 * n) * periodo,
                                                .retraso = 0.4 * n,
                                                .cantidad = 16}}}));
    }
    return capas;
}

} // namespace PiezasIcono
