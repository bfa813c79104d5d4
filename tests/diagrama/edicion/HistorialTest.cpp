// Historial del controlador del editor: límite, agrupación por clave en el reloj del proyecto, gestos,
// rehacer, reparación de la pantalla actual, identidad de lo que no cambia y la marca de publicado.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "NombreCaso.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace HistorialTestInterno {

// Builds the document that the tests below edit: "p1" holds "a" at (0, 0) and "b" at (200, 0),
// while "p2" and "p3" hold one element each. Each test gives it to a controller, edits through
// Edicion or the controller, then undoes and redoes. The outcome is read from the step counts, the
// current screen and selection, and the pointer returned by diagrama(). Comparing that pointer
// checks that the very same snapshot came back, not merely an equal one.
Diagrama tresPantallas()
{
    return leer(documento(pantalla("p1", "Principal", texto("a", 0, 0) + "," + texto("b", 200, 0)) + "," +
                          pantalla("p2", "Sala", texto("c", 0, 0)) + "," +
                          pantalla("p3", "Patio", texto("d", 0, 0))));
}

} // namespace HistorialTestInterno

using Historial = PruebaEditor;

// The clock never advances here, yet the 101 edits stay separate steps because none passes a key.
// Step 101 pushes out the oldest snapshot (x = 0), so 100 undos stop at x = 1.
TEST_F(Historial, CienPasosComoMaximo)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    for (int i = 1; i <= 101; ++i)
        Edicion::actualizarElemento(c, u"a"_s, moverA(i, 0));
    EXPECT_EQ(c.pasosDeshacer(), 100);
    int deshechos = 0;
    while (c.puedeDeshacer()) {
        c.deshacer();
        ++deshechos;
    }
    EXPECT_EQ(deshechos, 100);
    // Lo de antes de la primera edición se perdió: queda la primera.
    EXPECT_EQ(buscar(c.pantalla(), u"a"_s)->marco().x(), 1.0);
    EXPECT_EQ(c.pasosRehacer(), 100);
    // With nothing left to undo, deshacer() must leave the current snapshot in place, so the
    // pointer stays the same.
    const auto antes = c.diagrama();
    c.deshacer();
    EXPECT_EQ(c.diagrama(), antes);
}

struct CasoAgrupar
{
    // Becomes the test's name through NombreCaso, so it has to be unique and made of letters,
    // digits or underscores.
    const char* nombre;
    // Milisegundos de cada edición desde el comienzo; negativa: edición sin clave en ese instante.
    std::vector<int> instantes;
    int pasos;
};

// Joins the editor fixture, which supplies the clock, with the table of cases.
class AgruparPorClave : public PruebaEditor, public testing::WithParamInterface<CasoAgrupar>
{
};

TEST_P(AgruparPorClave, PasosDeDeshacer)
{
    using namespace HistorialTestInterno;
    const CasoAgrupar& caso = GetParam();
    EditorDiagramaController c(tresPantallas());
    int actual = 0, x = 0;
    for (int t : caso.instantes) {
        // The sign is only a flag, so an edit at instant 0 always has a key.
        const bool sinClave = t < 0;
        t = std::abs(t);
        // Instants count from the start but the clock moves by differences: {0, 1000, 2000, 2900}
        // advances 0, 1000, 1000 and 900. The absolute values must therefore not decrease within a
        // case.
        reloj.avanzar(std::chrono::milliseconds(t - actual));
        actual = t;
        // Raising x each time makes every edit a real change; one that changed nothing would add
        // no step and spoil the count.
        Edicion::actualizarElemento(c, u"a"_s, moverA(++x, 0),
                                    sinClave ? std::nullopt : std::optional<QString>(u"marco_a"_s));
    }
    EXPECT_EQ(c.pasosDeshacer(), caso.pasos);
}

// The 1200 ms limit is exclusive and runs from the previous edit, not from the first of the run:
// 2900 ms in total still makes one step because no gap reaches 1200. In the last case the two
// keyed edits are 600 ms apart, but the one between them keeps them from joining, giving 3.
INSTANTIATE_TEST_SUITE_P(Editor, AgruparPorClave,
                         testing::Values(CasoAgrupar{"cuatroSeguidas", {0, 1000, 2000, 2900}, 1},
                                         CasoAgrupar{"pasadoElPlazo", {0, 1300}, 2},
                                         CasoAgrupar{"justoAntesDelPlazo", {0, 1199}, 1},
                                         CasoAgrupar{"justoEnElPlazo", {0, 1200}, 2},
                                         // Una edición sin clave en medio corta la racha.
                                         CasoAgrupar{"cortadaSinClave", {0, -300, 600}, 3}),
                         NombreCaso());

// All three renames happen at the same instant, so only the key can separate them: "a" makes one
// step and the two of "b" share another.
TEST_F(Historial, OtraClaveNoSeAgrupa)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    c.aplicar(Edicion::renombrarElemento(c.estado(), u"a"_s, u"Uno"_s));
    c.aplicar(Edicion::renombrarElemento(c.estado(), u"b"_s, u"Dos"_s));
    c.aplicar(Edicion::renombrarElemento(c.estado(), u"b"_s, u"Dos bis"_s));
    EXPECT_EQ(c.pasosDeshacer(), 2);
}

TEST_F(Historial, UnGestoEsUnPaso)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    const auto inicial = c.diagrama();
    // Starts listening before the gesture opens, so the count of 5 also shows that iniciarGesto()
    // itself announces nothing.
    QSignalSpy avisos(&c, &Notificador::cambiado);
    c.iniciarGesto();
    for (int i = 1; i <= 5; ++i) {
        // 2000 ms is beyond the grouping limit, and these edits have no key, so only the gesture
        // can hold them in one step.
        reloj.avanzar(std::chrono::milliseconds(2000));
        Edicion::actualizarElemento(c, u"a"_s, moverA(10 * i, 0), std::nullopt, false);
    }
    EXPECT_EQ(avisos.count(), 5);
    EXPECT_EQ(c.pasosDeshacer(), 1);
    EXPECT_EQ(buscar(c.pantalla(), u"a"_s)->marco().x(), 50.0);
    c.deshacer();
    EXPECT_EQ(c.diagrama(), inicial);
    EXPECT_FALSE(c.hayCambiosSinPublicar());
}

TEST_F(Historial, UnaEdicionNuevaBorraRehacer)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    Edicion::actualizarElemento(c, u"a"_s, moverA(5, 5));
    Edicion::actualizarElemento(c, u"a"_s, moverA(6, 6));
    c.deshacer();
    EXPECT_TRUE(c.puedeRehacer());
    // A redo followed by an undo must return to this same snapshot before the new edit discards
    // the redo branch.
    const auto tras = c.diagrama();
    c.rehacer();
    c.deshacer();
    EXPECT_EQ(c.diagrama(), tras);
    Edicion::actualizarElemento(c, u"b"_s, moverA(1, 1));
    EXPECT_FALSE(c.puedeRehacer());
    c.rehacer();
    EXPECT_EQ(buscar(c.pantalla(), u"b"_s)->marco().x(), 1.0);
}

TEST_F(Historial, DeshacerUnaPantallaNuevaVuelveALaPrimera)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    c.irAPantalla(u"p3"_s);
    c.aplicar(Edicion::anadirPantalla(c.estado()));
    const QString nueva = c.pantallaId();
    EXPECT_NE(nueva, u"p3"_s);
    c.anadirElemento(
        leer(documento(pantalla("x", "x", texto("n", 5, 5)))).pantallas().first().elementos().first());
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"n"_s});
    // The first undo removes "n" and the second the new screen. The current id then no longer
    // exists, so the first screen is chosen, not "p3", where the user was before. Redoing brings
    // the screen back without moving to it.
    c.deshacer();
    c.deshacer();
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
    EXPECT_TRUE(c.idsSeleccionados().isEmpty());
    c.rehacer();
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
}

TEST_F(Historial, DeshacerElBorradoDeLaActualNoCambiaLaActual)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    c.irAPantalla(u"p2"_s);
    c.aplicar(Edicion::borrarPantalla(c.estado(), u"p2"_s));
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
    // Moves to a screen that exists both before and after the undo, so nothing needs repairing and
    // "p3" stays current.
    c.irAPantalla(u"p3"_s);
    c.deshacer();
    EXPECT_EQ(nombres(*c.diagrama()), (QStringList{u"Principal"_s, u"Sala"_s, u"Patio"_s}));
    EXPECT_EQ(c.pantallaId(), u"p3"_s);
}

TEST_F(Historial, LaSeleccionFueraDeLaPantallaSeQuitaAlRehacer)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    c.seleccionar(u"b"_s);
    c.aplicar(Edicion::borrarSeleccion(c.estado()));
    EXPECT_TRUE(c.idsSeleccionados().isEmpty());
    c.deshacer();
    ASSERT_TRUE(buscar(c.pantalla(), u"b"_s));
    // Selects "b" again after the undo, so that the redo, which deletes it, has something to drop
    // from the selection while "a" remains.
    c.seleccionarVarios({u"a"_s, u"b"_s});
    c.rehacer();
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"a"_s});
}

// Una edición copia la lista de su pantalla y el elemento que sustituye; lo demás es el mismo objeto.
TEST_F(Historial, LoQueNoCambiaEsElMismoObjeto)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    const auto antes = c.diagrama();
    Edicion::actualizarElemento(c, u"a"_s, moverA(40, 40));
    const auto despues = c.diagrama();
    ASSERT_NE(antes, despues);
    // Equal constData() pointers mean that both lists share one buffer, so the untouched screens
    // were not copied.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(antes->pantallas()[i].elementos().constData(),
                  despues->pantallas()[i].elementos().constData());
        EXPECT_EQ(antes->pantallas()[i].grupos().constData(), despues->pantallas()[i].grupos().constData());
    }
    const QList<PunteroElemento>& viejos = antes->pantallas()[0].elementos();
    const QList<PunteroElemento>& nuevos = despues->pantallas()[0].elementos();
    EXPECT_NE(viejos.constData(), nuevos.constData());
    EXPECT_NE(viejos[0], nuevos[0]);
    EXPECT_EQ(viejos[1].get(), nuevos[1].get());
    EXPECT_EQ(antes->calculados().constData(), despues->calculados().constData());
    // Deshacer y rehacer intercambian instantáneas: los mismos objetos.
    c.deshacer();
    EXPECT_EQ(c.diagrama(), antes);
    c.rehacer();
    EXPECT_EQ(c.diagrama(), despues);
}

TEST_F(Historial, DeshacerHastaLoPublicadoNoDejaCambios)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    EXPECT_FALSE(c.hayCambiosSinPublicar());
    Edicion::actualizarElemento(c, u"a"_s, moverA(3, 3));
    EXPECT_TRUE(c.hayCambiosSinPublicar());
    c.marcarGuardado();
    EXPECT_FALSE(c.hayCambiosSinPublicar());
    Edicion::actualizarElemento(c, u"b"_s, moverA(3, 3));
    EXPECT_TRUE(c.hayCambiosSinPublicar());
    c.deshacer();
    // The published mark is a snapshot, not a step count: undoing back to it leaves no changes,
    // and undoing past it counts as a change again.
    EXPECT_EQ(c.diagrama(), c.publicado());
    c.deshacer();
    EXPECT_TRUE(c.hayCambiosSinPublicar());
}

TEST_F(Historial, UnBorradorEmpiezaSinPublicar)
{
    using namespace HistorialTestInterno;
    // The second argument is what counts as published; the draft differs from it from the outset,
    // without any edit.
    EditorDiagramaController c(tresPantallas(), Diagrama::nuevo());
    EXPECT_TRUE(c.hayCambiosSinPublicar());
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
}

TEST_F(Historial, UnCambioQueNoCambiaNadaNoApunta)
{
    using namespace HistorialTestInterno;
    EditorDiagramaController c(tresPantallas());
    QSignalSpy avisos(&c, &Notificador::cambiado);
    // Two ways of changing nothing: an id that is not on the screen, and a function that returns
    // the element it received.
    Edicion::actualizarElemento(c, u"nadie"_s, moverA(1, 1));
    Edicion::actualizarElemento(c, u"a"_s, [](const PunteroElemento& e) { return e; });
    EXPECT_FALSE(c.puedeDeshacer());
    EXPECT_EQ(avisos.count(), 0);
}
