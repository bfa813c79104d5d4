// Lo mínimo de los servicios vecinos: texto de valores vivos y variante de un icono asignado.

#include "Diagrama/Documento/IconoAsignado.h"
#include "Diagrama/Formulas/ValoresMuestra.h"
#include "Diagrama/Iconos/VarianteAsignada.h"
#include "UtilDiagrama.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks how stored sample values become display text and how an assigned icon settles on one of
// its variants. The first test loads a single ValoresMuestra with parameters, calculated values
// and alarm counts, then asks for each kind through a reference built from the same ids. The
// variant cases build the same small registry, read an icon from JSON and pass both to
// varianteAsignada with an optional value.
TEST(ValoresMuestra, TextoSegunLaForma)
{
    ValoresMuestra v;
    v.fijarParametro(u"u"_s, 1, 21.456, u"ºC"_s);
    v.fijarParametro(u"u"_s, 2, 3.0, u"bar"_s);
    v.fijarParametro(u"u"_s, 3, 1.0, QString(), {{1.0, u"Marcha"_s}, {0.0, u"Paro"_s}});
    // A parameter that is known but has no value. It must give no text, the same as id 99, which
    // was never stored.
    v.fijarParametro(u"u"_s, 4, std::nullopt, u"ºC"_s);
    v.fijarParametro(u"u"_s, 5, -2.345);
    v.fijarCalculado(u"k"_s, 7.25, u"kW"_s, 1);
    v.fijarAlarmas(9, 0);
    v.fijarAlarmas(10, 1);
    // The count stored without an installation is a figure of its own: 5 comes back below, not the
    // 0 + 1 of installations 9 and 10.
    v.fijarAlarmas(std::nullopt, 5);
    const auto p = [](qint64 id) { return ReferenciaParametro::deParametro(u"u"_s, id); };

    // With no decimals asked for, 21.456 is rounded to 21.46 and 3.0 loses its zeros. Asking for 2
    // decimals keeps them, as in 3.00.
    EXPECT_EQ(v.texto(p(1)), u"21.46 ºC"_s);
    EXPECT_EQ(v.texto(p(1), 0, false), u"21"_s);
    EXPECT_EQ(v.texto(p(2)), u"3 bar"_s);
    EXPECT_EQ(v.texto(p(2), 2), u"3.00 bar"_s);
    EXPECT_EQ(v.texto(p(3)), u"Marcha"_s);
    EXPECT_EQ(v.texto(p(4)), std::nullopt);
    EXPECT_EQ(v.texto(p(99)), std::nullopt);
    EXPECT_EQ(v.texto(p(5)), u"-2.35"_s);
    // The stored single decimal applies when the call gives none. 7.25 is an exact tie in binary
    // and must go up to 7.3, where rounding to even would give 7.2. An explicit 3 overrides the
    // stored setting.
    EXPECT_EQ(v.texto(ReferenciaParametro::deCalculado(u"k"_s)), u"7.3 kW"_s);
    EXPECT_EQ(v.texto(ReferenciaParametro::deCalculado(u"k"_s), 3, false), u"7.250"_s);
    EXPECT_EQ(v.texto(ReferenciaParametro::deAlarmas(9)), u"Sin alarmas"_s);
    EXPECT_EQ(v.texto(ReferenciaParametro::deAlarmas(10)), u"1 alarma"_s);
    EXPECT_EQ(v.texto(ReferenciaParametro::deAlarmas(std::nullopt)), u"5 alarmas"_s);
    EXPECT_EQ(v.valor(ReferenciaParametro::deAlarmas(std::nullopt)), 5.0);
    EXPECT_EQ(v.valor(p(4)), std::nullopt);
}

// `off` answers to the value 0, `on` to 1 and `alta` to the range from 50 to 100. `alarma` has
// neither value nor range, so it is reached only by name or through a rule. `on` also carries the
// final flag, and it is the one chosen for values that fit nothing, such as -7.
RegistroIconos registro()
{
    return RegistroIconos({std::make_shared<const DefinicionIcono>(
        u"bomba"_s, u"Bomba"_s,
        QList<VarianteIcono>{VarianteIcono{u"off"_s, u"off"_s, {}, 0.0, {}, {}, false},
                             VarianteIcono{u"on"_s, u"on"_s, {}, 1.0, {}, {}, true},
                             VarianteIcono{u"alta"_s, u"alta"_s, {}, {}, 50.0, 100.0, false},
                             VarianteIcono{u"alarma"_s, u"alarma"_s, {}, {}, {}, {}, false}})});
}

struct CasoVariante
{
    std::string icono;
    std::optional<double> valor;
    std::string variante; // vacía: ninguna
};

class Variante : public ::testing::TestWithParam<CasoVariante>
{
};

TEST_P(Variante, Elegida)
{
    const auto& c = GetParam();
    const auto reg = registro();
    const auto icono = IconoAsignado::desdeJson(UtilDiagrama::json(c.icono));
    ASSERT_TRUE(icono.has_value());
    // The result is a raw pointer, so the registry stays in a named local that outlives the reads
    // of `v`.
    const VarianteIcono* v = varianteAsignada(reg, *icono, c.valor);
    if (c.variante.empty()) {
        EXPECT_EQ(v, nullptr);
        return;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->id.toStdString(), c.variante);
}

// A fixed variant beats a matching rule, and among rules the first match wins: 25 passes both
// limits, 10 and 20, and gives `alarma`. Without a value the named variant is used, or `off` if
// there is none. Values match within a tolerance, so 1.0005 is still `on`. The top of a range is
// outside it: 99.9995 counts as 100 and no longer gives `alta`.
INSTANTIATE_TEST_SUITE_P(
    Casos, Variante,
    ::testing::Values(
        CasoVariante{R"({"icono":"otro"})", 1.0, ""},
        CasoVariante{
            R"({"icono":"bomba","variante":"on","fijo":true,"reglas":[{"valor":5,"variante":"off"}]})", 5.0,
            "on"},
        CasoVariante{R"({"icono":"bomba","variante":"alarma"})", std::nullopt, "alarma"},
        CasoVariante{R"({"icono":"bomba"})", std::nullopt, "off"},
        CasoVariante{R"({"icono":"bomba","variante":"nada","fijo":true})", 1.0, "off"},
        CasoVariante{
            R"({"icono":"bomba","reglas":[{"operador":"mayor","valor":10,"variante":"alarma"},{"operador":"mayor","valor":20,"variante":"on"}]})",
            25.0, "alarma"},
        CasoVariante{R"({"icono":"bomba"})", 1.0005, "on"},
        CasoVariante{R"({"icono":"bomba"})", 75.0, "alta"},
        CasoVariante{R"({"icono":"bomba"})", 99.9995, "on"},
        CasoVariante{R"({"icono":"bomba"})", 0.0004, "off"},
        CasoVariante{R"({"icono":"bomba"})", -7.0, "on"}),
    NombreCaso());

} // namespace
