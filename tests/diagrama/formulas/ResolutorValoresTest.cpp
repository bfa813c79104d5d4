#include "Diagrama/Formulas/ResolutorValores.h"
#include "Diagrama/Formulas/ValidarCalculado.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ResolutorValoresTest {

ReferenciaParametro param(const QString& control, qint64 id)
{
    return ReferenciaParametro::deParametro(control, id);
}

ReferenciaParametro calc(const QString& id)
{
    return ReferenciaParametro::deCalculado(id);
}

ParametroCalculado calculado(const QString& id, const QString& expresion, QList<EntradaCalculo> entradas)
{
    return ParametroCalculado(id, u"Calculado "_s + id, expresion, std::move(entradas));
}

Diagrama conCalculados(QList<ParametroCalculado> calculados)
{
    return Diagrama().copyWith({.calculados = std::move(calculados)});
}

// Consulta sobre valores por clave que apunta cada clave que se le pide.
struct Consulta
{
    QHash<QString, double> valores;
    QStringList pedidas;

    ResolutorValores::Consulta funcion()
    {
        return [this](const ReferenciaParametro& r) -> std::optional<double> {
            pedidas.append(r.clave());
            const auto v = valores.constFind(r.clave());
            if (v == valores.cend())
                return std::nullopt;
            return *v;
        };
    }
};

TEST(ResolutorValores, SoloSeResuelvenLasEntradasQueLeeLaFormula)
{
    Consulta consulta{{{u"c1#1"_s, 2}, {u"c1#2"_s, 3}, {u"c1#3"_s, 4}}, {}};
    const auto diagrama = conCalculados(
        {calculado(u"x"_s, u"A * B"_s,
                   {EntradaCalculo(u"A"_s, param(u"c1"_s, 1)), EntradaCalculo(u"B"_s, param(u"c1"_s, 2)),
                    EntradaCalculo(u"C"_s, param(u"c1"_s, 3))})});
    const ResolutorValores resolutor(diagrama, consulta.funcion());
    EXPECT_EQ(resolutor.valor(calc(u"x"_s)), 6.0);
    EXPECT_EQ(consulta.pedidas, (QStringList{u"calc:x"_s, u"c1#1"_s, u"c1#2"_s}));
}

TEST(ResolutorValores, DosEntradasDelMismoNombreSinMayusculasValeLaUltima)
{
    Consulta consulta{{{u"c1#1"_s, 10}, {u"c1#2"_s, 20}}, {}};
    const auto diagrama = conCalculados({calculado(
        u"x"_s, u"TEMP + 1"_s,
        {EntradaCalculo(u"Temp"_s, param(u"c1"_s, 1)), EntradaCalculo(u"temp"_s, param(u"c1"_s, 2))})});
    EXPECT_EQ(ResolutorValores(diagrama, consulta.funcion()).valor(calc(u"x"_s)), 21.0);
}

// Cadena de `n` calculados: k0 lee k1, ..., el último lee el parámetro c1#1.
Diagrama cadena(int n)
{
    QList<ParametroCalculado> calculados;
    for (int i = 0; i < n; ++i) {
        const auto fuente = i + 1 < n ? calc(u"k"_s + QString::number(i + 1)) : param(u"c1"_s, 1);
        calculados.append(
            calculado(u"k"_s + QString::number(i), u"v + 1"_s, {EntradaCalculo(u"v"_s, fuente)}));
    }
    return conCalculados(calculados);
}

TEST(ResolutorValores, NueveNivelesDeCalculadosSeResuelvenYElDecimoNo)
{
    Consulta consulta{{{u"c1#1"_s, 100}}, {}};
    const ResolutorValores nueve(cadena(9), consulta.funcion());
    EXPECT_EQ(nueve.valor(calc(u"k0"_s)), 109.0);

    const ResolutorValores diez(cadena(10), consulta.funcion());
    EXPECT_EQ(diez.valor(calc(u"k0"_s)), std::nullopt);
    // Desde el segundo la cadena vuelve a tener nueve niveles.
    EXPECT_EQ(diez.valor(calc(u"k1"_s)), 109.0);
    const auto ultimo = calc(u"k9"_s);
    EXPECT_EQ(diez._valor(&ultimo, 8), 101.0);
    EXPECT_EQ(diez._valor(&ultimo, 9), std::nullopt);
}

TEST(ResolutorValores, UnCalculadoQueSeLeeASiMismoNoTieneValorSalvoSiNoEvaluaElBucle)
{
    Consulta consulta;
    const auto diagrama = conCalculados({
        calculado(u"yo"_s, u"X + 1"_s, {EntradaCalculo(u"X"_s, calc(u"yo"_s))}),
        calculado(u"rama"_s, u"si(1, 5, X)"_s, {EntradaCalculo(u"X"_s, calc(u"rama"_s))}),
        calculado(u"a"_s, u"b * 2"_s, {EntradaCalculo(u"b"_s, calc(u"b"_s))}),
        calculado(u"b"_s, u"a * 2"_s, {EntradaCalculo(u"a"_s, calc(u"a"_s))}),
    });
    const ResolutorValores resolutor(diagrama, consulta.funcion());
    EXPECT_EQ(resolutor.valor(calc(u"yo"_s)), std::nullopt);
    EXPECT_EQ(resolutor.valor(calc(u"rama"_s)), 5.0);
    EXPECT_EQ(resolutor.valor(calc(u"a"_s)), std::nullopt);
}

TEST(ResolutorValores, LaConsultaMandaSobreLaFormulaDeUnCalculado)
{
    Consulta consulta{{{u"calc:x"_s, 42}, {u"c1#1"_s, 1}}, {}};
    const auto diagrama = conCalculados({
        calculado(u"x"_s, u"v * 1000"_s, {EntradaCalculo(u"v"_s, param(u"c1"_s, 1))}),
        calculado(u"y"_s, u"x + 1"_s, {EntradaCalculo(u"x"_s, calc(u"x"_s))}),
    });
    const ResolutorValores resolutor(diagrama, consulta.funcion());
    EXPECT_EQ(resolutor.valor(calc(u"x"_s)), 42.0);
    EXPECT_EQ(resolutor.valor(calc(u"y"_s)), 43.0);
}

TEST(ResolutorValores, LosParametrosYLasAlarmasSoloSalenDeLaConsulta)
{
    Consulta consulta{{{u"alarmas:7"_s, 3}, {u"c1#1"_s, 1.5}}, {}};
    const ResolutorValores resolutor(Diagrama(), consulta.funcion());
    EXPECT_EQ(resolutor.valor(ReferenciaParametro::deAlarmas(7)), 3.0);
    EXPECT_EQ(resolutor.valor(ReferenciaParametro::deAlarmas(8)), std::nullopt);
    EXPECT_EQ(resolutor.valor(ReferenciaParametro::deAlarmas(std::nullopt)), std::nullopt);
    EXPECT_EQ(resolutor.valor(param(u"c1"_s, 1)), 1.5);
    EXPECT_EQ(resolutor.valor(param(u"c1"_s, 2)), std::nullopt);
    EXPECT_EQ(resolutor.valor(std::optional<ReferenciaParametro>()), std::nullopt);
    // Sin consulta nada tiene valor más que los calculados constantes.
    const ResolutorValores sinConsulta(conCalculados({calculado(u"k"_s, u"2 + 2"_s, {})}), nullptr);
    EXPECT_EQ(sinConsulta.valor(calc(u"k"_s)), 4.0);
    EXPECT_EQ(sinConsulta.valor(param(u"c1"_s, 1)), std::nullopt);
}

TEST(ResolutorValores, CualquierPiezaQueFaltaDaSinValor)
{
    Consulta consulta{{{u"c1#1"_s, 0}}, {}};
    const auto diagrama = conCalculados({
        calculado(u"roto"_s, u"v +"_s, {EntradaCalculo(u"v"_s, param(u"c1"_s, 1))}),
        calculado(u"div"_s, u"1 / v"_s, {EntradaCalculo(u"v"_s, param(u"c1"_s, 1))}),
        calculado(u"falta"_s, u"v + w"_s, {EntradaCalculo(u"v"_s, param(u"c1"_s, 1))}),
        calculado(u"sinValor"_s, u"w"_s, {EntradaCalculo(u"w"_s, param(u"c1"_s, 9))}),
    });
    const ResolutorValores resolutor(diagrama, consulta.funcion());
    for (const auto& id : {u"roto"_s, u"div"_s, u"falta"_s, u"sinValor"_s, u"noExiste"_s})
        EXPECT_EQ(resolutor.valor(calc(id)), std::nullopt) << id.toStdString();
}

struct CasoValidar
{
    const char16_t* expresion;
    QStringList entradas;
    const char16_t* error; // nullptr: válido
};

void PrintTo(const CasoValidar& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.expresion).toStdString();
}

class ValidarCalculado : public testing::TestWithParam<CasoValidar>
{
};

TEST_P(ValidarCalculado, DaElErrorQueMuestraElEditor)
{
    QList<EntradaCalculo> entradas;
    for (const auto& nombre : GetParam().entradas)
        entradas.append(EntradaCalculo(nombre, param(u"c"_s, 1)));
    const auto error =
        validarCalculado(calculado(u"x"_s, QString::fromUtf16(GetParam().expresion), entradas));
    if (!GetParam().error) {
        EXPECT_EQ(error, std::nullopt) << error->mensaje.toStdString();
    } else {
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->mensaje, QString::fromUtf16(GetParam().error));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValidarCalculado,
    testing::Values(CasoValidar{u"", {}, u"Escribe una fórmula"},
                    CasoValidar{u"a +", {u"A"_s}, u"La fórmula está incompleta"},
                    CasoValidar{u"a + b", {u"A"_s}, u"La variable \"B\" no está definida"},
                    CasoValidar{u"x * ñandú + y", {u"Y"_s}, u"La variable \"X\" no está definida"},
                    CasoValidar{u"x * ñandú", {u"x"_s}, u"La variable \"ÑANDÚ\" no está definida"},
                    CasoValidar{u"A + b", {u"a"_s, u"B"_s, u"sobra"_s}, nullptr},
                    CasoValidar{u"max(1, 2)", {}, nullptr}),
    NombreCaso());

} // namespace ResolutorValoresTest
