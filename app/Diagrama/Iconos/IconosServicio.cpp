#include "IconosServicio.h"

#include "PiezasIcono.h"

using namespace Qt::StringLiterals;

namespace IconosServicioInterno {

using namespace PiezasIcono;
using enum TipoAnimIcono;

constexpr bool activa = true;
constexpr bool quieta = false;
constexpr QRgb blancoOpaco = 0xFFFFFFFF;

// ─── Candado ─────────────────────────────────────────────────────────────────────────────────────

struct FormasCandado
{
    Forma arco;
    Forma ranura;
    Forma brillo;
    Forma cuerpo;
};

FormasCandado formasCandado()
{
    FormasCandado f;
    f.arco.m(34, 50);
    f.arco.l(34, 36);
    f.arco.a(16, 16, 66, 36);
    f.arco.l(66, 64);
    f.ranura.m(29.6, 47.4);
    f.ranura.l(33.2, 47.4);
    f.brillo.m(32.2, 46);
    f.brillo.l(32.2, 36);
    f.brillo.a(17.8, 17.8, 44, 19.6);
    f.cuerpo = Forma::rect(20, 46, 60, 46, 10);
    return f;
}

QList<PunteroCapa> dibujoCandado(bool cerrado, const FormasCandado& f)
{
    const QList<QRgb> cuerpo = cerrado ? QList<QRgb>{0xFFF9D45C, 0xFFEBAE22, 0xFFCC8A10}
                                       : QList<QRgb>{0xFFD3EBD9, 0xFFA2CFAE, 0xFF7DB38D};
    const QRgb borde = cerrado ? 0xFFA86F08 : 0xFF55836A;
    const QRgb remache = cerrado ? 0xFFFFE9A8 : 0xFFE6F4EA;
    QList<PunteroCapa> cerradura{
        grupo(
            {
                forma(f.arco, {.trazo = 0xFF6C747E, .grosor = 11}),
                forma(f.arco, {.trazo = 0xFFB7C0CA, .grosor = 7}),
                forma(f.brillo, {.trazo = blanco(0.75), .grosor = 2}),
                forma(f.ranura, {.trazo = 0xFF59616B, .grosor = 2.2}),
            },
            {.girado = cerrado ? 0.0 : 22.0,
             .pivote = {66, 50},
             .desplazado = cerrado ? QPointF(0, 0) : QPointF(0, -9),
             .anims = si(!cerrado, {{.tipo = oscilar, .periodo = 2.6, .pivote = {66, 54}, .cantidad = 4}})}),
        forma(f.cuerpo, {.degradado = cuerpo, .trazo = borde, .grosor = 2.5}),
        grupo(
            {
                forma(Forma::elipse(34, 48.4, 6.2, 2.6), {.relleno = conAlfa(0xFFE6F4EA, 0.7)}),
                forma(Forma::elipse(34, 47.9, 5.6, 2.2), {.relleno = 0xFF29412F}),
                forma(Forma::elipse(34, 47.4, 4, 1.3), {.relleno = 0xFF14231A}),
            },
            {.opacidad = siVisible(!cerrado)}),
        grupo(
            {
                forma(Forma::rect(20, 46, 60, 6), {.relleno = blanco(0.3)}),
                forma(Forma::rect(20, 85, 60, 7), {.relleno = 0x26000000}),
                grupo({forma(Forma::poligono({{-6, 46}, {6, 46}, {-6, 92}, {-18, 92}}),
                             {.relleno = blanco(0.4)})},
                      {.opacidad = siVisible(cerrado),
                       .anims =
                           si(cerrado, {{.tipo = deslizar, .periodo = 2.6, .dx = 104, .desvanecer = true}})}),
            },
            {.recorte = f.cuerpo}),
    };
    for (const QPointF p : {QPointF(27, 53), QPointF(73, 53), QPointF(27, 85), QPointF(73, 85)})
        cerradura.append(
            forma(Forma::circulo(p.x(), p.y(), 1.8), {.relleno = remache, .trazo = borde, .grosor = 1}));
    cerradura.append(forma(Forma::circulo(50, 68, 11),
                           {.relleno = cerrado ? 0xFFD99A18 : 0xFF8CC29C, .trazo = borde, .grosor = 1.8}));
    cerradura.append(forma(Forma::circulo(50, 65, 4.6), {.relleno = 0xFF3D2A05}));
    cerradura.append(
        forma(Forma::poligono({{48, 67}, {52, 67}, {53.5, 76}, {46.5, 76}}), {.relleno = 0xFF3D2A05}));
    return {
        forma(Forma::elipse(50, 95, 26, 2.4), {.relleno = 0x22000000}),
        grupo(
            cerradura,
            {.anims = si(cerrado, {{.tipo = golpe, .periodo = 2.6, .pivote = {50, 92}, .cantidad = 0.04}})}),
    };
}

// ─── Gráfica ─────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoGrafica()
{
    constexpr QRgb rojo = 0xFFBE2918;
    QList<PunteroCapa> capas{
        forma(Forma::poligono({{12, 10}, {12, 88}, {92, 88}}, false), {.trazo = 0xFF3D3D3D, .grosor = 4}),
    };
    const QPointF barras[] = {{22, 26}, {39, 42}, {56, 34}, {73, 56}};
    for (int i = 0; i < 4; ++i) {
        const double x = barras[i].x();
        const double h = barras[i].y();
        capas.append(forma(Forma::rect(x, 84 - h, 12, h, 2), {.relleno = conAlfa(0xFF6A8FBF, 0.85),
                                                              .anims = {{.tipo = estirar,
                                                                         .periodo = 2.4,
                                                                         .retraso = 0.18 * i,
                                                                         .pivote = {x + 6, 84},
                                                                         .cantidad = 0.18}}}));
    }
    capas.append(forma(Forma::poligono({{18, 60}, {36, 44}, {54, 52}, {72, 30}, {86, 20}}, false),
                       {.trazo = rojo,
                        .grosor = 4,
                        .guiones = QList<double>{10, 5},
                        .anims = {{.tipo = fluir, .periodo = 1.2, .cantidad = 15}}}));
    capas.append(forma(Forma::circulo(86, 20, 5.5),
                       {.relleno = rojo,
                        .trazo = blancoOpaco,
                        .grosor = 2,
                        .anims = {{.tipo = latir, .periodo = 1.2, .pivote = {86, 20}, .cantidad = 0.3}}}));
    return capas;
}

// ─── Técnico ─────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoTecnico()
{
    constexpr QRgb chaleco = 0xFFF97316;
    constexpr QRgb orejas = 0xFFE0A77D;
    constexpr QRgb insignia = 0xFFBE2918;
    const QPointF centroInsignia(78, 78);
    Forma hombros;
    hombros.m(8, 100);
    hombros.c(8, 77, 22, 66, 44, 66);
    hombros.c(66, 66, 80, 77, 80, 100);
    hombros.z();
    QList<PunteroCapa> capas{
        forma(hombros, {.relleno = 0xFF2F5D8C}),
        forma(Forma::poligono({{13, 100}, {15, 81}, {25, 71}, {37, 68}, {40, 100}}), {.relleno = chaleco}),
        forma(Forma::poligono({{48, 100}, {51, 68}, {63, 71}, {73, 81}, {75, 100}}), {.relleno = chaleco}),
    };
    for (const double y : {85.0, 93.0}) {
        capas.append(
            forma(Forma::linea(14.5, y, 39.5, y), {.trazo = 0xFFE5E7EB, .grosor = 3, .redondo = false}));
        capas.append(
            forma(Forma::linea(48.5, y, 74, y), {.trazo = 0xFFE5E7EB, .grosor = 3, .redondo = false}));
    }
    capas.append(forma(Forma::rect(39, 56, 10, 12, 3), {.relleno = orejas}));
    capas.append(forma(Forma::poligono({{36, 66}, {44, 75}, {52, 66}}), {.relleno = blancoOpaco}));
    capas.append(forma(Forma::circulo(28.5, 46, 4), {.relleno = orejas}));
    capas.append(forma(Forma::circulo(59.5, 46, 4), {.relleno = orejas}));
    capas.append(forma(Forma::circulo(44, 44, 15.5), {.relleno = 0xFFF2C29B}));
    capas.append(forma(Forma::circulo(38.5, 46, 2), {.relleno = 0xFF3A2A20}));
    capas.append(forma(Forma::circulo(49.5, 46, 2), {.relleno = 0xFF3A2A20}));
    capas.append(forma(Forma::arco(6, 25, 155, 44, 49), {.trazo = 0xFF8A4B2E, .grosor = 2.2}));
    Forma casco;
    casco.m(26.5, 40);
    casco.c(26.5, 20, 61.5, 20, 61.5, 40);
    casco.z();
    capas.append(forma(casco, {.degradado = QList<QRgb>{0xFFFFD54A, 0xFFF2A900}}));
    capas.append(forma(Forma::rect(41, 23, 6, 16, 3), {.relleno = 0xFFFFE38A}));
    capas.append(forma(Forma::rect(22, 38, 44, 6.5, 3.2), {.relleno = 0xFFE09400}));
    capas.append(forma(Forma::arco(13, 200, 238, 44, 40), {.trazo = blanco(0.75), .grosor = 2.6}));
    capas.append(
        forma(Forma::circulo(78, 78, 19),
              {.relleno = insignia,
               .trazo = blancoOpaco,
               .grosor = 3.5,
               .anims = {{.tipo = onda, .periodo = 2.4, .pivote = centroInsignia, .cantidad = 0.25}}}));
    capas.append(
        forma(Forma::circulo(78, 78, 19), {.relleno = insignia, .trazo = blancoOpaco, .grosor = 3.5}));
    capas.append(grupo(
        {
            forma(Forma::rect(75.5, 75, 5, 16, 2.5), {.relleno = blancoOpaco}),
            forma(Forma::arco(5.2, -55, 235, 78, 69.5), {.trazo = blancoOpaco, .grosor = 4.6}),
        },
        {.girado = 40,
         .pivote = centroInsignia,
         .anims = {{.tipo = oscilar, .periodo = 1.4, .pivote = centroInsignia, .cantidad = 20}}}));
    return capas;
}

} // namespace IconosServicioInterno

namespace IconosServicio {

PunteroIcono candado()
{
    using namespace IconosServicioInterno;
    const FormasCandado f = formasCandado();
    return icono(u"candado"_s, u"Candado"_s,
                 {estado(u"abierto"_s, u"Abierto"_s, dibujoCandado(false, f), 0, quieta),
                  estado(u"cerrado"_s, u"Cerrado"_s, dibujoCandado(true, f), 1, activa)});
}

PunteroIcono grafica()
{
    using namespace IconosServicioInterno;
    return icono(u"grafica"_s, u"Gráfica"_s,
                 {estado(u"normal"_s, u"Gráfica"_s, dibujoGrafica(), std::nullopt, activa)});
}

PunteroIcono tecnico()
{
    using namespace IconosServicioInterno;
    return icono(u"tecnico"_s, u"Técnico"_s,
                 {estado(u"normal"_s, u"Técnico"_s, dibujoTecnico(), std::nullopt, activa)});
}

} // namespace IconosServicio
