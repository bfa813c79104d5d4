// Pantallas y elementos del controlador del editor: nombres libres, borrado, duplicado con las copias
// enlazadas, inserción de pantallas de fuera, transición, rejilla, huecos y el trazado que no se repite.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Tuberias/CambioTuberias.h"

#include "NombreCaso.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace PantallasTestInterno {

// Pipe from the middle of the right side of `de` (fx 1, fy 0.5) to the middle of the left side of
// `a` (fx 0). The points are fixed for two 100 x 50 boxes at (0, 0) and (300, 0): x goes from 0 +
// 100 = 100 to 300, at y = 50 / 2 = 25. With boxes elsewhere the stored points would not meet the
// anchors.
std::string tuberia(const std::string& id, const std::string& de, const std::string& a)
{
    return R"({"id":")" + id + R"(","tipo":"tuberia",)" + marco(100, 0, 200, 50) +
           R"(,"puntos":[[100,25],[300,25]],"inicio":{"elemento":")" + de +
           R"(","fx":1,"fy":0.5},"fin":{"elemento":")" + a + R"(","fx":0,"fy":0.5}})";
}

// Container with four slots, numbered 0 to 3. Its box starts at x = 600, so a lookup by position
// does not confuse it with the texts at 0 and 300.
std::string contenedor(const std::string& id)
{
    return R"({"id":")" + id + R"(","tipo":"contenedor",)" + marco(600, 400, 400, 300) + R"(,"huecos":4})";
}

// Button that goes to another screen. `destino` is written as given, so a test can also pass an id
// that no screen has, or the "__inicio__" mark.
std::string boton(const std::string& id, const std::string& destino)
{
    return R"({"id":")" + id + R"(","tipo":"boton",)" + marco(0, 0, 100, 40) +
           R"(,"texto":"Ir","accion":{"tipo":"irAPantalla","pantallaId":")" + destino + R"("}})";
}

// Gives nullopt both when the element has no action and when its action names no screen, so a
// caller cannot tell the two apart.
std::optional<QString> destinoDe(const PunteroElemento& e)
{
    const auto accion = accionDe(*e);
    return accion ? accion->pantallaId() : std::nullopt;
}

} // namespace PantallasTestInterno

using Pantallas = PruebaEditor;

TEST_F(Pantallas, NombreLibreDeUnaPantallaNueva)
{
    using namespace PantallasTestInterno;
    // The second screen already holds the name that the count would give to the third one, which
    // forces the clash.
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "Principal") + "," + pantalla("p2", "Pantalla 3"))));
    c.seleccionarVarios({u"x"_s});
    c.aplicar(Edicion::anadirPantalla(c.estado()));
    // With two screens the candidate is "Pantalla 3"; it is taken, so a 2 is appended. The next
    // add counts three screens and finds "Pantalla 4" free, without a suffix.
    EXPECT_EQ(c.pantalla().nombre(), u"Pantalla 3 2"_s);
    // The new screen goes at the end of the list and becomes the current one.
    EXPECT_EQ(c.pantallaId(), c.diagrama()->pantallas().last().id());
    EXPECT_TRUE(c.idsSeleccionados().isEmpty());
    EXPECT_EQ(c.pantalla().tamano(), QSizeF(1920, 1080));
    c.aplicar(Edicion::anadirPantalla(c.estado()));
    EXPECT_EQ(c.pantalla().nombre(), u"Pantalla 4"_s);
}

TEST_F(Pantallas, BorrarLaUnicaNoHaceNada)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "Principal"))));
    // The spy is connected after the controller is built, so it counts just what the command
    // emits. An edit without effect must leave neither an undo step nor a notice.
    QSignalSpy avisos(&c, &Notificador::cambiado);
    c.aplicar(Edicion::borrarPantalla(c.estado(), u"p1"_s));
    EXPECT_EQ(c.diagrama()->pantallas().size(), 1);
    EXPECT_FALSE(c.puedeDeshacer());
    EXPECT_EQ(avisos.count(), 0);
}

TEST_F(Pantallas, BorrarLaInicialHaceInicialALaPrimera)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p0", "Cero") + "," + pantalla("p1", "Uno") + "," + pantalla("p2", "Dos"))));
    // The initial screen is the second in the list, so falling back to the first one is a visible
    // change and not a coincidence.
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
    c.aplicar(Edicion::borrarPantalla(c.estado(), u"p1"_s));
    EXPECT_EQ(c.diagrama()->pantallaInicialId(), u"p0"_s);
    EXPECT_EQ(c.pantallaId(), u"p0"_s);
    // Deleting a screen that is neither initial nor current leaves the initial id alone.
    c.aplicar(Edicion::borrarPantalla(c.estado(), u"p2"_s));
    EXPECT_EQ(c.diagrama()->pantallaInicialId(), u"p0"_s);
}

TEST_F(Pantallas, DuplicarEnlazaTuberiasYHuecosConLasCopias)
{
    using namespace PantallasTestInterno;
    // `m` sits in slot 1 of `k` with the same position as `a`; only being in a container tells the
    // two apart later on.
    const std::string elementos = texto("a", 0, 0) + "," + texto("b", 300, 0) + "," + tuberia("t", "a", "b") +
                                  "," + contenedor("k") + "," +
                                  texto("m", 0, 0, 50, 50, R"(,"contenedor":"k","hueco":1)");
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "Planta", elementos) + "," + pantalla("p2", "Otra"))));
    c.aplicar(Edicion::duplicarPantalla(c.estado(), u"p1"_s));
    // Each copy goes right after its source, so the second one lands ahead of the first: Planta,
    // (copia) 2, (copia), Otra. The newest copy is at index 1 and is the current screen.
    c.aplicar(Edicion::duplicarPantalla(c.estado(), u"p1"_s));
    EXPECT_EQ(nombres(*c.diagrama()),
              (QStringList{u"Planta"_s, u"Planta (copia) 2"_s, u"Planta (copia)"_s, u"Otra"_s}));
    EXPECT_EQ(c.pantallaId(), c.diagrama()->pantallas()[1].id());
    EXPECT_EQ(c.pasosDeshacer(), 2);

    const PantallaDiagrama& copia = c.pantalla();
    ASSERT_EQ(copia.elementos().size(), 5);
    const QStringList originales{u"a"_s, u"b"_s, u"t"_s, u"k"_s, u"m"_s};
    for (const PunteroElemento& e : copia.elementos())
        EXPECT_FALSE(originales.contains(e->id()));
    // The copies have new ids that the test cannot know, so they are found by position and class.
    // This relies on copying keeping the boxes: x = 300 belongs to `b` alone, as the pipe starts
    // at 100 and the container at 600.
    QString idA, idB, idK;
    for (const PunteroElemento& e : copia.elementos()) {
        if (e->marco().x() == 0 && e->clase() == TipoElemento::texto && !e->enContenedor())
            idA = e->id();
        if (e->marco().x() == 300)
            idB = e->id();
        if (e->clase() == TipoElemento::contenedor)
            idK = e->id();
    }
    for (const PunteroElemento& e : copia.elementos()) {
        if (e->clase() == TipoElemento::tuberia) {
            const auto& t = static_cast<const ElementoTuberia&>(*e);
            // Both ends are optional and are dereferenced just below, so the test has to stop here
            // if one is missing.
            ASSERT_TRUE(t.inicio() && t.fin());
            EXPECT_EQ(t.inicio()->elemento(), idA);
            EXPECT_EQ(t.fin()->elemento(), idB);
        }
        if (e->clase() == TipoElemento::texto && e->enContenedor()) {
            EXPECT_EQ(*e->contenedor(), idK);
        }
    }
}

TEST_F(Pantallas, InsertarPantallasConservaLosBotonesEntreEllas)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "Principal") + "," + pantalla("p2", "Sala"))));
    // The buttons cover each kind of target: the sister screen in both directions, a screen that
    // exists nowhere, the initial-screen mark, and `p2`, which exists in the receiving document
    // but not in this one.
    const Diagrama fuera = leer(
        documento(pantalla("x1", "Sala", boton("b1", "x2") + "," + boton("b2", "perdida")) + "," +
                      pantalla("x2", "Patio",
                               boton("b3", "x1") + "," + boton("b4", "__inicio__") + "," + boton("b5", "p2")),
                  R"(,"calculados":[{"id":"c1","nombre":"Media","expresion":"1"}])"));
    c.aplicar(Edicion::insertarPantallas(c.estado(), fuera.pantallas(), {u"Sala"_s}, fuera.calculados(),
                                         {{u"eq"_s, ControlAjeno(u"nube"_s, 7, u"Otra"_s)}}));
    // Reference into the diagram as it is before the undo; after undoing, the diagram is asked for
    // again instead of reading through it.
    const QList<PantallaDiagrama>& ps = c.diagrama()->pantallas();
    ASSERT_EQ(ps.size(), 4);
    // The screens go in after the current one, `p1`, not at the end. "Sala" is already used by
    // `p2` and becomes "Sala 2"; the name list has no second entry, so "Patio" keeps its own name.
    EXPECT_EQ(nombres(*c.diagrama()), (QStringList{u"Principal"_s, u"Sala 2"_s, u"Patio"_s, u"Sala"_s}));
    const QString n1 = ps[1].id(), n2 = ps[2].id();
    EXPECT_NE(n1, u"x1"_s);
    EXPECT_NE(n2, u"x2"_s);
    EXPECT_EQ(c.pantallaId(), n1);
    // Targets among the inserted screens follow the new ids, the lost one is dropped, "__inicio__"
    // becomes the initial screen of the receiving document, and `p2` stays because it exists
    // there.
    EXPECT_EQ(destinoDe(ps[1].elementos()[0]), n2);
    EXPECT_EQ(destinoDe(ps[1].elementos()[1]), std::nullopt);
    EXPECT_EQ(destinoDe(ps[2].elementos()[0]), n1);
    EXPECT_EQ(destinoDe(ps[2].elementos()[1]), u"p1"_s);
    EXPECT_EQ(destinoDe(ps[2].elementos()[2]), u"p2"_s);
    EXPECT_NE(ps[1].elementos()[0]->id(), u"b1"_s);
    ASSERT_EQ(c.diagrama()->calculados().size(), 1);
    ASSERT_TRUE(c.pruebas().controlAjeno(u"eq"_s));
    EXPECT_EQ(c.pruebas().controlAjeno(u"eq"_s)->cloud(), u"nube"_s);
    // Both screens go in as a single step, so one undo removes them together and returns to `p1`.
    EXPECT_EQ(c.pasosDeshacer(), 1);
    c.deshacer();
    EXPECT_EQ(c.diagrama()->pantallas().size(), 2);
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
}

TEST_F(Pantallas, LosAjenosDelDocumentoMandan)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "Principal"), R"(,"controlesAjenos":{"eq":{"cloud":"propio"}})")));
    // First an insertion that brings no foreign controls, which must not erase the document's own;
    // then one that brings a repeated key and a new one. The repeated key keeps "propio" and the
    // new one is added.
    c.aplicar(Edicion::insertarPantallas(
        c.estado(), {leer(documento(pantalla("x", "X"))).pantallas().first()}, {u"X"_s}));
    c.aplicar(Edicion::insertarPantallas(
        c.estado(), {leer(documento(pantalla("y", "Y"))).pantallas().first()}, {}, {},
        {{u"eq"_s, ControlAjeno(u"ajeno"_s)}, {u"otro"_s, ControlAjeno(u"o"_s)}}));
    EXPECT_EQ(c.pruebas().controlAjeno(u"eq"_s)->cloud(), u"propio"_s);
    EXPECT_EQ(c.pruebas().controlAjeno(u"otro"_s)->cloud(), u"o"_s);
}

TEST_F(Pantallas, RenombrarRecortaYNoAceptaBlancos)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "Principal"))));
    // Three blanks trim down to nothing, so the name is rejected and no step is recorded. In the
    // next call only the outer blanks go; the inner one stays.
    c.aplicar(Edicion::renombrarPantalla(c.estado(), u"p1"_s, u"   "_s));
    EXPECT_FALSE(c.puedeDeshacer());
    c.aplicar(Edicion::renombrarPantalla(c.estado(), u"p1"_s, u"  Sala norte "_s));
    EXPECT_EQ(c.pantalla().nombre(), u"Sala norte"_s);
}

TEST_F(Pantallas, ReordenarYMarcarInicial)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "A") + "," + pantalla("p2", "B") + "," + pantalla("p3", "C"))));
    // The second index is the position in the resulting list: moving 0 to 2 turns A, B, C into B,
    // C, A.
    c.aplicar(Edicion::reordenarPantallas(c.estado(), 0, 2));
    EXPECT_EQ(nombres(*c.diagrama()), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    // Moving a screen onto itself and marking the one that is already initial change nothing, so
    // the count stays at the single step of the first move.
    c.aplicar(Edicion::reordenarPantallas(c.estado(), 1, 1));
    c.aplicar(Edicion::marcarInicial(c.estado(), u"p1"_s));
    EXPECT_EQ(c.pasosDeshacer(), 1);
    c.aplicar(Edicion::marcarInicial(c.estado(), u"p3"_s));
    EXPECT_EQ(c.diagrama()->pantallaInicialId(), u"p3"_s);
}

TEST_F(Pantallas, TransicionIgualNoApunta)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "Principal"))));
    c.aplicar(Edicion::cambiarTransicion(c.estado(), c.diagrama()->transicion(), c.diagrama()->velocidad()));
    // A nullopt means that the value is left as it is, so passing two of them is an edit without
    // effect, like repeating the current values.
    c.aplicar(Edicion::cambiarTransicion(c.estado(), std::nullopt, std::nullopt));
    EXPECT_FALSE(c.puedeDeshacer());
    c.aplicar(Edicion::cambiarTransicion(c.estado(), TransicionPantallas::zoom, std::nullopt));
    EXPECT_EQ(c.diagrama()->transicion(), TransicionPantallas::zoom);
    EXPECT_EQ(c.pasosDeshacer(), 1);
}

// A requested grid step and the one that ends up stored, once limited to the range from 5 to 200.
struct CasoPaso
{
    double pedido;
    double guardado;
};

// Takes the parameter through WithParamInterface because PruebaEditor already brings
// testing::Test; TestWithParam would add that base a second time.
class PasoCuadricula : public PruebaEditor, public testing::WithParamInterface<CasoPaso>
{
};

TEST_P(PasoCuadricula, SeLimita)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(Diagrama::nuevo());
    // A second live controller shares the same settings. Even so, the one being watched must give
    // one notice per change, not one per controller.
    EditorDiagramaController otro(Diagrama::nuevo());
    QSignalSpy avisos(&c, &Notificador::cambiado);
    c.fijarPasoCuadricula(GetParam().pedido);
    EXPECT_EQ(AjustesLienzo::instancia().pasoCuadricula(), GetParam().guardado);
    EXPECT_EQ(avisos.count(), 1);
}

// One value below the range, one above, both limits and one inside: 2 rises to 5, 500 drops to 200
// and the rest pass unchanged.
INSTANTIATE_TEST_SUITE_P(Editor, PasoCuadricula,
                         testing::Values(CasoPaso{2, 5}, CasoPaso{500, 200}, CasoPaso{5, 5},
                                         CasoPaso{200, 200}, CasoPaso{40, 40}),
                         NombreCaso());

TEST_F(Pantallas, AjustesCompartidosYRestablecidos)
{
    using namespace PantallasTestInterno;
    // The settings are a single shared object, so these defaults hold only if nothing that ran
    // before left them changed.
    EXPECT_TRUE(AjustesLienzo::instancia().guiasActivas());
    EXPECT_FALSE(AjustesLienzo::instancia().cuadriculaActiva());
    EXPECT_EQ(AjustesLienzo::instancia().pasoCuadricula(), 20.0);
    AjustesLienzo::instancia().fijarCuadriculaActiva(true);
    [[maybe_unused]] EditorDiagramaController c(Diagrama::nuevo());
    // Building a controller must not reset what is already set; only `restablecer` does that.
    EXPECT_TRUE(AjustesLienzo::instancia().cuadriculaActiva());
    AjustesLienzo::instancia().restablecer();
    EXPECT_FALSE(AjustesLienzo::instancia().cuadriculaActiva());
}

TEST_F(Pantallas, InsertarEnUnHuecoElegido)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P", contenedor("k") + "," + texto("m", 0, 0, 10, 10, R"(,"contenedor":"k","hueco":2)")))));
    const Diagrama fuente = leer(documento(pantalla("x", "x", texto("n1", 5, 5) + "," + texto("n2", 5, 5))));
    c.fijarHuecoParaInsertar(RefHueco{u"k"_s, 2});
    c.anadirElemento(fuente.pantallas().first().elementos()[0]);
    // The requested slot serves for one insertion. That is why the second element, added without
    // asking again, stays loose and keeps its own x of 5.
    EXPECT_FALSE(c.huecoParaInsertar());
    const PunteroElemento n1 = buscar(c.pantalla(), u"n1"_s);
    ASSERT_TRUE(n1);
    // El 2 está ocupado: va al siguiente libre desde el pedido.
    EXPECT_EQ(n1->contenedor(), u"k"_s);
    EXPECT_EQ(n1->hueco(), 3);
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"n1"_s});
    c.anadirElemento(fuente.pantallas().first().elementos()[1]);
    const PunteroElemento n2 = buscar(c.pantalla(), u"n2"_s);
    EXPECT_FALSE(n2->enContenedor());
    EXPECT_EQ(n2->marco().x(), 5.0);
}

TEST_F(Pantallas, UnHuecoLlenoAmpliaLaHoja)
{
    using namespace PantallasTestInterno;
    std::string miembros;
    // Fills slots 0 to 3, leaving no free one from the requested slot onwards.
    for (int i = 0; i < 4; ++i)
        miembros += "," + texto("m" + std::to_string(i), 0, 0, 10, 10,
                                R"(,"contenedor":"k","hueco":)" + std::to_string(i));
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", contenedor("k") + miembros))));
    const Diagrama fuente = leer(documento(pantalla("x", "x", texto("n1", 5, 5) + "," + texto("n2", 5, 5))));
    c.fijarHuecoParaInsertar(RefHueco{u"k"_s, 0});
    c.anadirElementos(fuente.pantallas().first().elementos());
    // With four slots taken, the two elements of the same call get 4 and 5, and the container
    // grows from 4 to 6 slots.
    EXPECT_EQ(buscar(c.pantalla(), u"n1"_s)->hueco(), 4);
    EXPECT_EQ(buscar(c.pantalla(), u"n2"_s)->hueco(), 5);
    const auto k = std::static_pointer_cast<const ElementoContenedor>(buscar(c.pantalla(), u"k"_s));
    EXPECT_EQ(k->huecos(), 6);
}

TEST_F(Pantallas, ReemplazarPantallaYDiagramaReparanLaActual)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "A", texto("a", 0, 0)) + "," + pantalla("p2", "B"))));
    c.irAPantalla(u"p2"_s);
    // The new diagram lacks the current screen `p2`, so the controller has to move to one that
    // exists.
    c.reemplazarDiagrama(leer(documento(pantalla("p1", "A", texto("a", 0, 0)))));
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
    c.seleccionar(u"a"_s);
    // The replacement has no elements, so `a` must leave the selection instead of remaining as an
    // id without an element.
    c.reemplazarPantalla(c.pantalla().copyWith({.elementos = QList<PunteroElemento>{}}));
    EXPECT_TRUE(c.idsSeleccionados().isEmpty());
    // One undo for the screen and one for the diagram; the selection made between them takes no
    // step of its own.
    c.deshacer();
    c.deshacer();
    EXPECT_EQ(c.diagrama()->pantallas().size(), 2);
}

// Una edición que no mueve ninguna caja no vuelve a trazar: la pantalla sale con las mismas tuberías.
TEST_F(Pantallas, SinCajasMovidasNoSeTrazaOtraVez)
{
    using namespace PantallasTestInterno;
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P", texto("a", 0, 0) + "," + texto("b", 300, 0) + "," + tuberia("t", "a", "b")))));
    // Pointers are compared, not contents: the same object proves that the pipe was not rebuilt.
    // Holding it also keeps its address from being reused by a new pipe.
    const PunteroElemento antes = buscar(c.pantalla(), u"t"_s);
    c.aplicar(Edicion::renombrarElemento(c.estado(), u"a"_s, u"Bomba"_s));
    EXPECT_EQ(buscar(c.pantalla(), u"t"_s), antes);
    Edicion::actualizarElemento(c, u"b"_s, moverA(300, 200));
    const auto t = std::static_pointer_cast<const ElementoTuberia>(buscar(c.pantalla(), u"t"_s));
    EXPECT_NE(t, antes);
    ASSERT_TRUE(t->rutaBruta());
    // The left anchor of `b` drops from y = 25 to 200 + 25 = 225, so a route ending above 100 can
    // only come from tracing again.
    EXPECT_GT(t->rutaBruta()->last().y(), 100.0);
}

// A change applied to one element and whether the pipes must be traced again because of it.
struct CasoTrazado
{
    // Ends up as the gtest case name, so it must be unique and without spaces.
    const char* nombre;
    std::function<PunteroElemento(const PunteroElemento&)> cambio;
    bool cambia;
};

class CambioDeTrazado : public testing::TestWithParam<CasoTrazado>
{
};

TEST_P(CambioDeTrazado, SoloLoQueElTrazadoLee)
{
    using namespace PantallasTestInterno;
    const Diagrama d = leer(documento(
        pantalla("p1", "P", texto("a", 0, 0) + "," + texto("b", 300, 0) + "," + tuberia("t", "a", "b"))));
    const PantallaDiagrama& antes = d.pantallas().first();
    // The list is a copy, and writing to it detaches it from the original, so `antes` still holds
    // the old element for the comparison. Index 0 is `a`, where the pipe starts.
    QList<PunteroElemento> lista = antes.elementos();
    lista[0] = GetParam().cambio(lista[0]);
    EXPECT_EQ(cambiaElTrazado(antes, antes.copyWith({.elementos = lista})), GetParam().cambia);
}

// "mismoMarco" makes a new element with an equal box, so a different pointer is not enough to
// trace again. One unit of movement is, and so is a rotation that leaves position and size alone.
INSTANTIATE_TEST_SUITE_P(
    Editor, CambioDeTrazado,
    testing::Values(
        CasoTrazado{"nombre", [](const PunteroElemento& e) { return e->conNombreCapa(u"x"_s); }, false},
        CasoTrazado{"bloqueo", [](const PunteroElemento& e) { return e->conBloqueo(true); }, false},
        CasoTrazado{"mismoMarco", [](const PunteroElemento& e) { return e->conMarco(e->marco()); }, false},
        CasoTrazado{"movido", moverA(1, 0), true},
        CasoTrazado{
            "girado",
            [](const PunteroElemento& e) { return e->conMarco(e->marco().copyWith({.rotacion = 90})); },
            true}),
    [](const testing::TestParamInfo<CasoTrazado>& info) { return std::string(info.param.nombre); });
