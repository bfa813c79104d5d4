// El icono de un parámetro: la tabla de 37 códigos (el código gana a la categoría) y, sin código
// conocido, la categoría; y los nombres guardados de los 30 tipos con sus periodos.

#include "Vivo/Controles/Iconos/TipoIcono.h"
#include "Dravium/ParametroControl.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace TipoIconoTest {

// Checks how an icon type is chosen for a parameter, and the stored names and periods of the
// types. Each case pairs an optional code and a category with the expected type. One parameterised
// test runs both case tables, the first for known codes and the second for the fall back to the
// category. A separate plain test walks the type list by index and compares it with two parallel
// lists, so the order of the types is checked too.
struct Caso
{
    // Null and 0 are different inputs: 0 is a code of its own that gives ventilador, while null
    // leaves the choice to the category.
    std::optional<qint64> codigo;
    CategoriaParametro::Valor categoria;
    TipoIcono::Valor esperado;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failing case would be shown as raw bytes. A missing code
// prints as "nulo", which keeps it apart from 0.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << "codigo " << (c.codigo ? std::to_string(*c.codigo) : std::string("nulo")) << ", categoria "
        << CategoriaParametro(c.categoria).nombre().toStdString();
}

class PorCodigoYCategoria : public ::testing::TestWithParam<Caso>
{
};

// Compares names instead of the values themselves, so a failure shows two readable words. This
// relies on the names being distinct, which the list in the last test bears out.
TEST_P(PorCodigoYCategoria, EligeElTipo)
{
    ParametroControl p;
    p.id = 1;
    p.codigoIcono = GetParam().codigo;
    p.categoria = GetParam().categoria;
    EXPECT_EQ(tipoIconoParametro(p).nombre(), TipoIcono(GetParam().esperado).nombre());
}

// The category in the code table must lead to a different type than the code does, or a case would
// pass even if the code were ignored. alarma alone gives aviso, so codes 31 and 32, which also
// expect aviso, are paired with otra, which alone gives generico.
constexpr auto otra = CategoriaParametro::otra;
constexpr auto alarma = CategoriaParametro::alarma;

// Los 37 códigos, con una categoría que daría otra cosa: el código gana.
INSTANTIATE_TEST_SUITE_P(
    Codigos, PorCodigoYCategoria,
    ::testing::Values(Caso{18, alarma, TipoIcono::temperatura}, Caso{17, alarma, TipoIcono::presion},
                      Caso{28, alarma, TipoIcono::humedad}, Caso{81, alarma, TipoIcono::compresor},
                      Caso{3, alarma, TipoIcono::compresor}, Caso{26, alarma, TipoIcono::bomba},
                      Caso{36, alarma, TipoIcono::valvula}, Caso{35, alarma, TipoIcono::valvula},
                      Caso{72, alarma, TipoIcono::valvula}, Caso{7, alarma, TipoIcono::resistencia},
                      Caso{40, alarma, TipoIcono::resistencia}, Caso{24, alarma, TipoIcono::rele},
                      Caso{13, alarma, TipoIcono::ventilador}, Caso{11, alarma, TipoIcono::ventilador},
                      Caso{0, alarma, TipoIcono::ventilador}, Caso{65, alarma, TipoIcono::ventilador},
                      Caso{66, alarma, TipoIcono::ventilador}, Caso{67, alarma, TipoIcono::ventilador},
                      Caso{69, alarma, TipoIcono::ventilador}, Caso{30, alarma, TipoIcono::ventilador},
                      Caso{5, alarma, TipoIcono::frio}, Caso{49, alarma, TipoIcono::calor},
                      Caso{59, alarma, TipoIcono::automatico}, Caso{61, alarma, TipoIcono::modo},
                      Caso{21, alarma, TipoIcono::encender}, Caso{20, alarma, TipoIcono::apagar},
                      Caso{22, alarma, TipoIcono::standby}, Caso{23, alarma, TipoIcono::estadoEquipo},
                      Caso{31, otra, TipoIcono::aviso}, Caso{32, otra, TipoIcono::aviso},
                      Caso{33, otra, TipoIcono::alarma}, Caso{71, alarma, TipoIcono::silenciarAlarma},
                      Caso{53, alarma, TipoIcono::reset}, Caso{44, alarma, TipoIcono::bloquear},
                      Caso{45, alarma, TipoIcono::desbloquear}, Caso{47, alarma, TipoIcono::comunicaciones},
                      Caso{48, alarma, TipoIcono::conexion}),
    NombreCaso());

// Sin código, o con uno que no está en la tabla, manda la categoría.
INSTANTIATE_TEST_SUITE_P(
    Categorias, PorCodigoYCategoria,
    ::testing::Values(Caso{std::nullopt, CategoriaParametro::entradaAnalogica, TipoIcono::sensor},
                      Caso{std::nullopt, CategoriaParametro::estado, TipoIcono::info},
                      Caso{1, CategoriaParametro::consigna, TipoIcono::modo},
                      Caso{std::nullopt, CategoriaParametro::salidaDigital, TipoIcono::rele},
                      Caso{99, CategoriaParametro::comando, TipoIcono::comando},
                      Caso{std::nullopt, CategoriaParametro::configuracion, TipoIcono::configuracion},
                      Caso{-5, CategoriaParametro::alarma, TipoIcono::aviso},
                      Caso{std::nullopt, CategoriaParametro::otra, TipoIcono::generico}),
    NombreCaso());

TEST(TipoIcono, LosNombresGuardadosYLosPeriodosVanEnSuOrden)
{
    // Los nombres son datos guardados con los valores de portada: esta lista no cambia.
    const QStringList nombres{
        u"temperatura"_s, u"presion"_s,      u"humedad"_s,     u"compresor"_s,      u"bomba"_s,
        u"valvula"_s,     u"resistencia"_s,  u"rele"_s,        u"ventilador"_s,     u"frio"_s,
        u"calor"_s,       u"auto"_s,         u"modo"_s,        u"encender"_s,       u"apagar"_s,
        u"standby"_s,     u"estadoEquipo"_s, u"aviso"_s,       u"alarma"_s,         u"silenciarAlarma"_s,
        u"reset"_s,       u"bloquear"_s,     u"desbloquear"_s, u"comunicaciones"_s, u"conexion"_s,
        u"sensor"_s,      u"info"_s,         u"comando"_s,     u"configuracion"_s,  u"generico"_s};
    // Runs parallel to the names: index 8 is ventilador with 900, index 11 is "auto" with 2200. A
    // type added or moved needs the same change at the same position in both lists.
    const QList<int> periodos{2600, 2800, 2400, 1100, 1300, 3600, 1900, 2600, 900,  4200,
                              6000, 2200, 3200, 2600, 2600, 2400, 1800, 1800, 1500, 3000,
                              2000, 2800, 2800, 2000, 2600, 2200, 3200, 1800, 5000, 2400};
    // Fatal on purpose: the loop below indexes by position up to 29 and must not run over a
    // shorter list.
    ASSERT_EQ(TipoIcono::valores().size(), 30);
    for (int i = 0; i < 30; ++i) {
        const TipoIcono tipo = TipoIcono::valores()[i];
        EXPECT_EQ(tipo.indice(), i);
        EXPECT_EQ(tipo.nombre(), nombres[i]);
        EXPECT_EQ(tipo.periodo().count(), periodos[i]) << nombres[i].toStdString();
        // Stops the test before the next line dereferences an empty optional.
        ASSERT_TRUE(TipoIcono::desdeNombre(nombres[i]));
        EXPECT_EQ(*TipoIcono::desdeNombre(nombres[i]), tipo);
    }
    // The enumerator is automatico but its stored name is "auto", so the enumerator's spelling is
    // not accepted. The next check shows that the lookup is case-sensitive.
    EXPECT_FALSE(TipoIcono::desdeNombre(u"automatico"_s));
    EXPECT_FALSE(TipoIcono::desdeNombre(u"Temperatura"_s));
}

} // namespace TipoIconoTest
