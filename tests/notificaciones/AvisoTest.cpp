// El aviso del usuario sin red: de su fila a lo que se enseña, su color y su icono, las frases de la prueba,
// los días y horas del centro y las filas que no se pueden leer.

#include "NombreCaso.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Notificaciones/Aviso.h"
#include "Main/Notificaciones/CentroAvisos.h"
#include "Main/Notificaciones/FilaAviso.h"
#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Main/Notificaciones/PresentacionAviso.h"
#include "Main/Notificaciones/TokensAvisos.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace AvisoTest {

// The parser throws on malformed text, so a slip in one of the literals ends that test with an
// exception instead of passing for a row the code under test rejected.
Json fila(const char* texto)
{
    return Json::parse(texto);
}

// One row together with all that is derived from it, so a single case shows how the fallbacks of
// heading, lines, summary and key combine.
struct CasoDatos
{
    std::string nombre;
    // Kept as text and parsed inside the test body, so a malformed row fails its own case and not
    // the set-up of the whole suite.
    std::string fila;
    QString encabezado;
    QString instalacion;
    QStringList lineas;
    QString resumen;
    QString claveGrupo;
};

class DatosDeFila : public testing::TestWithParam<CasoDatos>
{
};

TEST_P(DatosDeFila, CabeceraInstalacionLineasResumenYClave)
{
    const auto& c = GetParam();
    const auto d = DatosAviso::desdeFila(Json::parse(c.fila));
    // Has to stay fatal: the lines below read through `d`, which holds no row when the conversion
    // failed.
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d->encabezado, c.encabezado);
    EXPECT_EQ(d->instalacion, c.instalacion);
    EXPECT_EQ(d->lineas, c.lineas);
    // The summary joins up to two lines with " · " and counts the rest, so a, b, c gives "a · b y
    // 1 más". Without lines it falls back to the heading, as "T" does in the last case.
    EXPECT_EQ(d->resumen(), c.resumen);
    // The key is the type plus the installation id, or plus the row's own id when there is no
    // installation. A missing type is written as the word null: alarma with installation 42 gives
    // alarma-42, and a row with just id 7 gives null-7.
    EXPECT_EQ(d->claveGrupo, c.claveGrupo);
}

// The cases walk through the fallbacks. The heading comes from `datos` or from `titulo`, and is
// "Aviso" with neither. The lines come from `datos`, whether as a list or as text holding one;
// text that is no list, such as "hola", gives way to `cuerpo`, and an empty `cuerpo` adds no blank
// line. Numbers and booleans turn into their text, so 12 is a valid heading.
INSTANTIATE_TEST_SUITE_P(
    Avisos, DatosDeFila,
    testing::Values(
        CasoDatos{
            "sin_datos_con_titulo",
            R"({"id":1,"tipo":"alarma","titulo":"Cámara 2","cuerpo":"Temperatura alta","instalacion_id":42})",
            u"Cámara 2"_s,
            u"Cámara 2"_s,
            {u"Temperatura alta"_s},
            u"Temperatura alta"_s,
            u"alarma-42"_s},
        CasoDatos{"nada", R"({"id":7})", u"Aviso"_s, QString(), {}, u"Aviso"_s, u"null-7"_s},
        CasoDatos{
            "lineas_en_texto_json",
            R"({"id":3,"tipo":"resuelta","datos":{"encabezado":"Resuelta","instalacion":"Súper","lineas":"[\"Cámara · 4 °C\",\"Puerta\"]"}})",
            u"Resuelta"_s,
            u"Súper"_s,
            {u"Cámara · 4 °C"_s, u"Puerta"_s},
            u"Cámara · 4 °C · Puerta"_s,
            u"resuelta-3"_s},
        CasoDatos{"lineas_texto_no_json_usa_cuerpo",
                  R"({"id":4,"cuerpo":"Sin red","datos":{"encabezado":"Breve","lineas":"hola"}})",
                  u"Breve"_s,
                  QString(),
                  {u"Sin red"_s},
                  u"Sin red"_s,
                  u"null-4"_s},
        CasoDatos{"tres_lineas",
                  R"({"id":5,"tipo":"alarma","datos":{"lineas":["a","b","c"]},"instalacion_id":9})",
                  u"Aviso"_s,
                  QString(),
                  {u"a"_s, u"b"_s, u"c"_s},
                  u"a · b y 1 más"_s,
                  u"alarma-9"_s},
        CasoDatos{"lineas_con_numeros",
                  R"({"id":6,"datos":{"encabezado":12,"lineas":[1,true,"x"]}})",
                  u"12"_s,
                  QString(),
                  {u"1"_s, u"true"_s, u"x"_s},
                  u"1 · true y 1 más"_s,
                  u"null-6"_s},
        CasoDatos{"cuerpo_vacio_sin_lineas",
                  R"({"id":8,"titulo":"T","cuerpo":""})",
                  u"T"_s,
                  u"T"_s,
                  {},
                  u"T"_s,
                  u"null-8"_s}),
    NombreCaso());

// Reading the lines never fails: a list, or text that parses to a list, gives its elements, and
// the other values tried here give an empty list, which leaves the caller free to use the body
// instead.
TEST(Lineas, ListaTextoJsonYLoDemas)
{
    // A null element keeps its place as the text "null"; it is not dropped.
    EXPECT_EQ(DatosAviso::_lineas(fila(R"(["a", 2, null])")), (QStringList{u"a"_s, u"2"_s, u"null"_s}));
    EXPECT_EQ(DatosAviso::_lineas(Json("[\"x\",\"y\"]")), (QStringList{u"x"_s, u"y"_s}));
    // Valid JSON inside the text is not enough, it has to be a list.
    EXPECT_TRUE(DatosAviso::_lineas(Json("{\"a\":1}")).isEmpty());
    EXPECT_TRUE(DatosAviso::_lineas(Json("no es json")).isEmpty());
    EXPECT_TRUE(DatosAviso::_lineas(Json("")).isEmpty());
    EXPECT_TRUE(DatosAviso::_lineas(Json(5)).isEmpty());
    EXPECT_TRUE(DatosAviso::_lineas(Json()).isEmpty());
    // An object is not searched for a `lineas` key: the caller passes the value itself, not the
    // object around it.
    EXPECT_TRUE(DatosAviso::_lineas(fila(R"({"lineas":["a"]})")).isEmpty());
}

struct CasoColor
{
    std::string tipo;
    // Optional, so that a row without severity can be told apart from one that carries some text.
    std::optional<std::string> severidad;
    QRgb color;
};

class ColorAviso : public testing::TestWithParam<CasoColor>
{
};

TEST_P(ColorAviso, PorTipoYGravedad)
{
    const auto& c = GetParam();
    // The type is spelled out because the two branches of the conditional need a common one, and a
    // bare QString has none with nullopt.
    const auto sev =
        c.severidad ? std::optional<QString>(QString::fromStdString(*c.severidad)) : std::nullopt;
    EXPECT_EQ(colorAviso(QString::fromStdString(c.tipo), sev), c.color);
}

// The type decides first: resuelta stays green even when critical, prueba red even when low, and
// sin_conexion and breve grey at critical and high. For alarma and the unknown type the severity
// decides: critical or high gives red, medium or none gives grey.
INSTANTIATE_TEST_SUITE_P(
    Avisos, ColorAviso,
    testing::Values(CasoColor{"resuelta", "critical", 0xFF63A830}, CasoColor{"prueba", "low", 0xFFBE2918},
                    CasoColor{"prueba", std::nullopt, 0xFFBE2918},
                    CasoColor{"sin_conexion", "critical", 0xFF6B6B6B}, CasoColor{"breve", "high", 0xFF6B6B6B},
                    CasoColor{"alarma", "critical", 0xFFBE2918}, CasoColor{"alarma", "high", 0xFFBE2918},
                    CasoColor{"alarma", "medium", 0xFF6B6B6B}, CasoColor{"otro", "high", 0xFFBE2918},
                    CasoColor{"alarma", std::nullopt, 0xFF6B6B6B}),
    NombreCaso());

TEST(IconoAviso, CadaTipoTieneSuGlifoEnLaFuente)
{
    // The last entry is a type the code does not know; it gets the same icon as an alarm.
    const QList<std::pair<QString, IconoMaterial>> tabla{
        {u"resuelta"_s, Iconos::check},    {u"sin_conexion"_s, Iconos::wifiApagado},
        {u"breve"_s, Iconos::rayo},        {u"prueba"_s, Iconos::campanaSonando},
        {u"alarma"_s, Iconos::avisoAmbar}, {u"raro"_s, Iconos::avisoAmbar}};
    // Measured on the icon font itself, so an icon whose code the font lacks is caught here and
    // not as an empty box on screen.
    const QFontMetrics metricas(IconoMaterial::fuente(24));
    for (const auto& [tipo, icono] : tabla) {
        EXPECT_EQ(iconoAviso(tipo), icono) << tipo.toStdString();
        EXPECT_TRUE(metricas.inFont(QChar(icono.codigo()))) << "sin glifo para " << tipo.toStdString();
    }
    // These three are not tied to a type in the table above, so just their presence in the font is
    // checked.
    for (const IconoMaterial i : {Iconos::vistoTodo, Iconos::campanaSilenciada, Iconos::borrar})
        EXPECT_TRUE(metricas.inFont(QChar(i.codigo())));
}

struct CasoMala
{
    std::string nombre;
    std::string fila;
};

class FilaMala : public testing::TestWithParam<CasoMala>
{
};

TEST_P(FilaMala, NoSeConvierte)
{
    // This conversion is stricter than the one in DatosAviso, which takes a row with nothing but
    // an id; here the same row is refused for lack of a date.
    EXPECT_FALSE(Aviso::desdeFila(Json::parse(GetParam().fila)).ok());
}

// Each row spoils one field and keeps the others usable, so a refusal can be put down to the field
// in the case name. Values of the wrong type are refused and not converted: the text "1" is no id,
// although it reads as a number.
INSTANTIATE_TEST_SUITE_P(
    Avisos, FilaMala,
    testing::Values(
        CasoMala{"id_texto", R"({"id":"1","created_at":"2025-01-15T10:00:00Z"})"},
        CasoMala{"sin_created_at", R"({"id":1})"},
        CasoMala{"created_at_no_fecha", R"({"id":1,"created_at":"ayer"})"},
        CasoMala{"leida_at_numero", R"({"id":1,"created_at":"2025-01-15T10:00:00Z","leida_at":5})"},
        CasoMala{"datos_texto", R"({"id":1,"created_at":"2025-01-15T10:00:00Z","datos":"x"})"},
        CasoMala{"severidad_numero", R"({"id":1,"created_at":"2025-01-15T10:00:00Z","severidad":3})"},
        CasoMala{"enlace_texto", R"({"id":1,"created_at":"2025-01-15T10:00:00Z","enlace_id":"2"})"},
        CasoMala{"instalacion_objeto",
                 R"({"id":1,"created_at":"2025-01-15T10:00:00Z","instalacion_id":{}})"}),
    NombreCaso());

TEST(AvisoDeFila, FechasDelServidorConMicrosegundosEnHoraLocal)
{
    const auto a = Aviso::desdeFila(fila(
        R"({"id":46,"enlace_id":3,"created_at":"2025-01-15T09:59:30.123456+00:00","leida_at":null,"tipo":"alarma"})"));
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    EXPECT_EQ(a->id, 46);
    EXPECT_EQ(a->enlace, 3);
    // QDateTime keeps milliseconds, so .123456 ends up as 123. Comparing in UTC makes the result
    // independent of the time zone of the machine.
    EXPECT_EQ(a->creadoEn.toUTC(), QDateTime(QDate(2025, 1, 15), QTime(9, 59, 30, 123), Qt::UTC));
    // Checked apart because comparing two QDateTime compares instants, and a value left in UTC
    // would have passed the line above.
    EXPECT_EQ(a->creadoEn.timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(a->leido());
    const auto leido = Aviso::desdeFila(
        fila(R"({"id":1,"created_at":"2025-01-15T10:00:00Z","leida_at":"2025-01-15T11:00:00Z"})"));
    ASSERT_TRUE(leido.ok());
    EXPECT_TRUE(leido->leido());
}

TEST(CargaAviso, EnlaceYNotificacionONull)
{
    auto d = DatosAviso::desdeFila(fila(R"({"id":12,"enlace_id":5})"));
    ASSERT_TRUE(d.ok());
    // Compared as text, so the order of the keys and the absence of spaces are part of what is
    // fixed here.
    EXPECT_EQ(d->carga(), u"{\"enlace_id\":5,\"notificacion_id\":12}"_s);
    d = DatosAviso::desdeFila(fila(R"({"titulo":"x"})"));
    ASSERT_TRUE(d.ok());
    // Missing ids are written as null; the keys do not disappear from the payload.
    EXPECT_EQ(d->carga(), u"{\"enlace_id\":null,\"notificacion_id\":null}"_s);
}

TEST(IdentificadorNotificacion, ElDelAvisoOUnHashEstableDe31Bits)
{
    auto d = DatosAviso::desdeFila(fila(R"({"id":12})"));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(PresentacionAviso::identificador(*d), 12u);
    // Without an id the number is worked out from the group key, so the same key has to give the
    // same number on a later call.
    DatosAviso sinId;
    sinId.claveGrupo = u"alarma-42"_s;
    const quint32 h = PresentacionAviso::identificador(sinId);
    // The top bit stays clear, so the value also fits a signed 32-bit integer.
    EXPECT_LE(h, 0x7fffffffu);
    EXPECT_EQ(h, PresentacionAviso::identificador(sinId));
    sinId.claveGrupo = u"alarma-43"_s;
    EXPECT_NE(h, PresentacionAviso::identificador(sinId));
}

TEST(BotonNotificacion, VerInstalacionSoloElResuelto)
{
    DatosAviso d;
    d.tipo = u"resuelta"_s;
    EXPECT_EQ(PresentacionAviso::textoBoton(d), u"Ver instalación"_s);
    d.tipo = u"alarma"_s;
    EXPECT_EQ(PresentacionAviso::textoBoton(d), u"Ver alarmas"_s);
    // The colour goes into the file name as eight lowercase hex digits, so one type in two colours
    // gives two different files.
    EXPECT_EQ(PresentacionAviso::nombreInsignia(u"resuelta"_s, 0xFF63A830),
              u"velmora_aviso_resuelta_ff63a830.png"_s);
}

struct CasoPrueba
{
    qint64 dispositivos;
    qint64 enviados;
    QString frase;
};

class FrasePrueba : public testing::TestWithParam<CasoPrueba>
{
};

TEST_P(FrasePrueba, PorDispositivos)
{
    EXPECT_EQ(NotificacionesServicio::frasePrueba(GetParam().dispositivos, GetParam().enviados),
              GetParam().frase);
}

// Having no devices is looked at before the number sent: 0 and 4 gives the sentence about the PC.
// Equal counts give the short sentence, without a figure when there is one device, and 3 with 2
// sent names both numbers.
INSTANTIATE_TEST_SUITE_P(
    Avisos, FrasePrueba,
    testing::Values(CasoPrueba{3, 3, u"Enviada a tus 3 dispositivos."_s},
                    CasoPrueba{1, 1, u"Enviada a tu dispositivo."_s},
                    CasoPrueba{3, 2, u"Enviada a 2 de 3 dispositivos."_s},
                    CasoPrueba{
                        0, 4,
                        u"Aviso creado. En el PC llega mientras la app esté abierta; para recibirlos con la "
                        u"app cerrada, entra desde el móvil."_s}),
    NombreCaso());

TEST(DiaYHora, TextosDelCentro)
{
    // A fixed noon keeps the expected texts independent of the day and hour at which the tests
    // run.
    const QDateTime ahora(QDate(2025, 3, 10), QTime(12, 0), Qt::LocalTime);
    EXPECT_EQ(ListaAvisos::_dia(ahora.addSecs(-3600), ahora), u"HOY"_s);
    EXPECT_EQ(ListaAvisos::_dia(QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::LocalTime), ahora), u"HOY"_s);
    // Calendar days count, not elapsed hours: this is just 12 hours and 1 minute before `ahora`
    // and is already yesterday, while midnight of the same day is still today.
    EXPECT_EQ(ListaAvisos::_dia(QDateTime(QDate(2025, 3, 9), QTime(23, 59), Qt::LocalTime), ahora),
              u"AYER"_s);
    EXPECT_EQ(ListaAvisos::_dia(QDateTime(QDate(2025, 3, 7), QTime(8, 0), Qt::LocalTime), ahora), u"7 MAR"_s);
    // The year is not shown, even for a date in the previous one.
    EXPECT_EQ(ListaAvisos::_dia(QDateTime(QDate(2024, 12, 31), QTime(8, 0), Qt::LocalTime), ahora),
              u"31 DIC"_s);

    EXPECT_EQ(FilaAviso::_hora(ahora.addSecs(-30), ahora), u"ahora"_s);
    EXPECT_EQ(FilaAviso::_hora(ahora.addSecs(-60), ahora), u"hace 1 min"_s);
    EXPECT_EQ(FilaAviso::_hora(ahora.addSecs(-59 * 60), ahora), u"hace 59 min"_s);
    // 2 hours and 5 minutes before 12:00 is 09:55; by then the relative text has given way to the
    // clock time.
    const QDateTime antes = ahora.addSecs(-2 * 3600 - 300);
    EXPECT_EQ(FilaAviso::_hora(antes, ahora), u"09:55"_s);
}

TEST(EmojiInicial, SeQuitaSoloLoDelPrincipio)
{
    EXPECT_EQ(FilaAviso::sinEmojiInicial(u"🏭 Fábrica Norte"_s), u"Fábrica Norte"_s);
    // These symbols carry an invisible variation selector after them, which has to go too, along
    // with both spaces. The one at the end stays.
    EXPECT_EQ(FilaAviso::sinEmojiInicial(u"❄️⚠️  Cámara 3 ❄️"_s), u"Cámara 3 ❄️"_s);
    // Unicode counts digits among the characters with the Emoji property, so stripping by that
    // property alone would eat the 3.
    EXPECT_EQ(FilaAviso::sinEmojiInicial(u"3 Cámaras"_s), u"3 Cámaras"_s);
    EXPECT_EQ(FilaAviso::sinEmojiInicial(u"Ñandú"_s), u"Ñandú"_s);
    EXPECT_EQ(FilaAviso::sinEmojiInicial(u"🔥"_s), QString());
}

TEST(SubtituloCentro, PorPendientes)
{
    EXPECT_EQ(CentroAvisos::subtitulo(0), u"Nada pendiente"_s);
    EXPECT_EQ(CentroAvisos::subtitulo(1), u"1 aviso pendiente"_s);
    EXPECT_EQ(CentroAvisos::subtitulo(7), u"7 avisos pendientes"_s);
}

} // namespace AvisoTest
