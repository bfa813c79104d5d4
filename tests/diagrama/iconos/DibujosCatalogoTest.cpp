// Dibujos del catálogo integrado: el mismo árbol de capas en cada estado, cuántas capas tiene cada
// miembro, qué estados se mueven, qué valor elige cada estado y las medidas que fija cada dibujo.

#include "ApoyoCatalogo.h"

#include "Diagrama/Iconos/JsonIcono.h"
#include "Diagrama/Iconos/PiezasAgua.h"
#include "Diagrama/Iconos/PiezasIcono.h"
#include "Diagrama/Iconos/PiezasValvula.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace DibujosCatalogoTest {

using ApoyoCatalogo::estado;
using ApoyoCatalogo::figura;
using ApoyoCatalogo::grupo;
using ApoyoCatalogo::integrado;
using ApoyoCatalogo::texto;

// Parametrised fixture without state of its own: the three TEST_P below run once per row of
// miembros(). A row brings the id, the factory construir and two expectations, mismasCapas and
// animados, so a drawing added to that table gets these three checks with no edit here.
class PorMiembro : public ::testing::TestWithParam<ApoyoCatalogo::Miembro>
{
};

// The id becomes the last part of the test name. GoogleTest takes only letters, digits and
// underscores there and needs the names unique within the suite, so an id such as modo_auto works,
// while one with a space or a hyphen, or a repeated one, makes the registration fail.
std::string nombre(const ::testing::TestParamInfo<ApoyoCatalogo::Miembro>& info)
{
    return info.param.id;
}

// Takes the tree of the first state as the pattern and compares the other states with it. The
// tests further down rely on this: they read layers by fixed position, such as capas[35], in
// several states of one drawing, which has meaning only if a position holds the same kind of layer
// in them.
TEST_P(PorMiembro, CadaEstadoTieneElMismoArbolDeCapas)
{
    const auto d = integrado(QString::fromUtf8(GetParam().id));
    // ASSERT, not EXPECT: it leaves the test when the drawing is missing, because the next line
    // dereferences d.
    ASSERT_TRUE(d);
    const auto primero = ApoyoCatalogo::arbol(d->variantes().first().capas);
    for (const auto& v : d->variantes()) {
        // A row with mismasCapas false is checked the other way round: its later states must
        // differ from the first, so the flag has to be true as soon as one of them matches. The
        // address comparison leaves out the first state, which can't differ from itself. It works
        // because the loop takes the states by reference; with a copy in v the addresses would not
        // match.
        if (GetParam().mismasCapas) {
            EXPECT_EQ(ApoyoCatalogo::arbol(v.capas), primero) << v.id.toStdString();
        } else if (&v != &d->variantes().first()) {
            EXPECT_NE(ApoyoCatalogo::arbol(v.capas), primero) << v.id.toStdString();
        }
    }
}

// Solo el estado en marcha (o los que dice la tabla) lleva animaciones en capas visibles; en los demás
// el reloj se para.
TEST_P(PorMiembro, SeMueveSoloElEstadoActivo)
{
    const auto d = integrado(QString::fromUtf8(GetParam().id));
    ASSERT_TRUE(d);
    const auto& animados = GetParam().animados;
    for (const auto& v : d->variantes()) {
        // An empty animados means the general rule: a state moves exactly when it is activa. A
        // list with ids replaces that rule altogether, and activa is no longer looked at. The
        // comparison goes both ways, so a state that should be still and moves fails just like one
        // that should move and doesn't.
        const bool seMueve = animados.empty() ? v.activa : std::ranges::any_of(animados, [&](const char* id) {
            return v.id == QString::fromUtf8(id);
        });
        EXPECT_EQ(v.animada(), seMueve) << v.id.toStdString();
    }
}

// Checks that the factory gives the same result each time it is called: two calls in a row must
// produce the same normalised text, so nothing in it may depend on a counter, on chance or on what
// an earlier call left behind.
TEST_P(PorMiembro, DosConstruccionesDanDefinicionesIguales)
{
    const auto a = GetParam().construir();
    const auto b = GetParam().construir();
    // a and b are both alive here, so different addresses do mean different objects; a factory
    // that handed out one shared instance would fail on this line even though the texts matched.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(textoNormalizado(*a), textoNormalizado(*b));
    // Ties the table to the catalogue: the definition found by id must have the same text as the
    // one built by the row's factory. A row with the id of one drawing and the factory of another
    // fails here.
    EXPECT_EQ(textoNormalizado(*a), textoNormalizado(*integrado(QString::fromUtf8(GetParam().id))));
}

// The tests are called Dibujados/PorMiembro, then the test, then the id, which allows filtering by
// drawing.
INSTANTIATE_TEST_SUITE_P(Dibujados, PorMiembro, ::testing::ValuesIn(ApoyoCatalogo::miembros()), nombre);

// Capas de primer nivel de cada miembro y, por rutas de índices, las de algunos grupos.
struct CasoCapas
{
    const char* id;
    qsizetype capas;
    // Each entry is a path of child indices and the number of children expected at its end. In
    // alarma, {{3, 2}, 4} means: go to capas[3], then to its hijos[2], and find 4 layers there.
    // The steps of a path must all be groups, and a path needs at least one index, since the
    // failure message reads ruta.back().
    std::vector<std::pair<std::vector<int>, qsizetype>> grupos;
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of CasoCapas. Without it, a failure would show the parameter as raw bytes instead of the id.
void PrintTo(const CasoCapas& c, std::ostream* os)
{
    *os << c.id;
}

class Capas : public ::testing::TestWithParam<CasoCapas>
{
};

// Goes through the states one by one, first counting the top layers and then following the paths
// of the row. The counts are the same for the states of a drawing; there is no way in the table to
// give one state a different number.
TEST_P(Capas, CuentaLasDelDibujo)
{
    const auto& c = GetParam();
    const auto d = integrado(QString::fromUtf8(c.id));
    ASSERT_TRUE(d);
    for (const auto& v : d->variantes()) {
        // A wrong count ends the test for this drawing, without looking at its groups or its other
        // states: with a layer added or removed, the indices of the paths would point to other
        // layers and at(i) could go out of range.
        ASSERT_EQ(v.capas.size(), c.capas) << v.id.toStdString();
        for (const auto& [ruta, hijos] : c.grupos) {
            // A pointer, because it is moved from list to list: it starts at the top layers and
            // each index takes it to the hijos of that group. With the path {3, 3} of alarma it
            // goes from v.capas to the children of capas[3] and ends at those of its fourth child,
            // 5 in the table. Nothing is copied; the lists belong to the definition held by d.
            const QList<PunteroCapa>* nivel = &v.capas;
            for (const int i : ruta)
                nivel = &grupo(nivel->at(i)).hijos;
            EXPECT_EQ(nivel->size(), hijos) << v.id.toStdString() << " en " << ruta.back();
        }
    }
}

// These counts support the fixed indices used in the tests below, so a new layer means changing
// both places. For example, temperatura has 20 layers because three of its own come before the 17
// of the thermometer, and consigna_temperatura also has 20, but with the 17 first and three of its
// own after them. An empty list of groups checks just the top layers. The ids must not repeat, as
// the lambda uses them as test names.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Capas,
    ::testing::Values(
        CasoCapas{"alarma", 4, {{{2}, 3}, {{2, 2}, 4}, {{3}, 4}, {{3, 2}, 4}, {{3, 3}, 5}}},
        CasoCapas{"bomba", 17, {{{2}, 5}, {{13}, 6}, {{13, 0}, 1}, {{16}, 19}, {{16, 10}, 13}}},
        CasoCapas{"encendido", 4, {{{3}, 5}}},
        CasoCapas{"modo", 7, {{{3}, 2}, {{3, 0}, 8}, {{4}, 6}, {{4, 0}, 3}, {{5}, 2}, {{5, 0}, 3}, {{6}, 1}}},
        CasoCapas{"calor", 3, {{{1}, 8}}}, CasoCapas{"compresor", 2, {{{1}, 24}, {{1, 10}, 17}}},
        CasoCapas{"etiqueta", 4, {{{2}, 4}, {{3}, 3}}},
        CasoCapas{"frio", 2, {{{1}, 12}, {{1, 0}, 3}, {{1, 6}, 1}}},
        CasoCapas{"modo_auto", 4, {{{2}, 1}, {{3}, 1}}}, CasoCapas{"presion", 39, {{{35}, 2}}},
        CasoCapas{"reset", 7, {{{4}, 3}, {{4, 2}, 2}}},
        CasoCapas{"temperatura", 20, {{{1}, 4}, {{2}, 2}, {{16}, 1}, {{16, 0}, 2}}},
        CasoCapas{"valvula", 24, {{{2}, 2}, {{13}, 2}, {{17}, 4}, {{23}, 12}}},
        CasoCapas{"ventilacion", 8, {{{4}, 2}, {{7}, 1}, {{7, 0}, 2}}},
        CasoCapas{"ventilador", 6, {{{0}, 4}, {{0, 0}, 3}, {{4}, 3}, {{5}, 3}}},
        CasoCapas{"humedad", 6, {{{1}, 1}, {{1, 0}, 5}}}, CasoCapas{"deposito", 9, {{{1, 0}, 5}, {{8}, 3}}},
        CasoCapas{"consumo", 6, {{{5}, 2}}}, CasoCapas{"bombilla", 15, {}},
        // El dibujo da cinco capas: tres volutas de aire, la unidad y la insignia.
        CasoCapas{"bomba_calor", 5, {{{3}, 14}, {{4}, 5}}}, CasoCapas{"resistencia", 11, {}},
        CasoCapas{"filtro", 27, {{{5}, 4}, {{15}, 5}, {{16}, 2}, {{26}, 3}}},
        CasoCapas{"caudalimetro", 23, {{{10}, 3}}},
        CasoCapas{"valvula_3v", 39, {{{4}, 2}, {{5}, 2}, {{28}, 9}}},
        // Salas: fondo (3 o 1 de cielo), contenido recortado, lámpara (4, solo de techo), marco y aviso (2).
        CasoCapas{"sala", 11, {{{3}, 9}, {{3, 8}, 3}, {{4}, 1}}}, CasoCapas{"sala_oficina", 11, {{{3}, 33}}},
        CasoCapas{"sala_habitacion", 11, {{{3}, 23}, {{3, 4}, 1}}},
        CasoCapas{"sala_cocina", 7, {{{3}, 44}, {{3, 19}, 1}}},
        CasoCapas{"sala_almacen", 11, {{{3}, 11}, {{3, 4}, 2}}},
        CasoCapas{"sala_camara", 7, {{{3}, 10}, {{3, 7}, 3}, {{3, 7, 0}, 3}}},
        CasoCapas{"sala_maquinas", 7, {{{3}, 24}, {{3, 17}, 7}, {{3, 15}, 3}}},
        CasoCapas{"sala_servidores", 7, {{{3}, 48}}},
        CasoCapas{"sala_exterior", 5, {{{1}, 16}, {{1, 1}, 8}, {{1, 14}, 4}}},
        CasoCapas{"sala_cubierta", 5, {{{1}, 41}, {{1, 1}, 8}, {{1, 3}, 1}, {{1, 21}, 4}}},
        CasoCapas{"sala_terraza", 5, {{{1}, 25}}}, CasoCapas{"sala_parking", 5, {{{1}, 7}, {{1, 6}, 9}}},
        CasoCapas{
            "sala_tac", 7, {{{3}, 19}, {{3, 2}, 4}, {{3, 7}, 1}, {{3, 7, 0}, 1}, {{3, 11}, 3}, {{3, 17}, 3}}},
        CasoCapas{"sala_resonancia", 7, {{{3}, 12}}}, CasoCapas{"sala_rayos", 7, {{{3}, 14}}},
        CasoCapas{"sala_quirofano", 7, {{{3}, 18}}}, CasoCapas{"sala_uci", 7, {{{3}, 21}}},
        CasoCapas{"sala_laboratorio", 7, {{{3}, 25}}},
        CasoCapas{"sala_recepcion", 11, {{{3}, 16}, {{3, 13}, 2}}},
        CasoCapas{"sala_espera", 7, {{{3}, 18}, {{3, 9}, 2}, {{3, 17}, 3}}},
        CasoCapas{"sala_descanso", 7, {{{3}, 20}}}, CasoCapas{"consigna_temperatura", 20, {{{19}, 3}}},
        CasoCapas{"consigna_humedad", 4, {{{0}, 4}, {{3}, 3}}},
        CasoCapas{"plano_cubierta", 19, {{{1}, 1}, {{16}, 2}}}, CasoCapas{"plano_planta", 10, {{{1}, 1}}},
        CasoCapas{"ojo", 8, {{{3}, 2}, {{3, 0}, 5}}}, CasoCapas{"wifi", 7, {}},
        CasoCapas{"red", 18, {{{17}, 4}}},
        // Los cuatro remaches son cuatro capas del grupo del candado.
        CasoCapas{"candado", 2, {{{1}, 11}, {{1, 0}, 4}, {{1, 2}, 3}, {{1, 3}, 3}, {{1, 3, 2}, 1}}},
        CasoCapas{"grafica", 7, {}}, CasoCapas{"tecnico", 22, {{{21}, 2}}},
        CasoCapas{"pulsar", 6, {{{4}, 3}, {{4, 0}, 1}, {{5}, 8}}},
        CasoCapas{"ajustes", 2, {{{0}, 1}, {{0, 0}, 3}, {{1}, 1}, {{1, 0}, 3}}},
        CasoCapas{"info", 3, {{{0}, 2}}}, CasoCapas{"menu", 5, {}}, CasoCapas{"casa", 7, {}},
        CasoCapas{"volver", 1, {{{0}, 2}}}, CasoCapas{"siguiente", 1, {{{0}, 2}}}),
    [](const ::testing::TestParamInfo<CasoCapas>& info) { return std::string(info.param.id); });

// Valor vivo → estado que lo muestra.
struct CasoValores
{
    const char* id;
    // Pairs of live value and id of the expected state. A state may appear in several pairs, and
    // values that match none of the normal ones are included on purpose, to fix which state they
    // fall into.
    std::vector<std::pair<double, const char*>> valores;
};

// Same role as the PrintTo of CasoCapas: it shows the id in the failure messages, and it must stay
// in the namespace of its type.
void PrintTo(const CasoValores& c, std::ostream* os)
{
    *os << c.id;
}

class Valores : public ::testing::TestWithParam<CasoValores>
{
};

// Asks the definition for the state of each value and compares ids. porValor has to give a state
// for every value in the table, including those outside its normal set, since the result is
// dereferenced directly. The comparison is by content, because toStdString puts a std::string on
// one side.
TEST_P(Valores, EligenSuEstado)
{
    const auto d = integrado(QString::fromUtf8(GetParam().id));
    ASSERT_TRUE(d);
    for (const auto& [valor, id] : GetParam().valores)
        EXPECT_EQ(d->porValor(valor)->id.toStdString(), id) << valor;
}

// Besides the normal values, the rows fix what happens with the rest. Drawings with numbered
// states fall back to one of them: modo gives calor for 0 and 7, ventilador gives lento for 9,
// valvula_3v gives a for 4. On and off drawings take a non-zero value as on, with no rounding:
// bomba with 0.5 is on, valvula with 0.3 is abierta and alarma with −3 is on. In deposito the two
// end ranges have no outer limit: −5 is vacio and 150 is lleno.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Valores,
    ::testing::Values(
        CasoValores{"alarma", {{0, "off"}, {1, "on"}, {2, "on"}, {-3, "on"}}},
        CasoValores{"bomba", {{0, "off"}, {1, "on"}, {0.5, "on"}}},
        CasoValores{"encendido", {{0, "off"}, {1, "on"}, {4, "on"}}},
        CasoValores{"modo",
                    {{1, "calor"},
                     {2, "frio"},
                     {3, "auto"},
                     {4, "manual"},
                     {5, "calor_off"},
                     {6, "frio_off"},
                     {0, "calor"},
                     {7, "calor"}}},
        CasoValores{"calor", {{0, "off"}, {1, "on"}}},
        CasoValores{"compresor", {{0, "off"}, {1, "on"}, {9, "on"}}},
        CasoValores{"etiqueta", {{0, "off"}, {1, "on"}}}, CasoValores{"frio", {{0, "off"}, {1, "on"}}},
        CasoValores{"modo_auto", {{0, "manual"}, {1, "auto"}, {2, "auto"}}},
        CasoValores{"presion", {{0, "normal"}, {3, "normal"}}},
        CasoValores{"reset", {{0, "reset"}, {5, "reset"}}},
        CasoValores{"temperatura", {{0, "normal"}, {21.5, "normal"}}},
        CasoValores{"valvula", {{0, "cerrada"}, {1, "abierta"}, {0.3, "abierta"}}},
        CasoValores{"ventilacion", {{0, "off"}, {1, "on"}}},
        CasoValores{"ventilador",
                    {{0, "off"},
                     {1, "lento"},
                     {2, "medio"},
                     {3, "rapido"},
                     {4, "auto"},
                     {5, "silencioso"},
                     {9, "lento"}}},
        // Rangos: el mínimo entra y el máximo no.
        CasoValores{
            "humedad",
            {{0, "seca"}, {29.9, "seca"}, {30, "normal"}, {64.9, "normal"}, {65, "humeda"}, {100, "humeda"}}},
        CasoValores{"deposito",
                    {{-5, "vacio"},
                     {0, "vacio"},
                     {9.9, "vacio"},
                     {10, "bajo"},
                     {34.99, "bajo"},
                     {35, "medio"},
                     {65, "alto"},
                     {89.5, "alto"},
                     {90, "lleno"},
                     {150, "lleno"}}},
        CasoValores{"consumo", {{0, "off"}, {1, "on"}}}, CasoValores{"bombilla", {{0, "off"}, {1, "on"}}},
        CasoValores{"bomba_calor", {{0, "off"}, {1, "frio"}, {2, "calor"}, {7, "frio"}}},
        CasoValores{"resistencia", {{0, "off"}, {1, "on"}}},
        CasoValores{"filtro", {{0, "limpio"}, {1, "sucio"}, {2, "obstruido"}, {5, "limpio"}}},
        CasoValores{"caudalimetro", {{0, "parado"}, {1, "bajo"}, {2, "alto"}, {3, "bajo"}}},
        CasoValores{"valvula_3v", {{0, "a"}, {1, "b"}, {2, "mezcla"}, {3, "cerrada"}, {4, "a"}}},
        CasoValores{"consigna_temperatura", {{0, "en_consigna"}, {7, "en_consigna"}}},
        CasoValores{"consigna_humedad", {{0, "en_consigna"}, {7, "en_consigna"}}},
        CasoValores{"sala", {{0, "normal"}, {1, "uso"}, {2, "alarma"}, {5, "uso"}}},
        CasoValores{"plano_cubierta", {{0, "off"}, {1, "on"}, {3, "on"}}},
        CasoValores{"plano_planta", {{0, "off"}, {1, "on"}}},
        CasoValores{"ojo", {{0, "cerrado"}, {1, "observando"}, {2, "alerta"}, {7, "observando"}}},
        CasoValores{"wifi", {{0, "sin_senal"}, {1, "debil"}, {2, "media"}, {3, "buena"}, {7, "buena"}}},
        CasoValores{"red", {{0, "desconectada"}, {1, "conectada"}, {2, "error"}, {7, "conectada"}}},
        CasoValores{"manual", {{0, "normal"}, {3, "normal"}}},
        CasoValores{"candado", {{0, "abierto"}, {1, "cerrado"}, {4, "cerrado"}}},
        CasoValores{"grafica", {{0, "normal"}, {5, "normal"}}}, CasoValores{"tecnico", {{0, "normal"}}},
        CasoValores{"pulsar", {{1, "pulsar"}, {0, "quieto"}, {4, "pulsar"}}},
        CasoValores{"volver", {{0, "normal"}, {1, "normal"}}}),
    [](const ::testing::TestParamInfo<CasoValores>& info) { return std::string(info.param.id); });

// ─── Medidas de cada dibujo ──────────────────────────────────────────────────────────────────────

TEST(DibujosCatalogo, EsferaDelManometro)
{
    // The fraction of the scale becomes an angle with 135 + 270 · f. As y grows downwards, 135° is
    // at the bottom left, 270° at the top and 405° at the bottom right. The end is 405 and not 45
    // so that the angle keeps growing along the scale and an arc runs from a smaller angle to a
    // larger one.
    EXPECT_DOUBLE_EQ(IconosMedida::anguloEsfera(0), 135);
    EXPECT_DOUBLE_EQ(IconosMedida::anguloEsfera(0.5), 270);
    EXPECT_DOUBLE_EQ(IconosMedida::anguloEsfera(1), 405);
    const auto d = integrado(u"presion"_s);
    const auto& normal = estado(*d, u"normal"_s);
    // Marcas 0, 10 y 20 de 20: abajo a la izquierda, arriba y abajo a la derecha; la aguja de "normal"
    // (0,45) gira −13,5°.
    EXPECT_NEAR(grupo(normal.capas[13]).girado, -135, 1e-9);
    // The marks start at layer 13 and mark i is turned 13.5 · i − 135 degrees: 135 − 135 = 0 for
    // the tenth and 270 − 135 = 135 for the twentieth. They take up layers 13 to 33, which is why
    // the text comes at 34 and the needle at 35.
    EXPECT_NEAR(grupo(normal.capas[13 + 10]).girado, 0, 1e-9);
    EXPECT_NEAR(grupo(normal.capas[13 + 20]).girado, 135, 1e-9);
    // The marks are drawn upright at the top of the dial and it is the group that turns them, so
    // their path is the same wherever they end up. The long one goes from 19.5 to 25 and the short
    // one stops at 22.
    EXPECT_EQ(figura(grupo(normal.capas[13 + 5]).hijos[0]).forma.d(), u"M50 19.5L50 25"_s);
    EXPECT_EQ(figura(grupo(normal.capas[13 + 6]).hijos[0]).forma.d(), u"M50 19.5L50 22"_s);
    EXPECT_EQ(texto(normal.capas[34]).texto, u"bar"_s);
    EXPECT_NEAR(grupo(normal.capas[35]).girado, -13.5, 1e-9);
    // The needle is drawn pointing up, that is, at 270° of the dial, so its turn is the angle of
    // the value minus 270: 270 · f − 135. With 0.07 it gives −116.1 and with 0.88 it gives 102.6.
    EXPECT_NEAR(grupo(estado(*d, u"baja"_s).capas[35]).girado, 0.07 * 270 - 135, 1e-9);
    EXPECT_NEAR(grupo(estado(*d, u"alta"_s).capas[35]).girado, 0.88 * 270 - 135, 1e-9);
    // Zonas: arcos de 135° a 178,2°, a 329,4° y a 405°, de radio 28,5 en (50, 45).
    EXPECT_EQ(figura(normal.capas[10]).forma.d(), Forma::arco(28.5, 135, 178.2, 50, 45).d());
    // The limits of the zones are also fractions of the 270°: 178.2 = 135 + 0.16 · 270 and 329.4 =
    // 135 + 0.72 · 270. So 0.07 falls in the first zone, 0.45 in the middle one and 0.88 in the
    // last, in agreement with the zone that blinks in the table below.
    EXPECT_EQ(figura(normal.capas[11]).forma.d(), Forma::arco(28.5, 178.2, 329.4, 50, 45).d());
    EXPECT_EQ(figura(normal.capas[12]).forma.d(), Forma::arco(28.5, 329.4, 405, 50, 45).d());
    EXPECT_EQ(*figura(normal.capas[10]).trazo, 0xFFF2B233);
    // Flat ends let each zone finish exactly at its angle; round ones would stick out and cover
    // the start of the neighbouring zone.
    EXPECT_FALSE(figura(normal.capas[12]).redondo);
    // zona is the index of the arc that blinks, counted from layer 10, and −1 when none does;
    // periodo is read only for that arc. lenta is the amount of the first animation of the needle
    // and temblor the period of the second.
    struct Caso
    {
        const char* estado;
        int zona;
        double periodo;
        double halo;
        double lenta;
        double temblor;
    };
    for (const Caso c : {Caso{"normal", -1, 0, 0, 7, 0.18}, Caso{"baja", 0, 1.4, 0, 3, 0.18},
                         Caso{"alta", 2, 0.6, 1, 7, 0.12}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        for (int z = 0; z < 3; ++z) {
            const auto& anims = figura(v.capas[10 + z]).anims;
            // With zona −1 no z matches, so the three arcs must be still. The ASSERT protects the
            // anims[0] that follows from an empty list.
            ASSERT_EQ(anims.size(), z == c.zona ? 1 : 0) << c.estado << " zona " << z;
            if (z == c.zona) {
                EXPECT_EQ(anims[0].tipo, TipoAnimIcono::parpadear);
                EXPECT_DOUBLE_EQ(anims[0].periodo, c.periodo);
            }
        }
        // El halo rojo está en los tres estados, visible solo en "alta".
        EXPECT_DOUBLE_EQ(figura(v.capas[0]).opacidad, c.halo) << c.estado;
        // The needle adds two animations and the order counts here: first the slow swing, then the
        // tremble. The tremble turns around (50, 45), the centre of the arcs of the dial; with
        // another pivot the needle would come away from its axis.
        const auto& aguja = grupo(v.capas[35]).anims;
        ASSERT_EQ(aguja.size(), 2);
        EXPECT_DOUBLE_EQ(aguja[0].cantidad, c.lenta);
        EXPECT_DOUBLE_EQ(aguja[1].periodo, c.temblor);
        EXPECT_EQ(aguja[1].pivote, QPointF(50, 45));
    }
}

TEST(DibujosCatalogo, Termometro)
{
    // Arguments: height of the liquid, two colours, how far the liquid moves and the x of the
    // tube. The list is kept in a variable because the references taken below point to layers it
    // owns.
    const auto capas = PiezasIcono::termometro(36, {0xFFF87171, 0xFFDC2626}, -14, 50);
    ASSERT_EQ(capas.size(), 17);
    // Marcas a la derecha desde x + 12: mayores de 7 en 16, 26...; menores de 4; a la izquierda, al revés.
    EXPECT_EQ(figura(capas[0]).forma.d(), u"M62 16L69 16"_s);
    // The marks go down 5 at a time from y 16: the second is at 21 and the ninth at 16 + 8 · 5 =
    // 56.
    EXPECT_EQ(figura(capas[1]).forma.d(), u"M62 21L66 21"_s);
    EXPECT_EQ(figura(capas[8]).forma.d(), u"M62 56L69 56"_s);
    EXPECT_DOUBLE_EQ(figura(capas[1]).grosor, 1.6);
    // With the last argument true the scale goes to the left: it starts at 37 − 12 = 25 and ends 7
    // further left, at 18. The third mark is at 16 + 2 · 5 = 26, the same height as on the other
    // side.
    EXPECT_EQ(figura(PiezasIcono::termometro(36, {0, 0}, 0, 37, true)[2]).forma.d(), u"M25 26L18 26"_s);
    // La columna no sale del tubo: recorte de x 43 a 57 e y 9 a 79, sea cual sea la cima.
    const auto& columna = grupo(capas[13]);
    EXPECT_EQ(columna.recorte->path().boundingRect(), QRectF(43, 9, 14, 70));
    // The clip belongs to the outer group and the movement to this inner one, so the liquid moves
    // while the window stays still. If both were on the same group, the clip would travel with the
    // liquid and no longer mark the tube.
    const auto& interior = grupo(columna.hijos[0]);
    // The liquid is drawn with its top at y 36 and is moved by the difference with the height
    // asked for. With 36 that is 0; a height of 55 gives 19 and one of 16 gives −20, the figures
    // seen in temperatura.
    EXPECT_EQ(interior.desplazado, QPointF(0, 0));
    EXPECT_EQ(interior.anims[0].tipo, TipoAnimIcono::mover);
    EXPECT_DOUBLE_EQ(interior.anims[0].dy, -14);
    EXPECT_DOUBLE_EQ(interior.anims[0].periodo, 3.2);
    EXPECT_EQ(grupo(PiezasIcono::termometro(16, {0, 0}, -5, 50)[13]).recorte->path().boundingRect(),
              QRectF(43, 9, 14, 70));
    // The bulb beats around its own centre, (50, 79), which is also the centre of the arc in layer
    // 16. With the pivot elsewhere it would shift as it grows.
    const auto& bulbo = grupo(capas[14]);
    EXPECT_EQ(bulbo.anims[0].pivote, QPointF(50, 79));
    EXPECT_DOUBLE_EQ(bulbo.anims[0].cantidad, 0.07);
    EXPECT_EQ(figura(capas[16]).forma.d(), Forma::arco(12.6, 195, 245, 50, 79).d());
}

// The first three layers are the halo, the snowflake and the heat waves, and the 17 of the
// thermometer follow. That is why the indices are written as 3 + 13 for the column and 3 + 14 for
// the bulb: the second number is the one used in the thermometer test.
TEST(DibujosCatalogo, TemperaturaFriaYCaliente)
{
    const auto d = integrado(u"temperatura"_s);
    const auto& normal = estado(*d, u"normal"_s);
    const auto& fria = estado(*d, u"fria"_s);
    const auto& caliente = estado(*d, u"caliente"_s);
    // Fría: copo visible que gira en 9 s alrededor de (24, 24) y halo azul de latido lento.
    EXPECT_DOUBLE_EQ(grupo(fria.capas[1]).opacidad, 1);
    EXPECT_DOUBLE_EQ(grupo(fria.capas[1]).anims[0].periodo, 9);
    EXPECT_EQ(grupo(fria.capas[1]).anims[0].pivote, QPointF(24, 24));
    EXPECT_EQ(*figura(fria.capas[0]).relleno, PiezasIcono::conAlfa(0xFF7FC8F0, 0.3));
    EXPECT_DOUBLE_EQ(figura(fria.capas[0]).anims[0].periodo, 2.6);
    EXPECT_EQ(grupo(grupo(fria.capas[3 + 13]).hijos[0]).desplazado, QPointF(0, 19));
    // Caliente: ondas que suben 24 por turnos, halo naranja y latido fuerte y rápido del bulbo.
    EXPECT_EQ(*figura(caliente.capas[0]).relleno, PiezasIcono::conAlfa(0xFFFF6B4A, 0.3));
    const auto& ondas = grupo(caliente.capas[2]);
    EXPECT_DOUBLE_EQ(ondas.opacidad, 1);
    EXPECT_EQ(figura(ondas.hijos[0]).forma.d(), u"M20 76Q25 70 20 64Q15 58 20 52"_s);
    EXPECT_EQ(figura(ondas.hijos[1]).forma.d(), u"M30 76Q35 70 30 64Q25 58 30 52"_s);
    EXPECT_DOUBLE_EQ(figura(ondas.hijos[1]).anims[0].retraso, 0.5);
    // A wave goes from y 76 to y 52, so rising 24 moves it by exactly its own height. The 0.5 of
    // delay puts this second wave half out of step with the first.
    EXPECT_DOUBLE_EQ(figura(ondas.hijos[1]).anims[0].dy, -24);
    EXPECT_DOUBLE_EQ(grupo(caliente.capas[3 + 14]).anims[0].cantidad, 0.12);
    EXPECT_DOUBLE_EQ(grupo(caliente.capas[3 + 14]).anims[0].periodo, 1.6);
    EXPECT_EQ(grupo(grupo(caliente.capas[3 + 13]).hijos[0]).desplazado, QPointF(0, -20));
    // Normal: halo, copo y ondas invisibles y quietos.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(normal.capas[i]->opacidad, 0) << i;
        // The braces make a list with a single layer, which is what animaciones takes. Opacity 0
        // is not enough for this check, since a hidden layer can still carry animations, as the
        // stream in the closed valve does.
        EXPECT_EQ(ApoyoCatalogo::animaciones({normal.capas[i]}), 0) << i;
    }
    EXPECT_DOUBLE_EQ(grupo(normal.capas[3 + 14]).anims[0].cantidad, 0.07);
}

TEST(DibujosCatalogo, ConsignaDeTemperatura)
{
    const auto d = integrado(u"consigna_temperatura"_s);
    // nivel is the y of the top of the liquid and the set mark is at 36. As y grows downwards, 54
    // is below the mark and calls for rising arrows, with a negative dy; 20 is above it and calls
    // for falling ones. In this table dy 0 also identifies the state en_consigna.
    struct Caso
    {
        const char* estado;
        double nivel;
        double recorrido;
        double flechas;
        QRgb color;
        std::vector<double> vertices; // y del vértice de cada galón, en el orden de sus retrasos 0, 0,4, 0,8
        double dy;
    };
    for (const Caso& c : {Caso{"en_consigna", 36, -1.5, 0, 0xFFF29A0C, {58, 46, 34}, 0},
                          Caso{"calentando", 54, -8, 1, 0xFFF29A0C, {58, 46, 34}, -10},
                          Caso{"enfriando", 20, 8, 1, 0xFF1A8CC4, {38, 50, 62}, 10}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        const auto& liquido = grupo(grupo(v.capas[13]).hijos[0]);
        // 36 is the height at which the liquid is drawn, so calentando moves it 54 − 36 = 18 down
        // and enfriando 20 − 36 = −16, that is, 16 up.
        EXPECT_EQ(liquido.desplazado, QPointF(0, c.nivel - 36)) << c.estado;
        EXPECT_DOUBLE_EQ(liquido.anims[0].dy, c.recorrido) << c.estado;
        // Escala a la izquierda del tubo de x 37; la marca de consigna en y 36 con su puntero.
        EXPECT_EQ(figura(v.capas[0]).forma.d(), u"M25 16L18 16"_s);
        // The thermometer takes up layers 0 to 16; the line of the set point, its pointer and the
        // group of arrows come after it, in 17, 18 and 19.
        EXPECT_EQ(figura(v.capas[17]).forma.d(), u"M26 36L52 36"_s);
        EXPECT_EQ(figura(v.capas[18]).forma.d(), u"M53 36L63 29.5L63 42.5Z"_s);
        // The pointer and the arrows take turns: the pointer is animated when the set point is
        // reached, and the arrows when it isn't.
        EXPECT_EQ(figura(v.capas[18]).anims.size(), c.dy == 0 ? 1 : 0) << c.estado;
        const auto& flechas = grupo(v.capas[19]);
        EXPECT_DOUBLE_EQ(flechas.opacidad, c.flechas) << c.estado;
        for (int j = 0; j < 3; ++j) {
            const auto& galon = figura(flechas.hijos[j]);
            EXPECT_EQ(*galon.trazo, c.color) << c.estado;
            // Order 1 of the path is the middle point of the chevron, and its two numbers are x
            // and y. The y values follow the direction of travel: 58, 46, 34 when heating, so that
            // the delays 0, 0.4 and 0.8 light them from bottom to top, and 38, 50, 62 when
            // cooling.
            EXPECT_EQ(galon.forma.ordenes()[1].numeros, (std::vector<double>{81, c.vertices[j]})) << c.estado;
            // In en_consigna the arrows are hidden and must have no animation either. In the other
            // two states the ASSERT also protects the reading of anims[0].
            ASSERT_EQ(galon.anims.size(), c.dy == 0 ? 0 : 1) << c.estado;
            if (c.dy != 0) {
                EXPECT_DOUBLE_EQ(galon.anims[0].dy, c.dy);
                EXPECT_DOUBLE_EQ(galon.anims[0].retraso, 0.4 * j);
            }
        }
    }
}

TEST(DibujosCatalogo, ConsignaDeHumedad)
{
    const auto d = integrado(u"consigna_humedad"_s);
    struct Caso
    {
        const char* estado;
        double superficie; // en el lienzo, tras la escala de la gota
        QRgb color;
        double dy;
    };
    for (const Caso c : {Caso{"en_consigna", 48, 0xFF1A8CC4, 0}, Caso{"humidificando", 64, 0xFF1A8CC4, -10},
                         Caso{"deshumidificando", 32, 0xFFF29A0C, 10}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        const auto& gota = grupo(v.capas[0]);
        // The drop is scaled from its base, at y 93, which stays where it is. The shift is
        // horizontal only, so the heights depend on the scale alone.
        EXPECT_EQ(gota.pivote, QPointF(50, 93));
        EXPECT_EQ(gota.desplazado, QPointF(-16, 0));
        EXPECT_DOUBLE_EQ(gota.escala, 0.86);
        // The level of the water is set inside the drop, before its scale, and the test takes it
        // back to the canvas. For the surface to show at 48, the inside has to be at 93 − 45 /
        // 0.86, about 40.67. As these figures aren't round, the comparison allows a tolerance.
        const auto& agua = grupo(grupo(gota.hijos[1]).hijos[0]);
        // La superficie del agua, llevada por la escala de la gota, cae en la altura del estado.
        EXPECT_NEAR(93 + (agua.desplazado.y() - 93) * 0.86, c.superficie, 1e-9) << c.estado;
        // The mark is outside the scaled group, so its 48 is already a canvas height and matches
        // the surface of en_consigna. The other two states leave the water below it, at 64, and
        // above it, at 32.
        EXPECT_EQ(figura(v.capas[1]).forma.d(), u"M12 48L62 48"_s);
        const auto& galon = figura(grupo(v.capas[3]).hijos[0]);
        EXPECT_EQ(*galon.trazo, c.color) << c.estado;
        // Numbers 0 and 1 of this order are the x and y of the chevron's point; here the x is
        // checked, which is the same in the three states.
        EXPECT_EQ(galon.forma.ordenes()[1].numeros[0], 88);
        if (c.dy != 0)
            EXPECT_DOUBLE_EQ(galon.anims[0].dy, c.dy);
    }
}

TEST(DibujosCatalogo, AguaOlaYGota)
{
    // La ola se repite cada 40 desde x −60 hasta 160 y cierra el cuerpo por debajo.
    EXPECT_EQ(
        PiezasIcono::ola(2).d(),
        u"M-60 0Q-50 -2 -40 0Q-30 2 -20 0Q-10 -2 0 0Q10 2 20 0Q30 -2 40 0Q50 2 60 0Q70 -2 80 0Q90 2 100 0"
        u"Q110 -2 120 0Q130 2 140 0Q150 -2 160 0Q170 2 180 0L160 140L-60 140Z"_s);
    EXPECT_EQ(PiezasIcono::gota().d(),
              u"M50 5C40 22 21 42 21 62C21 79 34 93 50 93C66 93 79 79 79 62C79 42 60 22 50 5Z"_s);
    // The layer is kept in a variable because agua and fondo are references into it and have to
    // last until the end of the test.
    const PunteroCapa capa = PiezasIcono::agua(0xFF8CC8EC, 0xFF4FA9DE, 51);
    const auto& agua = grupo(capa);
    EXPECT_EQ(agua.desplazado, QPointF(0, 51));
    EXPECT_DOUBLE_EQ(agua.anims[0].dy, 1.2);
    ASSERT_EQ(agua.hijos.size(), 5);
    const auto& fondo = grupo(agua.hijos[0]);
    // The back wave starts 17 further left, and the spare length of the shape makes up for it: at
    // the end of its travel the lower right corner is still at 160 − 17 − 40 = 103. The front
    // wave, moved 40 to the right, has its left edge at −60 + 40 = −20. So the water covers x from
    // 0 to 100 throughout.
    EXPECT_EQ(fondo.desplazado, QPointF(-17, -2.5));
    // The back wave moves −40 and the front one +40, in both cases exactly one period of the wave.
    // When the cycle starts again the shape falls on top of itself and no jump is seen. A change
    // of the period in ola means changing these two distances as well.
    EXPECT_DOUBLE_EQ(figura(fondo.hijos[0]).anims[0].dx, -40);
    EXPECT_NEAR(figura(fondo.hijos[0]).anims[0].periodo, 3.6, 1e-12);
    EXPECT_DOUBLE_EQ(figura(agua.hijos[1]).anims[0].dx, 40);
    EXPECT_DOUBLE_EQ(figura(agua.hijos[4]).anims[0].retraso, 0.75);
}

TEST(DibujosCatalogo, PartesDeValvula)
{
    // Sin `abajo`, fondo en 86 y lo más ancho en 63; con 83, en 83 y 61,5.
    const auto cuerpo = PiezasIcono::cuerpoValvula();
    EXPECT_EQ(
        cuerpo.d(),
        u"M42 38L58 38L58 44C67 46 76 53 76 63C76 77 64 86 50 86C36 86 24 77 24 63C24 53 33 46 42 44Z"_s);
    EXPECT_DOUBLE_EQ(cuerpo.path().boundingRect().bottom(), 86);
    const auto bajo = PiezasIcono::cuerpoValvula(83);
    // Orders 3 and 4 are the first two curves: the first ends at the widest point and the second
    // at the bottom. Raising the bottom by 3, from 86 to 83, raises the widest point by half of
    // that, from 63 to 61.5.
    EXPECT_EQ(bajo.ordenes()[3].numeros.back(), 61.5);
    EXPECT_EQ(bajo.ordenes()[4].numeros.back(), 83);
    // Una sola fila: una línea sobre y, sin retraso, con el periodo dado; invisible sigue animada.
    const auto una = PiezasIcono::corrientes(-12, 34, 24, 0.6, {0}, 0);
    ASSERT_EQ(una.size(), 1);
    EXPECT_EQ(figura(una[0]).forma.d(), u"M-12 24L34 24"_s);
    EXPECT_DOUBLE_EQ(una[0]->opacidad, 0);
    ASSERT_EQ(una[0]->anims.size(), 1);
    EXPECT_DOUBLE_EQ(una[0]->anims[0].periodo, 0.6);
    EXPECT_DOUBLE_EQ(una[0]->anims[0].retraso, 0);
    // The stream advances 16 per cycle, the length of a dash plus its gap, 6 + 10. That makes the
    // repeat seamless; another distance would make the dashes jump at each cycle.
    EXPECT_DOUBLE_EQ(una[0]->anims[0].cantidad, 16);
    const auto dos = PiezasIcono::corrientes(-12, 112, 63, 0.9, {-5, 5});
    EXPECT_EQ(figura(dos[1]).forma.d(), u"M-12 68L112 68"_s);
    // The second row is 1.25 times slower than the first, 0.9 · 1.25 = 1.125, and starts 0.4
    // later, so the two rows don't advance in step. The offsets −5 and 5 are added to the y given:
    // 63 + 5 = 68.
    EXPECT_DOUBLE_EQ(dos[1]->anims[0].periodo, 1.125);
    EXPECT_DOUBLE_EQ(dos[1]->anims[0].retraso, 0.4);
    EXPECT_EQ(*figura(dos[1]).guiones, (QList<double>{6, 10}));
    EXPECT_EQ(PiezasIcono::mirillaValvula({}).size(), 5);
    EXPECT_EQ(PiezasIcono::volanteValvula(true).size(), 4);
    EXPECT_EQ(PiezasIcono::bridaValvula(15).size(), 3);
    // The argument says whether the valve is closed. Closed, the shutter stays where it is drawn;
    // open, it goes up 24, as y grows downwards.
    EXPECT_EQ(grupo(PiezasIcono::obturadorValvula(true)).desplazado, QPointF(0, 0));
    EXPECT_EQ(grupo(PiezasIcono::obturadorValvula(false)).desplazado, QPointF(0, -24));
    EXPECT_TRUE(PiezasIcono::volanteValvula(false)[3]->anims.isEmpty());
    const auto canal = PiezasIcono::canalMirilla({50, 63}, {62, 63}, true, 0.5);
    EXPECT_DOUBLE_EQ(canal[1]->anims[0].retraso, 0.5);
    EXPECT_DOUBLE_EQ(canal[1]->anims[0].cantidad, 6);
}

// The layers inside the sight glass, group 17, are read by position: 0 to 2 belong to the water
// and 3 is the shutter. The same layers exist in the two states; what changes is their opacity,
// position and animation.
TEST(DibujosCatalogo, ValvulaAbiertaYCerrada)
{
    const auto d = integrado(u"valvula"_s);
    const auto& cerrada = estado(*d, u"cerrada"_s);
    const auto& abierta = estado(*d, u"abierta"_s);
    // Cerrada: tubo gris y el obturador rojo en la mirilla; abierta: agua azul y el obturador fuera.
    EXPECT_EQ(*figura(cerrada.capas[1]).relleno, 0xFFDADDE2);
    EXPECT_EQ(*figura(abierta.capas[1]).relleno, 0xFF6A8FBF);
    const auto& vistaCerrada = grupo(cerrada.capas[17]).hijos;
    const auto& vistaAbierta = grupo(abierta.capas[17]).hijos;
    EXPECT_EQ(grupo(vistaCerrada[3]).desplazado, QPointF(0, 0));
    EXPECT_EQ(grupo(vistaAbierta[3]).desplazado, QPointF(0, -24));
    EXPECT_DOUBLE_EQ(vistaCerrada[0]->opacidad, 0);
    EXPECT_DOUBLE_EQ(vistaAbierta[1]->anims[0].cantidad, 9);
    EXPECT_DOUBLE_EQ(vistaAbierta[2]->anims[0].periodo, 0.85);
    // animaciones also counts hidden layers, unlike v.animada(). That is why the closed valve can
    // have 2 here and still count as a drawing that doesn't move in SeMueveSoloElEstadoActivo.
    EXPECT_EQ(ApoyoCatalogo::animaciones(cerrada.capas), 2); // solo las corrientes invisibles del tubo
    EXPECT_DOUBLE_EQ(grupo(abierta.capas[23]).anims[0].cantidad, 2.5);
}

TEST(DibujosCatalogo, ValvulaDeTresVias)
{
    const auto d = integrado(u"valvula_3v"_s);
    const auto& cerrada = estado(*d, u"cerrada"_s);
    // Cerrada: ninguna animación en todo el dibujo, flujos y canales invisibles, obturador en su sitio
    // y los tres tramos en gris.
    EXPECT_EQ(ApoyoCatalogo::animaciones(cerrada.capas), 0);
    EXPECT_DOUBLE_EQ(cerrada.capas[4]->opacidad, 0);
    EXPECT_DOUBLE_EQ(cerrada.capas[5]->opacidad, 0);
    const auto& vista = grupo(cerrada.capas[28]).hijos;
    for (int i = 1; i <= 6; ++i)
        EXPECT_DOUBLE_EQ(vista[i]->opacidad, 0) << i;
    EXPECT_EQ(grupo(vista[8]).desplazado, QPointF(0, 0));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(*figura(cerrada.capas[i]).relleno, 0xFFDADDE2);
    // a and b say which outlets are open. Layer 1, the inlet, carries water in the three cases;
    // layers 2 and 3 are the branches to A and B, and 4 and 5 their streams.
    struct Caso
    {
        const char* estado;
        bool a;
        bool b;
    };
    for (const Caso c : {Caso{"a", true, false}, Caso{"b", false, true}, Caso{"mezcla", true, true}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        EXPECT_EQ(*figura(v.capas[1]).relleno, 0xFF6A8FBF);
        EXPECT_EQ(*figura(v.capas[2]).relleno, c.a ? 0xFF6A8FBF : 0xFFDADDE2) << c.estado;
        EXPECT_EQ(*figura(v.capas[3]).relleno, c.b ? 0xFF6A8FBF : 0xFFDADDE2) << c.estado;
        EXPECT_DOUBLE_EQ(v.capas[4]->opacidad, c.a ? 1 : 0);
        EXPECT_DOUBLE_EQ(v.capas[5]->opacidad, c.b ? 1 : 0);
        // Placas A (89, 37) y B (24, 90): late la de cada vía abierta, alrededor de (50, 50).
        EXPECT_EQ(figura(v.capas[31]).anims.size(), c.a ? 1 : 0);
        // Each plate comes before its letter: 31 and 32 for A, 33 and 34 for B. The size is
        // compared first and the pivot is read only with the outlet open, because with it closed
        // the list of animations is empty.
        EXPECT_EQ(figura(v.capas[33]).anims.size(), c.b ? 1 : 0);
        if (c.a)
            EXPECT_EQ(figura(v.capas[31]).anims[0].pivote, QPointF(50, 50));
        EXPECT_EQ(texto(v.capas[32]).texto, u"A"_s);
        EXPECT_EQ(texto(v.capas[34]).texto, u"B"_s);
        EXPECT_EQ(texto(v.capas[34]).color, c.b ? 0xFFFFFFFF : 0xFF8A929C);
    }
    // Las corrientes hacia B giran en x 55 (fila de arriba) y 45 (fila de abajo).
    const auto& haciaB = grupo(estado(*d, u"b"_s).capas[5]);
    EXPECT_EQ(figura(haciaB.hijos[0]).forma.d(), u"M-10 58L40 58Q55 58 55 73L55 110"_s);
    // The upper row turns further out, at x 55, and the lower one further in, at 45. With the two
    // values swapped the rows would cross at the bend on their way down.
    EXPECT_EQ(figura(haciaB.hijos[1]).forma.d(), u"M-10 68L40 68Q45 68 45 73L45 110"_s);
    EXPECT_EQ(figura(grupo(estado(*d, u"a"_s).capas[4]).hijos[0]).forma.d(), u"M-10 58L110 58"_s);
    // El cuerpo de la de tres vías acaba en 83.
    EXPECT_DOUBLE_EQ(figura(cerrada.capas[23]).forma.path().boundingRect().bottom(), 83);
}

TEST(DibujosCatalogo, Caudalimetro)
{
    const auto d = integrado(u"caudalimetro"_s);
    // barras is how many of the five bars are lit and also decides whether the chevrons move. The
    // 0 of galones in parado is not compared with anything, as there is no animation to read
    // there.
    struct Caso
    {
        const char* estado;
        int barras;
        double flujo; // periodo de la primera corriente
        double galones;
    };
    for (const Caso c : {Caso{"parado", 0, 1, 0}, Caso{"bajo", 2, 1.4, 2.24}, Caso{"alto", 5, 0.5, 0.8}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        EXPECT_DOUBLE_EQ(v.capas[1]->anims[0].periodo, c.flujo) << c.estado;
        // The 1.25 is the one applied by corrientes to the second row. The chevrons follow the
        // flow too: 1.4 · 1.6 = 2.24 in bajo and 0.5 · 1.6 = 0.8 in alto.
        EXPECT_DOUBLE_EQ(v.capas[2]->anims[0].periodo, c.flujo * 1.25) << c.estado;
        const auto& galones = grupo(v.capas[10]);
        EXPECT_EQ(galones.hijos[0]->anims.isEmpty(), c.barras == 0);
        if (c.barras > 0)
            EXPECT_NEAR(galones.hijos[2]->anims[0].periodo, c.galones, 1e-12) << c.estado;
        for (int j = 0; j < 5; ++j) {
            const auto& barra = figura(v.capas[14 + j]);
            // The bars light up in order from the first: with 2, j 0 and 1 are green and the other
            // three keep the dark colour. An unlit bar has no animation.
            EXPECT_EQ(*barra.relleno, j < c.barras ? 0xFF4ADE80 : 0xFF26352C) << c.estado << j;
            EXPECT_EQ(barra.anims.size(), j < c.barras ? 1 : 0);
            // Todas las barras se apoyan en y 30.
            EXPECT_NEAR(barra.forma.path().boundingRect().bottom(), 30, 1e-9);
        }
    }
    // Parado: solo se mueven las corrientes invisibles.
    EXPECT_EQ(ApoyoCatalogo::animaciones(estado(*d, u"parado"_s).capas), 2);
    // This drawing declares no connection points; giving it some would break this check.
    EXPECT_TRUE(d->puertos().isEmpty());
}

// The stopped state is checked layer by layer, because the moving parts belong to different
// groups: in bomba, 16 is the motor, 13 the impeller and 2 the water. In compresor the whole
// machine is in group 1, so its shaking depends on that one list of animations.
TEST(DibujosCatalogo, BombaYCompresorParados)
{
    // Parados: nada vibra, el rodete no gira, sin agua ni halo del piloto y rejilla gris.
    const auto& bomba = estado(*integrado(u"bomba"_s), u"off"_s);
    EXPECT_TRUE(grupo(bomba.capas[16]).anims.isEmpty());
    EXPECT_TRUE(grupo(bomba.capas[13]).anims.isEmpty());
    EXPECT_DOUBLE_EQ(bomba.capas[2]->opacidad, 0);
    const auto& motor = grupo(bomba.capas[16]).hijos;
    EXPECT_DOUBLE_EQ(motor[13]->opacidad, 0);
    EXPECT_EQ(*figura(motor[16]).trazo, 0xFF6E6E6E);
    const auto& enMarcha = estado(*integrado(u"bomba"_s), u"on"_s);
    EXPECT_EQ(*figura(grupo(enMarcha.capas[16]).hijos[18]).trazo, 0xFF9FB4C0);
    // Layers 16 to 18 of the motor are the lines of the grille, and the last one is two thirds
    // behind. The tolerance is there because 2/3 has no exact form as a double.
    EXPECT_NEAR(grupo(enMarcha.capas[16]).hijos[18]->anims[0].retraso, 2.0 / 3, 1e-12);
    EXPECT_EQ(grupo(enMarcha.capas[13]).anims[0].pivote, QPointF(77, 50));
    // The impeller has six blades at 60° steps, so the last one is at 5 · 60 = 300. The whole
    // group turns around (77, 50), its own axis, not around the middle of the drawing.
    EXPECT_DOUBLE_EQ(grupo(grupo(enMarcha.capas[13]).hijos[5]).girado, 300);
    // El agua sube: franjas de 96 a 4.
    EXPECT_EQ(figura(grupo(enMarcha.capas[2]).hijos[0]).forma.d(), u"M73.5 96L73.5 4"_s);

    const auto& compresor = estado(*integrado(u"compresor"_s), u"off"_s);
    EXPECT_TRUE(grupo(compresor.capas[1]).anims.isEmpty());
    const auto& maquina = grupo(compresor.capas[1]).hijos;
    EXPECT_DOUBLE_EQ(maquina[17]->opacidad, 0);
    EXPECT_EQ(*figura(maquina[20]).trazo, 0xFF6E6E6E);
    EXPECT_EQ(figura(maquina[20]).forma.d(), u"M75.5 42L75.5 64"_s);
    EXPECT_EQ(figura(maquina[23]).forma.d(), Forma::rect(87, 45, 4, 16, 1.5).d());
}

TEST(DibujosCatalogo, ModoAutoManualYSimbolos)
{
    const auto d = integrado(u"modo"_s);
    // viva separates the states in operation from the switched-off versions of heat and cold,
    // which keep their symbol but lose layer 0 and the full white.
    struct Caso
    {
        const char* estado;
        int simbolo; // capa 3 sol, 4 copo, 5 automático, 6 manual
        bool viva;
    };
    for (const Caso c : {Caso{"calor", 3, true}, Caso{"calor_off", 3, false}, Caso{"frio", 4, true},
                         Caso{"frio_off", 4, false}, Caso{"auto", 5, true}, Caso{"manual", 6, true}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        // The four symbols are present in every state and just one is visible. Checking all four
        // positions also catches a state that leaves two symbols on top of each other.
        for (int i = 3; i <= 6; ++i)
            EXPECT_DOUBLE_EQ(v.capas[i]->opacidad, i == c.simbolo ? 1 : 0) << c.estado << i;
        EXPECT_DOUBLE_EQ(v.capas[0]->opacidad, c.viva ? 1 : 0) << c.estado;
        // Apagado: el blanco de los símbolos a 0,9 sobre el disco gris.
        const auto& nucleo = figura(grupo(v.capas[3]).hijos[1]);
        EXPECT_EQ(*nucleo.relleno, c.viva ? 0xFFFFFFFF : PiezasIcono::conAlfa(0xFFFFFFFF, 0.9)) << c.estado;
    }
    EXPECT_EQ(*figura(estado(*d, u"calor"_s).capas[1]).trazo,
              PiezasIcono::mezclar(0xFFF07A12, 0xFF000000, 0.25));
    // The mix moves each channel 25 % of the way to black and leaves the alpha alone: F0 is 240
    // and becomes 180, B4; 7A is 122 and becomes 91.5, rounded to 92, 5C; 12 is 18 and becomes
    // 13.5, rounded to 14, 0E.
    EXPECT_EQ(PiezasIcono::mezclar(0xFFF07A12, 0xFF000000, 0.25), 0xFFB45C0E);
    const auto& automatico = grupo(estado(*d, u"auto"_s).capas[5]);
    EXPECT_EQ(texto(automatico.hijos[1]).texto, u"A"_s);
    EXPECT_DOUBLE_EQ(texto(automatico.hijos[1]).tamano, 27);
    EXPECT_DOUBLE_EQ(grupo(grupo(automatico.hijos[0]).hijos[2]).girado, 180);
    EXPECT_EQ(texto(grupo(estado(*d, u"manual"_s).capas[6]).hijos[0]).texto, u"M"_s);

    const auto pastilla = integrado(u"modo_auto"_s);
    // The two words are the same layer of the tree with other contents: text, size and type of
    // animation change from state to state, while the position in capas[3] stays.
    const auto& textoAuto = texto(grupo(estado(*pastilla, u"auto"_s).capas[3]).hijos[0]);
    const auto& textoManual = texto(grupo(estado(*pastilla, u"manual"_s).capas[3]).hijos[0]);
    EXPECT_EQ(textoAuto.texto, u"AUTO"_s);
    EXPECT_DOUBLE_EQ(textoAuto.tamano, 26);
    EXPECT_EQ(textoAuto.anims[0].tipo, TipoAnimIcono::parpadear);
    EXPECT_EQ(textoManual.texto, u"MANUAL"_s);
    EXPECT_DOUBLE_EQ(textoManual.tamano, 15.5);
    EXPECT_EQ(textoManual.anims[0].tipo, TipoAnimIcono::golpe);
    EXPECT_DOUBLE_EQ(textoManual.espaciado, 1);
}

TEST(DibujosCatalogo, CalorYFrio)
{
    // Rayos del sol en 8°, 53°... encendido y en 0°, 45°... apagado; los pares más largos.
    const auto d = integrado(u"calor"_s);
    const auto& on = grupo(estado(*d, u"on"_s).capas[1]).hijos;
    const auto& off = grupo(estado(*d, u"off"_s).capas[1]).hijos;
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(grupo(on[k]).girado, 45 * k + 8) << k;
        // Ray k is at 45 · k degrees, plus 8 when the drawing is on, so the two suns differ even
        // without animation. The delays k/8 spread the eight rays evenly over one unit.
        EXPECT_DOUBLE_EQ(grupo(off[k]).girado, 45 * k) << k;
        EXPECT_DOUBLE_EQ(grupo(on[k]).anims[0].retraso, k / 8.0);
        // Numbers 0 and 1 of the first order are the point where the ray starts. It is drawn
        // upwards, so a smaller y means further from the centre: the even rays reach 8 and the odd
        // ones stay at 12.
        EXPECT_EQ(figura(grupo(on[k]).hijos[0]).forma.ordenes()[0].numeros[1], k % 2 == 0 ? 8 : 12);
    }
    // Los destellos del copo: invisibles apagado aunque parpadeen, desfasados 0,37 de uno a otro.
    const auto f = integrado(u"frio"_s);
    const auto& copoOn = grupo(estado(*f, u"on"_s).capas[1]).hijos;
    const auto& copoOff = grupo(estado(*f, u"off"_s).capas[1]).hijos;
    // These are the fractional parts of 0.37 · k: from k 3 on the product passes 1 and the whole
    // part is dropped, 1.11 becoming 0.11, 1.48 becoming 0.48 and 1.85 becoming 0.85.
    const double fases[] = {0, 0.37, 0.74, 0.11, 0.48, 0.85};
    for (int k = 0; k < 6; ++k) {
        // Children 0 to 5 are the arms of the snowflake, turned 60 · k, and 6 to 11 the sparkles.
        // The opacity is on the group of the sparkle and the blinking on its child, so the group
        // at 0 hides it whatever the blink does.
        EXPECT_DOUBLE_EQ(copoOff[6 + k]->opacidad, 0);
        EXPECT_DOUBLE_EQ(copoOn[6 + k]->opacidad, 1);
        EXPECT_EQ(grupo(copoOff[6 + k]).hijos[0]->anims.size(), 1);
        EXPECT_NEAR(grupo(copoOn[6 + k]).hijos[0]->anims[0].retraso, fases[k], 1e-9) << k;
        EXPECT_DOUBLE_EQ(grupo(copoOn[k]).girado, 60 * k);
    }
    EXPECT_EQ(figura(grupo(copoOn[0]).hijos[2]).forma.d(), u"M41 26L50 33L59 26"_s);
}

TEST(DibujosCatalogo, AlarmaSusInsignias)
{
    const auto d = integrado(u"alarma"_s);
    EXPECT_EQ(IconosEstado::triangulo().d(), u"M43 13Q50 1 57 13L93 77Q99 89 85 89L15 89Q1 89 7 77Z"_s);
    // insignia is the opacity of the badge, and check, campana and wifi those of the marks inside
    // it, children 1, 2 and 3. At most one mark is visible. In off, on and aviso the badge is
    // hidden and its marks must be at 0 as well.
    struct Caso
    {
        const char* estado;
        double insignia;
        double check;
        double campana;
        double wifi;
        bool bota;
        int pulsos; // animaciones del triángulo
    };
    for (const Caso c :
         {Caso{"off", 0, 0, 0, 0, false, 0}, Caso{"on", 0, 0, 0, 0, false, 2},
          Caso{"reconocida", 1, 1, 0, 0, true, 1}, Caso{"aviso", 0, 0, 0, 0, false, 1},
          Caso{"silenciada", 1, 0, 1, 0, false, 0}, Caso{"sin_comunicacion", 1, 0, 0, 1, false, 0}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        const auto& insignia = grupo(v.capas[3]);
        EXPECT_DOUBLE_EQ(insignia.opacidad, c.insignia) << c.estado;
        EXPECT_DOUBLE_EQ(insignia.hijos[1]->opacidad, c.check) << c.estado;
        EXPECT_DOUBLE_EQ(insignia.hijos[2]->opacidad, c.campana) << c.estado;
        EXPECT_DOUBLE_EQ(insignia.hijos[3]->opacidad, c.wifi) << c.estado;
        EXPECT_EQ(insignia.anims.size(), c.bota ? 1 : 0) << c.estado;
        // The count tells three levels apart: on has two animations on the triangle, reconocida
        // and aviso have one, and the rest are still.
        EXPECT_EQ(grupo(v.capas[2]).anims.size(), c.pulsos) << c.estado;
    }
    // Sin marca, la insignia es gris; la de reconocida, verde.
    EXPECT_EQ(*figura(grupo(estado(*d, u"off"_s).capas[3]).hijos[0]).relleno, 0xFF5F6670);
    EXPECT_EQ(*figura(grupo(estado(*d, u"reconocida"_s).capas[3]).hijos[0]).relleno, 0xFF2E9E57);
    const auto& on = estado(*d, u"on"_s);
    EXPECT_EQ(grupo(on.capas[2]).anims[1].tipo, TipoAnimIcono::oscilar);
    // The swing has its pivot at y 88, almost on the base of the triangle, which is at 89. The
    // sign rocks on its foot instead of turning around its middle.
    EXPECT_EQ(grupo(on.capas[2]).anims[1].pivote, QPointF(50, 88));
    EXPECT_EQ(grupo(grupo(on.capas[2]).hijos[1]).pivote, QPointF(50, 62));
    EXPECT_DOUBLE_EQ(grupo(grupo(on.capas[2]).hijos[1]).escala, 0.86);
    EXPECT_EQ(*figura(on.capas[1]).trazo, 0xFFB71C1C);
}

TEST(DibujosCatalogo, EncendidoEtiquetaYReset)
{
    // El arco de encendido, abierto arriba entre −58° y 238° (un hueco de 64°), con la barra en el hueco.
    const auto e = integrado(u"encendido"_s);
    const auto& boton = grupo(estado(*e, u"on"_s).capas[3]).hijos;
    EXPECT_EQ(figura(boton[2]).forma.d(), Forma::arco(15, -58, 238, 50, 50).d());
    // In an arc order the fourth number is the flag for the large arc. From −58 to 238 there are
    // 296°, more than half a turn, so it must be 1; with 0 the path would take the short way,
    // through the gap.
    EXPECT_EQ(figura(boton[2]).forma.ordenes()[1].numeros[3], 1); // arco grande
    EXPECT_EQ(figura(boton[3]).forma.d(), u"M50 28L50 46"_s);
    EXPECT_DOUBLE_EQ(boton[4]->anims[0].cantidad, 78);
    EXPECT_DOUBLE_EQ(grupo(estado(*e, u"off"_s).capas[3]).hijos[4]->opacidad, 0);

    // La etiqueta: el botón se desliza 50 al encender y las palabras se cruzan.
    const auto t = integrado(u"etiqueta"_s);
    const auto& on = estado(*t, u"on"_s);
    const auto& off = estado(*t, u"off"_s);
    // The button is drawn in its off position and moved 50 to the right when on. The pivot (25,
    // 50) is given in the drawing before that shift, so it is still the centre of the button once
    // it has moved.
    EXPECT_EQ(grupo(on.capas[3]).desplazado, QPointF(50, 0));
    EXPECT_EQ(grupo(off.capas[3]).desplazado, QPointF(0, 0));
    EXPECT_EQ(grupo(on.capas[3]).anims[0].pivote, QPointF(25, 50));
    // The two words are children 2 and 3 of the same group and are present in both states; turning
    // on or off swaps their opacities.
    EXPECT_DOUBLE_EQ(grupo(on.capas[2]).hijos[2]->opacidad, 1);
    EXPECT_DOUBLE_EQ(grupo(on.capas[2]).hijos[3]->opacidad, 0);
    EXPECT_DOUBLE_EQ(grupo(off.capas[2]).hijos[3]->opacidad, 1);
    EXPECT_EQ(*figura(off.capas[1]).trazo, PiezasIcono::mezclar(0xFFE3241B, 0xFF000000, 0.3));
    EXPECT_EQ(*figura(grupo(on.capas[3]).hijos[2]).trazo, PiezasIcono::mezclar(0xFF8DBA35, 0xFFFFFFFF, 0.3));

    // Reset: pausa de 0,45 en el giro de la flecha, golpe hacia dentro; el rótulo se apaga inactivo.
    const auto r = integrado(u"reset"_s);
    const auto& activo = estado(*r, u"reset"_s);
    const auto& flecha = grupo(grupo(activo.capas[4]).hijos[2]);
    EXPECT_EQ(flecha.anims[0].tipo, TipoAnimIcono::girarPausado);
    EXPECT_DOUBLE_EQ(flecha.anims[0].pausa, 0.45);
    // The amount is negative, so the button shrinks by 6 % and comes back. The arrow turns inside
    // this group, with its own animation, and takes part in the beat as well.
    EXPECT_DOUBLE_EQ(grupo(activo.capas[4]).anims[0].cantidad, -0.06);
    EXPECT_EQ(texto(activo.capas[6]).texto, u"RESET"_s);
    EXPECT_EQ(texto(estado(*r, u"inactivo"_s).capas[6]).color, 0xFFB0B6BE);
}

TEST(DibujosCatalogo, Ventilador)
{
    const auto d = integrado(u"ventilador"_s);
    // insignia is true except in off, and then one of three things shows in the corner: the speed
    // bars, layers 1 to 3, the letter of auto, layer 4, or the moon, layer 5. At most one of
    // barras, letra and luna is 1.
    struct Caso
    {
        const char* estado;
        double estela; // opacidades de las copias: 0,3 y 0,7 de la estela
        bool insignia;
        double barras;
        double letra;
        double luna;
    };
    for (const Caso c : {Caso{"off", 0, false, 0, 0, 0}, Caso{"lento", 0, true, 1, 0, 0},
                         Caso{"medio", 0.18, true, 1, 0, 0}, Caso{"rapido", 0.32, true, 1, 0, 0},
                         Caso{"auto", 0.12, true, 0, 1, 0}, Caso{"silencioso", 0, true, 0, 0, 1}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        const auto& rotor = grupo(v.capas[0]);
        // With a badge, the rotor shrinks to 0.9 and moves up and to the left, which leaves room
        // at the bottom right. In off there is no badge and it takes up its full size.
        EXPECT_EQ(rotor.desplazado, c.insignia ? QPointF(-6, -5) : QPointF(0, 0)) << c.estado;
        EXPECT_DOUBLE_EQ(rotor.escala, c.insignia ? 0.9 : 1) << c.estado;
        const auto& aspas = grupo(rotor.hijos[0]).hijos;
        // The trail is made with fainter copies of the blades, and the furthest behind, at −24°,
        // is the faintest. With a trail of 0.18 the copies have 0.3 · 0.18 = 0.054 and 0.7 · 0.18
        // = 0.126. With 0 they are still in the tree, but can't be seen.
        EXPECT_NEAR(aspas[0]->opacidad, 0.3 * c.estela, 1e-12) << c.estado;
        EXPECT_NEAR(aspas[1]->opacidad, 0.7 * c.estela, 1e-12) << c.estado;
        EXPECT_DOUBLE_EQ(grupo(aspas[0]).girado, -24);
        EXPECT_DOUBLE_EQ(v.capas[1]->opacidad, c.barras) << c.estado;
        EXPECT_DOUBLE_EQ(v.capas[4]->opacidad, c.letra) << c.estado;
        EXPECT_DOUBLE_EQ(grupo(v.capas[4]).escala, c.letra > 0 ? 1 : 0.4) << c.estado;
        EXPECT_DOUBLE_EQ(v.capas[5]->opacidad, c.luna) << c.estado;
    }
    // Rápido: estelas de 0,096 y 0,224 y el rotor tiembla.
    const auto& rapido = estado(*d, u"rapido"_s);
    EXPECT_NEAR(grupo(grupo(rapido.capas[0]).hijos[0]).hijos[0]->opacidad, 0.096, 1e-12);
    EXPECT_NEAR(grupo(grupo(rapido.capas[0]).hijos[0]).hijos[1]->opacidad, 0.224, 1e-12);
    EXPECT_EQ(rapido.capas[0]->anims[0].tipo, TipoAnimIcono::vibrar);
    // Solo el gris 0xFFB0B0B0 da el degradado gris del rotor.
    EXPECT_EQ(*figura(grupo(estado(*d, u"off"_s).capas[0]).hijos[1]).degradado,
              (QList<QRgb>{0xFFC8C8C8, 0xFF9C9C9C}));
    EXPECT_EQ(*figura(grupo(rapido.capas[0]).hijos[1]).degradado, (QList<QRgb>{0xFF8DB0DD, 0xFF4E74A8}));
    // Barras: de pie en y 94, encendidas las de la velocidad, y que se estiran por turnos.
    for (int i = 0; i < 3; ++i) {
        const auto& barra = figura(rapido.capas[1 + i]);
        EXPECT_DOUBLE_EQ(barra.forma.path().boundingRect().bottom(), 94);
        EXPECT_FALSE(barra.redondo);
        EXPECT_DOUBLE_EQ(barra.anims[0].retraso, 0.22 * i);
        // Lento lights the first bar and leaves the other two grey. The bars are the same layers
        // in both speeds; the colour is what tells the speed.
        EXPECT_EQ(*figura(estado(*d, u"lento"_s).capas[1 + i]).relleno, i < 1 ? 0xFF2F4E7A : 0xFFC9CED6);
    }
    EXPECT_EQ(
        IconosEquipos::aspa().d(),
        u"M46 41C37 31 31 17 40 7.5C49 -1 71 0 75 11C78 21 67 27 61 31.5C57.5 34.5 55.5 37.5 54.5 41.5Z"_s);
    const auto& luna = grupo(estado(*d, u"silencioso"_s).capas[5]).hijos;
    // The moon is a closed outline of two arcs between the same two points: the outer one, of
    // radius 15, goes the long way round, and the inner one, of radius 12, comes back in the
    // opposite direction and leaves the crescent.
    EXPECT_EQ(figura(luna[0]).forma.d(), u"M76.02 61.03A15 15 0 1 0 91.64 79.25A12 12 0 0 1 76.02 61.03Z"_s);
    EXPECT_EQ(texto(luna[2]).texto, u"z"_s);
    EXPECT_DOUBLE_EQ(texto(luna[2]).tamano, 13);
    EXPECT_DOUBLE_EQ(luna[2]->anims[0].retraso, 0.5);
    EXPECT_EQ(figura(grupo(estado(*d, u"auto"_s).capas[4]).hijos[0]).forma.d(),
              u"M61 94L61 71C61 59 69 52 77 52C85 52 93 59 93 71L93 94Z"_s);
    EXPECT_EQ(estado(*d, u"auto"_s).capas[0]->anims.size(), 0);
    // In auto the movement is in the inner group, that of the blades, which carries two
    // animations, and the outer group is still. In rapido the outer group also has its own, the
    // shaking.
    EXPECT_EQ(grupo(grupo(estado(*d, u"auto"_s).capas[0]).hijos[0]).anims.size(), 2);
}

TEST(DibujosCatalogo, VentilacionYBombaDeCalor)
{
    const auto v = integrado(u"ventilacion"_s);
    const auto& on = estado(*v, u"on"_s);
    EXPECT_EQ(figura(grupo(on.capas[4]).hijos[0]).forma.d(), rafaga(12, 34, 58, 8).d());
    EXPECT_EQ(figura(grupo(on.capas[6]).hijos[0]).forma.d(), rafaga(16, 70, 54, 8, true).d());
    EXPECT_DOUBLE_EQ(grupo(on.capas[5]).anims[0].retraso, 0.35);
    EXPECT_DOUBLE_EQ(grupo(on.capas[5]).hijos[1]->anims[0].cantidad, 100);
    EXPECT_EQ(*figura(grupo(estado(*v, u"off"_s).capas[4]).hijos[0]).trazo, 0xFFBDBDBD);
    EXPECT_EQ(grupo(grupo(on.capas[7]).hijos[0]).desplazado, QPointF(10, 62));

    const auto b = integrado(u"bomba_calor"_s);
    const auto& off = estado(*b, u"off"_s);
    // Apagada: insignia gris sin copo ni llama, y nada se mueve.
    const auto& insignia = grupo(off.capas[4]).hijos;
    EXPECT_EQ(*figura(insignia[0]).relleno, 0xFFB0B0B0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(insignia[i]->opacidad, 0) << i;
    // This asks for more than a state that looks still: animaciones counts the hidden layers too,
    // so the snowflake and the flame of the badge can't keep an animation while they are
    // invisible.
    EXPECT_EQ(ApoyoCatalogo::animaciones(off.capas), 0);
    const auto& frio = estado(*b, u"frio"_s);
    const auto& calor = estado(*b, u"calor"_s);
    EXPECT_DOUBLE_EQ(grupo(frio.capas[4]).hijos[2]->opacidad, 1);
    EXPECT_DOUBLE_EQ(grupo(frio.capas[4]).hijos[4]->opacidad, 0);
    EXPECT_DOUBLE_EQ(grupo(calor.capas[4]).hijos[4]->opacidad, 1);
    // El rotor cae en el pozo: (50, 50) movido (−11, 0) y escalado 0,44 alrededor de (50, 50).
    const auto& ventilador = grupo(grupo(calor.capas[3]).hijos[9]);
    // The fan is the shared drawing, scaled around its own centre and then moved, so its axis ends
    // up at 50 − 11 = 39 on the x and stays at 50 on the y.
    EXPECT_EQ(ventilador.desplazado, QPointF(-11, 0));
    EXPECT_DOUBLE_EQ(ventilador.escala, 0.44);
    EXPECT_EQ(*figura(ventilador.hijos[1]).relleno, 0xFFE8641B);
}

TEST(DibujosCatalogo, Filtro)
{
    const auto d = integrado(u"filtro"_s);
    // The needle goes from −50 to 50 as the filter clogs. seco means that no water passes: the
    // pipe turns grey, layer 3 disappears, the needle starts to move and layer 26 appears.
    struct Caso
    {
        const char* estado;
        double aguja;
        double burbujas;
        double suciedad;
        bool seco;
    };
    for (const Caso c : {Caso{"limpio", -50, 1, 0, false}, Caso{"sucio", 0, 0.6, 0.8, false},
                         Caso{"obstruido", 50, 0, 1, true}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        EXPECT_DOUBLE_EQ(grupo(v.capas[24]).girado, c.aguja) << c.estado;
        EXPECT_EQ(grupo(v.capas[24]).anims.size(), c.seco ? 1 : 0) << c.estado;
        EXPECT_DOUBLE_EQ(v.capas[5]->opacidad, c.burbujas) << c.estado;
        // Bubbles and dirt move only while they can be seen: at opacity 0 their animations must be
        // gone, not just hidden.
        EXPECT_EQ(grupo(v.capas[5]).hijos[0]->anims.size(), c.burbujas > 0 ? 1 : 0) << c.estado;
        EXPECT_DOUBLE_EQ(v.capas[15]->opacidad, c.suciedad) << c.estado;
        EXPECT_EQ(grupo(v.capas[16]).hijos[0]->anims.size(), c.suciedad > 0 ? 1 : 0) << c.estado;
        EXPECT_DOUBLE_EQ(v.capas[3]->opacidad, c.seco ? 0 : 1) << c.estado;
        EXPECT_EQ(*figura(v.capas[1]).relleno, c.seco ? 0xFFDADDE2 : 0xFF6A8FBF) << c.estado;
        EXPECT_DOUBLE_EQ(v.capas[26]->opacidad, c.seco ? 1 : 0) << c.estado;
    }
    const auto& limpio = estado(*d, u"limpio"_s);
    EXPECT_EQ(figura(limpio.capas[7]).forma.d(), u"M43 48L57 48"_s);
    // Layers 7 to 14 are eight horizontal lines: the first is at 48 and the last at 79.5, which
    // makes seven steps of 4.5.
    EXPECT_EQ(figura(limpio.capas[14]).forma.d(), u"M43 79.5L57 79.5"_s);
    EXPECT_EQ(figura(limpio.capas[21]).forma.d(), Forma::arco(6, 195, 250, 50, 22).d());
    EXPECT_EQ(*figura(limpio.capas[23]).trazo, 0xFFE53935);
    EXPECT_DOUBLE_EQ(limpio.capas[2]->anims[0].periodo, 0.6);
    EXPECT_DOUBLE_EQ(grupo(limpio.capas[5]).hijos[0]->anims[0].periodo, 1.8);
}

TEST(DibujosCatalogo, DepositoYHumedad)
{
    const auto d = integrado(u"deposito"_s);
    // nivel is the y of the surface, so a smaller number means a fuller tank: 84 for vacio and 17
    // for lleno. Bajo, at 70, has no alert; that belongs to vacio alone.
    struct Caso
    {
        const char* estado;
        double nivel;
        bool alerta;
    };
    for (const Caso c : {Caso{"vacio", 84, true}, Caso{"bajo", 70, false}, Caso{"medio", 51, false},
                         Caso{"alto", 32, false}, Caso{"lleno", 17, false}}) {
        const auto& v = estado(*d, QString::fromUtf8(c.estado));
        EXPECT_EQ(grupo(grupo(v.capas[1]).hijos[0]).desplazado, QPointF(0, c.nivel)) << c.estado;
        const auto& alerta = grupo(v.capas[8]);
        // The hidden alert is also reduced to 0.3, so it grows as it appears instead of just
        // fading in.
        EXPECT_DOUBLE_EQ(alerta.escala, c.alerta ? 1 : 0.3) << c.estado;
        EXPECT_DOUBLE_EQ(alerta.opacidad, c.alerta ? 1 : 0) << c.estado;
        EXPECT_EQ(alerta.anims.size(), c.alerta ? 1 : 0) << c.estado;
    }
    const auto h = integrado(u"humedad"_s);
    for (const auto* id : {"seca", "normal", "humeda"}) {
        const auto& v = estado(*h, QString::fromUtf8(id));
        // id is a const char*, and comparing it directly with the literal would compare addresses;
        // the std::string makes it a comparison of text.
        const bool humeda = std::string(id) == "humeda";
        EXPECT_DOUBLE_EQ(v.capas[4]->opacidad, humeda ? 1 : 0) << id;
        // Layer 5 is not compared by opacity but by animation: it has one in humeda and none in
        // the other two states.
        EXPECT_EQ(v.capas[5]->anims.size(), humeda ? 1 : 0) << id;
    }
    EXPECT_EQ(IconosMedida::gotita(84, 52).d(),
              u"M84 48C82 51 81.5 52 81.5 53.5C81.5 55 86.5 55 86.5 53.5C86.5 52 86 51 84 48Z"_s);
    EXPECT_EQ(*figura(estado(*h, u"humeda"_s).capas[3]).trazo, 0xFF145C99);
}

TEST(DibujosCatalogo, ConsumoBombillaYResistencia)
{
    EXPECT_EQ(IconosMedida::rayo().d(), u"M58 4L22 56L46 56L38 96L78 40L54 40L64 4Z"_s);
    EXPECT_EQ(
        IconosMedida::serpentin().d(),
        u"M22 22L22 76Q22 90 31 90Q40 90 40 76L40 34Q40 20 49 20Q58 20 58 34L58 76Q58 90 67 90Q76 90 76 76L76 22"_s);
    EXPECT_EQ(IconosMedida::cristal().d(),
              u"M50 8C30 8 18 24 18 40C18 52 26 60 32 68C35 72 36 76 36 80L64 80C64 76 65 72 "
              u"68 68C74 60 82 52 82 40C82 24 70 8 50 8Z"_s);
    // Apagados: sin brillo ni chispas a la vista y sin animaciones.
    for (const auto* id : {"consumo", "bombilla", "resistencia"}) {
        const auto& off = estado(*integrado(QString::fromUtf8(id)), u"off"_s);
        // These three drawings must have no animation at all when off, not even in hidden layers.
        // The valve and the flow meter are different: their streams stay animated though
        // invisible.
        EXPECT_EQ(ApoyoCatalogo::animaciones(off.capas), 0) << id;
    }
    const auto b = integrado(u"bombilla"_s);
    const auto& filamentoOff = figura(estado(*b, u"off"_s).capas[10]);
    EXPECT_DOUBLE_EQ(filamentoOff.grosor, 2);
    EXPECT_EQ(*filamentoOff.trazo, 0xFF8E8E8E);
    // When lit, the filament is thicker, 3 instead of 2, so the change can be seen by shape and
    // not just by colour.
    EXPECT_DOUBLE_EQ(figura(estado(*b, u"on"_s).capas[10]).grosor, 3);
    // Layers 2 and 8 are the two ends of the rays, turned −90° and 90°, so the light opens over
    // the upper half and leaves the base free.
    EXPECT_DOUBLE_EQ(grupo(estado(*b, u"on"_s).capas[2]).girado, -90);
    EXPECT_DOUBLE_EQ(grupo(estado(*b, u"on"_s).capas[8]).girado, 90);
    const auto r = integrado(u"resistencia"_s);
    EXPECT_EQ(*figura(estado(*r, u"off"_s).capas[4]).trazo, 0xFF9AA0A8);
    EXPECT_DOUBLE_EQ(estado(*r, u"on"_s).capas[5]->opacidad, 0.9);
    EXPECT_DOUBLE_EQ(estado(*r, u"on"_s).capas[6]->anims[0].cantidad, 316);
    const auto c = integrado(u"consumo"_s);
    EXPECT_DOUBLE_EQ(grupo(estado(*c, u"on"_s).capas[5]).hijos[1]->anims[0].cantidad, 276);
    // The tolerance absorbs the rounding of a delay that need not be exactly the double written
    // here.
    EXPECT_NEAR(estado(*c, u"on"_s).capas[4]->anims[0].retraso, 0.81, 1e-12);
}

} // namespace DibujosCatalogoTest
