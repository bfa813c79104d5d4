// Parte común de los elementos: lectura tolerante, escritura escasa y operaciones de copia.

#include "Diagrama/Documento/ElementoDesconocido.h"
#include "UtilDiagrama.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Written frame when the input gives none of its fields. The defaults apply field by field, so
// {"ancho":"a","x":3} keeps x as 3.0 and only the width falls back to 200.0. The comparisons are
// on dumped text, so the ".0" matters: 200 would not match.
const std::string M0 = R"("marco":{"x":0.0,"y":0.0,"ancho":200.0,"alto":100.0,"rotacion":0.0})";
// Written box when the input has no "caja". It has no "relleno" because the fill is written only
// when the element has one; cases with a fill spell out the whole box.
const std::string C0 =
    R"("caja":{"bordeColor":4288585374,"bordeAncho":0.0,"radio":0.0,"sombra":0.0,"opacidad":1.0,"padding":0.0})";

// One reading case. The input may be incomplete or wrong, but the expected output is compared as
// exact text, so key order and the form of each number count. GoogleTest uses the name as the test
// suffix, so it must be unique within the suite and hold only letters, digits or underscores.
struct CasoElemento
{
    std::string nombre;
    std::string entrada;
    std::string escrita;
};

class LecturaElemento : public ::testing::TestWithParam<CasoElemento>
{
};

// Leer y volver a escribir da la forma esperada; leer lo escrito da lo mismo otra vez.
TEST_P(LecturaElemento, LeeYEscribe)
{
    const auto& caso = GetParam();
    const auto elemento = ElementoDiagrama::desdeJson(UtilDiagrama::json(caso.entrada));
    const std::string escrita = elemento->aJson().dump();
    EXPECT_EQ(escrita, caso.escrita);
    // The written form must be a fixed point: clamped, defaulted or dropped values may not change
    // again on a second read.
    EXPECT_EQ(ElementoDiagrama::desdeJson(UtilDiagrama::json(escrita))->aJson().dump(), escrita);
}

// Wrong types and values out of range go different ways: a width of "a" takes the default 200.0,
// while a height of -5 is clamped to 1.0, a delay of 25000 to 10000 and an opacity of 1.7 to 1.0.
// A slot of 2.9 is truncated to 2, and container and slot are written only as a pair. Colours keep
// their low 32 bits: 8589934847 is 2 * 2^32 + 255 and gives 255, and -1 gives 4294967295. A state
// without a source is kept, but its text value "3" becomes 0 and the entry 7 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaElemento,
    ::testing::Values(
        CasoElemento{
            "MarcoMinimo", R"({"id":"e","tipo":"zz","marco":{"ancho":0,"alto":-5}})",
            R"({"id":"e","tipo":"zz","marco":{"x":0.0,"y":0.0,"ancho":1.0,"alto":1.0,"rotacion":0.0},)" + C0 +
                "}"},
        CasoElemento{
            "MarcoDeTipoErroneo", R"({"id":"e","tipo":"zz","marco":{"ancho":"a","x":3}})",
            R"({"id":"e","tipo":"zz","marco":{"x":3.0,"y":0.0,"ancho":200.0,"alto":100.0,"rotacion":0.0},)" +
                C0 + "}"},
        CasoElemento{"HuecoTruncado", R"({"id":"e","tipo":"zz","contenedor":"c","hueco":2.9})",
                     R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 + R"(,"contenedor":"c","hueco":2})"},
        CasoElemento{"ContenedorSinHueco", R"({"id":"e","tipo":"zz","contenedor":"c"})",
                     R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 + "}"},
        CasoElemento{"HuecoSinContenedor", R"({"id":"e","tipo":"zz","hueco":3})",
                     R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 + "}"},
        CasoElemento{"DesconocidoConClaveExtra", R"({"x":1,"tipo":"raro","id":"e","marco":{}})",
                     R"({"id":"e","tipo":"raro",)" + M0 + "," + C0 + R"(,"x":1})"},
        CasoElemento{"SinTipo", R"({"id":"e","marco":{}})",
                     R"({"id":"e","tipo":"desconocido",)" + M0 + "," + C0 + "}"},
        CasoElemento{"IdVacioSeMantiene", R"({"id":"","tipo":"zz"})",
                     R"({"id":"","tipo":"zz",)" + M0 + "," + C0 + "}"},
        CasoElemento{
            "AnimacionEntradaAcotada",
            R"({"id":"e","tipo":"zz","animEntrada":{"tipo":"zoom","rebote":3,"retrasoMs":25000},"animSalida":{"tipo":"Zoom"}})",
            R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 +
                R"(,"animEntrada":{"tipo":"zoom","velocidad":"normal","rebote":1.0,"retrasoMs":10000},"animSalida":{"tipo":"fundido","velocidad":"normal"}})"},
        CasoElemento{"AnimacionNoObjeto",
                     R"({"id":"e","tipo":"zz","animEntrada":true,"animContinua":{"tipo":"nada"}})",
                     R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 + "}"},
        CasoElemento{
            "AnimacionContinuaPorDefecto",
            R"({"id":"e","tipo":"zz","animContinua":{"tipo":"latir","intensidad":7,"color":-1}})",
            R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 +
                R"(,"animContinua":{"tipo":"latir","velocidad":"normal","intensidad":1.0,"desfase":0.0,"color":4294967295}})"},
        CasoElemento{
            "CajaCompleta",
            R"({"id":"e","tipo":"zz","caja":{"relleno":4294901760.9,"bordeColor":"x","opacidad":1.7,"padding":4}})",
            R"({"id":"e","tipo":"zz",)" + M0 +
                R"(,"caja":{"relleno":4294901760,"bordeColor":4288585374,"bordeAncho":0.0,"radio":0.0,"sombra":0.0,"opacidad":1.0,"padding":4.0}})"},
        CasoElemento{
            "ColorDeMasDe32Bits", R"({"id":"e","tipo":"zz","caja":{"relleno":8589934847}})",
            R"({"id":"e","tipo":"zz",)" + M0 +
                R"(,"caja":{"relleno":255,"bordeColor":4288585374,"bordeAncho":0.0,"radio":0.0,"sombra":0.0,"opacidad":1.0,"padding":0.0}})"},
        CasoElemento{"BloqueoYCapaYGrupo",
                     R"({"id":"e","tipo":"zz","bloqueado":"si","nombreCapa":"Capa","grupo":""})",
                     R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 + R"(,"nombreCapa":"Capa"})"},
        CasoElemento{"Bloqueado", R"({"id":"e","tipo":"zz","bloqueado":true,"grupo":"g1"})",
                     R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 + R"(,"bloqueado":true,"grupo":"g1"})"},
        CasoElemento{
            "EstadoSinFuente", R"({"id":"e","tipo":"zz","estados":[{"operador":"mayor","valor":"3"},7]})",
            R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 + R"(,"estados":[{"operador":"mayor","valor":0}]})"},
        CasoElemento{
            "EstadoCompleto",
            R"({"id":"e","tipo":"zz","estados":[{"fuente":{"calculadoId":"k"},"operador":"entre","valor":3,"valor2":3.5,"ocultar":true,"parpadear":true,"colorTexto":1,"relleno":2,"bordeColor":3,"opacidad":1.7,"texto":"T","animacion":{"tipo":"brillo","velocidad":"rapida"}}]})",
            R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 +
                R"(,"estados":[{"fuente":{"calculadoId":"k","nombre":""},"operador":"entre","valor":3,"valor2":3.5,"ocultar":true,"parpadear":true,"colorTexto":1,"relleno":2,"bordeColor":3,"opacidad":1.0,"texto":"T","animacion":{"tipo":"brillo","velocidad":"rapida","intensidad":0.5,"desfase":0.0}}]})"},
        CasoElemento{"EstadoOpacidadTexto",
                     R"({"id":"e","tipo":"zz","estados":[{"opacidad":"x","valor":2.5}]})",
                     R"({"id":"e","tipo":"zz",)" + M0 + "," + C0 +
                         R"(,"estados":[{"operador":"igual","valor":2.5}]})"}),
    [](const auto& info) { return info.param.nombre; });

TEST(ElementoDesconocido, ConservaTipoYClavesYCambiaLoComun)
{
    const auto original = ElementoDiagrama::desdeJson(UtilDiagrama::json(
        R"({"id":"e","tipo":"icono","marco":{"x":1},"datos":{"a":[1,2.5,"x",null]},"z":false})"));
    // The kind falls back to unknown, yet the type name from the input survives, so writing the
    // element gives "icono" again and not "desconocido".
    EXPECT_EQ(original->clase(), TipoElemento::desconocido);
    EXPECT_EQ(original->tipo(), u"icono"_s);
    // Each operation returns another element, so the calls chain and every step starts from the
    // result of the one before.
    const auto movido = original->conMarco(Marco(10, 20, 30, 40, 5))->conGrupo(u"g"_s)->conBloqueo(true);
    EXPECT_EQ(
        movido->aJson().dump(),
        R"({"id":"e","tipo":"icono","marco":{"x":10.0,"y":20.0,"ancho":30.0,"alto":40.0,"rotacion":5.0},)" +
            C0 + R"(,"bloqueado":true,"grupo":"g","datos":{"a":[1,2.5,"x",null]},"z":false})");
    // Only the keys outside the common part come back here, with nested values, null and order
    // intact. In the full output they follow the common keys.
    EXPECT_EQ(movido->datosToJson().dump(), R"({"datos":{"a":[1,2.5,"x",null]},"z":false})");
    // El original no cambia.
    EXPECT_EQ(original->marco().x(), 1.0);
}

TEST(ElementoDiagrama, OperacionesDeCopia)
{
    // The element starts with a group, a slot and both animations, so each operation below can
    // show what it clears and what it leaves alone.
    const auto e = ElementoDiagrama::desdeJson(UtilDiagrama::json(
        R"({"id":"e","tipo":"zz","grupo":"g","contenedor":"c","hueco":1,"animEntrada":{"tipo":"abajo"},"animSalida":{"tipo":"zoom"}})"));
    // Container and slot change together: if either argument is missing, the copy ends up in no
    // slot, even though the source element was in slot 1 of "c".
    EXPECT_FALSE(e->enHueco(u"c2"_s, std::nullopt)->contenedor().has_value());
    EXPECT_FALSE(e->enHueco(std::nullopt, 4)->hueco().has_value());
    const auto enOtro = e->enHueco(u"c2"_s, 4);
    EXPECT_EQ(*enOtro->contenedor(), u"c2"_s);
    EXPECT_EQ(*enOtro->hueco(), 4);
    EXPECT_FALSE(e->conGrupo(std::nullopt)->grupo().has_value());
    EXPECT_TRUE(e->conNombreCapa(QString())->nombreCapa().isEmpty());

    // The two flags say whether the entry and the exit animation are replaced; the optional values
    // are what replaces them. Here the entry flag is false, so the "girar" passed for it is
    // ignored and "abajo" stays, while the exit is replaced by nothing and disappears.
    const auto sinEntrada =
        e->conAnimaciones(false, true, AnimacionElemento(TipoAnimacion::girar, VelocidadAnimacion::lenta));
    EXPECT_EQ(sinEntrada->animEntrada()->tipo(), TipoAnimacion::abajo);
    EXPECT_FALSE(sinEntrada->animSalida().has_value());
    // The fourth argument is the exit animation. With its flag set it takes the place of "zoom",
    // and the entry is again untouched.
    const auto conSalida = e->conAnimaciones(
        false, true, std::nullopt, AnimacionElemento(TipoAnimacion::girar, VelocidadAnimacion::lenta));
    EXPECT_EQ(conSalida->animSalida()->tipo(), TipoAnimacion::girar);
    EXPECT_EQ(conSalida->animEntrada()->tipo(), TipoAnimacion::abajo);
    // Both flags set and no values given: this is how both animations are removed.
    const auto sinNinguna = e->conAnimaciones(true, true);
    EXPECT_FALSE(sinNinguna->animEntrada().has_value());
    EXPECT_FALSE(sinNinguna->animSalida().has_value());

    // Two copies of the same element must get different ids, while group and slot are carried over
    // unchanged.
    const auto a = e->conIdNuevo();
    const auto b = e->conIdNuevo();
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(*a->grupo(), u"g"_s);
    EXPECT_EQ(*a->hueco(), 1);
}

TEST(AnimacionElemento, ReboteEfectivoYPeriodo)
{
    // The stored bounce of 0.8 counts only for some types: "revelar" and "fundido" report 0.0,
    // whereas "arriba" reports the 0.8 it was given.
    EXPECT_EQ(AnimacionElemento(TipoAnimacion::revelar, VelocidadAnimacion::normal, 0.8).reboteEfectivo(),
              0.0);
    EXPECT_EQ(AnimacionElemento(TipoAnimacion::fundido, VelocidadAnimacion::normal, 0.8).reboteEfectivo(),
              0.0);
    EXPECT_EQ(AnimacionElemento(TipoAnimacion::arriba, VelocidadAnimacion::normal, 0.8).reboteEfectivo(),
              0.8);
    // The period depends on both type and speed, in milliseconds. This line passes no speed and so
    // also pins the default one.
    EXPECT_EQ(AnimacionContinua(TipoAnimContinua::latir).periodoMs(), 1800);
    EXPECT_EQ(AnimacionContinua(TipoAnimContinua::girar, VelocidadAnimacion::lenta).periodoMs(), 8000);
    EXPECT_EQ(AnimacionContinua(TipoAnimContinua::brillo, VelocidadAnimacion::rapida).periodoMs(), 1260);
    EXPECT_EQ(AnimacionContinua(TipoAnimContinua::temblar, VelocidadAnimacion::normal).periodoMs(), 2520);
}

} // namespace
