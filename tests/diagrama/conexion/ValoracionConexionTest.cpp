// La valoración de la conexión como función pura: los dos ejemplos de muestra de principio a fin (toda la
// instalación y un equipo), los límites de cada factor en una tabla y las piezas de texto.

#include "Diagrama/Conexion/ValoracionConexion.h"
#include "Diagrama/Conexion/DatosMuestraConexion.h"
#include "Diagrama/Conexion/TextosConexion.h"
#include "Diagrama/Documento/ElementoConexion.h"

#include "NombreCaso.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace ValoracionConexionTestInterno {

// Fixed UTC instant that stands for "now" in these tests. Results carry it as comprobadoEn and the
// stability history ends on it, so phrases such as "hace 1 h" come out the same on every run and
// in every time zone.
const QDateTime inicioValoracion(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);

// Flattens a valuation to one string per factor, keeping the order of v.factores. Comparing the
// whole list therefore checks the ranking as well as the wording; the part in brackets is the
// level, written "null" for a factor that has none.
QStringList textos(const ValoracionConexion& v)
{
    QStringList lista;
    for (const FactorCalidad& f : v.factores)
        lista << f.texto();
    return lista;
}

// Without a uuid the untouched base element comes back, which watches the whole installation, and
// nombre is ignored. With one, the copy watches that single device. Both branches must yield the
// same shared_ptr type for the conditional to compile.
std::shared_ptr<const ElementoConexion> elemento(std::optional<QString> uuid = {}, const QString& nombre = {})
{
    ElementoConexion base;
    ElementoConexion::Cambios c;
    c.controlUuid = uuid;
    c.equipo = nombre;
    return uuid ? base.copyWith(c) : std::make_shared<const ElementoConexion>(base);
}

TEST(ValoracionConexion, LaMuestraDeTodaLaInstalacion)
{
    RelojFalso reloj(inicioValoracion);
    // The temporary element returned by elemento() lives until the end of this full expression,
    // long enough for de() to read it through the dereference.
    const DatosMuestraConexion d = DatosMuestraConexion::de(*elemento(), ahoraConexion());
    ASSERT_EQ(d.resultado.equipos.size(), 14);
    const ValoracionConexion v = valorarConexion(d.historial, d.muestras, d.resultado, true);
    // Factors are expected from worst to best: one mala, two aceptable, two buena and last the one
    // without a level. A change in the sort order breaks this comparison even when each text is
    // still right.
    EXPECT_EQ(textos(v),
              (QStringList{
                  u"2 de 14 equipos sin conexión · Desde hace 2 h 14 min (mala)"_s,
                  u"Latencia irregular · Entre 160 ms y 940 ms (aceptable)"_s,
                  u"3 cortes en los últimos 7 días · Cámara de congelados: 1 vez, 98,7 % disponible · el más "
                  u"largo 2 h 14 min · el último hace 35 min (aceptable)"_s,
                  u"Respuesta del cloud: 185 ms · Mediana de 6 medidas (buena)"_s,
                  u"Sin peticiones perdidas · Han llegado las 6 (buena)"_s,
                  u"Respuesta del equipo sin medir · Pulsa «Comprobar» para leer hasta el PLC (null)"_s,
              }));
    QList<LadoConexion> lados;
    for (const FactorCalidad& f : v.factores)
        lados << f.lado;
    using L = LadoConexion;
    EXPECT_EQ(lados,
              (QList<L>{L::instalacion, L::tuRed, L::instalacion, L::tuRed, L::tuRed, L::instalacion}));
    // The overall level is that of the worst factor, here the two disconnected devices. That
    // factor belongs to the installation, hence the culprit below, and the three problems are the
    // mala one plus the two aceptable ones; buena and unmeasured factors are not counted.
    EXPECT_EQ(v.calidad, CalidadConexion::mala);
    EXPECT_EQ(v.culpable(), LadoConexion::instalacion);
    EXPECT_EQ(v.problemas().size(), 3);
    // La desviación de las seis: 282 ms en milisegundos enteros.
    QList<microseconds> validas;
    // Dereferencing without a check relies on no sample being lost, which the expected text "Han
    // llegado las 6" has just confirmed. A lost sample would be an empty optional here.
    for (const auto& m : d.muestras.cloud)
        validas << *m;
    // count() is in microseconds, so the integer division drops the fraction of a millisecond; the
    // expected value is truncated, not rounded.
    EXPECT_EQ(PiezasValoracion::desviacion(validas).count() / 1000, 282);
}

TEST(ValoracionConexion, LaMuestraDeUnEquipo)
{
    RelojFalso reloj(inicioValoracion);
    const DatosMuestraConexion d =
        DatosMuestraConexion::de(*elemento(u"eq-7"_s, u"Central"_s), ahoraConexion());
    // Guards the first() call that follows, which needs a non-empty list. Choosing one device must
    // also shrink the sample from 14 devices to that one, renamed after the element.
    ASSERT_EQ(d.resultado.equipos.size(), 1);
    EXPECT_EQ(d.resultado.equipos.first().nombre, u"Central"_s);
    EXPECT_TRUE(d.resultado.conPruebas);
    const ValoracionConexion v = valorarConexion(d.historial, d.muestras, d.resultado, true);
    // Netas de 1100, 1350 y 1250 menos la mediana del cloud (185 ms): la del medio, 1065 ms.
    EXPECT_EQ(textos(v),
              (QStringList{
                  u"Latencia irregular · Entre 160 ms y 940 ms (aceptable)"_s,
                  u"Se ha cortado 3 veces en los últimos 7 días · Disponible el 99,4 % del tiempo · el "
                  u"más largo 40 min · el último hace 9 h (aceptable)"_s,
                  u"Respuesta del cloud: 185 ms · Mediana de 6 medidas (buena)"_s,
                  u"Sin peticiones perdidas · Han llegado las 6 (buena)"_s,
                  u"El equipo contesta en 1,1 s · Lectura hasta el PLC, sin contar tu red (buena)"_s,
                  u"Todas las lecturas correctas · 3 lecturas del PLC (buena)"_s,
              }));
    // Two factors tie at aceptable, one from each side. The culprit is the side of the one listed
    // first, the irregular latency, so the order between equals decides whom the user is told to
    // look at.
    EXPECT_EQ(v.calidad, CalidadConexion::aceptable);
    EXPECT_EQ(v.culpable(), LadoConexion::tuRed);
}

// One row of the factor table: the raw measurements in compact form, plus the single factor to
// look for. resultadoDe() and muestrasDe() expand it into the real input types, so a row can stay
// on two lines.
struct CasoFactor
{
    // Becomes part of the generated test name through NombreCaso, so it has to be unique in the
    // table and made of letters and digits.
    const char* nombre;
    // Muestras del cloud en microsegundos; -1: perdida.
    QList<qint64> cloudUs;
    // Clase de cada equipo: 'c' conectado, 'd' desconectado, 'n' conectado que falló su prueba.
    QList<char> equipos;
    // Lecturas de prueba del primer equipo, en milisegundos; -1: fallida.
    QList<qint64> lecturasMs;
    // El factor buscado por su título (empieza por), y su texto entero; nulo: no debe estar.
    const char* titulo;
    // A null text turns the row into an absence check. Two cloud samples, for instance, must give
    // no "Latencia" factor at all, while three do.
    const char* texto;
};

// Expands the class letters into devices and leaves the cloud reachable, so that the valuation
// goes on to look at the devices. An empty list would give an installation without devices.
ResultadoConexion resultadoDe(const CasoFactor& c)
{
    ResultadoConexion r;
    r.cloud = EstadoTramo::ok;
    r.comprobadoEn = inicioValoracion;
    int i = 0;
    for (const char clase : c.equipos) {
        EquipoConexion e;
        // uuid and name share the same index because i advances only in the next statement. The
        // first device is "e0" / "Equipo 0", and muestrasDe() files its readings under that very
        // uuid.
        e.uuid = u"e"_s + QString::number(i);
        e.nombre = u"Equipo "_s + QString::number(i++);
        // An 'n' device counts as connected here; what marks it as down is the failed test added
        // below. With the row {'n'} the expected title is "El equipo no contesta", not "está
        // desconectado".
        e.conectado = clase != 'd';
        // A default PruebaEquipo reads as a failed one. The other two classes keep no test at all,
        // which means not tested rather than failed.
        if (clase == 'n')
            e.prueba = PruebaEquipo{};
        r.equipos << e;
    }
    return r;
}

MuestrasConexion muestrasDe(const CasoFactor& c)
{
    MuestrasConexion m;
    // A negative number becomes an empty sample, that is, a request that was lost but still counts
    // as made. Nine ones and a -1 give "1 de 10 peticiones perdidas".
    for (const qint64 us : c.cloudUs)
        m.anadirCloud(us < 0 ? MuestrasConexion::Muestra() : MuestrasConexion::Muestra(microseconds(us)));
    // Readings are written in milliseconds and stored next to cloud samples in microseconds. The
    // cloud median is later taken off them: 2700 ms with a 500 ms cloud gives 2,2 s, and 300 ms
    // with the same cloud stops at 0 instead of going negative.
    for (const qint64 ms : c.lecturasMs)
        m.anadirEquipo(u"e0"_s, ms < 0 ? MuestrasConexion::Muestra()
                                       : MuestrasConexion::Muestra(std::chrono::milliseconds(ms)));
    return m;
}

class FactorValoracion : public ::testing::TestWithParam<CasoFactor>
{
};

// Levels are decided on the exact value, not on the printed one: 1'200'000 µs is aceptable and
// 1'200'001 µs is mala, though both read "1,2 s". In the same way 4000 ms and 4001 ms of device
// reading share "4,0 s" but not the level.
TEST_P(FactorValoracion, LimitesDeCadaFactor)
{
    RelojFalso reloj(inicioValoracion);
    const CasoFactor& c = GetParam();
    // No history is passed although alarms are allowed, so the stability factor must be missing
    // altogether. That differs from lacking the permission, which yields a factor without a level.
    const ValoracionConexion v = valorarConexion(std::nullopt, muestrasDe(c), resultadoDe(c), true);
    const QString titulo = QString::fromUtf8(c.titulo);
    // All matches are collected instead of stopping at the first, so a factor that appeared twice
    // would fail the comparison with a one-item list.
    QStringList hallados;
    for (const FactorCalidad& f : v.factores)
        if (f.titulo.startsWith(titulo))
            hallados << f.texto();
    // Must come before the final comparison, which builds a QString from c.texto. The message
    // lists whatever was found by mistake.
    if (!c.texto) {
        EXPECT_TRUE(hallados.isEmpty()) << hallados.join(u'\n').toStdString();
        return;
    }
    EXPECT_EQ(hallados, QStringList{QString::fromUtf8(c.texto)}) << textos(v).join(u'\n').toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tabla, FactorValoracion,
    ::testing::Values(
        CasoFactor{"cloud400", {400'000}, {'c'}, {}, "Respuesta del cloud",
                   "Respuesta del cloud: 400 ms · Una medida (buena)"},
        CasoFactor{"cloud1200", {1'200'000}, {'c'}, {}, "Respuesta del cloud",
                   "Respuesta del cloud: 1,2 s · Una medida (aceptable)"},
        CasoFactor{"cloud1200mas1", {1'200'001}, {'c'}, {}, "Respuesta del cloud",
                   "Respuesta del cloud: 1,2 s · Una medida (mala)"},
        CasoFactor{"medianaPar", {100'000, 301'000}, {'c'}, {}, "Respuesta del cloud",
                   "Respuesta del cloud: 200 ms · Mediana de 2 medidas (buena)"},
        CasoFactor{"dosSinEstabilidad", {100'000, 900'000}, {'c'}, {}, "Latencia", nullptr},
        CasoFactor{"tresEstables", {100'000, 120'000, 110'000}, {'c'}, {}, "Latencia",
                   "Latencia estable · Entre 100 ms y 120 ms (buena)"},
        CasoFactor{"desviacionMala", {100'000, 100'000, 3'000'000}, {'c'}, {}, "Latencia",
                   "Latencia irregular · Entre 100 ms y 3,0 s (mala)"},
        CasoFactor{"unaSinPerdidas", {-1}, {'c'}, {}, "Sin peticiones", nullptr},
        CasoFactor{"unaPerdidaSinFactor", {-1}, {'c'}, {}, "1 de", nullptr},
        CasoFactor{"unaDeDiez", {1, 1, 1, 1, 1, 1, 1, 1, 1, -1}, {'c'}, {}, "1 de 10",
                   "1 de 10 peticiones perdidas · No llegaron o tardaron demasiado (aceptable)"},
        CasoFactor{"dosDeDiez", {1, 1, 1, 1, 1, 1, 1, 1, -1, -1}, {'c'}, {}, "2 de 10",
                   "2 de 10 peticiones perdidas · No llegaron o tardaron demasiado (mala)"},
        CasoFactor{"dosLlegan", {1, 1}, {'c'}, {}, "Sin peticiones",
                   "Sin peticiones perdidas · Han llegado las 2 (buena)"},
        CasoFactor{"lecturaUnaDeCinco", {}, {'c'}, {10, 10, 10, 10, -1}, "1 de 5",
                   "1 de 5 lecturas fallidas · El cloud no consiguió los valores del equipo (aceptable)"},
        CasoFactor{"lecturaDosDeCinco", {}, {'c'}, {10, 10, 10, -1, -1}, "2 de 5",
                   "2 de 5 lecturas fallidas · El cloud no consiguió los valores del equipo (mala)"},
        CasoFactor{"unaLectura", {}, {'c'}, {10}, "Todas",
                   "Todas las lecturas correctas · 1 lectura del PLC (buena)"},
        CasoFactor{"equipo1500", {}, {'c'}, {1500}, "El equipo contesta",
                   "El equipo contesta en 1,5 s · Lectura hasta el PLC, sin contar tu red (buena)"},
        CasoFactor{"equipo4000", {}, {'c'}, {4000}, "El equipo contesta",
                   "El equipo contesta en 4,0 s · Lectura hasta el PLC, sin contar tu red (aceptable)"},
        CasoFactor{"equipo4001", {}, {'c'}, {4001}, "El equipo contesta",
                   "El equipo contesta en 4,0 s · Lectura hasta el PLC, sin contar tu red (mala)"},
        // Más corta que la mediana del cloud: cuenta como cero.
        CasoFactor{"netoCero", {500'000}, {'c'}, {300}, "El equipo contesta",
                   "El equipo contesta en 0 ms · Lectura hasta el PLC, sin contar tu red (buena)"},
        CasoFactor{"netoMenosCloud", {500'000}, {'c'}, {2700}, "El equipo contesta",
                   "El equipo contesta en 2,2 s · Lectura hasta el PLC, sin contar tu red (aceptable)"},
        CasoFactor{"elMasLento", {}, {'c', 'c'}, {3000}, "El equipo contesta",
                   "El equipo contesta en 3,0 s · El más lento: Equipo 0 (3,0 s) (aceptable)"},
        CasoFactor{"sinMedir", {}, {'c', 'd'}, {}, "Respuesta del equipo",
                   "Respuesta del equipo sin medir · Pulsa «Comprobar» para leer hasta el PLC (null)"},
        CasoFactor{"sinMedirTodosCaidos", {}, {'d', 'd'}, {}, "Respuesta del equipo", nullptr},
        CasoFactor{"unoNoContesta", {}, {'n'}, {-1}, "El equipo",
                   "El equipo no contesta · Ahora mismo (sinConexion)"},
        CasoFactor{"unoDesconectado", {}, {'d'}, {}, "El equipo",
                   "El equipo está desconectado · Ahora mismo (sinConexion)"},
        CasoFactor{"ningunoConectado", {}, {'d', 'n'}, {}, "Ningún",
                   "Ningún equipo conectado · Ahora mismo (sinConexion)"},
        CasoFactor{"unoDeTres", {}, {'c', 'd', 'c'}, {}, "1 de 3",
                   "1 de 3 equipos sin conexión · Ahora mismo (mala)"},
        CasoFactor{"conAlarmasSinHistorial", {}, {'c'}, {}, "Estabilidad", nullptr}),
    NombreCaso());
// clang-format on

TEST(ValoracionConexion, SinCloudNombraElMotivoYNadaDeLosEquipos)
{
    // With the cloud down nothing can be said about the devices, so neither the missing alarm
    // permission nor an empty device list may add a factor. Only what concerns the path to the
    // cloud remains.
    ResultadoConexion r;
    r.cloud = EstadoTramo::fallo;
    r.motivo = MotivoErrorDravium::sinConexion;
    r.comprobadoEn = inicioValoracion;
    MuestrasConexion m;
    // One lost and one arrived sample. Half of the requests lost is mala, and the median is taken
    // over the arrived one alone, hence "Una medida".
    m.anadirCloud(std::nullopt);
    m.anadirCloud(200ms);
    const ValoracionConexion v = valorarConexion(std::nullopt, m, r, false);
    EXPECT_EQ(textos(v), (QStringList{
                             u"No llega al cloud · No se ha podido conectar con el cloud (sinConexion)"_s,
                             u"1 de 2 peticiones perdidas · No llegaron o tardaron demasiado (mala)"_s,
                             u"Respuesta del cloud: 200 ms · Una medida (buena)"_s,
                         }));
    EXPECT_EQ(v.calidad, CalidadConexion::sinConexion);
    EXPECT_EQ(v.culpable(), LadoConexion::tuRed);
    // Without a reason the first factor has to fall back to a generic detail. No samples are
    // passed, so the failure itself must be enough to produce a factor.
    r.motivo.reset();
    EXPECT_EQ(valorarConexion(std::nullopt, {}, r, true).factores.first().detalle, u"El cloud no contesta"_s);
}

TEST(ValoracionConexion, SinPermisoDeAlarmasLaEstabilidadNoSeValora)
{
    ResultadoConexion r;
    r.cloud = EstadoTramo::ok;
    r.comprobadoEn = inicioValoracion;
    // Filled by position: both flags are true and the two optionals at the end are empty, so the
    // device is connected and has no reading. A member inserted in EquipoConexion would shift
    // these values.
    r.equipos = {EquipoConexion{u"e"_s, u"Equipo"_s, true, true, std::nullopt, std::nullopt}};
    const ValoracionConexion v = valorarConexion(std::nullopt, {}, r, false);
    // An ASSERT because the next check indexes factores[1]; with a shorter list the test has to
    // stop here.
    ASSERT_EQ(v.factores.size(), 2);
    EXPECT_EQ(v.factores[1].texto(),
              u"Estabilidad sin valorar · Hace falta permiso para ver alarmas (null)"_s);
    // Sin ningún factor con nivel no hay calidad ni culpable.
    EXPECT_EQ(v.calidad, std::nullopt);
    EXPECT_EQ(v.culpable(), std::nullopt);
}

// One row of the stability table. The cuts last 60 s each, so a row changes their number, their
// age and the length of the period.
struct CasoEstabilidad
{
    const char* nombre;
    int dias;
    // Cortes cerrados de 60 s, uno por cada hora de la lista (horas antes de inicioValoracion).
    QList<int> horas;
    const char* texto;
};

class Estabilidad : public ::testing::TestWithParam<CasoEstabilidad>
{
};

// Two limits act together. Seven cuts are 420 s of 604 800 s, so 99,93 % is shown as "99,9 %" and
// one a day is aceptable; the eighth hardly moves the percentage but passes one a day and makes it
// mala.
TEST_P(Estabilidad, DisponibilidadYCortesPorDia)
{
    const CasoEstabilidad& c = GetParam();
    ResultadoConexion r;
    r.cloud = EstadoTramo::ok;
    r.comprobadoEn = inicioValoracion;
    r.equipos = {EquipoConexion{u"e"_s, u"Equipo"_s, true, true, std::nullopt, std::nullopt}};
    HistorialCortes h;
    h.dias = c.dias;
    h.hasta = inicioValoracion;
    for (const int hora : c.horas) {
        // The age in the text counts from the start of the cut, not from its end: a cut that began
        // 50 h ago reads "hace 2 d 2 h", although it closed one minute later. The LL suffix keeps
        // the product in 64 bits, as addSecs() takes.
        const QDateTime inicio = inicioValoracion.addSecs(-3600LL * hora);
        // The subscript creates the list on the first cut. A row without hours leaves the map with
        // no key for the device, and that has to read as 100 % available.
        h.cortes[u"e"_s].append({inicio, inicio.addSecs(60)});
    }
    QStringList estabilidad;
    // The unmeasured device response also belongs to the installation, but has no level. Asking
    // for f.calidad drops it and leaves the stability factor alone.
    for (const FactorCalidad& f : valorarConexion(h, {}, r, true).factores)
        if (f.lado == LadoConexion::instalacion && f.calidad)
            estabilidad << f.texto();
    EXPECT_EQ(estabilidad, QStringList{QString::fromUtf8(c.texto)});
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Estabilidad,
    ::testing::Values(
        CasoEstabilidad{
            "sinCortes", 7, {}, "Sin cortes en los últimos 7 días · Disponible el 100 % del tiempo (buena)"},
        CasoEstabilidad{"sinCortesUnDia",
                        1,
                        {},
                        "Sin cortes en las últimas 24 h · Disponible el 100 % del tiempo (buena)"},
        // Uno por día y 99,9 % disponible: mejorable; ocho en siete días: mala.
        CasoEstabilidad{
            "sieteEnSiete",
            7,
            {1, 25, 49, 73, 97, 121, 145},
            "Se ha cortado 7 veces en los últimos 7 días · Disponible el 99,9 % del tiempo · el más largo "
            "1 min · el último hace 1 h (aceptable)"},
        CasoEstabilidad{
            "ochoEnSiete",
            7,
            {1, 25, 49, 73, 97, 121, 145, 160},
            "Se ha cortado 8 veces en los últimos 7 días · Disponible el 99,9 % del tiempo · el más largo "
            "1 min · el último hace 1 h (mala)"},
        CasoEstabilidad{
            "unoEnSiete",
            7,
            {50},
            "Se ha cortado 1 vez en los últimos 7 días · Disponible el 100 % del tiempo · el más largo "
            "1 min · el último hace 2 d 2 h (buena)"}),
    NombreCaso());

TEST(PiezasValoracion, TextosYCuentas)
{
    using namespace PiezasValoracion;
    // Rounded to one decimal, and a result of 100,0 loses it: 99.96 gives "100 %" while 99.94
    // gives "99,9 %". So "100 %" can stand for an availability slightly below it.
    EXPECT_EQ(porcentaje(99.96), u"100 %"_s);
    EXPECT_EQ(porcentaje(99.94), u"99,9 %"_s);
    EXPECT_EQ(porcentaje(99.4), u"99,4 %"_s);
    EXPECT_EQ(porcentaje(5), u"5,0 %"_s);
    EXPECT_EQ(porcentaje(100), u"100 %"_s);
    EXPECT_EQ(veces(1), u"1 vez"_s);
    EXPECT_EQ(veces(0), u"0 veces"_s);
    EXPECT_EQ(veces(3), u"3 veces"_s);
    // Durations keep at most two units and drop a zero second unit, so 134 min is "2 h 14 min" and
    // 48 h is just "2 d". Fractions are cut, never rounded up: one microsecond short of a minute
    // is still "59 s".
    EXPECT_EQ(texto(45s), u"45 s"_s);
    EXPECT_EQ(texto(134min), u"2 h 14 min"_s);
    EXPECT_EQ(texto(2h), u"2 h"_s);
    EXPECT_EQ(texto(26h), u"1 d 2 h"_s);
    EXPECT_EQ(texto(48h), u"2 d"_s);
    EXPECT_EQ(texto(59'999'999us), u"59 s"_s);
    // The input is out of order on purpose: taking the middle element without sorting would give 1
    // µs.
    EXPECT_EQ(mediana({3us, 1us, 2us}), 2us);
    // Par: la media de los dos del medio, truncada al microsegundo.
    EXPECT_EQ(mediana({1us, 4us, 2us, 9us}), 3us);
    EXPECT_EQ(mediana({5us}), 5us);
    EXPECT_EQ(desviacion({100ms, 100ms}), 0us);
    // Population deviation, dividing by n: the mean is 2 ms, both squares are 1 and the root of
    // 2/2 is 1 ms. Dividing by n - 1 would give about 1,41 ms.
    EXPECT_EQ(desviacion({1ms, 3ms}), 1ms);
}

TEST(CalidadConexion, EtiquetasYLados)
{
    // The label shown to the user differs from the enumerator: aceptable reads "Mejorable". The
    // factor texts of the other tests print the enumerator name instead.
    EXPECT_EQ(etiquetaCalidadConexion(CalidadConexion::aceptable), u"Mejorable"_s);
    EXPECT_EQ(etiquetaCalidadConexion(CalidadConexion::sinConexion), u"Sin conexión"_s);
    EXPECT_EQ(etiquetaLadoConexion(LadoConexion::tuRed), u"Tu red"_s);
    EXPECT_EQ(etiquetaLadoConexion(LadoConexion::instalacion), u"Instalación"_s);
}

} // namespace ValoracionConexionTestInterno
