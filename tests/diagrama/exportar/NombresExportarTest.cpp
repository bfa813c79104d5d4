// Nombres de los ficheros de una exportación: la fecha, la limpieza de cada nombre y la numeración de
// los repetidos.

#include "Diagrama/Exportar/NombresExportar.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Qt::StringLiterals;

// The date is written as day-month-year and then the time, with a dot between hour and minute
// because Windows does not allow a colon in a file name.
TEST(NombresExportar, FechaConDosCifrasSalvoElAno)
{
    // Day, month, hour and minute are padded to two digits: 5 March becomes 05-03.
    EXPECT_EQ(NombresExportar::fecha(QDateTime(QDate(2025, 3, 5), QTime(14, 7))), u"05-03-2025 14.07"_s);
    // Seconds are dropped, not rounded: 00:00:59 still gives 00.00.
    EXPECT_EQ(NombresExportar::fecha(QDateTime(QDate(2031, 12, 31), QTime(0, 0, 59))), u"31-12-2031 00.00"_s);
    // The year gets no padding, so 987 keeps its three digits while 2 January becomes 02-01.
    EXPECT_EQ(NombresExportar::fecha(QDateTime(QDate(987, 1, 2), QTime(9, 5))), u"02-01-987 09.05"_s);
}

namespace NombresExportarTestInterno {

struct CasoLimpio
{
    // Both pointers refer to string literals, so a row owns nothing. The text is read up to its
    // terminating null, so a case cannot hold U+0000 in the middle.
    const char16_t* nombre;
    const char16_t* esperado;
};

} // namespace NombresExportarTestInterno

class LimpioExportar : public testing::TestWithParam<NombresExportarTestInterno::CasoLimpio>
{
};

// Runs once per row of the table below. The comparison is exact, so the letter case of the input
// has to survive the cleaning.
TEST_P(LimpioExportar, QuedaUnNombreQueAbreCualquierSistema)
{
    EXPECT_EQ(NombresExportar::limpio(QString::fromUtf16(GetParam().nombre)),
              QString::fromUtf16(GetParam().esperado));
}

// Forbidden characters count as blanks, runs of blanks shrink to one space and the ends are
// trimmed; if nothing is left, the name becomes "Pantalla". A device name is recognised by the
// part before the first dot, and the underscore goes there: "nul.tar.gz" gives "nul_.tar.gz". "PRN
// " shows that a trailing blank does not hide a device name.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LimpioExportar,
    testing::Values(NombresExportarTestInterno::CasoLimpio{u"Sala/1", u"Sala 1"},
                    NombresExportarTestInterno::CasoLimpio{u"a\\b:c*d?e\"f<g>h|i", u"a b c d e f g h i"},
                    NombresExportarTestInterno::CasoLimpio{u"   ", u"Pantalla"},
                    NombresExportarTestInterno::CasoLimpio{u"???", u"Pantalla"},
                    NombresExportarTestInterno::CasoLimpio{u"", u"Pantalla"},
                    NombresExportarTestInterno::CasoLimpio{u"  Planta   baja \t 2 ", u"Planta baja 2"},
                    // Control (C0, DEL y C1) como un espacio.
                    NombresExportarTestInterno::CasoLimpio{u"Uno\u0001Dos\u007fTres\u0085Cuatro",
                                                           u"Uno Dos Tres Cuatro"},
                    NombresExportarTestInterno::CasoLimpio{u"Línea\nnueva", u"Línea nueva"},
                    // Puntos y blancos al final.
                    NombresExportarTestInterno::CasoLimpio{u"Sala. . .", u"Sala"},
                    NombresExportarTestInterno::CasoLimpio{u"...", u"Pantalla"},
                    NombresExportarTestInterno::CasoLimpio{u"v1.2", u"v1.2"},
                    // Nombres de dispositivo, con o sin extensión y en cualquier caja.
                    NombresExportarTestInterno::CasoLimpio{u"CON", u"CON_"},
                    NombresExportarTestInterno::CasoLimpio{u"con", u"con_"},
                    NombresExportarTestInterno::CasoLimpio{u"Aux.txt", u"Aux_.txt"},
                    NombresExportarTestInterno::CasoLimpio{u"nul.tar.gz", u"nul_.tar.gz"},
                    NombresExportarTestInterno::CasoLimpio{u"COM1", u"COM1_"},
                    NombresExportarTestInterno::CasoLimpio{u"lpt9.log", u"lpt9_.log"},
                    NombresExportarTestInterno::CasoLimpio{u"PRN ", u"PRN_"},
                    // No lo son.
                    NombresExportarTestInterno::CasoLimpio{u"COM0", u"COM0"},
                    NombresExportarTestInterno::CasoLimpio{u"COM10", u"COM10"},
                    NombresExportarTestInterno::CasoLimpio{u"Consola", u"Consola"},
                    NombresExportarTestInterno::CasoLimpio{u"Con agua", u"Con agua"}));

// Each name keeps its own letter case and its place in the list. The number goes before the date,
// and the first use of a name has none.
TEST(NombresExportar, RepetidosSinMirarMayusculasLlevanSuNumero)
{
    const QString fecha = NombresExportar::fecha(QDateTime(QDate(2025, 3, 5), QTime(14, 7)));
    // "sala" matches "Sala" and takes (2), while "Sala/1" is cleaned to "Sala 1", a different name
    // with its own count.
    EXPECT_EQ(NombresExportar::nombres({u"Sala"_s, u"sala"_s, u"Sala/1"_s}, fecha),
              (QStringList{u"Sala 05-03-2025 14.07"_s, u"sala (2) 05-03-2025 14.07"_s,
                           u"Sala 1 05-03-2025 14.07"_s}));
    // Se cuentan los nombres ya limpios: «Sala?» y «Sala» son el mismo.
    EXPECT_EQ(NombresExportar::nombres({u"Sala?"_s, u"Sala"_s, u"   "_s, u"SALA"_s, u""_s}, fecha),
              (QStringList{u"Sala 05-03-2025 14.07"_s, u"Sala (2) 05-03-2025 14.07"_s,
                           u"Pantalla 05-03-2025 14.07"_s, u"SALA (3) 05-03-2025 14.07"_s,
                           u"Pantalla (2) 05-03-2025 14.07"_s}));
}

TEST(NombresExportar, VideoDeVariasPantallasYRutas)
{
    // The number is how many screens there are besides the named one. The name is cleaned too: the
    // colon and the space after it end up as one space.
    EXPECT_EQ(NombresExportar::variasEnUno(u"Sala: norte"_s, 2, u"05-03-2025 14.07"_s),
              u"Sala norte y 2 más 05-03-2025 14.07"_s);
    // An extension already present is matched without regard to case and left as typed.
    EXPECT_EQ(NombresExportar::conExtension(u"/tmp/Planta.PNG"_s, u"png"_s), u"/tmp/Planta.PNG"_s);
    EXPECT_EQ(NombresExportar::conExtension(u"/tmp/Planta"_s, u"png"_s), u"/tmp/Planta.png"_s);
    // Only the last suffix counts: it is .mp4, so .png is appended and nothing is replaced.
    EXPECT_EQ(NombresExportar::conExtension(u"/tmp/Planta.png.mp4"_s, u"png"_s),
              u"/tmp/Planta.png.mp4.png"_s);
    // The separator depends on the platform, so the expected path is built with it.
    const QString s = QDir::separator();
    // The dot in 14.07 belongs to the time and must not be taken for an extension.
    EXPECT_EQ(NombresExportar::enCarpeta(u"/tmp/x"_s, u"Sala 05-03-2025 14.07"_s, u"mp4"_s),
              QDir::toNativeSeparators(u"/tmp/x"_s) + s + u"Sala 05-03-2025 14.07.mp4"_s);
    // A folder that already ends in a slash gets no second separator.
    EXPECT_EQ(NombresExportar::enCarpeta(u"/tmp/x/"_s, u"a"_s, u"png"_s),
              QDir::toNativeSeparators(u"/tmp/x/"_s) + u"a.png"_s);
}
