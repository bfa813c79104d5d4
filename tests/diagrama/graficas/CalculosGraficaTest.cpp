// Cuentas sin dibujo de las gráficas del diagrama: rangos bajo la política, porciones del anillo y sus
// claves, textos de los valores, posiciones de las etiquetas de tiempo, límites de la barra de tiempo
// y filtro de series.

#include "Diagrama/Graficas/CalculosGrafica.h"
#include "Diagrama/Almacen/NotasGraficas.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Formulas/RangosDiagrama.h"
#include "Diagrama/Graficas/NotaGrafica.h"
#include "Diagrama/Graficas/PorcionesCircular.h"
#include "Vivo/GraficasVivas/NotasGraficasRepositorio.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace PorcionesCircular;
using Json = nlohmann::ordered_json;
using R = RangoGraficaDiagrama;

namespace {

const QDateTime t0(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC);

QList<PuntoGrafica> serie(std::initializer_list<std::pair<int, double>> puntos)
{
    QList<PuntoGrafica> r;
    for (const auto& [s, v] : puntos)
        r.append({t0.addSecs(s), v});
    return r;
}

std::shared_ptr<const ElementoGrafica> grafica(const Json& extra)
{
    Json e = {
        {"id", "g1"}, {"tipo", "grafica"}, {"marco", {{"x", 0}, {"y", 0}, {"ancho", 300}, {"alto", 200}}}};
    for (const auto& [k, v] : extra.items())
        e[k] = v;
    Json doc = {
        {"version", 1},
        {"pantallas", Json::array({{{"id", "p"}, {"nombre", "P"}, {"elementos", Json::array({e})}}})}};
    const Diagrama d = Diagrama::desdeJson(doc);
    return std::dynamic_pointer_cast<const ElementoGrafica>(d.pantallas().first().elementos().first());
}

Json fuente(const char* control, int parametro)
{
    return {{"controlUuid", control}, {"parametroId", parametro}, {"nombre", "Bomba"}};
}

} // namespace

TEST(RangosGrafica, CapadosALaPoliticaYLosQueSeOfrecen)
{
    struct Caso
    {
        std::optional<qint64> minutos;
        R pedido;
        R usado;
        int ofrecidos;
    };
    const Caso casos[] = {
        {std::nullopt, R::unMes, R::unMes, 6}, {1440, R::unMes, R::unDia, 4},
        {1440, R::unaSemana, R::unDia, 4},     {20160, R::unMes, R::unaSemana, 5},
        {180, R::unDia, R::tresHoras, 2},      {30, R::doceHoras, R::unaHora, 1},
        {43200, R::unMes, R::unMes, 6},        {10080, R::unaHora, R::unaHora, 5},
    };
    for (const auto& c : casos) {
        const PoliticaGraficas p(c.minutos);
        EXPECT_EQ(rangoPermitido(c.pedido, p), c.usado) << c.minutos.value_or(-1);
        EXPECT_EQ(CalculosGrafica::rangosPermitidos(p).size(), c.ofrecidos) << c.minutos.value_or(-1);
    }
    EXPECT_EQ(CalculosGrafica::rangosPermitidos(PoliticaGraficas(1440)),
              (QList<R>{R::unaHora, R::tresHoras, R::doceHoras, R::unDia}));
}

TEST(PorcionesCircular, MarchaYArranquesConTopeDe900Segundos)
{
    const QDateTime fin = t0.addSecs(7200);
    struct Caso
    {
        QList<PuntoGrafica> puntos;
        qint64 marchaS;
        int arranques;
    };
    const Caso casos[] = {
        // Siempre en marcha: cada intervalo, y el último hasta el fin, con tope de 900 s.
        {serie({{0, 1}, {600, 1}, {2400, 1}}), 600 + 900 + 900, 0},
        {serie({{0, 0}, {60, 1}, {120, 1}, {180, 0}, {240, 1}}), 60 + 60 + 900, 2},
        {serie({{0, 1}}), 900, 0},
        // 0,5 cuenta como en marcha; 0,4999 no.
        {serie({{0, 0.4999}, {60, 0.5}}), 900, 1},
        // Fuera de orden: el intervalo negativo no suma.
        {serie({{600, 1}, {0, 1}}), 900, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(tiempoEnMarcha(c.puntos, fin).count(), c.marchaS * 1000);
        EXPECT_EQ(contarArranques(c.puntos), c.arranques);
    }
}

TEST(PorcionesCircular, RepartoPorEstadosConTolerancia)
{
    const QDateTime fin = t0.addSecs(3600);
    const auto puntos = serie({{0, 2.0005}, {600, 2.002}, {1200, 1}, {1800, 1}, {2400, 2}});
    EXPECT_EQ(repartoEstados(MedidaCircular::arranques, puntos, {1, 2}, fin), (QList<double>{1, 1, 1}));
    const auto horas = repartoEstados(MedidaCircular::tiempoMarcha, puntos, {1, 2}, fin);
    ASSERT_EQ(horas.size(), 3);
    EXPECT_DOUBLE_EQ(horas[0], 1200.0 / 3600);
    EXPECT_DOUBLE_EQ(horas[1], 1500.0 / 3600);
    EXPECT_DOUBLE_EQ(horas[2], 600.0 / 3600);
}

TEST(PorcionesCircular, ClavesConElNumeroComoSeLeyoYNombres)
{
    const auto g = grafica({{"forma", "circular"},
                            {"reparto", "estados"},
                            {"series", Json::array({{{"fuente", fuente("c1", 7)}}})},
                            {"estadosCircular", Json::array({{{"valor", 2}, {"nombre", "Marcha"}},
                                                             {{"valor", 2.5}, {"nombre", "  "}},
                                                             {{"valor", 3.0}}})}});
    ASSERT_TRUE(g);
    EXPECT_EQ(clavesPorciones(*g),
              (QSet<QString>{u"estado:2"_s, u"estado:2.5"_s, u"estado:3.0"_s, u"otros"_s}));
    const QList<DatosSerie> datos = {{serie({{0, 2}, {60, 7}}), {}}};
    const auto p = porcionesCircular(*g, datos, t0.addSecs(3600), std::nullopt, t0);
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].clave, u"estado:2"_s);
    EXPECT_EQ(p[1].nombre, u"Valor 2.5"_s);
    EXPECT_EQ(p[2].nombre, u"Valor 3.0"_s);
    EXPECT_EQ(p[3].clave, u"otros"_s);
    EXPECT_EQ(p[3].nombre, u"Otros"_s);
    EXPECT_EQ(p[3].color, colorOtros);
    // Por series: "serie:" y la clave de la fuente, sin "otros"; una línea no tiene porciones.
    const auto s = grafica({{"forma", "circular"}, {"series", Json::array({{{"fuente", fuente("c1", 7)}}})}});
    EXPECT_EQ(clavesPorciones(*s), (QSet<QString>{u"serie:c1#7"_s}));
    EXPECT_TRUE(
        clavesPorciones(*grafica({{"series", Json::array({{{"fuente", fuente("c1", 7)}}})}})).isEmpty());
}

TEST(PorcionesCircular, RestoSoloConAlgoYMuestrasQueDanVuelta)
{
    const auto g = grafica({{"forma", "circular"},
                            {"reparto", "estados"},
                            {"compararAnterior", true},
                            {"series", Json::array({{{"fuente", fuente("c1", 7)}}})},
                            {"estadosCircular", Json::array({{{"valor", 1}}})}});
    // Sin puntos: todo 0 y sin resto.
    const QList<DatosSerie> vacios = {{{}, {}}};
    EXPECT_EQ(porcionesCircular(*g, vacios, t0, std::nullopt, t0).size(), 1);
    // Resto 0 ahora pero positivo antes: porción "otros" de valor 0.
    const QList<DatosSerie> antes = {{serie({{0, 1}, {60, 5}}), {}}};
    const auto p = porcionesCircular(*g, vacios, t0, antes, t0.addSecs(3600));
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[1].valor, 0);
    EXPECT_EQ(p[1].anterior, 1);
    // Siete series de muestra: la séptima vuelve al primer valor; el editor compara con las muestras.
    QList<Json> series;
    for (int i = 0; i < 7; ++i)
        series.push_back({{"fuente", fuente("c1", i + 1)}});
    const auto siete = grafica({{"forma", "circular"}, {"compararAnterior", true}, {"series", Json(series)}});
    const auto m = porcionesCircular(*siete, std::nullopt, t0, std::nullopt, t0);
    ASSERT_EQ(m.size(), 7);
    EXPECT_EQ(m[6].valor, 14);
    EXPECT_EQ(m[0].anterior, 11);
}

TEST(PorcionesCircular, TextosDeValoresTotalesYDiferencias)
{
    using M = MedidaCircular;
    EXPECT_EQ(textoCircular(M::tiempoMarcha, 0.5), u"30 min"_s);
    EXPECT_EQ(textoCircular(M::tiempoMarcha, 2.34), u"2.3 h"_s);
    EXPECT_EQ(textoCircular(M::tiempoMarcha, 12.4), u"12 h"_s);
    EXPECT_EQ(textoCircular(M::arranques, 3), u"3"_s);
    EXPECT_EQ(textoCircular(M::arranques, 2.5), u"3"_s);
    EXPECT_EQ(textoDiferencia(M::arranques, 5, 4.6, true), u"="_s);
    EXPECT_EQ(textoDiferencia(M::arranques, 5, 4.6, false), u"sin cambios"_s);
    EXPECT_EQ(textoDiferencia(M::tiempoMarcha, 1.001, 1, false), u"sin cambios"_s);
    EXPECT_EQ(textoDiferencia(M::arranques, 3, 7, false), u"▼ \u22124"_s);
    EXPECT_EQ(textoDiferencia(M::tiempoMarcha, 3, 1, true), u"▲ +2.0 h"_s);
    const auto porSeries = grafica({{"forma", "circular"}});
    EXPECT_EQ(etiquetaTotal(*porSeries, 1), u"arranque"_s);
    EXPECT_EQ(etiquetaTotal(*porSeries, 0), u"arranques"_s);
    const auto porEstados = grafica({{"forma", "circular"}, {"reparto", "estados"}});
    EXPECT_EQ(etiquetaTotal(*porEstados, 1.2), u"cambio"_s);
    EXPECT_EQ(etiquetaTotal(*porEstados, 2), u"cambios"_s);
    EXPECT_EQ(textoParte(0, 10), u"0 %"_s);
    EXPECT_EQ(textoParte(1, 0), u""_s);
}

TEST(LineasGrafica, EtiquetasDeTiempoParaUnaHoraUnDiaYUnaVentana)
{
    qputenv("TZ", "UTC");
    tzset();
    using namespace CalculosGrafica;
    const auto hora = [](int h, int m) { return xDe(QDateTime(QDate(2025, 3, 5), QTime(h, m), Qt::UTC)); };
    struct Caso
    {
        double desde, hasta;
        qint64 duracionRango;
        QStringList textos;
    };
    const qint64 h1 = 3'600'000, d1 = 86'400'000;
    const Caso casos[] = {
        {hora(9, 7), hora(10, 7), h1, {u"09:15"_s, u"09:30"_s, u"09:45"_s, u"10:00"_s}},
        // Un día de 09:07 a 09:07: cada 6 h desde la época.
        {hora(9, 7), hora(9, 7) + d1, d1, {u"12:00"_s, u"18:00"_s, u"00:00"_s, u"06:00"_s}},
        // Una semana acercada a dos horas sigue con "d/M".
        {hora(8, 0), hora(10, 0), 7 * d1, {u"5/3"_s, u"5/3"_s, u"5/3"_s}},
        // En los extremos exactos no hay etiqueta.
        {hora(9, 0), hora(10, 0), h1, {u"09:15"_s, u"09:30"_s, u"09:45"_s}},
    };
    for (const auto& c : casos) {
        QStringList textos;
        for (double x : marcas(c.desde, c.hasta, *intervaloTiempo(c.desde, c.hasta)))
            textos.append(CalculosGrafica::hora(x, c.duracionRango));
        EXPECT_EQ(textos, c.textos);
    }
    EXPECT_EQ(CalculosGrafica::hora(hora(0, 0) + d1, d1), u"00:00"_s);
    EXPECT_EQ(CalculosGrafica::hora(hora(0, 0), d1 + 1), u"5/3"_s);
}

TEST(LineasGrafica, LimitesVerticalesConMargen)
{
    using namespace CalculosGrafica;
    const QList<DatosSerie> datos = {{serie({{0, 10}, {60, 20}, {120, 100}}), {}}, {{}, {}}};
    auto l = limitesVerticales(datos, xDe(t0), xDe(t0.addSecs(60)));
    EXPECT_DOUBLE_EQ(l.minY, 8.5);
    EXPECT_DOUBLE_EQ(l.maxY, 21.5);
    // Ventana sin puntos: todos.
    l = limitesVerticales(datos, xDe(t0.addSecs(10)), xDe(t0.addSecs(20)));
    EXPECT_DOUBLE_EQ(l.minY, 10 - 13.5);
    // Valores iguales: ±1.
    l = limitesVerticales({{serie({{0, 5}, {60, 5.0005}}), {}}}, xDe(t0), xDe(t0.addSecs(60)));
    EXPECT_DOUBLE_EQ(l.minY, 4);
    EXPECT_DOUBLE_EQ(l.maxY, 6.0005);
}

TEST(BarraTiempo, LimitesDeLaVentana)
{
    using namespace CalculosGrafica;
    const double w = 500, tol = 0.992 * 22;
    // Un tirador no pasa al otro ni sale de la barra.
    EXPECT_EQ(mover(Tirador::inicio, 400, w, 0.2, 0.6), (std::pair{0.58, 0.6}));
    EXPECT_EQ(mover(Tirador::fin, 10, w, 0.2, 0.6), (std::pair{0.2, 0.22}));
    EXPECT_EQ(mover(Tirador::inicio, -50, w, 0.2, 0.6), (std::pair{0.0, 0.6}));
    EXPECT_EQ(mover(Tirador::fin, 900, w, 0.2, 0.6), (std::pair{0.2, 1.0}));
    EXPECT_FALSE(mover(Tirador::fin, 10, 0, 0.2, 0.6));
    // La ventana contra un extremo se para con su ancho.
    auto d = desplazar(480, w, 0.1, 0.4, 0.6);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->first, 0.8);
    EXPECT_DOUBLE_EQ(d->second, 1.0);
    d = desplazar(10, w, 0.1, 0.4, 0.6);
    EXPECT_DOUBLE_EQ(d->first, 0.0);
    EXPECT_DOUBLE_EQ(d->second, 0.2);
    // Dentro de la franja pero cerca de un tirador: el tirador.
    auto a = empezarArrastre(0.4 * w + 10, w, tol, 0.4, 0.6);
    EXPECT_FALSE(a.desplazando);
    EXPECT_EQ(a.tirador, Tirador::inicio);
    a = empezarArrastre(0.5 * w, w, tol, 0.4, 0.6);
    EXPECT_TRUE(a.desplazando);
    EXPECT_DOUBLE_EQ(a.agarre, 0.1);
    // Lejos de los dos, fuera de la franja: el más cercano.
    EXPECT_EQ(empezarArrastre(20, w, tol, 0.4, 0.6).tirador, Tirador::inicio);
    EXPECT_EQ(empezarArrastre(480, w, tol, 0.4, 0.6).tirador, Tirador::fin);
    // Con el rango entero no se arrastra la ventana: el tirador más cercano (empate, el de inicio).
    a = empezarArrastre(250, w, tol, 0, 1);
    EXPECT_FALSE(a.desplazando);
    EXPECT_EQ(a.tirador, Tirador::inicio);
    EXPECT_EQ(tiradorEn(0.5 * w, w, tol, 0.49, 0.51), Tirador::inicio);
    // Soltar con todo elegido no da tramo; si no, los instantes de la ventana.
    const QDateTime hasta = t0.addSecs(3600);
    EXPECT_FALSE(tramoDe(t0, hasta, 0, 1));
    const auto tramo = tramoDe(t0, hasta, 0.25, 0.5);
    ASSERT_TRUE(tramo);
    EXPECT_EQ(tramo->first, t0.addSecs(900));
    EXPECT_EQ(tramo->second, t0.addSecs(1800));
    EXPECT_EQ(fecha(t0, hasta, 0), t0.toLocalTime().toString(u"dd/MM HH:mm"_s));
    EXPECT_EQ(fecha(t0, hasta, 1), hasta.toLocalTime().toString(u"dd/MM HH:mm"_s));
}

TEST(FiltroSeries, AlternarNuncaDejaTodasElegidas)
{
    using namespace CalculosGrafica;
    QSet<int> s = alternar({}, 1, 3);
    EXPECT_EQ(s, (QSet<int>{1}));
    s = alternar(s, 2, 3);
    EXPECT_EQ(s, (QSet<int>{1, 2}));
    EXPECT_TRUE(alternar(s, 0, 3).isEmpty());
    EXPECT_EQ(alternar(s, 2, 3), (QSet<int>{1}));
    EXPECT_TRUE(alternar({1}, 1, 3).isEmpty());
    EXPECT_EQ(recortar({0, 2, 4}, 3), (QSet<int>{0, 2}));
    const QList<DatosSerie> datos = {{serie({{0, 1}}), u"°C"_s}, {serie({{0, 2}}), u"bar"_s}};
    const auto v = visibles(datos, {1});
    EXPECT_TRUE(v[0].puntos.isEmpty());
    EXPECT_EQ(v[0].unidad, u"°C"_s);
    EXPECT_EQ(v[1].puntos.size(), 1);
}

TEST(MuestraGrafica, UnaOndaPorSerieAlrededorDeSuNivel)
{
    const auto g =
        grafica({{"series", Json::array({{{"fuente", fuente("c1", 1)}}, {{"fuente", fuente("c1", 2)}}})}});
    const auto m = CalculosGrafica::muestra(*g, t0, t0.addSecs(3600));
    ASSERT_EQ(m.size(), 2);
    ASSERT_EQ(m[1].puntos.size(), 61);
    EXPECT_EQ(m[1].puntos[60].fecha, t0.addSecs(3600));
    EXPECT_NEAR(m[1].puntos[0].valor, 26 + 4 * std::sin(1.7) + 1.4 * std::sin(1.0), 1e-9);
}

TEST(NotasGraficas, NotasSinPorcionTrasPublicar)
{
    const Json doc = {
        {"version", 1},
        {"pantallas",
         Json::array(
             {{{"id", "p"},
               {"nombre", "P"},
               {"elementos", Json::array({{{"id", "ring"},
                                           {"tipo", "grafica"},
                                           {"forma", "circular"},
                                           {"reparto", "estados"},
                                           {"marco", {{"x", 0}, {"y", 0}, {"ancho", 10}, {"alto", 10}}},
                                           {"series", Json::array({{{"fuente", fuente("c1", 7)}}})},
                                           {"estadosCircular", Json::array({{{"valor", 1}}})}}})}}})}};
    const Diagrama d = Diagrama::desdeJson(doc);
    const Json filas = Json::array({{{"id", 1}, {"elemento_id", "ring"}, {"porcion", "estado:1"}},
                                    {{"id", 2}, {"elemento_id", "ring"}, {"porcion", "otros"}},
                                    {{"id", 3}, {"elemento_id", "ring"}, {"porcion", "serie:c1#7"}},
                                    {{"id", 4}, {"elemento_id", "otra"}, {"porcion", "otros"}},
                                    {{"id", 5}, {"elemento_id", "ring"}, {"porcion", nullptr}}});
    EXPECT_EQ(NotasGraficas::notasSinPorcion(filas, d), (QList<qint64>{3, 4}));
}

// Un id de nota que no cabe en 64 bits no se convierte (no estaría definido): la fila no es una nota.
TEST(NotasGraficas, UnIdFueraDeRangoNoEsUnaNota)
{
    const auto fila = [](Json id) {
        return Json{
            {"id", std::move(id)}, {"marca", "2026-01-02T03:04:05Z"}, {"creado_en", "2026-01-02T03:04:05Z"}};
    };
    EXPECT_EQ(NotaGrafica::fromFila(fila(7.9))->id, 7);
    EXPECT_EQ(NotaGrafica::fromFila(fila(-9.2e18))->id, qint64(-9200000000000000000));
    for (const Json& id :
         {Json(1e300), Json(9223372036854775808.0), Json(std::uint64_t(18446744073709551615u))})
        EXPECT_FALSE(NotaGrafica::fromFila(fila(id))) << id.dump();
}
