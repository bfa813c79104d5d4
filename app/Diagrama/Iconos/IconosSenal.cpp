#include "IconosSenal.h"

#include "PiezasIcono.h"

using namespace Qt::StringLiterals;

namespace IconosSenalInterno {

using namespace PiezasIcono;
using enum TipoAnimIcono;

constexpr bool activa = true;
constexpr bool quieta = false;
constexpr QRgb blancoOpaco = 0xFFFFFFFF;
constexpr QRgb grafito = 0xFF2B2F36;

// ─── Ojo ─────────────────────────────────────────────────────────────────────────────────────────

// Contorno del ojo con los puntos de control de los párpados de arriba (u) y de abajo (w).
Forma almendra(double u, double w)
{
    Forma f;
    f.m(12, 50);
    f.c(30, u, 70, u, 88, 50);
    f.c(70, w, 30, w, 12, 50);
    f.z();
    return f;
}

struct Ojo
{
    bool abierto = false;
    QList<QRgb> iris{};
    QRgb tinta{};
    double pupila = 6.5;
    double periodoMirada = 5;
    double periodoOnda = 3;
};

QList<PunteroCapa> dibujoOjo(const Ojo& o)
{
    const Forma contorno = o.abierto ? almendra(16, 84) : almendra(60, 62);
    const QRgb oscuro = o.iris.last();
    const auto aura = [&](double retraso) {
        return forma(
            Forma::elipse(50, 50, 39, 25),
            {.trazo = oscuro,
             .grosor = 2.5,
             .opacidad = o.abierto ? 0.55 : 0,
             .anims = {{.tipo = onda, .periodo = o.periodoOnda, .retraso = retraso, .cantidad = 0.24}}});
    };
    const PunteroCapa iris = grupo(
        {
            forma(Forma::circulo(50, 50, 15.5),
                  {.degradado = o.iris, .trazo = mezclar(oscuro, grafito, 0.45), .grosor = 1.6}),
            forma(Forma::circulo(50, 50, 10), {.trazo = blanco(0.28), .grosor = 1.2}),
            forma(Forma::circulo(50, 50, o.pupila),
                  {.relleno = 0xFF14181F, .anims = {{.tipo = latir, .periodo = 3.2, .cantidad = 0.16}}}),
            forma(Forma::circulo(44.5, 44, 3.4), {.relleno = blancoOpaco}),
            forma(Forma::circulo(55.5, 55.5, 1.6), {.relleno = blanco(0.7)}),
        },
        {.desplazado = {-6, 0}, .anims = {{.tipo = mover, .periodo = o.periodoMirada, .dx = 12}}});
    QList<PunteroCapa> capas{
        aura(0),
        aura(0.5),
        forma(contorno, {.degradado = QList<QRgb>{0xFFFFFFFF, 0xFFE4EAF1}}),
        grupo({iris, forma(Forma::elipse(50, 21, 42, 11), {.relleno = 0x1C000000})},
              {.recorte = contorno, .opacidad = siVisible(o.abierto)}),
        forma(contorno, {.trazo = o.tinta, .grosor = 3.5}),
    };
    const QList<QLineF> abiertas{{32, 30.5, 27.5, 22}, {50, 24.5, 50, 15.5}, {68, 30.5, 72.5, 22}};
    const QList<QLineF> cerradas{{32, 56.5, 28.5, 64.5}, {50, 57.5, 50, 66.5}, {68, 56.5, 71.5, 64.5}};
    for (const QLineF& p : o.abierto ? abiertas : cerradas)
        capas.append(forma(Forma::linea(p.x1(), p.y1(), p.x2(), p.y2()), {.trazo = o.tinta, .grosor = 3}));
    return capas;
}

// ─── Wifi ────────────────────────────────────────────────────────────────────────────────────────

QList<PunteroCapa> dibujoWifi(int n)
{
    constexpr QRgb azul = 0xFF2B7FD8;
    constexpr QRgb apagado = 0xFFD3D8DE;
    QList<PunteroCapa> capas{forma(Forma::elipse(50, 84, 14, 2.2), {.relleno = conAlfa(0xFF000000, 0.12)})};
    for (int i = 0; i < 3; ++i) {
        const bool luce = i < n;
        capas.append(forma(
            Forma::arco(14.0 * (i + 1), -135, -45, 50, 72),
            {.trazo = luce ? azul : apagado,
             .grosor = 7.5,
             .anims = si(luce,
                         {{.tipo = parpadear, .periodo = 1.8, .retraso = 1 - 0.18 * i, .cantidad = 0.45}})}));
    }
    capas.append(
        forma(Forma::circulo(50, 72, 6),
              {.relleno = n == 0 ? apagado : azul,
               .anims = si(n > 0, {{.tipo = latir, .periodo = 1.8, .pivote = {50, 72}, .cantidad = 0.12}})}));
    const Forma tachado = Forma::linea(24, 26, 76, 82);
    capas.append(forma(tachado, {.trazo = blancoOpaco, .grosor = 12, .opacidad = siVisible(n == 0)}));
    capas.append(forma(tachado, {.trazo = 0xFFE0362C, .grosor = 6.5, .opacidad = siVisible(n == 0)}));
    return capas;
}

// ─── Red ─────────────────────────────────────────────────────────────────────────────────────────

struct Red
{
    QList<QRgb> centro{};
    QList<QRgb> equipos{};
    bool error = false;
    bool trafico = false;
};

QList<PunteroCapa> dibujoRed(const Red& r)
{
    const QPointF nodo(50, 50);
    const QPointF equipos[] = {{17, 20}, {83, 20}, {17, 80}, {83, 80}};
    QList<PunteroCapa> capas;
    for (const QPointF e : equipos)
        capas.append(forma(Forma::linea(50, 50, e.x(), e.y()), {.trazo = 0xFFB9C1CB, .grosor = 3.5}));
    for (int i = 0; i < 4; ++i)
        capas.append(
            forma(Forma::linea(50, 50, equipos[i].x(), equipos[i].y()),
                  {.trazo = r.equipos.last(),
                   .grosor = 3.5,
                   .guiones = QList<double>{4, 8},
                   .opacidad = siVisible(r.trafico),
                   .anims = {{.tipo = fluir, .periodo = 0.9, .retraso = 0.25 * i, .cantidad = -12}}}));
    capas.append(forma(Forma::circulo(50, 50, 15),
                       {.trazo = r.centro.last(),
                        .grosor = 2.5,
                        .opacidad = r.trafico || r.error ? 0.7 : 0,
                        .anims = {{.tipo = onda, .periodo = r.error ? 1.2 : 2.4, .cantidad = 0.7}}}));
    for (const QPointF e : equipos) {
        capas.append(forma(Forma::circulo(e.x(), e.y(), 9.5),
                           {.degradado = r.equipos, .trazo = blancoOpaco, .grosor = 2.5}));
        capas.append(forma(Forma::circulo(e.x(), e.y(), 3), {.relleno = blancoOpaco}));
    }
    QList<AnimIcono> nodoAnims;
    if (r.error)
        nodoAnims = {{.tipo = parpadear, .periodo = 1.2, .cantidad = 0.35}};
    else if (r.trafico)
        nodoAnims = {{.tipo = latir, .periodo = 2.4, .cantidad = 0.05}};
    capas.append(grupo(
        {
            forma(Forma::circulo(50, 50, 15), {.degradado = r.centro, .trazo = blancoOpaco, .grosor = 3}),
            forma(Forma::circulo(50, 50, 8), {.trazo = blancoOpaco, .grosor = 2}),
            forma(Forma::elipse(50, 50, 3.6, 8), {.trazo = blancoOpaco, .grosor = 1.6}),
            forma(Forma::linea(42, 50, 58, 50), {.trazo = blancoOpaco, .grosor = 1.6}),
        },
        {.pivote = nodo, .anims = nodoAnims}));
    return capas;
}

// ─── Manual ──────────────────────────────────────────────────────────────────────────────────────

constexpr QRgb lapiz = 0xFF3D3D3D;
constexpr QRgb neutro = 0xFF2C74BC;
constexpr QRgb acento = 0xFFBE2918;

// La página con la esquina doblada.
Forma pagina()
{
    Forma f;
    f.m(23, 10);
    f.l(60, 10);
    f.l(76, 26);
    f.l(76, 85);
    f.q(76, 90, 71, 90);
    f.l(23, 90);
    f.q(18, 90, 18, 85);
    f.l(18, 15);
    f.q(18, 10, 23, 10);
    f.z();
    return f;
}

// Las cinco capas del papel, las mismas en los dos estados.
QList<PunteroCapa> papel(const Forma& p)
{
    return {
        grupo({forma(Forma::rect(26, 9, 56, 80, 5),
                     {.relleno = 0xFFE2E8F0, .trazo = 0xFF94A3B8, .grosor = 2.5})},
              {.girado = 8, .pivote = {54, 50}}),
        forma(p, {.degradado = QList<QRgb>{0xFFFFFFFF, 0xFFF1F4F8}, .trazo = lapiz, .grosor = 3.5}),
        forma(Forma::poligono({{60, 10}, {60, 26}, {76, 26}}),
              {.relleno = 0xFFD5DCE6, .trazo = lapiz, .grosor = 3}),
        forma(Forma::rect(26, 20, 26, 7, 3.5), {.relleno = acento}),
        forma(Forma::linea(27, 34, 54, 34), {.trazo = 0xFFAAB4C3, .grosor = 3}),
    };
}

QList<PunteroCapa> dibujoLectura(const QList<PunteroCapa>& hoja)
{
    QList<PunteroCapa> capas = hoja;
    capas.append(
        forma(Forma::rect(23, 41, 49, 9, 4.5),
              {.relleno = conAlfa(acento, 0.13), .anims = {{.tipo = mover, .periodo = 4.4, .dy = 33}}}));
    const QPointF filas[] = {{45.5, 18}, {56.5, 13}, {67.5, 21}, {78.5, 15}};
    for (int i = 0; i < 4; ++i) {
        const double y = filas[i].x();
        capas.append(forma(Forma::linea(28, y, 37, y), {.trazo = 0xFF64748B, .grosor = 3.5}));
        capas.append(forma(Forma::linea(44, y, 44 + filas[i].y(), y),
                           {.trazo = 0xFFAAB4C3, .grosor = 3.5, .opacidad = i % 2 == 1 ? 0.85 : 1}));
    }
    capas.append(forma(Forma::linea(40.5, 42, 40.5, 82), {.trazo = 0xFFD5DCE6, .grosor = 1.5}));
    return capas;
}

QList<PunteroCapa> dibujoEsquema(const QList<PunteroCapa>& hoja)
{
    const auto linea = [](double x1, double y1, double x2, double y2, QRgb color = lapiz) {
        return forma(Forma::linea(x1, y1, x2, y2), {.trazo = color, .grosor = 2.5});
    };
    QList<PunteroCapa> capas = hoja;
    capas.append(linea(28.5, 42, 70, 42));
    capas.append(linea(28.5, 82, 70, 82, neutro));
    capas.append(linea(36, 42, 36, 50));
    capas.append(linea(36, 50, 41.5, 58.5));
    capas.append(linea(36, 60, 36, 64));
    capas.append(
        forma(Forma::rect(31, 64, 10, 9, 1.5), {.relleno = blancoOpaco, .trazo = lapiz, .grosor = 2.2}));
    capas.append(linea(36, 73, 36, 82));
    capas.append(linea(58, 42, 58, 55));
    capas.append(linea(58, 69, 58, 82));
    const QPointF lampara(58, 62);
    constexpr QRgb ambar = 0xFFF5B83D;
    capas.append(forma(Forma::circulo(58, 62, 10),
                       {.relleno = conAlfa(ambar, 0.32),
                        .anims = {{.tipo = onda, .periodo = 1.6, .pivote = lampara, .cantidad = 0.35}}}));
    capas.append(
        forma(Forma::circulo(58, 62, 7), {.relleno = ambar,
                                          .trazo = lapiz,
                                          .grosor = 2.2,
                                          .anims = {{.tipo = parpadear, .periodo = 1.6, .cantidad = 0.7}}}));
    Forma cruz;
    cruz.m(53.2, 57.2);
    cruz.l(62.8, 66.8);
    cruz.m(62.8, 57.2);
    cruz.l(53.2, 66.8);
    capas.append(forma(cruz, {.trazo = lapiz, .grosor = 1.8}));
    const QList<AnimIcono> corriente{{.tipo = fluir, .periodo = 0.9, .cantidad = 9}};
    capas.append(forma(Forma::poligono({{28.5, 42}, {58, 42}, {58, 55}}, false),
                       {.trazo = acento, .grosor = 2.2, .guiones = QList<double>{3, 6}, .anims = corriente}));
    capas.append(
        forma(Forma::poligono({{58, 69}, {58, 82}, {28.5, 82}}, false),
              {.trazo = blanco(0.85), .grosor = 1.4, .guiones = QList<double>{3, 6}, .anims = corriente}));
    for (const QPointF p : {QPointF(36, 42), QPointF(58, 42)})
        capas.append(forma(Forma::circulo(p.x(), p.y(), 2.4), {.relleno = lapiz}));
    for (const QPointF p : {QPointF(36, 82), QPointF(58, 82)})
        capas.append(forma(Forma::circulo(p.x(), p.y(), 2.4), {.relleno = neutro}));
    for (const auto& [y, color] : {std::pair{42.0, lapiz}, std::pair{82.0, neutro}}) {
        Forma borne;
        borne.m(23.2, y);
        borne.a(2.8, 2.8, 28.8, y, true, true);
        borne.a(2.8, 2.8, 23.2, y, true, true);
        borne.z();
        capas.append(forma(borne, {.relleno = blancoOpaco, .trazo = color, .grosor = 1.8}));
    }
    return capas;
}

} // namespace IconosSenalInterno

namespace IconosSenal {

PunteroIcono ojo()
{
    using namespace IconosSenalInterno;
    const Ojo cerrado{.abierto = false, .iris = {0xFFB8BEC6, 0xFF8A929C}, .tinta = 0xFF8A929C};
    const Ojo observando{.abierto = true, .iris = {0xFF6BB4F5, 0xFF1F5FAF}, .tinta = grafito};
    const Ojo alerta{.abierto = true,
                     .iris = {0xFFF25C54, 0xFFC81E1E},
                     .tinta = grafito,
                     .pupila = 4.2,
                     .periodoMirada = 1.6,
                     .periodoOnda = 1.4};
    return icono(u"ojo"_s, u"Ojo"_s,
                 {estado(u"cerrado"_s, u"Cerrado"_s, dibujoOjo(cerrado), 0, quieta),
                  estado(u"observando"_s, u"Observando"_s, dibujoOjo(observando), 1, activa),
                  estado(u"alerta"_s, u"Alerta"_s, dibujoOjo(alerta), 2, quieta)});
}

PunteroIcono wifi()
{
    using namespace IconosSenalInterno;
    return icono(u"wifi"_s, u"Wifi"_s,
                 {estado(u"sin_senal"_s, u"Sin señal"_s, dibujoWifi(0), 0, quieta),
                  estado(u"debil"_s, u"Débil"_s, dibujoWifi(1), 1, quieta),
                  estado(u"media"_s, u"Media"_s, dibujoWifi(2), 2, quieta),
                  estado(u"buena"_s, u"Buena"_s, dibujoWifi(3), 3, activa)});
}

PunteroIcono red()
{
    using namespace IconosSenalInterno;
    const QList<QRgb> gris{0xFFC9CED5, 0xFF9AA1A9};
    return icono(
        u"red"_s, u"Red"_s,
        {estado(u"desconectada"_s, u"Desconectada"_s, dibujoRed({.centro = gris, .equipos = gris}), 0,
                quieta),
         estado(
             u"conectada"_s, u"Conectada"_s,
             dibujoRed(
                 {.centro = {0xFF3F86E0, 0xFF173F7A}, .equipos = {0xFF6BB4F5, 0xFF1F5FAF}, .trafico = true}),
             1, activa),
         estado(u"error"_s, u"Error"_s,
                dibujoRed({.centro = {0xFFF25C54, 0xFFC81E1E}, .equipos = gris, .error = true}), 2, quieta)});
}

PunteroIcono manual()
{
    using namespace IconosSenalInterno;
    const auto hoja = papel(pagina());
    return icono(u"manual"_s, u"Manual"_s,
                 {estado(u"normal"_s, u"Manual"_s, dibujoLectura(hoja), std::nullopt, activa),
                  estado(u"esquema"_s, u"Esquema eléctrico"_s, dibujoEsquema(hoja), std::nullopt, quieta)});
}

} // namespace IconosSenal
