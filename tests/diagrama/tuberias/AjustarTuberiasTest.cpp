// Trazado de una pantalla: identidad de lo que no cambia, codos, anclajes que se sueltan, derivaciones
// y sus ciclos, cruces, holgura del marco y qué elementos estorban a una tubería que esquiva.

#include "ApoyoTuberias.h"

#include "Diagrama/Documento/Diagrama.h"

#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/Rodeos.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using ApoyoTuberias::pantalla;
using ApoyoTuberias::tuberia;

namespace {

std::string tubo(const std::string& id, const std::string& puntos, const std::string& extra = {})
{
    return R"({"id":")" + id + R"(","tipo":"tuberia","puntos":)" + puntos + extra + "}";
}

TEST(AjustarTuberias, SinCambiosDevuelveLoMismo)
{
    const auto sinTuberias = pantalla(R"({"id":"a","tipo":"texto"})");
    EXPECT_EQ(ajustarTuberias(sinTuberias).elementos().constData(), sinTuberias.elementos().constData());

    const auto p = pantalla(R"({"id":"c","tipo":"texto","marco":{"x":300,"y":0,"ancho":100,"alto":100}},)" +
                            tubo("t", "[[0,0],[100,40]]", R"(,"fin":{"elemento":"c","fx":0,"fy":0.5})") +
                            "," + tubo("u", "[[0,100],[100,0]]", R"(,"esquivar":true)"));
    const auto otra = ajustarTuberias(p);
    EXPECT_EQ(otra.elementos().constData(), p.elementos().constData());

    // Mover la caja solo cambia la tubería anclada a ella.
    auto elementos = p.elementos();
    elementos[0] = elementos[0]->conMarco(Marco(300, 10, 100, 100));
    const auto movida = ajustarTuberias(p.copyWith({.elementos = elementos}));
    EXPECT_NE(tuberia(movida, u"t"_s).get(), tuberia(p, u"t"_s).get());
    EXPECT_EQ(tuberia(movida, u"t"_s)->puntos().last(), QPointF(300, 60));
}

struct CasoCodos
{
    const char* nombre;
    std::string elementos;
    QList<QPointF> ruta;
};

class Codos : public ::testing::TestWithParam<CasoCodos>
{
};

TEST_P(Codos, Ruta)
{
    EXPECT_EQ(rutaTuberia(*tuberia(pantalla(GetParam().elementos), u"t"_s)), GetParam().ruta);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Codos,
    ::testing::Values(
        CasoCodos{"HorizontalPrimero", tubo("t", "[[0,0],[100,40]]"), {{0, 0}, {50, 0}, {50, 40}, {100, 40}}},
        CasoCodos{"VerticalPrimero", tubo("t", "[[0,0],[40,100]]"), {{0, 0}, {0, 50}, {40, 50}, {40, 100}}},
        CasoCodos{
            "EmpateHorizontal", tubo("t", "[[0,0],[100,100]]"), {{0, 0}, {50, 0}, {50, 100}, {100, 100}}},
        CasoCodos{"SinCodosPorMedioPunto", tubo("t", "[[0,0],[0.3,50]]"), {{0, 0}, {0.3, 50}}},
        CasoCodos{"NoOrtogonal", tubo("t", "[[0,0],[100,40]]", R"(,"ortogonal":false)"), {{0, 0}, {100, 40}}},
        // El fin arriba de una caja no decide: con el inicio libre va en horizontal primero.
        CasoCodos{"FinArribaDeUnaCaja",
                  R"({"id":"c","tipo":"texto","marco":{"x":50,"y":100,"ancho":100,"alto":50}},)" +
                      tubo("t", "[[0,0],[0,0]]", R"(,"fin":{"elemento":"c","fx":0.5,"fy":0})"),
                  {{0, 0}, {50, 0}, {50, 100}, {100, 100}}},
        CasoCodos{"InicioArribaVaEnVertical",
                  R"({"id":"c","tipo":"texto","marco":{"x":0,"y":100,"ancho":100,"alto":50}},)" +
                      tubo("t", "[[0,0],[300,0]]", R"(,"inicio":{"elemento":"c","fx":0.5,"fy":0})"),
                  {{50, 100}, {50, 50}, {300, 50}, {300, 0}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AjustarTuberias, ElementoBorradoSueltaElExtremo)
{
    const auto p = pantalla(R"({"id":"c","tipo":"texto","marco":{"x":0,"y":0,"ancho":100,"alto":100}},)" +
                            tubo("t", "[[0,0],[300,50]]", R"(,"inicio":{"elemento":"c","fx":1,"fy":0.5})"));
    ASSERT_EQ(tuberia(p, u"t"_s)->puntos().first(), QPointF(100, 50));
    const auto sinCaja = ajustarTuberias(p.copyWith({.elementos = QList<PunteroElemento>{p.elementos()[1]}}));
    const auto t = tuberia(sinCaja, u"t"_s);
    EXPECT_FALSE(t->inicio());
    EXPECT_EQ(t->puntos().first(), QPointF(100, 50));
    // Un anclaje de elemento que nombra una tubería también se suelta.
    const auto aTubo = pantalla(tubo("a", "[[0,0],[100,0]]") + "," +
                                tubo("t", "[[0,50],[50,90]]", R"(,"inicio":{"elemento":"a","fx":0,"fy":0})"));
    EXPECT_FALSE(tuberia(aTubo, u"t"_s)->inicio());
}

TEST(AjustarTuberias, MarcoGiradoSaleGirado)
{
    const auto p =
        pantalla(R"({"id":"c","tipo":"texto","marco":{"x":0,"y":0,"ancho":200,"alto":100,"rotacion":90}},)" +
                 tubo("t", "[[0,0],[400,400]]", R"(,"inicio":{"elemento":"c","fx":1,"fy":0.5,"puerto":4})"));
    const auto t = tuberia(p, u"t"_s);
    ASSERT_TRUE(t->inicio());
    EXPECT_NEAR(t->puntos().first().x(), 100, 1e-9);
    EXPECT_NEAR(t->puntos().first().y(), 150, 1e-9);
    ASSERT_TRUE(t->inicio()->salida());
    EXPECT_NEAR(t->inicio()->salida()->x(), 0, 1e-9);
    EXPECT_NEAR(t->inicio()->salida()->y(), 1, 1e-9);
    // Reconstruido sin la boca que ya no existe; sin girar lo conserva.
    EXPECT_FALSE(t->inicio()->puerto());
    const auto recto =
        pantalla(R"({"id":"c","tipo":"texto","marco":{"x":0,"y":0,"ancho":200,"alto":100}},)" +
                 tubo("t", "[[0,0],[400,400]]", R"(,"inicio":{"elemento":"c","fx":1,"fy":0.5,"puerto":4})"));
    EXPECT_EQ(*tuberia(recto, u"t"_s)->inicio(), AnclajeTuberia(u"c"_s, 1, 0.5, std::nullopt, 4));
    EXPECT_TRUE(tuberia(p, u"t"_s)->inicio()->vertical());
}

TEST(AjustarTuberias, DerivacionSaleEnAnguloRecto)
{
    const auto p =
        pantalla(tubo("a", "[[0,0],[200,0]]") + "," +
                 tubo("t", "[[0,0],[150,100]]", R"(,"inicio":{"elemento":"a","fx":0,"fy":0,"aLo":0.5})"));
    const auto t = tuberia(p, u"t"_s);
    EXPECT_EQ(t->puntos().first(), QPointF(100, 0));
    EXPECT_EQ(*t->inicio(), AnclajeTuberia(u"a"_s, 0.5, 1, 0.5));
    // Sale hacia abajo: el primer codo está bajo el punto de la derivación.
    EXPECT_EQ(rutaTuberia(*t), QList<QPointF>({{100, 0}, {100, 50}, {150, 50}, {150, 100}}));
    // Unidas, no se cruzan.
    EXPECT_TRUE(t->cruces().isEmpty());
}

TEST(AjustarTuberias, CicloDeDerivacionesSueltaLaSegunda)
{
    const auto p = pantalla(
        tubo("a", "[[0,0],[200,0]]", R"(,"inicio":{"elemento":"b","fx":0.5,"fy":1,"aLo":0.5})") + "," +
        tubo("b", "[[0,100],[200,100]]", R"(,"inicio":{"elemento":"a","fx":0.5,"fy":1,"aLo":0.5})"));
    EXPECT_TRUE(tuberia(p, u"a"_s)->inicio());
    EXPECT_FALSE(tuberia(p, u"b"_s)->inicio());
    // Derivación sobre sí misma o sobre algo que no es una tubería: suelta.
    const auto propia =
        pantalla(tubo("a", "[[0,0],[200,0]]", R"(,"fin":{"elemento":"a","fx":0.5,"fy":1,"aLo":0.5})") +
                 R"(,{"id":"c","tipo":"texto"},)" +
                 tubo("b", "[[0,0],[200,0]]", R"(,"fin":{"elemento":"c","fx":0.5,"fy":1,"aLo":0.5})"));
    EXPECT_FALSE(tuberia(propia, u"a"_s)->fin());
    EXPECT_FALSE(tuberia(propia, u"b"_s)->fin());
}

TEST(AjustarTuberias, CrucesSoloEnLaDeArriba)
{
    const std::string cruzan = tubo("a", "[[0,50],[100,50]]") + "," + tubo("b", "[[50,0],[50,100]]");
    const auto p = pantalla(cruzan);
    EXPECT_TRUE(tuberia(p, u"a"_s)->cruces().isEmpty());
    EXPECT_EQ(tuberia(p, u"b"_s)->cruces(), QList<QPointF>({{50, 50}}));
    const auto conFlecha = pantalla(tubo("a", "[[0,50],[100,50]]", R"(,"estilo":"flecha")") + "," +
                                    tubo("b", "[[50,0],[50,100]]"));
    EXPECT_TRUE(tuberia(conFlecha, u"b"_s)->cruces().isEmpty());
    const auto sinSaltos =
        pantalla(tubo("a", "[[0,50],[100,50]]") + "," + tubo("b", "[[50,0],[50,100]]", R"(,"saltos":false)"));
    EXPECT_TRUE(tuberia(sinSaltos, u"b"_s)->cruces().isEmpty());
    // En el 2 % del extremo de un tramo no cuenta.
    EXPECT_TRUE(crucesEntre({{0, 50}, {100, 50}}, {{1.5, 0}, {1.5, 100}}).isEmpty());
    EXPECT_EQ(crucesEntre({{0, 50}, {100, 50}}, {{2.5, 0}, {2.5, 100}}), QList<QPointF>({{2.5, 50}}));
}

// Los cruces que toca a cada tubería de la pantalla, por orden: los de su ruta con la de cada una de
// debajo que cuenta (ni flechas ni las que se nombran en sus anclajes).
QHash<QString, QList<QPointF>> crucesTuberiaATuberia(const PantallaDiagrama& p)
{
    QHash<QString, QList<QPointF>> r;
    std::vector<const ElementoTuberia*> debajo;
    const auto nombra = [](const ElementoTuberia& a, const QString& id) {
        return (a.inicio() && a.inicio()->elemento() == id) || (a.fin() && a.fin()->elemento() == id);
    };
    for (const auto& e : p.elementos()) {
        if (e->clase() != TipoElemento::tuberia)
            continue;
        const auto& t = static_cast<const ElementoTuberia&>(*e);
        QList<QPointF>& esperados = r[t.id()];
        if (!t.esFlecha())
            for (const ElementoTuberia* o : debajo)
                if (!o->esFlecha() && !nombra(t, o->id()) && !nombra(*o, t.id()))
                    esperados.append(crucesEntre(rutaTuberia(t), rutaTuberia(*o)));
        debajo.push_back(&t);
    }
    return r;
}

// Pantallas sembradas de tuberías de ejes y oblicuas, flechas y derivaciones de una sobre otra: los
// cruces de cada una son, tubería a tubería por orden, los de su ruta con la de cada una de debajo que
// cuenta (ni flechas ni las que se nombran en sus anclajes).
TEST(AjustarTuberias, CrucesSembradosComoTuberiaATuberia)
{
    for (unsigned semilla = 0; semilla < 20; ++semilla) {
        std::mt19937 azar(semilla);
        const auto valor = [&] { return std::to_string(static_cast<int>(azar() % 400)); };
        std::string elementos;
        for (int i = 0; i < 14; ++i) {
            std::string puntos = "[";
            const int n = 2 + static_cast<int>(azar() % 3);
            for (int k = 0; k < n; ++k) {
                if (k > 0)
                    puntos += ',';
                puntos += '[';
                puntos += valor();
                puntos += ',';
                puntos += valor();
                puntos += ']';
            }
            puntos += ']';
            std::string extra;
            if (azar() % 3 == 0)
                extra += R"(,"ortogonal":false)";
            if (azar() % 6 == 0)
                extra += R"(,"estilo":"flecha")";
            if (azar() % 3 == 0) {
                extra += R"(,"inicio":{"elemento":"t)";
                extra += std::to_string((static_cast<unsigned>(i) + 1 + azar() % 13) % 14);
                extra += R"(","fx":0.5,"fy":1,"aLo":0.5})";
            }
            if (i > 0)
                elementos += ',';
            std::string id(1, 't');
            id += std::to_string(i);
            elementos += tubo(id, puntos, extra);
        }
        const auto p = pantalla(elementos);
        const auto esperados = crucesTuberiaATuberia(p);
        for (const auto& e : p.elementos()) {
            const auto& t = static_cast<const ElementoTuberia&>(*e);
            EXPECT_EQ(t.cruces(), esperados.value(t.id()))
                << "semilla " << semilla << ", " << t.id().toStdString();
        }
    }
}

// Arrastres sembrados (una caja movida en pasos de 4 y la pantalla trazada otra vez con la memoria
// viva, como en el editor): cada paso da las mismas rutas y cruces que trazar esa pantalla de cero
// con la memoria vacía, y los cruces guardados de pasos anteriores son los de las rutas de ahora. Con
// coordenadas enteras la clave a un decimal no junta tramos distintos, así que todo lo que se aprovecha de
// pasos anteriores tiene que dar lo de una búsqueda nueva.
std::string cajaTexto(int i, int x, int y, int ancho, int alto)
{
    std::string r = R"({"id":"b)";
    r += std::to_string(i);
    r += R"(","tipo":"texto","marco":{"x":)";
    r += std::to_string(x) + R"(,"y":)" + std::to_string(y);
    r += R"(,"ancho":)" + std::to_string(ancho) + R"(,"alto":)" + std::to_string(alto) + "}}";
    return r;
}

PantallaDiagrama sinRutas(const PantallaDiagrama& p)
{
    QList<PunteroElemento> elementos = p.elementos();
    for (auto& e : elementos)
        if (e->clase() == TipoElemento::tuberia) {
            const auto& t = static_cast<const ElementoTuberia&>(*e);
            e = t.copyWith({.puntos = t.puntos()});
        }
    return p.copyWith({.elementos = elementos});
}

TEST(AjustarTuberias, ArrastreSembradoComoTrazarDeCero)
{
    for (unsigned semilla = 0; semilla < 6; ++semilla) {
        std::mt19937 azar(semilla);
        const auto entre = [&](int a, int b) {
            return a + static_cast<int>(azar() % static_cast<unsigned>(b - a));
        };
        // Cajas en celdas de 160 x 135 con pasillos entre ellas; tuberías ancladas a puertos al azar.
        std::string elementos;
        constexpr int cajas = 40;
        for (int i = 0; i < cajas; ++i) {
            const int c = i % 8, f = i / 8;
            if (i > 0)
                elementos += ',';
            elementos += cajaTexto(i, c * 160 + 28 + 4 * entre(0, 8), f * 135 + 28 + 4 * entre(0, 6),
                                   4 * entre(8, 18), 4 * entre(6, 14));
        }
        const double fracciones[] = {0, 0.5, 1};
        for (int i = 0; i < 16; ++i) {
            const int a = entre(0, cajas);
            int b = entre(0, cajas);
            while (b == a)
                b = entre(0, cajas);
            const auto anclaje = [&](int caja) {
                double fx = fracciones[azar() % 3], fy = fracciones[azar() % 3];
                if (fx == 0.5 && fy == 0.5)
                    fy = 1;
                return R"({"elemento":"b)" + std::to_string(caja) + R"(","fx":)" + std::to_string(fx) +
                       R"(,"fy":)" + std::to_string(fy) + "}";
            };
            std::string extra = R"(,"esquivar":true,"inicio":)";
            extra += anclaje(a);
            extra += R"(,"fin":)";
            extra += anclaje(b);
            std::string id(1, 't');
            id += std::to_string(i);
            elementos += ',';
            elementos += tubo(id, "[[0,0],[10,10]]", extra);
        }
        vaciarCacheRodeos();
        PantallaDiagrama actual = pantalla(elementos);
        const qsizetype movida = entre(0, cajas);
        for (int paso = 0; paso < 24; ++paso) {
            QList<PunteroElemento> lista = actual.elementos();
            const Marco& m = lista[movida]->marco();
            const double dx = (paso / 6) % 2 == 0 ? 4 : -4;
            const double dy = paso % 5 == 0 ? 4 : 0;
            lista[movida] = lista[movida]->conMarco(m.copyWith({.x = m.x() + dx, .y = m.y() + dy}));
            actual = ajustarTuberias(actual.copyWith({.elementos = lista}));
            const auto cruces = crucesTuberiaATuberia(actual);
            vaciarCacheRodeos();
            const PantallaDiagrama deCero = ajustarTuberias(sinRutas(actual));
            for (qsizetype i = cajas; i < actual.elementos().size(); ++i) {
                const auto& t = static_cast<const ElementoTuberia&>(*actual.elementos()[i]);
                const auto& u = static_cast<const ElementoTuberia&>(*deCero.elementos()[i]);
                ASSERT_EQ(rutaTuberia(t), rutaTuberia(u))
                    << "semilla " << semilla << ", paso " << paso << ", " << t.id().toStdString();
                ASSERT_EQ(t.cruces(), u.cruces());
                ASSERT_EQ(t.cruces(), cruces.value(t.id()))
                    << "semilla " << semilla << ", paso " << paso << ", " << t.id().toStdString();
            }
        }
    }
}

// Arrastres largos con la memoria viva entre pasos, como en el editor (cada tramo parte de lo que buscó
// en el paso anterior), sobre pantallas del tamaño de las del banco de pruebas: 1920 x 1080 con cajas en
// una rejilla irregular, tuberías largas que cruzan media pantalla y la caja más enganchada de ida y
// vuelta en horizontal o en diagonal. Al acabar, cada paso se traza de cero con la memoria vacía: las
// mismas rutas.
TEST(AjustarTuberias, ArrastreLargoConLaMemoriaVivaComoTrazarDeCero)
{
    for (unsigned semilla = 0; semilla < 4; ++semilla) {
        std::mt19937 azar(100 + semilla);
        const auto entre = [&](int a, int b) {
            return a + static_cast<int>(azar() % static_cast<unsigned>(b - a));
        };
        constexpr int columnas = 12, filas = 6, cajas = columnas * filas;
        std::string elementos;
        for (int i = 0; i < cajas; ++i) {
            const int c = i % columnas, f = i / columnas;
            if (i > 0)
                elementos += ',';
            elementos += cajaTexto(i, c * 160 + 28 + 4 * entre(0, 6), f * 180 + 28 + 4 * entre(0, 8),
                                   4 * entre(6, 20), 4 * entre(6, 22));
        }
        // Extremos de columnas alejadas: tuberías largas cuyas búsquedas abarcan la caja movida.
        const double fracciones[] = {0, 0.25, 0.5, 0.75, 1};
        std::vector<int> enganches(cajas, 0);
        for (int i = 0; i < 24; ++i) {
            const int a = entre(0, cajas);
            int b = entre(0, cajas);
            while (std::abs(b % columnas - a % columnas) < 4)
                b = entre(0, cajas);
            ++enganches[static_cast<std::size_t>(a)];
            ++enganches[static_cast<std::size_t>(b)];
            const auto anclaje = [&](int caja) {
                const bool lado = azar() % 2 == 0;
                const double borde = azar() % 2 == 0 ? 0 : 1, a = fracciones[azar() % 5];
                return R"({"elemento":"b)" + std::to_string(caja) + R"(","fx":)" +
                       std::to_string(lado ? borde : a) + R"(,"fy":)" + std::to_string(lado ? a : borde) +
                       "}";
            };
            std::string extra = R"(,"esquivar":true,"inicio":)";
            extra += anclaje(a);
            extra += R"(,"fin":)";
            extra += anclaje(b);
            std::string id(1, 't');
            id += std::to_string(i);
            elementos += ',';
            elementos += tubo(id, "[[0,0],[10,10]]", extra);
        }
        vaciarCacheRodeos();
        PantallaDiagrama actual = pantalla(elementos);
        const auto movida =
            static_cast<qsizetype>(std::max_element(enganches.begin(), enganches.end()) - enganches.begin());
        const bool diagonal = semilla % 2 == 1;
        std::vector<PantallaDiagrama> pasos;
        for (int paso = 0; paso < 60; ++paso) {
            QList<PunteroElemento> lista = actual.elementos();
            const Marco& m = lista[movida]->marco();
            const double sentido = (paso / 15) % 2 == 0 ? 4 : -4;
            lista[movida] = lista[movida]->conMarco(
                m.copyWith({.x = m.x() + sentido, .y = m.y() + (diagonal ? sentido : 0)}));
            actual = ajustarTuberias(actual.copyWith({.elementos = lista}));
            pasos.push_back(actual);
        }
        for (std::size_t paso = 0; paso < pasos.size(); ++paso) {
            vaciarCacheRodeos();
            const PantallaDiagrama deCero = ajustarTuberias(sinRutas(pasos[paso]));
            for (qsizetype i = cajas; i < deCero.elementos().size(); ++i) {
                const auto& t = static_cast<const ElementoTuberia&>(*pasos[paso].elementos()[i]);
                const auto& u = static_cast<const ElementoTuberia&>(*deCero.elementos()[i]);
                ASSERT_EQ(rutaTuberia(t), rutaTuberia(u))
                    << "semilla " << semilla << ", paso " << paso << ", " << t.id().toStdString();
            }
        }
    }
}

TEST(AjustarTuberias, HolguraDelMarco)
{
    const auto p = pantalla(tubo("a", "[[0,50],[100,50]]") + "," +
                            tubo("b", "[[50,0],[50,100]]", R"(,"etiqueta":"   ")") + "," +
                            tubo("c", "[[50,0],[50,100]]", R"(,"etiqueta":" x ")") + "," +
                            tubo("f", "[[500,0],[600,0]]", R"(,"estilo":"flecha")"));
    EXPECT_DOUBLE_EQ(holgura(*tuberia(p, u"b"_s)), 29.5);
    EXPECT_DOUBLE_EQ(holgura(*tuberia(p, u"c"_s)), 29.5 + 22.4);
    EXPECT_DOUBLE_EQ(holgura(*tuberia(p, u"f"_s)), 33.2);
    EXPECT_DOUBLE_EQ(holgura(*tuberia(p, u"a"_s)), 15);
    EXPECT_EQ(tuberia(p, u"b"_s)->marco(), Marco(50 - 29.5, -29.5, 59, 159, 0));
}

struct CasoEstorbo
{
    const char* nombre;
    std::string elementos; // el obstáculo "o" y la tubería "t", en su orden
    bool rodea;
};

class Estorbos : public ::testing::TestWithParam<CasoEstorbo>
{
};

TEST_P(Estorbos, RodeaSoloLoQueEstorba)
{
    vaciarCacheRodeos();
    const auto ruta = rutaTuberia(*tuberia(pantalla(GetParam().elementos), u"t"_s));
    EXPECT_EQ(ruta.size() > 2, GetParam().rodea) << ruta.size();
}

const std::string tuboQueEsquiva = tubo("t", "[[0,200],[600,200]]", R"(,"esquivar":true)");
std::string caja(const std::string& tipo,
                 const std::string& marco = R"({"x":250,"y":150,"ancho":100,"alto":100})")
{
    return R"({"id":"o","tipo":")" + tipo + R"(","marco":)" + marco + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Estorbos,
    ::testing::Values(
        CasoEstorbo{"FormaDebajo", caja("forma") + "," + tuboQueEsquiva, false},
        CasoEstorbo{"ImagenDebajo", caja("imagen") + "," + tuboQueEsquiva, false},
        CasoEstorbo{"FormaEncima", tuboQueEsquiva + "," + caja("forma"), true},
        CasoEstorbo{"TextoDebajo", caja("texto") + "," + tuboQueEsquiva, true},
        CasoEstorbo{"Contenedor", tuboQueEsquiva + "," + caja("contenedor"), false},
        CasoEstorbo{"Desconocido", tuboQueEsquiva + "," + caja("zz"), false},
        CasoEstorbo{"DemasiadoGrande",
                    tuboQueEsquiva + "," + caja("texto", R"({"x":250,"y":150,"ancho":960,"alto":540})"),
                    false},
        CasoEstorbo{"FueraDelLienzo",
                    tubo("t", "[[3800,200],[4400,200]]", R"(,"esquivar":true)") + "," +
                        caja("texto", R"({"x":3840,"y":150,"ancho":100,"alto":100})"),
                    false},
        CasoEstorbo{"SinEsquivar", tubo("t", "[[0,200],[600,200]]") + "," + caja("texto"), false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AjustarTuberias, RejillaRechazadaDaCodos)
{
    vaciarCacheRodeos();
    std::string elementos;
    for (int i = 0; i < 100; ++i)
        elementos += R"({"id":"o)" + std::to_string(i) + R"(","tipo":"texto","marco":{"x":)" +
                     std::to_string(100 + 3 * i) + R"(,"y":)" + std::to_string(50 + 3 * i) +
                     R"(,"ancho":1,"alto":1}},)";
    const auto p = pantalla(elementos + tubo("t", "[[0,0],[500,500]]", R"(,"esquivar":true)"));
    EXPECT_EQ(rutaTuberia(*tuberia(p, u"t"_s)), QList<QPointF>({{0, 0}, {250, 0}, {250, 500}, {500, 500}}));
}

TEST(AjustarTuberias, IndicesDeLosPuntosDelUsuario)
{
    const auto t = tuberia(pantalla(tubo("t", "[[0,0],[100,40],[100,200]]")), u"t"_s);
    ASSERT_TRUE(t->rutaBruta() && t->indicesRuta());
    EXPECT_EQ(*t->indicesRuta(), QList<int>({0, 3, 4}));
    EXPECT_EQ((*t->rutaBruta())[3], QPointF(100, 40));
}

// Los puntos se guardan a la décima: el marco que el trazado deriva de ellos al leer ya es el de los
// puntos guardados, y el documento guardado se vuelve a leer igual (antes el marco se movía una vez).
TEST(AjustarTuberias, ElMarcoNoSeMueveAlGuardar)
{
    for (const char* elemento : {R"({"id":"t","tipo":"tuberia","marco":{"x":2.23}})",
                                 R"({"id":"t","tipo":"tuberia","puntos":[[2.26,7.04],[130.55,90.349]]})"}) {
        const std::string texto = std::string(R"({"pantallas":[{"id":"p","elementos":[)") + elemento + "]}]}";
        const auto leido = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
        ASSERT_TRUE(leido.ok());
        const QByteArray guardado = leido->aTexto();
        const auto releido = Diagrama::desdeTexto(guardado);
        ASSERT_TRUE(releido.ok());
        EXPECT_EQ(releido->aTexto(), guardado) << elemento;
        for (const QPointF& q : tuberia(leido->pantallas().first(), u"t"_s)->puntos())
            EXPECT_EQ(q, ElementoTuberia::puntoGuardado(q));
    }
}

} // namespace
