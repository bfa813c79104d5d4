// Las reglas puras del almacén de archivos: el nombre de objeto de un nombre de archivo (sin diacríticos,
// siempre un segmento, estable), las rutas, los derechos de una respuesta (solo el booleano verdadero
// cuenta), la hora que escribe el cliente y dónde se abre el menú de una tarjeta.

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace RegistrosArchivosPrueba {

// One row of the file-name table. The expected value is written out by hand, so a change in the
// folding rules shows up as a failing row and not as two results that moved together.
struct CasoNombre
{
    // Becomes the suffix of the test name, where GoogleTest takes only ASCII letters, digits and
    // underscores and rejects repeats; hence "Enye" and not "Eñe".
    const char* caso;
    QString nombre;
    QString objeto;
};

class NombreSeguro : public ::testing::TestWithParam<CasoNombre>
{
};

TEST_P(NombreSeguro, DaElNombreDeObjeto)
{
    const CasoNombre& c = GetParam();
    const QString objeto = AlmacenArchivos::nombreSeguro(c.nombre);
    EXPECT_EQ(objeto, c.objeto);
    // The result is fed back in: "Año 1.pdf" gives "Ano_1.pdf", which must give itself. Otherwise
    // a name that passes through the function twice would point at another object.
    EXPECT_EQ(AlmacenArchivos::nombreSeguro(objeto), objeto) << "no es estable";
    // Paths are joined with "/", so a slash left in the name would add a segment to the path.
    EXPECT_FALSE(objeto.contains(u'/') || objeto.contains(u'\\'));
    // Only a whole name of "." or ".." is ruled out; ".._otra_secreto.pdf" starts with two dots
    // and is still an ordinary segment.
    EXPECT_NE(objeto, u"."_s);
    EXPECT_NE(objeto, u".."_s);
    EXPECT_FALSE(objeto.isEmpty());
}

// Spaces, slashes and control characters each turn into one underscore, so "a\nb\tc" plus DEL ends
// in "_". Ligatures open into two letters, and "ǽ" needs both steps: lose the accent, then open.
// Names with nothing usable left fall back to "archivo". The Hangul row guards against stripping
// marks by decomposition and leaving the syllables split into their parts.
INSTANTIATE_TEST_SUITE_P(
    Tabla, NombreSeguro,
    ::testing::Values(
        CasoNombre{"Tildes", u"Informe técnico final.pdf"_s, u"Informe_tecnico_final.pdf"_s},
        CasoNombre{"Enye", u"Año 1.pdf"_s, u"Ano_1.pdf"_s},
        CasoNombre{"EnyeMayuscula", u"ESPAÑA.txt"_s, u"ESPANA.txt"_s},
        CasoNombre{"Cedilla", u"Façade Ç.doc"_s, u"Facade_C.doc"_s},
        CasoNombre{"Ligaduras", u"Æsir œuvre Straße Øre.pdf"_s, u"AEsir_oeuvre_Strasse_Ore.pdf"_s},
        CasoNombre{"LigaduraConTilde", u"ǽ.txt"_s, u"ae.txt"_s},
        CasoNombre{"CorchetesPuntosGuiones", u"[v2] acta-01.final (copia).pdf"_s,
                   u"[v2]_acta-01.final_(copia).pdf"_s},
        CasoNombre{"MayusculasSeQuedan", u"ACTA acta.PDF"_s, u"ACTA_acta.PDF"_s},
        CasoNombre{"YaSeguro", u"Ano_1.pdf"_s, u"Ano_1.pdf"_s},
        CasoNombre{"BarraNoSaleDeLaCarpeta", u"../otra/secreto.pdf"_s, u".._otra_secreto.pdf"_s},
        CasoNombre{"BarraInversa", u"..\\..\\x"_s, u".._.._x"_s},
        CasoNombre{"PuntoPunto", u".."_s, u"archivo"_s}, CasoNombre{"Punto", u"."_s, u"archivo"_s},
        CasoNombre{"Vacio", QString(), u"archivo"_s},
        CasoNombre{"SoloMarcas", u"\u0301\u0308"_s, u"archivo"_s},
        CasoNombre{"Controles", u"a\nb\tc\u007f"_s, u"a_b_c_"_s},
        CasoNombre{"Hangul", u"한국어 문서.hwp"_s, u"한국어_문서.hwp"_s}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST(NombreSeguroTest, DosNombresQueSoloCambianEnTildesOEspaciosSonUnObjeto)
{
    // Both visible names lead to one object, so within a folder they compete for the same path.
    // Case is kept, so names that differ only in case stay apart.
    EXPECT_EQ(AlmacenArchivos::nombreSeguro(u"Año 1.pdf"_s), AlmacenArchivos::nombreSeguro(u"Ano_1.pdf"_s));
    EXPECT_NE(AlmacenArchivos::nombreSeguro(u"acta.pdf"_s), AlmacenArchivos::nombreSeguro(u"ACTA.pdf"_s));
}

TEST(RutasArchivos, VivoPapeleraYNombreDeUnaFila)
{
    EXPECT_EQ(AlmacenArchivos::rutaObjeto(u"c1"_s, u"a.pdf"_s), u"c1/a.pdf"_s);
    // The first argument gets a segment of its own, so equal object names under different values
    // do not collide in the trash.
    EXPECT_EQ(AlmacenArchivos::rutaPapelera(u"42"_s, u"a.pdf"_s), u"papelera/42/a.pdf"_s);
    // Sin `safe_name`, el de su nombre; con él, tal cual.
    EXPECT_EQ(AlmacenArchivos::nombreObjetoDe(json{{"nombre", "Año 1.pdf"}, {"safe_name", nullptr}}),
              u"Ano_1.pdf"_s);
    // A stored name wins even where the current rules would give "Ano_1.pdf": the object already
    // lies under the stored one.
    EXPECT_EQ(AlmacenArchivos::nombreObjetoDe(json{{"nombre", "Año 1.pdf"}, {"safe_name", "viejo.pdf"}}),
              u"viejo.pdf"_s);
    // With neither key present the result is the same fallback as for an empty name, not an empty
    // path segment.
    EXPECT_EQ(AlmacenArchivos::nombreObjetoDe(json{{"id", 3}}), u"archivo"_s);
}

// One raw permissions row as JSON and the rights it must produce; the JSON types of the values are
// what varies between rows.
struct CasoPermiso
{
    const char* caso;
    json fila;
    PermisosCarpeta esperado;
};

class MapaPermisosTabla : public ::testing::TestWithParam<CasoPermiso>
{
};

TEST_P(MapaPermisosTabla, SoloCuentaElBooleanoVerdadero)
{
    const CasoPermiso& c = GetParam();
    const MapaPermisos mapa = AlmacenArchivos::mapaPermisos(json::array({c.fila}));
    // Must stop the test here, because the next lines dereference begin(), which is not valid on
    // an empty map.
    ASSERT_EQ(mapa.size(), 1);
    // The key is text whether the row carries "7" or the number 7, so lookups need a single form.
    EXPECT_EQ(mapa.begin().key(), u"7"_s);
    EXPECT_EQ(mapa.begin().value(), c.esperado);
}

// The text "true" and the number 1 must give no rights: any conversion by truthiness would open
// folders. A null and a missing key count the same as false.
INSTANTIATE_TEST_SUITE_P(
    Tabla, MapaPermisosTabla,
    ::testing::Values(
        CasoPermiso{"Booleanos",
                    {{"carpeta_id", "7"}, {"puede_ver", true}, {"puede_editar", true}, {"es_override", true}},
                    {true, true, true}},
        CasoPermiso{"TextoTrue",
                    {{"carpeta_id", "7"}, {"puede_ver", "true"}, {"puede_editar", "true"}},
                    {false, false, false}},
        CasoPermiso{"NumeroUno",
                    {{"carpeta_id", "7"}, {"puede_ver", 1}, {"puede_editar", 1}, {"es_override", 1}},
                    {false, false, false}},
        CasoPermiso{"NulosYFaltas", {{"carpeta_id", "7"}, {"puede_ver", nullptr}}, {false, false, false}},
        CasoPermiso{"IdNumerico",
                    {{"carpeta_id", 7}, {"puede_ver", true}, {"puede_editar", false}},
                    {true, false, false}}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST(MapaPermisos, RespuestaVaciaONulaNoDejaVerNada)
{
    // An empty list and a null JSON value both yield an empty map, so a response without rows
    // grants nothing.
    EXPECT_TRUE(AlmacenArchivos::mapaPermisos(json::array()).isEmpty());
    EXPECT_TRUE(AlmacenArchivos::mapaPermisos(json()).isEmpty());
    // El registro que viaja con una carpeta: una clave que falta es falso.
    EXPECT_EQ(PermisosCarpeta::desdeRegistro(json{{"ver", true}}), (PermisosCarpeta{true, false, false}));
    // Writing back fills in every right: the absent es_override comes out as an explicit false.
    EXPECT_EQ(PermisosCarpeta::desdeRegistro(json{{"ver", true}, {"editar", true}}).aRegistro(),
              (json{{"ver", true}, {"editar", true}, {"es_override", false}}));
}

TEST(HoraCliente, LocalSinZonaConMilisegundosYMicrosegundosSiHay)
{
    // Built in local time, so the expected text holds in whatever zone the machine runs.
    const QDateTime t(QDate(2025, 3, 9), QTime(7, 5, 3, 42), Qt::LocalTime);
    EXPECT_EQ(AlmacenArchivos::textoHora(t), u"2025-03-09T07:05:03.042"_s);
    // The microseconds are padded to three digits after the milliseconds: 42 ms and 7 µs give
    // ".042007". Without padding, ".0427" would be another time.
    EXPECT_EQ(AlmacenArchivos::textoHora(t, 7), u"2025-03-09T07:05:03.042007"_s);
    // Zero microseconds leave the text at three decimals.
    EXPECT_EQ(AlmacenArchivos::textoHora(t, 0), u"2025-03-09T07:05:03.042"_s);
    // Un instante en UTC se escribe en la hora local del equipo.
    const QDateTime utc = t.toUTC();
    EXPECT_EQ(AlmacenArchivos::textoHora(utc), u"2025-03-09T07:05:03.042"_s);
}

TEST(EscalaImagen, NumeroOUno)
{
    EXPECT_DOUBLE_EQ(AlmacenArchivos::escalaImagen(json{{"imagen_scale", 1.5}}), 1.5);
    EXPECT_DOUBLE_EQ(AlmacenArchivos::escalaImagen(json{{"imagen_scale", 2}}), 2.0);
    // Text is not parsed as a number, so "1.5" falls back to 1, as null does; the integer 2 above
    // is accepted.
    EXPECT_DOUBLE_EQ(AlmacenArchivos::escalaImagen(json{{"imagen_scale", "1.5"}}), 1.0);
    EXPECT_DOUBLE_EQ(AlmacenArchivos::escalaImagen(json{{"imagen_scale", nullptr}}), 1.0);
}

// Where the pointer is and the top-left corner the menu must then take.
struct CasoMenu
{
    const char* caso;
    QPointF puntero;
    QPointF esquina;
};

class PosicionMenu : public ::testing::TestWithParam<CasoMenu>
{
};

// Un menú de 200 × 106 en una ventana de 800 × 600, abierto cerca de cada esquina y en el centro.
TEST_P(PosicionMenu, QuedaDentroDeLaVentana)
{
    // Each axis is settled on its own. When the menu does not fit after the pointer, it opens on
    // the other side of it: from (790, 590) the corner is 790 - 200 = 590 and 590 - 106 = 484.
    // Pushing it against the edge would give (600, 494) instead.
    const QSizeF menu(200, 106), ventana(800, 600);
    const QPointF e = PiezasArchivos::posicionMenu(GetParam().puntero, menu, ventana);
    EXPECT_EQ(e, GetParam().esquina);
    // Checks the whole rectangle, not just the corner compared above.
    EXPECT_TRUE(QRectF(QPointF(0, 0), ventana).contains(QRectF(e, menu)));
}

INSTANTIATE_TEST_SUITE_P(Tabla, PosicionMenu,
                         ::testing::Values(CasoMenu{"ArribaIzquierda", {5, 5}, {5, 5}},
                                           CasoMenu{"ArribaDerecha", {790, 5}, {590, 5}},
                                           CasoMenu{"AbajoIzquierda", {5, 590}, {5, 484}},
                                           CasoMenu{"AbajoDerecha", {790, 590}, {590, 484}},
                                           CasoMenu{"Centro", {300, 200}, {300, 200}}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST(PosicionMenuVentanaPequena, NuncaFueraPorArribaNiPorLaIzquierda)
{
    // Here the menu is larger than the window. Opening to the other side would give 50 - 200 =
    // -150 and 40 - 106 = -66, so both stop at 0 and the overflow falls to the right and below.
    const QPointF e = PiezasArchivos::posicionMenu({50, 40}, {200, 106}, {120, 80});
    EXPECT_EQ(e, QPointF(0, 0));
}

} // namespace RegistrosArchivosPrueba
