// Los registros de una comprobación de conexión sin cloud: el estado de cada equipo y del tramo de los
// equipos, los caídos y desde cuándo, los topes de los tiempos recientes, el tiempo caído de un historial
// con cortes solapados y los textos de tiempo relativo y de duración.

#include "Diagrama/Conexion/HistorialCortes.h"
#include "Diagrama/Conexion/MuestrasConexion.h"
#include "Diagrama/Conexion/ResultadoConexion.h"
#include "Diagrama/Conexion/TextosConexion.h"

#include "NombreCaso.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace RegistrosConexionTestInterno {

// Fixed instant in UTC on which the dates below are built: check time, end of the outage window
// and "now" of the relative texts. No expected value depends on the machine's clock or time zone.
const QDateTime inicioRegistros(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);

// "c" conectado sin prueba, "d" desconectado, "r" conectado que responde en `ms`, "n" conectado que no
// responde.
EquipoConexion equipo(char clase, qint64 ms = 0, const QString& uuid = {})
{
    EquipoConexion e;
    // With no uuid given, the class letter serves as one, so two devices of the same class would
    // share it. Tests that need to tell them apart pass their own.
    e.uuid = uuid.isEmpty() ? QString(QLatin1Char(clase)) : uuid;
    e.nombre = u"Equipo "_s + e.uuid;
    // Only 'd' is disconnected; 'n' stays connected, and its failure comes from the probe alone.
    e.conectado = clase != 'd';
    if (clase == 'r')
        e.prueba = PruebaEquipo{true, microseconds(ms * 1000), std::nullopt};
    if (clase == 'n')
        e.prueba = PruebaEquipo{false, microseconds{0}, std::nullopt};
    return e;
}

// The cloud is ok by default because a failed or unknown cloud leaves the device stretch unknown,
// whatever the devices say.
ResultadoConexion resultado(QList<EquipoConexion> equipos, EstadoTramo cloud = EstadoTramo::ok)
{
    ResultadoConexion r;
    r.cloud = cloud;
    r.equipos = std::move(equipos);
    r.comprobadoEn = inicioRegistros;
    return r;
}

TEST(EquipoConexion, EstadoSegunConexionYPrueba)
{
    EXPECT_EQ(equipo('d').estado(), EstadoTramo::fallo);
    // Having no probe does not count as a failure: being connected is enough.
    EXPECT_EQ(equipo('c').estado(), EstadoTramo::ok);
    EXPECT_EQ(equipo('n').estado(), EstadoTramo::fallo);
    // Justo 5 s aún es bueno; un microsegundo más, lento.
    EXPECT_EQ(equipo('r', 5000).estado(), EstadoTramo::ok);
    EquipoConexion lento = equipo('r', 5000);
    lento.prueba->tiempo += 1us;
    EXPECT_EQ(lento.estado(), EstadoTramo::lento);
    // Un equipo desconectado falla aunque conserve una prueba que respondió.
    EquipoConexion caido = equipo('r', 100);
    caido.conectado = false;
    EXPECT_EQ(caido.estado(), EstadoTramo::fallo);
    // conPrueba solo cambia la prueba.
    const EquipoConexion probado = equipo('c').conPrueba(PruebaEquipo{true, 2s, inicioRegistros});
    EXPECT_EQ(probado.uuid, u"c"_s);
    EXPECT_TRUE(probado.conectado);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(probado.prueba, (PruebaEquipo{true, 2s, inicioRegistros}));
}

// One row: the device classes and cloud state that go in, then the expected stretch state and
// counts. A device that fails its probe counts among the down ones and not among the connected
// ones, so in each row both counts add up to the number of devices.
struct CasoTramoEquipos
{
    const char* nombre;
    QList<char> clases;
    EstadoTramo cloud;
    bool noEncontrado;
    EstadoTramo esperado;
    int conectados;
    int caidos;
};

class TramoEquipos : public ::testing::TestWithParam<CasoTramoEquipos>
{
};

TEST_P(TramoEquipos, SobreLosEstadosDeLosEquipos)
{
    const CasoTramoEquipos& c = GetParam();
    QList<EquipoConexion> lista;
    int i = 0;
    // Numbered uuids keep devices of the same class distinct. The 6000 ms exceed the 5 s limit, so
    // here 'r' is slow instead of ok.
    for (const char clase : c.clases)
        lista.append(equipo(clase, clase == 'r' ? 6000 : 0, QString::number(i++)));
    ResultadoConexion r = resultado(lista, c.cloud);
    r.equipoNoEncontrado = c.noEncontrado;
    EXPECT_EQ(r.equipo(), c.esperado) << nombreEstadoTramo(r.equipo()).toStdString();
    EXPECT_EQ(r.conectados(), c.conectados);
    EXPECT_EQ(r.caidos().size(), c.caidos);
}

// The rows fix the precedence. A failed or unknown cloud, a device not found or an empty list give
// unknown; a slow cloud does not hide the devices. After that, all down is a failure, some down is
// partial even if another is slow, and slow shows only when none is down.
INSTANTIATE_TEST_SUITE_P(
    Tabla, TramoEquipos,
    ::testing::Values(
        CasoTramoEquipos{"todosBien", {'c', 'c'}, EstadoTramo::ok, false, EstadoTramo::ok, 2, 0},
        // 'r' aquí responde en 6 s: lento.
        CasoTramoEquipos{"unoLento", {'c', 'r'}, EstadoTramo::ok, false, EstadoTramo::lento, 2, 0},
        CasoTramoEquipos{"lentoYCaido", {'r', 'd', 'c'}, EstadoTramo::ok, false, EstadoTramo::parcial, 2, 1},
        CasoTramoEquipos{"noResponde", {'c', 'n'}, EstadoTramo::lento, false, EstadoTramo::parcial, 1, 1},
        CasoTramoEquipos{"todosCaidos", {'d', 'n'}, EstadoTramo::ok, false, EstadoTramo::fallo, 0, 2},
        CasoTramoEquipos{"sinEquipos", {}, EstadoTramo::ok, false, EstadoTramo::desconocido, 0, 0},
        CasoTramoEquipos{"sinCloud", {'c'}, EstadoTramo::fallo, false, EstadoTramo::desconocido, 1, 0},
        CasoTramoEquipos{
            "cloudDesconocido", {'c'}, EstadoTramo::desconocido, false, EstadoTramo::desconocido, 1, 0},
        CasoTramoEquipos{"noEncontrado", {}, EstadoTramo::ok, true, EstadoTramo::desconocido, 0, 0}),
    NombreCaso());

TEST(ResultadoConexion, CaidoDesdeLaInstalacionOElEquipoQueCayoAntes)
{
    EquipoConexion a = equipo('d', 0, u"a"_s);
    a.desconectadoDesde = inicioRegistros.addSecs(-600);
    EquipoConexion b = equipo('d', 0, u"b"_s);
    b.desconectadoDesde = inicioRegistros.addSecs(-3600);
    EquipoConexion sinFecha = equipo('d', 0, u"s"_s);
    // Uno conectado que falla su prueba está caído, sin fecha.
    ResultadoConexion r = resultado({equipo('c'), a, sinFecha, b, equipo('n')});
    // The earliest date wins, not the first in the list: b fell 3600 s before the check and a only
    // 600 s. The down devices with no date are skipped.
    EXPECT_EQ(r.caidoDesde(), inicioRegistros.addSecs(-3600));
    QStringList caidos;
    for (const auto& e : r.caidos())
        caidos << e.uuid;
    // The down devices keep the order of the list; they are not sorted by date.
    EXPECT_EQ(caidos, (QStringList{u"a"_s, u"s"_s, u"b"_s, u"n"_s}));

    r.instalacionCaidaDesde = inicioRegistros.addSecs(-60);
    // The installation's date takes precedence even when it is later: 60 s ago wins over the 3600
    // s of device b.
    EXPECT_EQ(r.caidoDesde(), inicioRegistros.addSecs(-60));

    // No date can mean either that the down devices carry none or, as in the next check, that
    // nothing is down.
    EXPECT_EQ(resultado({equipo('c'), sinFecha}).caidoDesde(), std::nullopt);
    EXPECT_EQ(resultado({equipo('c')}).caidoDesde(), std::nullopt);
}

TEST(ResultadoConexion, ConEquiposMarcaLasPruebas)
{
    const ResultadoConexion r = resultado({equipo('c')});
    // The result with probes is a separate value: it takes the new devices, keeps the check time
    // and cloud state, and leaves the original unmarked.
    const ResultadoConexion probado = r.conEquipos({equipo('r', 300)});
    EXPECT_TRUE(probado.conPruebas);
    EXPECT_FALSE(r.conPruebas);
    EXPECT_EQ(probado.comprobadoEn, r.comprobadoEn);
    EXPECT_EQ(probado.cloud, r.cloud);
    ASSERT_EQ(probado.equipos.size(), 1);
    EXPECT_TRUE(probado.equipos.first().prueba);
}

TEST(MuestrasConexion, CadaListaGuardaLasUltimasTreinta)
{
    MuestrasConexion m;
    // 31 samples for a limit of 30: sample 0 drops out, so the first left is 1 and the empty one
    // added at i = 3 ends up at index 2. A missing measurement takes up a slot like any other.
    for (int i = 0; i < 31; ++i) {
        m.anadirCloud(i == 3 ? std::nullopt : std::optional<microseconds>(microseconds(i)));
        m.anadirEquipo(u"e1"_s, microseconds(100 + i));
    }
    // Each device has its own list, so this one starts with a single empty sample while e1 is
    // already full.
    m.anadirEquipo(u"e2"_s, std::nullopt);
    ASSERT_EQ(m.cloud.size(), 30);
    EXPECT_EQ(m.cloud.first(), microseconds(1));
    EXPECT_EQ(m.cloud[2], std::nullopt);
    EXPECT_EQ(m.cloud.last(), microseconds(30));
    ASSERT_EQ(m.equipos[u"e1"_s].size(), 30);
    EXPECT_EQ(m.equipos[u"e1"_s].first(), microseconds(101));
    EXPECT_EQ(m.equipos[u"e2"_s], (QList<MuestrasConexion::Muestra>{std::nullopt}));
    m.vaciar();
    EXPECT_TRUE(m.cloud.isEmpty());
    EXPECT_TRUE(m.equipos.isEmpty());
}

// Marks an outage with no end. Negative minutes are valid ends (one row ends at -100), so the mark
// has to lie far outside the range of the table.
constexpr int abierto = -1'000'000;

struct CasoCaido
{
    const char* nombre;
    // (inicio, fin) en minutos desde el inicio de la ventana (un día); fin `abierto`: sigue abierto.
    QList<std::pair<int, int>> cortes;
    qint64 minutos;
};

class CaidoEnVentana : public ::testing::TestWithParam<CasoCaido>
{
};

// The window is the day ending at inicioRegistros: minute 0 is its start and minute 1440 its end.
TEST_P(CaidoEnVentana, SolapadosUnaVezYDentroDeLaVentana)
{
    HistorialCortes h;
    h.dias = 1;
    h.hasta = inicioRegistros;
    const QDateTime origen = h.desde();
    QList<CorteConexion> lista;
    for (const auto& [inicio, fin] : GetParam().cortes)
        lista.append({origen.addSecs(inicio * 60LL),
                      fin == abierto ? std::nullopt : std::optional<QDateTime>(origen.addSecs(fin * 60LL))});
    EXPECT_EQ(h.caido(lista), microseconds(std::chrono::minutes(GetParam().minutos)));
}

// Overlaps are merged before adding: the chained row gives 60 minutes, where the plain sum of its
// outages would be 70. Outages are cut at both edges: from 1400 to 1600 only 1440 − 1400 = 40
// count, and an open one from 1380 counts 60. The order of the list must not matter.
INSTANTIATE_TEST_SUITE_P(Tabla, CaidoEnVentana,
                         ::testing::Values(
                             // De 10:00 a 12:00 y de 11:00 a 11:30: dos horas.
                             CasoCaido{"solapados", {{600, 720}, {660, 690}}, 120},
                             CasoCaido{"desordenados", {{660, 690}, {600, 720}}, 120},
                             CasoCaido{"encadenados", {{0, 30}, {20, 50}, {50, 60}}, 60},
                             CasoCaido{"separados", {{0, 10}, {100, 130}}, 40},
                             // Empezó un día antes de la ventana: solo cuenta lo de dentro.
                             CasoCaido{"antesDeLaVentana", {{-1440, 90}}, 90},
                             CasoCaido{"abiertoHastaElFinal", {{1380, abierto}}, 60},
                             CasoCaido{"acabaDespues", {{1400, 1600}}, 40},
                             CasoCaido{"enteroFuera", {{-200, -100}}, 0}, CasoCaido{"vacio", {}, 0}),
                         NombreCaso());

TEST(HistorialCortes, DesdeEsHastaMenosLosDias)
{
    HistorialCortes h;
    h.dias = 7;
    h.hasta = inicioRegistros;
    EXPECT_EQ(h.desde(), inicioRegistros.addDays(-7));
}

struct CasoDuracion
{
    qint64 microsegundos;
    const char* texto;
};

class TextoDuracion : public ::testing::TestWithParam<CasoDuracion>
{
};

TEST_P(TextoDuracion, MilisegundosOSegundosConUnDecimal)
{
    EXPECT_EQ(textoDuracion(microseconds(GetParam().microsegundos)), QString::fromUtf8(GetParam().texto));
}

// Below one second the text truncates, so 999,999 µs never reads as 1000 ms. From one second on it
// rounds to one decimal, with a comma: 1.25 s gives 1,3 and 1.999 s gives 2,0. There are no
// minutes, however long it lasts.
INSTANTIATE_TEST_SUITE_P(Tabla, TextoDuracion,
                         ::testing::Values(CasoDuracion{0, "0 ms"}, CasoDuracion{940'000, "940 ms"},
                                           CasoDuracion{999'000, "999 ms"}, CasoDuracion{999'999, "999 ms"},
                                           CasoDuracion{1'000'000, "1,0 s"}, CasoDuracion{1'234'000, "1,2 s"},
                                           CasoDuracion{1'250'000, "1,3 s"}, CasoDuracion{1'999'000, "2,0 s"},
                                           CasoDuracion{61'000'000, "61,0 s"}),
                         NombreCaso());

struct CasoHace
{
    qint64 segundos;
    const char* texto;
};

class HaceTiempo : public ::testing::TestWithParam<CasoHace>
{
};

TEST_P(HaceTiempo, EnUnidadesEnterasTruncadas)
{
    // The seconds are subtracted from "now", so a negative case is a future instant.
    EXPECT_EQ(haceTiempo(inicioRegistros.addSecs(-GetParam().segundos), inicioRegistros),
              QString::fromUtf8(GetParam().texto));
}

// At most two adjacent units are shown, and the second is left out when it is zero: 8040 s are 2 h
// and 840 s, that is 14 min, while 7200 s are just 2 h. With days, the minutes are lost: 2 days
// and 3599 s stay at 2 d. The future is clamped to zero.
INSTANTIATE_TEST_SUITE_P(Tabla, HaceTiempo,
                         ::testing::Values(CasoHace{0, "hace 0 s"}, CasoHace{59, "hace 59 s"},
                                           CasoHace{60, "hace 1 min"}, CasoHace{3599, "hace 59 min"},
                                           CasoHace{5400, "hace 1 h 30 min"}, CasoHace{7200, "hace 2 h"},
                                           CasoHace{8040, "hace 2 h 14 min"},
                                           CasoHace{86399, "hace 23 h 59 min"},
                                           CasoHace{90000, "hace 1 d 1 h"}, CasoHace{172800, "hace 2 d"},
                                           CasoHace{172800 + 3599, "hace 2 d"},
                                           // Un instante futuro.
                                           CasoHace{-30, "hace 0 s"}),
                         NombreCaso());

TEST(HaceTiempo, SinAhoraTomaElRelojDelProyecto)
{
    // The fake clock must exist before the calls below, which read the current time from it.
    RelojFalso reloj(inicioRegistros);
    EXPECT_EQ(ahoraConexion(), inicioRegistros);
    // Checked separately because QDateTime equality compares instants and would accept the same
    // one in another time zone.
    EXPECT_EQ(ahoraConexion().timeSpec(), Qt::UTC);
    // 59.9 s are truncated to 59, not rounded up to a minute.
    EXPECT_EQ(haceTiempo(inicioRegistros.addMSecs(-59'900)), u"hace 59 s"_s);
    reloj.avanzar(std::chrono::minutes(5));
    EXPECT_EQ(haceTiempo(inicioRegistros), u"hace 5 min"_s);
}

} // namespace RegistrosConexionTestInterno
