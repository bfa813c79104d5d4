// Las preferencias de avisos: el registro leído de una fila (sin fila, con ella, con gravedades permitidas
// nulas o vacías, las guardadas que ya no están permitidas), las horas "HH:MM", la fila escrita con sus
// claves en orden, los cambios de la pantalla sin widgets; y contra el backend de pruebas, la tabla con sus
// reglas de fila (cada uno la suya), el disparador que deja fuera las instalaciones que el usuario no puede
// silenciar, el upsert que funde sin perder columnas y lo que el selector ofrece a un administrador y a un
// técnico.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Notificaciones/PreferenciasAvisosRepositorio.h"
#include "Main/Notificaciones/PreferenciasNotificaciones.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PreferenciasNotificacionesTest {

using Permitidas = std::optional<QSet<QString>>;

// ─── Sin red ──────────────────────────────────────────────────────────────────────────────────────

TEST(PreferenciasNotificaciones, SinFilaTodoPorOmisionConLaMasGravePermitida)
{
    // A user without a saved row is a normal case, so desdeFila must return a value here and not
    // an error. The ASSERT comes first because the lines below dereference the result.
    const auto p = PreferenciasNotificaciones::desdeFila(std::nullopt, std::nullopt);
    ASSERT_TRUE(p.ok()) << p.error().toStdString();
    EXPECT_TRUE(p->activas);
    EXPECT_EQ(p->severidades, QStringList{u"critical"_s});
    EXPECT_FALSE(p->avisarSinConexion);
    EXPECT_FALSE(p->avisarResueltas);
    EXPECT_EQ(p->esperaAlarmasMin, 0);
    EXPECT_EQ(p->esperaSinConexionMin, 30);
    EXPECT_FALSE(p->conSilencio());
    EXPECT_TRUE(p->instalacionesSilenciadas.isEmpty());
}

// One table entry: the set of allowed severities and the one severity that must come out.
// std::nullopt (no restriction) and an empty set are different inputs, and both are covered.
struct CasoPorDefecto
{
    Permitidas permitidas;
    QString esperada;
};

class SeveridadPorDefecto : public testing::TestWithParam<CasoPorDefecto>
{
};

TEST_P(SeveridadPorDefecto, LaPrimeraPermitidaDeMasAMenosGrave)
{
    // The default is checked twice, by the helper itself and through desdeFila without a row, so
    // the two paths cannot drift apart.
    EXPECT_EQ(PreferenciasNotificaciones::severidadesPorDefecto(GetParam().permitidas),
              QStringList{GetParam().esperada});
    const auto p = PreferenciasNotificaciones::desdeFila(std::nullopt, GetParam().permitidas);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->severidades, QStringList{GetParam().esperada});
}

// The ranking decides, not the order of the set, since QSet has none: {low, high, none} gives
// high. When nothing in the set is a known severity, as with {x} or the empty set, the result is
// critical even though the set does not contain it.
INSTANTIATE_TEST_SUITE_P(Tabla, SeveridadPorDefecto,
                         testing::Values(CasoPorDefecto{std::nullopt, u"critical"_s},
                                         CasoPorDefecto{QSet<QString>{}, u"critical"_s},
                                         CasoPorDefecto{QSet<QString>{u"medium"_s, u"low"_s}, u"medium"_s},
                                         CasoPorDefecto{QSet<QString>{u"none"_s}, u"none"_s},
                                         CasoPorDefecto{QSet<QString>{u"low"_s, u"high"_s, u"none"_s},
                                                        u"high"_s},
                                         CasoPorDefecto{QSet<QString>{u"x"_s}, u"critical"_s}));

TEST(PreferenciasNotificaciones, UnaFilaSeLeeEnteraYUnaColumnaNulaDaSuValorPorOmision)
{
    // The values exercise the clean-up done on reading. 60.9 minutes is cut to 60, not rounded to
    // 61; "06:45:30" loses its seconds; [7, 3, 7] becomes 7, 3, keeping the first appearance of
    // each id. The severities keep their stored order, high before critical.
    const Json fila =
        Json::parse(R"({"usuario_id": "u", "activas": false, "severidades": ["high", "critical"],
        "avisar_sin_conexion": true, "avisar_resueltas": true, "espera_alarmas_min": 60.9,
        "espera_sin_conexion_min": 120, "silencio_desde": "23:15", "silencio_hasta": "06:45:30",
        "instalaciones_silenciadas": [7, 3, 7]})");
    const auto p = PreferenciasNotificaciones::desdeFila(fila, std::nullopt);
    ASSERT_TRUE(p.ok()) << p.error().toStdString();
    EXPECT_FALSE(p->activas);
    EXPECT_EQ(p->severidades, (QStringList{u"high"_s, u"critical"_s}));
    EXPECT_TRUE(p->avisarSinConexion);
    EXPECT_TRUE(p->avisarResueltas);
    EXPECT_EQ(p->esperaAlarmasMin, 60);
    EXPECT_EQ(p->esperaSinConexionMin, 120);
    EXPECT_EQ(p->silencioDesde, QTime(23, 15));
    EXPECT_EQ(p->silencioHasta, QTime(6, 45));
    EXPECT_EQ(p->instalacionesSilenciadas, (QList<qint64>{7, 3}));

    // Two keys, avisar_resueltas and silencio_hasta, are absent while the rest are null, so the
    // row also shows that an incomplete object is accepted.
    const Json nula = Json::parse(R"({"activas": null, "severidades": null, "avisar_sin_conexion": null,
        "espera_alarmas_min": null, "espera_sin_conexion_min": null, "silencio_desde": null,
        "instalaciones_silenciadas": null})");
    const auto q = PreferenciasNotificaciones::desdeFila(nula, QSet<QString>{u"low"_s});
    ASSERT_TRUE(q.ok());
    EXPECT_TRUE(q->activas);
    // With {low} allowed, a user without a row would get low. A row whose column is null means no
    // filter at all, so it must stay std::nullopt; treating both alike would silently narrow what
    // the user chose.
    EXPECT_EQ(q->severidades, std::nullopt) << "una columna nula es «todas», no la por omisión";
    EXPECT_EQ(q->esperaAlarmasMin, 0);
    EXPECT_EQ(q->esperaSinConexionMin, 30);
    EXPECT_TRUE(q->instalacionesSilenciadas.isEmpty());
}

// One case of narrowing a stored list to the allowed set. In leidas, std::nullopt is the expected
// reading of "all severities", which is not the same as an empty list.
struct CasoEstrechar
{
    // JSON text, parsed inside the test, so that a null column can be written as "null" beside the
    // arrays.
    const char* guardadas;
    Permitidas permitidas;
    std::optional<QStringList> leidas;
};

class Estrechar : public testing::TestWithParam<CasoEstrechar>
{
};

TEST_P(Estrechar, LasGuardadasSeQuedanEnLasPermitidas)
{
    // A braced list of pairs whose first element is a string becomes a JSON object, so this is a
    // row with the single key severidades.
    const Json fila = {{"severidades", Json::parse(GetParam().guardadas)}};
    const auto p = PreferenciasNotificaciones::desdeFila(fila, GetParam().permitidas);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->severidades, GetParam().leidas);
    // Lo leído es lo que se vuelve a escribir: una gravedad retirada no vuelve a la fila.
    const Json escrita = p->aFila(u"u"_s, QDateTime::currentDateTimeUtc());
    // The contents were compared above, so here the written form matters: a list goes out as an
    // array of the same length, and "all" goes out as null. An empty array would not read back as
    // "all".
    if (GetParam().leidas) {
        ASSERT_TRUE(escrita["severidades"].is_array());
        EXPECT_EQ(escrita["severidades"].size(), static_cast<std::size_t>(GetParam().leidas->size()));
    } else {
        EXPECT_TRUE(escrita["severidades"].is_null());
    }
}

// Stored critical and low against allowed {low, medium} leaves low. Stored critical against
// {medium, low} leaves nothing in common, and the result is then the default for that set, medium,
// never an empty list. The repeated high collapses to one entry, and null stays null even under a
// restriction.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Estrechar,
    testing::Values(
        CasoEstrechar{R"(["critical","low"])", std::nullopt, QStringList{u"critical"_s, u"low"_s}},
        CasoEstrechar{R"(["critical","low"])", QSet<QString>{u"low"_s, u"medium"_s}, QStringList{u"low"_s}},
        // Nada de lo guardado sigue permitido: la más grave de las permitidas.
        CasoEstrechar{R"(["critical"])", QSet<QString>{u"medium"_s, u"low"_s}, QStringList{u"medium"_s}},
        CasoEstrechar{R"(["high","high"])", std::nullopt, QStringList{u"high"_s}},
        CasoEstrechar{"null", QSet<QString>{u"low"_s}, std::nullopt}));

TEST(PreferenciasNotificaciones, UnValorDeOtroTipoEsUnError)
{
    // These texts are all valid JSON, so the failure has to come from the type checks in desdeFila
    // and not from the parser. The numeric string "15" is not converted, one wrong element rejects
    // the whole list of installations, and a row that is an array is refused as well.
    for (const char* texto :
         {R"({"activas": "sí"})", R"({"severidades": "critical"})", R"({"espera_alarmas_min": "15"})",
          R"({"instalaciones_silenciadas": [1, "dos"]})", R"({"instalaciones_silenciadas": 4})", R"([1])"}) {
        const auto p = PreferenciasNotificaciones::desdeFila(Json::parse(texto), std::nullopt);
        EXPECT_FALSE(p.ok()) << texto;
    }
}

// One case for _hora: a JSON value and the time expected from it, with std::nullopt when it must
// be rejected.
struct CasoHora
{
    // JSON text with its own quotes, which lets the table also pass the bare number 705 and null.
    const char* valor;
    std::optional<QTime> hora;
};

class Horas : public testing::TestWithParam<CasoHora>
{
};

TEST_P(Horas, SoloHorasDelDiaReales)
{
    // A value that is not a time gives std::nullopt; it is neither clamped to the nearest hour nor
    // reported as an error.
    EXPECT_EQ(PreferenciasNotificaciones::_hora(Json::parse(GetParam().valor)), GetParam().hora)
        << GetParam().valor;
}

// Seconds and fractions are accepted and dropped, so "06:45:30.123456" reads as 06:45. Hour and
// minute need two digits each, which rules out "7:05" and "07:5", and must be in range, which
// rules out "24:00" and "12:60". Trailing text such as the x in "07:05x" spoils the value instead
// of being ignored.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Horas,
    testing::Values(CasoHora{R"("22:00")", QTime(22, 0)}, CasoHora{R"("07:05")", QTime(7, 5)},
                    CasoHora{R"("00:00")", QTime(0, 0)}, CasoHora{R"("23:59")", QTime(23, 59)},
                    CasoHora{R"("06:45:30")", QTime(6, 45)}, CasoHora{R"("06:45:30.123456")", QTime(6, 45)},
                    CasoHora{R"("7:05")", std::nullopt}, CasoHora{R"("07:5")", std::nullopt},
                    CasoHora{R"("24:00")", std::nullopt}, CasoHora{R"("25:61")", std::nullopt},
                    CasoHora{R"("12:60")", std::nullopt}, CasoHora{R"("99:99")", std::nullopt},
                    CasoHora{R"("-1:30")", std::nullopt}, CasoHora{R"("0a:30")", std::nullopt},
                    CasoHora{R"("07-05")", std::nullopt}, CasoHora{R"("07:05x")", std::nullopt},
                    CasoHora{R"("")", std::nullopt}, CasoHora{"705", std::nullopt},
                    CasoHora{"null", std::nullopt}));

TEST(PreferenciasNotificaciones, ElTextoDeUnaHoraLlevaDosCifrasYVuelveASerLaMisma)
{
    EXPECT_EQ(PreferenciasNotificaciones::_texto(QTime(7, 5)), u"07:05"_s);
    EXPECT_EQ(PreferenciasNotificaciones::_texto(QTime(22, 0)), u"22:00"_s);
    // An absent time has no text; returning an empty string instead would put a value in the row
    // where null is expected.
    EXPECT_EQ(PreferenciasNotificaciones::_texto(std::nullopt), std::nullopt);
    // Twelve combinations go through _texto and back through _hora. They include 00:00, which must
    // not be mistaken for "no time", and 23:59, the last minute of the day.
    for (int h : {0, 7, 13, 23})
        for (int m : {0, 5, 59}) {
            const auto t = PreferenciasNotificaciones::_texto(QTime(h, m));
            ASSERT_TRUE(t);
            EXPECT_EQ(PreferenciasNotificaciones::_hora(Json(t->toStdString())), QTime(h, m));
        }
}

TEST(PreferenciasNotificaciones, LaFilaEscritaLlevaLasClavesEnSuOrden)
{
    PreferenciasNotificaciones p;
    p.activas = false;
    p.severidades = QStringList{u"high"_s, u"low"_s};
    p.avisarSinConexion = true;
    p.esperaAlarmasMin = 15;
    p.esperaSinConexionMin = 240;
    p.silencioDesde = QTime(22, 0);
    p.silencioHasta = QTime(7, 30);
    p.instalacionesSilenciadas = {12, 4};
    // A fixed UTC instant makes the whole text of the row predictable. The 250 milliseconds show
    // up as ".250" and the zone as "Z" in updated_at.
    const QDateTime ahora(QDate(2026, 3, 8), QTime(9, 15, 2, 250), Qt::UTC);
    // The comparison is on the dumped text, and ordered_json keeps insertion order, so moving,
    // adding or renaming a key in aFila breaks it. The ids 12, 4 must also come out in the order
    // given, unsorted.
    EXPECT_EQ(
        p.aFila(u"0f1e"_s, ahora).dump(),
        R"({"usuario_id":"0f1e","activas":false,"severidades":["high","low"],"avisar_sin_conexion":true,)"
        R"("avisar_resueltas":false,"espera_alarmas_min":15,"espera_sin_conexion_min":240,)"
        R"("silencio_desde":"22:00","silencio_hasta":"07:30","instalaciones_silenciadas":[12,4],)"
        R"("updated_at":"2026-03-08T09:15:02.250Z"})");
    // Unset values are written as explicit nulls and the empty list as [], with no key left out.
    // This matters when saving over an existing row: a column absent from the upsert keeps its old
    // value, so silence hours that were switched off would otherwise remain.
    PreferenciasNotificaciones q;
    q.severidades.reset();
    EXPECT_EQ(q.aFila(u"u"_s, ahora).dump(),
              R"({"usuario_id":"u","activas":true,"severidades":null,"avisar_sin_conexion":false,)"
              R"("avisar_resueltas":false,"espera_alarmas_min":0,"espera_sin_conexion_min":30,)"
              R"("silencio_desde":null,"silencio_hasta":null,"instalaciones_silenciadas":[],)"
              R"("updated_at":"2026-03-08T09:15:02.250Z"})");
}

// One click on a severity in the screen: the selection before, the codes on offer, the code
// clicked, and the result.
struct CasoAlternar
{
    // std::nullopt stands for all of the offered severities, before the click as well as after it.
    std::optional<QStringList> antes;
    QStringList ofrecidas;
    QString codigo;
    // The return value of alternarSeveridad. In the cases with false the selection must stay
    // exactly as it was.
    bool cambia;
    std::optional<QStringList> despues;
};

class Alternar : public testing::TestWithParam<CasoAlternar>
{
};

TEST_P(Alternar, AlMenosUnaSigueElegidaYTodasSonNinguna)
{
    PreferenciasNotificaciones p;
    p.severidades = GetParam().antes;
    EXPECT_EQ(p.alternarSeveridad(GetParam().ofrecidas, GetParam().codigo), GetParam().cambia);
    // Checked even when the click is refused, because a false return with a changed selection
    // would leave the screen and the object in disagreement.
    EXPECT_EQ(p.severidades, GetParam().despues);
}

const QStringList todas{u"critical"_s, u"high"_s, u"medium"_s, u"low"_s, u"none"_s};

// The selection is judged against what is offered, regardless of order: low, critical, high,
// medium plus none makes five of five, so it collapses to std::nullopt. With critical and low
// stored but only low and none offered, low counts as the last one chosen and cannot be removed,
// although the list has two entries. A code that is not offered changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Alternar,
    testing::Values(
        // La única elegida no se quita.
        CasoAlternar{QStringList{u"critical"_s}, todas, u"critical"_s, false, QStringList{u"critical"_s}},
        CasoAlternar{QStringList{u"critical"_s}, todas, u"low"_s, true, QStringList{u"critical"_s, u"low"_s}},
        // Sin valor son todas: quitar una deja las demás.
        CasoAlternar{std::nullopt, QStringList{u"medium"_s, u"low"_s}, u"low"_s, true,
                     QStringList{u"medium"_s}},
        // Elegidas todas las ofrecidas, queda sin valor.
        CasoAlternar{QStringList{u"medium"_s}, QStringList{u"medium"_s, u"low"_s}, u"low"_s, true,
                     std::nullopt},
        CasoAlternar{QStringList{u"low"_s, u"critical"_s, u"high"_s, u"medium"_s}, todas, u"none"_s, true,
                     std::nullopt},
        // Lo guardado fuera de las ofrecidas no cuenta.
        CasoAlternar{QStringList{u"critical"_s, u"low"_s}, QStringList{u"low"_s, u"none"_s}, u"low"_s, false,
                     QStringList{u"critical"_s, u"low"_s}},
        CasoAlternar{QStringList{u"low"_s}, QStringList{u"low"_s, u"none"_s}, u"critical"_s, false,
                     QStringList{u"low"_s}}));

TEST(PreferenciasNotificaciones, LasHorasDeSilencioSeEncienden22a07CadaVez)
{
    PreferenciasNotificaciones p;
    // Switching on fills both hours together. The table refuses a row with one hour and not the
    // other, as LasHorasGuardadasSonHorasDelDia shows.
    p.ponerSilencio(true);
    EXPECT_EQ(p.silencioDesde, QTime(22, 0));
    EXPECT_EQ(p.silencioHasta, QTime(7, 0));
    // An hour changed by the user does not survive switching off and on again: 23:30 is forgotten
    // and the range returns to 22:00 to 07:00.
    p.silencioDesde = QTime(23, 30);
    p.ponerSilencio(false);
    EXPECT_FALSE(p.conSilencio());
    p.ponerSilencio(true);
    EXPECT_EQ(p.silencioDesde, QTime(22, 0));
    EXPECT_EQ(p.silencioHasta, QTime(7, 0));
}

// One case of the selector rule. The sets hold installation ids as text while the lists hold them
// as numbers, so the code under test has to convert between them.
struct CasoOfrecidas
{
    bool administrador;
    // std::nullopt places no limit on what the user sees; an empty set means that the user sees
    // nothing. The second and last technician-style readings depend on that difference.
    std::optional<QSet<QString>> visibles;
    QSet<QString> conAlarmas;
    QList<qint64> silenciadas;
    QList<qint64> esperadas;
};

class Ofrecidas : public testing::TestWithParam<CasoOfrecidas>
{
};

TEST_P(Ofrecidas, PorLaReglaDelSelector)
{
    LecturaSilenciables l;
    // The names are in no sorted order and one is empty. The expected ids follow this same order,
    // so ofrecidas filters without sorting; the order shown in the selector has to come from the
    // reading itself.
    l.instalaciones = {{5, u"Zeta"_s}, {3, u"Hotel"_s}, {9, u""_s}, {1, u"Almacén"_s}};
    l.administrador = GetParam().administrador;
    l.visibles = GetParam().visibles;
    l.conAlarmas = GetParam().conAlarmas;
    QList<qint64> ids;
    for (const auto& i : PreferenciasAvisosRepositorio::ofrecidas(l, GetParam().silenciadas))
        ids.append(i.id);
    // Comparing lists and not sets means that a change of order fails too.
    EXPECT_EQ(ids, GetParam().esperadas);
}

// For an administrator only the already silenced ids are removed: visibles {3} is ignored and 9
// drops out, leaving 5, 3, 1. A technician needs both conditions: visible {1, 5} and with alarms
// {3, 1} leaves 1, and silencing 1 as well leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Ofrecidas,
    testing::Values(CasoOfrecidas{true, std::nullopt, {}, {}, {5, 3, 9, 1}},
                    CasoOfrecidas{true, QSet<QString>{u"3"_s}, {}, {9}, {5, 3, 1}},
                    CasoOfrecidas{false, std::nullopt, {u"3"_s, u"1"_s}, {}, {3, 1}},
                    CasoOfrecidas{false, QSet<QString>{u"1"_s, u"5"_s}, {u"3"_s, u"1"_s}, {}, {1}},
                    CasoOfrecidas{false, QSet<QString>{u"1"_s}, {u"3"_s, u"1"_s}, {1}, {}},
                    CasoOfrecidas{false, QSet<QString>{}, {u"3"_s}, {}, {}}));

TEST(PreferenciasNotificaciones, LaBusquedaDelSelectorSinBlancosYSinMayusculas)
{
    // A search that is empty, or only blanks once trimmed, matches everything, so clearing the box
    // brings the full list back.
    EXPECT_TRUE(PreferenciasAvisosRepositorio::coincide(u"Hotel Costa"_s, u""_s));
    EXPECT_TRUE(PreferenciasAvisosRepositorio::coincide(u"Hotel Costa"_s, u"   "_s));
    EXPECT_TRUE(PreferenciasAvisosRepositorio::coincide(u"Hotel Costa"_s, u"  COSTA "_s));
    EXPECT_TRUE(PreferenciasAvisosRepositorio::coincide(u"Almacén Norte"_s, u"almacÉn"_s));
    // Blanks are trimmed at the ends only. The double space inside the search is compared as it
    // stands and finds nothing.
    EXPECT_FALSE(PreferenciasAvisosRepositorio::coincide(u"Hotel Costa"_s, u"hotel  costa"_s));
    EXPECT_FALSE(PreferenciasAvisosRepositorio::coincide(u""_s, u"a"_s));
}

// ─── Contra el backend de pruebas ─────────────────────────────────────────────────────────────────

const std::string clave = "Secreto-1";

// A signed-in account. It owns its client, so the struct can be moved but not copied, and the raw
// pointers handed to repositories are valid only while it lives.
struct Usuario
{
    QString id;
    std::unique_ptr<ClienteBackend> cliente;
};

// Creates an account on the test server and signs it in with a client of its own, so that several
// users can act side by side in one test.
Usuario nuevoUsuario(const std::string& prefijo, const std::string& rol = "usuario")
{
    static int n = 0;
    auto& servidor = ServidorBackendPrueba::instancia();
    // The process id keeps parallel runs apart and the counter keeps users of one run apart: in
    // process 4821 the first two names begin pref-a-4821-1 and pref-b-4821-2.
    const std::string email = prefijo + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                              std::to_string(++n) + "@velmora.test";
    Usuario u;
    u.id = QString::fromStdString(servidor.crearUsuario(email, clave, rol));
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    u.cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    const auto r = esperar(u.cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(email),
                                                                         QString::fromStdString(clave)));
    // ASSERT cannot be used in a function that returns a value, because it expands to a bare
    // return. The failure is only recorded here, and SetUp turns it into a stop through
    // HasFailure.
    EXPECT_TRUE(r.ok());
    return u;
}

// Una instalación nueva (activa, con identificador del cloud salvo que se diga); devuelve su id.
qint64 instalacion(const std::string& nombre, bool conCloud = true, bool baja = false)
{
    // Parameters travel as text, so the flags are sent as 't' or 'f' and compared in SQL. The CASE
    // has no ELSE, which leaves the cloud identifier NULL when conCloud is false.
    const auto f = BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid, baja) VALUES ($1, "
        "CASE WHEN $2 = 't' THEN gen_random_uuid()::text END, $3 = 't') RETURNING id",
        {nombre, conCloud ? "t" : "f", baja ? "t" : "f"});
    return f.empty() ? -1 : std::stoll(f[0][0]);
}

// Sets the alarm permission of one user on one installation. Being an upsert, it can be called
// again for the same pair to change the value.
void verAlarmas(const QString& usuario, qint64 instalacionId, bool ver)
{
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas) "
        "VALUES ($1::uuid, $2::bigint, $3 = 't') ON CONFLICT (usuario_id, instalacion_id) DO UPDATE SET "
        "ver_alarmas = EXCLUDED.ver_alarmas RETURNING usuario_id",
        {usuario.toStdString(), std::to_string(instalacionId), ver ? "t" : "f"});
}

// Replaces the whole list of installations the user can see; it does not add to it. Ids 3 and 7
// become the array literal {3,7}, and an empty vector gives {}, an empty list and not NULL.
void visibles(const QString& usuario, const std::vector<qint64>& ids)
{
    std::string lista = "{";
    for (std::size_t i = 0; i < ids.size(); ++i)
        lista += (i ? "," : "") + std::to_string(ids[i]);
    lista += "}";
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET instalaciones_visibles_ids = $2::text[] WHERE id = $1::uuid RETURNING id",
        {usuario.toStdString(), lista});
}

// Reads the stored row straight from the database and not through a user's client, so it also
// serves to check what other users failed to change. The tests use the columns by position: 0
// activas, 1 severidades, 2 espera_alarmas_min, 3 silencio_desde, 4 instalaciones_silenciadas, 5
// created_at, 6 updated_at. A dash stands for NULL, which keeps a null list distinct from an empty
// one. No row gives an empty vector.
std::vector<std::string> filaGuardada(const QString& usuario)
{
    const auto f = BaseDatosPrueba::instancia().consultar(
        "SELECT activas::text, coalesce(array_to_string(severidades, ','), '-'), espera_alarmas_min::text, "
        "coalesce(silencio_desde, '-'), array_to_string(instalaciones_silenciadas, ','), created_at::text, "
        "updated_at::text FROM public.preferencias_notificaciones WHERE usuario_id = $1::uuid",
        {usuario.toStdString()});
    return f.empty() ? std::vector<std::string>{} : f[0];
}

// Gives each test two new users, so no preferences saved by an earlier test can be in the way.
class PreferenciasBackend : public testing::Test
{
protected:
    void SetUp() override
    {
        _a = nuevoUsuario("pref-a");
        _b = nuevoUsuario("pref-b");
        // Catches a failed sign-in recorded by nuevoUsuario. A fatal failure in SetUp makes the
        // test body be skipped, so no test runs with a client that has no session.
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override
    {
        _a.cliente.reset();
        _b.cliente.reset();
    }
    Usuario _a;
    Usuario _b;
};

TEST_F(PreferenciasBackend, GuardarDosVecesDejaUnaFilaFundidaSinPerderColumnas)
{
    PreferenciasNotificaciones p;
    p.severidades = QStringList{u"critical"_s, u"high"_s};
    p.silencioDesde = QTime(22, 0);
    p.silencioHasta = QTime(7, 0);
    ASSERT_TRUE(esperar(p.guardar(_a.cliente.get(), _a.id)).ok());
    const auto primera = filaGuardada(_a.id);
    // The size is asserted before indexing because the vector is empty when the row does not
    // exist.
    ASSERT_EQ(primera.size(), 7u);
    EXPECT_EQ(primera[1], "critical,high");
    EXPECT_EQ(primera[3], "22:00");

    // Una columna que la aplicación no escribe (la fecha de alta) sigue tras el segundo guardado.
    BaseDatosPrueba::instancia().consultar("UPDATE public.preferencias_notificaciones SET created_at = "
                                           "'2025-01-02 03:04:05+00' WHERE usuario_id = "
                                           "$1::uuid RETURNING usuario_id",
                                           {_a.id.toStdString()});
    // The second save moves several columns back to empty values, the harder direction for a
    // merge: the list and both silence hours have to become NULL, not keep what the first save
    // left.
    p.activas = false;
    p.severidades.reset();
    p.esperaAlarmasMin = 120;
    p.ponerSilencio(false);
    ASSERT_TRUE(esperar(p.guardar(_a.cliente.get(), _a.id)).ok());
    const auto n = BaseDatosPrueba::instancia().consultar(
        "SELECT count(*) FROM public.preferencias_notificaciones WHERE usuario_id = $1::uuid",
        {_a.id.toStdString()});
    // The second save must hit the row of the first by usuario_id; a plain insert would either
    // fail or leave two rows.
    EXPECT_EQ(n[0][0], "1");
    const auto segunda = filaGuardada(_a.id);
    ASSERT_EQ(segunda.size(), 7u);
    EXPECT_EQ(segunda[0], "false");
    EXPECT_EQ(segunda[1], "-");
    EXPECT_EQ(segunda[2], "120");
    EXPECT_EQ(segunda[3], "-");
    // Deleting and inserting again would also leave one row, but with a new creation date. Only
    // the ten characters of the date are compared.
    EXPECT_EQ(segunda[5].substr(0, 10), "2025-01-02");

    // Y se vuelve a leer igual.
    const auto fila = esperar(PreferenciasNotificaciones::cargarFila(_a.cliente.get(), _a.id));
    ASSERT_TRUE(fila.ok());
    ASSERT_TRUE(fila.valor().has_value());
    const auto leida = PreferenciasNotificaciones::desdeFila(fila.valor(), std::nullopt);
    ASSERT_TRUE(leida.ok());
    // Whole-object equality closes the circle: what was saved, including "all severities" and no
    // silence hours, comes back as the same object.
    EXPECT_EQ(leida.valor(), p);
}

TEST_F(PreferenciasBackend, NadieLeeNiEscribeLaFilaDeOtro)
{
    PreferenciasNotificaciones p;
    p.esperaAlarmasMin = 15;
    ASSERT_TRUE(esperar(p.guardar(_a.cliente.get(), _a.id)).ok());

    // B no la ve.
    const auto ajena = esperar(PreferenciasNotificaciones::cargarFila(_b.cliente.get(), _a.id));
    // Asking for another user's row is not an error; the row rules hide it, and the answer looks
    // the same as for a user who has saved nothing.
    ASSERT_TRUE(ajena.ok());
    EXPECT_FALSE(ajena.valor().has_value());
    // Ni la cambia por el upsert con el id de A (la fila nueva no es suya), ni por un update directo.
    PreferenciasNotificaciones q;
    q.esperaAlarmasMin = 240;
    EXPECT_FALSE(esperar(q.guardar(_b.cliente.get(), _a.id)).ok());
    // The result is not checked, because an update that matches no visible row can be answered as
    // a success. What counts is the stored row, read further down.
    const auto r = esperar(_b.cliente->desde(u"preferencias_notificaciones"_s)
                               .actualizar({{"espera_alarmas_min", 60}})
                               .eq(u"usuario_id"_s, _a.id)
                               .ejecutar());
    (void)r;
    const auto borrado = esperar(
        _b.cliente->desde(u"preferencias_notificaciones"_s).borrar().eq(u"usuario_id"_s, _a.id).ejecutar());
    (void)borrado;
    const auto fila = filaGuardada(_a.id);
    ASSERT_EQ(fila.size(), 7u) << "la fila de A desapareció";
    // 15 is what A saved. 240 would mean that B's upsert got through, and 60 that the direct
    // update did.
    EXPECT_EQ(fila[2], "15");
    // Sin sesión, nada.
    ClienteBackend anonimo(ServidorBackendPrueba::instancia().url(),
                           ServidorBackendPrueba::instancia().claveAnon(), ClienteBackend::Opciones{});
    const auto sinSesion = esperar(PreferenciasNotificaciones::cargarFila(&anonimo, _a.id));
    // Either outcome is accepted without a session, a refusal or an empty answer, as long as no
    // row is delivered.
    EXPECT_TRUE(!sinSesion.ok() || !sinSesion.valor().has_value());
}

TEST_F(PreferenciasBackend, UnaInstalacionQueNoPuedeVerNoQuedaSilenciada)
{
    const qint64 suya = instalacion("Suya con alarmas");
    const qint64 sinAlarmas = instalacion("Suya sin alarmas");
    const qint64 ajena = instalacion("Ajena");
    visibles(_a.id, {suya, sinAlarmas});
    verAlarmas(_a.id, suya, true);
    verAlarmas(_a.id, sinAlarmas, false);
    verAlarmas(_a.id, ajena, true); // con permiso pero fuera de su lista de visibles

    PreferenciasNotificaciones p;
    // Three of the four ids must be dropped, each for its own reason: ajena is outside the visible
    // list, sinAlarmas lacks the alarm permission and the last one is not an installation created
    // here.
    p.instalacionesSilenciadas = {ajena, suya, sinAlarmas, 987654321};
    // The save succeeds even so: ids that are not allowed are removed from the list, they do not
    // make the whole save fail.
    ASSERT_TRUE(esperar(p.guardar(_a.cliente.get(), _a.id)).ok());
    const auto fila = filaGuardada(_a.id);
    ASSERT_EQ(fila.size(), 7u);
    EXPECT_EQ(fila[4], std::to_string(suya));

    // Un administrador silencia cualquiera que exista.
    Usuario admin = nuevoUsuario("pref-admin", "admin");
    PreferenciasNotificaciones q;
    q.instalacionesSilenciadas = {ajena, suya};
    ASSERT_TRUE(esperar(q.guardar(admin.cliente.get(), admin.id)).ok());
    // The ids that remain keep the order in which they were sent, ajena first.
    EXPECT_EQ(filaGuardada(admin.id)[4], std::to_string(ajena) + "," + std::to_string(suya));
}

TEST_F(PreferenciasBackend, LasHorasGuardadasSonHorasDelDia)
{
    // These go as raw upserts because a QTime cannot carry a value like "24:00". The other hour is
    // valid, so the rejection can only be due to the first one.
    for (const char* mala : {"7:00", "24:00", "12:60", "mañana"}) {
        const auto r = esperar(_a.cliente->desde(u"preferencias_notificaciones"_s)
                                   .upsert({{"usuario_id", _a.id.toStdString()},
                                            {"silencio_desde", mala},
                                            {"silencio_hasta", "07:00"}},
                                           u"usuario_id"_s)
                                   .ejecutar());
        EXPECT_FALSE(r.ok()) << mala;
    }
    // The earlier attempts were rejected and left no row, so silencio_hasta has no previous value
    // that could complete the pair.
    const auto sinPareja = esperar(
        _a.cliente->desde(u"preferencias_notificaciones"_s)
            .upsert({{"usuario_id", _a.id.toStdString()}, {"silencio_desde", "22:00"}}, u"usuario_id"_s)
            .ejecutar());
    EXPECT_FALSE(sinPareja.ok()) << "una hora sin la otra";
}

TEST_F(PreferenciasBackend, ElSelectorOfreceAlAdministradorTodasYAlTecnicoLasSuyasConAlarmas)
{
    // The five installations differ in one condition each. Only una meets them all for the
    // technician: visible, with alarm permission, with a cloud identifier and not retired.
    const qint64 una = instalacion("Pref Una");
    const qint64 otra = instalacion("Pref Otra");
    const qint64 sinCloud = instalacion("Pref Sin cloud", false);
    const qint64 deBaja = instalacion("Pref De baja", true, true);
    const qint64 fuera = instalacion("Pref Fuera de la lista");
    visibles(_a.id, {una, otra, sinCloud, deBaja});
    // otra is left out of the loop, which makes it the visible installation without alarm
    // permission.
    for (qint64 id : {una, sinCloud, deBaja, fuera})
        verAlarmas(_a.id, id, true);

    PreferenciasAvisosRepositorio tecnico(_a.cliente.get());
    const auto l = esperar(tecnico.silenciables(_a.id));
    ASSERT_TRUE(l.ok()) << l.error().texto().toStdString();
    QList<qint64> ofrecidas;
    for (const auto& i : PreferenciasAvisosRepositorio::ofrecidas(l.valor(), {}))
        ofrecidas.append(i.id);
    // An exact list is possible here because the technician's visible installations are limited to
    // those created above.
    EXPECT_EQ(ofrecidas, QList<qint64>{una});

    Usuario admin = nuevoUsuario("pref-admin", "admin");
    PreferenciasAvisosRepositorio administrador(admin.cliente.get());
    const auto la = esperar(administrador.silenciables(admin.id));
    ASSERT_TRUE(la.ok());
    QList<qint64> todasAdmin;
    QStringList nombres;
    // Passing otra as already silenced has to remove it for the administrator too, who would
    // otherwise be offered it.
    for (const auto& i : PreferenciasAvisosRepositorio::ofrecidas(la.valor(), {otra})) {
        todasAdmin.append(i.id);
        nombres.append(i.nombre);
    }
    // The administrator's list also holds installations left by other tests, so membership is
    // checked and not the full list.
    EXPECT_TRUE(todasAdmin.contains(una));
    EXPECT_TRUE(todasAdmin.contains(fuera));
    EXPECT_FALSE(todasAdmin.contains(otra)) << "ya silenciada";
    EXPECT_FALSE(todasAdmin.contains(sinCloud));
    EXPECT_FALSE(todasAdmin.contains(deBaja));
    // Por nombre descendente.
    QStringList ordenados = nombres;
    std::sort(ordenados.begin(), ordenados.end(), std::greater<>());
    EXPECT_EQ(nombres, ordenados);
}

TEST_F(PreferenciasBackend, LaCargaLeeLasGravedadesPermitidas)
{
    // The restriction is put on A alone, so that B can serve as the unrestricted case below.
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET alarmas_severidades = '{medium,low}' WHERE id = $1::uuid RETURNING id",
        {_a.id.toStdString()});
    PreferenciasAvisosRepositorio repo(_a.cliente.get());
    const auto c = esperar(repo.cargar(_a.id));
    ASSERT_TRUE(c.ok()) << c.error().texto().toStdString();
    // Nothing has been saved for this user, so cargar succeeds without a row and still brings the
    // allowed severities, which desdeFila needs to choose the default.
    EXPECT_FALSE(c.valor().fila.has_value());
    EXPECT_EQ(c.valor().permitidas, (QSet<QString>{u"medium"_s, u"low"_s}));
    const auto b = esperar(PreferenciasAvisosRepositorio(_b.cliente.get()).cargar(_b.id));
    ASSERT_TRUE(b.ok());
    // No restriction must arrive as std::nullopt. An empty set would say something else, even
    // though both lead to the same default.
    EXPECT_EQ(b.valor().permitidas, std::nullopt);
}

} // namespace PreferenciasNotificacionesTest
