// Elección de la variante de una definición por valor y por id, y la copia con otros puertos.

#include "Diagrama/Iconos/DefinicionIcono.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace DefinicionIconoTest {

// The numbers come in the order value, minimum, maximum, and {} means "not set", which is
// different from 0. The id serves as the name too.
VarianteIcono variante(const QString& id, std::optional<double> valor, std::optional<double> minimo,
                       std::optional<double> maximo, bool activa = false)
{
    return VarianteIcono{id, id, {}, valor, minimo, maximo, activa};
}

// A (valor 1, rango [0, 10)), B (valor 5), C activa sin números, D al final.
const DefinicionIcono conActiva(u"x"_s, u"x"_s,
                                {variante(u"A"_s, 1, 0, 10), variante(u"B"_s, 5, {}, {}),
                                 variante(u"C"_s, {}, {}, {}, true), variante(u"D"_s, {}, {}, {})});
// The same states without the active one, to show that an unmatched value then falls to the last
// state.
const DefinicionIcono sinActiva(u"y"_s, u"y"_s,
                                {variante(u"A"_s, 1, 0, 10), variante(u"B"_s, 5, {}, {}),
                                 variante(u"D"_s, {}, {}, {})});

struct CasoValor
{
    // Points to one of the constants above, which live for the whole program, so the stored cases
    // never outlive it.
    const DefinicionIcono* definicion;
    double valor;
    const char* variante;
};

class PorValor : public ::testing::TestWithParam<CasoValor>
{
};

TEST_P(PorValor, EligeSegunLaTabla)
{
    const auto* v = GetParam().definicion->porValor(GetParam().valor);
    // porValor returns a pointer, so this stops the case before the id is read through it.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->id.toStdString(), GetParam().variante);
}

// 5 lies inside A's range [0, 10) yet gives B, whose value is exact, and 5.0009 still counts as 5.
// 10 is outside A and matches nothing, so the active C is chosen, or the last state, D, where none
// is active.
INSTANTIATE_TEST_SUITE_P(Casos, PorValor,
                         ::testing::Values(
                             // El valor exacto gana a cualquier rango, sea cual sea el orden.
                             CasoValor{&conActiva, 5, "B"}, CasoValor{&conActiva, 5.0009, "B"},
                             CasoValor{&conActiva, 3, "A"},
                             // Límite inferior incluido (con tolerancia), superior excluido.
                             CasoValor{&conActiva, -0.0009, "A"}, CasoValor{&conActiva, 9.9989, "A"},
                             CasoValor{&conActiva, 10, "C"}, CasoValor{&sinActiva, 10, "D"},
                             CasoValor{&conActiva, -3, "C"}, CasoValor{&sinActiva, 7e9, "D"}),
                         NombreCaso());

TEST(DefinicionIcono, CeroSinValorNiRangoDaLaPrimeraAunqueHayaActiva)
{
    // The extra state at the end makes sure that "on" is chosen for being active and not for being
    // last. Zero, with the same tolerance, goes to the first state before the active one is
    // considered.
    const DefinicionIcono d(u"z"_s, u"z"_s,
                            {variante(u"off"_s, {}, {}, {}), variante(u"on"_s, {}, {}, {}, true),
                             variante(u"ultimo"_s, {}, {}, {})});
    EXPECT_EQ(d.porValor(0)->id, u"off"_s);
    EXPECT_EQ(d.porValor(0.0009)->id, u"off"_s);
    EXPECT_EQ(d.porValor(7)->id, u"on"_s);
}

TEST(DefinicionIcono, RangosConUnSoloLimite)
{
    EXPECT_TRUE(variante(u"a"_s, {}, {}, 30).enRango(-1e9));
    // The tolerance closes the upper limit early: 29.9995 already counts as 30 and is out, while
    // 64.9995 counts as 65 and enters a range that starts there. A value near a shared limit thus
    // belongs to the upper range.
    EXPECT_FALSE(variante(u"a"_s, {}, {}, 30).enRango(29.9995));
    EXPECT_TRUE(variante(u"a"_s, {}, 65, {}).enRango(64.9995));
    EXPECT_FALSE(variante(u"a"_s, {}, 65, {}).enRango(64.998));
    // A state with a value but no limits has no range, so not even its own value is inside.
    EXPECT_FALSE(variante(u"a"_s, 3, {}, {}).enRango(3));
}

TEST(DefinicionIcono, VariantePorIdOLaPrimera)
{
    EXPECT_EQ(conActiva.variante(u"B"_s)->id, u"B"_s);
    // An unknown id and a missing one fall back to the first state, A, not to the active C as an
    // unmatched value does.
    EXPECT_EQ(conActiva.variante(u"nada"_s)->id, u"A"_s);
    EXPECT_EQ(conActiva.variante(std::nullopt)->id, u"A"_s);
}

TEST(DefinicionIcono, ConPuertosConservaLoDemas)
{
    // The definition starts with no ports and with a group and a tint set, so the copy shows both
    // the new port and that the optional fields survive.
    const DefinicionIcono d(u"p"_s, u"Pe"_s, {variante(u"a"_s, 0, {}, {})}, u"G"_s, {}, 0xFF112233);
    const auto copia = d.conPuertos({PuertoIcono{{1, 2}, {0, 1}, 7}});
    EXPECT_EQ(copia.id(), u"p"_s);
    EXPECT_EQ(copia.nombre(), u"Pe"_s);
    EXPECT_EQ(copia.grupo(), u"G"_s);
    EXPECT_EQ(copia.tinta(), 0xFF112233u);
    ASSERT_EQ(copia.puertos().size(), 1);
    EXPECT_EQ(copia.puertos()[0].ancho, 7);
    EXPECT_EQ(copia.variantes().size(), 1);
}

} // namespace DefinicionIconoTest
