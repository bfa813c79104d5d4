// Arrastre con imán y límites, huecos bajo el elemento, soltar (con intercambio), paso a otra pantalla,
// redimensionado, proporción del lienzo y la selección de una pulsación.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/ComandosArrastre.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ComandosContenedores.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ArrastreTestInterno {

// Contenedor de 4 huecos con "m" en el 1 y "n" en el 2; "s" suelto fuera.
std::string conContenedor()
{
    // The order k, m, n, s is the drawing order that the id lists below expect. The text has no
    // trailing comma, so a test can append more elements after adding one.
    return R"({"id":"k","tipo":"contenedor",)" + marco(600, 400, 400, 300) + R"(,"huecos":4},)" +
           texto("m", 0, 0, 50, 50, R"(,"contenedor":"k","hueco":1)") + "," +
           texto("n", 0, 0, 50, 50, R"(,"contenedor":"k","hueco":2)") + "," + texto("s", 100, 100, 60, 40);
}

// Copies the frames by value before the drag, because every move is computed from them and not
// from the current position. Each id must exist on the current screen, since the lookup is
// dereferenced.
QHash<QString, Marco> inicios(const EditorDiagramaController& c, const QStringList& ids)
{
    QHash<QString, Marco> r;
    for (const QString& id : ids)
        r.insert(id, buscar(c.pantalla(), id)->marco());
    return r;
}

QPointF centroHueco(const EditorDiagramaController& c, int hueco)
{
    // Reads the slot from the current state, so the answer changes once the container moves; a
    // test that needs the old centre must take it first. The container k must exist.
    return Edicion::contenedorDe(c.estado(), u"k"_s)->rects()[hueco].rect().center();
}

} // namespace ArrastreTestInterno

using Arrastre = PruebaEditor;

// One row of the limits table: how far to drag, and the top left corner expected afterwards. The
// name becomes the test suffix, so it may hold only letters, digits and underscores.
struct CasoLimite
{
    const char* nombre;
    QPointF desplazamiento;
    QPointF esperado;
};

class ArrastreLimites : public PruebaEditor, public testing::WithParamInterface<CasoLimite>
{
};

// Al menos 24 unidades del elemento quedan dentro de la pantalla de 1920 × 1080 en cada eje.
TEST_P(ArrastreLimites, VeinticuatroDentro)
{
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", texto("A", 100, 100, 200, 80)))));
    const auto inicio = ArrastreTestInterno::inicios(c, {u"A"_s});
    // Opens the gesture after the start frames are taken and before the first move, so that the
    // moves that follow count as one undo step.
    c.iniciarGesto();
    c.arrastre().desplazarDesde(inicio, GetParam().desplazamiento, false, 7);
    const Marco& m = buscar(c.pantalla(), u"A"_s)->marco();
    EXPECT_EQ(QPointF(m.x(), m.y()), GetParam().esperado);
    // The limit shifts the element but must not shrink it.
    EXPECT_EQ(m.ancho(), 200);
}

// A is 200 by 80 at (100, 100). To the left, 100 - 1000 = -900 is held at 24 - 200 = -176; to the
// right the stop is 1920 - 24 = 1896. Upwards it is 24 - 80 = -56 and downwards 1080 - 24 = 1056.
// In the last row, 110.4 and 99.4 round to 110 and 99.
INSTANTIATE_TEST_SUITE_P(Casos, ArrastreLimites,
                         testing::Values(CasoLimite{"izquierda", {-1000, 0}, {-176, 100}},
                                         CasoLimite{"derecha", {5000, 0}, {1896, 100}},
                                         CasoLimite{"arriba", {0, -900}, {100, -56}},
                                         CasoLimite{"abajo", {0, 5000}, {100, 1056}},
                                         CasoLimite{"redondeo", {10.4, -0.6}, {110, 99}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Arrastre, GuiasDelImanYSinImanConAlt)
{
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P", texto("A", 300, 300, 100, 50) + "," + texto("B", 203, 710)))));
    const auto inicio = ArrastreTestInterno::inicios(c, {u"B"_s});
    c.iniciarGesto();
    // La izquierda de B a 3 de la de A: se pega y hay una guía vertical en x = 300.
    c.arrastre().desplazarDesde(inicio, QPointF(100, 0), true, 7);
    // B starts at 203, so a move of 100 proposes 303; that is 3 from A's left edge and inside the
    // tolerance of 7, which pulls it to 300.
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().x(), 300);
    ASSERT_EQ(c.arrastre().guias().size(), 1);
    EXPECT_TRUE(c.arrastre().guias().first().vertical);
    EXPECT_EQ(c.arrastre().guias().first().posicion, 300);
    // Cada movimiento parte del marco de inicio: otro igual deja lo mismo (nada se acumula).
    c.arrastre().desplazarDesde(inicio, QPointF(100, 0), true, 7);
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().x(), 300);
    // Con Alt (sin imán) las guías se vacían en el movimiento siguiente, y avisa aunque nada se mueva.
    QSignalSpy avisos(&c, &Notificador::cambiado);
    // 203 + 97 is exactly 300, where B already stands. Only the guides change, which is why the
    // single notification counted below can come from nothing else.
    c.arrastre().desplazarDesde(inicio, QPointF(97, 0), false, 7);
    EXPECT_TRUE(c.arrastre().guias().isEmpty());
    EXPECT_EQ(avisos.count(), 1);
    c.arrastre().desplazarDesde(inicio, QPointF(100, 0), true, 7);
    EXPECT_FALSE(c.arrastre().guias().isEmpty());
    c.arrastre().terminarArrastre();
    EXPECT_TRUE(c.arrastre().guias().isEmpty());
    EXPECT_TRUE(c.arrastre().arrastrados().isEmpty());
    // Todo el arrastre se deshace en un paso.
    EXPECT_EQ(c.pasosDeshacer(), 1);
    // One undo must jump over all the moves, back to 203 and not to an intermediate 300.
    c.deshacer();
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco().x(), 203);
}

TEST_F(Arrastre, HuecoObjetivoDeUnoYDeVarios)
{
    using namespace ArrastreTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", conContenedor()))));
    // Suelto sobre el hueco libre 0: objetivo; sobre el ocupado 1: ninguno (solo se intercambia uno que
    // ya está en un hueco).
    const auto s = inicios(c, {u"s"_s});
    const QPointF centroS = s[u"s"_s].rect().center();
    c.iniciarGesto();
    // Subtracting the centre of s from that of the slot gives the displacement that puts one
    // centre on the other, whatever the sizes.
    c.arrastre().desplazarDesde(s, centroHueco(c, 0) - centroS, false, 7);
    EXPECT_EQ(c.arrastre().huecoObjetivo(), (RefHueco{u"k"_s, 0}));
    c.arrastre().desplazarDesde(s, centroHueco(c, 1) - centroS, false, 7);
    EXPECT_FALSE(c.arrastre().huecoObjetivo());
    // Dos arrastrados nunca tienen hueco objetivo.
    c.arrastre().desplazarDesde(inicios(c, {u"s"_s, u"m"_s}), centroHueco(c, 0) - centroS, false, 7);
    EXPECT_FALSE(c.arrastre().huecoObjetivo());
    c.arrastre().terminarArrastre();
    // Ending the drag must leave no target behind, or the next drag could start with an old one.
    EXPECT_FALSE(c.arrastre().huecoObjetivo());
}

TEST_F(Arrastre, SoltarEnHuecoOcupadoIntercambia)
{
    using namespace ArrastreTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", conContenedor()))));
    const auto m = inicios(c, {u"m"_s});
    c.iniciarGesto();
    // Carries m from slot 1 to slot 2, where n sits. This occupied slot does count as a target,
    // because m comes from a slot that n can take in return.
    c.arrastre().desplazarDesde(m, centroHueco(c, 2) - m[u"m"_s].rect().center(), false, 7);
    EXPECT_EQ(c.arrastre().huecoObjetivo(), (RefHueco{u"k"_s, 2}));
    c.arrastre().terminarArrastre();
    // The slots change only when the drag ends; until then the target is just announced.
    EXPECT_EQ(buscar(c.pantalla(), u"m"_s)->hueco(), 2);
    EXPECT_EQ(buscar(c.pantalla(), u"n"_s)->hueco(), 1);
    EXPECT_EQ(buscar(c.pantalla(), u"n"_s)->contenedor(), u"k"_s);
    // La colocación deja a cada uno en el rectángulo de su hueco.
    EXPECT_EQ(buscar(c.pantalla(), u"m"_s)->marco().rect().center(), centroHueco(c, 2));
}

TEST_F(Arrastre, SoltarFueraLoDejaSueltoDondeQuedo)
{
    using namespace ArrastreTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", conContenedor()))));
    const auto m = inicios(c, {u"m"_s});
    c.iniciarGesto();
    // The displacement is the destination minus m's own corner, so m lands at exactly (100, 100)
    // wherever its slot had placed it. That point is outside the container, which starts at (600,
    // 400).
    c.arrastre().desplazarDesde(m, QPointF(100, 100) - QPointF(m[u"m"_s].x(), m[u"m"_s].y()), false, 7);
    c.arrastre().terminarArrastre();
    const PunteroElemento e = buscar(c.pantalla(), u"m"_s);
    EXPECT_FALSE(e->enContenedor());
    EXPECT_EQ(QPointF(e->marco().x(), e->marco().y()), QPointF(100, 100));
}

TEST_F(Arrastre, ElContenidoSigueAlContenedor)
{
    using namespace ArrastreTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", conContenedor()))));
    // Taken before the container moves, since the helper would return the new centre afterwards.
    const QPointF antes = centroHueco(c, 1);
    c.iniciarGesto();
    c.arrastre().desplazarDesde(inicios(c, {u"k"_s}), QPointF(-200, -100), false, 7);
    // Checked during the drag as well as after it: m is not among the dragged ids, yet it must
    // follow k at every move and keep its slot on release.
    EXPECT_EQ(buscar(c.pantalla(), u"m"_s)->marco().rect().center(), antes - QPointF(200, 100));
    c.arrastre().terminarArrastre();
    EXPECT_EQ(buscar(c.pantalla(), u"m"_s)->hueco(), 1);
    EXPECT_EQ(buscar(c.pantalla(), u"m"_s)->marco().rect().center(), antes - QPointF(200, 100));
}

TEST_F(Arrastre, AOtraPantallaConContenidoYGruposEnUnPaso)
{
    using namespace ArrastreTestInterno;
    const std::string p1 = conContenedor() + "," + texto("g1", 0, 600, 50, 50, R"(,"grupo":"G")") + "," +
                           texto("g2", 100, 600, 50, 50, R"(,"grupo":"G")");
    const std::string grupos = R"(,"grupos":[{"id":"G","nombre":"Grupo"}])";
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "Uno", p1, grupos) + "," + pantalla("p2", "Dos", texto("z", 0, 0)))));
    c.seleccionarVarios({u"k"_s, u"g1"_s});
    // Only k and g1 are listed. Their frames from before the drag are also where they must arrive
    // on the other screen.
    const auto inicio = inicios(c, {u"k"_s, u"g1"_s});
    c.iniciarGesto();
    c.arrastre().desplazarDesde(inicio, QPointF(50, 50), false, 7);
    c.arrastre().apuntarPantalla(u"p1"_s);
    // Pointing at the screen being edited gives no target, so a drop there remains an ordinary
    // one.
    EXPECT_FALSE(c.arrastre().pantallaObjetivo());
    c.arrastre().apuntarPantalla(u"p2"_s);
    EXPECT_EQ(c.arrastre().pantallaObjetivo(), u"p2"_s);
    // The four are k, its contents m and n, and g1. Its group mate g2 stays, because the move
    // follows the dragged ids and the contents of containers, not groups.
    EXPECT_EQ(c.arrastre().moverAPantalla(inicio, *c.arrastre().pantallaObjetivo()), 4);
    EXPECT_EQ(c.pantallaId(), u"p1"_s);
    EXPECT_TRUE(c.idsSeleccionados().isEmpty());
    EXPECT_FALSE(c.arrastre().pantallaObjetivo());
    EXPECT_EQ(ids(c.pantalla()), (QStringList{u"s"_s, u"g2"_s}));
    const PantallaDiagrama& dos = *c.diagrama()->pantalla(u"p2"_s);
    // The arrivals go after z, on top of what was there, and keep their relative order.
    EXPECT_EQ(ids(dos), (QStringList{u"z"_s, u"k"_s, u"m"_s, u"n"_s, u"g1"_s}));
    // En el sitio de antes del arrastre, con el contenido en sus huecos y la definición del grupo.
    EXPECT_EQ(buscar(dos, u"k"_s)->marco(), inicio[u"k"_s]);
    EXPECT_EQ(buscar(dos, u"g1"_s)->marco(), inicio[u"g1"_s]);
    EXPECT_EQ(buscar(dos, u"m"_s)->contenedor(), u"k"_s);
    ASSERT_TRUE(dos.grupo(u"G"_s));
    // El grupo sigue en el origen (le queda g2).
    EXPECT_TRUE(c.pantalla().grupo(u"G"_s));
    EXPECT_EQ(c.pasosDeshacer(), 1);
    // One undo must restore both screens: the six elements return to p1 and only z remains on p2.
    // The drag and the move share the gesture, hence the single step.
    c.deshacer();
    EXPECT_EQ(ids(c.pantalla()).size(), 6);
    EXPECT_EQ(ids(*c.diagrama()->pantalla(u"p2"_s)), QStringList{u"z"_s});
}

TEST_F(Arrastre, AOtraPantallaSinDestinoNoMueve)
{
    EditorDiagramaController c(leer(documento(pantalla("p1", "Uno", texto("A", 0, 0)))));
    const QHash<QString, Marco> inicio{{u"A"_s, buscar(c.pantalla(), u"A"_s)->marco()}};
    // Three ways to move nothing: the destination is the current screen, it does not exist, or no
    // element is given. Each returns 0 and leaves A in place.
    EXPECT_EQ(c.arrastre().moverAPantalla(inicio, u"p1"_s), 0);
    EXPECT_EQ(c.arrastre().moverAPantalla(inicio, u"nada"_s), 0);
    EXPECT_EQ(c.arrastre().moverAPantalla({}, u"p1"_s), 0);
    EXPECT_EQ(ids(c.pantalla()), QStringList{u"A"_s});
}

TEST_F(Arrastre, RedimensionarConImanGiradoYMinimo)
{
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        texto("A", 100, 100, 100, 50) + "," + texto("B", 150, 300, 98, 40) + "," +
            R"({"id":"R","tipo":"texto","marco":{"x":600,"y":500,"ancho":98,"alto":40,"rotacion":30},"texto":"R"})"))));
    // All the resizes below belong to one gesture, so together they leave a single undo step.
    c.iniciarGesto();
    // El borde derecho de B a 2 del de A: se pega solo ese borde.
    c.arrastre().redimensionar(u"B"_s, Marco(150, 300, 48, 40), 1, 0, true, 7);
    // The proposed right edge is 150 + 48 = 198 and A's is 100 + 100 = 200. The pull widens B to
    // 50 and leaves its left edge at 150, since the direction 1, 0 moves only the right side.
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco(), Marco(150, 300, 50, 40));
    EXPECT_EQ(c.arrastre().guias().size(), 1);
    // Un girado nunca se pega ni muestra guías.
    c.arrastre().redimensionar(u"R"_s, Marco(600, 500, 49, 40, 30), 1, 0, true, 7);
    EXPECT_EQ(buscar(c.pantalla(), u"R"_s)->marco(), Marco(600, 500, 49, 40, 30));
    EXPECT_TRUE(c.arrastre().guias().isEmpty());
    // El imán que dejaría 7 de ancho no se aplica: queda lo propuesto.
    c.arrastre().redimensionar(u"B"_s, Marco(195, 300, 9, 40), -1, 0, true, 7);
    EXPECT_EQ(buscar(c.pantalla(), u"B"_s)->marco(), Marco(195, 300, 9, 40));
    c.arrastre().limpiarGuias();
    EXPECT_TRUE(c.arrastre().guias().isEmpty());
    EXPECT_EQ(c.pasosDeshacer(), 1);
}

// One row of the proportion table: the two sides of the ratio, the canvas size expected and the
// undo steps left behind, 0 when the command must change nothing.
struct CasoProporcion
{
    const char* nombre;
    double a, b;
    QSizeF tamano;
    qsizetype pasos;
};

class Proporcion : public PruebaEditor, public testing::WithParamInterface<CasoProporcion>
{
};

TEST_P(Proporcion, TamanoEstandar)
{
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", texto("A", 10, 10)))));
    c.aplicar(Edicion::cambiarProporcion(c.estado(), GetParam().a, GetParam().b));
    EXPECT_EQ(c.pantalla().tamano(), GetParam().tamano);
    EXPECT_EQ(c.pasosDeshacer(), GetParam().pasos);
    // Resizing the canvas must not move or scale the elements.
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->marco().x(), 10);
}

// In these rows the canvas only grows from 1920 by 1080. For 4:3 the width stays and the height is
// 1920 × 3 / 4 = 1440. For 21:9 that would give about 823, below 1080, so the height stays and the
// width is 1080 × 21 / 9 = 2520. For 9:16 the height works out at 3413.33 and must come out as
// 3414, not the nearest 3413. An equal ratio or a zero side leaves no undo step.
INSTANTIATE_TEST_SUITE_P(Casos, Proporcion,
                         testing::Values(CasoProporcion{"cuatroTercios", 4, 3, {1920, 1440}, 1},
                                         CasoProporcion{"panoramica", 21, 9, {2520, 1080}, 1},
                                         CasoProporcion{"vertical", 9, 16, {1920, 3414}, 1},
                                         CasoProporcion{"igual", 16, 9, {1920, 1080}, 0},
                                         CasoProporcion{"ladoNulo", 0, 9, {1920, 1080}, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Arrastre, PulsarSeleccionaElGrupoYCtrlAlterna)
{
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P",
                                texto("a", 0, 0, 50, 50, R"(,"grupo":"G")") + "," + texto("b", 100, 0) + "," +
                                    texto("c", 200, 0, 50, 50, R"(,"grupo":"G")"),
                                R"(,"grupos":[{"id":"G","nombre":"G"}])"))));
    c.seleccionarConGrupo(u"c"_s);
    // Pressing c brings in a, the other member of its group, and the list follows the drawing
    // order rather than the order of selection.
    EXPECT_EQ(c.idsSeleccionados(), (QStringList{u"a"_s, u"c"_s}));
    c.alternarSeleccion(u"a"_s);
    // Toggling acts on the single element: a leaves and c stays, although they share a group.
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"c"_s});
    c.alternarSeleccion(u"b"_s);
    // A toggled element is added at the end, so here the order is that of the clicks.
    EXPECT_EQ(c.idsSeleccionados(), (QStringList{u"c"_s, u"b"_s}));
    c.alternarSeleccion(u"nada"_s);
    // An unknown id is ignored and does not enter the selection.
    EXPECT_EQ(c.idsSeleccionados().size(), 2);
    c.seleccionarConGrupo(u"b"_s);
    // A plain press replaces the selection, and b has no group to bring along.
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"b"_s});
}
