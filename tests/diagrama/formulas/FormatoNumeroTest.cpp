#include "Diagrama/Formulas/FormatoNumero.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace FormatoNumeroTest {

struct Caso
{
    double valor;
    std::optional<int> decimales;
    const char* texto;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.valor << " con " << (c.decimales ? std::to_string(*c.decimales) : std::string("sin decimales"));
}

class FormatearNumero : public testing::TestWithParam<Caso>
{
};

TEST_P(FormatearNumero, DaElTextoEsperado)
{
    EXPECT_EQ(formatearNumero(GetParam().valor, GetParam().decimales).toStdString(), GetParam().texto);
}

constexpr std::nullopt_t sin = std::nullopt;

INSTANTIATE_TEST_SUITE_P(SinDecimales, FormatearNumero,
                         testing::Values(Caso{7.0, sin, "7"}, Caso{1234.5, sin, "1234.5"},
                                         Caso{-0.004, sin, "0"}, Caso{-0.0, sin, "0"},
                                         Caso{3.14159, sin, "3.14"}, Caso{2.5, sin, "2.5"},
                                         Caso{-3.14159, sin, "-3.14"}, Caso{0.1 + 0.2, sin, "0.3"},
                                         Caso{0.015, sin, "0.02"}, Caso{-0.015, sin, "-0.02"},
                                         Caso{1.005, sin, "1"}, Caso{2.675, sin, "2.68"},
                                         Caso{99.995, sin, "100"}, Caso{0.999, sin, "1"},
                                         Caso{1e21, sin, "1000000000000000000000"},
                                         Caso{123456789.125, sin, "123456789.13"}, Caso{0.07, sin, "0.07"}),
                         NombreCaso());

INSTANTIATE_TEST_SUITE_P(ConDecimales, FormatearNumero,
                         testing::Values(Caso{3, 2, "3.00"}, Caso{2.5, 0, "3"}, Caso{-2.5, 0, "-3"},
                                         Caso{0.5, 0, "1"}, Caso{-1.5, 0, "-2"}, Caso{999.5, 0, "1000"},
                                         Caso{0.125, 2, "0.13"}, Caso{-0.125, 2, "-0.13"},
                                         Caso{0.25, 1, "0.3"}, Caso{9.995, 2, "9.99"}, Caso{1.005, 2, "1.00"},
                                         Caso{9.95, 1, "9.9"}, Caso{0.05, 1, "0.1"}, Caso{9.999, 2, "10.00"},
                                         Caso{123.456, 1, "123.5"}, Caso{1234567.0, 0, "1234567"},
                                         Caso{-0.0, 2, "0.00"}, Caso{-0.001, 2, "-0.00"},
                                         Caso{1e-7, 3, "0.000"}, Caso{0.1, 20, "0.10000000000000000555"},
                                         Caso{1.5, 25, "1.50000000000000000000"}, Caso{1.5, -3, "2"}),
                         NombreCaso());

INSTANTIATE_TEST_SUITE_P(NoFinitos, FormatearNumero,
                         testing::Values(Caso{std::numeric_limits<double>::quiet_NaN(), sin, "NaN"},
                                         Caso{std::numeric_limits<double>::infinity(), 2, "Infinity"},
                                         Caso{-std::numeric_limits<double>::infinity(), sin, "-Infinity"}),
                         NombreCaso());

TEST(FormatearNumero, UnNumeroEnormeSaleEnteroSinExponente)
{
    const auto texto = formatearNumero(1.5e308);
    EXPECT_EQ(texto.size(), 309);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("15")));
    EXPECT_EQ(formatearNumero(-4.5e15), QStringLiteral("-4500000000000000"));
}

} // namespace FormatoNumeroTest
