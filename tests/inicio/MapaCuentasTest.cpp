// Las cuentas del mapa sin widgets: Mercator de ida y vuelta, el zoom alrededor del puntero, la vista de
// partida, el ajuste de una caja, el globo dentro de la caja, el contador, el reparto de la fila de
// inicio y la agrupación.

#include "Main/Navegacion/Pestanas/Inicio/InicioController.h"
#include "Main/Navegacion/Pestanas/Inicio/InicioScreenResponsive.h"
#include "Main/Navegacion/Pestanas/Inicio/NavegacionMapa.h"

#include "Plataforma/Mapa/Agrupador.h"
#include "Plataforma/Mapa/Mercator.h"
#include "Plataforma/Mapa/PlantillaTeselas.h"
#include "Plataforma/Mapa/VistaMapa.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

// One row of the round-trip table: a position in degrees and the zoom at which it is projected and
// brought back.
struct CasoMercator
{
    double latitud;
    double longitud;
    double zoom;
};

class MercatorIdaVueltaTest : public ::testing::TestWithParam<CasoMercator>
{
};

TEST_P(MercatorIdaVueltaTest, DesproyectarDeProyectarDevuelveLaPosicion)
{
    const auto c = GetParam();
    const PosicionGeo p =
        Mercator::desproyectar(Mercator::proyectar({c.latitud, c.longitud}, c.zoom), c.zoom);
    EXPECT_NEAR(p.latitud, c.latitud, 1e-9);
    EXPECT_NEAR(p.longitud, c.longitud, 1e-9);
}

// Besides ordinary places, the rows cover both ends of the latitudes Web Mercator can show (about
// 85.05 degrees), longitudes next to the 180 degree seam, and whole and fractional zooms.
INSTANTIATE_TEST_SUITE_P(Tabla, MercatorIdaVueltaTest,
                         ::testing::Values(CasoMercator{39.645912, -3.187233, 4.5}, CasoMercator{0, 0, 0},
                                           CasoMercator{-33.8688, 151.2093, 17}, CasoMercator{85, -179.9, 3},
                                           CasoMercator{-85, 179.9, 11.25},
                                           CasoMercator{40.416775, -3.70379, 9}),
                         NombreCaso());

TEST(MercatorTest, ElMundoMide256Por2ElevadoAlZoomYElCentroEsLaMitad)
{
    EXPECT_DOUBLE_EQ(Mercator::tamanoMundo(0), 256);
    EXPECT_DOUBLE_EQ(Mercator::tamanoMundo(4.5), 256 * std::exp2(4.5));
    // At zoom 2 the world is 256 * 4 = 1024 px wide, so latitude and longitude 0 fall at 512.
    const QPointF c = Mercator::proyectar({0, 0}, 2);
    EXPECT_NEAR(c.x(), 512, 1e-9);
    EXPECT_NEAR(c.y(), 512, 1e-9);
    // El norte está arriba (y menor).
    EXPECT_LT(Mercator::proyectar({60, 0}, 2).y(), c.y());
}

TEST(MercatorTest, ElPuntoBajoElPunteroSigueBajoElTrasElZoom)
{
    const PosicionGeo centro{40, -3};
    // Distance in pixels from the view centre to the pointer. It stays the same on screen while
    // the scale grows by 2^1.5, so the centre has to move for the same place to remain under it.
    const QPointF d(120, -80);
    const PosicionGeo bajo = Mercator::desproyectar(Mercator::proyectar(centro, 6) + d, 6);
    const PosicionGeo nuevo = Mercator::centroAlrededor(centro, 6, 7.5, d);
    const PosicionGeo despues = Mercator::desproyectar(Mercator::proyectar(nuevo, 7.5) + d, 7.5);
    EXPECT_NEAR(despues.latitud, bajo.latitud, 1e-9);
    EXPECT_NEAR(despues.longitud, bajo.longitud, 1e-9);
}

// Box height in pixels and the starting zoom expected for it.
struct CasoVista
{
    double alto;
    double zoom;
};

class VistaPorDefectoTest : public ::testing::TestWithParam<CasoVista>
{
};

TEST_P(VistaPorDefectoTest, SinInstalacionesElCentroDeEspanaConZoomSegunElAlto)
{
    const VistaGeo v = NavegacionMapa::vistaInicial(std::nullopt, QSizeF(900, GetParam().alto));
    EXPECT_DOUBLE_EQ(v.centro.latitud, 39.645912);
    EXPECT_DOUBLE_EQ(v.centro.longitud, -3.187233);
    EXPECT_NEAR(v.zoom, GetParam().zoom, 1e-12);
}

// The rows fit a straight line from 4.5 at 140 px to 6 at 550 px, held flat outside: 345 px is
// halfway, so 4.5 + 1.5 * 205 / 410 = 5.25.
INSTANTIATE_TEST_SUITE_P(Tabla, VistaPorDefectoTest,
                         ::testing::Values(CasoVista{100, 4.5}, CasoVista{140, 4.5}, CasoVista{345, 5.25},
                                           CasoVista{550, 6}, CasoVista{900, 6}),
                         NombreCaso());

TEST(VistaInicialTest, LasInstalacionesCabenCon40PxDeRellenoYZoomDe11ComoMucho)
{
    // The order is south, west, north, east.
    const LimitesGeo l{36.72, -4.42, 40.42, -0.38};
    const QSizeF caja(800, 400);
    const VistaGeo v = NavegacionMapa::vistaInicial(l, caja);
    const QPointF c = Mercator::proyectar(v.centro, v.zoom);
    for (const PosicionGeo p : {PosicionGeo{l.sur, l.oeste}, PosicionGeo{l.norte, l.este}}) {
        // Offset from the projected centre plus half the box gives the place inside the box, which
        // must keep 40 px to each edge: 40 to 760 across and 40 to 360 down.
        const QPointF d = Mercator::proyectar(p, v.zoom) - c + QPointF(400, 200);
        EXPECT_GE(d.x(), 40 - 1e-6);
        EXPECT_LE(d.x(), 760 + 1e-6);
        EXPECT_GE(d.y(), 40 - 1e-6);
        EXPECT_LE(d.y(), 360 + 1e-6);
    }
    // A single position has no extent and would fit at any zoom, so the cap of 11 decides. Without
    // positions there are no limits at all.
    const auto una = LimitesGeo::de({{40.41, -3.70}});
    ASSERT_TRUE(una);
    EXPECT_DOUBLE_EQ(NavegacionMapa::vistaInicial(una, caja).zoom, 11);
    EXPECT_FALSE(LimitesGeo::de({}));
}

TEST(PasoRuedaTest, UnaMuescaDe100Son0Coma6YEnLosLimitesNoHayPaso)
{
    const VistaGeo base{{40, -3}, 10};
    const auto paso = NavegacionMapa::pasoRueda(base, 100, {});
    ASSERT_TRUE(paso);
    // Positive turns zoom out: 100 units take off 0.6.
    EXPECT_NEAR(paso->zoom, 9.4, 1e-12);
    // Already at 17 and zooming in, or at 3 and zooming out, there is no step rather than one of
    // size zero.
    EXPECT_FALSE(NavegacionMapa::pasoRueda({{40, -3}, 17}, -100, {}));
    EXPECT_FALSE(NavegacionMapa::pasoRueda({{40, -3}, 3}, 100, {}));
    // Desde cada meta: tres muescas bajan 1.8.
    VistaGeo v = base;
    // Each notch starts from the goal of the one before, so the steps add up: 10 - 3 * 0.6 = 8.2.
    // The optional can be read directly because the zoom stays well above 3.
    for (int i = 0; i < 3; ++i)
        v = *NavegacionMapa::pasoRueda(v, 100, QPointF(50, 20));
    EXPECT_NEAR(v.zoom, 8.2, 1e-12);
}

// Place of the pin measured from the box centre, and the shift that brings its balloon back
// inside.
struct CasoGlobo
{
    QPointF relativo;
    QPointF ajuste;
};

class AjusteGloboTest : public ::testing::TestWithParam<CasoGlobo>
{
};

TEST_P(AjusteGloboTest, ElGloboQuedaA24PxDeCadaBorde)
{
    // Caja de 800 × 480: escala 1, globo de 75 px a cada lado y de 44 a 126 px sobre la chincheta.
    const QPointF a = NavegacionMapa::ajusteGlobo(GetParam().relativo, QSizeF(800, 480));
    EXPECT_NEAR(a.x(), GetParam().ajuste.x(), 1e-9);
    EXPECT_NEAR(a.y(), GetParam().ajuste.y(), 1e-9);
}

// Half the box less the margin leaves 376 px sideways and 216 px up and down. At x = 390 the
// balloon reaches 465, so it moves -89. At y = -200 its top is at -326, so it moves 110. At y =
// 261 its lower edge is at 217, so it moves -1.
INSTANTIATE_TEST_SUITE_P(Tabla, AjusteGloboTest,
                         ::testing::Values(CasoGlobo{{0, 0}, {0, 0}}, CasoGlobo{{390, 0}, {-89, 0}},
                                           CasoGlobo{{-390, 0}, {89, 0}}, CasoGlobo{{0, -200}, {0, 110}},
                                           CasoGlobo{{0, 261}, {0, -1}}),
                         NombreCaso());

TEST(ContadorTest, UnaInstalacionEnSingularYElRestoEnPlural)
{
    EXPECT_EQ(NavegacionMapa::textoContador(0), u"0 instalaciones"_s);
    EXPECT_EQ(NavegacionMapa::textoContador(1), u"1 instalación"_s);
    EXPECT_EQ(NavegacionMapa::textoContador(12), u"12 instalaciones"_s);
}

TEST(PlantillaTeselasTest, SustituyeZXYPideAltaResolucionYRepartePorSubdominios)
{
    const PlantillaTeselas p(u"https://{s}.mapa.test/rastertiles/voyager/{z}/{x}/{y}{r}.png?key=K"_s);
    // Both addresses agree with picking from a to d by (x + y) modulo 4: 15 + 12 = 27 leaves 3,
    // which is d, and 16 + 12 = 28 leaves 0, which is a.
    EXPECT_EQ(p.url(5, 15, 12), u"https://d.mapa.test/rastertiles/voyager/5/15/12@2x.png?key=K"_s);
    EXPECT_EQ(p.url(5, 16, 12), u"https://a.mapa.test/rastertiles/voyager/5/16/12@2x.png?key=K"_s);
}

TEST(TeselasVisiblesTest, LaVistaYUnaTeselaDeMargenEnCadaLado)
{
    // A zoom 2 exacto, una vista de 256 × 256 centrada en (0, 0) cubre las teselas 1..2 × 1..2.
    const auto sin = VistaMapa::teselasVisibles({0, 0}, 2, QSizeF(256, 256), 0);
    EXPECT_EQ(sin.size(), 4u);
    // One more tile on each side turns 2 × 2 into 4 × 4, which is exactly the whole world at zoom
    // 2, so none is cut off yet.
    const auto con = VistaMapa::teselasVisibles({0, 0}, 2, QSizeF(256, 256), 1);
    EXPECT_EQ(con.size(), 16u);
    for (const auto& t : con)
        EXPECT_EQ(t.z, 2);
    // Zoom 4.4 usa teselas de zoom 4; no sale del mundo.
    for (const auto& t : VistaMapa::teselasVisibles({80, 179}, 4.4, QSizeF(600, 400)))
        EXPECT_TRUE(t.z == 4 && t.x >= 0 && t.x < 16 && t.y >= 0 && t.y < 16);
}

// Requested fraction, whether the layout is narrow, and the fraction that comes out.
struct CasoFraccion
{
    double entrada;
    bool angosto;
    double salida;
};

class FraccionBienvenidaTest : public ::testing::TestWithParam<CasoFraccion>
{
};

TEST_P(FraccionBienvenidaTest, SeLimita)
{
    EXPECT_DOUBLE_EQ(InicioController::limitarFraccionBienvenida(GetParam().entrada, GetParam().angosto),
                     GetParam().salida);
}

// In the wide layout a small fraction collapses to 0 (0.1) or is raised to 0.4 (0.2 and 0.3), so
// nothing stays in between. In the narrow one 0.1 is kept and only the lower bound of 0 shows.
INSTANTIATE_TEST_SUITE_P(Tabla, FraccionBienvenidaTest,
                         ::testing::Values(CasoFraccion{0.1, false, 0}, CasoFraccion{0.3, false, 0.4},
                                           CasoFraccion{1.5, false, 1}, CasoFraccion{0.2, false, 0.4},
                                           CasoFraccion{0.7, false, 0.7}, CasoFraccion{0.1, true, 0.1},
                                           CasoFraccion{-1, true, 0}),
                         NombreCaso());

TEST(FilaInicioTest, AltoDeFilaVisibilidadYFrenoHacia08)
{
    // The row height is held between 110 and 150, whatever the input.
    EXPECT_DOUBLE_EQ(InicioScreenResponsive::altoFila(380), 110);
    EXPECT_DOUBLE_EQ(InicioScreenResponsive::altoFila(200), 110);
    EXPECT_DOUBLE_EQ(InicioScreenResponsive::altoFila(900), 150);
    // The carousel switches from hidden to shown between 0.25 and 0.30.
    EXPECT_DOUBLE_EQ(InicioScreenResponsive::visibilidadCarrusel(0.25), 0);
    EXPECT_DOUBLE_EQ(InicioScreenResponsive::visibilidadCarrusel(0.30), 1);
    EXPECT_DOUBLE_EQ(InicioScreenResponsive::amortiguar(0.1, 0.5), 0.1);
    // At 0.8 a forward step keeps a fifth of its size, 0.1 to 0.02, while a backward step passes
    // whole so that the way back is not slowed.
    EXPECT_NEAR(InicioScreenResponsive::amortiguar(0.1, 0.8), 0.02, 1e-12);
    EXPECT_DOUBLE_EQ(InicioScreenResponsive::amortiguar(-0.1, 0.8), -0.1);
}

TEST(AgrupadorTest, LosCercanosSeAgrupanYLosLejanosNoYCadaGrupoSabeSusHojas)
{
    // Dos en Madrid a unos metros, uno en Valencia.
    Agrupador a(30, 3, 17);
    a.indexar({{40.4168, -3.7038}, {40.4170, -3.7040}, {39.4699, -0.3763}});
    std::vector<int> visibles;
    // The rectangle is in world units, where 0 to 1 spans the whole map at any zoom. Each query
    // replaces what the vector held.
    a.consultar(QRectF(0, 0, 1, 1), 5, visibles);
    int grupos = 0;
    int sueltos = 0;
    for (int i : visibles) {
        if (a.nodo(i).total == 2) {
            ++grupos;
            // Leaves are positions in the indexed list, here the two points in Madrid.
            EXPECT_EQ(a.hojas(i), (std::vector<int>{0, 1}));
        } else {
            ++sueltos;
        }
    }
    EXPECT_EQ(grupos, 1);
    EXPECT_EQ(sueltos, 1);
    // One level above the maximum of 17 nothing is grouped, so the points come out one by one.
    a.consultar(QRectF(0, 0, 1, 1), 18, visibles);
    EXPECT_EQ(visibles.size(), 3u);
    // A zoom 3 todo cae en uno.
    a.consultar(QRectF(0, 0, 1, 1), 3, visibles);
    ASSERT_EQ(visibles.size(), 1u);
    EXPECT_EQ(a.nodo(visibles[0]).total, 3);
}

TEST(AgrupadorTest, LaConsultaSoloDaLoQueCaeEnElRectangulo)
{
    Agrupador a(30, 3, 17);
    a.indexar({{40.4168, -3.7038}, {-33.86, 151.2}});
    std::vector<int> visibles;
    // At zoom 0 the world measures 256 px, so dividing by 256 gives the 0 to 1 units the query
    // expects.
    const QPointF madrid = Mercator::proyectar({40.4168, -3.7038}, 0) / 256;
    a.consultar(QRectF(madrid - QPointF(0.01, 0.01), QSizeF(0.02, 0.02)), 12, visibles);
    ASSERT_EQ(visibles.size(), 1u);
    // For a loose point the id is its index in the input.
    EXPECT_EQ(a.nodo(visibles[0]).id, 0);
}

namespace AgrupadorReferencia {

// Reference node: centre in world units, number of points it gathers and their indices.
struct Nodo
{
    double x;
    double y;
    int total;
    std::vector<int> hojas;
};

// La agrupación voraz contada a mano, nivel a nivel y par a par: en cada zoom, en el orden del nivel de
// encima, cada nodo libre se queda con los libres a 30 px o menos (sumados en ese orden).
std::vector<std::vector<Nodo>> niveles(const std::vector<PosicionGeo>& posiciones, int zoomMin, int zoomMax)
{
    // Indexed by zoom. The extra place at zoomMax + 1 holds the raw points, and the places below
    // zoomMin stay empty. The outer vector has its full size from the start, so the reference to
    // the level above stays valid while the current one is filled.
    std::vector<std::vector<Nodo>> resultado(size_t(zoomMax + 2));
    for (size_t i = 0; i < posiciones.size(); ++i) {
        const QPointF p = Mercator::proyectar(posiciones[i], 0) / Mercator::ladoTesela;
        resultado[size_t(zoomMax) + 1].push_back({p.x(), p.y(), 1, {int(i)}});
    }
    // Goes from the closest zoom outwards, because each level groups the nodes of the one above,
    // not the points again.
    for (int z = zoomMax; z >= zoomMin; --z) {
        const auto& arriba = resultado[size_t(z) + 1];
        // The 30 px become world units, so the radius doubles with each zoom level less.
        const double r = 30 / Mercator::tamanoMundo(z);
        std::vector<char> visto(arriba.size(), 0);
        for (size_t i = 0; i < arriba.size(); ++i) {
            if (visto[i])
                continue;
            visto[i] = 1;
            Nodo nuevo = arriba[i];
            // Sums are weighted by the points in each node, so a group of 3 pulls the centre three
            // times as much as a lone point.
            double sx = nuevo.x * nuevo.total;
            double sy = nuevo.y * nuevo.total;
            for (size_t j = 0; j < arriba.size(); ++j) {
                // Distance is taken from the seed's own place, not from the growing centre, so
                // absorbing a node never extends the reach.
                const double dx = arriba[j].x - arriba[i].x;
                const double dy = arriba[j].y - arriba[i].y;
                // Exactly 30 px still counts as near. Nodes before the seed are already taken, so
                // starting from 0 changes nothing.
                if (visto[j] || dx * dx + dy * dy > r * r)
                    continue;
                visto[j] = 1;
                sx += arriba[j].x * arriba[j].total;
                sy += arriba[j].y * arriba[j].total;
                nuevo.total += arriba[j].total;
                nuevo.hojas.insert(nuevo.hojas.end(), arriba[j].hojas.begin(), arriba[j].hojas.end());
            }
            // A node that absorbed nothing keeps its coordinates untouched; multiplying and
            // dividing them could change the last bit and break the exact comparison.
            if (nuevo.total > arriba[i].total) {
                nuevo.x = sx / nuevo.total;
                nuevo.y = sy / nuevo.total;
            }
            // Sorted so that leaves can be compared whatever the order in which they were
            // gathered.
            std::sort(nuevo.hojas.begin(), nuevo.hojas.end());
            resultado[size_t(z)].push_back(std::move(nuevo));
        }
    }
    return resultado;
}

} // namespace AgrupadorReferencia

TEST(AgrupadorTest, DaLosMismosGruposQueLaCuentaParAParEnCadaNivel)
{
    // Núcleos apretados (con puntos repetidos), núcleos sueltos y puntos al azar, como una cartera real.
    std::mt19937 azar(7);
    std::vector<PosicionGeo> puntos;
    std::uniform_real_distribution<double> lat(36.0, 43.7);
    std::uniform_real_distribution<double> lon(-9.3, 3.3);
    for (int c = 0; c < 12; ++c) {
        const PosicionGeo centro{lat(azar), lon(azar)};
        // The spread rotates through 0.0005, 0.05 and 0.4 degrees, so groups form at very
        // different zooms.
        std::normal_distribution<double> nucleo(0, c % 3 == 0 ? 0.0005 : c % 3 == 1 ? 0.05 : 0.4);
        for (int i = 0; i < 120; ++i)
            puntos.push_back({centro.latitud + nucleo(azar), centro.longitud + nucleo(azar)});
        // Two identical points per core, which sit at distance 0 and can only part at the
        // ungrouped level 18.
        puntos.push_back(centro);
        puntos.push_back(centro);
    }
    for (int i = 0; i < 300; ++i)
        puntos.push_back({lat(azar), lon(azar)});
    // Grouping depends on the input order, so the cores are mixed rather than handed over one
    // after another.
    std::shuffle(puntos.begin(), puntos.end(), azar);

    Agrupador a(30, 3, 17);
    a.indexar(puntos);
    const auto referencia = AgrupadorReferencia::niveles(puntos, 3, 17);
    // Level 18 is included to compare the ungrouped points too.
    for (int z = 3; z <= 18; ++z) {
        SCOPED_TRACE(z);
        std::vector<int> visibles;
        // Larger than the world on all sides, so the query leaves no node out.
        a.consultar(QRectF(-1, -1, 3, 3), z, visibles);
        std::vector<std::tuple<std::vector<int>, double, double>> nuestros;
        for (int i : visibles)
            nuestros.emplace_back(a.hojas(i), a.nodo(i).x, a.nodo(i).y);
        std::vector<std::tuple<std::vector<int>, double, double>> esperados;
        for (const auto& n : referencia[size_t(z)])
            esperados.emplace_back(n.hojas, n.x, n.y);
        // Both lists are sorted because a query promises no order. Each point belongs to one node
        // per level, so the leaves alone settle the order.
        std::sort(nuestros.begin(), nuestros.end());
        std::sort(esperados.begin(), esperados.end());
        ASSERT_EQ(nuestros.size(), esperados.size());
        // Coordinates are compared bit for bit, so the sums must be made in the same order as in
        // the reference.
        EXPECT_EQ(nuestros, esperados);
    }
    // Una vista pequeña da justo los del nivel cuyo centro cae dentro.
    const QRectF vista(0.49, 0.38, 0.02, 0.02);
    std::vector<int> visibles;
    a.consultar(vista, 9, visibles);
    size_t dentro = 0;
    for (const auto& n : referencia[9])
        dentro += vista.contains(n.x, n.y) ? 1 : 0;
    EXPECT_EQ(visibles.size(), dentro);
    // Makes sure the small view is not empty, since 0 equal to 0 would prove nothing.
    EXPECT_GT(dentro, 0u);
}

TEST(AgrupadorTest, UnPuntoSinVecinosCercaDeUnGrupoPosteriorEsSemillaAntesQueEl)
{
    // A 10, radio R: B y C (a 0,48 R) se juntan en 11 en un grupo a 0,99 R de A, que no tiene ningún
    // punto a R o menos; E queda a R del grupo pero no de A. A va antes en el orden: se queda el grupo.
    const double radio = 30 / Mercator::tamanoMundo(10);
    const QPointF origen(0.49, 0.38);
    // Takes a place in multiples of the radius at zoom 10 and returns the position there, going
    // through pixels at zoom 0.
    const auto en = [&](double x, double y) {
        return Mercator::desproyectar((origen + QPointF(x, y) * radio) * Mercator::ladoTesela, 0);
    };
    Agrupador a(30, 3, 17);
    // B and C lie 1.02 radii from A, just out of reach, but their shared centre lies at 0.99. E is
    // 0.91 from that centre and 1.9 from A.
    a.indexar({en(0, 0), en(0.99, 0.24), en(0.99, -0.24), en(1.9, 0)});
    std::vector<int> visibles;
    a.consultar(QRectF(0, 0, 1, 1), 11, visibles);
    // At zoom 11 the radius is half, 0.5, so only B and C join, 0.48 apart.
    EXPECT_EQ(visibles.size(), 3u);
    a.consultar(QRectF(0, 0, 1, 1), 10, visibles);
    std::vector<std::vector<int>> grupos;
    for (int i : visibles)
        grupos.push_back(a.hojas(i));
    std::sort(grupos.begin(), grupos.end());
    // With A as seed the group is taken and E stays alone. Had the group gone first, it would have
    // reached both A and E and left a single node.
    EXPECT_EQ(grupos, (std::vector<std::vector<int>>{{0, 1, 2}, {3}}));
}

TEST(AbanicoTest, HastaOchoEnUnCirculoDe40YDesdeNueveEnEspiralSinPisarse)
{
    for (int total : {1, 2, 8}) {
        const auto v = NavegacionMapa::posicionesAbanico(total);
        ASSERT_EQ(v.size(), size_t(total));
        for (const QPointF& p : v)
            EXPECT_NEAR(std::hypot(p.x(), p.y()), 40, 1e-9);
    }
    // El primero arriba.
    EXPECT_NEAR(NavegacionMapa::posicionesAbanico(3)[0].y(), -40, 1e-9);
    // From nine on the radius may not shrink from one position to the next, any two stay at least
    // 25 px apart, and the last lies outside the circle of 40.
    for (int total : {9, 30}) {
        const auto v = NavegacionMapa::posicionesAbanico(total);
        ASSERT_EQ(v.size(), size_t(total));
        double radio = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const double r = std::hypot(v[i].x(), v[i].y());
            EXPECT_GE(r, radio);
            radio = r;
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(std::hypot(v[i].x() - v[j].x(), v[i].y() - v[j].y()), 25) << i << " " << j;
        }
        EXPECT_GT(radio, 40);
    }
    EXPECT_TRUE(NavegacionMapa::posicionesAbanico(0).empty());
}

TEST(AbanicoTest, LaEnvolventeDejaSoloLasEsquinas)
{
    const auto h =
        NavegacionMapa::envolvente({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 0}, {0, 0}, {1, 2.5}});
    std::vector<QPointF> ordenados = h;
    // Sorted by x and then y, so the check does not depend on the corner where the outline starts
    // or on its direction.
    std::sort(ordenados.begin(), ordenados.end(), [](const QPointF& a, const QPointF& b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    });
    EXPECT_EQ(ordenados, (std::vector<QPointF>{{0, 0}, {0, 2}, {1, 2.5}, {2, 0}, {2, 2}}));
    // Without area the outline shrinks: equal points leave one, and points in a line leave their
    // two ends.
    EXPECT_EQ(NavegacionMapa::envolvente({{1, 1}, {1, 1}}).size(), 1u);
    EXPECT_EQ(NavegacionMapa::envolvente({{0, 0}, {1, 1}, {2, 2}}).size(), 2u);
}
