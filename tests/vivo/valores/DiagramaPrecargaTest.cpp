#include "Vivo/Valores/DiagramaPrecarga.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace DiagramaPrecarga;

namespace DiagramaPrecargaTest {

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
    return ParametroCalculado(id, id, expresion, std::move(entradas));
}

Diagrama conCalculados(QList<ParametroCalculado> calculados)
{
    return Diagrama().copyWith({.calculados = std::move(calculados)});
}

QStringList claves(const QList<ReferenciaParametro>& referencias)
{
    QStringList r;
    for (const auto& referencia : referencias)
        r.append(referencia.clave());
    return r;
}

QDateTime a(int hora, int minuto)
{
    return QDateTime(QDate(2025, 1, 15), QTime(hora, minuto), QTimeZone::utc());
}

TEST(EntradasDelCloud, RecorreLosCalculadosAnidadosConTodasSusEntradas)
{
    const auto diagrama = conCalculados({
        calculado(u"k1"_s, u"a + b"_s,
                  {EntradaCalculo(u"a"_s, param(u"c1"_s, 1)), EntradaCalculo(u"b"_s, calc(u"k2"_s)),
                   EntradaCalculo(u"c"_s, ReferenciaParametro::deAlarmas(3))}),
        calculado(u"k2"_s, u"x"_s,
                  {EntradaCalculo(u"x"_s, param(u"c2"_s, 1)), EntradaCalculo(u"y"_s, param(u"c2"_s, 2)),
                   EntradaCalculo(u"z"_s, param(u"c1"_s, 1))}),
    });
    EXPECT_EQ(claves(entradasDelCloud(diagrama, calc(u"k1"_s))),
              (QStringList{u"c1#1"_s, u"c2#1"_s, u"c2#2"_s}));
    EXPECT_EQ(claves(entradasDelCloud(diagrama, param(u"c9"_s, 9))), (QStringList{u"c9#9"_s}));
    EXPECT_TRUE(entradasDelCloud(diagrama, ReferenciaParametro::deAlarmas(1)).isEmpty());
    EXPECT_TRUE(entradasDelCloud(diagrama, calc(u"noExiste"_s)).isEmpty());
}

TEST(EntradasDelCloud, UnBucleEntreCalculadosParaElRecorridoSinFallar)
{
    const auto diagrama = conCalculados({
        calculado(u"k3"_s, u"k4"_s, {EntradaCalculo(u"k4"_s, calc(u"k4"_s))}),
        calculado(u"k4"_s, u"k3 + v"_s,
                  {EntradaCalculo(u"k3"_s, calc(u"k3"_s)), EntradaCalculo(u"v"_s, param(u"c3"_s, 1))}),
    });
    EXPECT_EQ(claves(entradasDelCloud(diagrama, calc(u"k3"_s))), (QStringList{u"c3#1"_s}));
}

TEST(EntradasDelCloud, NoBajaMasDeNueveNiveles)
{
    auto cadena = [](int n) {
        QList<ParametroCalculado> calculados;
        for (int i = 0; i < n; ++i) {
            const auto fuente = i + 1 < n ? calc(u"k"_s + QString::number(i + 1)) : param(u"c1"_s, 1);
            calculados.append(
                calculado(u"k"_s + QString::number(i), u"v"_s, {EntradaCalculo(u"v"_s, fuente)}));
        }
        return conCalculados(calculados);
    };
    EXPECT_EQ(claves(entradasDelCloud(cadena(9), calc(u"k0"_s))), (QStringList{u"c1#1"_s}));
    EXPECT_TRUE(entradasDelCloud(cadena(10), calc(u"k0"_s)).isEmpty());
}

TEST(CombinarSeriesCalculado, CadaInstanteUsaElUltimoValorDeCadaEntrada)
{
    const auto diagrama = conCalculados(
        {calculado(u"k"_s, u"A + B"_s,
                   {EntradaCalculo(u"A"_s, param(u"c1"_s, 1)), EntradaCalculo(u"B"_s, param(u"c1"_s, 2))})});
    const QList<ReferenciaParametro> entradas{param(u"c1"_s, 1), param(u"c1"_s, 2)};
    const QList<std::optional<QList<PuntoGrafica>>> series{
        QList<PuntoGrafica>{{a(10, 0), 1}, {a(10, 10), 5}, {a(10, 20), 7}},
        QList<PuntoGrafica>{{a(10, 5), 100}, {a(10, 20), 200}}};
    const QList<PuntoGrafica> esperado{{a(10, 5), 101}, {a(10, 10), 105}, {a(10, 20), 207}};
    EXPECT_EQ(combinarSeriesCalculado(diagrama, calc(u"k"_s), entradas, series), esperado);
}

TEST(CombinarSeriesCalculado, LosAnidadosSeCalculanDeSusEntradasYSinValorNoHayPunto)
{
    const auto diagrama = conCalculados({
        calculado(u"k"_s, u"1 / (x - 1)"_s, {EntradaCalculo(u"x"_s, calc(u"doble"_s))}),
        calculado(u"doble"_s, u"v * 2"_s, {EntradaCalculo(u"v"_s, param(u"c1"_s, 1))}),
    });
    const QList<ReferenciaParametro> entradas{param(u"c1"_s, 1), param(u"c1"_s, 9)};
    const QList<std::optional<QList<PuntoGrafica>>> series{
        QList<PuntoGrafica>{{a(9, 0), 1}, {a(9, 1), 0.5}, {a(9, 2), 1.5}}, std::nullopt};
    const QList<PuntoGrafica> esperado{{a(9, 0), 1}, {a(9, 2), 0.5}};
    EXPECT_EQ(combinarSeriesCalculado(diagrama, calc(u"k"_s), entradas, series), esperado);
    EXPECT_TRUE(combinarSeriesCalculado(diagrama, calc(u"k"_s), {}, {}).isEmpty());
}

TEST(ClavesPrecarga, ClavesDeHistoricoYDeAlarmas)
{
    EXPECT_EQ(claveHistorico(param(u"c1"_s, 2), RangoGraficaDiagrama::unDia, false), u"hist|c1#2|unDia"_s);
    EXPECT_EQ(claveHistorico(calc(u"k"_s), RangoGraficaDiagrama::unMes, true, true),
              u"hist|calc:k|unMes|fino|ant"_s);
    EXPECT_EQ(claveHistorico(param(u"c1"_s, 2), RangoGraficaDiagrama::tresHoras, false, true),
              u"hist|c1#2|tresHoras|ant"_s);
    EXPECT_EQ(claveAlarmas(u"disp-1"_s, RangoAlarmasDiagrama::sieteDias), u"alarmas|disp-1|sieteDias"_s);
    EXPECT_EQ(claveAlarmas(u"disp-1"_s, RangoAlarmasDiagrama::todo), u"alarmas|disp-1|todo"_s);
}

TEST(ClavesPrecarga, IntervaloFino)
{
    EXPECT_EQ(intervaloFino(RangoGraficaDiagrama::unaHora), 60);
    EXPECT_EQ(intervaloFino(RangoGraficaDiagrama::unDia), 60);
    EXPECT_EQ(intervaloFino(RangoGraficaDiagrama::unaSemana), 60);
    EXPECT_EQ(intervaloFino(RangoGraficaDiagrama::unMes), 130);
}

} // namespace DiagramaPrecargaTest
