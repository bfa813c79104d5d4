// Las propiedades de la pantalla sobre un controlador de verdad, con el puntero: las fichas de proporción
// (un paso; la misma otra vez, ninguno), "Otra" y su marca, los campos de una proporción propia y el mínimo
// de un cero escrito, el aviso de lo que se sale del lienzo y su selección, el nombre, el fondo con su
// imagen y su ajuste, la velocidad apagada sin transición y la transición igual sin paso, los calculados
// (borrar sin usos y deshacer, con usos y cancelar, editar conservando el id, quitar los valores de
// prueba) y la muestra de la transición en el reloj falso.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "ApoyoPantallas.h"

#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/CalculadosSeccion.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/PantallaPropiedades.h"
#include "Editor/Propiedades/ProporcionSeccion.h"
#include "Editor/Propiedades/TransicionMuestra.h"
#include "Editor/Propiedades/VistaImagen.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;
using namespace ApoyoPantallas;
using namespace Propiedades;

namespace PantallaPropiedadesTestInterno {

// The leading comma lets the fragment follow the fields that pantalla() has already written.
std::string tamano(int ancho, int alto)
{
    return R"(,"tamano":{"ancho":)" + std::to_string(ancho) + R"(,"alto":)" + std::to_string(alto) + "}";
}

// Una pantalla de 1920 × 1080 con dos textos dentro y otra de 1000 × 700.
std::string dos(const std::string& elementos = texto("A", 10, 10) + "," + texto("B", 300, 10),
                const std::string& resto = {})
{
    // p1 matches a named proportion, since 1920 × 1080 is 16:9, and p2 does not, since 1000 × 700
    // reduces to 10:7. The second argument goes to the whole document and not to a screen; the
    // calculated parameters use it.
    return documento(pantalla("p1", "Sala", elementos, tamano(1920, 1080)) + "," +
                         pantalla("p2", "Cámaras", {}, tamano(1000, 700)),
                     resto);
}

class PantallaPanel : public ApoyoPanel::ConCajaTemporal, public ConNavegador
{
protected:
    // The panel is a child of the page, which belongs to the base ConNavegador, and a base is
    // destroyed after the members. Left to its parent, the panel would still exist when c had
    // already been destroyed.
    ~PantallaPanel() override
    {
        // El panel antes que su controlador.
        delete panel;
    }
    void abrir(const std::string& doc, AccionesPanelPropiedades acciones = {})
    {
        // The controller comes first because the panel receives its pointer. The panel gets its
        // place in the page before montar() shows everything.
        c = std::make_unique<EditorDiagramaController>(leer(doc));
        panel = new PanelPropiedades(c.get(), std::move(acciones), pagina);
        panel->setGeometry(0, 0, 340, 720);
        montar();
        QApplication::setActiveWindow(&navegador);
    }
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    // Searched again on each call, so it gives the section of the screen being shown even after
    // the list has changed.
    SeccionProporcion* proporcion() { return fila<SeccionProporcion>(u"proporcion"_s); }
    ChipProporcion* ficha(const QString& texto)
    {
        for (ChipProporcion* f : proporcion()->fichas())
            if (f->text() == texto)
                return f;
        // "Otra" is not part of fichas() and has its own accessor, hence the separate case. An
        // unknown text gives nullptr.
        return texto == u"Otra"_s ? proporcion()->fichaOtra() : nullptr;
    }
    // Las fichas elegidas, por su texto.
    QStringList elegidas()
    {
        // Returns all the chosen chips and not just the first, so comparing with a list of one
        // also proves that no other chip is marked. "Otra" goes last.
        QStringList r;
        for (ChipProporcion* f : proporcion()->fichas())
            if (f->elegida())
                r.append(f->text());
        if (proporcion()->fichaOtra()->elegida())
            r.append(u"Otra"_s);
        return r;
    }
    QSizeF tamanoActual() const { return c->pantalla().tamano(); }
    void escribir(QLineEdit* linea, const QString& texto)
    {
        linea->setFocus();
        // Selects what is there so that typing replaces it. Return confirms, and the 300 ms give
        // the sections time to finish opening or closing.
        linea->selectAll();
        QTest::keyClicks(linea, texto);
        QTest::keyClick(linea, Qt::Key_Return);
        avanzar(300ms);
    }
    QString mensajeDialogo() const
    {
        auto* l = enDialogo<QLabel>(u"mensajeConfirmar"_s);
        // The label holds HTML, so it is turned into plain text before comparing. Without an open
        // dialog the result is an empty string.
        return l ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : QString();
    }

    std::unique_ptr<EditorDiagramaController> c;
    // Raw pointer because the Qt parent also owns it. The destructor deletes whichever panel is
    // here, so a test that replaces the panel must store the new one in it.
    PanelPropiedades* panel = nullptr;
};

// ─── Proporción ────────────────────────────────────────────────────────────────────────────────

TEST_F(PantallaPanel, UnaFichaCambiaElTamanoEnUnPasoYLaMismaOtraVezNoApuntaNada)
{
    abrir(dos());
    EXPECT_EQ(proporcion()->tamano()->texto(), u"1920 × 1080"_s);
    EXPECT_EQ(elegidas(), QStringList{u"16:9"_s});
    // With a named proportion the fields for a custom one stay hidden.
    EXPECT_FALSE(proporcion()->conCampos());

    struct Caso
    {
        const char16_t* ficha;
        QSizeF tamano;
    };
    // The sizes never go below 1920 wide or 1080 high. Proportions narrower than 16:9 keep the
    // width and grow in height: 4:3 gives 1920 × 3 / 4 = 1440. Wider ones keep the height: 21:9
    // gives 1080 × 21 / 9 = 2520. For 9:16 the exact height is 3413.3 and 3414 is stored.
    const Caso casos[] = {{u"4:3", QSizeF(1920, 1440)},
                          {u"21:9", QSizeF(2520, 1080)},
                          {u"9:16", QSizeF(1920, 3414)},
                          {u"16:9", QSizeF(1920, 1080)}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(QString::fromUtf16(k.ficha).toStdString());
        // Counted again for each case, so that the two clicks below are measured together: the
        // first adds one step and the second none.
        const qsizetype pasos = c->pasosDeshacer();
        UtilWidgets::clic(ficha(QString::fromUtf16(k.ficha)));
        avanzar(300ms);
        EXPECT_EQ(tamanoActual(), k.tamano);
        EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
        EXPECT_EQ(elegidas(), QStringList{QString::fromUtf16(k.ficha)});
        EXPECT_EQ(proporcion()->tamano()->texto(),
                  QString::number(k.tamano.width()) + u" × "_s + QString::number(k.tamano.height()));
        // La misma otra vez: el tamaño ya es ese.
        UtilWidgets::clic(ficha(QString::fromUtf16(k.ficha)));
        avanzar(300ms);
        EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    }
    // The last case went from 9:16 to 16:9, so a single undo must bring back 1920 × 3414 and its
    // chip.
    c->deshacer();
    EXPECT_EQ(tamanoActual(), QSizeF(1920, 3414));
    EXPECT_EQ(elegidas(), QStringList{u"9:16"_s});
}

TEST_F(PantallaPanel, OtraConservaSuMarcaHastaOtraPantallaOUnaFicha)
{
    abrir(dos());
    UtilWidgets::clic(ficha(u"Otra"_s));
    avanzar(300ms);
    // Sin cambiar el tamaño, los campos con 16 y 9 y solo "Otra" elegida.
    EXPECT_EQ(tamanoActual(), QSizeF(1920, 1080));
    // Choosing "Otra" changes what the section shows and not the document, so there is nothing to
    // undo.
    EXPECT_EQ(c->pasosDeshacer(), 0);
    EXPECT_EQ(elegidas(), QStringList{u"Otra"_s});
    ASSERT_TRUE(proporcion()->plegadoCampos()->abierto());
    // The fields show the size reduced to its smallest terms: 1920 and 1080 divided by 120 are 16
    // and 9.
    EXPECT_EQ(proporcion()->campoAncho()->linea()->text(), u"16"_s);
    EXPECT_EQ(proporcion()->campoAlto()->linea()->text(), u"9"_s);
    // The drawing inside the chip follows the proportion of the screen too.
    EXPECT_EQ(ficha(u"Otra"_s)->figura(), ChipProporcion::figuraPara(16, 9));

    // Una reconstrucción (otro cambio del documento) no se la quita.
    c->aplicar(Edicion::renombrarPantalla(c->estado(), u"p1"_s, u"Sala 2"_s));
    EXPECT_EQ(elegidas(), QStringList{u"Otra"_s});

    // Otra pantalla y vuelta: empieza sin la marca.
    c->irAPantalla(u"p2"_s);
    // The size of p1 is still 16:9, so without the mark its own chip is the chosen one again and
    // the fields close.
    c->irAPantalla(u"p1"_s);
    avanzar(300ms);
    EXPECT_EQ(elegidas(), QStringList{u"16:9"_s});
    EXPECT_FALSE(proporcion()->plegadoCampos()->abierto());

    // Y una ficha la quita aunque el tamaño no cambie.
    UtilWidgets::clic(ficha(u"Otra"_s));
    avanzar(300ms);
    // The size is already 16:9, so this click adds no step. Its only effect is to remove the mark.
    UtilWidgets::clic(ficha(u"16:9"_s));
    avanzar(300ms);
    EXPECT_EQ(elegidas(), QStringList{u"16:9"_s});
    EXPECT_FALSE(proporcion()->plegadoCampos()->abierto());
    EXPECT_EQ(c->pasosDeshacer(), 1); // solo el nombre
}

TEST_F(PantallaPanel, UnaPantallaSinProporcionConNombreMuestraSusCamposYUnCeroEscritoEsUno)
{
    abrir(dos());
    c->irAPantalla(u"p2"_s);
    avanzar(300ms);
    EXPECT_EQ(proporcion()->tamano()->texto(), u"1000 × 700"_s);
    // No chip matches 1000 × 700, so "Otra" is chosen on its own, without a click. Its fields show
    // 10 and 7, the size divided by 100.
    EXPECT_EQ(elegidas(), QStringList{u"Otra"_s});
    EXPECT_EQ(proporcion()->campoAncho()->linea()->text(), u"10"_s);
    EXPECT_EQ(proporcion()->campoAlto()->linea()->text(), u"7"_s);
    // The object name ends with the screen id, so the field of p2 can be told from the one of p1.
    EXPECT_EQ(proporcion()->campoAncho()->objectName(), u"pap2"_s);

    // "Alto" 5: 10 : 5 es 2 : 1.
    escribir(proporcion()->campoAlto()->linea(), u"5"_s);
    // 2:1 is wider than 16:9, so the height stays at 1080 and the width becomes 2160. The fields
    // then read the new size back and show 2 and 1 instead of the 10 and 5 that were there.
    EXPECT_EQ(tamanoActual(), QSizeF(2160, 1080));
    EXPECT_EQ(c->pasosDeshacer(), 1);
    EXPECT_EQ(proporcion()->campoAncho()->linea()->text(), u"2"_s);
    EXPECT_EQ(proporcion()->campoAlto()->linea()->text(), u"1"_s);

    // Un cero en "Ancho" confirma el mínimo, 1 : 1.
    escribir(proporcion()->campoAncho()->linea(), u"0"_s);
    // "Alto" was left at 1, so a width raised from 0 to 1 makes a square: 1920 on both sides,
    // which also covers the 1080. As 1:1 has its own chip, "Otra" stops being chosen.
    EXPECT_EQ(tamanoActual(), QSizeF(1920, 1920));
    EXPECT_EQ(c->pasosDeshacer(), 2);
    EXPECT_EQ(elegidas(), QStringList{u"1:1"_s});
}

struct CasoFuera
{
    const char* nombre;
    std::string elementos;
    // Ids expected in the selection after the button is pressed, in document order. An empty list
    // means that the notice must not open, and the two texts are then not looked at.
    QStringList fuera;
    QString texto;
    QString boton;
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of CasoFuera. Failure messages then show the name of the case.
void PrintTo(const CasoFuera& k, std::ostream* os)
{
    *os << k.nombre;
}

class AvisoDeFuera : public PantallaPanel, public testing::WithParamInterface<CasoFuera>
{
};

TEST_P(AvisoDeFuera, CuentaLosQueSeSalenYLosSeleccionaExactamente)
{
    const CasoFuera& k = GetParam();
    abrir(dos(k.elementos));
    AvisoFuera* aviso = proporcion()->aviso();
    // The closed fold is all there is to check when nobody is outside; the button is not pressed.
    if (k.fuera.isEmpty()) {
        EXPECT_FALSE(proporcion()->plegadoAviso()->abierto());
        return;
    }
    ASSERT_TRUE(proporcion()->plegadoAviso()->abierto());
    EXPECT_EQ(aviso->texto(), k.texto);
    EXPECT_EQ(aviso->boton()->text(), k.boton);
    UtilWidgets::clic(aviso->boton());
    avanzar(300ms);
    // Compares the whole list, so selecting an element that does fit would fail as much as leaving
    // one out.
    EXPECT_EQ(c->idsSeleccionados(), k.fuera);
}

// Crossing any one edge is enough: B at x 1850 passes the right one, A at -20 the left one and B
// at y 1050 the bottom one. M, in the middle, must not be counted. B at 1819.6 ends just inside
// the 1920 and marks the limit. One and two elements also check singular and plural.
INSTANTIATE_TEST_SUITE_P(
    PantallaPanel, AvisoDeFuera,
    testing::Values(CasoFuera{"NingunoFuera", texto("A", 10, 10) + "," + texto("B", 1819.6, 10), {}, {}, {}},
                    CasoFuera{"Uno",
                              texto("A", 10, 10) + "," + texto("B", 1850, 10),
                              {u"B"_s},
                              u"1 elemento se sale del lienzo y no se verá entero."_s,
                              u"Seleccionarlo"_s},
                    CasoFuera{"Dos",
                              texto("A", -20, 10) + "," + texto("M", 500, 500) + "," + texto("B", 10, 1050),
                              {u"A"_s, u"B"_s},
                              u"2 elementos se salen del lienzo y no se verán enteros."_s,
                              u"Seleccionarlos"_s}),
    [](const testing::TestParamInfo<CasoFuera>& i) { return std::string(i.param.nombre); });

TEST_F(PantallaPanel, ElAvisoSeVaCuandoLaPantallaCreceHastaContenerlos)
{
    abrir(dos(texto("A", 10, 1050)));
    // On a canvas 1080 high, a text that starts at y 1050 crosses the bottom edge.
    ASSERT_TRUE(proporcion()->plegadoAviso()->abierto());
    // 4:3 da 1440 de alto: el texto cabe.
    UtilWidgets::clic(ficha(u"4:3"_s));
    avanzar(400ms);
    EXPECT_FALSE(proporcion()->plegadoAviso()->abierto());
    // The fold must end with no height, so that no gap is left in the section. The wait before is
    // a little longer to let the closing finish.
    EXPECT_EQ(proporcion()->plegadoAviso()->height(), 0);
}

// ─── Nombre ────────────────────────────────────────────────────────────────────────────────────

TEST_F(PantallaPanel, ElNombreSeRecortaYUnoVacioNoCambiaNada)
{
    abrir(dos());
    // The key of the row carries the screen id, so each screen has its own name field.
    auto* nombre = fila<CampoTexto>(u"nombre_pantalla_p1"_s);
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(nombre->texto(), u"Sala"_s);
    escribir(nombre->linea(), u"  Sala de calderas  "_s);
    EXPECT_EQ(c->pantalla().nombre(), u"Sala de calderas"_s);
    EXPECT_EQ(c->pasosDeshacer(), 1);
    escribir(nombre->linea(), u"   "_s);
    // The blanks are trimmed to nothing, and an empty name is discarded without a step. The name
    // before them stays.
    EXPECT_EQ(c->pantalla().nombre(), u"Sala de calderas"_s);
    EXPECT_EQ(c->pasosDeshacer(), 1);
    // Sin Intro, al salir del campo con el texto cambiado.
    nombre->linea()->setFocus();
    nombre->linea()->selectAll();
    QTest::keyClicks(nombre->linea(), u"Calderas"_s);
    // Losing the focus confirms the text just as Return does. It counts as one more step because
    // the name has really changed.
    nombre->linea()->clearFocus();
    avanzar(300ms);
    EXPECT_EQ(c->pantalla().nombre(), u"Calderas"_s);
    EXPECT_EQ(c->pasosDeshacer(), 2);
}

TEST_F(PantallaPanel, GuardarComoPlantillaSoloConLaAccionDeLaPagina)
{
    abrir(dos());
    SeccionDesplegable* s = panel->lista()->seccion(u"PANTALLA"_s);
    ASSERT_NE(s, nullptr);
    // Without the callback the header has no button at all, unlike the template button of an
    // element, which stays there disabled.
    EXPECT_EQ(s->acciones(), nullptr);

    // The old panel is deleted by hand because the pointer is about to be replaced. The destructor
    // of the fixture will then delete the second one.
    delete panel;
    QStringList guardadas;
    AccionesPanelPropiedades acciones;
    acciones.guardarPantallaComoPlantilla = [&guardadas](const PantallaDiagrama& p) { guardadas << p.id(); };
    panel = new PanelPropiedades(c.get(), std::move(acciones), pagina);
    panel->setGeometry(0, 0, 340, 720);
    // A child created when its parent is already visible stays hidden until it is shown, and
    // montar() is not called again here.
    panel->show();
    avanzar(300ms);
    auto* boton = qobject_cast<Accion*>(panel->lista()->seccion(u"PANTALLA"_s)->acciones());
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->toolTip(), u"Guardar pantalla como plantilla"_s);
    c->irAPantalla(u"p2"_s);
    avanzar(300ms);
    // The button is looked up again because going to p2 brought another list. The callback must
    // receive the screen shown at the moment of the click, p2, and not the one the panel was
    // opened with.
    UtilWidgets::clic(qobject_cast<Accion*>(panel->lista()->seccion(u"PANTALLA"_s)->acciones()));
    EXPECT_EQ(guardadas, QStringList{u"p2"_s});
}

// ─── Fondo ─────────────────────────────────────────────────────────────────────────────────────

TEST_F(PantallaPanel, LaImagenDeFondoSeAnadeSeAjustaYSeQuita)
{
    // One answer for each press of the change button, in order: first nobody picks an image, then
    // one arrives. takeFirst() consumes them and needs a list that is not empty, so this test can
    // press that button exactly twice.
    QList<std::optional<QString>> respuestas = {std::nullopt, u"https://x.test/diagramas/7/fondo.png"_s};
    AccionesPanelPropiedades acciones;
    acciones.subirImagen = [&respuestas]() -> QCoro::Task<std::optional<ImagenSubida>> {
        const std::optional<QString> url = respuestas.takeFirst();
        if (!url)
            co_return std::nullopt;
        co_return ImagenSubida{*url, QSizeF(640, 360)};
    };
    abrir(dos(), std::move(acciones));
    auto* vista = fila<VistaImagen>(u"fondo_imagen"_s);
    ASSERT_NE(vista, nullptr);
    EXPECT_FALSE(vista->conMedio());
    EXPECT_EQ(vista->textoVacio(), u"Sin imagen de fondo"_s);
    EXPECT_TRUE(vista->quitar()->isHidden());
    // The adjustment row has a meaning only with an image, so it is not there yet. It must appear
    // when the image arrives and go when it is removed.
    EXPECT_EQ(fila<Fila>(u"fondo_ajuste"_s), nullptr);

    // Sin imagen elegida, nada cambia.
    UtilWidgets::clic(vista->cambiar());
    avanzar(300ms);
    // An upload that ends without an image must leave the document and the history as they were.
    EXPECT_EQ(c->pasosDeshacer(), 0);
    EXPECT_FALSE(c->pantalla().fondo().imagenUrl());

    UtilWidgets::clic(vista->cambiar());
    avanzar(300ms);
    EXPECT_EQ(c->pantalla().fondo().imagenUrl(), u"https://x.test/diagramas/7/fondo.png"_s);
    EXPECT_EQ(c->pasosDeshacer(), 1);
    // The same view from the start of the test must update itself; it is not looked up again after
    // the edit.
    EXPECT_TRUE(vista->conMedio());
    EXPECT_FALSE(vista->quitar()->isHidden());

    auto* ajuste = fila<Fila>(u"fondo_ajuste"_s);
    ASSERT_NE(ajuste, nullptr);
    EXPECT_EQ(ajuste->etiqueta(), u"Ajuste"_s);
    auto* selector = qobject_cast<SelectorAjuste*>(ajuste->control());
    ASSERT_NE(selector, nullptr);
    selector->desplegable()->abrir();
    avanzar(300ms);
    // Index 2 in the drop-down is "estirar", as the stored value checked below confirms.
    selector->desplegable()->elegir(2);
    avanzar(300ms);
    EXPECT_EQ(c->pantalla().fondo().ajuste(), AjusteImagen::estirar);
    EXPECT_EQ(c->pasosDeshacer(), 2);

    UtilWidgets::clic(vista->quitar());
    avanzar(300ms);
    EXPECT_FALSE(c->pantalla().fondo().imagenUrl());
    // Adding, adjusting and removing are one step each, three in all.
    EXPECT_EQ(c->pasosDeshacer(), 3);
    EXPECT_EQ(fila<Fila>(u"fondo_ajuste"_s), nullptr);
    EXPECT_TRUE(vista->quitar()->isHidden());
}

TEST_F(PantallaPanel, SinSubidaDeImagenCambiarEstaDesactivado)
{
    abrir(dos());
    auto* vista = fila<VistaImagen>(u"fondo_imagen"_s);
    ASSERT_NE(vista, nullptr);
    // The button is still visible without the upload callback, but it cannot be pressed.
    EXPECT_FALSE(vista->cambiar()->isEnabled());
}

// ─── Transición ────────────────────────────────────────────────────────────────────────────────

TEST_F(PantallaPanel, LaVelocidadSeApagaSinTransicionYLaMismaTransicionNoApunta)
{
    abrir(dos());
    auto* estilo = fila<Fila>(u"transicion_estilo"_s);
    ASSERT_NE(estilo, nullptr);
    auto* desplegable = qobject_cast<DesplegableEditor*>(estilo->control());
    ASSERT_NE(desplegable, nullptr);
    EXPECT_EQ(desplegable->textoMostrado(), u"Suave"_s);
    QStringList textos;
    for (const auto& o : desplegable->opciones())
        textos << o.etiqueta;
    // The order matters as well as the texts, because the choices below are made by index: 0 is
    // "Suave", the present one, and 5 is "Sin transición".
    EXPECT_EQ(textos, QStringList({u"Suave"_s, u"Fundido"_s, u"Deslizar"_s, u"Deslizar vertical"_s, u"Zoom"_s,
                                   u"Sin transición"_s}));

    // La que ya está: ningún paso.
    desplegable->abrir();
    avanzar(300ms);
    desplegable->elegir(0);
    avanzar(300ms);
    // Choosing the style already in use must not leave a step that would undo nothing.
    EXPECT_EQ(c->pasosDeshacer(), 0);

    auto* velocidad = fila<FilaVelocidad>(u"transicion_velocidad"_s);
    ASSERT_NE(velocidad, nullptr);
    Segmentado* seg = velocidad->segmentado();
    // Segment 2 is the slow speed. The event goes to the widget itself at the centre of that
    // segment.
    QTest::mouseClick(seg, Qt::LeftButton, {}, seg->rectOpcion(2).center().toPoint());
    EXPECT_EQ(c->diagrama()->velocidad(), VelocidadTransicion::lenta);
    EXPECT_EQ(c->pasosDeshacer(), 1);

    desplegable->abrir();
    avanzar(300ms);
    desplegable->elegir(5);
    avanzar(300ms);
    EXPECT_EQ(c->diagrama()->transicion(), TransicionPantallas::ninguna);
    EXPECT_EQ(c->pasosDeshacer(), 2);
    EXPECT_FALSE(velocidad->activa());
    // The row does not disappear without a transition: it stays in place, dimmed and inactive.
    EXPECT_DOUBLE_EQ(velocidad->opacidad(), 0.4);
    // Apagada, un clic de verdad en "Rápida" no hace nada.
    UtilWidgets::clic(seg, seg->rectOpcion(0).center().toPoint());
    avanzar(300ms);
    // The slow speed is kept while there is no transition. Neither turning it off nor the click on
    // the inactive row may change it.
    EXPECT_EQ(c->diagrama()->velocidad(), VelocidadTransicion::lenta);
    EXPECT_EQ(c->pasosDeshacer(), 2);
}

// ─── Calculados ────────────────────────────────────────────────────────────────────────────────

const std::string calculados =
    R"(,"calculados":[{"id":"c1","nombre":"Salto","expresion":"a - b","unidad":"ºC","decimales":1,)"
    R"("entradas":[{"nombre":"a","fuente":{"controlUuid":"d","parametroId":1}},)"
    R"({"nombre":"b","fuente":{"controlUuid":"d","parametroId":2}}]},)"
    R"({"id":"c2","nombre":"Doble","expresion":"x * 2","entradas":[{"nombre":"x","fuente":{"calculadoId":"c1"}}]},)"
    R"({"id":"c3","nombre":"Suelto","expresion":"1"}])";

std::string conCalculados()
{
    // V takes c1 as the source of one of its states and c2 takes it as an input, so c1 has two
    // uses. Nothing uses c2 or c3. The deletion tests depend on these counts.
    const std::string usa = texto(
        "V", 10, 10, 100, 50, R"(,"estados":[{"fuente":{"calculadoId":"c1"},"operador":"mayor","valor":1}])");
    return dos(texto("A", 10, 100) + "," + usa, calculados);
}

QStringList idsCalculados(const EditorDiagramaController& c)
{
    // Keeps the order of the document, so the comparisons also notice a calculated parameter that
    // comes back in another place.
    QStringList r;
    for (const ParametroCalculado& p : c.diagrama()->calculados())
        r << p.id();
    return r;
}

TEST_F(PantallaPanel, BorrarUnCalculadoSinUsosEsInmediatoYSeDeshace)
{
    abrir(conCalculados());
    auto* tarjeta = fila<TarjetaCalculado>(u"calculado_c3"_s);
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_EQ(tarjeta->nombre(), u"Suelto"_s);
    UtilWidgets::clic(tarjeta->botonBorrar());
    avanzar(300ms);
    // With no uses there is no question: the click deletes at once, and undo is the way back.
    EXPECT_FALSE(dialogo());
    EXPECT_EQ(idsCalculados(*c), QStringList({u"c1"_s, u"c2"_s}));
    EXPECT_EQ(fila<TarjetaCalculado>(u"calculado_c3"_s), nullptr);
    c->deshacer();
    avanzar(300ms);
    // Undo puts c3 back at the end, where it was, and its card appears again.
    EXPECT_EQ(idsCalculados(*c), QStringList({u"c1"_s, u"c2"_s, u"c3"_s}));
    EXPECT_NE(fila<TarjetaCalculado>(u"calculado_c3"_s), nullptr);
}

TEST_F(PantallaPanel, BorrarUnCalculadoUsadoPreguntaConSusUsosYCancelarLoConserva)
{
    abrir(conCalculados());
    // c1: el valor V y el calculado c2.
    UtilWidgets::clic(fila<TarjetaCalculado>(u"calculado_c1"_s)->botonBorrar());
    avanzar(400ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"¿Borrar \"Salto\"?"_s);
    // The two uses are of different kinds, an element and another calculated parameter, and the
    // message counts both as elements.
    EXPECT_EQ(mensajeDialogo(), u"Lo usan 2 elementos: se quedarán sin valor."_s);
    EXPECT_EQ(enDialogo<QAbstractButton>(u"aceptarConfirmar"_s)->text(), u"Borrar"_s);
    pulsar(u"cancelarConfirmar"_s);
    EXPECT_FALSE(dialogo());
    // Cancelling must leave the three of them, in the same order.
    EXPECT_EQ(idsCalculados(*c), QStringList({u"c1"_s, u"c2"_s, u"c3"_s}));

    // A c2 no lo usa nadie: se borra sin preguntar. Entonces a c1 solo lo usa V: la pregunta va en singular.
    UtilWidgets::clic(fila<TarjetaCalculado>(u"calculado_c2"_s)->botonBorrar());
    avanzar(300ms);
    EXPECT_FALSE(dialogo());
    UtilWidgets::clic(fila<TarjetaCalculado>(u"calculado_c1"_s)->botonBorrar());
    avanzar(400ms);
    // Deleting c2 removed one of the uses of c1, so the count is made again when the button is
    // pressed and drops from 2 to 1.
    EXPECT_EQ(mensajeDialogo(), u"Lo usa 1 elemento: se quedará sin valor."_s);
    pulsar(u"aceptarConfirmar"_s);
    // Accepting deletes c1 although V still points to it; having uses brings up a question but
    // does not prevent the deletion.
    EXPECT_EQ(idsCalculados(*c), QStringList({u"c3"_s}));
}

TEST_F(PantallaPanel, EditarUnCalculadoConservaSuId)
{
    abrir(conCalculados());
    UtilWidgets::clic(fila<TarjetaCalculado>(u"calculado_c3"_s)->botonEditar());
    avanzar(400ms);
    auto* nombre = enDialogo<QLineEdit>(u"campoNombre"_s);
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(nombre->text(), u"Suelto"_s);
    // The dialog opens with the present name, so it is selected first and the typed one replaces
    // it.
    nombre->selectAll();
    QTest::keyClicks(nombre, u"Constante"_s);
    pulsar(u"guardarCalculado"_s);
    EXPECT_FALSE(dialogo());
    // The id and the position must not change, because other calculated parameters and elements
    // refer to it by id. Saving the whole dialog is a single step.
    EXPECT_EQ(idsCalculados(*c), QStringList({u"c1"_s, u"c2"_s, u"c3"_s}));
    EXPECT_EQ(c->diagrama()->calculado(u"c3"_s)->nombre(), u"Constante"_s);
    EXPECT_EQ(c->pasosDeshacer(), 1);
    EXPECT_EQ(fila<TarjetaCalculado>(u"calculado_c3"_s)->nombre(), u"Constante"_s);
}

TEST_F(PantallaPanel, ElResultadoYQuitarLosValoresDePruebaAparecenYSeVan)
{
    abrir(conCalculados());
    auto* quitar = fila<PlegadoAnimado>(u"calculados_quitar_pruebas"_s);
    ASSERT_NE(quitar, nullptr);
    // The row is in the list from the start but folded; it opens when there are test values to
    // remove.
    EXPECT_FALSE(quitar->abierto());
    EXPECT_EQ(fila<TarjetaCalculado>(u"calculado_c1"_s)->resultado(), std::nullopt);

    // The key joins the control and the parameter of an input: "d#1" is the a of c1 and "d#2" is
    // its b.
    c->pruebas().fijarValorPrueba(u"d#1"_s, 45);
    c->pruebas().fijarValorPrueba(u"d#2"_s, 38.66);
    avanzar(300ms);
    EXPECT_TRUE(quitar->abierto());
    // 45 - 38.66 = 6.34, shown with the one decimal and the unit that c1 declares.
    EXPECT_EQ(fila<TarjetaCalculado>(u"calculado_c1"_s)->resultado(), u"= 6.3 ºC"_s);
    // c2 doubles the exact value of c1, 6.34, and gives 12.68. Starting from the rounded 6.3 it
    // would give 12.6.
    EXPECT_EQ(fila<TarjetaCalculado>(u"calculado_c2"_s)->resultado(), u"= 12.68"_s);
    // Una constante tiene resultado con cualquier prueba.
    EXPECT_EQ(fila<TarjetaCalculado>(u"calculado_c3"_s)->resultado(), u"= 1"_s);

    auto* boton = quitar->contenido()->findChild<BotonTextoIcono*>();
    ASSERT_NE(boton, nullptr);
    UtilWidgets::clic(boton);
    avanzar(300ms);
    EXPECT_FALSE(c->pruebas().hayPruebas());
    EXPECT_FALSE(quitar->abierto());
    EXPECT_EQ(quitar->height(), 0);
    // With the test values gone the result goes back to having no value, not to zero.
    EXPECT_EQ(fila<TarjetaCalculado>(u"calculado_c1"_s)->resultado(), std::nullopt);
    // Test values are not part of the document, so setting and removing them leaves no steps to
    // undo.
    EXPECT_EQ(c->pasosDeshacer(), 0);
}

// ─── La muestra de la transición ───────────────────────────────────────────────────────────────

class Muestra : public testing::Test, public ConNavegador
{
protected:
    void SetUp() override
    {
        // The page is the parent and takes care of deleting it. It starts with a sliding
        // transition at normal speed, which the tests below take as the starting point.
        muestra = new MuestraTransicion(TransicionPantallas::deslizar, VelocidadTransicion::normal, pagina);
        muestra->setGeometry(10, 10, 320, 180);
        montar();
    }

    MuestraTransicion* muestra = nullptr;
};

TEST_F(Muestra, UnClicDeslizaALaSegundaYOtroVuelveHaciaAtras)
{
    EXPECT_FALSE(muestra->segunda());
    UtilWidgets::clic(muestra);
    EXPECT_TRUE(muestra->segunda());
    ASSERT_TRUE(muestra->enCurso());
    EXPECT_EQ(muestra->enCurso()->duracionMs(), 340);
    // The clock is read right after the click, so t + 100 asks for the position 100 ms into the
    // movement without having to advance the time.
    const qint64 t = Reloj::actual().monotonoMs().count();
    // Hacia delante: la que entra llega desde la derecha.
    EXPECT_GT(muestra->enCurso()->entrante(t + 100).desplazamiento.x(), 0);
    // 400 ms are more than the 340 of the normal speed, so the first movement has ended before the
    // second click.
    avanzar(400ms);
    EXPECT_FALSE(muestra->reproduciendo());
    UtilWidgets::clic(muestra);
    EXPECT_FALSE(muestra->segunda());
    const qint64 t2 = Reloj::actual().monotonoMs().count();
    // On the way back the incoming screen comes from the left, hence the negative offset. The time
    // is read again because the clock has moved on.
    EXPECT_LT(muestra->enCurso()->entrante(t2 + 100).desplazamiento.x(), 0);
}

TEST_F(Muestra, SinTransicionElCambioEsInstantaneo)
{
    muestra->fijar(TransicionPantallas::ninguna, VelocidadTransicion::normal);
    // The change of style plays the sample once when the pending events run. With no transition it
    // jumps straight to the second screen, so that one is already showing before any click.
    QApplication::processEvents();
    EXPECT_TRUE(muestra->segunda());
    EXPECT_FALSE(muestra->reproduciendo());
    UtilWidgets::clic(muestra);
    EXPECT_FALSE(muestra->segunda());
    // There is no transition object at all, not one of zero duration.
    EXPECT_FALSE(muestra->enCurso());
}

TEST_F(Muestra, OtraVelocidadSeReproduceUnaVezSinClicConSuDuracion)
{
    muestra->fijar(TransicionPantallas::deslizar, VelocidadTransicion::lenta);
    // Tras el fotograma, no antes.
    EXPECT_EQ(muestra->reproducciones(), 0);
    QApplication::processEvents();
    EXPECT_EQ(muestra->reproducciones(), 1);
    ASSERT_TRUE(muestra->enCurso());
    // The slow speed lasts 600 ms against the 340 of the normal one. At 300 ms it must still be
    // moving, and at 700 it must have ended.
    EXPECT_EQ(muestra->enCurso()->duracionMs(), 600);
    avanzar(300ms);
    EXPECT_TRUE(muestra->reproduciendo());
    avanzar(400ms);
    EXPECT_FALSE(muestra->reproduciendo());
    // Lo mismo otra vez: nada.
    muestra->fijar(TransicionPantallas::deslizar, VelocidadTransicion::lenta);
    QApplication::processEvents();
    // Setting the same style and speed again plays nothing, so a refresh of the panel for some
    // other reason does not set the sample in motion.
    EXPECT_EQ(muestra->reproducciones(), 1);
}

// La muestra dentro del panel: elegir otro estilo la reproduce.
TEST_F(PantallaPanel, ElegirOtroEstiloReproduceLaMuestra)
{
    abrir(dos());
    auto* muestra = fila<MuestraTransicion>(u"transicion_muestra"_s);
    ASSERT_NE(muestra, nullptr);
    // Opening the panel does not play the sample; it waits for a change or a click.
    EXPECT_EQ(muestra->reproducciones(), 0);
    c->aplicar(Edicion::cambiarTransicion(c->estado(), TransicionPantallas::zoom, std::nullopt));
    QApplication::processEvents();
    // The list is refreshed and the sample stays the same object. A new one would start its count
    // from zero and would not know that the style had changed.
    EXPECT_EQ(fila<MuestraTransicion>(u"transicion_muestra"_s), muestra);
    EXPECT_EQ(muestra->reproducciones(), 1);
    EXPECT_EQ(muestra->tipo(), TransicionPantallas::zoom);

    // Pulsarla la reproduce sin tocar el documento.
    const QByteArray antes = c->diagrama()->aTexto();
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(muestra);
    avanzar(300ms);
    EXPECT_EQ(muestra->reproducciones(), 2);
    EXPECT_EQ(c->diagrama()->aTexto(), antes);
    EXPECT_EQ(c->pasosDeshacer(), pasos);
}

} // namespace PantallaPropiedadesTestInterno
