// Conversión de la hora de pared del cloud alrededor de los días de cambio de 2024 a 2026.

#include "Dravium/ZonaHorariaCloud.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace ZonaHorariaCloudTestInterno {

// Tests both directions between UTC instants and the cloud's wall time, which is UTC+1 in winter
// and UTC+2 in summer. Tables pin the results around the March and October changes, and a last
// test sweeps three years through both functions in a row. The two directions switch at different
// moments: enZonaCloud at the real instant, 01:00 UTC, and desdeZonaCloud when the wall clock
// itself reads 01:00. A round trip is therefore not exact near a change.
QDateTime utc(const char* texto)
{
    // The text needs its final Z; without it Qt would parse local time and the result would depend
    // on the machine.
    return QDateTime::fromString(QString::fromLatin1(texto), Qt::ISODateWithMs).toUTC();
}

QDateTime pared(const char* texto)
{
    // Campos de pared; la marca de zona no cuenta.
    QDateTime t = QDateTime::fromString(QString::fromLatin1(texto), Qt::ISODateWithMs);
    // setTimeZone keeps the date and time fields and changes the instant. With this +05:00 mark,
    // 10:00 would be 05:00 UTC, so the expected 09:00 comes out only if the mark is ignored.
    t.setTimeZone(QTimeZone(5 * 3600));
    return t;
}

// The same pair serves both tables with the roles swapped: wall time to UTC in one, UTC to wall
// time in the other.
struct Caso
{
    const char* entrada;
    const char* esperado;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.entrada;
}

class DesdeZonaCloud : public ::testing::TestWithParam<Caso>
{
};

class EnZonaCloud : public ::testing::TestWithParam<Caso>
{
};

TEST_P(DesdeZonaCloud, CamposDePared_Instante)
{
    const QDateTime r = desdeZonaCloud(pared(GetParam().entrada));
    EXPECT_EQ(r.timeSpec(), Qt::UTC);
    EXPECT_EQ(r, utc(GetParam().esperado)) << r.toString(Qt::ISODateWithMs).toStdString();
}

// On a change day the offset depends on whether the wall time has reached 01:00. In March 2025,
// 00:59:59 uses +1 and gives 23:59:59, while 01:00:00 uses +2 and gives 23:00:00, both on the day
// before. October goes the other way, from +2 to +1. Milliseconds are dropped, as the .750 case
// shows.
INSTANTIATE_TEST_SUITE_P(Cambios, DesdeZonaCloud,
                         ::testing::Values(Caso{"2024-01-15T10:00:00", "2024-01-15T09:00:00Z"},
                                           Caso{"2024-07-15T10:00:00", "2024-07-15T08:00:00Z"},
                                           Caso{"2024-03-31T00:59:59", "2024-03-30T23:59:59Z"},
                                           Caso{"2024-03-31T01:30:00", "2024-03-30T23:30:00Z"},
                                           Caso{"2024-10-27T00:30:00", "2024-10-26T22:30:00Z"},
                                           Caso{"2024-10-27T01:30:00", "2024-10-27T00:30:00Z"},
                                           Caso{"2025-03-30T00:59:59", "2025-03-29T23:59:59Z"},
                                           Caso{"2025-03-30T01:00:00", "2025-03-29T23:00:00Z"},
                                           Caso{"2025-10-26T00:59:59", "2025-10-25T22:59:59Z"},
                                           Caso{"2025-10-26T01:00:00", "2025-10-26T00:00:00Z"},
                                           Caso{"2026-03-29T00:59:59", "2026-03-28T23:59:59Z"},
                                           Caso{"2026-03-29T03:00:00", "2026-03-29T01:00:00Z"},
                                           Caso{"2026-10-25T00:59:59", "2026-10-24T22:59:59Z"},
                                           Caso{"2026-10-25T02:00:00", "2026-10-25T01:00:00Z"},
                                           Caso{"2024-01-15T12:00:00.750", "2024-01-15T11:00:00Z"}),
                         NombreCaso());

TEST_P(EnZonaCloud, Instante_CamposDePared)
{
    const QDateTime r = enZonaCloud(utc(GetParam().entrada));
    EXPECT_NE(r.timeSpec(), Qt::UTC);
    // Rebuilding from date and time alone drops the zone, so the text carries no offset and
    // compares wall fields only.
    EXPECT_EQ(QDateTime(r.date(), r.time()).toString(Qt::ISODateWithMs).toStdString(),
              QString::fromLatin1(GetParam().esperado).toStdString());
}

// In March 01:59 is followed by 03:00, and in October 02:59 by 02:00. The .999 case is cut, not
// rounded up.
INSTANTIATE_TEST_SUITE_P(Cambios, EnZonaCloud,
                         ::testing::Values(Caso{"2024-03-31T00:59:00Z", "2024-03-31T01:59:00.000"},
                                           Caso{"2024-03-31T01:00:00Z", "2024-03-31T03:00:00.000"},
                                           Caso{"2024-10-27T00:59:00Z", "2024-10-27T02:59:00.000"},
                                           Caso{"2024-10-27T01:00:00Z", "2024-10-27T02:00:00.000"},
                                           Caso{"2025-03-30T00:59:59Z", "2025-03-30T01:59:59.000"},
                                           Caso{"2025-03-30T01:00:00Z", "2025-03-30T03:00:00.000"},
                                           Caso{"2025-10-26T00:59:59Z", "2025-10-26T02:59:59.000"},
                                           Caso{"2025-10-26T01:00:00Z", "2025-10-26T02:00:00.000"},
                                           Caso{"2026-03-29T01:00:00Z", "2026-03-29T03:00:00.000"},
                                           Caso{"2026-10-25T01:00:00Z", "2026-10-25T02:00:00.000"},
                                           Caso{"2024-12-31T23:30:00Z", "2025-01-01T00:30:00.000"},
                                           Caso{"2025-06-01T10:00:00.999Z", "2025-06-01T12:00:00.000"}),
                         NombreCaso());

TEST(ZonaHorariaCloud, UltimosDomingos)
{
    // Year, then the day of the last Sunday in March and in October.
    const std::pair<int, std::pair<int, int>> domingos[] = {
        {2024, {31, 27}}, {2025, {30, 26}}, {2026, {29, 25}}};
    for (const auto& [anio, dias] : domingos) {
        EXPECT_EQ(ZonaHorariaCloud::ultimoDomingoALaUna(anio, 3),
                  QDateTime(QDate(anio, 3, dias.first), QTime(1, 0), QTimeZone::utc()));
        EXPECT_EQ(ZonaHorariaCloud::ultimoDomingoALaUna(anio, 10),
                  QDateTime(QDate(anio, 10, dias.second), QTime(1, 0), QTimeZone::utc()));
    }
}

TEST(ZonaHorariaCloud, IdaYVueltaSalvoEnLosDiasDeCambio)
{
    // Cada cuarto de hora de 2024 a 2026: vuelve igual, salvo la hora antes del cambio de marzo (una
    // hora antes) y las dos horas alrededor del cambio de octubre (una hora después).
    QDateTime t(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime fin(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
    int distintos = 0;
    for (; t < fin; t = t.addSecs(900)) {
        // For example, 00:00 UTC on 31 March 2024 becomes wall 01:00, which is read back with +2
        // as 23:00 of the day before: -3600. In October, 23:00 UTC on the 26th also becomes wall
        // 01:00, read back with +1 as 00:00: +3600.
        const qint64 diferencia = t.secsTo(desdeZonaCloud(enZonaCloud(t)));
        const QDateTime marzo = ZonaHorariaCloud::ultimoDomingoALaUna(t.date().year(), 3);
        const QDateTime octubre = ZonaHorariaCloud::ultimoDomingoALaUna(t.date().year(), 10);
        qint64 esperada = 0;
        // Both windows include their start and exclude the change itself, where the round trip is
        // exact again.
        if (t >= marzo.addSecs(-3600) && t < marzo)
            esperada = -3600;
        else if (t >= octubre.addSecs(-7200) && t < octubre)
            esperada = 3600;
        if (esperada != 0)
            ++distintos;
        // ASSERT stops at the first mismatch instead of reporting it over some 105 000 steps.
        ASSERT_EQ(diferencia, esperada) << t.toString(Qt::ISODate).toStdString();
    }
    // Per year, one hour in March is 4 quarters and two hours in October are 8: 36 in all. This
    // proves the sweep really crossed every window.
    EXPECT_EQ(distintos, 3 * (4 + 8));
}

} // namespace ZonaHorariaCloudTestInterno
