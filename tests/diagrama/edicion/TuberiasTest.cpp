// Tuberías del editor: la herramienta con dos, uno y tres elegibles, el dibujo punto a punto y cómo
// termina, los destinos de un extremo (imágenes por capa, formas solo cerca de sus bocas, hojas ocultas,
// contenedores lo último, tuberías por su ruta), arrastres de puntos y de tramos, anclar y soltar, quitar
// y añadir puntos, la flecha de línea que sale de una forma girada y la capa de lo nuevo.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/ComandosTuberias.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace TuberiasTestInterno {

// Pantalla de los destinos, en orden de dibujo:
//   0 forma S (100, 100, 100 × 100), 1 imagen I0 (400, 100): bajo la capa de las tuberías;
//   2 tubería T de (0, 700) a (1900, 700), grosor 14: la capa;
//   3 imagen I1 (600, 100); 4 contenedor K (800, 100, 400 × 200) de dos hojas de dos huecos con D en el
//   hueco 0 (la hoja que se ve) y H en el 3 (la otra); 7 texto X suelto (1400, 400, 100 × 50).
std::string pantallaDestinos()
{
    // The concatenation order is the drawing order, and the cases depend on it: what lies before T
    // is under the pipe layer. The 10 × 10 frames of D and H are irrelevant, because their slots
    // in K place them.
    return forma("S", 100, 100, 100, 100) + "," + imagen("I0", 400, 100) + "," +
           tubo("T", {{0, 700}, {1900, 700}}, R"(,"grosor":14)") + "," + imagen("I1", 600, 100) + "," +
           R"({"id":"K","tipo":"contenedor",)" + marco(800, 100, 400, 200) +
           R"(,"huecos":2,"columnas":2,"hojas":[{"nombre":"Dos","huecos":2,"columnas":2}]},)" +
           texto("D", 0, 0, 10, 10, R"(,"contenedor":"K","hueco":0)") + "," +
           texto("H", 0, 0, 10, 10, R"(,"contenedor":"K","hueco":3)") + "," + texto("X", 1400, 400, 100, 50);
}

} // namespace TuberiasTestInterno

// --- La herramienta ---------------------------------------------------------------------------------------

struct CasoHerramienta
{
    const char* nombre;
    // Ids in the order in which they are selected, which must not influence the direction of the
    // pipe.
    QStringList seleccion;
    // True if the tool joins at once. False if it starts an empty drawing instead.
    bool une;
};

class Herramienta : public PruebaEditor, public testing::WithParamInterface<CasoHerramienta>
{
};

// A (izquierda) y B (derecha) son textos; T, una tubería, no cuenta como elegible.
TEST_P(Herramienta, DosElegiblesSeUnenSiNoSeDibuja)
{
    // B is drawn first and also selected first, so a start at A can come only from the positions.
    // Both centres lie at y = 350, which makes the link horizontal.
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P",
                                texto("B", 800, 300, 200, 100) + "," + texto("A", 100, 320, 200, 60) + "," +
                                    texto("C", 400, 800) + "," + tubo("T", {{0, 1000}, {500, 1000}})))));
    c.seleccionarVarios(GetParam().seleccion);
    const auto antes = tubos(c).size();
    const auto pasos = c.pasosDeshacer();
    c.tuberias().herramientaTuberia();
    if (!GetParam().une) {
        EXPECT_TRUE(c.tuberias().dibujo().has_value());
        // A present but empty list means that drawing has begun without a point yet. An absent
        // value means that nothing is being drawn.
        EXPECT_TRUE(c.tuberias().dibujo()->isEmpty());
        EXPECT_TRUE(c.idsSeleccionados().isEmpty());
        EXPECT_EQ(tubos(c).size(), antes);
        // The rest checks the joined pipe, which doesn't exist in these cases.
        return;
    }
    EXPECT_FALSE(c.tuberias().dibujo().has_value());
    ASSERT_EQ(tubos(c).size(), antes + 1);
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    // A new pipe goes under the pipes already there, so it comes before T.
    const auto nueva = tubos(c).first();
    EXPECT_EQ(c.idsSeleccionados(), QStringList{nueva->id()});
    // Del medio del lado derecho de A al medio del lado izquierdo de B.
    ASSERT_TRUE(nueva->inicio() && nueva->fin());
    EXPECT_EQ(nueva->inicio()->elemento(), u"A"_s);
    // Anchors are fractions of the element's box: (1, 0.5) is the middle of the right side.
    EXPECT_EQ(QPointF(nueva->inicio()->fx(), nueva->inicio()->fy()), QPointF(1, 0.5));
    EXPECT_EQ(nueva->fin()->elemento(), u"B"_s);
    EXPECT_EQ(QPointF(nueva->fin()->fx(), nueva->fin()->fy()), QPointF(0, 0.5));
    // From A's box: 100 + 200 · 1 = 300 and 320 + 60 · 0.5 = 350.
    EXPECT_EQ(nueva->puntos().first(), QPointF(300, 350));
    EXPECT_EQ(nueva->puntos().last(), QPointF(800, 350));
}

// Exactly two eligible elements are joined, and a pipe in the selection is ignored instead of
// counted. With one, three or none, the tool can't tell what to join and starts drawing.
INSTANTIATE_TEST_SUITE_P(Casos, Herramienta,
                         testing::Values(CasoHerramienta{"dos", {u"B"_s, u"A"_s}, true},
                                         CasoHerramienta{"dosYUnaTuberia", {u"T"_s, u"A"_s, u"B"_s}, true},
                                         CasoHerramienta{"uno", {u"A"_s}, false},
                                         CasoHerramienta{"tres", {u"A"_s, u"B"_s, u"C"_s}, false},
                                         CasoHerramienta{"ninguno", {}, false},
                                         CasoHerramienta{"soloTuberia", {u"T"_s}, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoUnir
{
    const char* nombre;
    QPointF centroB;
    // Anclajes (fx, fy) del inicio y del final y el id del elemento del inicio.
    QPointF inicio, fin;
    // The start is not always the first element selected, so each case states it.
    const char* desde;
};

class Unir : public PruebaEditor, public testing::WithParamInterface<CasoUnir>
{
};

// A es un cuadrado de 100 con centro en (500, 500); B, otro cuadrado de 100 con el centro del caso.
TEST_P(Unir, LadoSegunLaDiferenciaDeCentros)
{
    const QPointF b = GetParam().centroB;
    // The cases give centres, so half the side, 50, is taken off to get the corner.
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P", texto("A", 450, 450, 100, 100) + "," + texto("B", b.x() - 50, b.y() - 50, 100, 100)))));
    c.seleccionarVarios({u"A"_s, u"B"_s});
    // The second argument chooses the kind: false makes a pipe, true an arrow.
    c.aplicar(Edicion::unirSeleccionados(c.estado(), false));
    ASSERT_EQ(tubos(c).size(), 1);
    const auto t = tubos(c).first();
    ASSERT_TRUE(t->inicio() && t->fin());
    EXPECT_EQ(t->inicio()->elemento(), QString::fromLatin1(GetParam().desde));
    EXPECT_EQ(QPointF(t->inicio()->fx(), t->inicio()->fy()), GetParam().inicio);
    EXPECT_EQ(QPointF(t->fin()->fx(), t->fin()->fy()), GetParam().fin);
}

// The larger difference between centres decides the axis. For "derecha" it is 400 across against
// 60 down, so the sides are used; for "abajo" it is 40 against 400, so bottom and top. A tie of
// 300 and 300 counts as horizontal. The start is the element further left, or the upper one, so B
// starts in "izquierda" and "arriba".
INSTANTIATE_TEST_SUITE_P(Casos, Unir,
                         testing::Values(CasoUnir{"derecha", {900, 560}, {1, 0.5}, {0, 0.5}, "A"},
                                         CasoUnir{"izquierda", {100, 560}, {1, 0.5}, {0, 0.5}, "B"},
                                         CasoUnir{"iguales", {800, 800}, {1, 0.5}, {0, 0.5}, "A"},
                                         CasoUnir{
                                             "igualesArribaIzquierda", {200, 200}, {1, 0.5}, {0, 0.5}, "B"},
                                         CasoUnir{"abajo", {540, 900}, {0.5, 1}, {0.5, 0}, "A"},
                                         CasoUnir{"arriba", {540, 100}, {0.5, 1}, {0.5, 0}, "B"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

using Tuberias = PruebaEditor;

// Un extremo con bocas toma la boca más cercana al centro del otro; una flecha no se ancla a una imagen.
TEST_F(Tuberias, UnirConBocasYFlechaAImagen)
{
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        forma("S", 100, 100, 100, 100) + "," + imagen("I", 600, 100) + "," + texto("A", 100, 600)))));
    // The centre of A is (150, 625), straight below that of S, so the closest connection point is
    // the one at the bottom.
    c.seleccionarVarios({u"S"_s, u"A"_s});
    c.aplicar(Edicion::unirSeleccionados(c.estado(), false));
    auto t = tubos(c).first();
    ASSERT_TRUE(t->inicio());
    EXPECT_EQ(t->inicio()->elemento(), u"S"_s);
    // La boca del medio de abajo del rectángulo (puerto 7).
    EXPECT_EQ(t->inicio()->puerto(), 7);
    EXPECT_EQ(t->puntos().first(), QPointF(150, 200));
    c.seleccionarVarios({u"S"_s, u"I"_s});
    c.aplicar(Edicion::unirSeleccionados(c.estado(), true));
    // An arrow is placed on top, so the last one is the new one. The result can be null, hence the
    // fatal check.
    t = ultimaTuberia(c);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->esFlecha());
    EXPECT_TRUE(t->inicio().has_value());
    // The end still stops at the image's left edge, x = 600, but as a loose point: moving the
    // image won't take it along.
    EXPECT_FALSE(t->fin().has_value());
    EXPECT_EQ(t->puntos().last(), QPointF(600, 150));
}

// --- Dibujo punto a punto ---------------------------------------------------------------------------------

TEST_F(Tuberias, DibujoClicAClicYFinAnclado)
{
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P", texto("A", 100, 100, 200, 100) + "," + texto("B", 1000, 600)))));
    // Something is selected beforehand so that the check below can show that starting a drawing
    // clears the selection.
    c.seleccionar(u"B"_s);
    c.tuberias().empezarDibujo(false);
    EXPECT_TRUE(c.idsSeleccionados().isEmpty());
    // El primer clic sobre A ancla el principio en su borde.
    c.tuberias().clicDibujo({295, 150});
    ASSERT_EQ(c.tuberias().dibujo()->size(), 1);
    // The click falls inside A, 5 from its right side, and the point is taken to that side at 100
    // + 200 = 300.
    EXPECT_EQ(c.tuberias().dibujo()->first(), QPointF(300, 150));
    // Un clic en vacío, fuera de la pantalla: se mete dentro y se redondea.
    c.tuberias().moverDibujo({700.4, -40});
    // The preview obeys the same limits as the click: 700.4 rounds to 700 and -40 becomes 0. What
    // is shown is therefore what gets placed.
    EXPECT_EQ(c.tuberias().cursorDibujo(), QPointF(700, 0));
    EXPECT_FALSE(c.tuberias().destinoDibujo().has_value());
    c.tuberias().clicDibujo({700.4, -40});
    ASSERT_EQ(c.tuberias().dibujo()->size(), 2);
    EXPECT_EQ(c.tuberias().dibujo()->last(), QPointF(700, 0));
    // Sobre B: hay destino y el clic termina la tubería anclada ahí.
    c.tuberias().moverDibujo({1050, 610});
    ASSERT_TRUE(c.tuberias().destinoDibujo().has_value());
    EXPECT_EQ(c.tuberias().destinoDibujo()->rect, QRectF(1000, 600, 100, 50));
    // Over a target the cursor leaves the mouse position and shows the point where the end would
    // be anchored.
    EXPECT_EQ(c.tuberias().cursorDibujo(), c.tuberias().destinoDibujo()->punto);
    const auto pasos = c.pasosDeshacer();
    c.tuberias().clicDibujo({1050, 610});
    EXPECT_FALSE(c.tuberias().dibujo().has_value());
    // The whole drawing enters the history as one step, when it ends.
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    const auto t = tubos(c).first();
    ASSERT_TRUE(t->inicio() && t->fin());
    EXPECT_EQ(t->inicio()->elemento(), u"A"_s);
    EXPECT_EQ(t->fin()->elemento(), u"B"_s);
    // Anchored start, the bend at (700, 0) and the anchored end.
    EXPECT_EQ(t->puntos().size(), 3);
    EXPECT_EQ(c.idsSeleccionados(), QStringList{t->id()});
}

struct CasoFinDibujo
{
    const char* nombre;
    // Clicks in order. A last click close to the previous point ends the drawing and is not added
    // itself.
    std::vector<QPointF> clics;
    // Puntos de la tubería añadida; vacío: no se añade nada.
    std::vector<QPointF> esperados;
    // Whether the drawing is still open after the last click.
    bool sigueDibujando;
};

class FinDibujo : public PruebaEditor, public testing::WithParamInterface<CasoFinDibujo>
{
};

TEST_P(FinDibujo, ReglasDeFin)
{
    // The text lies far from each click, so no case ends by anchoring to it. What is tested is the
    // closeness rule.
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", texto("A", 1500, 900)))));
    c.tuberias().empezarDibujo(false);
    for (const QPointF& p : GetParam().clics)
        c.tuberias().clicDibujo(p);
    EXPECT_EQ(c.tuberias().dibujo().has_value(), GetParam().sigueDibujando);
    // This covers two situations: a drawing ended with too few points, and one still open, which
    // adds nothing to the document yet.
    if (GetParam().esperados.empty()) {
        EXPECT_TRUE(tubos(c).isEmpty());
        return;
    }
    ASSERT_EQ(tubos(c).size(), 1);
    EXPECT_EQ(tubos(c).first()->puntos(),
              QList<QPointF>(GetParam().esperados.begin(), GetParam().esperados.end()));
}

// The closing click must be less than 8 away: (404, 105) is about 6.4 from (400, 100) and ends,
// while exactly 8 goes on. A single point makes no pipe. (300, 100) is dropped because it lies on
// the straight line to (500, 100). (-50, 2000) is brought to (0, 1080), and the click 4 away from
// there ends the drawing.
INSTANTIATE_TEST_SUITE_P(
    Casos, FinDibujo,
    testing::Values(
        CasoFinDibujo{"unPuntoYCerca", {{100, 100}, {105, 104}}, {}, false},
        CasoFinDibujo{"dosYCerca", {{100, 100}, {400, 100}, {404, 105}}, {{100, 100}, {400, 100}}, false},
        CasoFinDibujo{"aOchoNoTermina", {{100, 100}, {108, 100}}, {}, true},
        CasoFinDibujo{"sinRepetidos",
                      {{100, 100}, {300, 100}, {500, 100}, {500, 300}, {497, 303}},
                      {{100, 100}, {500, 100}, {500, 300}},
                      false},
        CasoFinDibujo{"redondeo", {{10.4, 20.6}, {-50, 2000}, {0, 1076}}, {{10, 21}, {0, 1080}}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Tuberias, TerminarYCancelarDibujo)
{
    EditorDiagramaController c(leer(documento(pantalla("p1", "P"))));
    c.tuberias().empezarDibujo(true);
    c.tuberias().clicDibujo({100, 100});
    c.tuberias().clicDibujo({400, 300});
    // Attached after the clicks, so it counts the notices of finishing and not those of drawing.
    QSignalSpy avisos(&c, &Notificador::cambiado);
    c.tuberias().terminarDibujo();
    EXPECT_FALSE(c.tuberias().dibujo().has_value());
    ASSERT_EQ(tubos(c).size(), 1);
    EXPECT_TRUE(tubos(c).first()->esFlecha());
    EXPECT_GE(avisos.size(), 1);
    c.tuberias().empezarDibujo(false);
    c.tuberias().clicDibujo({100, 500});
    c.tuberias().clicDibujo({600, 500});
    // Two points are enough for a pipe, so it is the cancelling, and not a lack of points, that
    // keeps the count at 1.
    c.tuberias().cancelarDibujo();
    EXPECT_FALSE(c.tuberias().dibujo().has_value());
    EXPECT_FALSE(c.tuberias().cursorDibujo().has_value());
    EXPECT_EQ(tubos(c).size(), 1);
    // Sin dibujo, un clic no hace nada.
    c.tuberias().clicDibujo({10, 10});
    EXPECT_FALSE(c.tuberias().dibujo().has_value());
}

// --- Destinos de un extremo -------------------------------------------------------------------------------

struct CasoDestino
{
    const char* nombre;
    QPointF punto;
    // The kind of line whose end is looking for a target. Images accept pipes but not arrows.
    bool flecha;
    const char* esperado; // "" = ninguno
    // Reach around an element's box. The cases that don't give a value use 14.
    double margen = 14;
};

class Destinos : public PruebaEditor, public testing::WithParamInterface<CasoDestino>
{
};

// What lies under the pipe layer behaves differently: the image I0 is never a target, and the
// shape S counts only near its connection points. The one at (100, 150) reaches x = 78, 22 away,
// but not 77. The middle of S gives nothing.
TEST_P(Destinos, EquipoEn)
{
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", TuberiasTestInterno::pantallaDestinos()))));
    // For X, from 1400 to 1500, a margin of 14 includes the left limit 1386 and excludes the right
    // one, 1514, though 1513.5 is still in. With a margin of 4, x = 1395 falls short by one.
    // Inside K the content wins over the container, which is left as the last resort.
    const PunteroElemento e =
        c.tuberias().equipoEn(GetParam().punto, GetParam().flecha, std::nullopt, GetParam().margen);
    // A null QString equals an empty one, so finding no target matches the "" of the case.
    EXPECT_EQ(e ? e->id() : QString(), QString::fromLatin1(GetParam().esperado));
}

// K está en (800, 100) con dos huecos lado a lado por hoja: D ocupa el de la izquierda (800..1000).
INSTANTIATE_TEST_SUITE_P(Casos, Destinos,
                         testing::Values(CasoDestino{"imagenEncimaConTuberia", {650, 150}, false, "I1"},
                                         CasoDestino{"imagenEncimaConFlecha", {650, 150}, true, ""},
                                         CasoDestino{"imagenDebajoNunca", {450, 150}, false, ""},
                                         CasoDestino{"formaDebajoPorSuCaja", {150, 150}, false, ""},
                                         CasoDestino{"formaDebajoAVeintidosDeUnaBoca", {78, 150}, false, "S"},
                                         CasoDestino{"formaDebajoAVeintitres", {77, 150}, false, ""},
                                         CasoDestino{"equipoDentroDeContenedor", {900, 200}, false, "D"},
                                         CasoDestino{"contenedorSinNadaMas", {1100, 200}, false, "K"},
                                         CasoDestino{"margenIzquierdaIncluido", {1386, 420}, false, "X"},
                                         CasoDestino{"margenDerechaExcluido", {1514, 420}, false, ""},
                                         CasoDestino{"margenDerechaDentro", {1513.5, 420}, false, "X"},
                                         CasoDestino{"margenCuatro", {1395, 420}, false, "", 4},
                                         CasoDestino{"tuberiaNoEsEquipo", {1000, 700}, false, ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Tuberias, HojaOcultaNuncaEsDestino)
{
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", TuberiasTestInterno::pantallaDestinos()))));
    // H is laid out even while its sheet is hidden, so its frame gives the place of the second
    // slot, which is the same on both sheets.
    const QRectF hueco1 = buscar(c.pantalla(), u"H"_s)->marco().rect();
    // H está en la hoja que no se ve, en el sitio del segundo hueco: ahí solo queda K.
    EXPECT_EQ(c.tuberias().equipoEn(hueco1.center(), false)->id(), u"K"_s);
    c.elegirHoja(u"K"_s, 1);
    // The same point now gives H, because its sheet has become the visible one. The reverse
    // happens with D on the next line: its place falls back to K.
    EXPECT_EQ(c.tuberias().equipoEn(hueco1.center(), false)->id(), u"H"_s);
    EXPECT_EQ(c.tuberias().equipoEn({900, 200}, false)->id(), u"K"_s);
}

TEST_F(Tuberias, DestinoEnUnaTuberiaPorSuRuta)
{
    // U sale de T en x = 1500 y baja hasta y = 1000.
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        TuberiasTestInterno::pantallaDestinos() + "," +
            tubo("U", {{1500, 700}, {1500, 1000}},
                 anclaje("inicio", "T", 0.5, 0.5, R"(,"aLo":)" + std::to_string(1500.0 / 1900.0)))))));
    // 17 below the centre line of T still counts, and 18, checked further down, no longer does.
    const auto cerca = c.tuberias().destinoEn({950, 717}, false);
    ASSERT_TRUE(cerca.has_value());
    EXPECT_EQ(cerca->anclaje.elemento(), u"T"_s);
    ASSERT_TRUE(cerca->anclaje.aLo().has_value());
    // On a pipe the anchor is stored as a fraction of its length: 950 of 1900 is 0.5. The
    // fractions of the box stay at their middle values.
    EXPECT_NEAR(*cerca->anclaje.aLo(), 950.0 / 1900.0, 1e-9);
    EXPECT_EQ(QPointF(cerca->anclaje.fx(), cerca->anclaje.fy()), QPointF(0.5, 0.5));
    // The point is brought onto the centre line, so it doesn't keep the mouse's y = 717.
    EXPECT_EQ(cerca->punto, QPointF(950, 700));
    // A pipe offers its whole route and not a box with fixed points, so both the rectangle and the
    // list of points stay empty.
    EXPECT_FALSE(cerca->rect.has_value());
    EXPECT_TRUE(cerca->puntos.isEmpty());
    EXPECT_FALSE(c.tuberias().destinoEn({950, 718}, false).has_value());
    ASSERT_TRUE(c.tuberias().destinoEn({1500, 900}, false).has_value());
    EXPECT_EQ(c.tuberias().destinoEn({1500, 900}, false)->anclaje.elemento(), u"U"_s);
    // Al arrastrar un extremo de T, ni T ni U (anclada a T) son destino.
    EXPECT_FALSE(c.tuberias().destinoEn({950, 705}, false, u"T"_s).has_value());
    // U already hangs from T. If T could be anchored to U, each of them would depend on the
    // other's position.
    EXPECT_FALSE(c.tuberias().destinoEn({1500, 900}, false, u"T"_s).has_value());
    // Un elemento gana a una tubería: el destino trae su caja y sus puntos de enganche.
    const auto sobreX = c.tuberias().destinoEn({1450, 425}, false);
    ASSERT_TRUE(sobreX.has_value());
    EXPECT_EQ(sobreX->rect, QRectF(1400, 400, 100, 50));
    // The points offered are for showing where the end can be attached. A plain text already has
    // 12.
    EXPECT_EQ(sobreX->puntos.size(), 12);
}

// --- Arrastre de puntos -----------------------------------------------------------------------------------

TEST_F(Tuberias, ExtremoAncladoSeSueltaAlCogerloYSeAnclaAlSoltar)
{
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P",
                 texto("A", 100, 100, 100, 100) + "," + texto("B", 800, 100, 100, 100) + "," +
                     tubo("T", {{200, 150}, {500, 150}, {500, 400}}, anclaje("inicio", "A", 1, 0.5))))));
    // Taken before grabbing the point, so the later check covers the whole gesture.
    const auto pasos = c.pasosDeshacer();
    c.tuberias().empezarPunto(u"T"_s, 0);
    // The anchor is dropped on grabbing, before any movement. Otherwise the end would remain tied
    // to A while it is dragged.
    EXPECT_FALSE(c.tuberias().tuberia(u"T"_s)->inicio().has_value());
    c.tuberias().moverPunto({820, 160});
    ASSERT_TRUE(c.tuberias().destinoPunto().has_value());
    EXPECT_EQ(c.tuberias().destinoPunto()->anclaje.elemento(), u"B"_s);
    // While there is a target, the end sits on its anchor point and not at the mouse's (820, 160).
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->puntos().first(), c.tuberias().destinoPunto()->punto);
    c.tuberias().terminarPunto();
    EXPECT_FALSE(c.tuberias().destinoPunto().has_value());
    ASSERT_TRUE(c.tuberias().tuberia(u"T"_s)->inicio().has_value());
    // The anchor is made on release. During the drag the target was only a proposal.
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->inicio()->elemento(), u"B"_s);
    // Grabbing, moving and releasing make up a single undo step, including the lost anchor and the
    // new one.
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    // Cogerlo otra vez y soltarlo en vacío lo deja suelto.
    c.tuberias().empezarPunto(u"T"_s, 0);
    c.tuberias().moverPunto({600.6, 700.2});
    EXPECT_FALSE(c.tuberias().destinoPunto().has_value());
    c.tuberias().terminarPunto();
    EXPECT_FALSE(c.tuberias().tuberia(u"T"_s)->inicio().has_value());
    // Without a target the point is rounded to whole units: 600.6 gives 601 and 700.2 gives 700.
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->puntos().first(), QPointF(601, 700));
    c.deshacer();
    c.deshacer();
    // One undo per gesture: the first brings back the anchor to B, the second the original one to
    // A.
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->inicio()->elemento(), u"A"_s);
}

TEST_F(Tuberias, PuntoInteriorSinDestinoNiAnclaje)
{
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P", texto("B", 800, 100, 100, 100) + "," + tubo("T", {{200, 150}, {500, 150}, {500, 400}})))));
    // Index 1 is the bend. Only the first and last points can be anchored.
    c.tuberias().empezarPunto(u"T"_s, 1);
    // The point lies well inside B, where an end would have found a target. A bend just goes
    // through it.
    c.tuberias().moverPunto({850, 150});
    EXPECT_FALSE(c.tuberias().destinoPunto().has_value());
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->puntos()[1], QPointF(850, 150));
    c.tuberias().terminarPunto();
    EXPECT_FALSE(c.tuberias().tuberia(u"T"_s)->inicio().has_value());
    EXPECT_FALSE(c.tuberias().tuberia(u"T"_s)->fin().has_value());
}

// --- Arrastre de tramos -----------------------------------------------------------------------------------

struct CasoTramo
{
    const char* nombre;
    std::vector<QPointF> tubo;
    // JSON fragment appended to the pipe. It carries an anchor or other fields, such as
    // "ortogonal".
    std::string anclajes;
    // Where the pipe is grabbed. It decides which segment moves and needn't lie exactly on the
    // line: 600, 505 takes the one at y = 500.
    QPointF agarre;
    QPointF desplazamiento;
    std::vector<QPointF> esperados;
};

class Tramos : public PruebaEditor, public testing::WithParamInterface<CasoTramo>
{
};

TEST_P(Tramos, EjesYExtremosAnclados)
{
    const CasoTramo& caso = GetParam();
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P", texto("A", 100, 100, 100, 100) + "," + tubo("T", caso.tubo, caso.anclajes)))));
    ASSERT_TRUE(c.tuberias().empezarTramo(u"T"_s, caso.agarre));
    c.tuberias().moverTramo(caso.desplazamiento);
    // Checked before the drag is ended, so these are the points during the movement, without the
    // cleaning done at the end.
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->puntos(),
              QList<QPointF>(caso.esperados.begin(), caso.esperados.end()));
}

INSTANTIATE_TEST_SUITE_P(Casos, Tramos,
                         testing::Values(CasoTramo{"horizontalSoloSubeOBaja",
                                                   {{300, 500}, {900, 500}},
                                                   {},
                                                   {600, 505},
                                                   {30.4, 39.6},
                                                   {{300, 540}, {900, 540}}},
                                         CasoTramo{"verticalSoloALosLados",
                                                   {{300, 500}, {300, 900}},
                                                   {},
                                                   {302, 700},
                                                   {-20.6, 50},
                                                   {{279, 500}, {279, 900}}},
                                         CasoTramo{"oblicuoEnLosDosEjes",
                                                   {{300, 500}, {600, 800}},
                                                   R"(,"ortogonal":false)",
                                                   {450, 650},
                                                   {10, -10},
                                                   {{310, 490}, {610, 790}}},
                                         // Los codos automáticos del medio, en x = 450, pasan a ser puntos.
                                         CasoTramo{"codosAutomaticosPasanAPuntos",
                                                   {{300, 500}, {600, 800}},
                                                   {},
                                                   {452, 650},
                                                   {40, 7},
                                                   {{300, 500}, {490, 500}, {490, 800}, {600, 800}}},
                                         CasoTramo{"primeroConInicioAnclado",
                                                   {{200, 150}, {500, 150}, {500, 400}},
                                                   anclaje("inicio", "A", 1, 0.5),
                                                   {350, 152},
                                                   {0, 40},
                                                   {{200, 150}, {200, 190}, {500, 190}, {500, 400}}},
                                         CasoTramo{"ultimoConFinAnclado",
                                                   {{500, 400}, {500, 150}, {200, 150}},
                                                   anclaje("fin", "A", 1, 0.5),
                                                   {350, 148},
                                                   {0, -30},
                                                   {{500, 400}, {500, 120}, {200, 120}, {200, 150}}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Tuberias, TramoDeTuberiaBloqueadaOAusenteYLimpiezaAlTerminar)
{
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P",
                                tubo("T", {{300, 500}, {900, 500}}, R"(,"bloqueado":true)") + "," +
                                    tubo("U", {{300, 800}, {600, 800}, {900, 800}, {900, 1000}})))));
    // False tells the caller that no drag has begun, whether because of the lock or, as on the
    // next line, because the id doesn't exist.
    EXPECT_FALSE(c.tuberias().empezarTramo(u"T"_s, {600, 500}));
    EXPECT_FALSE(c.tuberias().empezarTramo(u"nada"_s, {600, 500}));
    const auto pasos = c.pasosDeshacer();
    ASSERT_TRUE(c.tuberias().empezarTramo(u"U"_s, {450, 800}));
    // The undo step is already there when the drag starts, before any movement.
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    c.tuberias().moverTramo({0, 0});
    c.tuberias().terminarTramo();
    // Ending the drag removes (600, 800), which lies on the straight line between its neighbours,
    // even though nothing was moved.
    EXPECT_EQ(c.tuberias().tuberia(u"U"_s)->puntos(), (QList<QPointF>{{300, 800}, {900, 800}, {900, 1000}}));
    c.deshacer();
    // A single undo brings back the point that was cleaned away: the cleaning belongs to the step
    // of the drag.
    EXPECT_EQ(c.tuberias().tuberia(u"U"_s)->puntos().size(), 4);
}

// --- Anclar, soltar, quitar y añadir puntos ------------------------------------------------------------

TEST_F(Tuberias, AnclarSoltarYEngancharSueltos)
{
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        texto("A", 100, 100, 100, 100) + "," + texto("B", 800, 100, 100, 100) + "," +
            tubo("T", {{197, 150}, {500, 150}, {500, 400}}) + "," + tubo("U", {{905, 150}, {1200, 150}})))));
    // The start of T, x = 197, lies within A, which ends at 200. Its other end, at (500, 400), has
    // nothing near and stays loose.
    c.tuberias().engancharExtremosSueltos(u"T"_s);
    ASSERT_TRUE(c.tuberias().tuberia(u"T"_s)->inicio().has_value());
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->inicio()->elemento(), u"A"_s);
    EXPECT_FALSE(c.tuberias().tuberia(u"T"_s)->fin().has_value());
    // A 5 de B no se engancha con el margen de 4.
    c.tuberias().engancharExtremosSueltos(u"U"_s);
    EXPECT_FALSE(c.tuberias().tuberia(u"U"_s)->inicio().has_value());
    const auto pasos = c.pasosDeshacer();
    // The third argument chooses the end: false is the final one, true would be the start. A null
    // anchor, as used below, releases it.
    c.aplicar(Edicion::anclarTuberia(c.estado(), u"U"_s, false, AnclajeTuberia(u"B"_s, 0, 0.5)));
    EXPECT_EQ(c.tuberias().tuberia(u"U"_s)->fin()->elemento(), u"B"_s);
    c.aplicar(Edicion::anclarTuberia(c.estado(), u"U"_s, false, std::nullopt));
    EXPECT_FALSE(c.tuberias().tuberia(u"U"_s)->fin().has_value());
    // Anchoring and releasing the same end remain two separate steps.
    EXPECT_EQ(c.pasosDeshacer(), pasos + 2);
}

TEST_F(Tuberias, QuitarYAnadirPuntos)
{
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P", tubo("T", {{100, 100}, {500, 100}, {500, 400}}, R"(,"ortogonal":false)")))));
    const auto pasos = c.pasosDeshacer();
    // Index 0 and, on the next line, index 2 are the two ends. They can't be removed, since the
    // pipe would lose its start or its finish, so neither call leaves a step.
    c.aplicar(Edicion::quitarPuntoTuberia(c.estado(), u"T"_s, 0));
    c.aplicar(Edicion::quitarPuntoTuberia(c.estado(), u"T"_s, 2));
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->puntos().size(), 3);
    EXPECT_EQ(c.pasosDeshacer(), pasos);
    // The index is that of the segment: the new point goes in after point 0. Unlike points set by
    // dragging, it keeps its decimals.
    c.aplicar(Edicion::anadirPuntoTuberia(c.estado(), u"T"_s, 0, {300.25, 90.5}));
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->puntos(),
              (QList<QPointF>{{100, 100}, {300.25, 90.5}, {500, 100}, {500, 400}}));
    // Index 2 is now (500, 100), because the added point moved it along. It has become an inner
    // point and can go.
    c.aplicar(Edicion::quitarPuntoTuberia(c.estado(), u"T"_s, 2));
    EXPECT_EQ(c.tuberias().tuberia(u"T"_s)->puntos(),
              (QList<QPointF>{{100, 100}, {300.25, 90.5}, {500, 400}}));
    EXPECT_EQ(c.pasosDeshacer(), pasos + 2);
}

// --- Flecha de línea desde una forma y valores de lo nuevo ---------------------------------------------

struct CasoFlechaDeLinea
{
    const char* nombre;
    // JSON of the shape's box style: it gives either a fill or a border colour.
    std::string caja;
    QRgb color;
};

class FlechaDeLinea : public PruebaEditor, public testing::WithParamInterface<CasoFlechaDeLinea>
{
};

// Una forma de flecha de 200 de ancho girada 90° con centro en (600, 430): una flecha vertical de 200 por
// su centro, del color del relleno o, sin él, del borde.
TEST_P(FlechaDeLinea, DesdeFormaGirada)
{
    // F has everything the conversion must either carry over or drop: group, layer name, lock, box
    // style and rotation. R is a shape that is not an arrow, and it lies below.
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        forma("R", 100, 100, 200, 60) + "," +
            forma("F", 500, 400, 200, 60,
                  R"(,"figura":"flecha","grupo":"g","nombreCapa":"Flechas","bloqueado":true,"caja":)" +
                      GetParam().caja,
                  90) +
            "," + texto("Z", 0, 0),
        R"(,"grupos":[{"id":"g","nombre":"G"}])"))));
    // R doesn't have the arrow figure, so the command leaves it as it is.
    c.aplicar(Edicion::convertirEnFlechaDeLinea(c.estado(), u"R"_s));
    EXPECT_EQ(buscar(c.pantalla(), u"R"_s)->clase(), TipoElemento::forma);
    const auto pasos = c.pasosDeshacer();
    c.aplicar(Edicion::convertirEnFlechaDeLinea(c.estado(), u"F"_s));
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    // The new element keeps the id of the shape, so it is found under the same one.
    const auto t = c.tuberias().tuberia(u"F"_s);
    ASSERT_TRUE(t);
    // It also keeps its place between R and Z instead of going on top like a newly drawn arrow.
    EXPECT_EQ(ids(c.pantalla()).indexOf(u"F"_s), 1);
    EXPECT_TRUE(t->esFlecha());
    // Unrotated, the line would go from (500, 430) to (700, 430). Turning it 90° clockwise about
    // (600, 430) leads to (600, 330) and (600, 530), so it points down.
    EXPECT_EQ(t->puntos(), (QList<QPointF>{{600, 330}, {600, 530}}));
    EXPECT_FALSE(t->inicio() || t->fin());
    // The rotation is already in the points. Keeping it in the frame as well would turn the arrow
    // twice.
    EXPECT_EQ(t->marco().rotacion(), 0);
    EXPECT_EQ(t->grupo(), u"g"_s);
    EXPECT_EQ(t->nombreCapa(), u"Flechas"_s);
    EXPECT_EQ(t->color(), GetParam().color);
    EXPECT_EQ(t->grosor(), 4);
    // The lock is not carried over, unlike the group and the layer name.
    EXPECT_FALSE(t->bloqueado());
    // The box style goes back to its default: its colour has passed to the line, and a leftover
    // fill or border would draw a box around it.
    EXPECT_EQ(t->caja(), EstiloCaja());
    c.deshacer();
    EXPECT_EQ(buscar(c.pantalla(), u"F"_s)->clase(), TipoElemento::forma);
}

// JSON has no hexadecimal numbers, so the colours are written in decimal: 4278255360 is 0xFF00FF00
// and 4278190335 is 0xFF0000FF.
INSTANTIATE_TEST_SUITE_P(
    Casos, FlechaDeLinea,
    testing::Values(CasoFlechaDeLinea{"relleno", R"({"relleno":4278255360})", 0xFF00FF00},
                    CasoFlechaDeLinea{"borde", R"({"bordeColor":4278190335})", 0xFF0000FF}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Tuberias, ValoresDeUnaTuberiaYUnaFlechaNuevas)
{
    EditorDiagramaController c(leer(documento(pantalla("p1", "P"))));
    // Both kinds are drawn on the same screen, first the pipe and then the arrow, so the second
    // round finds two lines.
    for (const bool flecha : {false, true}) {
        c.tuberias().empezarDibujo(flecha);
        c.tuberias().clicDibujo({100, 100});
        c.tuberias().clicDibujo({400, 100});
        c.tuberias().terminarDibujo();
        // The arrow lies on top and is the last one. If the last one is not of the kind sought,
        // the first is taken, as a pipe goes to the bottom.
        const auto t =
            ultimaTuberia(c) && ultimaTuberia(c)->esFlecha() == flecha ? ultimaTuberia(c) : tubos(c).first();
        ASSERT_EQ(t->esFlecha(), flecha);
        // These defaults depend on the kind: a pipe is orthogonal, thick and with jumps, and an
        // arrow is free, thin and without them. From colorFluido on, both kinds share the same
        // values.
        EXPECT_EQ(t->ortogonal(), !flecha);
        EXPECT_EQ(t->esquivar(), !flecha);
        EXPECT_EQ(t->grosor(), flecha ? 4 : 14);
        EXPECT_EQ(t->radio(), flecha ? 12 : 18);
        EXPECT_EQ(t->color(), flecha ? 0xFF3A3F4A : 0xFF8A94A3);
        EXPECT_EQ(t->saltos(), !flecha);
        EXPECT_EQ(t->colorFluido(), 0xFF4FA9DE);
        EXPECT_EQ(t->flujo(), FlujoTuberia::siempre);
        EXPECT_FALSE(t->invertir());
        EXPECT_EQ(t->velocidad(), 70);
        EXPECT_EQ(t->valorVelocidadMax(), 100);
        // A single negated "or" checks that none of the three sources is set.
        EXPECT_FALSE(t->fuenteFlujo() || t->fuenteVelocidad() || t->fuenteColor());
        EXPECT_EQ(t->escalaColor().minimo(), 0);
        EXPECT_EQ(t->escalaColor().maximo(), 60);
        EXPECT_EQ(t->escalaColor().colores(), (QList<QRgb>{0xFF2B7FD8, 0xFF29B6A8, 0xFFF6C344, 0xFFE53935}));
        EXPECT_FALSE(t->flechas());
        EXPECT_TRUE(t->etiqueta().isEmpty());
        EXPECT_EQ(t->posEtiqueta(), 0.5);
        EXPECT_EQ(t->tamanoEtiqueta(), 16);
        EXPECT_EQ(t->puntas(), PuntasFlecha::fin);
        EXPECT_FALSE(t->discontinua());
        EXPECT_FALSE(t->bloqueado());
        EXPECT_TRUE(t->estados().isEmpty());
        EXPECT_TRUE(t->nombreCapa().isEmpty());
        EXPECT_EQ(t->caja(), EstiloCaja());
    }
}

// Una flecha nueva va encima de todo; una tubería, bajo las tuberías que hay o tras las formas,
// contenedores e imágenes del principio.
TEST_F(Tuberias, CapaDeLoNuevo)
{
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P",
                                forma("S", 0, 0, 50, 50) + "," + imagen("I", 100, 0) + "," +
                                    texto("A", 300, 300) + "," + texto("B", 600, 300)))));
    // The join leaves the new line selected, so A and B have to be selected again before each one.
    c.seleccionarVarios({u"A"_s, u"B"_s});
    c.aplicar(Edicion::unirSeleccionados(c.estado(), false));
    const QString primera = c.idsSeleccionados().first();
    EXPECT_EQ(ids(c.pantalla()).indexOf(primera), 2);
    c.seleccionarVarios({u"A"_s, u"B"_s});
    c.aplicar(Edicion::unirSeleccionados(c.estado(), false));
    const QString segunda = c.idsSeleccionados().first();
    EXPECT_EQ(ids(c.pantalla()).indexOf(segunda), 2);
    // The second pipe goes under the first and pushes it up one place.
    EXPECT_EQ(ids(c.pantalla()).indexOf(primera), 3);
    c.seleccionarVarios({u"A"_s, u"B"_s});
    c.aplicar(Edicion::unirSeleccionados(c.estado(), true));
    EXPECT_EQ(ids(c.pantalla()).last(), c.idsSeleccionados().first());
}
