// Las filas de un modelo 3D en el panel sobre un controlador de verdad: el nombre del archivo, los textos de
// la vista inicial (también cuando su vista guardada ya no está) y volver al encuadre automático, los botones
// que piden el modelo desactivados sin archivo, cada diálogo que no contesta dejando el modelo igual y el que
// contesta en un paso, el recorrido que se abre con su interruptor y la visita que solo sale con dos paradas
// y se arrastra en un paso de segundos enteros; los puntos (solo la ayuda para un .3dm), las piezas que se
// añaden solo con pieza y fuente, y las vistas que se guardan con su vista de inicio.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "ApoyoSecciones.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionModelo3D.h"
#include "Editor/Propiedades/SeccionRelleno.h"
#include "Editor/Propiedades/SeccionVinculosSvg.h"
#include "Kit/Dialogos/CampoEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;

namespace SeccionModelo3DTest {

// The id "vf" is what the tests store as the initial view; the name "Frente" is what the texts
// show. Keeping them different reveals a text that shows the id by mistake.
const VistaCamara frente(u"vf"_s, u"Frente"_s, u"0deg 75deg 2m"_s);
const VistaCamara elegida(u"ve"_s, u"Vista inicial"_s, u"30deg 60deg 3m"_s);
const EntradaRecorrido puerta({1.0, 1.6, -2.0}, 0.5);
// Two stops because the guided visit needs both: the tests use this one alone to check that the
// visit stays hidden, and add the other to make it appear.
const ParadaRecorrido sala(u"p1"_s, u"Sala"_s, EntradaRecorrido({0.0, 1.6, 0.0}));
const ParadaRecorrido bombas(u"p2"_s, u"Bombas"_s, EntradaRecorrido({3.0, 1.6, 0.0}));

// Lo que contestan los diálogos de la página (nada si `respuesta` está vacía) y con qué modelo se abrieron.
template <class T> struct Dialogo
{
    // Stays in place after each opening, so a test that presses again gets the same answer until
    // it changes it. Empty is the same as closing the dialog without choosing.
    std::optional<T> respuesta;
    int abiertos = 0;
    // Stays empty in the dialogs that are opened without a model, such as the file or the source
    // ones.
    std::optional<Elemento3D> modelo;
};

// The parameters are taken by value because a coroutine keeps them in its own frame; with
// references they could dangle once the lambda that calls it has returned. There is no co_await,
// so the answer does not wait for anything.
template <class T>
QCoro::Task<std::optional<T>> contestar(std::shared_ptr<Dialogo<T>> d, std::optional<Elemento3D> modelo)
{
    ++d->abiertos;
    d->modelo = std::move(modelo);
    // Una copia: la respuesta se queda para la vez siguiente.
    std::optional<T> r = d->respuesta;
    co_return r;
}

// The two sources share "u1" and differ in the number, so their keys are different. The test
// fields of the panel are told apart by that key.
const ReferenciaParametro impulsion = ReferenciaParametro::deParametro(u"u1"_s, 4, u"Impulsión"_s);
const ReferenciaParametro retorno = ReferenciaParametro::deParametro(u"u1"_s, 5, u"Retorno"_s);

// The id comes from the number of points already in the list (pt0, pt1...), so it does not repeat
// even when the labels do or are empty.
QList<PuntoModelo3D> puntosCon(const QStringList& etiquetas)
{
    QList<PuntoModelo3D> r;
    for (const QString& e : etiquetas)
        r.append(PuntoModelo3D(u"pt"_s + QString::number(r.size()), {0.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, e));
    return r;
}

} // namespace SeccionModelo3DTest

using namespace SeccionModelo3DTest;

TEST(Modelo3DReglas, ElNombreDelArchivoLosTextosDeLaVistaYLasParadas)
{
    EXPECT_EQ(Propiedades::nombreArchivoModelo3D(QString()), u"Sin archivo"_s);
    // The query is dropped, the last part of the path is kept and %20 becomes a space. A relative
    // path goes through the same rule.
    EXPECT_EQ(Propiedades::nombreArchivoModelo3D(u"https://cdn.test/modelos/Bomba%20de%20calor.glb?v=3"_s),
              u"Bomba de calor.glb"_s);
    EXPECT_EQ(Propiedades::nombreArchivoModelo3D(u"modelos/sala.3dm"_s), u"sala.3dm"_s);

    struct Caso
    {
        const char* nombre;
        // Applied over a default model, so each case lists just the fields that matter to it.
        Elemento3D::Cambios cambios;
        QString texto;
    };
    const std::vector<Caso> casos = {
        {"sin vista", {}, u"Vista inicial: automática"_s},
        {"encuadre", {.encuadre = elegida}, u"Vista inicial elegida"_s},
        {"vista guardada", {.vistas = QList{frente}, .vistaInicial = u"vf"_s}, u"Vista inicial: «Frente»"_s},
        {"guardada y encuadre",
         {.vistas = QList{frente}, .vistaInicial = u"vf"_s, .encuadre = elegida},
         u"Vista inicial: «Frente»"_s},
        // La vista guardada se borró: cuenta el encuadre, o nada.
        {"borrada con encuadre", {.vistaInicial = u"vf"_s, .encuadre = elegida}, u"Vista inicial elegida"_s},
        {"borrada sin encuadre", {.vistaInicial = u"vf"_s}, u"Vista inicial: automática"_s},
    };
    // The order is: the saved view, if its id is still in the list; then the chosen framing; then
    // automatic. With "vf" stored, no views and a framing, the id finds nothing and the text falls
    // to "Vista inicial elegida".
    for (const Caso& caso : casos)
        EXPECT_EQ(Propiedades::textoVistaInicial3D(*Elemento3D().copyWith(caso.cambios)), caso.texto)
            << caso.nombre;

    EXPECT_EQ(Propiedades::textoParadasRecorrido(0), u"Sin paradas"_s);
    EXPECT_EQ(Propiedades::textoParadasRecorrido(1), u"1 parada"_s);
    EXPECT_EQ(Propiedades::textoParadasRecorrido(2), u"2 paradas"_s);
}

TEST(Modelo3DReglas, LosResumenesDePuntosYVistasYLaPiezaNueva)
{
    EXPECT_EQ(Propiedades::resumenPuntos3D({}),
              u"Etiquetas pegadas a una pieza del modelo, con su valor en vivo, que giran con él."_s);
    EXPECT_EQ(Propiedades::resumenPuntos3D(puntosCon({u"A"_s})), u"1 punto: A"_s);
    // An empty label keeps its place as "·", so the names shown still match the count. Four fit
    // whole; from the fifth on they are cut with "…".
    EXPECT_EQ(Propiedades::resumenPuntos3D(puntosCon({u"A"_s, u""_s, u"C"_s, u"D"_s})),
              u"4 puntos: A, ·, C, D"_s);
    EXPECT_EQ(Propiedades::resumenPuntos3D(puntosCon({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s})),
              u"5 puntos: A, B, C, D…"_s);

    const VistaCamara detalle(u"vd"_s, u"Detalle bombas"_s, u"10deg 40deg 1m"_s);
    EXPECT_EQ(
        Propiedades::resumenVistas3D(Elemento3D()),
        u"Encuadres guardados (frontal, detalle de bombas…) que en el diagrama salen como botones sobre el "
        u"modelo."_s);
    EXPECT_EQ(Propiedades::resumenVistas3D(*Elemento3D().copyWith({.vistas = QList{frente}})),
              u"1 vista: Frente"_s);
    // The initial view is stored by id and shown by name: "vd" is looked up in the list and gives
    // "Detalle bombas".
    EXPECT_EQ(Propiedades::resumenVistas3D(
                  *Elemento3D().copyWith({.vistas = QList{frente, detalle}, .vistaInicial = u"vd"_s})),
              u"2 vistas: Frente, Detalle bombas · empieza en «Detalle bombas»"_s);
    // Sin vista guardada de inicio, el encuadre es la de inicio.
    EXPECT_EQ(
        Propiedades::resumenVistas3D(*Elemento3D().copyWith({.vistas = QList{frente}, .encuadre = elegida})),
        u"1 vista: Frente · empieza en «Vista inicial»"_s);

    const VinculoSvg pieza = Propiedades::piezaNueva3D(u"Bomba_1"_s, impulsion);
    // A piece of the model uses the same type as a link to an SVG, so the name of the piece is
    // stored in idSvg().
    EXPECT_EQ(pieza.idSvg(), u"Bomba_1"_s);
    ASSERT_TRUE(pieza.fuente());
    EXPECT_EQ(pieza.fuente()->clave(), impulsion.clave());
    EXPECT_EQ(pieza.modo(), ModoVinculoSvg::color);
    ASSERT_EQ(pieza.reglas().size(), 1);
    // The starting rule gives the piece a colour when the value equals 1, so a new piece already
    // reacts to an on/off signal without further editing.
    EXPECT_EQ(pieza.reglas()[0].operador(), OperadorRegla::igual);
    EXPECT_EQ(pieza.reglas()[0].valor().valor(), 1.0);
    EXPECT_EQ(pieza.reglas()[0].color(), 0xFFBE2918u);
    EXPECT_TRUE(pieza.conUnidad());
    EXPECT_EQ(pieza.escala().minimo(), 0);
    EXPECT_EQ(pieza.escala().maximo(), 60);
    // The scale comes complete, from 0 to 60 with four colours, although the initial mode is
    // colour: changing the mode later finds usable values.
    EXPECT_EQ(pieza.escala().colores(), (QList<QRgb>{0xFF2B7FD8, 0xFF29B6A8, 0xFFF6C344, 0xFFE53935}));
}

// Mounts the panel with a 3D model "M" and replaces the page's dialogs with Dialogo objects. A
// test sets an answer, presses the button and then compares the model and the undo steps. With no
// answer set, a dialog behaves as cancelled.
class Modelo3DPanel : public ApoyoSecciones::PanelSolo
{
protected:
    // "extra" is pasted right after the frame, so it has to start with a comma when it is not
    // empty.
    void montar(const std::string& extra)
    {
        AccionesPanelPropiedades acciones;
        // Each lambda captures its own copy of the shared pointer, so the panel and the test look
        // at the same Dialogo, and mounting the panel again in one test keeps the counters.
        acciones.elegirModelo3D = [d = archivo] { return contestar(d, std::nullopt); };
        acciones.elegirVistaInicial3D = [d = vista](Elemento3D e) { return contestar(d, std::move(e)); };
        acciones.elegirEntradaRecorrido = [d = entrada](Elemento3D e) { return contestar(d, std::move(e)); };
        acciones.editarParadasRecorrido = [d = paradas](Elemento3D e) { return contestar(d, std::move(e)); };
        // Besides the model, this dialog receives a function that gives the test text of a source.
        // It is kept outside the Dialogo so that the test can call it later.
        acciones.editarPuntosModelo3D = [d = dialogoPuntos, t = textoPrueba](Elemento3D e,
                                                                             Propiedades::TextoPrueba3D f) {
            *t = std::move(f);
            return contestar(d, std::move(e));
        };
        // The address is kept apart because this dialog works with the model's URL and not with
        // the whole element.
        acciones.elegirPieza3D = [d = pieza, u = urlPieza](QString url) {
            *u = std::move(url);
            return contestar(d, std::nullopt);
        };
        acciones.editarVistas3D = [d = vistas](Elemento3D e) { return contestar(d, std::move(e)); };
        acciones.elegirFuente = [d = fuente] { return contestar(d, std::nullopt); };
        montarPanel(R"({"id":"M","tipo":"modelo3d",)" + marco(0, 0, 300, 300) + extra + "}", u"M"_s,
                    std::move(acciones), QSize(380, 2600));
    }
    Propiedades::CajaModelo3D* caja(const QString& clave) { return fila<Propiedades::CajaModelo3D>(clave); }
    std::shared_ptr<const Elemento3D> m()
    {
        return std::dynamic_pointer_cast<const Elemento3D>(buscar(c->pantalla(), u"M"_s));
    }
    // Changes the model through the controller, as another part of the editor would, so the panel
    // has to follow by itself. The wait leaves time for the blocks that open or close to finish.
    void cambiarModelo(const Elemento3D::Cambios& cambios)
    {
        Edicion::actualizarElemento(*c, u"M"_s, [cambios](const PunteroElemento& e) -> PunteroElemento {
            return std::static_pointer_cast<const Elemento3D>(e)->copyWith(cambios);
        });
        pasar(300ms);
    }
    // Pulsa el botón de texto de la caja y espera a que el diálogo conteste.
    void pulsar(const QString& clave)
    {
        // An ASSERT inside a helper leaves just the helper, not the test that calls it, so the
        // test goes on and its own checks run as well.
        auto* b = caja(clave);
        ASSERT_NE(b, nullptr) << clave.toStdString();
        ASSERT_TRUE(b->boton()->isEnabled()) << clave.toStdString();
        QTest::mouseClick(b->boton(), Qt::LeftButton);
        pasar(300ms);
    }

    // These pointers exist before montar() copies them into the actions. Tests must change the
    // object they point to: giving the member a new pointer after mounting would leave the panel
    // with the old one.
    std::shared_ptr<Dialogo<QString>> archivo = std::make_shared<Dialogo<QString>>();
    std::shared_ptr<Dialogo<VistaCamara>> vista = std::make_shared<Dialogo<VistaCamara>>();
    std::shared_ptr<Dialogo<EntradaRecorrido>> entrada = std::make_shared<Dialogo<EntradaRecorrido>>();
    std::shared_ptr<Dialogo<QList<ParadaRecorrido>>> paradas =
        std::make_shared<Dialogo<QList<ParadaRecorrido>>>();
    std::shared_ptr<Dialogo<QList<PuntoModelo3D>>> dialogoPuntos =
        std::make_shared<Dialogo<QList<PuntoModelo3D>>>();
    std::shared_ptr<Propiedades::TextoPrueba3D> textoPrueba = std::make_shared<Propiedades::TextoPrueba3D>();
    std::shared_ptr<Dialogo<QString>> pieza = std::make_shared<Dialogo<QString>>();
    std::shared_ptr<QString> urlPieza = std::make_shared<QString>();
    std::shared_ptr<Dialogo<VistasEditadas3D>> vistas = std::make_shared<Dialogo<VistasEditadas3D>>();
    std::shared_ptr<Dialogo<ReferenciaParametro>> fuente = std::make_shared<Dialogo<ReferenciaParametro>>();
};

TEST_F(Modelo3DPanel, SinArchivoLosBotonesQueMiranElModeloEstanDesactivadosYCambiarLoPone)
{
    // The walk is already on, so that its rows are open and can be checked without a file.
    montar(R"(,"url":"","recorrible":true)");
    ASSERT_NE(caja(u"modelo3d_archivo"_s), nullptr);
    EXPECT_EQ(caja(u"modelo3d_archivo"_s)->texto(), u"Sin archivo"_s);
    for (const QString& clave : {u"modelo3d_vista"_s, u"modelo3d_entrada"_s, u"modelo3d_paradas"_s}) {
        auto* b = caja(clave);
        ASSERT_NE(b, nullptr) << clave.toStdString();
        // Without a file the buttons are still in view, disabled; they are not hidden.
        EXPECT_TRUE(b->isVisible()) << clave.toStdString();
        EXPECT_FALSE(b->boton()->isEnabled()) << clave.toStdString();
    }
    EXPECT_EQ(caja(u"modelo3d_paradas"_s)->boton()->text(), u"Editar"_s);

    // La galería cerrada sin elegir: nada cambia.
    const auto antes = m();
    const qsizetype pasos = c->pasosDeshacer();
    pulsar(u"modelo3d_archivo"_s);
    EXPECT_EQ(archivo->abiertos, 1);
    EXPECT_EQ(m(), antes);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    archivo->respuesta = u"https://cdn.test/modelos/Sala%20de%20m%C3%A1quinas.glb"_s;
    pulsar(u"modelo3d_archivo"_s);
    // The model keeps the address encoded, as it came; only the text of the box decodes it. There,
    // %C3%A1 are the two UTF-8 bytes of a single "á".
    EXPECT_EQ(m()->url(), *archivo->respuesta);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(caja(u"modelo3d_archivo"_s)->texto(), u"Sala de máquinas.glb"_s);
    for (const QString& clave : {u"modelo3d_vista"_s, u"modelo3d_entrada"_s, u"modelo3d_paradas"_s})
        EXPECT_TRUE(caja(clave)->boton()->isEnabled()) << clave.toStdString();
}

TEST_F(Modelo3DPanel, ElegirLaVistaPoneElEncuadreYQuitaLaGuardadaYLaCruzVuelveAlAutomatico)
{
    montar(R"(,"url":"modelos/bomba.glb")");
    // Both fields go together because an initial view whose id is not in the list would count as
    // deleted.
    cambiarModelo({.vistas = QList{frente}, .vistaInicial = u"vf"_s});
    auto* b = caja(u"modelo3d_vista"_s);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->texto(), u"Vista inicial: «Frente»"_s);
    EXPECT_TRUE(b->quitar()->isVisible());
    EXPECT_EQ(b->quitar()->toolTip(), u"Volver al encuadre automático"_s);

    // Cerrado sin elegir: igual.
    const auto antes = m();
    const qsizetype pasos = c->pasosDeshacer();
    pulsar(u"modelo3d_vista"_s);
    EXPECT_EQ(vista->abiertos, 1);
    // The dialog is opened with the selected model itself, recognised here by its id.
    ASSERT_TRUE(vista->modelo);
    EXPECT_EQ(vista->modelo->id(), u"M"_s);
    EXPECT_EQ(m(), antes);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    vista->respuesta = elegida;
    pulsar(u"modelo3d_vista"_s);
    ASSERT_TRUE(m()->encuadre());
    EXPECT_EQ(m()->encuadre()->id(), u"ve"_s);
    // Choosing a framing has to clear the saved view: the saved one comes first, so if it stayed
    // the new framing would have no effect. Both changes are one step.
    EXPECT_FALSE(m()->vistaInicial());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(caja(u"modelo3d_vista"_s)->texto(), u"Vista inicial elegida"_s);

    // Otra vez una vista guardada y luego borrada desde otro sitio: vuelve a "elegida" (hay encuadre).
    cambiarModelo({.vistaInicial = u"vf"_s});
    // "vf" is still in the list, so pointing to it is enough to make it win again. The framing
    // stays underneath.
    EXPECT_EQ(caja(u"modelo3d_vista"_s)->texto(), u"Vista inicial: «Frente»"_s);
    // Empties the list but leaves "vf" stored as the initial view. The text must not show the
    // missing view and falls back to the framing.
    cambiarModelo({.vistas = QList<VistaCamara>{}});
    EXPECT_EQ(caja(u"modelo3d_vista"_s)->texto(), u"Vista inicial elegida"_s);

    // La cruz quita el encuadre y la vista guardada en un paso.
    const qsizetype antesCruz = c->pasosDeshacer();
    QTest::mouseClick(caja(u"modelo3d_vista"_s)->quitar(), Qt::LeftButton);
    pasar(300ms);
    EXPECT_FALSE(m()->encuadre());
    // The cross also clears the id that no longer matched a view; otherwise, adding a view with
    // that id would bring it back as the initial one.
    EXPECT_FALSE(m()->vistaInicial());
    EXPECT_EQ(c->pasosDeshacer(), antesCruz + 1);
    EXPECT_EQ(caja(u"modelo3d_vista"_s)->texto(), u"Vista inicial: automática"_s);
    EXPECT_FALSE(caja(u"modelo3d_vista"_s)->quitar()->isVisible());
}

TEST_F(Modelo3DPanel, ElRecorridoSeAbreConSuInterruptorYSusDialogosSoloCambianAlContestar)
{
    montar(R"(,"url":"modelos/edificio.glb")");
    auto* bloque = fila<Propiedades::BloqueAnimado>(u"modelo3d_bloque_recorrido"_s);
    ASSERT_NE(bloque, nullptr);
    EXPECT_FALSE(bloque->abierto());
    // A closed block does not keep its rows hidden: they do not exist, and the search gives null.
    EXPECT_EQ(caja(u"modelo3d_entrada"_s), nullptr);

    auto* recorrer = fila<Propiedades::Interruptor>(u"modelo3d_recorrible"_s);
    ASSERT_NE(recorrer, nullptr);
    QTest::mouseClick(recorrer->boton(), Qt::LeftButton);
    EXPECT_TRUE(m()->recorrible());
    UtilWidgets::procesar();
    // abierto() already tells where the block is going, while fraccion() tells how far it has got.
    // Events are processed here without moving the clock, so the block counts as open before
    // reaching its full height.
    EXPECT_TRUE(bloque->abierto());
    // Se abre cambiando de alto, no de golpe.
    EXPECT_LT(bloque->fraccion(), 1.0);
    pasar(300ms);
    EXPECT_DOUBLE_EQ(bloque->fraccion(), 1.0);
    ASSERT_NE(caja(u"modelo3d_entrada"_s), nullptr);
    EXPECT_EQ(caja(u"modelo3d_entrada"_s)->texto(), u"Entrada: centro del modelo"_s);
    EXPECT_FALSE(caja(u"modelo3d_entrada"_s)->quitar()->isVisible());
    EXPECT_EQ(caja(u"modelo3d_paradas"_s)->texto(), u"Sin paradas"_s);

    // Sin respuesta, nada; con ella, un paso.
    const auto antes = m();
    const qsizetype pasos = c->pasosDeshacer();
    pulsar(u"modelo3d_entrada"_s);
    pulsar(u"modelo3d_paradas"_s);
    EXPECT_EQ(entrada->abiertos, 1);
    EXPECT_EQ(paradas->abiertos, 1);
    // Two dialogs opened and closed without an answer must leave the same object and no undo step.
    EXPECT_EQ(m(), antes);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    entrada->respuesta = puerta;
    pulsar(u"modelo3d_entrada"_s);
    EXPECT_EQ(m()->entrada(), puerta);
    EXPECT_EQ(caja(u"modelo3d_entrada"_s)->texto(), u"Entrada elegida"_s);
    paradas->respuesta = QList{sala};
    pulsar(u"modelo3d_paradas"_s);
    ASSERT_EQ(m()->paradas().size(), 1);
    EXPECT_EQ(caja(u"modelo3d_paradas"_s)->texto(), u"1 parada"_s);
    // One step for the entrance and one for the stops: each answer is saved on its own.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 2);

    // La cruz de la entrada la quita.
    auto* cruz = caja(u"modelo3d_entrada"_s)->quitar();
    ASSERT_TRUE(cruz->isVisible());
    EXPECT_EQ(cruz->toolTip(), u"Volver al centro del modelo"_s);
    QTest::mouseClick(cruz, Qt::LeftButton);
    pasar(300ms);
    EXPECT_FALSE(m()->entrada());

    // "Todo el diagrama" y los dos interruptores del final.
    auto* abrirEn = fila<Propiedades::Fila>(u"modelo3d_abrir_en"_s);
    ASSERT_NE(abrirEn, nullptr);
    auto* seg = static_cast<Propiedades::Segmentado*>(abrirEn->control());
    // The options are areas of one widget, not separate buttons, so the click is aimed at the
    // centre of the rectangle of the second one.
    QTest::mouseClick(seg, Qt::LeftButton, {}, seg->rectOpcion(1).center().toPoint());
    EXPECT_TRUE(m()->recorridoCompleto());
    QTest::mouseClick(fila<Propiedades::Interruptor>(u"modelo3d_minimapa"_s)->boton(), Qt::LeftButton);
    // Compared with the state saved earlier, so the test does not depend on whether the minimap
    // starts on or off.
    EXPECT_EQ(m()->minimapa(), !antes->minimapa());

    // Apagado, el bloque se cierra (y acaba vacío).
    QTest::mouseClick(fila<Propiedades::Interruptor>(u"modelo3d_recorrible"_s)->boton(), Qt::LeftButton);
    UtilWidgets::procesar();
    EXPECT_FALSE(bloque->abierto());
    pasar(300ms);
    // The rows go away when the block has finished closing, which is why the clock moves before
    // looking for them.
    EXPECT_DOUBLE_EQ(bloque->fraccion(), 0.0);
    EXPECT_EQ(caja(u"modelo3d_entrada"_s), nullptr);
}

TEST_F(Modelo3DPanel, LaVisitaSaleConDosParadasYUnArrastreEsUnPasoDeSegundosEnteros)
{
    montar(R"(,"url":"modelos/edificio.glb","recorrible":true)");
    // One stop is not enough for a visit, although the seconds are already set; they must show up
    // unchanged when the second stop arrives.
    cambiarModelo({.paradas = QList{sala}, .segundosParada = 12});
    auto* bloque = fila<Propiedades::BloqueAnimado>(u"modelo3d_bloque_visita"_s);
    ASSERT_NE(bloque, nullptr);
    EXPECT_FALSE(bloque->abierto());
    EXPECT_EQ(fila<Propiedades::Deslizador>(u"modelo3d_visita"_s), nullptr);

    cambiarModelo({.paradas = QList{sala, bombas}});
    EXPECT_TRUE(bloque->abierto());
    auto* deslizador = fila<Propiedades::Deslizador>(u"modelo3d_visita"_s);
    ASSERT_NE(deslizador, nullptr);
    EXPECT_DOUBLE_EQ(deslizador->numero(), 12);
    EXPECT_EQ(deslizador->valor()->textoVisto(), u"12 s"_s);

    const qsizetype pasos = c->pasosDeshacer();
    Propiedades::BarraDeslizador* barra = deslizador->barra();
    // The drag starts on the thumb itself, whose position depends on the current 12 seconds.
    ApoyoSecciones::arrastrarBarra(barra, static_cast<int>(barra->xPulgar()), 10);
    const double segundos = m()->segundosParada();
    EXPECT_EQ(segundos, std::round(segundos));
    EXPECT_GT(segundos, 40);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    c->deshacer();
    // A single undo goes back from the end of the drag to 12, so the values in between left no
    // steps of their own.
    EXPECT_DOUBLE_EQ(m()->segundosParada(), 12);
}

TEST_F(Modelo3DPanel, UnRhinoOUnModeloVacioSoloEnsenanLaAyudaDeLosPuntos)
{
    // The uppercase extension and the query after it check that the kind of file is recognised in
    // spite of both. The empty address follows the same path, as there is no model to place points
    // on.
    for (const std::string& url : {std::string("https://cdn.test/modelos/Nave.3DM?v=2"), std::string()}) {
        montar(R"(,"url":")" + url + R"(")");
        EXPECT_NE(fila<Propiedades::Ayuda>(u"puntos3d_glb"_s), nullptr) << url;
        EXPECT_EQ(fila(u"puntos3d_resumen"_s), nullptr) << url;
        EXPECT_EQ(fila(u"piezas3d_anadir_Elegir pieza"_s), nullptr) << url;
        EXPECT_EQ(fila(u"vistas3d_resumen"_s), nullptr) << url;
    }
    // Also with a query, so that what makes the difference is the extension: with .glb the help
    // goes away and the points, pieces and views come in.
    montar(R"(,"url":"https://cdn.test/modelos/nave.glb?v=2")");
    EXPECT_EQ(fila(u"puntos3d_glb"_s), nullptr);
    EXPECT_NE(fila(u"puntos3d_resumen"_s), nullptr);
    EXPECT_NE(fila(u"piezas3d_anadir_Elegir pieza"_s), nullptr);
    EXPECT_NE(fila(u"vistas3d_resumen"_s), nullptr);
}

TEST_F(Modelo3DPanel, LosPuntosSeColocanEnUnPasoYSusTamanosSeArrastranEnUnPaso)
{
    montar(R"(,"url":"modelos/bomba.glb")");
    auto* resumen = fila<QLabel>(u"puntos3d_resumen"_s);
    ASSERT_NE(resumen, nullptr);
    EXPECT_EQ(resumen->text(), Propiedades::resumenPuntos3D({}));
    // The key includes the text of the button, so finding it also checks the text: "Colocar
    // puntos" with no points and "Editar puntos" once there are some.
    auto* colocar = fila<Propiedades::BotonContorno>(u"puntos3d_editar_Colocar puntos"_s);
    ASSERT_NE(colocar, nullptr);
    EXPECT_EQ(fila(u"puntos3d_color"_s), nullptr);

    // Cancelado: igual.
    const auto antes = m();
    const qsizetype pasos = c->pasosDeshacer();
    QTest::mouseClick(colocar, Qt::LeftButton);
    pasar(300ms);
    EXPECT_EQ(dialogoPuntos->abiertos, 1);
    EXPECT_EQ(m(), antes);
    // El diálogo recibe el texto de prueba del controlador.
    ASSERT_TRUE(*textoPrueba);
    c->pruebas().fijarValorPrueba(impulsion.clave(), 42.5);
    // The function must give the same as the controller's own tests: there is text for the source
    // with the value 42.5 and nothing for the other one.
    EXPECT_EQ((*textoPrueba)(impulsion, 1), c->pruebas().textoPrueba(impulsion, 1));
    EXPECT_TRUE((*textoPrueba)(impulsion, 1).has_value());
    EXPECT_FALSE((*textoPrueba)(retorno, 1).has_value());
    c->pruebas().fijarValorPrueba(impulsion.clave(), std::nullopt);
    // Counted again because setting test values may or may not leave undo steps; the comparison
    // further down accepts both. From here on only the points count.
    const qsizetype pasosTrasPruebas = c->pasosDeshacer();

    QList<PuntoModelo3D> nuevos = puntosCon({u"Impulsión"_s, u""_s});
    nuevos[1] = nuevos[1].copyWith({.icono = IconoAsignado(u"bomba"_s)});
    dialogoPuntos->respuesta = nuevos;
    QTest::mouseClick(colocar, Qt::LeftButton);
    pasar(300ms);
    ASSERT_EQ(m()->puntos().size(), 2);
    EXPECT_EQ(c->pasosDeshacer(), pasosTrasPruebas + 1);
    EXPECT_GE(pasosTrasPruebas, pasos);
    EXPECT_EQ(fila<QLabel>(u"puntos3d_resumen"_s)->text(), u"2 puntos: Impulsión, ·"_s);
    EXPECT_NE(fila(u"puntos3d_editar_Editar puntos"_s), nullptr);
    EXPECT_NE(fila(u"puntos3d_color"_s), nullptr);

    // Sin tamaño de iconos guardado se ve 2,6 veces el de los puntos.
    auto* iconos = fila<Propiedades::Deslizador>(u"puntos3d_tamano_iconos"_s);
    ASSERT_NE(iconos, nullptr);
    // The size shown is worked out from the point size and is not stored: the model still has none
    // for the icons, so it keeps following the points until somebody sets it.
    EXPECT_DOUBLE_EQ(iconos->numero(), 2.6 * m()->tamanoPuntos());
    EXPECT_FALSE(m()->tamanoIconos());

    // Un arrastre del tamaño es un paso de valores enteros.
    auto* tamano = fila<Propiedades::Deslizador>(u"puntos3d_tamano"_s);
    ASSERT_NE(tamano, nullptr);
    const double tamanoAntes = m()->tamanoPuntos();
    const qsizetype antesArrastre = c->pasosDeshacer();
    Propiedades::BarraDeslizador* barra = tamano->barra();
    ApoyoSecciones::arrastrarBarra(barra, static_cast<int>(barra->xPulgar()), 10);
    EXPECT_EQ(m()->tamanoPuntos(), std::round(m()->tamanoPuntos()));
    EXPECT_GT(m()->tamanoPuntos(), 30);
    EXPECT_EQ(c->pasosDeshacer(), antesArrastre + 1);
    c->deshacer();
    EXPECT_DOUBLE_EQ(m()->tamanoPuntos(), tamanoAntes);
}

TEST_F(Modelo3DPanel, UnaPiezaSeAnadeSoloConPiezaYFuenteYSusFuentesDanCamposDePrueba)
{
    montar(R"(,"url":"https://cdn.test/modelos/sala.glb")");
    // Looks for the button again on each use, since the panel changes between additions. The two
    // questions come one after the other, first the piece and then the source, with whatever
    // answers are set at that moment.
    const auto anadir = [&] {
        auto* b = fila<Propiedades::BotonContorno>(u"piezas3d_anadir_Elegir pieza"_s);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        pasar(300ms);
    };
    EXPECT_NE(fila<Propiedades::Ayuda>(u"piezas3d_ayuda"_s), nullptr);
    const auto antes = m();
    const qsizetype pasos = c->pasosDeshacer();

    // Sin pieza no se pregunta la fuente; sin fuente no se añade.
    anadir();
    EXPECT_EQ(pieza->abiertos, 1);
    EXPECT_EQ(*urlPieza, u"https://cdn.test/modelos/sala.glb"_s);
    // The first dialog closed without a piece ends the process, so the source is not asked for.
    EXPECT_EQ(fuente->abiertos, 0);
    pieza->respuesta = u"Tubo_impulsion"_s;
    anadir();
    EXPECT_EQ(fuente->abiertos, 1);
    // The chosen piece alone changes nothing: it is not stored half-done while waiting for a
    // source.
    EXPECT_EQ(m(), antes);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    fuente->respuesta = impulsion;
    anadir();
    ASSERT_EQ(m()->piezas().size(), 1);
    EXPECT_EQ(m()->piezas()[0].idSvg(), u"Tubo_impulsion"_s);
    // 60 is the maximum of a piece made by piezaNueva3D(), which shows that the panel uses that
    // rule.
    EXPECT_EQ(m()->piezas()[0].escala().maximo(), 60);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(fila(u"piezas3d_ayuda"_s), nullptr);
    auto* tarjeta = fila<Propiedades::TarjetaVinculo>(u"pieza_M_0"_s);
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_TRUE(tarjeta->entradas().variante3D);
    EXPECT_EQ(tarjeta->id()->toolTip(), u"Tubo_impulsion"_s);
    // The key carries the source and not the piece, so pieces that share a source share the field
    // too.
    auto* prueba = fila<Propiedades::CampoPrueba>(u"prueba_pieza_M_"_s + impulsion.clave());
    ASSERT_NE(prueba, nullptr);
    ASSERT_NE(prueba->findChild<CampoDecoradoEditor*>(), nullptr);
    EXPECT_EQ(prueba->findChild<CampoDecoradoEditor*>()->etiqueta(), u"Probar con valor"_s);

    // Otra pieza con la misma fuente: un campo "Probar con valor"; con otra fuente, uno por fuente.
    pieza->respuesta = u"Bomba"_s;
    anadir();
    ASSERT_EQ(m()->piezas().size(), 2);
    EXPECT_NE(fila(u"prueba_pieza_M_"_s + impulsion.clave()), nullptr);
    fuente->respuesta = retorno;
    pieza->respuesta = u"Tubo_retorno"_s;
    anadir();
    ASSERT_EQ(m()->piezas().size(), 3);
    // Returns an empty text when the field is missing, so the comparison fails with a clear
    // message instead of using a null pointer.
    const auto etiqueta = [&](const ReferenciaParametro& r) {
        auto* campo = fila<Propiedades::CampoPrueba>(u"prueba_pieza_M_"_s + r.clave());
        auto* decorado = campo ? campo->findChild<CampoDecoradoEditor*>() : nullptr;
        return decorado ? decorado->etiqueta() : QString();
    };
    // With two different sources a plain "Probar con valor" would not say which one it feeds, so
    // each field adds the name of its own.
    EXPECT_EQ(etiqueta(impulsion), u"Probar: Impulsión"_s);
    EXPECT_EQ(etiqueta(retorno), u"Probar: Retorno"_s);

    // Quitar la del medio deja las otras dos en su orden.
    QTest::mouseClick(fila<Propiedades::TarjetaVinculo>(u"pieza_M_1"_s)->quitar(), Qt::LeftButton);
    pasar(300ms);
    ASSERT_EQ(m()->piezas().size(), 2);
    EXPECT_EQ(m()->piezas()[0].idSvg(), u"Tubo_impulsion"_s);
    EXPECT_EQ(m()->piezas()[1].idSvg(), u"Tubo_retorno"_s);
}

TEST_F(Modelo3DPanel, LasVistasEditadasSinVistaDeInicioQuitanLaGuardada)
{
    montar(R"(,"url":"modelos/bomba.glb")");
    cambiarModelo({.vistas = QList{frente}, .vistaInicial = u"vf"_s});
    EXPECT_EQ(fila<QLabel>(u"vistas3d_resumen"_s)->text(), u"1 vista: Frente · empieza en «Frente»"_s);
    auto* editar = fila<Propiedades::BotonContorno>(u"vistas3d_editar_Editar vistas"_s);
    ASSERT_NE(editar, nullptr);
    EXPECT_NE(fila<Propiedades::Interruptor>(u"vistas3d_botones"_s), nullptr);

    const auto antes = m();
    QTest::mouseClick(editar, Qt::LeftButton);
    pasar(300ms);
    EXPECT_EQ(vistas->abiertos, 1);
    // Closing the views dialog without an answer leaves the same object in place.
    EXPECT_EQ(m(), antes);

    const VistaCamara detalle(u"vd"_s, u"Detalle"_s, u"10deg 40deg 1m"_s);
    // The list still includes "vf", so the initial view must go away because the dialog returned
    // none, not because its view is missing.
    vistas->respuesta = VistasEditadas3D{.inicial = std::nullopt, .vistas = {frente, detalle}};
    const qsizetype pasos = c->pasosDeshacer();
    QTest::mouseClick(fila<Propiedades::BotonContorno>(u"vistas3d_editar_Editar vistas"_s), Qt::LeftButton);
    pasar(300ms);
    EXPECT_EQ(m()->vistas().size(), 2);
    EXPECT_FALSE(m()->vistaInicial());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // With no initial view and no framing, the summary leaves out the "empieza en" part.
    EXPECT_EQ(fila<QLabel>(u"vistas3d_resumen"_s)->text(), u"2 vistas: Frente, Detalle"_s);

    vistas->respuesta = VistasEditadas3D{.inicial = u"vd"_s, .vistas = {frente, detalle}};
    QTest::mouseClick(fila<Propiedades::BotonContorno>(u"vistas3d_editar_Editar vistas"_s), Qt::LeftButton);
    pasar(300ms);
    // With an initial view in the answer, its id is stored as it comes, next to the list that
    // contains it.
    EXPECT_EQ(m()->vistaInicial(), u"vd"_s);
    // The box of the initial view belongs to another group of rows and follows as well, because
    // both read the same model.
    EXPECT_EQ(caja(u"modelo3d_vista"_s)->texto(), u"Vista inicial: «Detalle»"_s);
}
