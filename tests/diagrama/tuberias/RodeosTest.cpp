// Rodeos en rejilla: los ejemplos con sus puntos y costes exactos, la salida de una caja larga, la
// rejilla demasiado grande, la memoria (claves a un decimal, vaciado pasadas 600) y el montículo.

#include "ApoyoTuberias.h"

#include "Diagrama/Tuberias/Monticulo.h"
#include "Diagrama/Tuberias/PrimitivasRuta.h"
#include "Diagrama/Tuberias/Rodeos.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using ApoyoTuberias::coste;

const QList<QRectF> unaCaja{QRectF(QPointF(180, -50), QPointF(220, 50))};

class Rodeos : public ::testing::Test
{
protected:
    void SetUp() override { vaciarCacheRodeos(); }
};

struct CasoRodeo
{
    const char* nombre;
    std::optional<QPointF> dirInicio, dirFin;
    QList<QPointF> rodeo;
    double coste;
};

class RodeoDeUnaCaja : public Rodeos, public ::testing::WithParamInterface<CasoRodeo>
{
};

TEST_P(RodeoDeUnaCaja, PuntosYCoste)
{
    const auto& c = GetParam();
    const QPointF p(0, 0), q(400, 0);
    const auto rodeo = rodear(p, q, c.dirInicio, c.dirFin, unaCaja);
    ASSERT_TRUE(rodeo);
    EXPECT_EQ(*rodeo, c.rodeo);
    // Coste del camino de rejilla: de la salida de p a la de q.
    QList<QPointF> camino = *rodeo;
    if (!c.dirInicio)
        camino.prepend(p);
    if (!c.dirFin)
        camino.append(q);
    EXPECT_DOUBLE_EQ(coste(camino, c.dirInicio, c.dirFin), c.coste);
}

INSTANTIATE_TEST_SUITE_P(
    Ejemplos, RodeoDeUnaCaja,
    ::testing::Values(
        // Libres: se baja enseguida y se pasa por debajo; por arriba cuesta lo mismo y pierde por el orden.
        CasoRodeo{"ExtremosLibres", std::nullopt, std::nullopt, {{0, 74}, {400, 74}}, 688},
        CasoRodeo{"DerechaYFinArriba",
                  QPointF(1, 0),
                  QPointF(0, -1),
                  {{28, 0}, {156, 0}, {156, -74}, {400, -74}, {400, -28}},
                  702},
        CasoRodeo{"AmbosAbajo", QPointF(0, 1), QPointF(0, 1), {{0, 28}, {0, 74}, {400, 74}, {400, 28}}, 632}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Rodeos, RejillaDeLaCaja)
{
    // Columnas 0, 156, 200, 244, 400 y filas -74, 0, 74: el camino libre sigue los bordes ensanchados.
    const std::vector<double> columnas{0, 156, 200, 244, 400};
    const std::vector<double> filas{-74, 0, 74};
    const auto camino =
        caminoEnRejilla(columnas, filas, {Caja{156, -74, 244, 74}}, QPointF(0, 0), QPointF(400, 0), {}, {});
    ASSERT_TRUE(camino);
    EXPECT_EQ(*camino, QList<QPointF>({{0, 0}, {0, 74}, {400, 74}, {400, 0}}));
    // Cerrado por completo: nada.
    EXPECT_FALSE(caminoEnRejilla(columnas, filas, {Caja{100, -100, 300, 100}}, QPointF(0, 0), QPointF(400, 0),
                                 {}, {}));
}

TEST_F(Rodeos, SalidaAtascadaDejaFueraSuCaja)
{
    // La caja se alarga 500 en la dirección de salida: tras 60 pasos la salida queda a 388 y esa caja
    // no entra en la búsqueda.
    const auto rodeo = rodear(QPointF(0, 0), QPointF(800, 0), QPointF(1, 0), std::nullopt,
                              {QRectF(QPointF(10, -20), QPointF(510, 20))});
    ASSERT_TRUE(rodeo);
    EXPECT_EQ(*rodeo, QList<QPointF>({{388, 0}}));
}

TEST_F(Rodeos, SalidaContraLaMetaPagaLosCodos)
{
    // Sale 28 hacia la izquierda y da la vuelta en la salida con dos codos (140): más barato que
    // bajar y rodear la caja de abajo.
    const auto rodeo = rodear(QPointF(0, 0), QPointF(400, 0), QPointF(-1, 0), std::nullopt,
                              {QRectF(QPointF(180, 100), QPointF(220, 140))});
    ASSERT_TRUE(rodeo);
    EXPECT_EQ(*rodeo, QList<QPointF>({{-28, 0}}));
    // Con la vuelta cerrada por una caja en la fila de salida, baja y rodea.
    const auto cerrado = rodear(QPointF(0, 0), QPointF(400, 0), QPointF(-1, 0), std::nullopt,
                                {QRectF(QPointF(60, -10), QPointF(100, 10))});
    ASSERT_TRUE(cerrado);
    ASSERT_GE(cerrado->size(), 2);
    EXPECT_EQ(cerrado->first(), QPointF(-28, 0));
    EXPECT_EQ((*cerrado)[1].x(), -28);
}

TEST_F(Rodeos, SinCajasNiDireccionesNoHaceFalta)
{
    EXPECT_FALSE(rodear(QPointF(0, 0), QPointF(400, 100), std::nullopt, std::nullopt, QList<QRectF>()));
    EXPECT_EQ(entradasCacheRodeos(), 0u);
    // Lejos del área (300 alrededor del tramo) una caja no cuenta.
    EXPECT_FALSE(
        rodear(QPointF(0, 0), QPointF(400, 100), std::nullopt, std::nullopt, {QRectF(1000, 1000, 10, 10)}));
    EXPECT_EQ(entradasCacheRodeos(), 0u);
}

TEST_F(Rodeos, RejillaDemasiadoGrandeSeRechaza)
{
    // 100 cajas en diagonal dan 203 columnas y 203 filas: más de 30000 nodos.
    QList<QRectF> muchas;
    for (int i = 0; i < 100; ++i)
        muchas.append(QRectF(100 + 3 * i, 50 + 3 * i, 1, 1));
    const auto antes = busquedasEnRejilla();
    EXPECT_FALSE(rodear(QPointF(0, 0), QPointF(500, 500), std::nullopt, std::nullopt, muchas));
    EXPECT_EQ(busquedasEnRejilla(), antes);
    // El rechazo se recuerda.
    EXPECT_EQ(entradasCacheRodeos(), 1u);
}

TEST_F(Rodeos, MemoriaAUnDecimalYVaciadoPasadas600)
{
    const auto antes = busquedasEnRejilla();
    const auto primera = rodear(QPointF(0.01, 0), QPointF(400, 0), std::nullopt, std::nullopt, unaCaja);
    EXPECT_EQ(busquedasEnRejilla(), antes + 1);
    // Igual a un decimal: misma entrada, sin buscar otra vez.
    const auto segunda = rodear(QPointF(0.04, 0), QPointF(400, 0), std::nullopt, std::nullopt, unaCaja);
    EXPECT_EQ(busquedasEnRejilla(), antes + 1);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(entradasCacheRodeos(), 1u);

    for (int i = 1; entradasCacheRodeos() < 600; ++i)
        (void)rodear(QPointF(0, i), QPointF(400, 0), std::nullopt, std::nullopt, unaCaja);
    EXPECT_EQ(entradasCacheRodeos(), 600u);
    (void)rodear(QPointF(0, -1), QPointF(400, 0), std::nullopt, std::nullopt, unaCaja);
    EXPECT_EQ(entradasCacheRodeos(), 601u);
    (void)rodear(QPointF(0, -2), QPointF(400, 0), std::nullopt, std::nullopt, unaCaja);
    EXPECT_EQ(entradasCacheRodeos(), 1u);
}

// Un tramo ya buscado cuyas cajas cambian: si lo que cambia queda fuera de lo que la búsqueda miró
// (los nodos expandidos y sus vecinos) no se busca otra vez; en todo caso la respuesta es la de una
// búsqueda nueva con la memoria vacía.
struct CasoCambio
{
    const char* nombre;
    QRectF antes, despues;
    bool busca;
    bool cambia;
};

class CambioDeUnaCaja : public Rodeos, public ::testing::WithParamInterface<CasoCambio>
{
};

TEST_P(CambioDeUnaCaja, MismaRespuestaQueBuscarDeNuevo)
{
    const auto& c = GetParam();
    const QPointF p(0, 0), q(400, 0);
    // La caja fija de la derecha cierra la ventana de la búsqueda por ese lado.
    const QList<QRectF> fijas{unaCaja.first(), QRectF(QPointF(600, -40), QPointF(620, 40))};
    const auto primera = rodear(p, q, QPointF(1, 0), std::nullopt, fijas + QList<QRectF>{c.antes});
    const auto antes = busquedasEnRejilla();
    const auto segunda = rodear(p, q, QPointF(1, 0), std::nullopt, fijas + QList<QRectF>{c.despues});
    EXPECT_EQ(busquedasEnRejilla() - antes, c.busca ? 1u : 0u);
    EXPECT_EQ(primera != segunda, c.cambia);
    vaciarCacheRodeos();
    EXPECT_EQ(segunda, rodear(p, q, QPointF(1, 0), std::nullopt, fijas + QList<QRectF>{c.despues}));
    ASSERT_TRUE(primera);
    ASSERT_TRUE(segunda);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CambioDeUnaCaja,
    ::testing::Values(
        // Abajo a la derecha, más allá de la caja fija: ni sus bordes ni su interior entran en la ventana.
        CasoCambio{"LejosNoBusca", QRectF(660, 240, 20, 20), QRectF(664, 240, 20, 20), false, false},
        // Encima del tramo: sus bordes verticales cortan las filas que la búsqueda recorrió.
        CasoCambio{"SusBordesCortanLaVentana", QRectF(300, -200, 20, 20), QRectF(304, -200, 20, 20), true,
                   false},
        // Llega desde fuera del área hasta el camino de debajo de la caja: el rodeo pasa por encima.
        CasoCambio{"TapaElCamino", QRectF(300, 400, 20, 20), QRectF(300, 90, 20, 20), true, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Una caja arrastrada paso a paso junto a un tramo que no se mueve, con la memoria viva entre pasos (la
// búsqueda parte entonces del camino anterior): cada respuesta es la de una búsqueda con la memoria
// vacía, también donde dos rodeos empatan y cuando la caja cruza el camino o lo roza.
struct CasoArrastre
{
    const char* nombre;
    QPointF p, q;
    std::optional<QPointF> dirInicio, dirFin;
    QList<QRectF> fijas;
    QRectF movida;
    QPointF paso;
    int pasos;
    bool cambiaElRodeo;
};

class ArrastreJuntoAUnTramo : public Rodeos, public ::testing::WithParamInterface<CasoArrastre>
{
};

TEST_P(ArrastreJuntoAUnTramo, CadaPasoComoBuscarDeNuevo)
{
    const auto& c = GetParam();
    const auto cajas = [&](int k) { return c.fijas + QList<QRectF>{c.movida.translated(c.paso * k)}; };
    std::vector<std::optional<QList<QPointF>>> vivas;
    for (int k = 0; k < c.pasos; ++k)
        vivas.push_back(rodear(c.p, c.q, c.dirInicio, c.dirFin, cajas(k)));
    bool cambia = false;
    for (int k = 0; k < c.pasos; ++k) {
        vaciarCacheRodeos();
        ASSERT_EQ(vivas[static_cast<std::size_t>(k)], rodear(c.p, c.q, c.dirInicio, c.dirFin, cajas(k)))
            << "paso " << k;
        cambia = cambia || vivas[static_cast<std::size_t>(k)] != vivas.front();
    }
    EXPECT_EQ(cambia, c.cambiaElRodeo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArrastreJuntoAUnTramo,
    ::testing::Values(
        // Baja de lejos por encima hasta debajo del tramo recto: lo tapa, el rodeo la esquiva y al
        // final vuelve a ir recto por encima de ella.
        CasoArrastre{"CruzaElPasillo",
                     QPointF(0, 0),
                     QPointF(400, 0),
                     QPointF(1, 0),
                     QPointF(-1, 0),
                     {QRectF(180, -50, 40, 100)},
                     QRectF(300, -260, 40, 40),
                     QPointF(0, 12),
                     40,
                     true},
        // La vuelta de arriba y la de abajo empatan; la caja pasa por encima con su borde ensanchado
        // justo en la línea de la vuelta de arriba (y = -74), sin taparla: mueve las columnas de la
        // rejilla y con ellas cuál de las dos sale antes.
        CasoArrastre{"RozaElCamino",
                     QPointF(0, 0),
                     QPointF(400, 0),
                     QPointF(1, 0),
                     QPointF(-1, 0),
                     {QRectF(180, -50, 40, 100)},
                     QRectF(40, -134, 30, 36),
                     QPointF(8, 0),
                     40,
                     true},
        // Sube desde debajo hasta tapar por unas unidades la vuelta de abajo (y = 74): queda la de
        // arriba.
        CasoArrastre{"EntraUnasUnidades",
                     QPointF(0, 0),
                     QPointF(400, 0),
                     QPointF(1, 0),
                     QPointF(-1, 0),
                     {QRectF(180, -50, 40, 100)},
                     QRectF(160, 110, 80, 36),
                     QPointF(0, -1),
                     16,
                     true},
        // Lejos de todo, a la derecha, fuera del área del tramo: nada cambia.
        CasoArrastre{"FueraDelArea",
                     QPointF(0, 0),
                     QPointF(400, 0),
                     QPointF(1, 0),
                     QPointF(-1, 0),
                     {QRectF(180, -50, 40, 100)},
                     QRectF(760, -40, 40, 40),
                     QPointF(4, 0),
                     20,
                     false},
        // Sin direcciones, por arriba y por abajo cuesta lo mismo: la caja arrastrada, lejos por debajo,
        // solo mueve líneas de la rejilla por las que pasa la búsqueda, y eso cambia cuál sale antes.
        CasoArrastre{"EmpateLejos",
                     QPointF(0, 0),
                     QPointF(400, 0),
                     std::nullopt,
                     std::nullopt,
                     {QRectF(180, -50, 40, 100)},
                     QRectF(-120, 200, 40, 40),
                     QPointF(16, 0),
                     40,
                     true},
        // El mismo empate con la caja cruzando en diagonal por encima de la fija: rompe el empate
        // mientras tapa la vuelta de arriba.
        CasoArrastre{"EmpateRoto",
                     QPointF(0, 0),
                     QPointF(400, 0),
                     std::nullopt,
                     std::nullopt,
                     {QRectF(180, -50, 40, 100)},
                     QRectF(40, -200, 40, 40),
                     QPointF(8, 4),
                     40,
                     true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// La búsqueda tal como se define, sin tablas ni atajos: cada paso pregunta a cada caja.
std::optional<QList<QPointF>> caminoDeReferencia(const std::vector<double>& xs, const std::vector<double>& ys,
                                                 const std::vector<Caja>& cajas, QPointF inicio, QPointF fin,
                                                 std::optional<QPointF> dirInicio,
                                                 std::optional<QPointF> dirFin)
{
    const auto indice = [](const std::vector<double>& v, double x) {
        std::size_t mejor = 0;
        for (std::size_t i = 1; i < v.size(); ++i)
            if (std::abs(v[i] - x) < std::abs(v[mejor] - x))
                mejor = i;
        return mejor;
    };
    const auto numero = [](QPointF d) { return d.x() > 0.5 ? 0 : d.y() > 0.5 ? 1 : d.x() < -0.5 ? 2 : 3; };
    const auto libre = [&](double x, double y) {
        return std::none_of(cajas.begin(), cajas.end(), [&](const Caja& c) {
            return x > c.izquierda + 0.01 && x < c.derecha - 0.01 && y > c.arriba + 0.01 &&
                   y < c.abajo - 0.01;
        });
    };
    const std::size_t nc = xs.size(), nf = ys.size();
    const std::size_t ci = indice(xs, inicio.x()), fi = indice(ys, inicio.y());
    const std::size_t cm = indice(xs, fin.x()), fm = indice(ys, fin.y());
    const int ds = dirInicio ? numero(*dirInicio) : -1;
    const int de = dirFin ? (numero(*dirFin) + 2) % 4 : -1;
    const auto h = [&](std::size_t c, std::size_t f) {
        return std::abs(xs[c] - xs[cm]) + std::abs(ys[f] - ys[fm]);
    };
    std::vector<double> coste(nc * nf * 4, std::numeric_limits<double>::infinity());
    std::vector<int> previo(nc * nf * 4, -1);
    Monticulo m;
    for (int d = 0; d < 4; ++d) {
        if (ds >= 0 && d == (ds + 2) % 4)
            continue;
        const double c = (ds < 0 || d == ds) ? 0.0 : 70.0;
        const std::size_t s = (fi * nc + ci) * 4 + static_cast<std::size_t>(d);
        coste[s] = c;
        m.meter(static_cast<int>(s), c + h(ci, fi));
    }
    double mejor = std::numeric_limits<double>::infinity();
    int mejorEstado = -1;
    while (!m.vacio() && m.prioridadMinima() < mejor) {
        const double prioridad = m.prioridadMinima();
        const int s = m.sacar();
        const std::size_t us = static_cast<std::size_t>(s);
        const int d = s % 4;
        const std::size_t c = us / 4 % nc, f = us / 4 / nc;
        if (coste[us] + h(c, f) < prioridad - 0.000001)
            continue;
        if (c == cm && f == fm) {
            const double total = coste[us] + ((de >= 0 && d != de) ? 70.0 : 0.0);
            if (total < mejor) {
                mejor = total;
                mejorEstado = s;
            }
            continue;
        }
        for (int e = 0; e < 4; ++e) {
            if (e == (d + 2) % 4)
                continue;
            const long c2 = static_cast<long>(c) + (e == 0 ? 1 : e == 2 ? -1 : 0);
            const long f2 = static_cast<long>(f) + (e == 1 ? 1 : e == 3 ? -1 : 0);
            if (c2 < 0 || f2 < 0 || c2 >= static_cast<long>(nc) || f2 >= static_cast<long>(nf))
                continue;
            const std::size_t uc = static_cast<std::size_t>(c2), uf = static_cast<std::size_t>(f2);
            if (!libre(xs[uc], ys[uf]) || !libre((xs[c] + xs[uc]) / 2, (ys[f] + ys[uf]) / 2))
                continue;
            const double nuevo =
                coste[us] + std::abs(xs[uc] - xs[c]) + std::abs(ys[uf] - ys[f]) + (e == d ? 0.0 : 70.0);
            const std::size_t s2 = (uf * nc + uc) * 4 + static_cast<std::size_t>(e);
            if (nuevo < coste[s2]) {
                coste[s2] = nuevo;
                previo[s2] = s;
                m.meter(static_cast<int>(s2), nuevo + h(uc, uf));
            }
        }
    }
    if (mejorEstado < 0)
        return std::nullopt;
    QList<QPointF> camino;
    for (int s = mejorEstado; s >= 0; s = previo[static_cast<std::size_t>(s)])
        camino.prepend(
            QPointF(xs[static_cast<std::size_t>(s) / 4 % nc], ys[static_cast<std::size_t>(s) / 4 / nc]));
    camino.prepend(inicio);
    camino.append(fin);
    return sinRepetidos(camino);
}

std::vector<double> lineas(double a, double b, const std::vector<Caja>& cajas, bool horizontal)
{
    std::vector<double> v{a, b, (a + b) / 2};
    for (const Caja& c : cajas) {
        v.push_back(horizontal ? c.izquierda : c.arriba);
        v.push_back(horizontal ? c.derecha : c.abajo);
    }
    std::sort(v.begin(), v.end());
    std::vector<double> r;
    for (const double x : v)
        if (r.empty() || x > r.back() + 0.5)
            r.push_back(x);
    return r;
}

// Rejillas sembradas (cajas al azar, en pasos de 4 o con decimales, y direcciones al azar): la
// búsqueda da siempre el camino de la definición, también donde dos caminos empatan.
class RejillaSembrada : public ::testing::TestWithParam<int>
{
};

TEST_P(RejillaSembrada, MismoCaminoQueLaDefinicion)
{
    std::mt19937 azar(static_cast<unsigned>(GetParam()));
    std::uniform_real_distribution<double> u(0, 1);
    const bool enteros = GetParam() % 2 == 0;
    const auto valor = [&](double maximo) {
        const double v = u(azar) * maximo;
        return enteros ? std::floor(v / 4) * 4 : v;
    };
    std::vector<Caja> cajas;
    for (int i = 0; i < 30; ++i) {
        const double x = valor(800), y = valor(500);
        cajas.push_back({x, y, x + 8 + valor(80), y + 8 + valor(60)});
    }
    const std::optional<QPointF> direcciones[] = {std::nullopt, QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0),
                                                  QPointF(0, -1)};
    // Primero la y y luego la x de cada punto, en este orden fijo (el de los argumentos de una llamada no lo
    // está, y otro compilador sacaría otras rejillas).
    const double ay = valor(500), ax = valor(800), by = valor(500), bx = valor(800);
    const QPointF a(ax, ay), b(bx, by);
    const auto dirInicio = direcciones[azar() % 5], dirFin = direcciones[azar() % 5];
    const auto xs = lineas(a.x(), b.x(), cajas, true), ys = lineas(a.y(), b.y(), cajas, false);
    EXPECT_EQ(caminoEnRejilla(xs, ys, cajas, a, b, dirInicio, dirFin),
              caminoDeReferencia(xs, ys, cajas, a, b, dirInicio, dirFin));
}

INSTANTIATE_TEST_SUITE_P(Semillas, RejillaSembrada, ::testing::Range(0, 120), NombreCaso());

// Cajas preparadas con sus bordes ordenados una vez (como las de una pantalla), de las que cada tramo
// recibe solo una parte: el mismo rodeo que con las cajas sueltas, que ordenan sus líneas cada vez.
// Con bordes repetidos entre cajas y a menos de 0.5 unos de otros.
class BordesOrdenados : public ::testing::TestWithParam<int>
{
};

TEST_P(BordesOrdenados, MismoRodeoQueOrdenandoCadaVez)
{
    std::mt19937 azar(static_cast<unsigned>(GetParam()));
    std::uniform_real_distribution<double> u(0, 1);
    QList<QRectF> rects;
    for (int i = 0; i < 40; ++i) {
        const double x = std::floor(u(azar) * 200) * 4 + (i % 3 == 0 ? 0.3 : 0);
        const double y = std::floor(u(azar) * 120) * 4;
        rects.append(QRectF(x, y, 8 + std::floor(u(azar) * 20) * 4, 8 + std::floor(u(azar) * 15) * 4));
        if (i % 7 == 0)
            rects.append(QRectF(x + 200, y, rects.last().width(), 12)); // mismos bordes verticales
    }
    std::vector<CajaRodeo> cajas;
    for (const QRectF& r : rects)
        cajas.push_back(cajaRodeo(r));
    BordesRodeo bordes;
    ordenarBordes(cajas, bordes);
    const std::optional<QPointF> direcciones[] = {std::nullopt, QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0),
                                                  QPointF(0, -1)};
    for (int tramo = 0; tramo < 6; ++tramo) {
        std::vector<const CajaRodeo*> parte;
        QList<QRectF> sueltas;
        for (qsizetype i = 0; i < rects.size(); ++i)
            if (azar() % 4 != 0) {
                parte.push_back(&cajas[static_cast<std::size_t>(i)]);
                sueltas.append(rects[i]);
            }
        const QPointF p(u(azar) * 800, u(azar) * 500), q(u(azar) * 800, u(azar) * 500);
        const auto di = direcciones[azar() % 5], df = direcciones[azar() % 5];
        vaciarCacheRodeos();
        const auto conBordes = rodear(p, q, di, df, parte);
        vaciarCacheRodeos();
        EXPECT_EQ(conBordes, rodear(p, q, di, df, sueltas)) << "tramo " << tramo;
    }
}

INSTANTIATE_TEST_SUITE_P(Semillas, BordesOrdenados, ::testing::Range(0, 30), NombreCaso());

// Una línea a menos de 0.01 por fuera del borde ensanchado de una caja, cuando ese borde no es línea
// porque otra queda a menos de 0.5 por debajo: la línea no está dentro de la caja, con los bordes
// ordenados como con las cajas sueltas, y un tramo puede bajar por ella.
TEST(BordesOrdenados, LineaPegadaAlBordeNoCaeDentro)
{
    const QList<QRectF> rects = {
        QRectF(124, 200, 80, 100),    // ensanchada desde x = 100
        QRectF(40, 500, 35.502, 40),  // ensanchada hasta x = 99.502: quita la línea 100
        QRectF(124.006, 700, 60, 40), // ensanchada desde x = 100.006
    };
    std::vector<CajaRodeo> cajas;
    for (const QRectF& r : rects)
        cajas.push_back(cajaRodeo(r));
    BordesRodeo bordes;
    ordenarBordes(cajas, bordes);
    std::vector<const CajaRodeo*> todas;
    for (const CajaRodeo& c : cajas)
        todas.push_back(&c);
    const QPointF p(100.006, 100), q(300, 820);
    vaciarCacheRodeos();
    const auto conBordes = rodear(p, q, QPointF(0, 1), QPointF(-1, 0), todas);
    vaciarCacheRodeos();
    EXPECT_EQ(conBordes, rodear(p, q, QPointF(0, 1), QPointF(-1, 0), rects));
    ASSERT_TRUE(conBordes);
    EXPECT_EQ(conBordes->first().x(), 100.006);
}

// Pantallas seguidas del mismo número de cajas, como en un arrastre (una caja movida, a veces más allá
// de otras), con saltos a otra pantalla y bordes repetidos: los bordes salen ascendentes y en el
// mismo orden que ordenar de cero las parejas (valor, caja y borde), y cada caja apunta a los suyos.
TEST(BordesOrdenados, SeguidasComoOrdenarDeCero)
{
    std::mt19937 azar(7);
    std::uniform_real_distribution<double> u(0, 1);
    QList<QRectF> rects;
    for (int i = 0; i < 60; ++i)
        rects.append(QRectF(std::floor(u(azar) * 100) * 8, std::floor(u(azar) * 60) * 8, 16, 24));
    for (int paso = 0; paso < 80; ++paso) {
        if (paso % 20 == 19) {
            for (QRectF& r : rects)
                r.moveTo(std::floor(u(azar) * 100) * 8, std::floor(u(azar) * 60) * 8);
        } else {
            const auto i = static_cast<qsizetype>(azar() % 60);
            rects[i].translate(paso % 3 == 0 ? 160 : 4, paso % 2 == 0 ? -4 : 8);
        }
        std::vector<CajaRodeo> cajas;
        for (const QRectF& r : rects)
            cajas.push_back(cajaRodeo(r));
        BordesRodeo bordes;
        ordenarBordes(cajas, bordes);
        std::vector<std::pair<double, std::size_t>> xs, ys;
        for (std::size_t i = 0; i < cajas.size(); ++i) {
            const Caja& e = cajas[i].ensanchada;
            xs.insert(xs.end(), {{e.izquierda, 2 * i}, {e.derecha, 2 * i + 1}});
            ys.insert(ys.end(), {{e.arriba, 2 * i}, {e.abajo, 2 * i + 1}});
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        ASSERT_EQ(bordes.columnas.size(), xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k) {
            ASSERT_EQ(bordes.columnas[k], xs[k].first) << "paso " << paso;
            ASSERT_EQ(bordes.filas[k], ys[k].first) << "paso " << paso;
            ASSERT_EQ(cajas[xs[k].second / 2].columnas[xs[k].second % 2], k) << "paso " << paso;
            ASSERT_EQ(cajas[ys[k].second / 2].filas[ys[k].second % 2], k) << "paso " << paso;
        }
    }
}

TEST(Monticulo, EmpatesEnElOrdenDeSusReglas)
{
    Monticulo m;
    m.meter(1, 5);
    m.meter(2, 5);
    m.meter(3, 5);
    m.meter(4, 1);
    QList<int> orden;
    while (!m.vacio())
        orden.append(m.sacar());
    EXPECT_EQ(orden, QList<int>({4, 2, 3, 1}));
    for (int i = 0; i < 20; ++i)
        m.meter(i, (i * 7) % 5);
    double anterior = -1;
    while (!m.vacio()) {
        const double p = m.prioridadMinima();
        EXPECT_GE(p, anterior);
        anterior = p;
        m.sacar();
    }
}

// El montículo tal como se define, intercambiando casillas en dos listas paralelas.
struct MonticuloDeReferencia
{
    std::vector<double> prioridades;
    std::vector<int> estados;
    void intercambiar(std::size_t i, std::size_t j)
    {
        std::swap(prioridades[i], prioridades[j]);
        std::swap(estados[i], estados[j]);
    }
    void meter(int estado, double prioridad)
    {
        prioridades.push_back(prioridad);
        estados.push_back(estado);
        for (std::size_t i = prioridades.size() - 1; i > 0 && prioridades[(i - 1) / 2] > prioridades[i];
             i = (i - 1) / 2)
            intercambiar(i, (i - 1) / 2);
    }
    int sacar()
    {
        const int raiz = estados.front();
        const double ultimaPrioridad = prioridades.back();
        const int ultimoEstado = estados.back();
        prioridades.pop_back();
        estados.pop_back();
        if (prioridades.empty())
            return raiz;
        prioridades.front() = ultimaPrioridad;
        estados.front() = ultimoEstado;
        for (std::size_t i = 0;;) {
            std::size_t candidato = i;
            const std::size_t izquierdo = 2 * i + 1, derecho = 2 * i + 2;
            if (izquierdo < prioridades.size() && prioridades[izquierdo] < prioridades[i])
                candidato = izquierdo;
            if (derecho < prioridades.size() && prioridades[derecho] < prioridades[candidato])
                candidato = derecho;
            if (candidato == i)
                break;
            intercambiar(i, candidato);
            i = candidato;
        }
        return raiz;
    }
};

// Secuencias sembradas de entradas y salidas con muchas prioridades repetidas: mismo orden de salida,
// empates incluidos, que el montículo de la definición.
TEST(Monticulo, MismoOrdenQueElDeLaDefinicion)
{
    for (unsigned semilla = 0; semilla < 40; ++semilla) {
        std::mt19937 azar(semilla);
        const int distintas = 1 + static_cast<int>(semilla % 8);
        Monticulo m;
        MonticuloDeReferencia r;
        int siguiente = 0;
        for (int paso = 0; paso < 3000; ++paso) {
            if (r.estados.empty() || azar() % 3 != 0) {
                const double prioridad = static_cast<double>(azar() % static_cast<unsigned>(distintas)) * 0.5;
                m.meter(siguiente, prioridad);
                r.meter(siguiente, prioridad);
                ++siguiente;
            } else {
                ASSERT_EQ(m.prioridadMinima(), r.prioridades.front());
                ASSERT_EQ(m.sacar(), r.sacar()) << "semilla " << semilla << ", paso " << paso;
            }
            ASSERT_EQ(m.tamano(), r.estados.size());
        }
        while (!r.estados.empty())
            ASSERT_EQ(m.sacar(), r.sacar()) << "semilla " << semilla;
        EXPECT_TRUE(m.vacio());
    }
}

} // namespace
