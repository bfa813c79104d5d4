// JSON de iconos, formato 1: ida y vuelta de un fichero de referencia con el texto canónico byte a
// byte y la tabla de la lectura tolerante, con los casos en que la definición no se puede leer.

#include "Diagrama/Iconos/JsonIcono.h"

#include <QFile>

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace JsonIconoTest {

// Reads one file from the icons folder of the test data as raw bytes. VELMORA_DIR_DATOS_PRUEBA has
// to be a string literal, because it is joined to "/iconos/" at compile time.
QByteArray leerDatos(const char* nombre)
{
    QFile f(QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/iconos/") + QString::fromUtf8(nombre));
    // EXPECT records the failure but does not stop the function, so with a file that won't open
    // the caller goes on with an empty array and fails again further down.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return f.readAll();
}

// Texto canónico de una definición leída, "nada" o "error".
std::string leerYEscribir(const std::string& texto)
{
    // The third argument turns exceptions off: malformed JSON gives a discarded value instead of
    // throwing. The ordered_json alias keeps keys in insertion order, which a byte comparison of
    // the output depends on.
    const auto entrada = json::parse(texto, nullptr, false);
    // Guards the test's own data. Every input in the table must be valid JSON, so that "error" and
    // "nada" come from iconoDeJson and not from the parser.
    EXPECT_FALSE(entrada.is_discarded()) << texto;
    const auto leida = iconoDeJson(entrada);
    // Two different refusals: a result that is not ok is "error", while an ok result with no value
    // inside is "nada". The check for ok comes first, and the value is dereferenced only after
    // both.
    if (!leida.ok())
        return "error";
    if (!leida.valor())
        return "nada";
    // dump() without arguments writes compact text, with no spaces or final newline, so the
    // expected strings must be written the same way.
    return iconoAJson(*leida.valor()).dump();
}

TEST(JsonIcono, ReferenciaIdaYVueltaByteAByte)
{
    const auto entrada = leerDatos("definicion.json");
    // trimmed() drops the newline a text file may end with, which dump() never writes.
    const auto canonica = leerDatos("definicion.canonica.json").trimmed().toStdString();
    EXPECT_EQ(leerYEscribir(entrada.toStdString()), canonica);
    // El texto canónico es un punto fijo del lector y el escritor.
    EXPECT_EQ(leerYEscribir(canonica), canonica);
}

TEST(JsonIcono, LaReferenciaLeidaTieneSusPartes)
{
    // Unlike in leerYEscribir, parse keeps its exceptions here, so an unreadable reference file
    // ends the test at this point.
    const auto leida = iconoDeJson(json::parse(leerDatos("definicion.json").toStdString()));
    // ASSERT and not EXPECT, since the next line dereferences the value.
    ASSERT_TRUE(leida.ok() && leida.valor());
    const DefinicionIcono& d = *leida.valor();
    EXPECT_EQ(d.id(), u"bomba_prueba"_s);
    EXPECT_EQ(d.grupo(), u"Equipos"_s);
    EXPECT_EQ(d.tinta(), 0xFF2B2F36u);
    ASSERT_EQ(d.puertos().size(), 2);
    EXPECT_EQ(d.puertos()[1].ancho, 14);
    ASSERT_EQ(d.variantes().size(), 3);
    const auto& marcha = d.variantes()[1];
    EXPECT_TRUE(marcha.activa);
    EXPECT_TRUE(marcha.animada());
    EXPECT_FALSE(d.variantes()[0].animada());
    // La tercera solo anima dentro de un grupo invisible: no cuenta como animada.
    EXPECT_FALSE(d.variantes()[2].animada());
    ASSERT_EQ(marcha.capas.size(), 3);
    // The cast checks nothing at run time; the ASSERT on the type that follows ends the test
    // before any group field is read from another kind of layer.
    const auto& grupo = static_cast<const GrupoIcono&>(*marcha.capas[2]);
    ASSERT_EQ(grupo.tipo(), CapaIcono::Tipo::grupo);
    EXPECT_EQ(grupo.anims.first().tipo, TipoAnimIcono::girarPausado);
    EXPECT_DOUBLE_EQ(grupo.anims.first().pausa, 0.4);
    ASSERT_TRUE(grupo.recorte);
}

// One row of the table: the JSON text given to the reader and the exact string leerYEscribir must
// return for it.
struct CasoLectura
{
    const char* nombre;
    std::string entrada;
    std::string salida; // texto canónico, "nada" o "error"
};

// GoogleTest finds this function by argument lookup, so it must stay in the namespace of
// CasoLectura. Without it, a failure would show the parameter as a dump of bytes.
void PrintTo(const CasoLectura& c, std::ostream* os)
{
    *os << c.nombre;
}

class LecturaTolerante : public ::testing::TestWithParam<CasoLectura>
{
};

TEST_P(LecturaTolerante, DaLoQueDiceLaTabla)
{
    // One string comparison covers the three outcomes, because canonical text starts with a brace
    // and cannot be mistaken for "nada" or "error".
    EXPECT_EQ(leerYEscribir(GetParam().entrada), GetParam().salida);
}

// Definición mínima con una variante que lleva `capas`.
std::string conCapas(const std::string& capas)
{
    // `capas` is pasted as is between the brackets, so it may be empty or hold several layers
    // separated by commas. Format and names are left out on purpose of the input: the reader has
    // to fill them in.
    return R"({"id":"x","variantes":[{"id":"a","capas":[)" + capas + "]}]}";
}

// The counterpart of conCapas on the output side: format 1 is written and each missing name takes
// the id, "x" for the definition and "a" for the variant.
std::string canonicaConCapas(const std::string& capas)
{
    return R"({"formato":1,"id":"x","nombre":"x","variantes":[{"id":"a","nombre":"a","capas":[)" + capas +
           "]}]}";
}

// Also the expected result when every layer of the input is discarded: the variant survives with
// an empty list.
const std::string minima = canonicaConCapas("");

// Unusable pieces are mostly dropped or replaced, but a malformed path, even in nested groups, or
// a text in "formato" or "peso" gives "error". Signed colours become unsigned: -16777216 +
// 4294967296 = 4278190080. Decimals are truncated, 255.9 to 255. A port without a usable fifth
// number gets 10, and one with fewer than four is dropped. Opacity 3 is limited to 1 and, being
// the default, not written; -1 becomes 0 and is. Period 0 with pause 1 comes out as 0.05 and 0.95,
// and a "golpe" of 900 as 600.
INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaTolerante,
    ::testing::Values(
        CasoLectura{"sin_formato", conCapas(""), minima},
        CasoLectura{"formato_1_9_se_trunca", R"({"formato":1.9,"id":"x","variantes":[{"id":"a"}]})", minima},
        CasoLectura{"formato_nulo", R"({"formato":null,"id":"x","variantes":[{"id":"a"}]})", minima},
        CasoLectura{"formato_2", R"({"formato":2,"id":"x","variantes":[{"id":"a"}]})", "nada"},
        CasoLectura{"formato_texto", R"({"formato":"1","id":"x","variantes":[{"id":"a"}]})", "error"},
        CasoLectura{"no_es_objeto", R"([1,2])", "nada"},
        CasoLectura{"sin_id", R"({"variantes":[{"id":"a"}]})", "nada"},
        CasoLectura{"id_numerico", R"({"id":7,"variantes":[{"id":"a"}]})", "nada"},
        CasoLectura{"sin_variantes_legibles", R"({"id":"x","variantes":[{"nombre":"a"},3,{"id":5}]})",
                    "nada"},
        CasoLectura{"variantes_no_lista", R"({"id":"x","variantes":{"id":"a"}})", "nada"},
        CasoLectura{"nombres_que_no_son_texto",
                    R"({"id":"x","nombre":3,"variantes":[{"id":"a","nombre":null},{"nombre":"b"}]})", minima},
        CasoLectura{
            "grupo_vacio_y_tinta_con_signo",
            R"({"id":"x","grupo":"","tinta":-16777216,"variantes":[{"id":"a"}]})",
            R"({"formato":1,"id":"x","nombre":"x","tinta":4278190080,"variantes":[{"id":"a","nombre":"a","capas":[]}]})"},
        CasoLectura{
            "puertos",
            R"({"id":"x","puertos":[[10,20,1,0],[10,20,1],[10,"a",1,0,5],[10,20,1,0,"x"],[1.5,2,0,-1,7],"p"],"variantes":[{"id":"a"}]})",
            R"({"formato":1,"id":"x","nombre":"x","puertos":[[10,20,1,0,10],[10,20,1,0,10],[1.5,2,0,-1,7]],"variantes":[{"id":"a","nombre":"a","capas":[]}]})"},
        CasoLectura{
            "numeros_de_variante",
            R"({"id":"x","variantes":[{"id":"a","valor":1.5,"minimo":0,"maximo":"10","activa":"true"},{"id":"b","valor":2.0,"activa":true}]})",
            R"({"formato":1,"id":"x","nombre":"x","variantes":[{"id":"a","nombre":"a","valor":1.5,"minimo":0,"capas":[]},{"id":"b","nombre":"b","valor":2,"activa":true,"capas":[]}]})"},
        CasoLectura{"forma_sin_d_se_quita", conCapas(R"({"t":"forma","relleno":1})"), minima},
        CasoLectura{"clase_de_capa_desconocida", conCapas(R"({"t":"otra","d":"M0 0"},7,{"d":"M0 0"})"),
                    minima},
        CasoLectura{"d_mal_formado", conCapas(R"({"t":"forma","d":"M0 0 L"})"), "error"},
        CasoLectura{"recorte_mal_formado", conCapas(R"({"t":"grupo","hijos":[],"recorte":"M 10"})"), "error"},
        CasoLectura{"error_dentro_de_un_grupo",
                    conCapas(R"({"t":"grupo","hijos":[{"t":"grupo","hijos":[{"t":"forma","d":"Q1"}]}]})"),
                    "error"},
        CasoLectura{"forma_por_defecto",
                    conCapas(R"({"t":"forma","d":"M0,0 l10,0","grosor":0,"redondo":null})"),
                    canonicaConCapas(R"({"t":"forma","d":"M0 0L10 0"})")},
        CasoLectura{
            "forma_listas_y_colores",
            conCapas(
                R"({"t":"forma","d":"M0 0","relleno":"rojo","degradado":[4294901760,"x",-1],"trazo":255.9,"grosor":2.5,"redondo":false,"guiones":[4,"x",2]})"),
            canonicaConCapas(
                R"({"t":"forma","d":"M0 0","degradado":[4294901760,4294967295],"trazo":255,"grosor":2.5,"redondo":false,"guiones":[4,2]})")},
        CasoLectura{"listas_vacias_son_nada",
                    conCapas(R"({"t":"forma","d":"M0 0","degradado":["x"],"guiones":[]})"),
                    canonicaConCapas(R"({"t":"forma","d":"M0 0"})")},
        CasoLectura{"texto_por_defecto", conCapas(R"({"t":"texto"})"),
                    canonicaConCapas(R"({"t":"texto","texto":"","x":50,"y":50,"tamano":20})")},
        CasoLectura{"peso_850_es_800", conCapas(R"({"t":"texto","texto":"A","peso":850,"color":4294967295})"),
                    canonicaConCapas(R"({"t":"texto","texto":"A","x":50,"y":50,"tamano":20})")},
        CasoLectura{
            "peso_300", conCapas(R"({"t":"texto","texto":"A","peso":300.7,"color":0,"espaciado":1})"),
            canonicaConCapas(
                R"({"t":"texto","texto":"A","x":50,"y":50,"tamano":20,"color":0,"peso":300,"espaciado":1})")},
        CasoLectura{"peso_texto", conCapas(R"({"t":"texto","peso":"negrita"})"), "error"},
        CasoLectura{
            "opacidad_acotada", conCapas(R"({"t":"texto","opacidad":3},{"t":"texto","opacidad":-1})"),
            canonicaConCapas(
                R"({"t":"texto","texto":"","x":50,"y":50,"tamano":20},{"t":"texto","texto":"","x":50,"y":50,"tamano":20,"opacidad":0})")},
        CasoLectura{
            "grupo_por_defecto",
            conCapas(R"({"t":"grupo","pivote":[50],"desplazado":[1,"a"],"escala":1,"girado":0,"recorte":5})"),
            canonicaConCapas(R"({"t":"grupo","hijos":[],"desplazado":[1,0]})")},
        CasoLectura{
            "animaciones",
            conCapas(
                R"({"t":"texto","anims":[{"tipo":"girar","periodo":0,"pausa":1},{"tipo":"Girar"},{"tipo":"golpe","periodo":900,"pausa":-1,"desvanecer":1,"pivote":[1,2,3]},5,{"tipo":"deslizar","dx":3,"dy":-2,"desvanecer":true,"retraso":0.5,"cantidad":1}]})"),
            canonicaConCapas(
                R"({"t":"texto","texto":"","x":50,"y":50,"tamano":20,"anims":[{"tipo":"girar","periodo":0.05,"pausa":0.95},{"tipo":"golpe","periodo":600},{"tipo":"deslizar","retraso":0.5,"cantidad":1,"dx":3,"dy":-2,"desvanecer":true}]})")}),
    NombreCaso());

} // namespace JsonIconoTest
