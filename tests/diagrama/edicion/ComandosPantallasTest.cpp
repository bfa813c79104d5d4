// Los comandos de pantallas como tabla: qué pantallas quedan y con qué nombres, cuál pasa a ser la actual
// y la inicial, cuándo se vacía la selección y cuándo el comando no hace nada.

#include "Diagrama/Edicion/ComandosPantallas.h"
#include "ApoyoEdicion.h"

#include "NombreCaso.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ComandosPantallasTestInterno {

// Tres pantallas (la segunda es la actual y la inicial), con "A" seleccionado en ella.
EstadoEdicion tres()
{
    // The third screen is already called "Pantalla 4", so adding a fourth one runs into a taken
    // name and has to come out as "Pantalla 4 2".
    const Diagrama d =
        leer(R"({"version":1,"pantallaInicialId":"p2","pantallas":[)" + pantalla("p1", "Uno") + "," +
             pantalla("p2", "Dos", texto("A", 0, 0)) + "," + pantalla("p3", "Pantalla 4") + "]}");
    // "A" starts out selected so that a command that empties the selection can be told apart from
    // one that leaves it alone.
    return estadoDe(d, u"p2"_s, {u"A"_s});
}

// Rows fill the fields in this order and may stop early. With only a name and a command, a row
// expects nothing to happen, because the list of names stays empty.
struct CasoPantallas
{
    std::string nombre;
    // Takes the state alone, so commands that need ids or positions are wrapped in a lambda that
    // fixes them, while `anadirPantalla` goes in as it is.
    std::function<ResultadoEdicion(const EstadoEdicion&)> comando;
    // Vacío: el comando no hace nada.
    QStringList nombres;
    // La actual tras el comando (`p2` si no cambia) y la inicial.
    bool cambiaActual = false;
    QString inicial = u"p2"_s;
};

} // namespace ComandosPantallasTestInterno

using ComandosPantallasTestInterno::CasoPantallas;

class ComandosPantallas : public PruebaEditor, public testing::WithParamInterface<CasoPantallas>
{
};

// Runs one row against a fresh `tres()`. The names are compared as an ordered list, so they check
// position as well as presence.
TEST_P(ComandosPantallas, Resultado)
{
    const CasoPantallas& caso = GetParam();
    // Kept in a local because its diagram is compared again at the end, after the command has run.
    const EstadoEdicion estado = ComandosPantallasTestInterno::tres();
    const ResultadoEdicion r = caso.comando(estado);
    // Has to return here: an empty result carries no diagram for the checks below to dereference.
    if (caso.nombres.isEmpty()) {
        EXPECT_TRUE(r.vacio());
        return;
    }
    // Stops the test if there is no diagram, since the next lines dereference it.
    ASSERT_TRUE(r.diagrama);
    EXPECT_EQ(nombres(*r.diagrama), caso.nombres);
    EXPECT_EQ(r.diagrama->pantallaInicialId(), caso.inicial);
    // La pantalla actual cambia justo cuando la selección se vacía, y la nueva existe.
    EXPECT_EQ(r.pantallaId.has_value(), caso.cambiaActual);
    // An absent selection means "leave it as it was", which is not the same as a present but empty
    // one.
    EXPECT_EQ(r.seleccion.has_value(), caso.cambiaActual);
    if (caso.cambiaActual) {
        // Looked up in the resulting diagram, because an added, duplicated or inserted screen does
        // not exist in the starting one.
        EXPECT_TRUE(r.diagrama->pantalla(*r.pantallaId));
        EXPECT_TRUE(r.seleccion->isEmpty());
    }
    // El estado de partida no cambia.
    EXPECT_EQ(nombres(*estado.diagrama), (QStringList{u"Uno"_s, u"Dos"_s, u"Pantalla 4"_s}));
}

// Positions are treated differently at each end of a move: from 0 to 9 in a list of three, "Uno"
// just lands last, but a source of 5 matches no screen and nothing changes. Deleting "p2" takes
// away both the current and the initial screen, so the initial one becomes "p1".
INSTANTIATE_TEST_SUITE_P(
    Tabla, ComandosPantallas,
    testing::Values(
        CasoPantallas{"anadirConNombreLibre",
                      Edicion::anadirPantalla,
                      {u"Uno"_s, u"Dos"_s, u"Pantalla 4"_s, u"Pantalla 4 2"_s},
                      true},
        CasoPantallas{"borrarLaActualEInicial",
                      [](const EstadoEdicion& e) { return Edicion::borrarPantalla(e, u"p2"_s); },
                      {u"Uno"_s, u"Pantalla 4"_s},
                      true,
                      u"p1"_s},
        CasoPantallas{"borrarOtraNoTocaLaActual",
                      [](const EstadoEdicion& e) { return Edicion::borrarPantalla(e, u"p3"_s); },
                      {u"Uno"_s, u"Dos"_s}},
        CasoPantallas{"borrarUnaQueNoExiste",
                      [](const EstadoEdicion& e) { return Edicion::borrarPantalla(e, u"zz"_s); }},
        CasoPantallas{"duplicarDetrasDelOriginal",
                      [](const EstadoEdicion& e) { return Edicion::duplicarPantalla(e, u"p1"_s); },
                      {u"Uno"_s, u"Uno (copia)"_s, u"Dos"_s, u"Pantalla 4"_s},
                      true},
        CasoPantallas{
            "renombrarSinEspacios",
            [](const EstadoEdicion& e) { return Edicion::renombrarPantalla(e, u"p1"_s, u"  Sala "_s); },
            {u"Sala"_s, u"Dos"_s, u"Pantalla 4"_s}},
        CasoPantallas{
            "renombrarEnBlanco",
            [](const EstadoEdicion& e) { return Edicion::renombrarPantalla(e, u"p1"_s, u"   "_s); }},
        CasoPantallas{"reordenarMasAllaDelFinal",
                      [](const EstadoEdicion& e) { return Edicion::reordenarPantallas(e, 0, 9); },
                      {u"Dos"_s, u"Pantalla 4"_s, u"Uno"_s}},
        CasoPantallas{"reordenarFueraDeLaLista",
                      [](const EstadoEdicion& e) { return Edicion::reordenarPantallas(e, 5, 0); }},
        CasoPantallas{"marcarInicial",
                      [](const EstadoEdicion& e) { return Edicion::marcarInicial(e, u"p3"_s); },
                      {u"Uno"_s, u"Dos"_s, u"Pantalla 4"_s},
                      false,
                      u"p3"_s},
        CasoPantallas{"marcarLaQueYaEsInicial",
                      [](const EstadoEdicion& e) { return Edicion::marcarInicial(e, u"p2"_s); }},
        CasoPantallas{"insertarDetrasDeLaActual",
                      [](const EstadoEdicion& e) {
                          // Inserts a copy of "Uno" under the requested name "Dos". That name is
                          // taken, so it becomes "Dos 2", and it goes right after "p2", ahead of
                          // "Pantalla 4".
                          return Edicion::insertarPantallas(e, {e.diagrama->pantallas()[0]}, {u"Dos"_s});
                      },
                      {u"Uno"_s, u"Dos"_s, u"Dos 2"_s, u"Pantalla 4"_s},
                      true},
        CasoPantallas{"insertarNada",
                      [](const EstadoEdicion& e) { return Edicion::insertarPantallas(e, {}); }},
        CasoPantallas{"transicionIgual",
                      [](const EstadoEdicion& e) {
                          // Hands back the transition the diagram already has, so there is no
                          // change to record.
                          return Edicion::cambiarTransicion(e, e.diagrama->transicion(), std::nullopt);
                      }}),
    NombreCaso());

TEST_F(PruebaEditor, InsertarPantallasConservaLosAjenosYaApuntados)
{
    const Diagrama d =
        leer(documento(pantalla("p1", "P"), R"(,"controlesAjenos":{"eq":{"cloud":"propio"}})"));
    // The incoming entries hold one key the diagram already has, "eq", with a different cloud, and
    // one it lacks, "nuevo". The inserted screen is the diagram's own, which makes its id clash
    // too.
    const ResultadoEdicion r = Edicion::insertarPantallas(
        estadoDe(d), d.pantallas(), {}, {},
        {{u"eq"_s, ControlAjeno(u"otra"_s, 1, u"X"_s)}, {u"nuevo"_s, ControlAjeno(u"nube"_s, 7, u"Y"_s)}});
    ASSERT_TRUE(r.diagrama);
    // One entry was there and two come in, but "eq" is shared, so two remain rather than three.
    ASSERT_EQ(r.diagrama->controlesAjenos().size(), 2);
    // The existing entry wins; had the incoming one replaced it, this would read "otra".
    EXPECT_EQ(r.diagrama->controlAjeno(u"eq"_s)->cloud(), u"propio"_s);
    EXPECT_EQ(r.diagrama->controlAjeno(u"nuevo"_s)->cloud(), u"nube"_s);
    // La copia entra con ids nuevos y sus elementos también.
    EXPECT_NE(*r.pantallaId, u"p1"_s);
}
