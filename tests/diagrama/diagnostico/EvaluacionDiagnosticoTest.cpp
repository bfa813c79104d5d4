// La evaluación de una ficha sobre los datos de un equipo: cada tipo de condición y operador, las ventanas,
// los minutos de las alarmas, los modos, el orden (estable en los empates), las evidencias y las duraciones.

#include "Diagrama/Diagnostico/EvaluacionDiagnostico.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace EvaluacionDiagnosticoTestInterno {

// Single reference instant for the data and for the evaluation, which receives it as an argument.
// It must stay above the table of cases, because that table calls hace while it is being
// initialised.
const QDateTime ahora(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);

// Instant that many minutes before the reference: hace(12) is 11:48. The widening to qint64 comes
// before the product, so the multiplication is done in 64 bits.
QDateTime hace(int minutos)
{
    return ahora.addSecs(-60 * qint64(minutos));
}

// Name and unit are fixed so that the expected sentences differ only in values and wording. The
// threshold is built as real even when whole, and the text must still print 45 and not 45.0.
CondicionDiagnostico parametro(qint64 p, OperadorRegla op, double valor, int ventana = 0,
                               std::optional<double> valor2 = {})
{
    CondicionDiagnostico c;
    c.tipo = TipoCondicion::parametro;
    c.libraryParameter = p;
    c.nombre = u"Temperatura de impulsión"_s;
    c.unidad = u"°C"_s;
    c.operador = op;
    c.valor = Numero::real(valor);
    if (valor2)
        c.valor2 = Numero::real(*valor2);
    c.ventana = ventana;
    return c;
}

// No name is set: the evidence takes its wording from the alarm in the data, not from the
// condition.
CondicionDiagnostico alarma(qint64 p, int ventana = 0, int minutos = 0)
{
    CondicionDiagnostico c;
    c.tipo = TipoCondicion::alarma;
    c.libraryParameter = p;
    c.ventana = ventana;
    c.minutos = minutos;
    return c;
}

// The state follows from the end: with one the alarm is stopped, without one it is active. A
// missing start is allowed too, for open alarms whose beginning is unknown.
Alarma alarmaDe(const QString& mensaje, std::optional<QDateTime> inicio, std::optional<QDateTime> fin = {})
{
    Alarma a;
    a.id = mensaje;
    a.mensaje = mensaje;
    a.inicio = inicio;
    a.fin = fin;
    a.estado = fin ? EstadoAlarma::parada : EstadoAlarma::activa;
    return a;
}

// The defaults suit tests with a single result. Severity and certainty only matter where the order
// of several results is checked.
ReglaDiagnostico regla(const QString& id, QList<CondicionDiagnostico> condiciones,
                       ModoCondiciones modo = ModoCondiciones::todas,
                       GravedadDiagnostico g = GravedadDiagnostico::aviso,
                       CertezaDiagnostico c = CertezaDiagnostico::probable)
{
    ReglaDiagnostico r;
    r.id = id;
    r.condiciones = std::move(condiciones);
    r.modo = modo;
    r.gravedad = g;
    r.certeza = c;
    return r;
}

FichaDiagnostico ficha(QList<ReglaDiagnostico> reglas)
{
    FichaDiagnostico f;
    f.library = u"M"_s;
    f.reglas = std::move(reglas);
    return f;
}

// Takes pairs of minutes ago and value, and keeps them in the order given. That lets a case pass
// an unsorted series on purpose.
QList<PuntoGrafica> serie(std::initializer_list<std::pair<int, double>> minutosValor)
{
    QList<PuntoGrafica> s;
    for (const auto& [m, v] : minutosValor)
        s.append({hace(m), v});
    return s;
}

// Un caso: una condición sobre unos datos; nada esperado: no se cumple.
struct Caso
{
    // Becomes part of the test name, so it has to be unique in the table and use only letters,
    // digits and underscores, as GoogleTest requires.
    const char* nombre;
    CondicionDiagnostico condicion;
    // Fills the equipment data just before the evaluation; a case that touches nothing stands for
    // equipment with no readings.
    std::function<void(DatosEquipoDiagnostico&)> datos;
    // Three outcomes: no value means the rule must not fire, an empty text means it fires without
    // evidence, and other text is the one sentence expected.
    std::optional<QString> evidencia;
    // Start expected in the result. Parameter cases leave it empty, even those with a dated peak,
    // since only alarms provide one.
    std::optional<QDateTime> desde = std::nullopt;
    // When false the alarm still counts towards the rule, but its text must not appear in the
    // evidence.
    bool verAlarmas = true;
};

class CondicionSola : public ::testing::TestWithParam<Caso>
{
};

// Wraps the condition in a one-rule sheet, so the result list holds either nothing or exactly that
// rule. The early return matters: the later checks read the first element.
TEST_P(CondicionSola, Caso)
{
    const Caso& c = GetParam();
    DatosEquipoDiagnostico d;
    d.equipo = u"Enfriadora 1"_s;
    c.datos(d);
    const auto r = evaluarDiagnosticos(ficha({regla(u"r"_s, {c.condicion})}), d, c.verAlarmas, ahora);
    if (!c.evidencia) {
        EXPECT_TRUE(r.isEmpty());
        return;
    }
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].equipo, u"Enfriadora 1"_s);
    // The result carries all the current values of the equipment, not just the one the condition
    // looked at.
    EXPECT_EQ(r[0].valores, d.valores);
    EXPECT_EQ(r[0].desde, c.desde);
    if (c.evidencia->isEmpty())
        EXPECT_TRUE(r[0].evidencias.isEmpty());
    else
        EXPECT_EQ(r[0].evidencias, QStringList{*c.evidencia});
}

using O = OperadorRegla;
// Returns a function that stores the value under 7, the same library id the parameter cases use. A
// different id would make them all behave as having no reading.
const auto valor = [](double v) { return [v](DatosEquipoDiagnostico& d) { d.valores[7] = v; }; };

// The tolerance works at both edges: 45.0005 is not greater than 45, yet 44.9995 passes as greater
// or equal and prints as 45. 1.502 is 0.002 above 1.5, beyond the tolerance, so it fails "less or
// equal". The limits of "entre" may come reversed, and the text keeps them as written.
const Caso casos[] = {
    // Valores de ahora: cada operador con su tolerancia de 0.001.
    {"MayorAhora", parametro(7, O::mayor, 45), valor(47), u"Temperatura de impulsión: 47 °C (> 45)"_s},
    {"MayorEnElBordeNo", parametro(7, O::mayor, 45), valor(45.0005), std::nullopt},
    {"MayorIgualEnElBorde", parametro(7, O::mayorIgual, 45), valor(44.9995),
     u"Temperatura de impulsión: 45 °C (≥ 45)"_s},
    {"MenorAhora", parametro(7, O::menor, 1.5), valor(0.8), u"Temperatura de impulsión: 0.8 °C (< 1.5)"_s},
    {"MenorIgualNo", parametro(7, O::menorIgual, 1.5), valor(1.502), std::nullopt},
    {"IgualConTolerancia", parametro(7, O::igual, 3), valor(3.0004),
     u"Temperatura de impulsión: 3 °C (= 3)"_s},
    {"DistintoNo", parametro(7, O::distinto, 3), valor(3.0004), std::nullopt},
    {"EntreConLimitesAlReves", parametro(7, O::entre, 10, 0, 5), valor(7),
     u"Temperatura de impulsión: 7 °C (entre 10 y 5)"_s},
    {"EntreFuera", parametro(7, O::entre, 5, 0, 10), valor(10.5), std::nullopt},
    {"SinValorNo", parametro(7, O::mayor, 45), [](DatosEquipoDiagnostico&) {}, std::nullopt},
    {"ConOpcionesLaEtiqueta",
     [] {
         // The label replaces both the reading and the threshold, and the °C set by the helper
         // disappears.
         auto c = parametro(7, O::igual, 2);
         c.nombre = u"Modo"_s;
         c.opciones = {{Numero::entero(2), u"Desescarche"_s}};
         return c;
     }(),
     valor(2), u"Modo: Desescarche (= Desescarche)"_s},
    {"SinNombreParametro",
     [] {
         // With no name the evidence uses the generic word, without the library id.
         auto c = parametro(7, O::mayor, 1);
         c.nombre.clear();
         c.unidad.clear();
         return c;
     }(),
     valor(2), u"Parámetro: 2 (> 1)"_s},

    // Con ventana: el pico pasado, el valor de ahora, el más reciente y los bordes de la ventana.
    {"VentanaPicoHace20Min", parametro(7, O::mayor, 45, 60),
     [](DatosEquipoDiagnostico& d) {
         // For "greater than" the highest point is reported, 48 at 20 minutes, and not the later
         // 46. The current 44 fails alone, so only the window makes this rule fire.
         d.series[7] = serie({{50, 44}, {20, 48}, {10, 46}});
         d.valores[7] = 44;
     },
     u"Temperatura de impulsión: llegó a 48 °C hace 20 min (> 45 en la última hora)"_s},
    {"VentanaSoloElValorDeAhora", parametro(7, O::mayor, 45, 60),
     [](DatosEquipoDiagnostico& d) {
         // No point of the series passes but the current 46 does. The text then says "ahora" and
         // drops the window.
         d.series[7] = serie({{50, 44}, {20, 43}});
         d.valores[7] = 46;
     },
     u"Temperatura de impulsión: 46 °C ahora (> 45)"_s},
    {"VentanaMenorElMasBajoYElPrimeroEnEmpate", parametro(7, O::menor, 1.5, 360),
     [](DatosEquipoDiagnostico& d) {
         // "Less than" looks for the lowest value. 0.8 appears 200 and 90 minutes ago and also
         // now; the earliest wins, and 200 minutes reads 3 h 20 min.
         d.series[7] = serie({{300, 1.2}, {200, 0.8}, {90, 0.8}, {30, 1.0}});
         d.valores[7] = 0.8;
     },
     u"Temperatura de impulsión: llegó a 0.8 °C hace 3 h 20 min (< 1.5 en las últimas 6 h)"_s},
    {"VentanaDistintoElMasReciente", parametro(7, O::distinto, 0, 120),
     [](DatosEquipoDiagnostico& d) {
         // "Different" has no extreme to look for, so the latest passing point is used. The 0 at
         // 30 minutes fails, which leaves the 2 at 45 minutes.
         d.series[7] = serie({{100, 3}, {45, 2}, {30, 0}});
         d.valores[7] = 0;
     },
     u"Temperatura de impulsión: llegó a 2 °C hace 45 min (≠ 0 en las últimas 2 h)"_s},
    {"VentanaEntreElMasRecienteAunqueHayaPuntosFuera", parametro(7, O::entre, 5, 1440, 10),
     [](DatosEquipoDiagnostico& d) {
         // The 7 lies outside the 1440 minutes and the 20 is out of range. Of the remaining 6 and
         // 9, the later one wins, at 300 minutes or 5 h.
         d.series[7] = serie({{1500, 7}, {600, 6}, {300, 9}, {100, 20}});
     },
     u"Temperatura de impulsión: llegó a 9 °C hace 5 h (entre 5 y 10 en las últimas 24 h)"_s},
    {"VentanaIgualNingunoCumple", parametro(7, O::igual, 5, 60),
     [](DatosEquipoDiagnostico& d) {
         // The series goes from 4 to 6 without a point at 5. Only recorded points are compared; a
         // crossing between two of them does not count.
         d.series[7] = serie({{50, 4}, {20, 6}});
     },
     std::nullopt},
    {"VentanaPuntoFueraDeLaVentanaNoCuenta", parametro(7, O::mayor, 45, 60),
     [](DatosEquipoDiagnostico& d) {
         d.series[7] = serie({{61, 50}, {30, 40}});
     },
     std::nullopt},
    {"VentanaPuntoEnElBordeCuenta", parametro(7, O::mayor, 45, 60),
     [](DatosEquipoDiagnostico& d) {
         // The edge of the window is included: a point exactly 60 minutes old counts, while the
         // one at 61 in the previous case does not.
         d.series[7] = serie({{60, 50}, {30, 40}});
     },
     u"Temperatura de impulsión: llegó a 50 °C hace 1 h (> 45 en la última hora)"_s},
    {"VentanaSerieDesordenada", parametro(7, O::igual, 2, 120),
     [](DatosEquipoDiagnostico& d) {
         // The latest point is chosen by its time, not by its position: 10 minutes ago comes first
         // in the list, and 100 minutes ago also passes. The one at 130 is outside the window.
         d.series[7] = serie({{10, 2}, {100, 2}, {130, 2}, {40, 3}});
     },
     u"Temperatura de impulsión: llegó a 2 °C hace 10 min (= 2 en las últimas 2 h)"_s},

    // Alarmas sin ventana.
    {"AlarmaAbiertaConInicio", alarma(8),
     [](DatosEquipoDiagnostico& d) { d.alarmasActivas[8] = alarmaDe(u"Congelación"_s, hace(12)); },
     u"Alarma «Congelación» activa desde hace 12 min"_s, hace(12)},
    {"AlarmaAbiertaSinInicio", alarma(8),
     [](DatosEquipoDiagnostico& d) { d.alarmasActivas[8] = alarmaDe(u"Congelación"_s, std::nullopt); },
     u"Alarma «Congelación» activa"_s},
    {"AlarmaSinInicioConMinutosNo", alarma(8, 0, 5),
     [](DatosEquipoDiagnostico& d) { d.alarmasActivas[8] = alarmaDe(u"Congelación"_s, std::nullopt); },
     std::nullopt},
    {"AlarmaMasCortaQueLosMinutosNo", alarma(8, 0, 15),
     [](DatosEquipoDiagnostico& d) { d.alarmasActivas[8] = alarmaDe(u"Congelación"_s, hace(14)); },
     std::nullopt},
    {"AlarmaSinMensajeElTituloDeSuTipo", alarma(8),
     [](DatosEquipoDiagnostico& d) {
         // A message made only of spaces counts as missing, so the evidence uses the title for the
         // alarm's type.
         Alarma a = alarmaDe(u""_s, hace(90));
         a.mensaje = u"  "_s;
         a.tipo = TipoAlarma::parametro;
         d.alarmasActivas[8] = a;
     },
     u"Alarma «"_s +
         [] {
             // The expected title is obtained from an equivalent alarm instead of being written
             // out, so this case checks that the title is used and not its exact wording.
             Alarma a;
             a.mensaje = u" "_s;
             a.tipo = TipoAlarma::parametro;
             return a.titulo();
         }() +
         u"» activa desde hace 1 h 30 min"_s,
     hace(90)},
    {"SinVerAlarmasSeCumpleSinTexto", alarma(8),
     [](DatosEquipoDiagnostico& d) { d.alarmasActivas[8] = alarmaDe(u"Congelación"_s, hace(12)); }, u""_s,
     hace(12), false},
    {"SinAlarmaAbiertaNo", alarma(8),
     [](DatosEquipoDiagnostico& d) {
         // Without a window only open alarms count. This one ended 20 minutes ago and is in the
         // history alone, so the condition is not met.
         d.historialAlarmas[8] = {alarmaDe(u"Congelación"_s, hace(30), hace(20))};
     },
     std::nullopt},

    // Alarmas con ventana: 120 minutos y al menos 10 de duración.
    {"AlarmaCerradaQueTocaLaVentana", alarma(8, 120, 10),
     [](DatosEquipoDiagnostico& d) { d.historialAlarmas[8] = {alarmaDe(u"Alta"_s, hace(180), hace(90))}; },
     u"Alarma «Alta» hace 3 h (duró 1 h 30 min)"_s, hace(180)},
    {"AlarmaCerradaAntesDeLaVentanaNo", alarma(8, 120, 10),
     [](DatosEquipoDiagnostico& d) { d.historialAlarmas[8] = {alarmaDe(u"Alta"_s, hace(240), hace(180))}; },
     std::nullopt},
    {"AlarmaDemasiadoCortaNo", alarma(8, 120, 10),
     [](DatosEquipoDiagnostico& d) { d.historialAlarmas[8] = {alarmaDe(u"Alta"_s, hace(30), hace(25))}; },
     std::nullopt},
    {"AlarmaQueEmpiezaDespuesDeAhoraNo", alarma(8, 120),
     [](DatosEquipoDiagnostico& d) { d.alarmasActivas[8] = alarmaDe(u"Alta"_s, ahora.addSecs(120)); },
     std::nullopt},
    {"DeDosLaQueEmpezoDespuesYSuInicio", alarma(8, 120, 10),
     [](DatosEquipoDiagnostico& d) {
         // All three alarms touch the window and last at least 10 minutes. The one that started
         // last wins, at 50 minutes, although another is still open. The start in the result comes
         // from that same alarm.
         d.alarmasActivas[8] = alarmaDe(u"Abierta"_s, hace(100));
         d.historialAlarmas[8] = {alarmaDe(u"Reciente"_s, hace(50), hace(20)),
                                  alarmaDe(u"Vieja"_s, hace(110), hace(60))};
     },
     u"Alarma «Reciente» hace 50 min (duró 30 min)"_s, hace(50)},
    {"AbiertaEnLaVentana", alarma(8, 60),
     [](DatosEquipoDiagnostico& d) { d.alarmasActivas[8] = alarmaDe(u"Abierta"_s, hace(2000)); },
     u"Alarma «Abierta» activa desde hace 1 día"_s, hace(2000)},
};

// Uses the name of each case as the suffix, so a failure points to its row and not to an index.
INSTANTIATE_TEST_SUITE_P(EvaluacionDiagnostico, CondicionSola, ::testing::ValuesIn(casos),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(EvaluacionDiagnostico, ModosReglasInactivasYSinCondiciones)
{
    DatosEquipoDiagnostico d;
    // Only the middle condition holds: 10 is not above 50, 20 equals 20, and 30 is not below 5.
    // That is enough for "alguna" but not for "todas", and the evidence lists only the condition
    // that was met.
    d.valores = {{1, 10}, {2, 20}, {3, 30}};
    const QList<CondicionDiagnostico> tres = {parametro(1, O::mayor, 50), parametro(2, O::igual, 20),
                                              parametro(3, O::menor, 5)};
    // Its condition does hold, 10 being above 0, so its absence from the result can only come from
    // the flag.
    auto inactiva = regla(u"inactiva"_s, {parametro(1, O::mayor, 0)});
    inactiva.activa = false;
    const auto r = evaluarDiagnosticos(
        ficha({regla(u"alguna"_s, tres, ModoCondiciones::alguna), regla(u"todas"_s, tres), inactiva,
               regla(u"vacia"_s, {}), regla(u"vaciaAlguna"_s, {}, ModoCondiciones::alguna)}),
        d, true, ahora);
    // Rules without conditions stay silent in both modes; an "all" over an empty list must not
    // count as true.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].regla.id, u"alguna"_s);
    EXPECT_EQ(r[0].evidencias, QStringList{u"Temperatura de impulsión: 20 °C (= 20)"_s});
}

TEST(EvaluacionDiagnostico, EvidenciasDeTodasLasCondicionesYElInicioMasAntiguo)
{
    DatosEquipoDiagnostico d;
    d.valores[7] = 0.8;
    d.alarmasActivas[8] = alarmaDe(u"Congelación"_s, hace(12));
    d.alarmasActivas[9] = alarmaDe(u"Flujo"_s, hace(40));
    const auto r = evaluarDiagnosticos(
        ficha({regla(u"r"_s, {alarma(8), parametro(7, O::menor, 1.5), alarma(9)})}), d, true, ahora);
    ASSERT_EQ(r.size(), 1);
    // Evidence keeps the order of the conditions, with the parameter between the two alarms. The
    // start is instead the oldest one, 40 minutes, though that alarm comes last; the parameter has
    // no start and does not affect it.
    EXPECT_EQ(r[0].evidencias, (QStringList{u"Alarma «Congelación» activa desde hace 12 min"_s,
                                            u"Temperatura de impulsión: 0.8 °C (< 1.5)"_s,
                                            u"Alarma «Flujo» activa desde hace 40 min"_s}));
    EXPECT_EQ(r[0].desde, hace(40));
}

TEST(EvaluacionDiagnostico, OrdenPorGravedadYCertezaEstableEnLosEmpates)
{
    DatosEquipoDiagnostico d;
    d.valores[1] = 1;
    // Every rule shares this condition, which holds, so all seven fire and only their order is
    // tested. The mode passed as empty braces makes no difference with one condition.
    const auto c = parametro(1, O::igual, 1);
    using G = GravedadDiagnostico;
    using C = CertezaDiagnostico;
    const auto r = evaluarDiagnosticos(ficha({regla(u"avisoPosible"_s, {c}, {}, G::aviso, C::posible),
                                              regla(u"avisoSeguro"_s, {c}, {}, G::aviso, C::seguro),
                                              regla(u"info"_s, {c}, {}, G::info, C::seguro),
                                              regla(u"criticoPosible"_s, {c}, {}, G::critico, C::posible),
                                              regla(u"avisoProbable1"_s, {c}, {}, G::aviso, C::probable),
                                              regla(u"avisoProbable2"_s, {c}, {}, G::aviso, C::probable),
                                              regla(u"avisoProbable3"_s, {c}, {}, G::aviso, C::probable)}),
                                       d, true, ahora);
    QStringList ids;
    for (const auto& x : r)
        ids << x.regla.id;
    // Severity decides first: a merely possible critical goes ahead of a certain warning, and a
    // certain info comes last. Certainty orders the warnings. The three equal ones keep their
    // order in the sheet, which an unstable sort would not guarantee.
    EXPECT_EQ(ids, (QStringList{u"criticoPosible"_s, u"avisoSeguro"_s, u"avisoProbable1"_s,
                                u"avisoProbable2"_s, u"avisoProbable3"_s, u"avisoPosible"_s, u"info"_s}));
}

TEST(EvaluacionDiagnostico, Duraciones)
{
    // Zero and negative minutes share one text. From 1440 on only whole days are shown and the
    // rest is dropped, so 2879 is still one day.
    const std::pair<qint64, const char16_t*> casos[] = {
        {-3, u"menos de 1 min"}, {0, u"menos de 1 min"}, {1, u"1 min"},
        {59, u"59 min"},         {60, u"1 h"},           {135, u"2 h 15 min"},
        {1439, u"23 h 59 min"},  {1440, u"1 día"},       {2879, u"1 día"},
        {2880, u"2 días"},
    };
    for (const auto& [m, t] : casos)
        EXPECT_EQ(duracionDiagnostico(m), QString::fromUtf16(t)) << m;
    // 119999 ms is one millisecond short of two minutes and gives 1: minutes are cut, not rounded.
    EXPECT_EQ(minutosEntre(ahora, ahora.addMSecs(119999)), 1);
    EXPECT_EQ(textoVentana(0), u"Ahora"_s);
    EXPECT_EQ(textoVentana(60), u"En la última hora"_s);
    // Windows are cut to whole hours, so 150 minutes reads as 2 h. Unlike durations they never
    // turn into days here: 2880 stays as 48 h.
    EXPECT_EQ(textoVentana(150), u"En las últimas 2 h"_s);
    EXPECT_EQ(textoVentana(2880), u"En las últimas 48 h"_s);
}

} // namespace EvaluacionDiagnosticoTestInterno
