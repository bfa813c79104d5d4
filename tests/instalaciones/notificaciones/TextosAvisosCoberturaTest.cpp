// Los textos de los avisos de cobertura y del diálogo del resumen, como tablas sobre el reloj falso: el
// tiempo desde el cambio con sus plurales, la cuenta atrás (también vencida), los días del intervalo, lo que
// contesta el envío, la forma de un correo y cuándo acabó lo que cambió.

#include "RelojFalso.h"

#include "Main/Compartido/CorreoValido.h"
#include "Main/Compartido/Tarjeta.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificacionesConfigDialog.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Notificaciones/NotificationScreen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TextosAvisosCoberturaTest {

using Json = nlohmann::ordered_json;
// Checks the pure text and date functions behind the notice page and the summary dialog, with no
// server and no widgets. Most cases are tables of input and expected text, chosen at the limits
// where the unit, the plural or the verdict changes. All times are counted from this fixed
// instant. Functions that read the project's clock need a RelojFalso alive in the test, while the
// countdown takes the instant as an argument and needs none.
const QDateTime ahora(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

struct CasoDesde
{
    // Negative means a date still ahead, as with a coverage that has yet to end.
    qint64 segundosAtras;
    const char16_t* texto;
};

class TiempoDesde : public testing::TestWithParam<CasoDesde>
{
};

TEST_P(TiempoDesde, CuentaEnUnidadesEnterasConSuPlural)
{
    // Has to live until the call below returns, because _tiempoDesde takes the present from the
    // project's clock.
    RelojFalso reloj(ahora);
    EXPECT_EQ(NotificationScreen::_tiempoDesde(ahora.addSecs(-GetParam().segundosAtras)),
              QString::fromUtf16(GetParam().texto));
}

constexpr qint64 dia = 86400;
// Units are whole and rounded down: 3599 s / 60 gives 59 min, and 86399 s / 3600 gives 23 h. Weeks
// run up to day 29 (29 / 7 = 4), months count as 30 days and years as 365, so 364 days read as 12
// months and not as a year. Future dates read like the present.
INSTANTIATE_TEST_SUITE_P(
    Tabla, TiempoDesde,
    testing::Values(CasoDesde{-3600, u"hace un momento"}, CasoDesde{0, u"hace un momento"},
                    CasoDesde{59, u"hace un momento"}, CasoDesde{60, u"hace 1 min"},
                    CasoDesde{3599, u"hace 59 min"}, CasoDesde{3600, u"hace 1 h"},
                    CasoDesde{dia - 1, u"hace 23 h"}, CasoDesde{dia, u"hace 1 día"},
                    CasoDesde{6 * dia, u"hace 6 días"}, CasoDesde{7 * dia, u"hace 1 sem"},
                    CasoDesde{29 * dia, u"hace 4 sems"}, CasoDesde{30 * dia, u"hace 1 mes"},
                    CasoDesde{60 * dia, u"hace 2 meses"}, CasoDesde{364 * dia, u"hace 12 meses"},
                    CasoDesde{365 * dia, u"hace 1 año"}, CasoDesde{800 * dia, u"hace 2 años"}));

// Elapsed time since the last send and the interval in hours, with the text the dialog should
// show.
struct CasoCuenta
{
    std::optional<qint64> segundosDesdeEnvio; // ninguno: nunca se envió
    qint64 intervaloHoras;
    const char16_t* texto;
};

class CuentaAtras : public testing::TestWithParam<CasoCuenta>
{
};

TEST_P(CuentaAtras, DaLoQueFaltaParaElProximoEnvio)
{
    const auto& c = GetParam();
    std::optional<QDateTime> envio;
    if (c.segundosDesdeEnvio)
        envio = ahora.addSecs(-*c.segundosDesdeEnvio);
    // Two steps are checked together: the time left, which may be absent, and its wording. An
    // empty envio must reach the text that speaks of the first check.
    EXPECT_EQ(NotificacionesConfigDialog::_textoCuentaAtras(
                  NotificacionesConfigDialog::_tiempoRestante(envio, c.intervaloHoras, ahora)),
              QString::fromUtf16(c.texto));
}

// The two largest units are shown and the rest is dropped: 24 h less 2 h and 1 s leaves 21h 59m
// 59s, shown as 21h 59m. A zero in the second unit stays, as in 22h 0m. From 5 seconds down, and
// when overdue, the text is "en breve"; 6 seconds still show as a number.
INSTANTIATE_TEST_SUITE_P(
    Tabla, CuentaAtras,
    testing::Values(CasoCuenta{std::nullopt, 24, u"en cuanto pase el primer chequeo (≤15 min)"},
                    CasoCuenta{2 * 3600, 24, u"22h 0m"}, CasoCuenta{2 * 3600 + 1, 24, u"21h 59m"},
                    CasoCuenta{0, 36, u"1d 12h"}, CasoCuenta{24 * 3600 - 30, 24, u"30s"},
                    CasoCuenta{24 * 3600 - 90, 24, u"1m 30s"}, CasoCuenta{24 * 3600 - 6, 24, u"6s"},
                    CasoCuenta{24 * 3600 - 5, 24, u"en breve"}, CasoCuenta{24 * 3600 - 3, 24, u"en breve"},
                    CasoCuenta{30 * 3600, 24, u"en breve"}));

TEST(CuentaAtras, VencidaNoEsNegativa)
{
    // Three days after the send with a 24-hour interval would give minus 48 hours; the result
    // stops at zero.
    EXPECT_EQ(NotificacionesConfigDialog::_tiempoRestante(ahora.addDays(-3), 24, ahora), 0s);
}

TEST(DiasDelIntervalo, RedondeaAlDiaMasCercanoEntreUnoYElMaximo)
{
    // 36 h is 1.5 days and goes up to 2, while 35 h is about 1.46 and goes down to 1. Zero hours
    // still give 1 day, and 2,000,000 days are held at 999999.
    const std::vector<std::pair<qint64, qint64>> casos{
        {24, 1}, {36, 2}, {35, 1}, {168, 7}, {1, 1}, {0, 1}, {24LL * 2000000, 999999}};
    for (const auto& [horas, dias] : casos)
        EXPECT_EQ(NotificacionesConfigDialog::diasDeHoras(horas), dias) << horas;
}

TEST(DiasDelIntervalo, SoloUnEnteroMayorQueCero)
{
    EXPECT_EQ(NotificacionesConfigDialog::leerDias(u" 7 "_s), 7);
    EXPECT_EQ(NotificacionesConfigDialog::leerDias(u"1"_s), 1);
    // The result is empty, not zero, for anything refused. The last value doesn't fit in 64 bits
    // and must fail rather than wrap round to some other number.
    for (const QString& malo :
         {u"0"_s, u"-3"_s, u"siete"_s, u""_s, u"  "_s, u"2.5"_s, u"99999999999999999999"_s})
        EXPECT_FALSE(NotificacionesConfigDialog::leerDias(malo)) << malo.toStdString();
}

TEST(RespuestaEnvio, CadaRespuestaConSuMensaje)
{
    using Tono = NotificacionesConfigDialog::Tono;
    // Two flags decide: ok false is an error, ok true with sent false a notice, and both true a
    // success. Missing fields have a fallback: no pendientes counts as 0, with the plural, and no
    // error text gives "desconocido".
    const std::vector<std::pair<Json, NotificacionesConfigDialog::Mensaje>> casos{
        {Json{{"ok", true}, {"sent", true}, {"pendientes", 1}},
         {u"Correo enviado (1 pendiente)"_s, Tono::Exito}},
        {Json{{"ok", true}, {"sent", true}, {"pendientes", 3}},
         {u"Correo enviado (3 pendientes)"_s, Tono::Exito}},
        {Json{{"ok", true}, {"sent", true}}, {u"Correo enviado (0 pendientes)"_s, Tono::Exito}},
        {Json{{"ok", true}, {"sent", false}, {"pendientes", 0}},
         {u"No se envió: revisa que haya emails configurados"_s, Tono::Aviso}},
        {Json{{"ok", false}}, {u"Error: desconocido"_s, Tono::Error}},
        {Json{{"ok", false}, {"error", "sin cuota"}}, {u"Error: sin cuota"_s, Tono::Error}},
    };
    for (const auto& [respuesta, mensaje] : casos)
        EXPECT_EQ(NotificacionesConfigDialog::mensajeEnvio(respuesta), mensaje) << respuesta.dump();
}

TEST(CorreoValido, FormaDeUnaDireccion)
{
    EXPECT_TRUE(esCorreoValido(u"  ana@velmora.test "_s));
    EXPECT_TRUE(esCorreoValido(u"a.b@c.d.es"_s));
    // The domain needs a dot, and exactly one @ must stand after a non-empty name. The last case
    // has a valid address on each of two lines: the whole text must match, not one line of it.
    for (const QString& malo : {u"ana velmora@x.es"_s, u"ana.velmora.es"_s, u"ana@@velmora.es"_s,
                                u"ana@velmora"_s, u"@velmora.es"_s, u""_s, u"ana@x.es\nb@y.es"_s})
        EXPECT_FALSE(esCorreoValido(malo)) << malo.toStdString();
}

// The two flags are the states last acknowledged, which get compared with those the dates give
// today. Activation is set to the start date, so a case depends on two dates alone.
Tarjeta tarjeta(QDateTime puesta, QDateTime renovacion, bool garantiaVista, bool mantenimientoVisto)
{
    Tarjeta::Campos c;
    c.id = 1;
    c.nombre = u"Cámara"_s;
    c.puestaenmarcha = puesta;
    c.renovacion = renovacion;
    c.activaciondravium = puesta;
    c.garantiaanterior = garantiaVista;
    c.mantenimientoanterior = mantenimientoVisto;
    return Tarjeta(c);
}

TEST(CambioDeCobertura, GarantiaAcabadaYMantenimientoQueEmpiezaDaLasDosFilasYElFinMasTardio)
{
    RelojFalso reloj(ahora);
    // La garantía acabó hace 10 días; el mantenimiento, visto como inactivo, está activo y acaba dentro de un
    // año.
    const Tarjeta t = tarjeta(ahora.addDays(-740), ahora.addDays(-1), true, false);
    // 740 days back is 5 June 2024, so the two-year guarantee ended on 5 June 2026. The recorded
    // state is guarantee only (Amarillo) and the present one maintenance only (Azul).
    EXPECT_TRUE(t.cambioEstado());
    EXPECT_EQ(NotificationScreen::estadoAnterior(t), u"Amarillo"_s);
    EXPECT_EQ(t.estadoActual(), u"Azul"_s);
    EXPECT_EQ(NotificationScreen::_fechaDelCambio(t), t.finMantenimiento());
    // The date of the change is the later end, almost a year ahead, and a future date has no
    // elapsed time to show.
    EXPECT_EQ(NotificationScreen::_tiempoDesde(*NotificationScreen::_fechaDelCambio(t)),
              u"hace un momento"_s);
}

TEST(CambioDeCobertura, SinDiferenciaNoHayFecha)
{
    RelojFalso reloj(ahora);
    EXPECT_FALSE(
        NotificationScreen::_fechaDelCambio(tarjeta(ahora.addDays(-10), ahora.addDays(-10), true, true)));
    // Maintenance was seen as active and still is, so its end, though later, doesn't count. Only
    // the guarantee changed: it ended 70 days ago, and 70 / 30 gives 2 months.
    const Tarjeta vencida = tarjeta(ahora.addDays(-800), ahora.addDays(-10), true, true);
    EXPECT_EQ(NotificationScreen::_fechaDelCambio(vencida), vencida.finGarantia());
    EXPECT_EQ(NotificationScreen::_tiempoDesde(vencida.finGarantia()), u"hace 2 meses"_s);
}

TEST(CambioDeCobertura, RotulosYCuenta)
{
    EXPECT_EQ(NotificationScreen::_etiquetaEstado(u"Verde"_s), u"Garantía + Mant."_s);
    EXPECT_EQ(NotificationScreen::_etiquetaEstado(u"Amarillo"_s), u"Solo garantía"_s);
    EXPECT_EQ(NotificationScreen::_etiquetaEstado(u"Azul"_s), u"Solo mant."_s);
    EXPECT_EQ(NotificationScreen::_etiquetaEstado(u"Rojo"_s), u"Sin cobertura"_s);
    // A state without a label of its own comes back as it is, not as an empty text.
    EXPECT_EQ(NotificationScreen::_etiquetaEstado(u"Morado"_s), u"Morado"_s);
    EXPECT_EQ(NotificationScreen::textoCuenta(1), u"1 cambio pendiente"_s);
    EXPECT_EQ(NotificationScreen::textoCuenta(2), u"2 cambios pendientes"_s);
}

} // namespace TextosAvisosCoberturaTest
