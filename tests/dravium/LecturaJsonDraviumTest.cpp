// Reglas de lectura de las respuestas del cloud ante lo que el cloud no debería mandar: zonas horarias
// imposibles y respuestas anidadas sin fin.

#include "Dravium/LecturaJsonDravium.h"
#include "Dravium/GraficasDravium.h"
#include "Plataforma/Backend/LecturaJson.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace LecturaJsonDraviumTest {

// Feeds the readers date texts with a zone offset and JSON nested thousands of levels deep, and
// expects an absent or empty result where the input is out of bounds. The date table pairs a text
// with its UTC instant, or with nullopt when the offset must be refused. The nested texts are
// built in memory, parsed by the general reader and then handed to the text and history functions.
struct CasoZona
{
    const char* texto;
    std::optional<QDateTime> utc;
};

// Lives in the namespace of CasoZona because gtest finds it by argument-dependent lookup.
inline void PrintTo(const CasoZona& c, std::ostream* os)
{
    *os << c.texto;
}

QDateTime utc(int dia, int hora, int minuto)
{
    return QDateTime(QDate(2024, 1, dia), QTime(hora, minuto), Qt::UTC);
}

// Listas dentro de un objeto, como una respuesta dañada; 150 000 niveles son unos 300 KB.
std::string anidada(std::size_t niveles)
{
    // Two levels give {"data":[[1]],"value":2}.
    return "{\"data\":" + std::string(niveles, '[') + "1" + std::string(niveles, ']') + ",\"value\":2}";
}

nlohmann::ordered_json leida(std::size_t niveles)
{
    const std::string texto = anidada(niveles);
    return LecturaJson::leer(texto.data(), texto.size());
}

} // namespace LecturaJsonDraviumTest

using LecturaJsonDraviumTest::CasoZona;

class ZonaFechaIso : public testing::TestWithParam<CasoZona>
{
};

TEST_P(ZonaFechaIso, DesfaseHastaCatorceHoras)
{
    const auto& c = GetParam();
    EXPECT_EQ(LecturaJsonDravium::fechaIso(QString::fromUtf8(c.texto), false), c.utc);
}

// The accepted offset ends at 14:00 on both sides, so +14:01 is already refused, as are 60 minutes
// in +05:60. Noon at +14:00 is 22:00 of the day before, written with addDays(-1) because January
// has no day 0; noon at -14:00 is 02:00 of the next day.
INSTANTIATE_TEST_SUITE_P(
    Casos, ZonaFechaIso,
    testing::Values(CasoZona{"2024-01-01 12:00:00+14:00", LecturaJsonDraviumTest::utc(1, 22, 0).addDays(-1)},
                    CasoZona{"2024-01-01 12:00:00-14:00", LecturaJsonDraviumTest::utc(2, 2, 0)},
                    CasoZona{"2024-01-01T12:00:00+0530", LecturaJsonDraviumTest::utc(1, 6, 30)},
                    CasoZona{"2024-01-01 12:00:00+14:01", std::nullopt},
                    CasoZona{"2024-01-01 12:00:00-23:59", std::nullopt},
                    CasoZona{"2024-01-01 12:00:00+99", std::nullopt},
                    CasoZona{"2024-01-01 12:00:00+05:60", std::nullopt}),
    NombreCaso());

TEST(LecturaJsonDravium, UnaRespuestaAnidadaSinFinNoSeEscribeComoTexto)
{
    // At 15000 levels the reader still returns an object, so the nullopt below comes from
    // comoTexto and not from a failed parse.
    const auto honda = LecturaJsonDraviumTest::leida(15000);
    ASSERT_TRUE(honda.is_object());
    EXPECT_EQ(LecturaJsonDravium::comoTexto(honda), std::nullopt);
    EXPECT_EQ(LecturaJsonDravium::comoTexto(LecturaJsonDraviumTest::leida(150000)), std::nullopt);
    // Ordinary nesting is written compactly, with no spaces.
    EXPECT_EQ(LecturaJsonDravium::comoTexto(nlohmann::ordered_json::parse(R"({"a":[1,{"b":2}]})")),
              u"{\"a\":[1,{\"b\":2}]}"_s);
}

TEST(LecturaJsonDravium, UnHistoricoAnidadoSinFinNoTienePuntos)
{
    // The number in "value", beside the nested list, does not count as a point either.
    EXPECT_TRUE(parseRespuestaHistorico(LecturaJsonDraviumTest::leida(15000), 1).isEmpty());
    EXPECT_TRUE(parseRespuestaHistorico(LecturaJsonDraviumTest::leida(150000), 1).isEmpty());
}
