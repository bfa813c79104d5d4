// Referencias a valores vivos, condiciones e ids nuevos.

#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Documento/OperadorRegla.h"
#include "Diagrama/Documento/ReferenciaParametro.h"
#include "UtilDiagrama.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Pins down how a reference to a live value is read from JSON, reduced to a key and written back,
// how a condition compares a number within a tolerance, and what shape a new diagram id has. The
// reference and condition checks are table driven: a case struct feeds a parameterised fixture,
// and its single test compares the result with the expected fields. The remaining tests build
// their values directly, so equality and hashing are checked apart from the JSON reader.
struct CasoReferencia
{
    std::string entrada;
    std::string clave; // vacía: no hay referencia
    std::string escrita;
};

class LecturaReferencia : public ::testing::TestWithParam<CasoReferencia>
{
};

TEST_P(LecturaReferencia, LeeClaveYEscribe)
{
    const auto& caso = GetParam();
    const auto r = ReferenciaParametro::desdeJson(UtilDiagrama::json(caso.entrada));
    if (caso.clave.empty()) {
        EXPECT_FALSE(r.has_value());
        return;
    }
    // ASSERT rather than EXPECT: it leaves the test here, before the lines below dereference an
    // empty optional.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->clave().toStdString(), caso.clave);
    // Compares the dumped text, so key order and number format count as well as the values.
    EXPECT_EQ(r->aJson().dump(), caso.escrita);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaReferencia,
    ::testing::Values(
        CasoReferencia{R"({"alarmas":true})", "alarmas:", R"({"alarmas":true,"nombre":""})"},
        CasoReferencia{R"({"alarmas":"true"})", "", ""},
        CasoReferencia{R"({"alarmas":true,"calculadoId":"c1","instalacionId":12.7,"nombre":"A"})",
                       "alarmas:12", R"({"alarmas":true,"instalacionId":12,"nombre":"A"})"},
        CasoReferencia{R"({"calculadoId":"","controlUuid":"u1","parametroId":4})", "u1#4",
                       R"({"controlUuid":"u1","parametroId":4,"nombre":"","equipo":""})"},
        CasoReferencia{R"({"controlUuid":"u1","parametroId":7.9,"nombre":"T","equipo":5})", "u1#7",
                       R"({"controlUuid":"u1","parametroId":7,"nombre":"T","equipo":""})"},
        CasoReferencia{R"({"controlUuid":"u1"})", "", ""},
        CasoReferencia{R"({"controlUuid":"","parametroId":3})", "", ""},
        CasoReferencia{R"({"calculadoId":"k","nombre":"Suma","controlUuid":"u"})", "calc:k",
                       R"({"calculadoId":"k","nombre":"Suma"})"},
        CasoReferencia{R"([1,2])", "", ""}),
    NombreCaso());

TEST(ReferenciaParametro, IgualdadPorClaveSinNombre)
{
    const auto a = ReferenciaParametro::deParametro(u"u"_s, 3, u"Uno"_s, u"E"_s);
    const auto b = ReferenciaParametro::deParametro(u"u"_s, 3, u"Otro"_s);
    EXPECT_EQ(a, b);
    // Both references have the key u#3 and differ in name and equipment. The set holds one element
    // only if the hash leaves out those two fields, just as equality does.
    QSet<ReferenciaParametro> conjunto{a, b};
    EXPECT_EQ(conjunto.size(), 1);
    EXPECT_TRUE(a.esDelCloud());
    EXPECT_FALSE(ReferenciaParametro::deCalculado(u"x"_s).esDelCloud());
    EXPECT_FALSE(ReferenciaParametro::deAlarmas(5).esDelCloud());
    EXPECT_EQ(ReferenciaParametro::deAlarmas(5).clave(), u"alarmas:5"_s);
}

struct CasoCondicion
{
    OperadorRegla operador;
    double valor;
    std::optional<double> valor2;
    double x;
    bool cumple;
};

class Condicion : public ::testing::TestWithParam<CasoCondicion>
{
};

TEST_P(Condicion, ConToleranciaFija)
{
    const auto& c = GetParam();
    EXPECT_EQ(cumpleCondicion(c.operador, c.valor, c.valor2, c.x), c.cumple);
}

INSTANTIATE_TEST_SUITE_P(Casos, Condicion,
                         ::testing::Values(CasoCondicion{OperadorRegla::igual, 5, {}, 5.0009, true},
                                           CasoCondicion{OperadorRegla::igual, 5, {}, 5.0011, false},
                                           CasoCondicion{OperadorRegla::distinto, 5, {}, 5.0011, true},
                                           CasoCondicion{OperadorRegla::distinto, 5, {}, 5.0005, false},
                                           CasoCondicion{OperadorRegla::distinto, 5, {}, std::nan(""), false},
                                           CasoCondicion{OperadorRegla::mayor, 5, {}, 5.0005, false},
                                           CasoCondicion{OperadorRegla::mayor, 5, {}, 5.002, true},
                                           CasoCondicion{OperadorRegla::mayorIgual, 5, {}, 4.9995, true},
                                           CasoCondicion{OperadorRegla::menor, 5, {}, 4.9995, false},
                                           CasoCondicion{OperadorRegla::menorIgual, 5, {}, 5.0005, true},
                                           CasoCondicion{OperadorRegla::entre, 10, 2, 2, true},
                                           CasoCondicion{OperadorRegla::entre, 10, 2, 6, true},
                                           CasoCondicion{OperadorRegla::entre, 10, 2, 10, true},
                                           CasoCondicion{OperadorRegla::entre, 10, 2, 1.99, false},
                                           CasoCondicion{OperadorRegla::entre, 10, 2, 10.01, false},
                                           CasoCondicion{OperadorRegla::entre, 4, {}, 4.0009, true},
                                           CasoCondicion{OperadorRegla::entre, 4, {}, 4.0011, false}),
                         NombreCaso());

TEST(IdDiagrama, Base36DeTiempoYAzar)
{
    static const QRegularExpression forma(u"^[0-9a-z]{11,17}$"_s);
    QSet<QString> vistos;
    // Two hundred ids made in a tight loop must all differ. An id built from a coarse clock alone
    // would repeat and leave the set short.
    for (int i = 0; i < 200; ++i) {
        const QString id = nuevoIdDiagrama();
        EXPECT_TRUE(forma.match(id).hasMatch()) << id.toStdString();
        vistos.insert(id);
    }
    EXPECT_EQ(vistos.size(), 200);
    EXPECT_EQ(enBase36(0), u"0"_s);
    // The largest unsigned 32-bit value, 2^32 - 1, needs seven base 36 digits and gets no padding.
    EXPECT_EQ(enBase36(4294967295u), u"1z141z3"_s);
}

} // namespace
