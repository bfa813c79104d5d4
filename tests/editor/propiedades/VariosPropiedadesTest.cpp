// El bloque de varios elementos sobre un controlador de verdad: el título y el grupo (dos de tres en un
// grupo, un grupo entero, el nombre del grupo nuevo, renombrar a blancos), el candado en los dos sentidos,
// las acciones de pegar según las pantallas, alinear con un bloqueado de ancla, repartir, subir de capa,
// el ancho de los bloqueados, y las filas de estilo según lo seleccionado.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "RelojFalso.h"

#include "Editor/Propiedades/AnimacionesPropiedades.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Editor/Propiedades/ValorParametro.h"
#include "Editor/Propiedades/VariosPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/TextoConValores.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;

namespace VariosPropiedadesTestInterno {

// Un valor de 120 × 40 con su categoría; `resto`: claves más, empezando por coma.
std::string valor(const std::string& id, double x, const std::string& categoria,
                  const std::string& resto = {})
{
    // `resto` goes in right after estiloTexto, so it must bring its own leading comma. The text
    // size 20 and the absence of "negrita" are relied on by the test that checks that setting
    // italics keeps the rest of the style.
    return R"({"id":")" + id + R"(","tipo":"parametro",)" + marco(x, 300, 120, 40) +
           R"(,"controlUuid":"u1","parametroId":4,"nombre":"T","categoria":")" + categoria +
           R"(","estiloTexto":{"tamano":20})" + resto + "}";
}

std::string conGrupo(const std::string& g)
{
    // It starts with a comma so it can be passed as the `resto` of an element. The id is pasted in
    // as it is, so it must need no JSON escaping, and the page has to declare that group in its
    // "grupos".
    return R"(,"grupo":")" + g + "\"";
}

class VariosPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    void TearDown() override
    {
        // The panel holds the address of `c`, so it goes first. Widgets released with deleteLater
        // are destroyed only when their DeferredDelete event is delivered; no event loop runs to
        // its end here, so it is sent by hand.
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Un documento de una pantalla con esos elementos (y `resto` de la pantalla), y `otras` pantallas más.
    void abrir(const std::string& elementos, const QStringList& ids, const std::string& resto = {},
               int otras = 0)
    {
        std::string pantallas = pantalla("p1", "Sala", elementos, resto);
        // The extra pages get ids o0, o1 and so on, so they do not clash with p1, the page that
        // holds the elements.
        for (int i = 0; i < otras; ++i)
            pantallas += "," + pantalla("o" + std::to_string(i), "Otra " + std::to_string(i));
        // The order matters when a test calls this several times: the old panel goes first so that
        // it does not react to the change of document, and the selection is emptied before the
        // elements it names are replaced.
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.seleccionar(std::nullopt);
        c.reemplazarDiagrama(leer(documento(pantallas)));
        AccionesPanelPropiedades acciones;
        // These two do nothing but are callable, so the panel receives both actions. Only the
        // template action leaves a trace, in `plantillas`.
        acciones.ponerEnTodas = [] {};
        acciones.ponerEnElegidas = [] {};
        acciones.guardarSeleccionComoPlantilla = [this] { ++plantillas; };
        panel = std::make_unique<PanelPropiedades>(&c, std::move(acciones));
        // The panel is already shown when the selection is made below, so its blocks come from
        // reacting to a selection change and not just from its construction.
        UtilWidgets::mostrar(panel.get(), QSize(360, 3000));
        c.seleccionarVarios(ids);
        UtilWidgets::procesar();
        // Los bloques que dejó la lista de antes se van ya: no se buscan filas en ellos.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives null when there is no such row, which is how the tests check that a row is not
    // offered. Ask again after a change instead of keeping the pointer, since the list may have
    // rebuilt its rows.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    // El título del primer bloque (la cabecera con las acciones).
    QString titulo() const
    {
        // Goes through the keys in list order and stops at the first widget that is a collapsible
        // section; rows of other kinds are skipped. With no section the title is empty.
        const QStringList claves = panel->lista()->claves();
        for (const QString& k : claves)
            if (auto* s = qobject_cast<SeccionDesplegable*>(panel->lista()->widget(k)))
                return s->titulo();
        return {};
    }
    AccionesVarios* acciones()
    {
        // The section is found by its current title, which changes with the selection and with
        // grouping, so the buttons are looked up on each call. Null if the section is missing or
        // its actions are of another type.
        SeccionDesplegable* s = panel->lista()->seccion(titulo());
        return s ? qobject_cast<AccionesVarios*>(s->acciones()) : nullptr;
    }
    bool hayBloque(const QString& t) const { return panel->lista()->seccion(t) != nullptr; }
    PunteroElemento elemento(const QString& id) { return buscar(c.pantalla(), id); }
    // The id must exist on the current page, because the result is dereferenced directly.
    Marco marcoDe(const QString& id) { return elemento(id)->marco(); }

    // Declaration order matters: members are destroyed in reverse, so the panel goes before the
    // controller it points to, and the clock goes last.
    RelojFalso reloj{QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC)};
    EditorDiagramaController c{Diagrama::nuevo()};
    std::unique_ptr<PanelPropiedades> panel;
    // Counts the times a template is saved. `abrir` does not reset it, so it accumulates through
    // the whole test.
    int plantillas = 0;
};

struct CasoTitulo
{
    const char* nombre;
    QStringList seleccion;
    const char16_t* titulo;
    // Whether the selection must be treated as a group. It decides the ungroup, group and name
    // rows as well as the tooltip of the template button.
    bool grupo;
};

TEST_F(VariosPanel, ElTituloYElGrupoSegunLaSeleccion)
{
    const std::string elementos = texto("A", 0, 0, 100, 50, conGrupo("G")) + "," +
                                  texto("B", 200, 0, 100, 50, conGrupo("G")) + "," + texto("C", 400, 0);
    const std::string grupos = R"(,"grupos":[{"id":"G","nombre":"Bombas"}])";
    // Only a selection that matches the group exactly counts as one. A, B and C contain the whole
    // of G but have one too many; A and C have one too few.
    const CasoTitulo casos[] = {
        {"dos de tres en un grupo", {u"A"_s, u"B"_s, u"C"_s}, u"3 ELEMENTOS", false},
        {"el grupo entero", {u"A"_s, u"B"_s}, u"GRUPO · 2 ELEMENTOS", true},
        {"uno del grupo y otro suelto", {u"A"_s, u"C"_s}, u"2 ELEMENTOS", false},
    };
    for (const CasoTitulo& k : casos) {
        abrir(elementos, k.seleccion, grupos);
        EXPECT_EQ(titulo(), QString::fromUtf16(k.titulo)) << k.nombre;
        // Grouping and ungrouping exclude each other, and the key of the name row ends in the id
        // of the group, here G.
        EXPECT_EQ(fila<BotonContorno>(u"desagrupar"_s) != nullptr, k.grupo) << k.nombre;
        EXPECT_EQ(fila<BotonContorno>(u"agrupar"_s) != nullptr, !k.grupo) << k.nombre;
        EXPECT_EQ(fila<CampoTexto>(u"nombre_grupo_G"_s) != nullptr, k.grupo) << k.nombre;
        ASSERT_TRUE(acciones()) << k.nombre;
        EXPECT_EQ(acciones()->plantilla()->toolTip(),
                  k.grupo ? u"Guardar el grupo como plantilla"_s : u"Guardar como plantilla"_s);
    }

    // Renombrar: cada tecla, recortado; a blancos se queda el nombre de antes.
    abrir(elementos, {u"A"_s, u"B"_s}, grupos);
    CampoTexto* nombre = fila<CampoTexto>(u"nombre_grupo_G"_s);
    ASSERT_TRUE(nombre && nombre->linea());
    EXPECT_EQ(nombre->texto(), u"Bombas"_s);
    nombre->linea()->setFocus();
    // Everything is selected so that the blanks replace "Bombas" instead of being added to it.
    // Trimmed, they leave an empty name, which is not written to the document.
    nombre->linea()->selectAll();
    UtilWidgets::teclear(nombre->linea(), u"   "_s);
    EXPECT_EQ(c.pantalla().grupo(u"G"_s)->nombre(), u"Bombas"_s);
    // Nothing is selected again here: any blanks still in the field are trimmed together with the
    // trailing space, and "Agua" is what remains.
    UtilWidgets::teclear(nombre->linea(), u"Agua "_s);
    EXPECT_EQ(c.pantalla().grupo(u"G"_s)->nombre(), u"Agua"_s);

    // Desagrupar deja los dos sueltos y quita el grupo vacío.
    UtilWidgets::clic(fila<BotonContorno>(u"desagrupar"_s));
    UtilWidgets::procesar();
    EXPECT_FALSE(elemento(u"A"_s)->grupo());
    EXPECT_FALSE(c.pantalla().grupo(u"G"_s));
    EXPECT_EQ(titulo(), u"2 ELEMENTOS"_s);
}

TEST_F(VariosPanel, AgruparNombraElSiguienteNumero)
{
    // Two groups already exist and neither touches C or D, so the new one must be called "Grupo
    // 3".
    const std::string elementos = texto("A", 0, 0, 100, 50, conGrupo("G1")) + "," +
                                  texto("B", 200, 0, 100, 50, conGrupo("G2")) + "," + texto("C", 400, 0) +
                                  "," + texto("D", 600, 0);
    abrir(elementos, {u"C"_s, u"D"_s},
          R"(,"grupos":[{"id":"G1","nombre":"Uno"},{"id":"G2","nombre":"Dos"}])");
    UtilWidgets::clic(fila<BotonContorno>(u"agrupar"_s));
    UtilWidgets::procesar();
    // It stops here if there is no group, because the optional id is dereferenced further down to
    // look up the name.
    ASSERT_TRUE(elemento(u"C"_s)->grupo());
    EXPECT_EQ(elemento(u"C"_s)->grupo(), elemento(u"D"_s)->grupo());
    EXPECT_EQ(c.pantalla().grupo(*elemento(u"C"_s)->grupo())->nombre(), u"Grupo 3"_s);
    EXPECT_EQ(titulo(), u"GRUPO · 2 ELEMENTOS"_s);
    EXPECT_TRUE(fila<BotonContorno>(u"desagrupar"_s));
}

TEST_F(VariosPanel, ElCandadoBloqueaTodosSiAlgunoNoLoEstaYSiNoLosDesbloquea)
{
    // One locked and one not: the mixed state counts as not locked, so the button is off and
    // offers to lock.
    abrir(texto("A", 0, 0, 100, 50, R"(,"bloqueado":true)") + "," + texto("B", 200, 0), {u"A"_s, u"B"_s});
    ASSERT_TRUE(acciones());
    EXPECT_EQ(acciones()->bloqueo()->toolTip(), u"Bloquear todos"_s);
    EXPECT_FALSE(acciones()->bloqueo()->activo());
    // The click does not flip the lock of each element separately: A was already locked and must
    // stay so while B becomes locked. Only from there does the next click release both.
    UtilWidgets::clic(acciones()->bloqueo());
    UtilWidgets::procesar();
    EXPECT_TRUE(elemento(u"A"_s)->bloqueado());
    EXPECT_TRUE(elemento(u"B"_s)->bloqueado());
    EXPECT_EQ(acciones()->bloqueo()->toolTip(), u"Desbloquear todos"_s);
    EXPECT_TRUE(acciones()->bloqueo()->activo());
    UtilWidgets::clic(acciones()->bloqueo());
    UtilWidgets::procesar();
    EXPECT_FALSE(elemento(u"A"_s)->bloqueado());
    EXPECT_FALSE(elemento(u"B"_s)->bloqueado());
}

TEST_F(VariosPanel, LasAccionesDePegarSegunLasPantallas)
{
    const std::string elementos = texto("A", 0, 0) + "," + texto("B", 200, 0);
    const struct
    {
        // Pages besides the current one. With none there is nowhere to paste, with one only "all"
        // is offered, and from two on the chosen pages are offered too.
        int otras;
        bool todas, elegidas;
    } casos[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const auto& k : casos) {
        abrir(elementos, {u"A"_s, u"B"_s}, {}, k.otras);
        ASSERT_TRUE(acciones());
        // isVisibleTo looks at whether the button itself was hidden relative to its container, so
        // the result does not depend on the state of the windows above.
        EXPECT_EQ(acciones()->ponerEnTodas()->isVisibleTo(acciones()), k.todas) << k.otras;
        EXPECT_EQ(acciones()->ponerEnElegidas()->isVisibleTo(acciones()), k.elegidas) << k.otras;
        EXPECT_EQ(acciones()->eliminar()->colorIcono(), QColor::fromRgba(0xFFBE2918));
    }
    // This uses the panel left by the last case; the counter was still at zero because the loop
    // never presses this button.
    UtilWidgets::clic(acciones()->plantilla());
    EXPECT_EQ(plantillas, 1);

    // Sin quien guarde plantillas, su botón queda desactivado y se ve apagado.
    PanelPropiedades sinPlantillas(&c);
    // A second panel on the same controller, which still has A and B selected. The first one stays
    // alive so that the colours of the enabled and disabled icons can be compared.
    UtilWidgets::mostrar(&sinPlantillas, QSize(360, 1200));
    SeccionDesplegable* s = sinPlantillas.lista()->seccion(u"2 ELEMENTOS"_s);
    ASSERT_TRUE(s);
    auto* otras = qobject_cast<AccionesVarios*>(s->acciones());
    ASSERT_TRUE(otras);
    EXPECT_FALSE(otras->plantilla()->isEnabled());
    EXPECT_NE(otras->plantilla()->colorIcono(), acciones()->plantilla()->colorIcono());
    // A disabled button ignores the click, so the counter stays at 1.
    UtilWidgets::clic(otras->plantilla());
    EXPECT_EQ(plantillas, 1);
}

TEST_F(VariosPanel, AlinearALaIzquierdaConUnBloqueadoDeAncla)
{
    // The locked element has the leftmost edge, x = 10. The others must come to it without A
    // moving, and C must lose its fraction, from 350.4 to exactly 10.
    abrir(texto("A", 10, 0, 100, 50, R"(,"bloqueado":true)") + "," + texto("B", 200, 100) + "," +
              texto("C", 350.4, 200),
          {u"A"_s, u"B"_s, u"C"_s});
    FilaAlinear* alinear = fila<FilaAlinear>(u"alinear"_s);
    ASSERT_TRUE(alinear);
    EXPECT_EQ(alinear->accion(AlineacionGrupo::centroVertical)->toolTip(), u"Medio"_s);
    UtilWidgets::clic(alinear->accion(AlineacionGrupo::izquierda));
    EXPECT_EQ(marcoDe(u"A"_s).x(), 10);
    EXPECT_EQ(marcoDe(u"B"_s).x(), 10);
    EXPECT_EQ(marcoDe(u"C"_s).x(), 10);
    // Aligning to the left touches only x; the height at which C sits is kept.
    EXPECT_EQ(marcoDe(u"C"_s).y(), 200);
}

TEST_F(VariosPanel, RepartirNecesitaTresYDejaElMismoHueco)
{
    abrir(texto("A", 0, 0, 10, 10) + "," + texto("B", 15, 0, 10, 10), {u"A"_s, u"B"_s});
    // With two elements there is no inner one to move, so the whole diagram must remain equal to
    // this copy.
    const auto antes = c.diagrama();
    UtilWidgets::clic(fila<FilaDistribuir>(u"distribuir"_s)->horizontal());
    EXPECT_EQ(c.diagrama(), antes);

    // The span runs from 0 to 120 and the widths add up to 10 + 10 + 20 = 40, which leaves 80 for
    // two gaps of 40. B goes to 10 + 40 = 50, and the two ends stay where they were.
    abrir(texto("A", 0, 0, 10, 10) + "," + texto("B", 15, 0, 10, 10) + "," + texto("C", 100, 0, 20, 10),
          {u"A"_s, u"B"_s, u"C"_s});
    UtilWidgets::clic(fila<FilaDistribuir>(u"distribuir"_s)->horizontal());
    EXPECT_EQ(marcoDe(u"A"_s).x(), 0);
    EXPECT_EQ(marcoDe(u"B"_s).x(), 50);
    EXPECT_EQ(marcoDe(u"C"_s).x(), 100);
}

TEST_F(VariosPanel, SubirArribaDelTodoNoCambiaYUnBloqueSubeEntero)
{
    const std::string elementos =
        texto("A", 0, 0) + "," + texto("B", 0, 0) + "," + texto("C", 0, 0) + "," + texto("D", 0, 0);
    // The last in the list is the one on top. C and D already occupy the top, so they must not
    // swap with each other either.
    abrir(elementos, {u"C"_s, u"D"_s});
    UtilWidgets::clic(fila<FilaCapa>(u"capa"_s)->subir());
    EXPECT_EQ(ids(c.pantalla()), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));

    // The pair jumps over C, the next one up, and keeps its inner order: A B C D becomes C A B D.
    // Raising them one by one without care could make A and B trade places.
    abrir(elementos, {u"A"_s, u"B"_s});
    UtilWidgets::clic(fila<FilaCapa>(u"capa"_s)->subir());
    EXPECT_EQ(ids(c.pantalla()), (QStringList{u"C"_s, u"A"_s, u"B"_s, u"D"_s}));
}

TEST_F(VariosPanel, ElAnchoSeAplicaTambienALosBloqueados)
{
    abrir(texto("A", 0, 0, 100, 50, R"(,"bloqueado":true)") + "," + texto("B", 200, 0, 60, 30),
          {u"A"_s, u"B"_s});
    auto* tamano = fila<ParCamposNumero>(u"varios_tamano"_s);
    ASSERT_TRUE(tamano);
    // The field shows the width of A, 100, although B measures 60.
    EXPECT_EQ(tamano->izquierdo()->numero(), 100);
    const auto pasos = c.pasosDeshacer();
    tamano->izquierdo()->linea()->setFocus();
    tamano->izquierdo()->linea()->selectAll();
    UtilWidgets::teclear(tamano->izquierdo()->linea(), u"140"_s);
    // Typing and confirming with Return must end up as a single undo step covering both elements,
    // and the height of B stays at 30 because only the width is written.
    UtilWidgets::tecla(tamano->izquierdo()->linea(), Qt::Key_Return);
    EXPECT_EQ(marcoDe(u"A"_s).ancho(), 140);
    EXPECT_EQ(marcoDe(u"B"_s).ancho(), 140);
    EXPECT_EQ(marcoDe(u"B"_s).alto(), 30);
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
}

TEST_F(VariosPanel, UnValorYUnTextoTienenTextoPeroNoParametros)
{
    // A value and a text share the text style but not the parameter settings, so a block appears
    // only when it makes sense for the selection.
    abrir(valor("P", 0, "ANALOG_INPUT") + "," +
              texto("T", 200, 0, 100, 50, R"(,"estiloTexto":{"tamano":14,"negrita":true})"),
          {u"P"_s, u"T"_s});
    EXPECT_FALSE(hayBloque(u"PARÁMETROS"_s));
    EXPECT_TRUE(hayBloque(u"TAMAÑOS"_s));
    // The key carries the label with the number of elements it affects: both have text, while name
    // and unit belong only to the value.
    EXPECT_TRUE(fila<FilaTamano>(u"tam_varios_texto_Texto (2)"_s));
    EXPECT_TRUE(fila<FilaTamano>(u"tam_varios_nombre_Nombre (1)"_s));
    EXPECT_TRUE(fila<FilaTamano>(u"tam_varios_unidad_Unidad (1)"_s));
    EXPECT_FALSE(fila<FilaTamano>(u"tam_varios_icono_Icono (1)"_s));
    ASSERT_TRUE(hayBloque(u"TIPOGRAFÍA"_s));

    // La cursiva se pone a los dos y cada uno guarda su tamaño y su negrita.
    auto* estilo = fila<FilaEstiloTexto>(u"tipo_estilo"_s);
    ASSERT_TRUE(estilo);
    UtilWidgets::clic(estilo->cursiva());
    // Read again from the controller after the click, to compare the stored styles. Size and bold
    // start out different, 20 and normal against 14 and bold, so copying a whole style from one to
    // the other would be noticed.
    const EstiloTexto p = *estiloTextoDe(*elemento(u"P"_s));
    const EstiloTexto t = *estiloTextoDe(*elemento(u"T"_s));
    EXPECT_TRUE(p.cursiva());
    EXPECT_TRUE(t.cursiva());
    EXPECT_EQ(p.tamano(), 20);
    EXPECT_EQ(t.tamano(), 14);
    EXPECT_FALSE(p.negrita());
    EXPECT_TRUE(t.negrita());

    // El tamaño del texto, a los dos, y un arrastre seguido es un paso.
    const auto pasos = c.pasosDeshacer();
    // The local variable hides the member template of the same name, hence the `this->`.
    FilaTamano* fila = this->fila<FilaTamano>(u"tam_varios_texto_Texto (2)"_s);
    ASSERT_TRUE(fila);
    // The moves are triggered directly on the bar, with no start of drag, and still merge into one
    // undo step that ends at 33.
    fila->deslizador()->barra()->alMover(30);
    fila->deslizador()->barra()->alMover(33);
    EXPECT_EQ(estiloTextoDe(*elemento(u"P"_s))->tamano(), 33);
    EXPECT_EQ(estiloTextoDe(*elemento(u"T"_s))->tamano(), 33);
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
}

TEST_F(VariosPanel, DosFormasSoloTienenTamanoYCaja)
{
    abrir(forma("F", 0, 0, 80, 80) + "," + forma("G", 200, 0, 80, 80), {u"F"_s, u"G"_s});
    // This block is the width and height of the elements; "TAMAÑOS", which must be missing, holds
    // the text sizes, and shapes have none.
    EXPECT_TRUE(hayBloque(u"TAMAÑO (TODOS)"_s));
    EXPECT_TRUE(hayBloque(u"CAJA"_s));
    EXPECT_TRUE(hayBloque(u"ANIMACIONES"_s));
    EXPECT_FALSE(hayBloque(u"PARÁMETROS"_s));
    EXPECT_FALSE(hayBloque(u"TAMAÑOS"_s));
    EXPECT_FALSE(hayBloque(u"TIPOGRAFÍA"_s));

    // Un arrastre de la caja es un paso para las dos.
    const auto pasos = c.pasosDeshacer();
    auto* esquinas = fila<Deslizador>(u"caja_esquinas"_s);
    ASSERT_TRUE(esquinas);
    esquinas->barra()->alEmpezar();
    esquinas->barra()->alMover(20);
    // Two moves over two shapes make four radius changes, but undoing must take them back at once.
    // The last value, 30, is the one that stays.
    esquinas->barra()->alMover(30);
    UtilWidgets::procesar();
    EXPECT_EQ(elemento(u"F"_s)->caja().radio(), 30);
    EXPECT_EQ(elemento(u"G"_s)->caja().radio(), 30);
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
}

TEST_F(VariosPanel, ElInterruptorDeEscrituraCuentaSoloLosEscribibles)
{
    // S and K can be written and L cannot, so the label counts 2 of the 3 and the click must leave
    // L as it was.
    abrir(valor("S", 0, "SET_POINT") + "," + valor("K", 200, "COMMAND") + "," +
              valor("L", 400, "ANALOG_INPUT", R"(,"decimales":1)"),
          {u"S"_s, u"K"_s, u"L"_s});
    ASSERT_TRUE(hayBloque(u"PARÁMETROS"_s));
    auto* escritura = fila<Interruptor>(u"varios_escritura"_s);
    ASSERT_TRUE(escritura);
    EXPECT_FALSE(escritura->valor());
    EXPECT_EQ(escritura->findChild<QLabel*>()->text(), u"Permitir escritura (2)"_s);
    UtilWidgets::clic(escritura->boton());
    const auto escribe = [&](const QString& id) {
        // Looks the element up again on each call so as to see the current state. The id must be
        // that of a parameter; otherwise the cast gives null.
        return std::dynamic_pointer_cast<const ElementoParametro>(elemento(id))->permitirEscritura();
    };
    EXPECT_TRUE(escribe(u"S"_s));
    EXPECT_TRUE(escribe(u"K"_s));
    EXPECT_FALSE(escribe(u"L"_s));
    EXPECT_TRUE(fila<Interruptor>(u"varios_escritura"_s)->valor());

    // El comando no tiene nombre ni unidad en los tamaños.
    EXPECT_TRUE(fila<FilaTamano>(u"tam_varios_nombre_Nombre (2)"_s));
    // When the selection holds only values the row is labelled "Valor", not "Texto", and it
    // includes the command, which is left out of the name row.
    EXPECT_TRUE(fila<FilaTamano>(u"tam_varios_texto_Valor (3)"_s));

    // Los decimales muestran los del primero aunque los demás difieran; elegir los pone a todos.
    auto* decimales = fila<FilaDecimales>(u"varios_decimales"_s);
    ASSERT_TRUE(decimales);
    EXPECT_EQ(decimales->desplegable()->textoMostrado(), u"Automático"_s);
    // Position 3 of the list stands for 2 decimals. S and K had none set and L had 1, so the three
    // have to change.
    decimales->desplegable()->elegir(3);
    for (const QString& id : {u"S"_s, u"K"_s, u"L"_s})
        EXPECT_EQ(std::dynamic_pointer_cast<const ElementoParametro>(elemento(id))->decimales(),
                  std::optional<int>(2));
}

TEST_F(VariosPanel, VistasDistintasNoMarcanNinguna)
{
    abrir(valor("S", 0, "SET_POINT", R"(,"vista":"apilada")") + "," + valor("L", 200, "ANALOG_INPUT"),
          {u"S"_s, u"L"_s});
    auto* vista = fila<SelectorVistaParametro>(u"varios_vista"_s);
    ASSERT_TRUE(vista);
    // L does not state its view, so its default is checked to differ from that of S. If they
    // matched, a card would rightly be marked and the checks below would prove nothing.
    const bool mezcla = std::dynamic_pointer_cast<const ElementoParametro>(elemento(u"S"_s))->vista() !=
                        std::dynamic_pointer_cast<const ElementoParametro>(elemento(u"L"_s))->vista();
    ASSERT_TRUE(mezcla);
    EXPECT_FALSE(vista->tarjeta(VistaParametro::enLinea)->actual());
    EXPECT_FALSE(vista->tarjeta(VistaParametro::apilada)->actual());
    UtilWidgets::clic(vista->tarjeta(VistaParametro::enLinea));
    for (const QString& id : {u"S"_s, u"L"_s})
        EXPECT_EQ(std::dynamic_pointer_cast<const ElementoParametro>(elemento(id))->vista(),
                  VistaParametro::enLinea);
    // Once both share the view, its card is marked again; the row is looked up anew in case the
    // list was rebuilt.
    EXPECT_TRUE(fila<SelectorVistaParametro>(u"varios_vista"_s)->tarjeta(VistaParametro::enLinea)->actual());
}

} // namespace VariosPropiedadesTestInterno
