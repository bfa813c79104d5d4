// Los comandos de calculados y equipos ajenos: guardar sustituye o añade, borrar lo que no existe no hace
// nada, y apuntar un equipo ajeno no toma paso de deshacer.

#include "Diagrama/Edicion/ComandosValores.h"
#include "ApoyoEdicion.h"

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

TEST_F(PruebaEditor, CalculadosYAjenos)
{
    const Diagrama d =
        leer(documento(pantalla("p1", "P"), R"(,"calculados":[{"id":"c1","nombre":"Uno","expresion":"1"}])"
                                            R"(,"controlesAjenos":{"eq":{"cloud":"propio"}})"));
    const EstadoEdicion e = estadoDe(d);
    const ParametroCalculado otro = d.calculados().first();
    const ResultadoEdicion guardado = Edicion::guardarCalculado(e, otro);
    ASSERT_TRUE(guardado.diagrama);
    EXPECT_EQ(guardado.diagrama->calculados().size(), 1);
    EXPECT_TRUE(guardado.registrar);
    EXPECT_TRUE(Edicion::borrarCalculado(e, u"zz"_s).vacio());
    EXPECT_TRUE(Edicion::borrarCalculado(e, u"c1"_s).diagrama->calculados().isEmpty());
    // El mismo equipo ajeno no cambia nada; otro cambia el documento sin paso de deshacer.
    EXPECT_TRUE(Edicion::apuntarControlAjeno(e, u"eq"_s, ControlAjeno(u"propio"_s)).vacio());
    const ResultadoEdicion ajeno = Edicion::apuntarControlAjeno(e, u"eq"_s, ControlAjeno(u"nube"_s, 3));
    ASSERT_TRUE(ajeno.diagrama);
    EXPECT_FALSE(ajeno.registrar);
    EXPECT_EQ(ajeno.diagrama->controlAjeno(u"eq"_s)->cloud(), u"nube"_s);
    EXPECT_EQ(ajeno.diagrama->controlesAjenos().size(), 1);
}
