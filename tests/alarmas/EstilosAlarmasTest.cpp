// Estilos de las alarmas (duraciones, origen, fechas en la hora del cloud), el texto que copia el
// detalle, los lapsos que ofrece el histórico y los días del rango pasados a instantes alrededor de
// los cambios de hora de 2025 y 2026.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/EstilosAlarmas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/DetalleAlarmaDialog.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/HistorialAlarmas.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace EstilosAlarmas;

namespace EstilosAlarmasTestInterno {

// Checks the pure formatting and date helpers, with no server and no windows. Inputs are UTC
// instants built here, while expected texts are in the cloud's wall time, one hour ahead in winter
// and two in summer. Tables of cases feed the parameterised tests, and the remaining tests change
// one field of an alarm at a time to show which value wins. Ages of open alarms depend on the
// current time, so the test that reads them sets up the simulated clock first.
QDateTime utc(int a, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, min, s), QTimeZone::utc());
}

// One row of the table: a length in seconds, which may be negative, and its expected UTF-8 text.
struct CasoDuracion
{
    qint64 segundos;
    const char* texto;
};

class DuracionTextoTest : public ::testing::TestWithParam<CasoDuracion>
{
};

TEST_P(DuracionTextoTest, MinutosHorasYDias)
{
    EXPECT_EQ(duracionTexto(Duracion(GetParam().segundos)), QString::fromUtf8(GetParam().texto));
}

// Remainders are dropped, not rounded: 3599 s gives 59 min, and 50 h gives 2 d without the two
// spare hours. Zero minutes are omitted, so 7200 s reads 2 h. Cases are named by index because
// test names can't hold the spaces in the texts.
INSTANTIATE_TEST_SUITE_P(Casos, DuracionTextoTest,
                         ::testing::Values(CasoDuracion{0, "0 min"}, CasoDuracion{59 * 60 + 59, "59 min"},
                                           CasoDuracion{3600, "1 h"}, CasoDuracion{90 * 60, "1 h 30 min"},
                                           CasoDuracion{119 * 60, "1 h 59 min"}, CasoDuracion{7200, "2 h"},
                                           CasoDuracion{24 * 3600 - 1, "23 h 59 min"},
                                           CasoDuracion{24 * 3600, "1 d"}, CasoDuracion{50 * 3600, "2 d"},
                                           CasoDuracion{-180, "-3 min"}),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

TEST(EstilosAlarmasTest, SinDuracionYEdadDeUnaAlarmaAbierta)
{
    RelojFalso reloj; // 2025-01-15 10:00 UTC
    EXPECT_EQ(duracionTexto(std::nullopt), u"—"_s);
    // With no duration the age is empty, whereas the duration text above falls back to a dash.
    EXPECT_EQ(desdeTexto(std::nullopt), QString());
    Alarma a;
    EXPECT_FALSE(duracion(a).has_value());
    // Still open, so the age runs to the clock: 10:00 minus 08:30. Setting the end below fixes the
    // duration at 30 min, whatever the time is now.
    a.inicio = utc(2025, 1, 15, 8, 30);
    EXPECT_EQ(desdeTexto(duracion(a)), u"hace 1 h 30 min"_s);
    a.fin = utc(2025, 1, 15, 9, 0);
    EXPECT_EQ(duracionTexto(duracion(a)), u"30 min"_s);
    // Un inicio en el futuro (relojes desfasados) da una edad negativa.
    Alarma futura;
    futura.inicio = utc(2025, 1, 15, 10, 3);
    EXPECT_EQ(desdeTexto(duracion(futura)), u"hace -3 min"_s);
}

TEST(EstilosAlarmasTest, OrigenSinHuecosNiRepeticiones)
{
    Alarma a;
    a.mensaje = u"Alta temperatura"_s;
    a.nombreDispositivo = u"Planta Norte"_s;
    a.nombreControl = u"Cámara 2"_s;
    a.descripcionParametro = u"Sonda ambiente"_s;
    EXPECT_EQ(origenAlarma(a), u"Planta Norte · Cámara 2 · Sonda ambiente"_s);
    // A description equal to the message is dropped, since it would repeat the alarm's own text.
    a.descripcionParametro = a.mensaje;
    EXPECT_EQ(origenAlarma(a), u"Planta Norte · Cámara 2"_s);
    a.nombreDispositivo = u"  "_s;
    a.nombreControl = u"—"_s;
    // A blank name and the dash both count as missing. With no part left, the result is a single
    // dash rather than an empty string.
    EXPECT_EQ(origenAlarma(a), u"—"_s);
    a.descripcionParametro = u"Sonda"_s;
    EXPECT_EQ(origenAlarma(a), u"Sonda"_s);
}

TEST(EstilosAlarmasTest, TituloEstadoYColores)
{
    Alarma a;
    a.mensaje = u"  "_s;
    a.tipo = TipoAlarma::desconexionControl;
    // A message made of spaces counts as empty, so the title is taken from the alarm type.
    EXPECT_EQ(a.titulo(), u"Desconexión de control"_s);
    a.estado = EstadoAlarma::silenciada;
    EXPECT_EQ(textoEstado(a), u"Silenciada"_s);
    EXPECT_EQ(colorEstado(a), QColor(0xBE, 0x29, 0x18));
    a.fin = utc(2025, 1, 1, 0);
    // The end time outranks the stored state, which is still silenced here; text and colour both
    // follow it.
    EXPECT_EQ(textoEstado(a), u"Resuelta"_s);
    EXPECT_EQ(colorEstado(a), QColor(0x3A, 0x9A, 0x5C));
    EXPECT_EQ(colorSeveridad(SeveridadAlarma::media), QColor(0xD9, 0xB9, 0x3C));
}

struct CasoFecha
{
    QDateTime instante;
    const char* larga;
};

// Cambios de hora del cloud: último domingo de marzo y de octubre a las 01:00 UTC.
class FechasCloudTest : public ::testing::TestWithParam<CasoFecha>
{
};

// Takes a UTC instant and expects the long date in the cloud's wall time, with the day and year
// rolling over when the offset crosses midnight.
TEST_P(FechasCloudTest, EnLaHoraDePared)
{
    EXPECT_EQ(fechaHoraLarga(GetParam().instante), QString::fromUtf8(GetParam().larga));
}

// The pairs sit on either side of each change in 2025. In March one second takes 01:59:59 to
// 03:00:00; in October it takes 02:59:59 back to 02:00:00, so that hour occurs twice on the wall
// clock. The last case moves into the next year with the winter offset.
INSTANTIATE_TEST_SUITE_P(Casos, FechasCloudTest,
                         ::testing::Values(CasoFecha{utc(2025, 3, 30, 0, 59, 59), "30/03/2025 01:59:59"},
                                           CasoFecha{utc(2025, 3, 30, 1, 0, 0), "30/03/2025 03:00:00"},
                                           CasoFecha{utc(2025, 10, 26, 0, 59, 59), "26/10/2025 02:59:59"},
                                           CasoFecha{utc(2025, 10, 26, 1, 0, 0), "26/10/2025 02:00:00"},
                                           CasoFecha{utc(2026, 3, 29, 1, 0, 0), "29/03/2026 03:00:00"},
                                           CasoFecha{utc(2026, 10, 25, 1, 0, 0), "25/10/2026 02:00:00"},
                                           CasoFecha{utc(2025, 12, 31, 23, 30, 0), "01/01/2026 00:30:00"}),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

TEST(EstilosAlarmasTest, FechaCortaYSinInstante)
{
    // In July the offset is two hours, so 22:15 on the 1st becomes 00:15 on the 2nd.
    EXPECT_EQ(fechaHoraCorta(utc(2025, 7, 1, 22, 15)), u"02/07 00:15"_s);
    EXPECT_EQ(fechaHoraLarga(std::nullopt), u"—"_s);
}

// Two calendar days in the cloud's time and the UTC instants expected for them. Both days are
// included in the range.
struct CasoRango
{
    QDate inicio;
    QDate fin;
    QDateTime desde;
    QDateTime hasta;
};

class DiasDelRangoTest : public ::testing::TestWithParam<CasoRango>
{
};

// The offset has to be worked out separately for each end, because the two can fall on different
// sides of a clock change.
TEST_P(DiasDelRangoTest, DeMedianocheAlUltimoSegundoEnLaHoraDelCloud)
{
    const auto [desde, hasta] = HistorialAlarmas::instantesDeDias(GetParam().inicio, GetParam().fin);
    EXPECT_EQ(desde, GetParam().desde);
    EXPECT_EQ(hasta, GetParam().hasta);
}

// For 29 to 30 March 2025 the start uses +1 h (23:00 the day before) and the end +2 h (21:59:59).
// For 25 October 2026 alone it is the reverse, 22:00 to 22:59:59 the next day in UTC, a range of
// 25 hours less one second.
INSTANTIATE_TEST_SUITE_P(
    Casos, DiasDelRangoTest,
    ::testing::Values(
        // Invierno: +1 h.
        CasoRango{QDate(2025, 1, 3), QDate(2025, 1, 5), utc(2025, 1, 2, 23), utc(2025, 1, 5, 22, 59, 59)},
        // Del invierno al verano de 2025 y de 2026.
        CasoRango{QDate(2025, 3, 29), QDate(2025, 3, 30), utc(2025, 3, 28, 23), utc(2025, 3, 30, 21, 59, 59)},
        CasoRango{QDate(2026, 3, 28), QDate(2026, 3, 29), utc(2026, 3, 27, 23), utc(2026, 3, 29, 21, 59, 59)},
        // Del verano al invierno de 2025 y de 2026.
        CasoRango{QDate(2025, 10, 26), QDate(2025, 10, 27), utc(2025, 10, 25, 22),
                  utc(2025, 10, 27, 22, 59, 59)},
        CasoRango{QDate(2026, 10, 25), QDate(2026, 10, 25), utc(2026, 10, 24, 22),
                  utc(2026, 10, 25, 22, 59, 59)}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

TEST(HistorialAlarmasPresets, LosQueCabenEnElLimiteDeDias)
{
    // Severities are left unrestricted, so the day limit is the only thing that varies. A null
    // limit means none.
    auto politica = [](std::optional<int> dias) { return PoliticaAlarmas(std::nullopt, dias); };
    EXPECT_EQ(HistorialAlarmas::_presetsDisponibles(politica(1)), (QStringList{u"1h"_s, u"3h"_s, u"24h"_s}));
    EXPECT_EQ(HistorialAlarmas::_presetsDisponibles(politica(7)),
              (QStringList{u"1h"_s, u"3h"_s, u"24h"_s, u"7d"_s}));
    EXPECT_EQ(HistorialAlarmas::_presetsDisponibles(politica(29)),
              (QStringList{u"1h"_s, u"3h"_s, u"24h"_s, u"7d"_s}));
    // The limit is inclusive: 30 days admit the fifth preset, while 29 leave four.
    EXPECT_EQ(HistorialAlarmas::_presetsDisponibles(politica(30)).size(), 5);
    EXPECT_EQ(HistorialAlarmas::_presetsDisponibles(politica(std::nullopt)).size(), 5);
    EXPECT_EQ(HistorialAlarmas::_presetDisponible(politica(1)), u"3h"_s);
    EXPECT_EQ(HistorialAlarmas::_duracionDe(u"7d"_s), std::chrono::milliseconds(7 * 24h));
    // A custom range has no fixed length, as its span comes from the chosen days, so callers must
    // handle the empty result.
    EXPECT_FALSE(HistorialAlarmas::_duracionDe(u"rango"_s).has_value());
}

// An open, unacknowledged alarm with every text field filled in, so that tests can clear or add
// one thing at a time. Its start at 08:05:09 UTC in July reads 10:05:09 in the cloud's time.
Alarma alarmaCompleta()
{
    Alarma a;
    a.id = u"A-77"_s;
    a.mensaje = u"Alta presión"_s;
    a.tipo = TipoAlarma::parametro;
    a.nombreDispositivo = u"Planta Norte"_s;
    a.nombreControl = u"Compresor 1"_s;
    a.descripcionParametro = u"Presión de alta"_s;
    a.severidad = SeveridadAlarma::critica;
    a.estado = EstadoAlarma::activa;
    a.inicio = utc(2025, 7, 1, 8, 5, 9);
    return a;
}

TEST(TextoCopiable, SeisLineasDeUnaAlarmaAbiertaSinReconocer)
{
    EXPECT_EQ(DetalleAlarmaDialog::textoCopiable(alarmaCompleta()),
              u"Tipo: Parámetro\nInstalación: Planta Norte\nEquipo: Compresor 1\nParámetro: Presión de alta\n"
              u"Inicio: 01/07/2025 10:05:09\nFin: Sigue en curso"_s);
    // El bloque muestra además el id, que no se copia.
    EXPECT_EQ(DetalleAlarmaDialog::filasTrazabilidad(alarmaCompleta()).back(),
              (QPair<QString, QString>(u"ID en cloud"_s, u"A-77"_s)));
}

TEST(TextoCopiable, CerradaReconocidaYSinEquipo)
{
    Alarma a = alarmaCompleta();
    a.nombreControl = u"—"_s;
    // An empty installation name removes its line altogether, just as the dash does for the
    // equipment.
    a.nombreDispositivo.clear();
    a.fin = utc(2025, 7, 1, 9, 0, 0);
    a.reconocidaEn = utc(2025, 7, 1, 8, 30, 0);
    EXPECT_EQ(DetalleAlarmaDialog::textoCopiable(a),
              u"Tipo: Parámetro\nParámetro: Presión de alta\nInicio: 01/07/2025 10:05:09\n"
              u"Fin: 01/07/2025 11:00:00\nReconocida: 01/07/2025 10:30:00"_s);
    // The name is appended to the acknowledgement date; without one, as above, the date stands
    // alone with no trailing separator.
    a.reconocidaPor = u"Marta"_s;
    EXPECT_TRUE(DetalleAlarmaDialog::textoCopiable(a).endsWith(u"Reconocida: 01/07/2025 10:30:00 · Marta"_s));
}

} // namespace EstilosAlarmasTestInterno
