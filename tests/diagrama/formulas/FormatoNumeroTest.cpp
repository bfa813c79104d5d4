/*
 * Runs tables of values through formatearNumero and textoConUnidad and compares the text they
 * return. Each row is a struct that the TEST_P bodies read with GetParam(), so a new case is just
 * a new row. formatearNumero is checked with and without a fixed number of decimals because the
 * two modes differ on ties and on small negatives. textoConUnidad adds the separator, the unit and
 * the dash for an absent value.
 */
#include "Diagrama/Formulas/FormatoNumero.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace FormatoNumeroTest {

struct Caso
{
    double valor;
    // Empty means at most two decimals with trailing zeros dropped; a number means exactly that
    // many, held within 0 to 20.
    std::optional<int> decimales;
    const char* texto;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso;
// otherwise a failing row is printed as raw bytes.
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

// Ties follow the value scaled by 100, not the stored double: 0.015 is stored just below the tie,
// but 0.015 * 100 gives 1.5 and so "0.02". 1.005 * 100 gives 100.49999999999999, hence "1". A
// negative that rounds to zero loses its sign.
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

// Here the exact stored value decides: 9.995 is stored slightly below the tie and gives "9.99",
// while 0.125 is an exact tie and goes away from zero to "0.13". A small negative keeps its sign
// ("-0.00"), but -0.0 does not. Asking for 25 decimals gives 20, and -3 gives none.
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

// Non-finite values come out as words, whatever decimals are requested.
INSTANTIATE_TEST_SUITE_P(NoFinitos, FormatearNumero,
                         testing::Values(Caso{std::numeric_limits<double>::quiet_NaN(), sin, "NaN"},
                                         Caso{std::numeric_limits<double>::infinity(), 2, "Infinity"},
                                         Caso{-std::numeric_limits<double>::infinity(), sin, "-Infinity"}),
                         NombreCaso());

TEST(FormatearNumero, UnNumeroEnormeSaleEnteroSinExponente)
{
    // Multiplying this value by 100 would overflow to infinity, so it checks that large numbers
    // keep their 309 digits.
    const auto texto = formatearNumero(1.5e308);
    EXPECT_EQ(texto.size(), 309);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("15")));
    EXPECT_EQ(formatearNumero(-4.5e15), QStringLiteral("-4500000000000000"));
}

// La cifra con su unidad que ven todas las pantallas: la coma decimal salvo donde se pide el punto, los
// decimales de cada pantalla, un blanco antes de la unidad y nunca un cero negativo.
struct CasoUnidad
{
    double valor;
    const char* unidad;
    std::optional<int> decimales;
    // Upper limit that applies only when decimales is empty: 7.96 with a limit of 1 rounds to 8.0
    // and is written "8".
    int maximo;
    bool punto;
    const char* texto;
};

class TextoConUnidad : public testing::TestWithParam<CasoUnidad>
{
};

TEST_P(TextoConUnidad, DaElTextoEsperado)
{
    const CasoUnidad& c = GetParam();
    const FormatoCifra formato{c.decimales, c.maximo,
                               c.punto ? SeparadorDecimal::punto : SeparadorDecimal::coma};
    EXPECT_EQ(textoConUnidad(c.valor, QString::fromUtf8(c.unidad), formato).toStdString(), c.texto);
}

// Unlike formatearNumero, fixed decimals do not keep the sign of a rounded zero: -0.04 with one
// decimal is "0,0 °C". An empty unit adds no trailing blank.
INSTANTIATE_TEST_SUITE_P(
    Pantallas, TextoConUnidad,
    testing::Values(
        CasoUnidad{14.7449, "bar", sin, 2, false, "14,74 bar"},
        CasoUnidad{11.5, "°C", sin, 2, false, "11,5 °C"}, CasoUnidad{20.0, "°C", sin, 2, false, "20 °C"},
        CasoUnidad{-3.75, "", sin, 2, false, "-3,75"}, CasoUnidad{1500.0, "kW", sin, 2, false, "1500 kW"},
        CasoUnidad{0.335, "bar", sin, 2, false, "0,34 bar"}, CasoUnidad{-0.004, "°C", sin, 2, false, "0 °C"},
        CasoUnidad{-9.3, "°C", sin, 2, true, "-9.3 °C"}, CasoUnidad{14.9, "bar", 1, 2, true, "14.9 bar"},
        CasoUnidad{-0.4, "°C", 0, 2, false, "0 °C"}, CasoUnidad{-0.04, "°C", 1, 2, false, "0,0 °C"},
        CasoUnidad{-9.5, "°C", 0, 2, false, "-10 °C"}, CasoUnidad{21.25, "%", 1, 2, false, "21,3 %"},
        CasoUnidad{0.12345, "", sin, 3, true, "0.123"}, CasoUnidad{12.5, "V", sin, 3, true, "12.5 V"},
        CasoUnidad{1.23456, "A", sin, 3, true, "1.235 A"}, CasoUnidad{7.96, "h", sin, 1, false, "8 h"},
        CasoUnidad{3.04, "MB", sin, 1, false, "3 MB"}, CasoUnidad{3.06, "MB", 1, 2, false, "3,1 MB"}),
    NombreCaso());

// The overload for an optional value is called without a format, so this also fixes the defaults:
// a comma and up to two decimals.
TEST(TextoConUnidad, SinValorEsUnGuionYSinUnidad)
{
    EXPECT_EQ(textoConUnidad(std::optional<double>(), u"bar"), QStringLiteral("—"));
    EXPECT_EQ(textoConUnidad(std::optional<double>(4.75), u"bar"), QStringLiteral("4,75 bar"));
}

} // namespace FormatoNumeroTest
