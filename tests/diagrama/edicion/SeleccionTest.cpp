// Selección, portapapeles, grupos, capas, alineación, reparto, flechas y conjuntos de plantilla.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"

#include "NombreCaso.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace SeleccionTestInterno {

// Four texts 200 units apart, wide enough that their 100 × 50 boxes never touch. The listing order
// is the drawing order, A at the bottom and D on top, and the layer and grouping tests compare
// their results against exactly that sequence.
std::string cuatro()
{
    return texto("A", 0, 0) + "," + texto("B", 200, 0) + "," + texto("C", 400, 0) + "," + texto("D", 600, 0);
}

// The extra fragment starts with a comma because it is appended to the fields of the text's own
// JSON object. The group id is not checked here: each caller declares the same group in the
// "grupos" fragment of its screen.
std::string conGrupo(const std::string& id, double x, const std::string& grupo)
{
    return texto(id, x, 0, 100, 50, R"(,"grupo":")" + grupo + "\"");
}

// Reads a throwaway one-screen document and keeps its first element. The element comes back as a
// shared pointer, so it outlives the temporary document. The JSON has to yield at least one
// element, because first() needs a non-empty list.
PunteroElemento deOtroDocumento(const std::string& json)
{
    return leer(documento(pantalla("x", "x", json))).pantallas().first().elementos().first();
}

} // namespace SeleccionTestInterno

using Seleccion = PruebaEditor;

// Counts change notices across a series of selections: a call that leaves the selection as it was
// must stay silent.
TEST_F(Seleccion, SeleccionarSoloAvisaSiCambia)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", cuatro()))));
    QSignalSpy avisos(&c, &Notificador::cambiado);
    // Clearing a selection that is already empty is no change, so the count stays at 0.
    c.seleccionar(std::nullopt);
    EXPECT_EQ(avisos.count(), 0);
    c.seleccionarVarios({u"A"_s, u"B"_s});
    EXPECT_TRUE(c.variosSeleccionados());
    // With two elements selected there is no single selection, so the query gives nothing instead
    // of picking one of them.
    EXPECT_FALSE(Edicion::seleccionUnica(c.estado()));
    c.seleccionar(u"B"_s);
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"B"_s});
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->id(), u"B"_s);
    c.seleccionar(u"B"_s);
    // The two notices are the one for A with B and the one for narrowing to B. Selecting B again
    // adds none.
    EXPECT_EQ(avisos.count(), 2);
    // Un id de otra pantalla no sale en las consultas.
    c.seleccionarVarios({u"Z"_s, u"C"_s});
    // Fatal on purpose: the next line calls first(), which needs a non-empty list.
    ASSERT_EQ(c.estado().seleccionados().size(), 1);
    EXPECT_EQ(c.estado().seleccionados().first()->id(), u"C"_s);
}

// Selecting everything depends on what can be seen: the container and the content of its visible
// sheet are taken, while the element of unknown type and the content of the hidden sheet are left
// out.
TEST_F(Seleccion, TodoSinDesconocidosNiOtrasHojas)
{
    using namespace SeleccionTestInterno;
    // Slots are numbered across sheets. The outer "huecos" gives the first sheet slots 0 and 1,
    // and the sheet "Dos" gets 2 and 3, so m0 lies on sheet 0 and m2 on sheet 1.
    const std::string k = R"({"id":"k","tipo":"contenedor",)" + marco(0, 0, 400, 300) +
                          R"(,"huecos":2,"hojas":[{"nombre":"Dos","huecos":2}]})";
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P",
                                k + "," + texto("m0", 0, 0, 10, 10, R"(,"contenedor":"k","hueco":0)") + "," +
                                    texto("m2", 0, 0, 10, 10, R"(,"contenedor":"k","hueco":2)") +
                                    R"(,{"id":"raro","tipo":"nuevo"})"))));
    c.seleccionarTodo();
    EXPECT_EQ(c.idsSeleccionados(), (QStringList{u"k"_s, u"m0"_s}));
    // Going to an element inside a hidden sheet has to turn its container to that sheet first.
    // Slot 2 belongs to sheet 1, which is what hojaVisible then reports.
    c.irAElemento(u"p1"_s, u"m2"_s);
    EXPECT_EQ(c.hojaVisible(u"k"_s), 1);
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"m2"_s});
    c.seleccionarTodo();
    // The same call now returns m2 instead of m0, because the visible sheet changed and not the
    // document.
    EXPECT_EQ(c.idsSeleccionados(), (QStringList{u"k"_s, u"m2"_s}));
}

// Only the container is selected, yet its content must travel with it, and the copied content must
// point to the copied container and not to the original.
TEST_F(Seleccion, CopiarUnContenedorLlevaSuContenido)
{
    using namespace SeleccionTestInterno;
    const std::string k = R"({"id":"k","tipo":"contenedor",)" + marco(0, 0, 400, 300) + R"(,"huecos":2})";
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P", k + "," + texto("m", 0, 0, 10, 10, R"(,"contenedor":"k","hueco":1)")))));
    c.seleccionar(u"k"_s);
    c.portapapeles().copiar();
    c.portapapeles().pegar();
    // Two originals and two copies. The content was never selected, so a count of 3 would mean
    // that it stayed behind.
    ASSERT_EQ(c.pantalla().elementos().size(), 4);
    ASSERT_EQ(c.idsSeleccionados().size(), 2);
    // The ids of the copies are new, so they are reached through the selection that pasting
    // leaves: container first, then its content.
    const PunteroElemento nuevoK = buscar(c.pantalla(), c.idsSeleccionados()[0]);
    const PunteroElemento nuevoM = buscar(c.pantalla(), c.idsSeleccionados()[1]);
    EXPECT_EQ(nuevoK->clase(), TipoElemento::contenedor);
    // The copy would land exactly on the original at x = 0, so it is shifted by 24.
    EXPECT_EQ(nuevoK->marco().x(), 24.0);
    EXPECT_EQ(nuevoM->contenedor(), nuevoK->id());
    EXPECT_EQ(nuevoM->hueco(), 1);
    // Colocado en el hueco de la copia.
    const auto rects = std::static_pointer_cast<const ElementoContenedor>(nuevoK)->rects();
    // The text's own frame in the JSON is 10 × 10 at the origin. Its real position comes from slot
    // 1 of the copied container, so it moves along with the 24 shift.
    EXPECT_DOUBLE_EQ(nuevoM->marco().x(), rects[1].izquierda);
}

// Pasting shifts by 24 on both axes when the place is taken. The clipboard goes on from the last
// pasted position, not from the original one.
TEST_F(Seleccion, PegarDesplazaSoloSiTapa)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(
        documento(pantalla("p1", "P", texto("A", 100, 100)) + "," + pantalla("p2", "Q", texto("Z", 0, 0)))));
    c.seleccionar(u"A"_s);
    c.portapapeles().copiar();
    c.portapapeles().pegar();
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().x(), 124.0);
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().y(), 124.0);
    c.portapapeles().pegar();
    // 124 is now taken by the first copy, so the second goes to 124 + 24 = 148.
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().x(), 148.0);
    c.irAPantalla(u"p2"_s);
    c.portapapeles().pegar();
    // Nothing lies at 148 on p2, so the copy lands there unshifted. Starting again from the
    // original would have given 100 here.
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().x(), 148.0);
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().y(), 148.0);
}

struct CasoBorde
{
    // Left edge and width of the original, then the left edge expected for its duplicate.
    double x, ancho, esperado;
};

class CopiaEnElBorde : public PruebaEditor, public testing::WithParamInterface<CasoBorde>
{
};

// Duplicating shifts by 24 and then holds the copy inside the right and bottom edges. The vertical
// result is the same in each case: 1060 + 24 = 1084 would overflow, so a copy 10 high stops at
// 1080 - 10 = 1070.
TEST_P(CopiaEnElBorde, NoPasaElBordeDerecho)
{
    using namespace SeleccionTestInterno;
    const CasoBorde& caso = GetParam();
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P", texto("A", caso.x, 1060, caso.ancho, 10)))));
    c.seleccionar(u"A"_s);
    c.aplicar(Edicion::duplicarSeleccion(c.estado()));
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().x(), caso.esperado);
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().y(), 1070.0);
}

// With a width of 30 the furthest left edge is 1920 - 30 = 1890. So 1900 goes back to 1890, 1890
// stays where it is, and 1800 moves freely to 1824. The last case shows that the left side is not
// held: -50 + 24 = -26.
INSTANTIATE_TEST_SUITE_P(Editor, CopiaEnElBorde,
                         testing::Values(CasoBorde{1900, 30, 1890}, CasoBorde{1800, 30, 1824},
                                         CasoBorde{1890, 30, 1890}, CasoBorde{-50, 30, -26}),
                         NombreCaso());

// A pasted copy must be editable at once, so it drops the lock, while the original keeps its own.
TEST_F(Seleccion, LasCopiasDeBloqueadosSeDesbloquean)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P", texto("A", 0, 0, 100, 50, R"(,"bloqueado":true)")))));
    c.seleccionar(u"A"_s);
    c.portapapeles().copiar();
    c.portapapeles().pegar();
    EXPECT_FALSE(Edicion::elementoSeleccionado(c.estado())->bloqueado());
    EXPECT_TRUE(buscar(c.pantalla(), u"A"_s)->bloqueado());
}

// Copying part of a group makes a new group when two members come along, and none when there is a
// single one.
TEST_F(Seleccion, CopiasParcialesDeUnGrupo)
{
    using namespace SeleccionTestInterno;
    const std::string grupos = R"(,"grupos":[{"id":"g","nombre":"Bombas"}])";
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P", conGrupo("A", 0, "g") + "," + conGrupo("B", 200, "g") + "," + conGrupo("C", 400, "g"),
        grupos))));
    c.seleccionarVarios({u"A"_s, u"B"_s});
    c.portapapeles().copiar();
    c.portapapeles().pegar();
    const PantallaDiagrama& p = c.pantalla();
    ASSERT_EQ(p.grupos().size(), 2);
    // The copied group is appended after the original, hence index 1, and its name gets the
    // suffix.
    EXPECT_EQ(p.grupos()[1].nombre(), u"Bombas (copia)"_s);
    for (const PunteroElemento& e : c.estado().seleccionados())
        EXPECT_EQ(e->grupo(), p.grupos()[1].id());
    c.seleccionar(u"C"_s);
    c.portapapeles().copiar();
    c.portapapeles().pegar();
    EXPECT_FALSE(Edicion::elementoSeleccionado(c.estado())->grupo());
    // Still two groups: pasting C alone neither created one nor joined the copy to an existing
    // one.
    EXPECT_EQ(c.pantalla().grupos().size(), 2);
}

TEST_F(Seleccion, PegarEnOtrasPantallas)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", texto("A", 10, 10)) + "," +
                                              pantalla("p2", "Q") + "," + pantalla("p3", "R"))));
    c.seleccionar(u"A"_s);
    c.portapapeles().copiar();
    // The screen the copy came from is not a valid target. Nothing is pasted, and no undo step may
    // be left behind.
    EXPECT_EQ(c.portapapeles().pegarEn({u"p1"_s}), 0);
    EXPECT_FALSE(c.puedeDeshacer());
    EXPECT_EQ(c.portapapeles().copiarATodas(), 2);
    // Both screens are filled in a single undo step.
    EXPECT_EQ(c.pasosDeshacer(), 1);
    // The current screen received nothing, so its selection is untouched.
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"A"_s});
    // Starts at 1 because screen 0 is the source.
    for (int i = 1; i < 3; ++i) {
        const PantallaDiagrama& p = c.diagrama()->pantallas()[i];
        ASSERT_EQ(p.elementos().size(), 1);
        EXPECT_NE(p.elementos().first()->id(), u"A"_s);
        // The other screens are empty at that place, so the copies keep the original position
        // without the 24 shift.
        EXPECT_EQ(p.elementos().first()->marco().x(), 10.0);
    }
    // La pantalla actual recibe copias: quedan seleccionadas.
    c.irAPantalla(u"p2"_s);
    // p2 is the current screen and is still accepted, which shows that the exclusion above depends
    // on where the copy came from and not on which screen is open.
    EXPECT_EQ(c.portapapeles().pegarEn({u"p2"_s, u"p3"_s}), 2);
    EXPECT_EQ(c.estado().seleccionados().size(), 1);
    EXPECT_EQ(c.pantalla().elementos().size(), 2);
}

TEST_F(Seleccion, AgruparReuneEnLaPosicionDelDeArriba)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", cuatro()))));
    c.seleccionar(u"A"_s);
    // Grouping needs at least two elements. With one the command gives no group and changes
    // nothing.
    EXPECT_FALSE(c.aplicar(Edicion::agrupar(c.estado())));
    c.seleccionarVarios({u"C"_s, u"A"_s});
    const auto grupo = c.aplicar(Edicion::agrupar(c.estado()));
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->nombre(), u"Grupo 1"_s);
    // The members gather at the place of the topmost one, C, and keep their drawing order A, C
    // even though they were selected as C, A. B therefore drops to the bottom.
    EXPECT_EQ(ids(c.pantalla()), (QStringList{u"B"_s, u"A"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->grupo(), grupo->id());
    EXPECT_FALSE(buscar(c.pantalla(), u"B"_s)->grupo());
    // Agrupar a todos los del grupo en otro lo deja sin miembros: desaparece.
    c.seleccionarVarios({u"A"_s, u"C"_s, u"D"_s});
    const auto otro = c.aplicar(Edicion::agrupar(c.estado()));
    ASSERT_EQ(c.pantalla().grupos().size(), 1);
    EXPECT_EQ(c.pantalla().grupos().first().id(), otro->id());
    // The numbering goes on to 2, although the first group no longer exists in the result.
    EXPECT_EQ(otro->nombre(), u"Grupo 2"_s);
    c.aplicar(Edicion::desagrupar(c.estado()));
    EXPECT_TRUE(c.pantalla().grupos().isEmpty());
    // The group was dissolved just above, so renaming it finds nothing to change and adds no step.
    c.aplicar(Edicion::renombrarGrupo(c.estado(), otro->id(), u"Nada"_s));
    // Two groupings and one ungrouping. The refused grouping and the rename without a group don't
    // count.
    EXPECT_EQ(c.pasosDeshacer(), 3);
}

TEST_F(Seleccion, DesagruparUnoDejaAlResto)
{
    using namespace SeleccionTestInterno;
    const std::string grupos = R"(,"grupos":[{"id":"g","nombre":"Bombas"}])";
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P", conGrupo("A", 0, "g") + "," + conGrupo("B", 200, "g") + "," + conGrupo("C", 400, "g"),
        grupos))));
    // Ungrouping works on the selected elements, not on the whole group: B and C go on as members,
    // so the group survives.
    c.seleccionar(u"A"_s);
    c.aplicar(Edicion::desagrupar(c.estado()));
    EXPECT_FALSE(buscar(c.pantalla(), u"A"_s)->grupo());
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->grupo(), u"g"_s);
    EXPECT_EQ(c.pantalla().grupos().size(), 1);
    // Outer spaces are trimmed before the name is stored.
    c.aplicar(Edicion::renombrarGrupo(c.estado(), u"g"_s, u"  Impulsión "_s));
    EXPECT_EQ(c.pantalla().grupos().first().nombre(), u"Impulsión"_s);
    c.aplicar(Edicion::renombrarGrupo(c.estado(), u"g"_s, u"Impulsión norte"_s));
    // Three edits but two steps: one for the ungrouping and one for the two renames, which follow
    // each other on the same group and merge.
    EXPECT_EQ(c.pasosDeshacer(), 2);
}

struct CasoCapa
{
    const char* nombre;
    std::vector<const char*> elegidos;
    // If both are set, alFrente wins, as the case "ganaAlFrente" shows.
    bool alFondo, alFrente;
    // Positions to move, positive towards the top. It counts when neither flag is set, and 0 then
    // means no movement.
    int paso;
    std::vector<const char*> orden;
};

class MoverCapa : public PruebaEditor, public testing::WithParamInterface<CasoCapa>
{
};

TEST_P(MoverCapa, Orden)
{
    using namespace SeleccionTestInterno;
    const CasoCapa& caso = GetParam();
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", cuatro()))));
    QStringList elegidos;
    for (const char* e : caso.elegidos)
        elegidos.append(QString::fromUtf8(e));
    c.seleccionarVarios(elegidos);
    c.aplicar(Edicion::moverCapa(c.estado(), caso.alFondo, caso.alFrente, caso.paso));
    QStringList orden;
    for (const char* e : caso.orden)
        orden.append(QString::fromUtf8(e));
    EXPECT_EQ(ids(c.pantalla()), orden);
    // A move that ends in the starting order must not leave an undo step.
    EXPECT_EQ(c.puedeDeshacer(), orden != (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
}

// A step swaps places instead of pushing the rest along: A with step 10 is limited to the top and
// trades with D, giving D, B, C, A. Selected elements don't overtake each other, so C and D moved
// up stay put. Moving to the front or back keeps the relative order of those selected.
INSTANTIATE_TEST_SUITE_P(
    Editor, MoverCapa,
    testing::Values(CasoCapa{"arribaDelTodo", {"D"}, false, false, 1, {"A", "B", "C", "D"}},
                    CasoCapa{"dosArriba", {"C", "D"}, false, false, 1, {"A", "B", "C", "D"}},
                    CasoCapa{"unoArriba", {"B"}, false, false, 1, {"A", "C", "B", "D"}},
                    CasoCapa{"dosUnoAbajo", {"B", "D"}, false, false, -1, {"B", "A", "D", "C"}},
                    CasoCapa{"abajoDelTodo", {"A"}, false, false, -1, {"A", "B", "C", "D"}},
                    CasoCapa{"saltoLargo", {"A"}, false, false, 10, {"D", "B", "C", "A"}},
                    CasoCapa{"alFrente", {"A", "C"}, false, true, 0, {"B", "D", "A", "C"}},
                    CasoCapa{"alFondo", {"B", "D"}, true, false, 0, {"B", "D", "A", "C"}},
                    CasoCapa{"ganaAlFrente", {"B"}, true, true, 0, {"A", "C", "D", "B"}},
                    CasoCapa{"sinPaso", {"B"}, false, false, 0, {"A", "B", "C", "D"}}),
    [](const testing::TestParamInfo<CasoCapa>& info) { return std::string(info.param.nombre); });

struct CasoAlinear
{
    AlineacionGrupo modo;
    // Expected corners: x1, y1 for A and x2, y2 for B. Sizes never change.
    double x1, y1, x2, y2;
};

class Alinear : public PruebaEditor, public testing::WithParamInterface<CasoAlinear>
{
};

// Cajas (0, 0, 100, 40) y (200, 10, 50, 20): la unión va de 0 a 250 y de 0 a 40.
TEST_P(Alinear, Cajas)
{
    using namespace SeleccionTestInterno;
    const CasoAlinear& caso = GetParam();
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P", texto("A", 0, 0, 100, 40) + "," + texto("B", 200, 10, 50, 20)))));
    c.seleccionarVarios({u"A"_s, u"B"_s});
    c.aplicar(Edicion::alinear(c.estado(), caso.modo));
    const Marco a = buscar(c.pantalla(), u"A"_s)->marco();
    const Marco b = buscar(c.pantalla(), u"B"_s)->marco();
    EXPECT_EQ(a.x(), caso.x1);
    EXPECT_EQ(a.y(), caso.y1);
    EXPECT_EQ(b.x(), caso.x2);
    EXPECT_EQ(b.y(), caso.y2);
}

// Each mode touches one axis. On the right, A goes to 250 - 100 = 150 and B, at 250 - 50 = 200, is
// already there. At the bottom, B goes to 40 - 20 = 20.
INSTANTIATE_TEST_SUITE_P(Editor, Alinear,
                         testing::Values(CasoAlinear{AlineacionGrupo::izquierda, 0, 0, 0, 10},
                                         CasoAlinear{AlineacionGrupo::derecha, 150, 0, 200, 10},
                                         // 125 - 25 y 125 - 50; centro vertical 20 - 10.
                                         CasoAlinear{AlineacionGrupo::centroHorizontal, 75, 0, 100, 10},
                                         CasoAlinear{AlineacionGrupo::arriba, 0, 0, 200, 0},
                                         CasoAlinear{AlineacionGrupo::centroVertical, 0, 0, 200, 10},
                                         CasoAlinear{AlineacionGrupo::abajo, 0, 0, 200, 20}),
                         NombreCaso());

TEST_F(Seleccion, AlinearRedondeaYRespetaBloqueados)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P",
                                                       texto("A", 0.5, 0, 101, 40, R"(,"bloqueado":true)") +
                                                           "," + texto("B", 200, 10.25, 50, 20)))));
    c.seleccionarVarios({u"A"_s, u"B"_s});
    c.aplicar(Edicion::alinear(c.estado(), AlineacionGrupo::centroHorizontal));
    // Caja de 0.5 a 250: centro 125.25; B va a 100.25, que se redondea; A, bloqueado, no se mueve.
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->marco().x(), 0.5);
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().x(), 100.0);
    // Although the alignment is horizontal, the element that moves is rounded on both axes, so
    // 10.25 becomes 10.
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().y(), 10.0);
}

TEST_F(Seleccion, DistribuirReparteLosHuecos)
{
    using namespace SeleccionTestInterno;
    // C is listed before B, so the drawing order differs from the order from left to right, and
    // spreading has to follow the latter.
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        texto("A", 0, 0, 10, 10) + "," + texto("C", 100, 0, 20, 10) + "," + texto("B", 15, 0, 10, 10)))));
    // Two elements are both ends of the run, with nothing in between to place, so there is no
    // edit.
    c.seleccionarVarios({u"A"_s, u"B"_s});
    c.aplicar(Edicion::distribuir(c.estado(), true));
    EXPECT_FALSE(c.puedeDeshacer());
    c.seleccionarTodo();
    c.aplicar(Edicion::distribuir(c.estado(), true));
    // The run is 120 long and the boxes take 40, which leaves 80 for two gaps of 40. B starts at
    // 10 + 40 = 50 and ends at 60, 40 short of C. The outer two stay.
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().x(), 50.0);
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->marco().x(), 0.0);
    EXPECT_EQ(buscar(c.pantalla(), u"C"_s)->marco().x(), 100.0);
}

TEST_F(Seleccion, DistribuirConEmpatesSigueElOrdenDeDibujo)
{
    using namespace SeleccionTestInterno;
    // B y A empiezan en 0: B va primero por estar debajo. Tramo 0..100, tamaños 30: hueco 5.
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        texto("B", 0, 0, 30, 10) + "," + texto("A", 0, 50, 30, 10) + "," + texto("C", 70, 0, 30, 10)))));
    c.seleccionarTodo();
    c.aplicar(Edicion::distribuir(c.estado(), true));
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().x(), 0.0);
    // A starts 5 after the end of B at 30. It then ends at 65, another 5 before C at 70.
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->marco().x(), 35.0);
}

TEST_F(Seleccion, FlechasConBloqueadosYRachas)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P", texto("A", 0, 0, 10, 10, R"(,"bloqueado":true)") + "," + texto("B", 0, 0, 10, 10)))));
    c.seleccionar(u"A"_s);
    c.aplicar(Edicion::desplazarSeleccion(c.estado(), 1, 0));
    // The selection holds nothing but a locked element, so there is no movement and no undo step.
    EXPECT_FALSE(c.puedeDeshacer());
    c.seleccionarVarios({u"A"_s, u"B"_s});
    for (int i = 0; i < 5; ++i) {
        // The presses come 300 ms apart on the test's own clock, close enough to count as one run.
        // Without merging there would be five steps.
        reloj.avanzar(std::chrono::milliseconds(300));
        c.aplicar(Edicion::desplazarSeleccion(c.estado(), -1, 2));
    }
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().x(), -5.0);
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().y(), 10.0);
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->marco().x(), 0.0);
    EXPECT_EQ(c.pasosDeshacer(), 1);
    // With a mixed selection the toggle locks everything. The second call finds both locked and
    // unlocks them.
    c.aplicar(Edicion::alternarBloqueo(c.estado()));
    EXPECT_TRUE(buscar(c.pantalla(), u"B"_s)->bloqueado());
    c.aplicar(Edicion::alternarBloqueo(c.estado()));
    EXPECT_FALSE(buscar(c.pantalla(), u"A"_s)->bloqueado());
}

TEST_F(Seleccion, BorrarQuitaContenidoYGruposVacios)
{
    using namespace SeleccionTestInterno;
    const std::string k = R"({"id":"k","tipo":"contenedor",)" + marco(0, 0, 400, 300) + R"(,"huecos":2})";
    const std::string grupos = R"(,"grupos":[{"id":"g","nombre":"G"}])";
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P",
                 k + "," + texto("m", 0, 0, 10, 10, R"(,"contenedor":"k","hueco":0)") + "," +
                     conGrupo("A", 500, "g") + "," + conGrupo("B", 700, "g") + "," + texto("C", 900, 0),
                 grupos))));
    // The content m is left out of the selection on purpose: it has to go with its container. Both
    // members of g are taken, so the group ends up empty and goes too.
    c.seleccionarVarios({u"k"_s, u"A"_s, u"B"_s});
    c.aplicar(Edicion::borrarSeleccion(c.estado()));
    EXPECT_EQ(ids(c.pantalla()), QStringList{u"C"_s});
    EXPECT_TRUE(c.pantalla().grupos().isEmpty());
    EXPECT_TRUE(c.idsSeleccionados().isEmpty());
}

TEST_F(Seleccion, ConjuntoMasAnchoQueLaPantalla)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P", texto("Z", 0, 0)) + "," + pantalla("p2", "Q"))));
    // The set measures 2000 × 240: A gives the width, and the button, from 200 to 240, gives the
    // bottom. The button's action names a screen that neither document has, and the insertion must
    // still go through.
    const Diagrama fuente = leer(documento(pantalla(
        "s", "S",
        texto("A", 0, 0, 2000, 50, R"(,"grupo":"g")") + "," +
            texto("B", 100, 100, 50, 50, R"(,"grupo":"g")") + "," + R"({"id":"b","tipo":"boton",)" +
            marco(0, 200, 100, 40) + R"(,"texto":"Ir","accion":{"tipo":"irAPantalla","pantallaId":"fuera"}})",
        R"(,"grupos":[{"id":"g","nombre":"Bombas"}])")));
    c.aplicar(Edicion::insertarConjunto(c.estado(), fuente.pantallas().first(), {}, QPointF(960, 540)));
    ASSERT_EQ(c.idsSeleccionados().size(), 3);
    const QList<PunteroElemento> nuevos = c.estado().seleccionados();
    // Centring would give 960 - 1000 = -40. The set is wider than the screen and can't fit, so it
    // is placed against the left edge.
    EXPECT_EQ(nuevos[0]->marco().x(), 0.0);
    // A lo alto sí cabe: centrado en 540 con un alto de 240.
    EXPECT_EQ(nuevos[0]->marco().y(), 420.0);
    ASSERT_EQ(c.pantalla().grupos().size(), 1);
    // The group comes along under its own name, without the suffix that pasting adds.
    EXPECT_EQ(c.pantalla().grupos().first().nombre(), u"Bombas"_s);
    EXPECT_EQ(c.pasosDeshacer(), 1);
}

TEST_F(Seleccion, ConjuntoCentradoDentroDeLaPantalla)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P"))));
    const Diagrama fuente = leer(documento(pantalla("s", "S", texto("A", 0, 0, 200, 100))));
    // Centred on the point, the set would start at (1800, -40). It is moved inside: 1920 - 200 =
    // 1720 across and 0 down. The calculated parameter passed along is added to the diagram
    // itself, not to the screen.
    c.aplicar(Edicion::insertarConjunto(c.estado(), fuente.pantallas().first(),
                                        {ParametroCalculado(u"c9"_s, u"Nuevo"_s, u"1"_s, {})},
                                        QPointF(1900, 10)));
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().x(), 1720.0);
    EXPECT_EQ(Edicion::elementoSeleccionado(c.estado())->marco().y(), 0.0);
    EXPECT_TRUE(c.diagrama()->calculado(u"c9"_s));
}

TEST_F(Seleccion, AnadirSueltosEncimaYSeleccionados)
{
    using namespace SeleccionTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", cuatro()))));
    c.anadirElementos({deOtroDocumento(texto("N", 0, 0)), deOtroDocumento(texto("M", 0, 0))});
    // Skips the four elements that were there. The new ones go on top, in the order of the list.
    EXPECT_EQ(ids(c.pantalla()).mid(4), (QStringList{u"N"_s, u"M"_s}));
    EXPECT_EQ(c.idsSeleccionados(), (QStringList{u"N"_s, u"M"_s}));
    c.anadirElementos({});
    // The empty list adds no step, so the single one belongs to N and M.
    EXPECT_EQ(c.pasosDeshacer(), 1);
}
