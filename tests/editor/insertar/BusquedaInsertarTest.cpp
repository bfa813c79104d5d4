// Lo que decide qué herramientas muestra el menú de insertar: la regla de búsqueda normalizada, lo que
// casa, las secciones y su orden con Tab, la lista de recientes y las columnas de la cuadrícula.

#include "NombreCaso.h"

#include "Editor/Comun/NormalizarBusqueda.h"
#include "Editor/Insertar/HerramientaInsertar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace MenuInsertar;

namespace BusquedaInsertarTest {

using BusquedaEditor::_normalizar;

// One row of the table: a label for the case, the raw text and the exact folded text it must
// become.
struct CasoNormalizar
{
    const char* nombre;
    QString entrada;
    QString esperado;
};

class Normalizar : public testing::TestWithParam<CasoNormalizar>
{
};

// The whole string is compared, so a lost space or a dropped sign fails just as a surviving accent
// does.
TEST_P(Normalizar, PlegaMayusculasYDiacriticos)
{
    EXPECT_EQ(_normalizar(GetParam().entrada), GetParam().esperado);
}

// Folding can lengthen the text: "ß" becomes "ss" and "Æ" becomes "ae". Letters such as "ø" or "ł"
// have no Unicode decomposition, so stripping combining marks is not enough for them. Signs such
// as "°", "—" and "¿" must survive.
INSTANTIATE_TEST_SUITE_P(
    Casos, Normalizar,
    testing::Values(CasoNormalizar{"Acentos", u"Básicos ÁÉÍÓÚ àèìòù âêîôû äëïöü ãõ å"_s,
                                   u"basicos aeiou aeiou aeiou aeiou ao a"_s},
                    CasoNormalizar{"EñeYCedilla", u"Señal Calefacción Ç"_s, u"senal calefaccion c"_s},
                    CasoNormalizar{"LetrasQueNoSeDescomponen", u"Øster Æther Œuvre ø æ œ ß Łódź"_s,
                                   u"oster aether oeuvre o ae oe ss lodz"_s},
                    CasoNormalizar{"LigadurasDeCompatibilidad", u"ﬁltro ﬂujo"_s, u"filtro flujo"_s},
                    CasoNormalizar{"AnchoCompletoYCirculo", u"ＴＵＢＥＲÍＡ ⓐⒷⓒ"_s, u"tuberia abc"_s},
                    CasoNormalizar{"MarcasCombinantesSueltas", u"e\u0301 n\u0303 a\u036F"_s, u"e n a"_s},
                    CasoNormalizar{"LoDemasQueda", u"Δ 42 °C — ¿qué?"_s, u"δ 42 °c — ¿que?"_s}),
    NombreCaso());

// Una lista como la del editor, con una herramienta desactivada.
QList<HerramientaInsertar> herramientas()
{
    // Builds one tool from positional values, so each row below states only what differs from the
    // defaults.
    const auto h = [](QString nombre, QString descripcion, QString categoria, QStringList palabras = {},
                      bool activa = true) {
        HerramientaInsertar r;
        r.nombre = std::move(nombre);
        r.descripcion = std::move(descripcion);
        r.categoria = std::move(categoria);
        r.palabras = std::move(palabras);
        // A disabled tool is one whose action stays empty; there is no separate flag for it.
        if (activa)
            r.accion = [] {};
        return r;
    };
    // The tests expect positions in this list, so reordering it changes their numbers. The two
    // "Básicos" tools sit at 0 and 2, with another category between them, to show that results
    // keep list order.
    return {h(u"Texto"_s, u"Un rótulo libre"_s, u"Básicos"_s, {u"etiqueta"_s}),
            h(u"Parámetro"_s, u"Valor vivo de un equipo"_s, u"Datos en vivo"_s, {u"sonda"_s}),
            h(u"Imagen"_s, u"Foto o plano"_s, u"Básicos"_s),
            h(u"Estrella"_s, u"Figura de cinco puntas"_s, u"Formas"_s),
            h(u"Desde plantilla"_s, u"Reutiliza un grupo guardado"_s, u"Reutilizar"_s, {}, false)};
}

class BusquedaInsertar : public testing::Test
{
protected:
    // The recent list lives outside the fixture and outlasts a test, so it is emptied before and
    // after each one. Otherwise the order of the tests would change their results.
    void SetUp() override { olvidarRecientes(); }
    void TearDown() override { olvidarRecientes(); }
};

TEST_F(BusquedaInsertar, CasaEnNombreDescripcionCategoriaYPalabras)
{
    const auto lista = herramientas();
    // The section passed is "Formas", yet none of the matches expected below belongs to it: a
    // query that respected the section would find nothing.
    const auto visibles = [&](const QString& texto) {
        return _visibles(lista, _normalizar(texto), u"Formas"_s);
    };
    EXPECT_EQ(visibles(u"PARAMETRO"_s), (QList<int>{1}));
    EXPECT_EQ(visibles(u"rotulo"_s), (QList<int>{0}));
    // La categoría forma parte del texto: todas las de "Básicos", sin agrupar y sea cual sea la sección.
    EXPECT_EQ(visibles(u"basicos"_s), (QList<int>{0, 2}));
    EXPECT_EQ(visibles(u"sónda"_s), (QList<int>{1}));
    // Nombre, descripción, categoría y palabras van separados por espacios.
    EXPECT_EQ(visibles(u"vivo de"_s), (QList<int>{1}));
    // The description "Un rótulo libre" comes right before the category "Básicos", so this query
    // would match if the two were joined without a space.
    EXPECT_EQ(visibles(u"libreBásicos"_s), QList<int>{});
    EXPECT_EQ(visibles(u"zzz"_s), QList<int>{});
}

TEST_F(BusquedaInsertar, SinConsultaLaSeccionElige)
{
    const auto lista = herramientas();
    // The disabled tool at position 4 is listed as well.
    EXPECT_EQ(_visibles(lista, {}, seccionTodas), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(_visibles(lista, {}, u"Básicos"_s), (QList<int>{0, 2}));
    EXPECT_EQ(_visibles(lista, {}, seccionRecientes), QList<int>{});
    EXPECT_EQ(_categorias(lista),
              (QStringList{u"Básicos"_s, u"Datos en vivo"_s, u"Formas"_s, u"Reutilizar"_s}));
}

TEST_F(BusquedaInsertar, RecientesSinRepetirYSoloSeis)
{
    auto lista = herramientas();
    // Noting the same tool again moves it to the front instead of adding it twice: 1, 0, 1 leaves
    // Parámetro and then Texto.
    anotarReciente(lista[1]);
    anotarReciente(lista[0]);
    anotarReciente(lista[1]);
    EXPECT_EQ(_recientes(), (QStringList{u"Datos en vivo/Parámetro"_s, u"Básicos/Texto"_s}));
    // Un id que ya no tiene herramienta se salta.
    HerramientaInsertar vieja;
    vieja.categoria = u"Otra"_s;
    vieja.nombre = u"Quitada"_s;
    anotarReciente(vieja);
    // The order is that of use, not that of the list, hence 1 before 0.
    EXPECT_EQ(_visibles(lista, {}, seccionRecientes), (QList<int>{1, 0}));

    olvidarRecientes();
    // Seven entries go in and six remain, newest first; "Formas/0", the oldest, drops out.
    for (int i = 0; i < 7; ++i) {
        HerramientaInsertar h;
        h.categoria = u"Formas"_s;
        h.nombre = QString::number(i);
        anotarReciente(h);
    }
    EXPECT_EQ(_recientes(), (QStringList{u"Formas/6"_s, u"Formas/5"_s, u"Formas/4"_s, u"Formas/3"_s,
                                         u"Formas/2"_s, u"Formas/1"_s}));
}

TEST_F(BusquedaInsertar, TabRecorreLasSeccionesDandoLaVuelta)
{
    const auto lista = herramientas();
    EXPECT_EQ(ordenSecciones(lista),
              (QStringList{seccionTodas, u"Básicos"_s, u"Datos en vivo"_s, u"Formas"_s, u"Reutilizar"_s}));
    EXPECT_EQ(seccionVecina(lista, seccionTodas, true), u"Básicos"_s);
    EXPECT_EQ(seccionVecina(lista, u"Reutilizar"_s, true), seccionTodas);
    EXPECT_EQ(seccionVecina(lista, seccionTodas, false), u"Reutilizar"_s);
    // Una sección que no está (recientes con la lista vacía) cuenta como −1: Tab va a todas.
    EXPECT_EQ(seccionVecina(lista, seccionRecientes, true), seccionTodas);

    // One noted tool is enough for the recent section to appear, right after the one for all, and
    // both directions then pass through it.
    anotarReciente(lista[2]);
    EXPECT_EQ(ordenSecciones(lista), (QStringList{seccionTodas, seccionRecientes, u"Básicos"_s,
                                                  u"Datos en vivo"_s, u"Formas"_s, u"Reutilizar"_s}));
    EXPECT_EQ(seccionVecina(lista, seccionTodas, true), seccionRecientes);
    EXPECT_EQ(seccionVecina(lista, u"Básicos"_s, false), seccionRecientes);
}

TEST(ColumnasInsertar, SegunElAnchoDeLaCuadricula)
{
    // 820 de panel menos 210 de barra lateral: 610.
    EXPECT_EQ(columnasPara(610), 3);
    // Two margins of 16 and two gaps of 10 come off first: (610 - 32 - 20) / 3 = 186.
    EXPECT_DOUBLE_EQ(anchoTarjeta(610, 3), 186);
    EXPECT_EQ(columnasPara(400), 2);
    EXPECT_DOUBLE_EQ(anchoTarjeta(400, 2), 179);
    // At 342 two cards get (342 - 32 - 10) / 2 = 150 each; a tenth less and there is one column.
    EXPECT_EQ(columnasPara(342), 2);
    EXPECT_EQ(columnasPara(341.9), 1);
    EXPECT_DOUBLE_EQ(anchoTarjeta(300, columnasPara(300)), 268);
    // Even a width smaller than the margins gives one column, never zero.
    EXPECT_EQ(columnasPara(10), 1);
}

} // namespace BusquedaInsertarTest
