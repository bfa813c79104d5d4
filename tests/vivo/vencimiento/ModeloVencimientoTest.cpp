// Los plazos de garantía y mantenimiento de una ficha: fases con sus bordes exactos, lo que queda, los
// meses aproximados, las fechas cortas y los textos comunes de las vistas.

#include "Vivo/Vencimiento/ModeloVencimiento.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace ModeloVencimientoTest {

// Builds cards from two fixed dates and checks the deadline that vencimientoDe computes for a
// given instant and number of warning days. The last argument chooses between warranty (true) and
// maintenance (false), and the texts, colours and quantities are then read from the resulting
// Vencimiento. Almost every test passes the instant explicitly and needs no clock; the sample card
// at the end takes it from RelojFalso. The parameterised cases cover the exact borders, and the
// other tests cover the states without dates and the wording.
const QDateTime marcha(QDate(2024, 3, 7), QTime(9, 30), Qt::UTC);
// Maintenance counts from here and the warranty from marcha, so using the wrong start for either
// would move its end by more than a year.
const QDateTime renovada(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);

// Both dates are filled in even when a flag marks them as pending, so the pending tests show that
// the flag wins over the date.
Tarjeta ficha(bool activado = true, bool marchaPendiente = false, bool renovacionPendiente = false)
{
    Tarjeta::Campos c;
    c.nombre = u"Cámara de frío"_s;
    c.puestaenmarcha = marcha;
    c.renovacion = renovada;
    c.activaciondravium = marcha;
    c.mantenimientoactivado = activado;
    c.puestaenmarchapendiente = marchaPendiente;
    c.renovacionpendiente = renovacionPendiente;
    return Tarjeta(std::move(c));
}

// El instante en que a la garantía le queda `queda` (negativo: vencida hace tanto).
QDateTime conGarantiaRestante(std::chrono::milliseconds queda)
{
    // The sign is reversed because the result is an instant: 30 s left gives the end minus 30 s,
    // and -1 ms gives 1 ms after the end.
    return ficha().finGarantia().addMSecs(-queda.count());
}

struct CasoFase
{
    // It becomes the last part of the test's name, so it must be unique in the table and have only
    // letters, digits or underscores.
    const char* nombre;
    std::chrono::milliseconds queda;
    int diasAviso;
    FaseVencimiento fase;
};

class FasesGarantia : public ::testing::TestWithParam<CasoFase>
{
};

TEST_P(FasesGarantia, BordesExactos)
{
    const CasoFase c = GetParam();
    const Vencimiento v = vencimientoDe(ficha(), conGarantiaRestante(c.queda), c.diasAviso, true);
    EXPECT_EQ(v.fase(), c.fase);
    // The remaining time is kept in microseconds and signed, so an expired deadline gives a
    // negative value.
    EXPECT_EQ(v.restante(), microseconds(c.queda));
    EXPECT_EQ(v.inicio(), marcha);
    EXPECT_EQ(v.fin(), marcha.addSecs(Tarjeta::segundosGarantia));
}

// The borders belong to "porVencer": exactly 30 days left already warns, 1 ms more does not, and
// with 0 ms left the deadline has not expired yet. With no warning days, that phase is reduced to
// the exact instant of the end.
INSTANTIATE_TEST_SUITE_P(
    Casos, FasesGarantia,
    ::testing::Values(CasoFase{"AvisoExacto", 30 * 24h, 30, FaseVencimiento::porVencer},
                      CasoFase{"UnMsAntesDelAviso", 30 * 24h + 1ms, 30, FaseVencimiento::vigente},
                      CasoFase{"UltimoInstante", 0ms, 30, FaseVencimiento::porVencer},
                      CasoFase{"UnMsDespues", -1ms, 30, FaseVencimiento::vencido},
                      CasoFase{"SinAvisoVigenteHastaElFinal", 1ms, 0, FaseVencimiento::vigente},
                      CasoFase{"SinAvisoEnElFin", 0ms, 0, FaseVencimiento::porVencer},
                      CasoFase{"SinAvisoTrasElFin", -1ms, 0, FaseVencimiento::vencido},
                      CasoFase{"LejosDelFin", 400 * 24h, 30, FaseVencimiento::vigente}),
    [](const ::testing::TestParamInfo<CasoFase>& i) { return std::string(i.param.nombre); });

// The card has no contract and also a pending renewal; the missing contract decides the phase.
TEST(ModeloVencimiento, MantenimientoSinContratoAntesQueLaRenovacionPendiente)
{
    const QDateTime ahora = renovada.addDays(10);
    const Tarjeta t = ficha(false, false, true);
    const Vencimiento m = vencimientoDe(t, ahora, 30, false);
    EXPECT_EQ(m.fase(), FaseVencimiento::sinContrato);
    EXPECT_FALSE(m.fin().has_value());
    // The value does not keep the instant it was asked for. That is why the comparison below still
    // holds 400 days later and with another number of warning days.
    EXPECT_FALSE(m.ahora().has_value());
    EXPECT_EQ(m.restante(), 0us);
    EXPECT_EQ(m.transcurrido(), 0.0);
    EXPECT_EQ(m, vencimientoDe(t, ahora.addDays(400), 5, false)) << "siempre el mismo valor";
    EXPECT_EQ(mensajeEspera(m), u"Sin contrato de mantenimiento"_s);
    EXPECT_EQ(etiquetaVencimiento(m), u"Sin contrato"_s);
    EXPECT_EQ(textoFecha(m), QString());
    EXPECT_EQ(m.color(), QColor::fromRgba(0xFF9AA0A8));
    // La garantía de la misma ficha se calcula como siempre.
    const Vencimiento g = vencimientoDe(t, ahora, 30, true);
    // At this instant, 11 June 2025, the warranty still has almost 269 days left, well beyond the
    // 30 of the warning.
    EXPECT_EQ(g.fase(), FaseVencimiento::vigente);
    EXPECT_EQ(g.color(), QColor::fromRgba(0xFF2E9D57));
}

TEST(ModeloVencimiento, PendientesSinFechasConSuMensaje)
{
    const QDateTime ahora = renovada.addDays(10);
    // Each pending flag affects its own deadline: commissioning holds back the warranty, and the
    // renewal, further down, holds back maintenance.
    const Vencimiento g = vencimientoDe(ficha(true, true, false), ahora, 30, true);
    EXPECT_EQ(g.fase(), FaseVencimiento::pendiente);
    EXPECT_FALSE(g.conFechas());
    EXPECT_EQ(mensajeEspera(g), u"Puesta en marcha pendiente de asignar"_s);
    const Vencimiento m = vencimientoDe(ficha(true, false, true), ahora, 30, false);
    EXPECT_EQ(m.fase(), FaseVencimiento::pendiente);
    EXPECT_EQ(mensajeEspera(m), u"Renovación pendiente de asignar"_s);
    EXPECT_EQ(etiquetaVencimiento(m), u"Pendiente"_s);
}

TEST(ModeloVencimiento, MantenimientoConSuPeriodoDeUnAno)
{
    // The period is 365 days of 86400 s, not a calendar year, so a leap day in between would bring
    // the end one date earlier.
    const QDateTime fin = renovada.addSecs(365LL * 86400);
    const Vencimiento m = vencimientoDe(ficha(), fin.addSecs(-3600), 30, false);
    EXPECT_EQ(m.fase(), FaseVencimiento::porVencer);
    EXPECT_EQ(m.fin(), fin);
    EXPECT_EQ(m.color(), QColor::fromRgba(0xFFE08A00));
    EXPECT_EQ(etiquetaVencimiento(m), u"Vence pronto"_s);
    const Vencimiento vencido = vencimientoDe(ficha(), fin.addSecs(1), 30, false);
    EXPECT_EQ(etiquetaVencimiento(vencido), u"Vencido"_s);
    EXPECT_EQ(vencido.color(), QColor::fromRgba(0xFFD32F2F));
    // The label agrees in gender with the deadline: "Vencida" for the warranty, "Vencido" for
    // maintenance.
    EXPECT_EQ(etiquetaVencimiento(vencimientoDe(ficha(), conGarantiaRestante(-1s), 30, true)), u"Vencida"_s);
}

TEST(ModeloVencimiento, QueVenceEligeYOrdena)
{
    const QDateTime ahora = renovada.addDays(1);
    const auto ambos = vencimientosDe(ficha(), QueVence::ambos, ahora, 30);
    // The size is an ASSERT because the lines below index the list. The warranty goes first when
    // both are requested.
    ASSERT_EQ(ambos.size(), 2);
    EXPECT_TRUE(ambos[0].esGarantia());
    EXPECT_FALSE(ambos[1].esGarantia());
    const auto g = vencimientosDe(ficha(), QueVence::garantia, ahora, 30);
    ASSERT_EQ(g.size(), 1);
    EXPECT_TRUE(g[0].esGarantia());
    const auto m = vencimientosDe(ficha(), QueVence::mantenimiento, ahora, 30);
    ASSERT_EQ(m.size(), 1);
    EXPECT_FALSE(m[0].esGarantia());
}

struct CasoCantidad
{
    const char* nombre;
    // Negative once the deadline has passed; the expected number is always positive.
    microseconds restante;
    qint64 numero;
    const char16_t* unidad;
};

class Cantidades : public ::testing::TestWithParam<CasoCantidad>
{
};

TEST_P(Cantidades, NumeroYUnidad)
{
    const CasoCantidad c = GetParam();
    const auto [n, unidad] = cantidadRestante(c.restante);
    EXPECT_EQ(n, c.numero);
    EXPECT_EQ(unidad, QString::fromUtf16(c.unidad));
}

// The two sides of the end differ: 30 s left gives 0 minutes, but 30 s past already gives 1. Time
// left is cut, not rounded, so 90 s is 1 minute and 23 h 59 min is 23 hours. The unit changes at
// exactly 1 h and 24 h, and only 1 takes the singular.
INSTANTIATE_TEST_SUITE_P(Casos, Cantidades,
                         ::testing::Values(CasoCantidad{"VencidoHace30s", -30s, 1, u"minuto"},
                                           CasoCantidad{"Quedan30s", 30s, 0, u"minutos"},
                                           CasoCantidad{"Quedan90s", 90s, 1, u"minuto"},
                                           CasoCantidad{"VencidoHace5min", -5min, 5, u"minutos"},
                                           CasoCantidad{"UnaHora", 1h, 1, u"hora"},
                                           CasoCantidad{"Veintitres59", 23h + 59min, 23, u"horas"},
                                           CasoCantidad{"Veinticuatro", 24h, 1, u"día"},
                                           CasoCantidad{"Cuarentayocho", 48h, 2, u"días"},
                                           CasoCantidad{"VencidoHace3Dias", -(72h + 5min), 3, u"días"}),
                         [](const ::testing::TestParamInfo<CasoCantidad>& i) {
                             return std::string(i.param.nombre);
                         });

TEST(ModeloVencimiento, CantidadesDelPlazoEnSusBordes)
{
    // 30 s pasado el fin y 30 s antes, desde el plazo mismo.
    const Vencimiento pasado = vencimientoDe(ficha(), conGarantiaRestante(-30s), 30, true);
    EXPECT_EQ(cantidadRestante(pasado.restante()), std::make_pair(qint64(1), u"minuto"_s));
    const Vencimiento antes = vencimientoDe(ficha(), conGarantiaRestante(30s), 30, true);
    EXPECT_EQ(cantidadRestante(antes.restante()), std::make_pair(qint64(0), u"minutos"_s));
}

TEST(ModeloVencimiento, MesesAproximados)
{
    // A day is 86,400,000,000 microseconds, which does not fit in 32 bits, hence the LL and the
    // qint64 parameter.
    const auto dias = [](qint64 d) { return microseconds(d * 86'400'000'000LL); };
    // Below 60 days there is no text in months, even with just one hour missing.
    EXPECT_EQ(restanteEnMeses(dias(59) + 23h), std::nullopt);
    EXPECT_EQ(restanteEnMeses(dias(60)), u"≈ 1 mes y 30 días"_s);
    // A month counts as slightly more than 30 days: 61 days make two months, while 60 stay at one
    // month and 30 days.
    EXPECT_EQ(restanteEnMeses(dias(61)), u"≈ 2 meses"_s);
    EXPECT_EQ(restanteEnMeses(dias(92)), u"≈ 3 meses y 1 día"_s);
    EXPECT_EQ(restanteEnMeses(dias(429) + 19h), u"≈ 14 meses y 3 días"_s);
    // Vencido: del tiempo pasado, igual.
    const Vencimiento v = vencimientoDe(ficha(), conGarantiaRestante(-(92 * 24h + 3h)), 30, true);
    EXPECT_EQ(v.fase(), FaseVencimiento::vencido);
    // The sign is dropped: 92 days and 3 hours past the end read the same as 92 days left.
    EXPECT_EQ(restanteEnMeses(v.restante()), u"≈ 3 meses y 1 día"_s);
}

TEST(ModeloVencimiento, TranscurridoEntreCeroYUno)
{
    const Tarjeta t = ficha();
    // Three days before the start would give a negative fraction and three days after the end one
    // above 1; both are clamped. The middle value, 365 days for 0.5, implies a warranty of 730
    // days.
    EXPECT_EQ(vencimientoDe(t, marcha.addDays(-3), 30, true).transcurrido(), 0.0);
    EXPECT_EQ(vencimientoDe(t, t.finGarantia().addDays(3), 30, true).transcurrido(), 1.0);
    EXPECT_DOUBLE_EQ(vencimientoDe(t, marcha.addDays(365), 30, true).transcurrido(), 0.5);
    // Segundos enteros: los milisegundos no cuentan.
    EXPECT_DOUBLE_EQ(vencimientoDe(t, marcha.addMSecs(999), 30, true).transcurrido(), 0.0);
}

TEST(ModeloVencimiento, FechaCortaYFrase)
{
    EXPECT_EQ(fechaCorta(QDateTime(QDate(2026, 3, 7), QTime(12, 0))), u"7 mar 2026"_s);
    // The expected months are written out here, so the test does not depend on the language of the
    // system.
    const QStringList meses{u"ene"_s, u"feb"_s, u"mar"_s, u"abr"_s, u"may"_s, u"jun"_s,
                            u"jul"_s, u"ago"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dic"_s};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(fechaCorta(QDateTime(QDate(2025, m, 15), QTime(12, 0))),
                  u"15 "_s + meses[m - 1] + u" 2025"_s);
    // Del calendario local de la fecha.
    const QDateTime utc(QDate(2026, 1, 31), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(fechaCorta(utc), fechaCorta(utc.toLocalTime()));
    const Tarjeta t = ficha();
    // The end is in UTC and the text uses the local calendar, so the expected day is computed with
    // fechaCorta instead of being written by hand.
    const QString fin = fechaCorta(t.finGarantia());
    EXPECT_EQ(textoFecha(vencimientoDe(t, marcha, 30, true)), u"Vence el "_s + fin);
    EXPECT_EQ(textoFecha(vencimientoDe(t, t.finGarantia().addSecs(1), 30, true)), u"Venció el "_s + fin);
}

TEST(ModeloVencimiento, TitulosPropiosSoloConUnPlazo)
{
    const auto base = std::make_shared<ElementoVencimiento>();
    const Vencimiento g = vencimientoDe(ficha(), marcha, 30, true);
    const Vencimiento m = vencimientoDe(ficha(), renovada, 30, false);
    // With both deadlines on view, one custom title could not tell them apart, so each keeps its
    // own name.
    const auto ambos = base->copyWith({.que = QueVence::ambos, .titulo = u"  Equipo  "_s});
    EXPECT_EQ(tituloVencimiento(g, *ambos), u"Garantía"_s);
    EXPECT_EQ(tituloVencimiento(m, *ambos), u"Mantenimiento"_s);
    const auto uno = base->copyWith({.que = QueVence::garantia, .titulo = u"  Equipo  "_s});
    // With a single deadline the custom title is used, without its outer spaces; if nothing is
    // left after trimming, as in the next case, the default name returns.
    EXPECT_EQ(tituloVencimiento(g, *uno), u"Equipo"_s);
    const auto blanco = base->copyWith({.que = QueVence::garantia, .titulo = u"   "_s});
    EXPECT_EQ(tituloVencimiento(g, *blanco), u"Garantía"_s);
}

TEST(ModeloVencimiento, MuestraVerdeYAmbar)
{
    // Con el reloj del proyecto, como en una vista previa.
    RelojFalso reloj(QDateTime(QDate(2026, 5, 20), QTime(8, 15), Qt::UTC));
    // Reloj::actual() gives the simulated time while the RelojFalso above is alive.
    const QDateTime ahora = Reloj::actual().ahora();
    const Tarjeta t = tarjetaDeMuestra(ahora);
    EXPECT_EQ(t.nombre(), u"Instalación de ejemplo"_s);
    EXPECT_FALSE(t.id().has_value());
    EXPECT_EQ(t.activaciondravium(), ahora);
    const auto items = vencimientosDe(t, QueVence::ambos, ahora, 30);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].fase(), FaseVencimiento::vigente);
    // The sample gives one deadline of each colour under a 30-day warning: 429 days and 19 hours
    // is far from the end, while 22 days and 17 hours falls inside the warning. The quantity shown
    // for the second is 22 days, with the hours dropped.
    EXPECT_EQ(items[0].restante(), std::chrono::duration_cast<microseconds>(429 * 24h + 19h));
    EXPECT_EQ(items[1].fase(), FaseVencimiento::porVencer);
    EXPECT_EQ(items[1].restante(), std::chrono::duration_cast<microseconds>(22 * 24h + 17h));
    EXPECT_EQ(cantidadRestante(items[1].restante()), std::make_pair(qint64(22), u"días"_s));
}

} // namespace ModeloVencimientoTest
