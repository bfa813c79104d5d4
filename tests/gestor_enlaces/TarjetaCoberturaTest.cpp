// La tarjeta de una instalación sin servidor: garantía y mantenimiento en los bordes de sus periodos
// con el reloj simulado, los indicadores nulos, la fila que se guarda y el acuse de los cambios de
// cobertura visto desde otra copia del mismo registro.

#include "Main/Compartido/Tarjeta.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include <QList>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace TarjetaCoberturaTestInterno {

// Everything is measured from this fixed instant, in UTC, so the time zone of the machine and its
// daylight saving changes cannot shift the borders.
const QDateTime ahora(QDate(2025, 6, 15), QTime(12, 0), Qt::UTC);
constexpr qint64 dia = 86400;

// Puesta en marcha y renovación a tantos segundos de ahora (negativo: antes).
Tarjeta tarjeta(qint64 desdePuesta, qint64 desdeRenovacion, bool puestaPendiente = false,
                bool mantenimientoActivado = true, bool renovacionPendiente = false,
                bool garantiaAnterior = true, bool mantenimientoAnterior = true)
{
    Tarjeta::Campos c;
    c.nombre = u"Cámara"_s;
    c.puestaenmarcha = ahora.addSecs(desdePuesta);
    c.renovacion = ahora.addSecs(desdeRenovacion);
    // The activation date is the same for each card built here; the cases vary only the two dates
    // that start the periods and the flags.
    c.activaciondravium = ahora;
    c.puestaenmarchapendiente = puestaPendiente;
    c.mantenimientoactivado = mantenimientoActivado;
    c.renovacionpendiente = renovacionPendiente;
    c.garantiaanterior = garantiaAnterior;
    c.mantenimientoanterior = mantenimientoAnterior;
    return Tarjeta(c);
}

// The two offsets are in seconds from ahora. garantia, mantenimiento and estado are the expected
// results, the other flags are input.
struct CasoCobertura
{
    const char* nombre;
    qint64 desdePuesta;
    qint64 desdeRenovacion;
    bool puestaPendiente;
    bool mantenimientoActivado;
    bool renovacionPendiente;
    bool garantia;
    bool mantenimiento;
    const char* estado;
};

class CoberturaTarjeta : public testing::TestWithParam<CasoCobertura>
{
};

TEST_P(CoberturaTarjeta, GarantiaMantenimientoYEstadoEnLosBordes)
{
    // Coverage is worked out against the project clock when it is asked for, so the clock has to
    // be fixed before the queries below.
    RelojFalso reloj(ahora);
    const auto& c = GetParam();
    const Tarjeta t = tarjeta(c.desdePuesta, c.desdeRenovacion, c.puestaPendiente, c.mantenimientoActivado,
                              c.renovacionPendiente);
    EXPECT_EQ(t.garantiaActiva(), c.garantia);
    EXPECT_EQ(t.mantenimientoActivo(), c.mantenimiento);
    EXPECT_EQ(t.estadoActual(), QString::fromUtf8(c.estado));
}

// The guarantee lasts 730 days and the maintenance 365, and the end instant is already outside: at
// -730 days exactly there is no guarantee, one second less and there is. Both active give Verde,
// only maintenance Azul, only guarantee Amarillo, neither Rojo. A future start date still counts
// as under guarantee, whereas a pending start cancels it. Maintenance is cancelled by a pending
// renewal or by having no contract, even with a renewal date 30 days ahead.
INSTANTIATE_TEST_SUITE_P(
    Tarjeta, CoberturaTarjeta,
    testing::Values(
        CasoCobertura{"Garantia729Dias", -729 * dia, 0, false, true, false, true, true, "Verde"},
        CasoCobertura{"Garantia731Dias", -731 * dia, 0, false, true, false, false, true, "Azul"},
        CasoCobertura{"GarantiaJustoAlFin", -730 * dia, 0, false, true, false, false, true, "Azul"},
        CasoCobertura{"GarantiaUnSegundoAntesDelFin", -730 * dia + 1, 0, false, true, false, true, true,
                      "Verde"},
        CasoCobertura{"PuestaEnMarchaFutura", dia, -400 * dia, false, true, false, true, false, "Amarillo"},
        CasoCobertura{"PuestaPendienteSinGarantia", -dia, -dia, true, true, false, false, true, "Azul"},
        CasoCobertura{"PuestaPendienteYSinMantenimiento", -dia, -400 * dia, true, true, false, false, false,
                      "Rojo"},
        CasoCobertura{"Mantenimiento364Dias", -800 * dia, -364 * dia, false, true, false, false, true,
                      "Azul"},
        CasoCobertura{"MantenimientoJustoAlFin", -800 * dia, -365 * dia, false, true, false, false, false,
                      "Rojo"},
        CasoCobertura{"MantenimientoUnSegundoAntes", -800 * dia, -365 * dia + 1, false, true, false, false,
                      true, "Azul"},
        CasoCobertura{"SinContratoConRenovacionFutura", -dia, 30 * dia, false, false, false, true, false,
                      "Amarillo"},
        CasoCobertura{"SinContratoNiGarantia", -900 * dia, 30 * dia, false, false, false, false, false,
                      "Rojo"},
        CasoCobertura{"RenovacionPendiente", -dia, -dia, false, true, true, true, false, "Amarillo"}),
    [](const testing::TestParamInfo<CasoCobertura>& i) { return std::string(i.param.nombre); });

// Los periodos son segundos exactos: 730 días desde el 1 de marzo de 2023 acaban el 28 de febrero de 2025
// (2024 es bisiesto), no el 1 de marzo como dos años de calendario.
TEST(TarjetaPeriodos, SonSegundosExactosNoAnosDeCalendario)
{
    Tarjeta::Campos c;
    c.nombre = u"Obrador"_s;
    // The 730 days cross 29 February 2024: the first 365 end on that day and the other 365 on 28
    // February 2025.
    c.puestaenmarcha = QDateTime(QDate(2023, 3, 1), QTime(0, 0), Qt::UTC);
    // The maintenance starts after the leap day, so its 365 days do match a calendar year and end
    // on 1 March 2025.
    c.renovacion = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    c.activaciondravium = c.puestaenmarcha;
    const Tarjeta t(c);
    EXPECT_EQ(t.finGarantia(), QDateTime(QDate(2025, 2, 28), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(t.finMantenimiento(), QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));
    // Noon falls between the two ends: the guarantee finished twelve hours earlier and the
    // maintenance has twelve hours left, hence Azul. The card was built before the clock was set,
    // so nothing about the state may be frozen at construction.
    RelojFalso reloj(QDateTime(QDate(2025, 2, 28), QTime(12, 0), Qt::UTC));
    EXPECT_FALSE(t.garantiaActiva());
    EXPECT_TRUE(t.mantenimientoActivo());
    EXPECT_EQ(t.estadoActual(), u"Azul"_s);
}

TEST(TarjetaPeriodos, AhoraEsElRelojDelProyectoEnCadaLlamada)
{
    RelojFalso reloj(ahora);
    // Sixty seconds of guarantee remain, and the jump below lands exactly on the end, which no
    // longer counts. The maintenance starts now and goes on, so the state becomes Azul, not Rojo.
    const Tarjeta t = tarjeta(-730 * dia + 60, 0);
    EXPECT_TRUE(t.garantiaActiva());
    reloj.saltar(std::chrono::seconds(60));
    EXPECT_FALSE(t.garantiaActiva());
    EXPECT_EQ(t.estadoActual(), u"Azul"_s);
}

TEST(TarjetaFila, IndicadoresNulosTomanSusValoresPorDefecto)
{
    // A null flag is not read as false: the two previous-state flags and the contract flag become
    // true, while the two pending flags and baja become false.
    const auto r = Tarjeta::desdeMapa(Json::parse(
        R"({"id":7,"nombre":"A","puestaenmarcha":"2025-01-01","renovacion":"2025-01-01",
            "activaciondravium":"2025-01-01","garantiaanterior":null,"mantenimientoanterior":null,
            "mantenimientoactivado":null,"puestaenmarchapendiente":null,"renovacionpendiente":null,
            "baja":null})"));
    // The value is only taken after checking that the row was read, and the error text is shown if
    // it was not.
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const Tarjeta& t = r.valor();
    EXPECT_TRUE(t.garantiaanterior());
    EXPECT_TRUE(t.mantenimientoanterior());
    EXPECT_TRUE(t.mantenimientoactivado());
    EXPECT_FALSE(t.puestaenmarchapendiente());
    EXPECT_FALSE(t.renovacionpendiente());
    EXPECT_FALSE(t.baja());
}

// El id de la fila: un entero de 64 bits (o un real sin decimales que quepa); un número que no cabe, un real
// con decimales o un texto no dan id, en vez de uno convertido a la fuerza (un real enorme era indefinido y
// un sin signo grande salía negativo).
TEST(TarjetaFila, ElIdSoloSiEsUnEnteroQueCabe)
{
    // The table surrounds the signed 64-bit limit: 9223372036854775807 is accepted and the next
    // integer is not. 18446744073709551615 fits only without a sign, and a forced conversion would
    // turn it into -1. 9.3e18 has no decimals but exceeds the limit of about 9.22e18, so being
    // whole is not enough for a real.
    const std::pair<const char*, std::optional<qint64>> casos[] = {
        {"42", 42},
        {"-7", -7},
        {"42.0", 42},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1.5e300", std::nullopt},
        {"9.3e18", std::nullopt},
        {"2.5", std::nullopt},
        {"\"42\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& [id, esperado] : casos) {
        // The id is inserted as raw JSON, so the entry with inner quotes is a string, the null
        // entry is a real null, and 42.0 reaches the reader as a real number.
        const std::string fila = std::string(R"({"id":)") + id +
                                 R"(,"nombre":"A","puestaenmarcha":"2025-01-01","renovacion":"2025-01-01",)"
                                 R"("activaciondravium":"2025-01-01"})";
        const auto r = Tarjeta::desdeMapa(Json::parse(fila));
        // An unusable id does not make the row fail: the card is still read, just without an id.
        ASSERT_TRUE(r.ok()) << id;
        EXPECT_EQ(r.valor().id(), esperado) << id;
    }
}

TEST(TarjetaFila, ToMapLlevaLasTreceColumnasEnOrdenSinIdNiBaja)
{
    const auto r = Tarjeta::desdeMapa(Json::parse(
        R"({"id":7,"baja":true,"nombre":"Frío Sur","cliente":null,"puestaenmarcha":"2024-05-02T08:30:00.123Z",
            "renovacion":"2024-06-01","activaciondravium":"2024-05-02T10:30:00+02:00",
            "garantiaanterior":false,"mantenimientoanterior":true,"mantenimientoactivado":false,
            "puestaenmarchapendiente":true,"renovacionpendiente":false,"latitud":40,"longitud":-3.5,
            "cloud_dravium_uuid":"u-1"})"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // The row goes in with id and baja and must come out without them, so what is written is not a
    // copy of what was read.
    const Json fila = r.valor().toMap();
    std::vector<std::string> claves;
    for (const auto& [clave, valor] : fila.items())
        claves.push_back(clave);
    // The order can be compared because ordered_json iterates in insertion order; with the plain
    // json type the keys would come out alphabetically.
    EXPECT_EQ(claves,
              (std::vector<std::string>{"nombre", "puestaenmarcha", "renovacion", "activaciondravium",
                                        "cliente", "garantiaanterior", "mantenimientoanterior",
                                        "mantenimientoactivado", "puestaenmarchapendiente",
                                        "renovacionpendiente", "latitud", "longitud", "cloud_dravium_uuid"}));
    EXPECT_EQ(fila["nombre"], "Frío Sur");
    // Instante UTC con sus milisegundos y "Z"; solo fecha: medianoche local sin zona; con desfase: a UTC.
    EXPECT_EQ(fila["puestaenmarcha"], "2024-05-02T08:30:00.123Z");
    EXPECT_EQ(fila["renovacion"], "2024-06-01T00:00:00.000");
    // 10:30 with an offset of two hours is 08:30 in UTC, and the milliseconds are written even
    // when they are zero.
    EXPECT_EQ(fila["activaciondravium"], "2024-05-02T08:30:00.000Z");
    // A null client is written as null; the column is not left out.
    EXPECT_TRUE(fila["cliente"].is_null());
    EXPECT_EQ(fila["garantiaanterior"], false);
    EXPECT_EQ(fila["mantenimientoactivado"], false);
    EXPECT_EQ(fila["puestaenmarchapendiente"], true);
    // El entero 40 se lee como real y así se escribe.
    EXPECT_TRUE(fila["latitud"].is_number_float());
    EXPECT_EQ(fila["latitud"].get<double>(), 40.0);
    EXPECT_EQ(fila["cloud_dravium_uuid"], "u-1");
}

TEST(TarjetaFila, UnaFechaLocalConHoraSeEscribeSinZona)
{
    Tarjeta::Campos c;
    c.nombre = u"Local"_s;
    // The local kind is what removes the "Z". The same digits are expected whatever the zone of
    // the machine, because no conversion takes place, and 6 milliseconds are padded to ".006".
    c.puestaenmarcha = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
    c.renovacion = c.puestaenmarcha;
    c.activaciondravium = c.puestaenmarcha;
    const Json fila = Tarjeta(c).toMap();
    EXPECT_EQ(fila["puestaenmarcha"], "2024-01-02T03:04:05.006");
    // Fields that were not set are written as null columns.
    EXPECT_TRUE(fila["latitud"].is_null());
    EXPECT_TRUE(fila["cloud_dravium_uuid"].is_null());
}

// The two previous flags say which coverage was active at the last acknowledgement; cambio is the
// expected answer.
struct CasoCambio
{
    const char* nombre;
    qint64 desdePuesta;
    qint64 desdeRenovacion;
    bool garantiaAnterior;
    bool mantenimientoAnterior;
    bool cambio;
};

class CambioTarjeta : public testing::TestWithParam<CasoCambio>
{
};

TEST_P(CambioTarjeta, SoloCuentaLaCoberturaQueSeAcaba)
{
    RelojFalso reloj(ahora);
    const auto& c = GetParam();
    // Nothing is pending and the contract is active, so the result depends only on the dates and
    // the previous flags.
    const Tarjeta t = tarjeta(c.desdePuesta, c.desdeRenovacion, false, true, false, c.garantiaAnterior,
                              c.mantenimientoAnterior);
    EXPECT_EQ(t.cambioEstado(), c.cambio);
}

// There is a change when something acknowledged as active no longer is. With the guarantee expired
// 70 days ago, a previous flag of true gives a change and false gives none. Coverage active now
// but not acknowledged, as in CoberturaQueEmpiezaNoEsCambio, does not count either.
INSTANTIATE_TEST_SUITE_P(
    Tarjeta, CambioTarjeta,
    testing::Values(CasoCambio{"GarantiaVencidaSinAcuseActivo", -800 * dia, -dia, false, true, false},
                    CasoCambio{"GarantiaVencidaConMantenimientoActivo", -800 * dia, -dia, true, true, true},
                    CasoCambio{"MantenimientoVencido", -dia, -400 * dia, true, true, true},
                    CasoCambio{"TodoActivo", -dia, -dia, true, true, false},
                    CasoCambio{"CoberturaQueEmpiezaNoEsCambio", -dia, -dia, false, false, false},
                    CasoCambio{"NadaActivoNiAcusado", -800 * dia, -400 * dia, false, false, false}),
    [](const testing::TestParamInfo<CasoCambio>& i) { return std::string(i.param.nombre); });

TEST(TarjetaAcuse, ConfirmarSeVeEnOtraCopiaDelMismoRegistro)
{
    RelojFalso reloj(ahora);
    // Garantía vencida, mantenimiento que acaba dentro de diez días.
    const Tarjeta leida = tarjeta(-800 * dia, -355 * dia);
    // leida, the element of the list and aviso come from the same record by copying, whereas otra
    // is built again with equal values. The test tells sharing from mere equality.
    QList<Tarjeta> lista{leida};
    Tarjeta aviso = lista.first();
    const Tarjeta otra = tarjeta(-800 * dia, -355 * dia);
    ASSERT_TRUE(aviso.cambioEstado());

    // Confirming stores the present coverage as the previous one: the guarantee, already over,
    // becomes false and the maintenance, still running, stays true. Only aviso is touched, yet
    // leida and the list see it, and so does toMap, so the acknowledgement must live in state
    // shared by the copies.
    aviso.confirmarCambio();
    EXPECT_FALSE(leida.garantiaanterior());
    EXPECT_TRUE(leida.mantenimientoanterior());
    EXPECT_FALSE(leida.cambioEstado());
    EXPECT_FALSE(lista.first().cambioEstado());
    EXPECT_FALSE(leida.toMap()["garantiaanterior"].get<bool>());
    // Un registro construido aparte no es el mismo.
    EXPECT_TRUE(otra.garantiaanterior());
    EXPECT_TRUE(otra.cambioEstado());

    // Vuelve a haber cambio solo cuando se acaba lo que estaba activo al confirmar.
    reloj.saltar(std::chrono::seconds(9 * dia));
    EXPECT_FALSE(leida.cambioEstado());
    // Nine days left one day of maintenance; this one reaches 365 exactly, where it ends. Its
    // previous flag is still true, so the change appears again in both copies.
    reloj.saltar(std::chrono::seconds(dia));
    EXPECT_TRUE(leida.cambioEstado());
    EXPECT_TRUE(lista.first().cambioEstado());
}

} // namespace TarjetaCoberturaTestInterno
