// Políticas por usuario leídas de filas de `usuarios` y resúmenes de alarmas abiertas.

#include "Dravium/AlarmasResumen.h"
#include "Dravium/DraviumCliente.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/PoliticaGraficas.h"

#include "NubePrueba.h"
#include "RelojFalso.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PoliticasDraviumTestInterno {

// Checks how a user's database row becomes an alarm or chart policy, and what that policy then
// lets through. Two tables parse JSON rows and compare the result with its text form, or with its
// minutes and number of visible ranges. The remaining tests build policies directly, apply them to
// hand-made alarms, and finally use one to filter the alarms a client fetches from a test cloud.
struct CasoFila
{
    const char* fila;
    const char* texto; // forma de texto de la política leída
};

void PrintTo(const CasoFila& c, std::ostream* os)
{
    std::string t = c.fila;
    // Dropping the quotes hides the type: the rows with 7.9 and "7.9" print the same, though they
    // give different policies.
    std::erase(t, '"');
    *os << t;
}

class FilasAlarmas : public ::testing::TestWithParam<CasoFila>
{
};

// An empty minutos means no limit; rangos is the number of ranges still visible under it.
struct CasoMinutos
{
    const char* fila;
    std::optional<qint64> minutos;
    int rangos;
};

void PrintTo(const CasoMinutos& c, std::ostream* os)
{
    std::string t = c.fila;
    std::erase(t, '"');
    *os << t;
}

class FilasGraficas : public ::testing::TestWithParam<CasoMinutos>
{
};

// Without fin the alarm counts as open, and without inicio its start is unknown. Fields not set
// here keep the defaults of Alarma.
Alarma alarma(const char* id, SeveridadAlarma s, std::optional<QDateTime> inicio,
              std::optional<QDateTime> fin, EstadoAlarma estado = EstadoAlarma::activa)
{
    Alarma a;
    a.id = QString::fromLatin1(id);
    a.severidad = s;
    a.inicio = std::move(inicio);
    a.fin = std::move(fin);
    a.estado = estado;
    return a;
}

// Reducing alarms to their ids lets one comparison check which ones passed and in what order.
QStringList ids(const QList<Alarma>& alarmas)
{
    QStringList r;
    for (const auto& a : alarmas)
        r.append(a.id);
    return r;
}

TEST_P(FilasAlarmas, LecturaDeLaFila)
{
    EXPECT_EQ(PoliticaAlarmas::desdeFila(Json::parse(GetParam().fila)).texto().toStdString(),
              GetParam().texto);
}

// An empty, null, missing or non-list value means all severities, but a list with an unknown name
// or a null yields none for that element, so ["grave"] restricts instead of opening up. Names are
// trimmed and case is ignored. For days, the number 7.9 is cut to 7 while the text "7.9" is not a
// whole number and means no limit, as do 0, negatives and booleans.
INSTANTIATE_TEST_SUITE_P(
    Tabla, FilasAlarmas,
    ::testing::Values(
        CasoFila{R"({"alarmas_severidades": [], "alarmas_dias_max": 0})",
                 "PoliticaAlarmas(severidades: todas, diasMax: sin límite)"},
        CasoFila{R"({})", "PoliticaAlarmas(severidades: todas, diasMax: sin límite)"},
        CasoFila{R"({"alarmas_severidades": null, "alarmas_dias_max": null})",
                 "PoliticaAlarmas(severidades: todas, diasMax: sin límite)"},
        CasoFila{R"({"alarmas_severidades": ["grave"]})",
                 "PoliticaAlarmas(severidades: none, diasMax: sin límite)"},
        CasoFila{R"({"alarmas_severidades": [null, " HIGH ", "critical"]})",
                 "PoliticaAlarmas(severidades: none,high,critical, diasMax: sin límite)"},
        CasoFila{R"({"alarmas_severidades": "high"})",
                 "PoliticaAlarmas(severidades: todas, diasMax: sin límite)"},
        CasoFila{R"({"alarmas_dias_max": "7"})", "PoliticaAlarmas(severidades: todas, diasMax: 7)"},
        CasoFila{R"({"alarmas_dias_max": 7.9})", "PoliticaAlarmas(severidades: todas, diasMax: 7)"},
        CasoFila{R"({"alarmas_dias_max": "7.9"})",
                 "PoliticaAlarmas(severidades: todas, diasMax: sin límite)"},
        CasoFila{R"({"alarmas_dias_max": -3})", "PoliticaAlarmas(severidades: todas, diasMax: sin límite)"},
        CasoFila{R"({"alarmas_dias_max": true})",
                 "PoliticaAlarmas(severidades: todas, diasMax: sin límite)"}),
    NombreCaso());

TEST_P(FilasGraficas, LecturaDeLaFila)
{
    const PoliticaGraficas p = PoliticaGraficas::desdeFila(Json::parse(GetParam().fila));
    EXPECT_EQ(p.minutosMax(), GetParam().minutos);
    EXPECT_EQ(p.rangosVisibles().size(), GetParam().rangos);
}

// The limit must match a known value: 1000 is not rounded to 180 or 1440 but read as no limit,
// with all six ranges. Text digits are accepted, and 10080.5 loses its fraction before the match.
INSTANTIATE_TEST_SUITE_P(Tabla, FilasGraficas,
                         ::testing::Values(CasoMinutos{R"({"graficas_minutos_max": 1440})", 1440, 2},
                                           CasoMinutos{R"({"graficas_minutos_max": "180"})", 180, 1},
                                           CasoMinutos{R"({"graficas_minutos_max": 10080.5})", 10080, 3},
                                           CasoMinutos{R"({"graficas_minutos_max": 1000})", std::nullopt, 6},
                                           CasoMinutos{R"({"graficas_minutos_max": null})", std::nullopt, 6},
                                           CasoMinutos{R"({"graficas_minutos_max": 129600})", 129600, 6}),
                         NombreCaso());

TEST(PoliticaGraficas, RangosEIgualdad)
{
    // Ranges run from short to long and the limit is inclusive: 1440 minutes is one day, and the
    // one-day range comes last.
    const auto rangos = PoliticaGraficas(1440).rangosVisibles();
    ASSERT_EQ(rangos.size(), 2);
    EXPECT_EQ(rangos[1].etiqueta(), u"1 día"_s);
    EXPECT_EQ(PoliticaGraficas(1440),
              PoliticaGraficas::desdeFila(Json::parse(R"({"graficas_minutos_max": "1440"})")));
    EXPECT_NE(PoliticaGraficas(), PoliticaGraficas(180));
    // Equal policies must hash alike to work as keys in QHash or QSet.
    EXPECT_EQ(qHash(PoliticaGraficas(180)), qHash(PoliticaGraficas(180)));
    EXPECT_EQ(PoliticaGraficas().texto(), u"PoliticaGraficas(minutosMax: sin límite)"_s);
}

TEST(PoliticaAlarmas, PermisosConLimiteDeDias)
{
    // limiteInferior takes the current time from this fake clock, so the comparisons with ahora
    // are exact.
    RelojFalso reloj;
    const QDateTime ahora = reloj.ahora().toUTC();
    const PoliticaAlarmas siete(std::nullopt, 7);
    EXPECT_EQ(siete.limiteInferior(), ahora.addDays(-7));
    // An open alarm passes however old it is; the day limit applies to closed ones.
    EXPECT_TRUE(siete.permite(alarma("abierta", SeveridadAlarma::baja, ahora.addDays(-30), std::nullopt)));
    // The start decides, not the end: it closed yesterday but began 30 days ago, before the 7-day
    // limit.
    EXPECT_FALSE(
        siete.permite(alarma("cerrada", SeveridadAlarma::baja, ahora.addDays(-30), ahora.addDays(-1))));
    // A closed alarm with no start cannot be placed inside the limit, so it is rejected.
    EXPECT_FALSE(siete.permite(alarma("sinInicio", SeveridadAlarma::baja, std::nullopt, ahora.addDays(-1))));
    EXPECT_TRUE(
        siete.permite(alarma("reciente", SeveridadAlarma::baja, ahora.addDays(-2), ahora.addDays(-1))));
    // The later of the requested date and the limit wins: 30 days ago becomes 7, while 1 day ago
    // stays. With no requested date the limit itself is used, or nothing if the policy has none.
    EXPECT_EQ(siete.recortarDesde(ahora.addDays(-30)), ahora.addDays(-7));
    EXPECT_EQ(siete.recortarDesde(ahora.addDays(-1)), ahora.addDays(-1));
    EXPECT_EQ(siete.recortarDesde(std::nullopt), ahora.addDays(-7));
    EXPECT_EQ(PoliticaAlarmas().recortarDesde(std::nullopt), std::nullopt);

    const PoliticaAlarmas altas(QSet<SeveridadAlarma>{SeveridadAlarma::alta}, std::nullopt);
    EXPECT_FALSE(altas.permite(alarma("baja", SeveridadAlarma::baja, ahora, std::nullopt)));
    // With no day limit, a missing start does not matter even on a closed alarm.
    EXPECT_TRUE(altas.permite(alarma("alta", SeveridadAlarma::alta, std::nullopt, ahora)));
}

TEST(PoliticaAlarmas, FiltrarIgualdadYSeveridadesVisibles)
{
    const QList<Alarma> lista = {alarma("a", SeveridadAlarma::alta, std::nullopt, std::nullopt),
                                 alarma("b", SeveridadAlarma::baja, std::nullopt, std::nullopt)};
    const PoliticaAlarmas libre = PoliticaAlarmas::desdeFila(Json::parse(R"({"alarmas_severidades": []})"));
    EXPECT_FALSE(libre.hayRestriccion());
    EXPECT_TRUE(libre.filtrar(lista).isSharedWith(lista)); // la misma lista, no una copia

    const PoliticaAlarmas dos(QSet<SeveridadAlarma>{SeveridadAlarma::baja, SeveridadAlarma::critica},
                              std::nullopt);
    EXPECT_EQ(ids(dos.filtrar(lista)), QStringList{u"b"_s});
    // The order is fixed, from critical down, and does not follow the set, which has no order of
    // its own.
    EXPECT_EQ(dos.severidadesVisibles(),
              (QList<SeveridadAlarma>{SeveridadAlarma::critica, SeveridadAlarma::baja}));
    EXPECT_EQ(PoliticaAlarmas().severidadesVisibles().size(), 5);

    const PoliticaAlarmas a(QSet<SeveridadAlarma>{SeveridadAlarma::alta, SeveridadAlarma::critica}, 7);
    // The row lists the severities in the opposite order; they are kept as a set, so equality and
    // hash must not change.
    const PoliticaAlarmas b = PoliticaAlarmas::desdeFila(
        Json::parse(R"({"alarmas_severidades": ["critical", "high"], "alarmas_dias_max": 7})"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(PoliticaAlarmas(QSet<SeveridadAlarma>{SeveridadAlarma::alta}, std::nullopt), PoliticaAlarmas());
}

TEST(AlarmasResumen, EnCursoYPorInstalacion)
{
    // Just the first alarm passes: the others are silenced, closed or of a severity the policy
    // excludes.
    const QList<Alarma> lista = {
        alarma("abierta", SeveridadAlarma::alta, std::nullopt, std::nullopt),
        alarma("silenciada", SeveridadAlarma::alta, std::nullopt, std::nullopt, EstadoAlarma::silenciada),
        alarma("cerrada", SeveridadAlarma::alta, std::nullopt, QDateTime::currentDateTimeUtc()),
        alarma("baja", SeveridadAlarma::baja, std::nullopt, std::nullopt)};
    const PoliticaAlarmas altas(QSet<SeveridadAlarma>{SeveridadAlarma::alta}, std::nullopt);
    EXPECT_EQ(ids(alarmasEnCurso(lista, altas)), QStringList{u"abierta"_s});

    NubePrueba nube(NubePrueba::dispositivosPrueba());
    // Requests for disp-1 get an error answer, to see how one failing installation affects the
    // rest.
    nube.fallo(u"disp-1"_s, u"500"_s);
    // The base URL is set on the class, not on the client, so it must point to the test cloud
    // before the first request.
    DraviumCliente::setUrlBase(nube.url());
    DraviumCliente cliente(u"token-prueba"_s);
    QSet<QString> desconectadas;
    // With no installations the result is empty and nothing is requested.
    EXPECT_TRUE(QCoro::waitFor(alarmasEnCursoPorInstalacion(&cliente, &desconectadas, altas, {})).isEmpty());
    EXPECT_TRUE(nube.peticiones().empty());

    // disp-alarmas is given twice on purpose. waitFor blocks until the coroutine ends, so the
    // client and the output set outlive their use through pointers.
    const auto mapa = QCoro::waitFor(
        alarmasEnCursoPorInstalacion(&cliente, &desconectadas, altas,
                                     {u"disp-alarmas"_s, u"disp-1"_s, u"disp-aviso"_s, u"disp-alarmas"_s}));
    // A failed installation is missing from the map, while one read correctly with no matching
    // alarms is present with an empty list. Callers can thus tell unknown from none.
    EXPECT_EQ(mapa.size(), 2);
    EXPECT_FALSE(mapa.contains(u"disp-1"_s));
    // A1 es alta y está abierta; A4 es crítica; A2 está silenciada.
    EXPECT_EQ(ids(mapa.value(u"disp-alarmas"_s)), QStringList{u"A1"_s});
    EXPECT_TRUE(mapa.value(u"disp-aviso"_s).isEmpty());
    // A7 (baja) y X1 (sin severidad) son de instalación sin conexión: no pasan la política, pero marcan
    // su instalación.
    EXPECT_EQ(desconectadas, (QSet<QString>{u"disp-alarmas"_s, u"disp-aviso"_s}));
    // Four ids but three requests: the repeated one is asked for once and the failed one is not
    // retried.
    EXPECT_EQ(nube.peticiones().size(), 3u);
    // A server error on one installation does not close the client.
    EXPECT_FALSE(cliente.cerrado());
}

} // namespace PoliticasDraviumTestInterno
