// Las filas de un elemento de imagen en el panel sobre un controlador de verdad: sin medio solo la vista y
// el ajuste; los retoques (cada ficha un paso de deshacer, "Blanco y negro" dos veces vuelve a 1, "Colores
// originales" solo con color, el aumento de "Ampliar" y "Lupa", el rango del deslizador, un arrastre un solo
// paso, el bloque de vídeo) y el alto del marco al recortar; y las reglas por valor: la regla nueva, la
// línea del resultado de la prueba, el borde de la imagen principal, mover, quitar y "Quitar las reglas".

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Medios/RecorteImagenDialogo.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionReglas.h"
#include "Editor/Propiedades/VistaImagen.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;

namespace SeccionesImagenPrueba {

// A bare JSON member with no braces and no commas at the ends, so whatever comes before it has to
// supply the separator. The tests do this by ending the preceding literal with a comma, as in
// "url":"...", + fuente.
const std::string fuente = R"("reglaParametro":{"controlUuid":"u1","parametroId":7,"nombre":"Estado",)"
                           R"("equipo":"Bomba 1"})";
const QString claveFuente = u"u1#7"_s;

// Builds the JSON of one image with id "E", the id that abrir() selects and el() looks up. resto
// is spliced in straight after the frame, so it must be empty or begin with its own comma; without
// it the document would not parse.
std::string imagenCon(const std::string& resto, double ancho = 300, double alto = 200)
{
    return R"({"id":"E","tipo":"imagen",)" + marco(10, 10, ancho, alto) + resto + "}";
}

class PanelImagen : public ApoyoPanel::ConCajaTemporal
{
protected:
    // Order matters: the navigator goes first, taking its widgets with it, and then the pending
    // deleteLater calls are flushed. Both happen while the clock and the controller are still
    // alive, because members are destroyed only after this body ends.
    ~PanelImagen() override
    {
        navegador.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Alto de sobra para ver todas las filas; el del diálogo de recorte, una ventana corriente (cada
    // fotograma de su entrada pinta la ventana entera).
    void abrir(const std::string& elementos, QSize tamano = QSize(380, 3000))
    {
        // A fresh controller per call means a fresh undo history, so a test that calls abrir() in
        // a loop can expect pasosDeshacer() to count from zero in each pass.
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla("p1", "Sala", elementos))));
        AccionesPanelPropiedades acciones;
        // Stands in for the file picker and upload. It has no suspension point, so the answer is
        // ready as soon as it is called. The counter goes up before siguienteUrl is checked, so a
        // cancelled upload counts as well.
        acciones.subirImagen = [this]() -> QCoro::Task<std::optional<ImagenSubida>> {
            ++subidas;
            if (!siguienteUrl)
                co_return std::nullopt;
            co_return ImagenSubida{*siguienteUrl, QSizeF(320, 200)};
        };
        // Same idea for the parameter picker: whatever siguienteFuente holds is the answer, and an
        // empty optional plays the part of the user cancelling.
        acciones.elegirFuente = [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            ++elegidas;
            co_return siguienteFuente;
        };
        navegador = std::make_unique<Navegador>();
        auto* pagina = new QWidget;
        auto* capa = new QVBoxLayout(pagina);
        capa->setContentsMargins(0, 0, 0, 0);
        panel = new PanelPropiedades(c.get(), std::move(acciones));
        // Adding the panel to the layout makes pagina its parent, so the raw pointer kept in the
        // fixture is a borrowed one and must not be deleted here.
        capa->addWidget(panel);
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), tamano);
        c->seleccionar(u"E"_s);
    }
    // Finds a row of the panel by its key and gives null when there is no such row, which is how
    // the tests check that a section is absent. Ask again after an edit that may rebuild rows
    // instead of keeping the old pointer.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    // Looks the element up again on each call. Edits replace the element with a modified copy, so
    // a pointer taken before an edit keeps showing the old state. The cast is unchecked: "E" has
    // to be an image.
    std::shared_ptr<const ElementoImagen> el()
    {
        return std::static_pointer_cast<const ElementoImagen>(buscar(c->pantalla(), u"E"_s));
    }
    // Gives the effects as they stand at the moment of the call. To compare across an edit, copy
    // the value first, as CancelarElRecorteNoCambiaNada does with antes.
    const EfectosImagen& ef() { return el()->efectos(); }
    // The tests address the chips by position: 0 crop, 1 flip horizontally, 2 flip vertically, 3
    // invert colours, 4 black and white. Without a chip row the list is empty, so check its size
    // or the presence of a medium before indexing.
    QList<BotonRetoque*> fichas()
    {
        auto* f = fila<FichasRetoque>(u"retoques_fichas"_s);
        return f ? f->botones() : QList<BotonRetoque*>{};
    }
    // The slider sits inside an animated wrapper that exists even while it is closed, so a
    // non-null result does not mean the slider is showing; check abierto() for that. The local
    // variable hides the method of the same name, hence this->fila.
    Deslizador* aumentoDeslizador()
    {
        auto* fila = this->fila<AltoAnimado>(u"retoques_aumento"_s);
        return fila ? static_cast<Deslizador*>(fila->hijo()) : nullptr;
    }
    // The index is the zero-based position in the list, not the identity of a rule: after a move,
    // tarjeta(0) is the card of whichever rule is now first. The label on the card counts from 1.
    TarjetaRegla* tarjeta(int i) { return fila<TarjetaRegla>(u"regla_E_"_s + QString::number(i)); }
    // Types with real key events so the field reacts as it would to a user. The old text is
    // selected first and the first key replaces it. An empty text would send no key at all, so
    // that case deletes the selection with Backspace. The ASSERT leaves only this helper, not the
    // calling test.
    void escribirPrueba(const QString& texto)
    {
        auto* campo = fila<CampoPrueba>(u"prueba_E"_s);
        ASSERT_NE(campo, nullptr);
        campo->linea()->setFocus();
        campo->linea()->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(campo->linea(), Qt::Key_Backspace);
        else
            QTest::keyClicks(campo->linea(), texto);
    }

    // Declared before the controller and the navigator so that it is destroyed after them. The
    // tests move animations forward through it instead of waiting.
    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<Navegador> navegador;
    PanelPropiedades* panel = nullptr;
    // Answer of the next upload; empty means cancelled. It is not consumed by use, so it serves
    // later uploads too until a test changes it.
    std::optional<QString> siguienteUrl;
    std::optional<ReferenciaParametro> siguienteFuente;
    int subidas = 0;
    int elegidas = 0;
};

} // namespace SeccionesImagenPrueba

using namespace SeccionesImagenPrueba;

// ─── Las reglas de los retoques, sin widgets ───────────────────────────────────────────────────

TEST(ReglasRetoque, AumentoAlElegirElEfecto)
{
    struct Caso
    {
        EfectoAlPasar antes;
        double aumentoAntes;
        EfectoAlPasar elegido;
        double esperado;
    };
    // Switching to a different effect sets that effect's starting magnification: 1.15 becomes 1.12
    // for ampliar, and 1.12 becomes 2.0 for lupa. Choosing the effect already in place keeps the
    // user's value (3.3 stays 3.3), and so does choosing ninguno.
    const Caso casos[] = {
        {EfectoAlPasar::ninguno, 1.15, EfectoAlPasar::ampliar, 1.12},
        {EfectoAlPasar::ampliar, 1.12, EfectoAlPasar::lupa, 2.0},
        {EfectoAlPasar::lupa, 3.3, EfectoAlPasar::lupa, 3.3},
        {EfectoAlPasar::ampliar, 1.5, EfectoAlPasar::ampliar, 1.5},
        {EfectoAlPasar::lupa, 3.3, EfectoAlPasar::ninguno, 3.3},
    };
    for (const Caso& k : casos) {
        const EfectosImagen e = EfectosImagen().copyWith({.alPasar = k.antes, .aumento = k.aumentoAntes});
        const EfectosImagen r = conAlPasar(e, k.elegido);
        EXPECT_EQ(r.alPasar(), k.elegido);
        EXPECT_DOUBLE_EQ(r.aumento(), k.esperado);
    }
    // The range is in percent while aumento is a factor, so 105 to 400 means 1.05 to 4.0. The two
    // effects share the minimum and differ in the maximum.
    EXPECT_EQ(rangoAumento(EfectoAlPasar::lupa), (std::pair<double, double>(105, 400)));
    EXPECT_EQ(rangoAumento(EfectoAlPasar::ampliar), (std::pair<double, double>(105, 200)));
}

// The toggle does not remember the earlier saturation: 1.4 goes to 0 and then to the neutral 1,
// not back to 1.4. Getting 1.4 back takes an undo.
TEST(ReglasRetoque, BlancoYNegroDosVecesVuelveAUno)
{
    const EfectosImagen e = EfectosImagen().copyWith({.saturacion = 1.4});
    const EfectosImagen una = alternarBlancoYNegro(e);
    EXPECT_EQ(una.saturacion(), 0);
    EXPECT_EQ(alternarBlancoYNegro(una).saturacion(), 1);
}

TEST(ReglasRetoque, ColoresOriginalesSoloConColor)
{
    EXPECT_FALSE(conColor(EfectosImagen()));
    EXPECT_FALSE(conColor(EfectosImagen().copyWith({.recorte = RecorteImagen(0.1, 0.1, 0.9, 0.9, 1),
                                                    .voltearHorizontal = true,
                                                    .voltearVertical = true})));
    EXPECT_TRUE(conColor(EfectosImagen().copyWith({.invertirColores = true})));
    EXPECT_TRUE(conColor(EfectosImagen().copyWith({.brillo = -0.2})));
    EXPECT_TRUE(conColor(EfectosImagen().copyWith({.contraste = 1.1})));
}

TEST(ReglasRetoque, AltoDelMarcoAlRecortar)
{
    auto elemento = std::make_shared<ElementoImagen>();
    // The height of 77 matches none of the computed results, so a height left alone cannot be
    // mistaken for one worked out from the crop.
    const auto conMarco = std::static_pointer_cast<const ElementoImagen>(
        elemento->copyWith({.comunes = {.marco = Marco(5, 6, 300, 77)}}));
    struct Caso
    {
        const char* nombre;
        // The first member says whether the frame should follow the crop; the second is the crop
        // itself, and an empty one means the picture is left uncropped.
        ResultadoRecorte respuesta;
        double alto;
        bool conRecorte;
    };
    // Medio cuadrado y la mitad de arriba: proporción de recorte 2.
    const Caso casos[] = {
        {"ajustando: 300 de ancho y proporción 2 dan 150",
         {true, RecorteImagen(0, 0, 1, 0.5, 1.0)},
         150,
         true},
        {"sin ajustar, el alto se queda", {false, RecorteImagen(0, 0, 1, 0.5, 1.0)}, 77, true},
        {"sin recorte no se ajusta", {true, std::nullopt}, 77, false},
        {"muy ancho: al menos 1", {true, RecorteImagen(0, 0, 1, 0.0001, 1.0)}, 1, true},
    };
    // Worked through: a crop 1 wide and 0.5 high on a square medium has proportion 1 / 0.5 = 2,
    // and 300 / 2 = 150. With a height of 0.0001 the proportion is 10000 and 300 / 10000 = 0.03,
    // which is raised to 1 so the frame never collapses. The width stays at 300 in the four cases.
    for (const Caso& k : casos) {
        const auto r = conRecorte(*conMarco, k.respuesta);
        EXPECT_DOUBLE_EQ(r->marco().alto(), k.alto) << k.nombre;
        EXPECT_DOUBLE_EQ(r->marco().ancho(), 300) << k.nombre;
        EXPECT_EQ(r->efectos().recorte().has_value(), k.conRecorte) << k.nombre;
    }
}

TEST(ReglasRetoque, EnUnHuecoNoSeAjustaElMarco)
{
    ElementoImagen suelto;
    EXPECT_TRUE(puedeAjustarMarco(suelto));
    // An image placed in a container slot cannot have its frame adjusted. Slot 0 is a real slot,
    // so the test also covers code that might take zero for "no slot".
    const auto enHueco = suelto.copyWith({.comunes = {.contenedor = u"C"_s, .hueco = 0}});
    EXPECT_FALSE(puedeAjustarMarco(*enHueco));
}

// ─── Los retoques en el panel ──────────────────────────────────────────────────────────────────

TEST_F(PanelImagen, SinMedioSoloLaVistaYElAjuste)
{
    abrir(imagenCon(""));
    auto* vista = fila<VistaImagen>(u"imagen_vista"_s);
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->textoVacio(), u"Sin imagen"_s);
    // isHidden() asks whether this widget itself was hidden, regardless of whether its parents are
    // on screen, which makes it a firmer check here than isVisible().
    EXPECT_TRUE(vista->quitar()->isHidden());
    EXPECT_NE(fila<Fila>(u"imagen_ajuste"_s), nullptr);
    EXPECT_EQ(fila<FichasRetoque>(u"retoques_fichas"_s), nullptr);
    // Subir un medio lo pone sin el recorte del anterior y en un paso.
    siguienteUrl = u"http://127.0.0.1:9/nueva.png"_s;
    vista->cambiar()->click();
    // Lets the upload's continuation and the panel's refresh run before the result is read.
    UtilWidgets::procesar();
    EXPECT_EQ(subidas, 1);
    EXPECT_EQ(el()->url(), u"http://127.0.0.1:9/nueva.png"_s);
    EXPECT_EQ(c->pasosDeshacer(), 1);
    EXPECT_NE(fila<FichasRetoque>(u"retoques_fichas"_s), nullptr);
    // Cancelar no cambia nada.
    siguienteUrl.reset();
    fila<VistaImagen>(u"imagen_vista"_s)->cambiar()->click();
    UtilWidgets::procesar();
    EXPECT_EQ(c->pasosDeshacer(), 1);
}

TEST_F(PanelImagen, SubirOtroQuitaElRecortePeroNoLoDemas)
{
    // The crop is stored as fractions of the old picture together with that picture's proportion,
    // so it means nothing for a new one and is dropped. Mirroring and the hover effect do not
    // depend on the medium and stay.
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png","efectos":{"recorte":{"izquierda":0.1,"arriba":0,)"
                    R"("derecha":1,"abajo":1,"proporcion":1.5},"voltearHorizontal":true,"alPasar":"lupa"})"));
    siguienteUrl = u"http://127.0.0.1:9/b.png"_s;
    fila<VistaImagen>(u"imagen_vista"_s)->cambiar()->click();
    UtilWidgets::procesar();
    EXPECT_FALSE(ef().recorte());
    EXPECT_TRUE(ef().voltearHorizontal());
    EXPECT_EQ(ef().alPasar(), EfectoAlPasar::lupa);
}

TEST_F(PanelImagen, CadaFichaEsUnPasoYSeDeshace)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png","efectos":{"saturacion":1.4})"));
    ASSERT_EQ(fichas().size(), 5);
    EXPECT_EQ(fichas()[0]->text(), u"Recortar"_s);
    EXPECT_FALSE(fichas()[0]->activo());
    EXPECT_EQ(fichas()[1]->toolTip(), u"Voltear en horizontal (espejo)"_s);
    EXPECT_TRUE(fichas()[2]->girado());
    fichas()[1]->click();
    EXPECT_TRUE(ef().voltearHorizontal());
    EXPECT_TRUE(fichas()[1]->activo());
    fichas()[2]->click();
    fichas()[3]->click();
    EXPECT_TRUE(ef().voltearVertical());
    EXPECT_TRUE(ef().invertirColores());
    fichas()[4]->click();
    EXPECT_EQ(ef().saturacion(), 0);
    EXPECT_TRUE(fichas()[4]->activo());
    fichas()[4]->click();
    EXPECT_EQ(ef().saturacion(), 1);
    // The five clicks leave five steps: horizontal flip, vertical flip, invert, saturation 0,
    // saturation 1. Undoing runs backwards through them: the first gives saturation 0, the second
    // the original 1.4, the third takes the inversion away.
    EXPECT_EQ(c->pasosDeshacer(), 5);
    c->deshacer();
    EXPECT_EQ(ef().saturacion(), 0);
    c->deshacer();
    EXPECT_DOUBLE_EQ(ef().saturacion(), 1.4);
    c->deshacer();
    EXPECT_FALSE(ef().invertirColores());
}

TEST_F(PanelImagen, ColoresOriginalesSoloConColorYDejaRecorteYEspejos)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png","efectos":{"voltearVertical":true})"));
    // The row exists from the start with zero height, and its pointer is kept on purpose: further
    // down it is compared with the row found after the edit, to prove that the same widget is
    // reused and can animate open instead of being rebuilt.
    auto* fila0 = fila<AltoAnimado>(u"retoques_colores_originales"_s);
    ASSERT_NE(fila0, nullptr);
    EXPECT_FALSE(fila0->abierto());
    EXPECT_EQ(fila0->sizeHint().height(), 0);
    EXPECT_EQ(fila<BotonTextoPanel>(u"retoques_quitar_recorte"_s), nullptr);
    fichas()[3]->click();
    auto* originales = fila<AltoAnimado>(u"retoques_colores_originales"_s);
    ASSERT_EQ(originales, fila0);
    EXPECT_TRUE(originales->abierto());
    // Se abre en 200 ms.
    reloj.avanzar(std::chrono::milliseconds(100));
    UtilWidgets::procesar();
    EXPECT_GT(originales->apertura(), 0);
    EXPECT_LT(originales->apertura(), 1);
    // 100 + 150 ms goes past the 200 ms of the animation, so the opening must have stopped exactly
    // at 1.
    reloj.avanzar(std::chrono::milliseconds(150));
    UtilWidgets::procesar();
    EXPECT_DOUBLE_EQ(originales->apertura(), 1);
    static_cast<BotonTextoPanel*>(originales->hijo())->click();
    EXPECT_FALSE(ef().invertirColores());
    EXPECT_TRUE(ef().voltearVertical());
    // abierto() tells the target state and changes at once; the clock has not moved, so the
    // closing animation need not have finished.
    EXPECT_FALSE(fila<AltoAnimado>(u"retoques_colores_originales"_s)->abierto());
}

TEST_F(PanelImagen, UnArrastreDeDeslizadorEsUnPaso)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png")"));
    auto* brillo = fila<Deslizador>(u"retoques_brillo"_s);
    ASSERT_NE(brillo, nullptr);
    BarraDeslizador* barra = brillo->barra();
    const int y = barra->height() / 2;
    // The press lands on the thumb itself, so the drag starts from the current value and not from
    // a jump to another spot on the bar.
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(static_cast<int>(barra->xPulgar()), y));
    // dx only counts eight moves. Each one aims 5 pixels to the right of where the thumb is at
    // that moment, since xPulgar() is read again every time. The event is built by hand to report
    // the left button as held down during the move.
    for (int dx = 5; dx <= 40; dx += 5) {
        QMouseEvent mover(QEvent::MouseMove, QPointF(barra->xPulgar() + 5, y),
                          barra->mapToGlobal(QPointF(0, y)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(barra, &mover);
    }
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(static_cast<int>(barra->xPulgar()), y));
    EXPECT_GT(ef().brillo(), 0);
    // Guardado en centésimas.
    EXPECT_DOUBLE_EQ(ef().brillo(), std::round(ef().brillo() * 100) / 100);
    // The eight intermediate values must collapse into one undo step, so that a single undo
    // returns to the brightness from before the press.
    EXPECT_EQ(c->pasosDeshacer(), 1);
    c->deshacer();
    EXPECT_EQ(ef().brillo(), 0);
    // Un valor escrito también es un paso, en porcentaje.
    brillo = fila<Deslizador>(u"retoques_brillo"_s);
    // The field works in whole percent and the model in fractions: -37.4 is rounded to -37 and
    // stored as -0.37.
    brillo->valor()->empezarEdicion();
    brillo->valor()->linea()->setText(u"-37.4"_s);
    QTest::keyClick(brillo->valor()->linea(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(ef().brillo(), -0.37);
}

TEST_F(PanelImagen, AlPasarAumentoYSuDeslizador)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png","efectos":{"aumento":1.0})"));
    EXPECT_FALSE(fila<AltoAnimado>(u"retoques_aumento"_s)->abierto());
    EXPECT_EQ(fila<Ayuda>(u"retoques_ayuda"_s), nullptr);
    auto* segmentado = fila<Segmentado>(u"retoques_al_pasar"_s);
    ASSERT_NE(segmentado, nullptr);
    // The options are picked by position: 1 is ampliar and 2 is lupa. The click goes to the centre
    // of the option's rectangle, so the test does not depend on the width of the labels.
    QTest::mouseClick(segmentado, Qt::LeftButton, {}, segmentado->rectOpcion(1).center().toPoint());
    EXPECT_EQ(ef().alPasar(), EfectoAlPasar::ampliar);
    EXPECT_DOUBLE_EQ(ef().aumento(), 1.12);
    ASSERT_TRUE(fila<AltoAnimado>(u"retoques_aumento"_s)->abierto());
    auto* aumento = aumentoDeslizador();
    // A position far beyond the right end is clamped to the maximum, which makes this a way of
    // reading the upper limit: 200 for ampliar and, after the switch, 400 for lupa.
    EXPECT_DOUBLE_EQ(aumento->barra()->valorEn(1e6), 200);
    EXPECT_NE(fila<Ayuda>(u"retoques_ayuda"_s), nullptr);
    QTest::mouseClick(segmentado, Qt::LeftButton, {}, segmentado->rectOpcion(2).center().toPoint());
    EXPECT_EQ(ef().alPasar(), EfectoAlPasar::lupa);
    EXPECT_DOUBLE_EQ(ef().aumento(), 2);
    EXPECT_DOUBLE_EQ(aumentoDeslizador()->barra()->valorEn(1e6), 400);
    // Two choices, two steps: the effect and its starting magnification are written together, so
    // one undo takes both back.
    EXPECT_EQ(c->pasosDeshacer(), 2);
    // La vista previa lleva la lupa.
    auto* vista = fila<VistaImagen>(u"imagen_vista"_s);
    ASSERT_NE(vista->lienzo()->arbol(), nullptr);
    EXPECT_EQ(vista->lienzo()->arbol()->claseVista(), u"lupa"_s);
}

TEST_F(PanelImagen, UnAumentoDeUnoSeVeEnElMinimo)
{
    // A stored factor of 1.0 is 100 %, below the slider's minimum of 105 %, so the thumb has to be
    // held at the end of the bar and not drawn outside it.
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png","efectos":{"alPasar":"ampliar","aumento":1.0})"));
    auto* aumento = aumentoDeslizador();
    ASSERT_NE(aumento, nullptr);
    // El pulgar queda en el mínimo de 105 %.
    EXPECT_DOUBLE_EQ(aumento->barra()->valorEn(aumento->barra()->xPulgar()), 105);
    // Un valor escrito se guarda.
    aumento->valor()->empezarEdicion();
    aumento->valor()->linea()->setText(u"150"_s);
    QTest::keyClick(aumento->valor()->linea(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(ef().aumento(), 1.5);
}

TEST_F(PanelImagen, BloqueDeVideoSoloParaVideos)
{
    for (const char* url : {"a.png", "b.svg", "c.gif"}) {
        abrir(imagenCon(std::string(R"(,"url":"http://127.0.0.1:9/)") + url + "\""));
        EXPECT_EQ(fila<Fila>(u"retoques_velocidad"_s), nullptr) << url;
    }
    // The kind of medium is told by the extension, ignoring case, as "c.MOV" shows. In the loop
    // above a GIF counts as an image and gets no speed row.
    for (const char* url : {"a.mp4", "b.webm", "c.MOV", "d.m4v"}) {
        abrir(imagenCon(std::string(R"(,"url":"http://127.0.0.1:9/)") + url + "\""));
        auto* velocidad = fila<Fila>(u"retoques_velocidad"_s);
        ASSERT_NE(velocidad, nullptr) << url;
        auto* seg = static_cast<Segmentado*>(velocidad->control());
        QTest::mouseClick(seg, Qt::LeftButton, {}, seg->rectOpcion(3).center().toPoint());
        EXPECT_DOUBLE_EQ(ef().velocidadVideo(), 2) << url;
    }
}

TEST_F(PanelImagen, RecortarDesdeLaFichaEsUnPasoYAjustaElAlto)
{
    // Twice as wide as high, so the dialog has to measure a proportion of 2. The picture is served
    // over HTTP because the saved element carries no crop and therefore no proportion.
    QImage foto(200, 100, QImage::Format_RGB32);
    foto.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    foto.save(&b, "PNG");
    ServidorFijoPrueba servidor;
    servidor.responder(200, png, "image/png");
    const std::string url = servidor.url().toString().toStdString() + "/foto-panel.png";
    for (const bool enHueco : {false, true}) {
        SCOPED_TRACE(enHueco);
        // The trailing comma lets this go in front of the image in the element list. The container
        // and the image are siblings there; the image is tied to its slot by "contenedor" and
        // "hueco", not by nesting.
        const std::string contenedor =
            R"({"id":"C","tipo":"contenedor",)" + marco(600, 400, 400, 300) + R"(,"huecos":2},)";
        abrir((enHueco ? contenedor : std::string()) +
                  imagenCon(R"(,"url":")" + url + "\"" + (enHueco ? R"(,"contenedor":"C","hueco":0)" : "")),
              QSize(900, 700));
        const double altoAntes = el()->marco().alto();
        fichas()[0]->click();
        // La entrada y la salida del diálogo (220 ms) de una vez.
        reloj.avanzar(std::chrono::milliseconds(320));
        UtilWidgets::procesar();
        auto* d = navegador->findChild<Recorte::DialogoRecorte*>();
        ASSERT_NE(d, nullptr);
        // The picture arrives over a real connection, which the fake clock does not govern, so the
        // test spins the event loop until the measuring ends. The limit of 300 turns keeps a
        // failed load from hanging it.
        for (int i = 0; i < 300 && d->midiendo(); ++i)
            UtilWidgets::procesar(5);
        ASSERT_TRUE(d->proporcion());
        EXPECT_DOUBLE_EQ(*d->proporcion(), 2);
        // Inside a slot the frame cannot be adjusted, so the dialog must not offer the checkbox at
        // all; outside a slot it must be there.
        EXPECT_EQ(d->casilla() == nullptr, enHueco);
        // On a 200 by 100 picture a centred square takes the full height and half the width, from
        // 0.25 to 0.75. That is where the left edge of 0.25 and the proportion 0.5 * 2 / 1 = 1
        // come from.
        d->fichas()[1]->click(); // "1:1"
        d->recortar()->click();
        // La entrada y la salida del diálogo (220 ms) de una vez.
        reloj.avanzar(std::chrono::milliseconds(320));
        UtilWidgets::procesar();
        ASSERT_TRUE(ef().recorte());
        EXPECT_NEAR(ef().recorte()->proporcionRecorte(), 1, 1e-9);
        EXPECT_NEAR(ef().recorte()->izquierda(), 0.25, 1e-9);
        // Fuera de un hueco el alto sigue al recorte: 300 de ancho y proporción 1.
        EXPECT_DOUBLE_EQ(el()->marco().alto(), enHueco ? altoAntes : 300);
        // The crop and the new frame height go in as one step, so undoing cannot leave the one
        // without the other.
        EXPECT_EQ(c->pasosDeshacer(), 1);
        EXPECT_EQ(fichas()[0]->text(), u"Recortado"_s);
        EXPECT_TRUE(fichas()[0]->activo());
        // "Quitar recorte", otro paso.
        fila<BotonTextoPanel>(u"retoques_quitar_recorte"_s)->click();
        EXPECT_FALSE(ef().recorte());
        EXPECT_EQ(c->pasosDeshacer(), 2);
    }
}

TEST_F(PanelImagen, CancelarElRecorteNoCambiaNada)
{
    // Un recorte guardado trae su proporción: el diálogo trabaja sin medir (la URL no responde).
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png","efectos":{"recorte":{"izquierda":0.1,"arriba":0,)"
                    R"("derecha":0.9,"abajo":1,"proporcion":1.5}})"),
          QSize(900, 700));
    // Copied by value on purpose, so the comparison at the end is against the state from before
    // the dialog opened.
    const EfectosImagen antes = ef();
    fichas()[0]->click();
    reloj.avanzar(std::chrono::milliseconds(320));
    UtilWidgets::procesar();
    auto* d = navegador->findChild<Recorte::DialogoRecorte*>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->fallido());
    EXPECT_NEAR(d->marco().izquierda, 0.1, 1e-9);
    // Changes something inside the dialog first; otherwise cancelling would have nothing to
    // discard and the test would prove little.
    d->elegirProporcion(1.0);
    d->cancelar()->click();
    reloj.avanzar(std::chrono::milliseconds(320));
    UtilWidgets::procesar();
    EXPECT_EQ(ef(), antes);
    EXPECT_EQ(c->pasosDeshacer(), 0);
}

// ─── Las reglas de imagen ──────────────────────────────────────────────────────────────────────

TEST(ReglasImagen, ReglaNuevaOperadorYMover)
{
    const ReglaImagen primera = reglaImagenNueva({}, u"a"_s);
    EXPECT_EQ(primera.operador(), OperadorRegla::igual);
    EXPECT_EQ(primera.valor().valor(), 0);
    const ReglaImagen r27(OperadorRegla::mayor, Numero::real(2.7), std::nullopt, u"b"_s);
    // A new rule proposes a whole number above the existing ones: after 0 and 2.7 it is 3. The
    // first rule of an empty list is "igual" 0.
    EXPECT_EQ(reglaImagenNueva({primera, r27}, u"c"_s).valor().valor(), 3);

    const ReglaImagen cinco(OperadorRegla::mayor, Numero::entero(5), std::nullopt, u"x"_s);
    // Switching to a range needs a second bound, and 5 gets 15. Going back to mayor keeps that 15
    // although the operator does not need it, so returning to entre finds the same range again.
    const ReglaImagen entre = conOperadorImagen(cinco, OperadorRegla::entre);
    ASSERT_TRUE(entre.valor2());
    EXPECT_EQ(entre.valor2()->valor(), 15);
    const ReglaImagen mayor = conOperadorImagen(entre, OperadorRegla::mayor);
    ASSERT_TRUE(mayor.valor2());
    EXPECT_EQ(mayor.valor2()->valor(), 15);
    EXPECT_EQ(conOperadorImagen(mayor, OperadorRegla::entre).valor2()->valor(), 15);

    // The bounds may be given in reverse: 7 lies between 10 and 5 and still satisfies the rule.
    const ReglaImagen diezCinco(OperadorRegla::entre, Numero::entero(10), Numero::entero(5), u"x"_s);
    EXPECT_TRUE(diezCinco.cumple(7));

    // The three rules have the same operator and value, so the URL serves as the identity that
    // shows where each one ends up.
    const QList<ReglaImagen> tres{reglaImagenNueva({}, u"0"_s), reglaImagenNueva({}, u"1"_s),
                                  reglaImagenNueva({}, u"2"_s)};
    const auto urls = [](const QList<ReglaImagen>& l) {
        QStringList r;
        for (const auto& x : l)
            r.append(x.url());
        return r;
    };
    // The arguments are the position and the shift: position 1 moved by -1 swaps with position 0.
    // Moving the last one down would leave the list, so the order is returned unchanged.
    EXPECT_EQ(urls(moverRegla(tres, 1, -1)), (QStringList{u"1"_s, u"0"_s, u"2"_s}));
    EXPECT_EQ(urls(moverRegla(tres, 2, 1)), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(urls(moverRegla(tres, 0, 1)), (QStringList{u"1"_s, u"0"_s, u"2"_s}));
}

TEST_F(PanelImagen, SinFuenteAyudaYElegirParametro)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/a.png")"));
    ASSERT_NE(fila<QLabel>(u"reglas_ayuda"_s), nullptr);
    auto* elegir = fila<BotonContorno>(u"reglas_elegir"_s);
    ASSERT_NE(elegir, nullptr);
    EXPECT_EQ(fila<CampoPrueba>(u"prueba_E"_s), nullptr);
    // Cancelar no cambia nada; elegir pone la fuente en un paso.
    elegir->click();
    UtilWidgets::procesar();
    EXPECT_EQ(elegidas, 1);
    EXPECT_EQ(c->pasosDeshacer(), 0);
    siguienteFuente = ReferenciaParametro::deParametro(u"u1"_s, 7, u"Estado"_s);
    fila<BotonContorno>(u"reglas_elegir"_s)->click();
    UtilWidgets::procesar();
    ASSERT_TRUE(el()->reglaParametro());
    EXPECT_EQ(c->pasosDeshacer(), 1);
    auto* caja = fila<CajaFuenteReglas>(u"reglas_fuente"_s);
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->nombre()->text(), u"Estado"_s);
}

TEST_F(PanelImagen, AnadirReglasYLaLineaDeLaPrueba)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/principal.png",)" + fuente));
    // Sin valor de prueba: sin línea y la imagen principal en gris.
    auto* principal = fila<FilaImagenPrincipal>(u"reglas_principal"_s);
    ASSERT_NE(principal, nullptr);
    // Without a test value nothing is evaluated, so neither the main image nor a rule is marked as
    // the one showing, and the result is an empty optional, not an empty text.
    EXPECT_FALSE(principal->seVe());
    EXPECT_FALSE(fila<CampoPrueba>(u"prueba_E"_s)->resultado());
    // Dos reglas: = 0 y = 1; la segunda se cambia a "≥ 0" para que las dos se cumplan con 1.
    siguienteUrl = u"http://127.0.0.1:9/cero.png"_s;
    // Adding a rule asks for its image first and then stores both together, which is why two
    // additions make two steps. The values come out as 0 and 1 without being typed.
    fila<BotonContorno>(u"reglas_anadir"_s)->click();
    UtilWidgets::procesar();
    siguienteUrl = u"http://127.0.0.1:9/uno.png"_s;
    fila<BotonContorno>(u"reglas_anadir"_s)->click();
    UtilWidgets::procesar();
    ASSERT_EQ(el()->reglas().size(), 2);
    EXPECT_EQ(el()->reglas()[1].valor().valor(), 1);
    EXPECT_EQ(el()->reglas()[1].url(), u"http://127.0.0.1:9/uno.png"_s);
    EXPECT_EQ(c->pasosDeshacer(), 2);

    // 5 equals neither 0 nor 1, so no rule holds and the main image is the one that shows.
    escribirPrueba(u"5"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(fila<CampoPrueba>(u"prueba_E"_s)->resultado(), u"Se ve la imagen principal"_s);
    EXPECT_TRUE(fila<FilaImagenPrincipal>(u"reglas_principal"_s)->seVe());
    EXPECT_FALSE(tarjeta(0)->activa());

    escribirPrueba(u"1"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(fila<CampoPrueba>(u"prueba_E"_s)->resultado(), u"Se cumple la regla 2"_s);
    EXPECT_TRUE(tarjeta(1)->activa());
    EXPECT_FALSE(fila<FilaImagenPrincipal>(u"reglas_principal"_s)->seVe());
    // La primera pasa a ≥ 0: las dos se cumplen y gana la primera.
    Edicion::actualizarElemento(*c, u"E"_s, [](const PunteroElemento& e) -> PunteroElemento {
        auto im = std::static_pointer_cast<const ElementoImagen>(e);
        // The element is constant and shared, so the list is copied, the copy changed, and a new
        // element returned.
        QList<ReglaImagen> r = im->reglas();
        r[0] = r[0].copyWith({.operador = OperadorRegla::mayorIgual});
        return im->copyWith({.reglas = r});
    });
    EXPECT_TRUE(tarjeta(0)->activa());
    EXPECT_FALSE(tarjeta(1)->activa());
    EXPECT_EQ(fila<CampoPrueba>(u"prueba_E"_s)->resultado(), u"Se cumple la regla 1"_s);
    // Subir la segunda la hace la activa.
    EXPECT_FALSE(tarjeta(0)->subir()->isEnabled());
    EXPECT_FALSE(tarjeta(1)->bajar()->isEnabled());
    tarjeta(1)->subir()->click();
    EXPECT_EQ(el()->reglas()[0].url(), u"http://127.0.0.1:9/uno.png"_s);
    // The order is now "= 1" followed by "≥ 0". Both still hold for 1, so the rule that moved up
    // becomes the active one. The numbering belongs to the position, so its card now reads as the
    // first.
    EXPECT_TRUE(tarjeta(0)->activa());
    EXPECT_EQ(tarjeta(0)->numero()->text(), u"Regla 1"_s);

    // Vaciar la prueba quita el valor de esa clave en todo el editor.
    escribirPrueba({});
    UtilWidgets::procesar();
    // The test value is stored under the parameter reference, not under the element, so it is
    // looked up through reglaParametro().
    EXPECT_FALSE(c->pruebas().valoresPrueba().valor(*el()->reglaParametro()));
    EXPECT_FALSE(fila<CampoPrueba>(u"prueba_E"_s)->resultado());
}

TEST_F(PanelImagen, TarjetaOperadorEntreQuitarYQuitarLasReglas)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/p.png",)" + fuente +
                    R"(,"reglas":[{"operador":"mayor","valor":5,"url":"http://127.0.0.1:9/x.png"}])"));
    TarjetaRegla* t = tarjeta(0);
    ASSERT_NE(t, nullptr);
    // A single rule is both first and last, so both arrows are disabled. The second bound is
    // hidden because mayor compares with one value only.
    EXPECT_FALSE(t->subir()->isEnabled());
    EXPECT_FALSE(t->bajar()->isEnabled());
    EXPECT_TRUE(t->hasta()->isHidden());
    EXPECT_TRUE(t->miniatura()->conAccion());
    // Cambiar la imagen de la tarjeta por una subida.
    siguienteUrl = u"http://127.0.0.1:9/y.png"_s;
    QTest::mouseClick(t->miniatura(), Qt::LeftButton, {}, QPoint(10, 10));
    UtilWidgets::procesar();
    EXPECT_EQ(el()->reglas()[0].url(), u"http://127.0.0.1:9/y.png"_s);
    // Quitar la tarjeta, deshacer y "Quitar las reglas" en un paso.
    tarjeta(0)->quitar()->click();
    EXPECT_TRUE(el()->reglas().isEmpty());
    c->deshacer();
    ASSERT_EQ(el()->reglas().size(), 1);
    // The upload, the removal and the undo have already moved the counter, so the check is made
    // relative to this point. Removing the source and its rules must add exactly one step.
    const auto pasos = c->pasosDeshacer();
    fila<CajaFuenteReglas>(u"reglas_fuente"_s)->quitar()->click();
    EXPECT_FALSE(el()->reglaParametro());
    EXPECT_TRUE(el()->reglas().isEmpty());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // Elegir otra vez empieza sin reglas.
    siguienteFuente = ReferenciaParametro::deParametro(u"u2"_s, 3, u"Otro"_s);
    fila<BotonContorno>(u"reglas_elegir"_s)->click();
    UtilWidgets::procesar();
    EXPECT_TRUE(el()->reglas().isEmpty());
    EXPECT_TRUE(el()->reglaParametro());
}

// Changing the parameter differs from removing it and choosing another: here the rules stay and
// apply to the new parameter, while after "Quitar las reglas" a new choice starts with an empty
// list.
TEST_F(PanelImagen, CambiarParametroConservaLasReglas)
{
    abrir(imagenCon(R"(,"url":"http://127.0.0.1:9/p.png",)" + fuente +
                    R"(,"reglas":[{"operador":"igual","valor":1,"url":"http://127.0.0.1:9/x.png"}])"));
    siguienteFuente = ReferenciaParametro::deParametro(u"u9"_s, 1, u"Nuevo"_s);
    fila<CajaFuenteReglas>(u"reglas_fuente"_s)->cambiar()->click();
    UtilWidgets::procesar();
    EXPECT_EQ(el()->reglaParametro()->nombre(), u"Nuevo"_s);
    ASSERT_EQ(el()->reglas().size(), 1);
    EXPECT_EQ(el()->reglas()[0].url(), u"http://127.0.0.1:9/x.png"_s);
}
