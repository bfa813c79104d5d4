// El visor sobre un documento de prueba: historial (volver, pantallas repetidas, un botón a la pantalla
// actual), tiempos de `irA` y de las salidas en el reloj simulado, cada acción de botón (también con
// clics en el lienzo), la rueda (acercamiento y captura por un elemento), las pantallas exportables,
// el cambio de documento y el recorrido de tres pantallas con acercamiento en capturas.

#include "ApoyoVisor.h"
#include "MuestraDiagrama.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Graficas/GraficaDiagramaNodo.h"
#include "Vivo/Exportar/ExportadorDiagrama.h"
#include "Vivo/GraficasVivas/GraficaDiagramaViva.h"
#include "Vivo/Visor/CalculadoVivo.h"
#include "Vivo/Visor/ZoomVisor.h"

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <QDir>
#include <QHelpEvent>
#include <QPointingDevice>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DiagramaVisorTestInterno {

using ApoyoVisor::enVisor;

// Lector de archivos de botón que contesta cuando se le dice.
class LectorManual final : public LectorArchivosBoton
{
public:
    // Each request takes 100 ms times its order number: the first 100, the second 200, the third
    // 300. Two overlapping reads therefore finish at different, known moments. The content
    // returned is the path itself, which tells the tests which file the bytes belong to.
    QCoro::Task<Resultado<QByteArray, QString>> bytes(ArchivoBoton archivo) override
    {
        ++pedidos;
        const int mio = pedidos;
        co_await reloj->esperar(std::chrono::milliseconds(100 * mio));
        if (archivo.ruta().endsWith(u"falla.png"_s))
            co_return Resultado<QByteArray, QString>::fallo(u"404"_s);
        co_return Resultado<QByteArray, QString>::exito(archivo.ruta().toUtf8());
    }
    // Set by `crear` before the viewer exists; a read requested without it would dereference null.
    Reloj* reloj = nullptr;
    int pedidos = 0;
};

// The viewer receives pointers to the reader and the exporter, and its history callback captures
// `this`. Members are destroyed in reverse order, so `visor` stays the last one declared and goes
// before everything it uses.
class DiagramaVisorTest : public ::testing::Test
{
protected:
    // Builds the viewer over the four-screen document and shows it at 800x450, half the 1600x900
    // of the diagram's coordinates, so (250, 160) on the screen falls on (125, 80) of the widget.
    // An ASSERT that fails here leaves this function, not the test that called it.
    void crear(const std::string& transicion = "ninguna", std::optional<QStringList> iniciales = std::nullopt,
               ContextoDiagrama contexto = {})
    {
        DiagramaVisor::Parametros p;
        p.contexto = std::move(contexto);
        p.diagrama = ApoyoVisor::documento(transicion, recordada.aJson().dump(), cadaVez.aJson().dump());
        ASSERT_EQ(p.diagrama.pantallas().size(), 4);
        p.pantallasIniciales = std::move(iniciales);
        p.alCambiarHistorial = [this](const QStringList& h) { avisados.append(h); };
        p.archivos = &lector;
        p.exportador = &exportador;
        lector.reloj = &reloj;
        visor = std::make_unique<DiagramaVisor>(std::move(p));
        UtilWidgets::mostrar(visor.get(), QSize(800, 450));
    }
    // Presses a button by id without going through the mouse or the canvas: it looks for it on the
    // current screen and passes its action and password to the viewer. The cast is unchecked, so
    // `id` has to be that of a button.
    void pulsar(const QString& id)
    {
        for (const auto& e : visor->pantallaActual()->elementos())
            if (e->id() == id) {
                const auto& b = static_cast<const ElementoBoton&>(*e);
                visor->pulsarBoton(b.accion(), b.contrasena());
                return;
            }
        FAIL() << "no hay " << id.toStdString();
    }
    QStringList h(std::initializer_list<const char*> ids)
    {
        QStringList r;
        for (const char* id : ids)
            r.append(QString::fromUtf8(id));
        return r;
    }

    // Tests advance this clock by hand, so the limits can be checked to the millisecond without
    // real waiting.
    RelojFalso reloj;
    ContrasenaBoton recordada = ContrasenaBoton::crear(u"uno"_s, true);
    ContrasenaBoton cadaVez = ContrasenaBoton::crear(u"dos"_s, false);
    LectorManual lector;
    ExportadorDiagrama exportador;
    QList<QStringList> avisados;
    std::unique_ptr<DiagramaVisor> visor;
};

// Going to a screen adds it at the end even if it was already in the history, whereas `volver`
// removes the last one. `atras()` tells which of the two the latest change was.
TEST_F(DiagramaVisorTest, HistorialConVolverRepetidasYBotonALaActual)
{
    crear();
    EXPECT_EQ(visor->historial(), h({"A"}));
    EXPECT_EQ(visor->pantallaActualId(), u"A"_s);
    pulsar(u"aA"_s);
    EXPECT_EQ(visor->historial(), h({"A"}));
    EXPECT_TRUE(avisados.isEmpty());
    pulsar(u"aB"_s);
    pulsar(u"bC"_s);
    EXPECT_EQ(visor->historial(), h({"A", "B", "C"}));
    pulsar(u"cVolver"_s);
    EXPECT_EQ(visor->historial(), h({"A", "B"}));
    EXPECT_TRUE(visor->atras());
    pulsar(u"bA"_s);
    EXPECT_EQ(visor->historial(), h({"A", "B", "A"}));
    EXPECT_FALSE(visor->atras());
    EXPECT_EQ(avisados.last(), h({"A", "B", "A"}));
    // Four notices for four changes: A-B, A-B-C, back to A-B, and A-B-A. The press on `aA`, which
    // changed nothing, does not count.
    EXPECT_EQ(avisados.size(), 4);
    // Un destino que no existe no hace nada; volver con una sola pantalla tampoco.
    pulsar(u"aZ"_s);
    EXPECT_EQ(visor->historial().size(), 3);
    // `volverA` replaces the whole history instead of trimming it: [A, B, A] becomes [B], and then
    // [A].
    visor->volverA(h({"B"}));
    visor->volverA(h({"A"}));
    EXPECT_EQ(visor->historial(), h({"A"}));
    EXPECT_TRUE(visor->atras());
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::volver), std::nullopt);
    EXPECT_EQ(visor->historial(), h({"A"}));
    // volverA con pantallas borradas o con la misma última no hace nada.
    visor->volverA(h({"X", "Y"}));
    // Only the last screen is compared: [B, A] ends in A, which is already shown, so B does not
    // get into the history.
    visor->volverA(h({"B", "A"}));
    EXPECT_EQ(visor->historial(), h({"A"}));
}

// The same navigation with real mouse events, which also checks the conversion from diagram
// coordinates to widget ones and the search for the element under the point.
TEST_F(DiagramaVisorTest, LosClicsEnElLienzoLlevanDeUnaPantallaAOtra)
{
    crear();
    UtilWidgets::clic(visor->lienzo(), enVisor(*visor, QPointF(250, 160)));
    EXPECT_EQ(visor->historial(), h({"A", "B"}));
    UtilWidgets::clic(visor->lienzo(), enVisor(*visor, QPointF(1050, 160)));
    EXPECT_EQ(visor->historial(), h({"A"}));
    // Fuera de los botones, nada.
    UtilWidgets::clic(visor->lienzo(), enVisor(*visor, QPointF(1500, 850)));
    EXPECT_EQ(visor->historial(), h({"A"}));
}

// Ids that the document does not have are dropped from the initial history and the rest keep their
// order: [X, C, B] becomes [C, B]. If none is left, it starts at the initial screen.
TEST_F(DiagramaVisorTest, PantallasInicialesYCambioDeDocumento)
{
    crear("ninguna", h({"X", "C", "B"}));
    EXPECT_EQ(visor->historial(), h({"C", "B"}));
    // Without this reset, `crear` would build the second viewer before the assignment destroyed
    // the first, and both would share the exporter for a moment.
    visor.reset();
    crear("ninguna", h({"X"}));
    EXPECT_EQ(visor->historial(), h({"A"}));
    pulsar(u"aB"_s);
    // Going to B gave a notice; it is cleared so that the empty list below speaks only of the
    // change of document.
    avisados.clear();
    // Un documento que ya no tiene la pantalla mostrada vuelve a la inicial sin avisar.
    auto sinB = visor->diagrama();
    QList<PantallaDiagrama> pantallas = sinB.pantallas();
    // The screens are in the order A, B, C, D, so index 1 is B, the one being shown.
    pantallas.removeAt(1);
    visor->fijarDiagrama(sinB.copyWith({.pantallas = pantallas}));
    EXPECT_EQ(visor->historial(), h({"A"}));
    EXPECT_TRUE(avisados.isEmpty());
    // Uno que la conserva mantiene el historial.
    visor->fijarDiagrama(visor->diagrama());
    EXPECT_EQ(visor->historial(), h({"A"}));
}

// The task returned by `irA` ends when the screen has settled, but the history changes at once,
// before any waiting. With no transition and no entrances, the sum is 0 + 0 + 700.
TEST_F(DiagramaVisorTest, IrAEsperaLaTransicionYLasEntradasMas700ms)
{
    crear();
    bool hecho = false;
    ApoyoVisor::marcar(visor->irA(u"B"_s, false), &hecho);
    EXPECT_EQ(visor->historial(), h({"A", "B"}));
    reloj.avanzar(699ms);
    EXPECT_FALSE(hecho);
    reloj.avanzar(1ms);
    EXPECT_TRUE(hecho);
    // Ya mostrada: solo la espera.
    hecho = false;
    // Asking for the screen already shown adds no second B to the history.
    ApoyoVisor::marcar(visor->irA(u"B"_s, true), &hecho);
    EXPECT_EQ(visor->historial(), h({"A", "B"}));
    reloj.avanzar(700ms);
    EXPECT_TRUE(hecho);
    // Una que no existe acaba en el acto.
    hecho = false;
    ApoyoVisor::marcar(visor->irA(u"nada"_s, true), &hecho);
    EXPECT_TRUE(hecho);
}

// Each limit is checked on both sides: one millisecond before, still pending; on the exact one,
// finished. That way a missing or repeated term in the sum shows up.
TEST_F(DiagramaVisorTest, IrAConTransicionNormalYEntradasDe500)
{
    crear("deslizar");
    bool hecho = false;
    // D tiene una entrada de 500 ms: 340 + 500 + 700.
    ApoyoVisor::marcar(visor->irA(u"D"_s, false), &hecho);
    reloj.avanzar(1539ms);
    EXPECT_FALSE(hecho);
    reloj.avanzar(1ms);
    EXPECT_TRUE(hecho);
    // Desde D con salida de 500 ms y animando: primero la salida (540), luego 340 + 0 + 700.
    hecho = false;
    ApoyoVisor::marcar(visor->irA(u"A"_s, true), &hecho);
    EXPECT_TRUE(visor->saliendo());
    EXPECT_EQ(visor->pantallaActualId(), u"D"_s);
    // Until the exit ends, D is still the current screen; the count of 340 + 700 starts after it,
    // so the whole trip takes 540 + 1040 = 1580 ms.
    reloj.avanzar(540ms);
    EXPECT_FALSE(visor->saliendo());
    EXPECT_EQ(visor->pantallaActualId(), u"A"_s);
    reloj.avanzar(1039ms);
    EXPECT_FALSE(hecho);
    reloj.avanzar(1ms);
    EXPECT_TRUE(hecho);
}

// While a screen is leaving, a navigation is already decided: other presses neither replace it nor
// start its time again.
TEST_F(DiagramaVisorTest, LaSalidaRetrasaLaNavegacionYSeIgnoranLasPulsacionesMientras)
{
    crear();
    // `volverA` puts D on screen directly, without a transition to wait for, so the clock starts
    // from a known point.
    visor->volverA(h({"A", "D"}));
    ASSERT_EQ(visor->pantallaActualId(), u"D"_s);
    pulsar(u"dA"_s);
    EXPECT_TRUE(visor->saliendo());
    EXPECT_EQ(visor->pantallaActualId(), u"D"_s);
    reloj.avanzar(300ms);
    // Pressed at 300 ms, it is lost: 300 + 239 leaves D in place at 539, and the millisecond that
    // completes 540 leads to A, the destination of the first press.
    pulsar(u"dB"_s);
    reloj.avanzar(239ms);
    EXPECT_EQ(visor->pantallaActualId(), u"D"_s);
    reloj.avanzar(1ms);
    EXPECT_EQ(visor->historial(), h({"A", "D", "A"}));
    EXPECT_FALSE(visor->saliendo());
    // volverA cancela una navegación pendiente.
    visor->volverA(h({"A", "D"}));
    pulsar(u"dA"_s);
    visor->volverA(h({"B"}));
    // 1000 ms is well past the 540 of the exit, so a navigation left alive would have added A to
    // the history by now.
    reloj.avanzar(1000ms);
    EXPECT_EQ(visor->historial(), h({"B"}));
}

// The steps depend on one another: the reader's delay grows with each request, so adding or
// removing an opening changes the times of those that follow.
TEST_F(DiagramaVisorTest, ArchivosYRecorridos)
{
    crear();
    pulsar(u"aF"_s);
    ASSERT_TRUE(visor->archivoAbierto());
    EXPECT_EQ(visor->archivoAbierto()->nombre(), u"Plano.png"_s);
    // The file counts as open from the press, with no bytes yet; they arrive with the reader's
    // answer, 100 ms later for this first request.
    EXPECT_FALSE(visor->bytesArchivo());
    EXPECT_TRUE(visor->findChild<QWidget*>(u"capaArchivo"_s)->isVisible());
    reloj.avanzar(100ms);
    ASSERT_TRUE(visor->bytesArchivo());
    EXPECT_EQ(*visor->bytesArchivo(), QByteArray("enlace/1/plano.png"));
    visor->cerrarArchivo();
    EXPECT_FALSE(visor->archivoAbierto());
    // The layer is hidden at once but is still a child of the viewer, as no events have been
    // processed; the result of findChild is used without checking it.
    EXPECT_FALSE(visor->findChild<QWidget*>(u"capaArchivo"_s)->isVisible());

    // Abrir otro mientras el primero carga: la lectura vieja se descarta.
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt,
                                   ArchivoBoton(u"enlace/1/a.png"_s, u"A.png"_s)),
                       std::nullopt);
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt,
                                   ArchivoBoton(u"enlace/1/b.png"_s, u"B.png"_s)),
                       std::nullopt);
    // These are requests 2 and 3, so `a.png` answers at 200 ms and `b.png` at 300. At 200 the
    // first answer has arrived, but its file is no longer the open one and the bytes stay empty.
    reloj.avanzar(200ms);
    EXPECT_FALSE(visor->bytesArchivo());
    reloj.avanzar(100ms);
    ASSERT_TRUE(visor->bytesArchivo());
    EXPECT_EQ(*visor->bytesArchivo(), QByteArray("enlace/1/b.png"));

    // Una lectura que falla cierra la capa; un tipo que no se sabe mostrar ni la abre.
    const int pedidos = lector.pedidos;
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt,
                                   ArchivoBoton(u"enlace/1/falla.png"_s, u"Falla.png"_s)),
                       std::nullopt);
    // It is the fourth request and fails at 400 ms, within the time advanced.
    reloj.avanzar(1000ms);
    EXPECT_FALSE(visor->archivoAbierto());
    pulsar(u"aX"_s);
    EXPECT_FALSE(visor->archivoAbierto());
    // One more request, that of the failed file: the unknown type was turned away before asking
    // the reader.
    EXPECT_EQ(lector.pedidos, pedidos + 1);

    // El recorrido 3D se abre encima de todo con su origen en fracciones del visor.
    const auto e3d = std::static_pointer_cast<
        const Elemento3D>(ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"id":"m1","tipo":"modelo3d","marco":{"x":400,"y":225,"ancho":800,"alto":450},"url":"https://e/nave.glb"})")));
    int cerrados = 0;
    visor->abrirRecorrido(AperturaRecorrido{e3d, std::nullopt, std::nullopt, [&] { ++cerrados; }});
    ASSERT_TRUE(visor->recorridoAbierto());
    EXPECT_EQ(*visor->recorridoAbierto(), u"m1"_s);
    ASSERT_TRUE(visor->origenRecorrido());
    // The element's frame starts at 400 of 1600 and measures 800: 0.25 and 0.5 of the width. Being
    // fractions, they do not depend on the size of the window.
    EXPECT_NEAR(visor->origenRecorrido()->left(), 0.25, 0.01);
    EXPECT_NEAR(visor->origenRecorrido()->width(), 0.5, 0.01);
    EXPECT_TRUE(visor->findChild<QWidget*>(u"capaRecorrido"_s)->isVisible());
    visor->cerrarRecorrido();
    EXPECT_FALSE(visor->recorridoAbierto());
    // Al cerrarse, el elemento que lo abrió lo sabe (y vuelve a girar), una sola vez.
    EXPECT_EQ(cerrados, 1);
    visor->cerrarRecorrido();
    EXPECT_EQ(cerrados, 1);
    // Con el rectángulo que da el elemento (global) y su cámara: el origen sale de él.
    const QRectF enPantalla(visor->mapToGlobal(QPointF(visor->width() / 10.0, visor->height() / 5.0)),
                            QSizeF(visor->width() / 2.0, visor->height() / 4.0));
    const VistaCamara camara(u"c"_s, u"Cámara"_s, u"0deg 75deg 2m"_s);
    // The rectangle comes in global coordinates and the viewer brings it back to its own: (80, 90)
    // with size 400x112.5 in 800x450 gives 0.1, 0.2, 0.5 and 0.25.
    visor->abrirRecorrido(AperturaRecorrido{e3d, camara, enPantalla, [&] { ++cerrados; }});
    ASSERT_TRUE(visor->origenRecorrido());
    EXPECT_NEAR(visor->origenRecorrido()->left(), 0.1, 0.01);
    EXPECT_NEAR(visor->origenRecorrido()->top(), 0.2, 0.01);
    EXPECT_NEAR(visor->origenRecorrido()->width(), 0.5, 0.01);
    EXPECT_NEAR(visor->origenRecorrido()->height(), 0.25, 0.01);
    ASSERT_TRUE(visor->camaraRecorrido());
    EXPECT_EQ(visor->camaraRecorrido()->id(), u"c"_s);
    // Otro que se abre encima cierra el anterior.
    visor->abrirRecorrido(AperturaRecorrido{e3d, std::nullopt, std::nullopt, {}});
    EXPECT_EQ(cerrados, 2);
    EXPECT_FALSE(visor->camaraRecorrido());
    visor->cerrarRecorrido();
}

TEST_F(DiagramaVisorTest, LaRuedaAcercaAlrededorDelPunteroYSeReiniciaAlNavegar)
{
    crear();
    const QPointF punto(200, 150);
    QWheelEvent arriba(punto, visor->lienzo()->mapToGlobal(punto), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(visor->lienzo(), &arriba);
    // The scale grows exponentially with the wheel: a notch of 120 multiplies it by e^0.5, about
    // 1.65.
    EXPECT_NEAR(ZoomVisor::escalaDe(visor->zoom()), std::exp(0.5), 1e-6);
    EXPECT_NEAR(visor->lienzo()->zoom(), std::exp(0.5), 1e-6);
    // El punto de la pantalla bajo el puntero no se mueve.
    const QPointF antes = QTransform().map(punto);
    // The point under the pointer is the fixed point of the transform: with scale 1.65 at x = 200,
    // the shift is about -130 and 200 maps to 200 again.
    EXPECT_NEAR(visor->zoom().map(antes).x(), punto.x(), 1e-6);
    pulsar(u"aB"_s);
    EXPECT_TRUE(visor->zoom().isIdentity());
    EXPECT_DOUBLE_EQ(visor->lienzo()->zoom(), 1.0);

    // Sobre el elemento de alarmas (que se queda la rueda) no acerca; fuera de él, sí.
    pulsar(u"bC"_s);
    const QPointF encima = enVisor(*visor, QPointF(1100, 600));
    QWheelEvent sobreAlarmas(encima, visor->lienzo()->mapToGlobal(encima), QPoint(), QPoint(0, 120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Both wheel events go to the canvas, not to the element: it is the viewer that looks for what
    // lies under the pointer and decides who gets the turn.
    QCoreApplication::sendEvent(visor->lienzo(), &sobreAlarmas);
    EXPECT_TRUE(visor->zoom().isIdentity());
    const QPointF fuera = enVisor(*visor, QPointF(300, 600));
    QWheelEvent alLado(fuera, visor->lienzo()->mapToGlobal(fuera), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(visor->lienzo(), &alLado);
    EXPECT_FALSE(visor->zoom().isIdentity());
}

TEST_F(DiagramaVisorTest, ArrastrarLaPantallaAcercadaNoPulsaElBoton)
{
    crear();
    // `girarRueda` multiplies the scale by e^(-d/200), so -200·ln 2 gives exactly 2. Anchored at
    // (0, 0), the shift starts at zero, and the one read after the drag is the drag itself.
    visor->girarRueda(-200 * std::log(2.0), QPointF(0, 0));
    ASSERT_NEAR(ZoomVisor::escalaDe(visor->zoom()), 2.0, 1e-9);
    const QPointF inicio = enVisor(*visor, QPointF(200, 160));
    const auto enviar = [&](QEvent::Type tipo, QPointF p, Qt::MouseButtons botones) {
        QMouseEvent e(tipo, p, visor->lienzo()->mapToGlobal(p), Qt::LeftButton, botones, Qt::NoModifier);
        QCoreApplication::sendEvent(visor->lienzo(), &e);
    };
    enviar(QEvent::MouseButtonPress, inicio, Qt::LeftButton);
    // At scale 2 from the corner, what is out of view lies to the right and below, so dragging up
    // and to the left has somewhere to go.
    enviar(QEvent::MouseMove, inicio + QPointF(-40, -30), Qt::LeftButton);
    enviar(QEvent::MouseButtonRelease, inicio + QPointF(-40, -30), Qt::NoButton);
    EXPECT_EQ(visor->historial(), h({"A"}));
    EXPECT_DOUBLE_EQ(visor->zoom().dx(), -40);
    EXPECT_DOUBLE_EQ(visor->zoom().dy(), -30);
    // Sin moverse es un toque: lleva a B.
    const QPointF boton = enVisor(*visor, QPointF(200, 160));
    // Press and release on the same point, with no movement between them: the difference from the
    // gesture above is the movement, not the zoom.
    enviar(QEvent::MouseButtonPress, boton, Qt::LeftButton);
    enviar(QEvent::MouseButtonRelease, boton, Qt::NoButton);
    EXPECT_EQ(visor->historial(), h({"A", "B"}));
}

// With `false`, the protected screens C and D are left out until they are in the history; with
// `true` they are all in. The order is that of the document, not that of the visits.
TEST_F(DiagramaVisorTest, ExportablesSinLasProtegidasCerradasSalvoVisitadas)
{
    crear();
    EXPECT_EQ(visor->pantallasExportables(false), h({"A", "B"}));
    EXPECT_EQ(visor->pantallasExportables(true), h({"A", "B", "C", "D"}));
    visor->volverA(h({"A", "D"}));
    EXPECT_EQ(visor->pantallasExportables(false), h({"A", "B", "D"}));
    EXPECT_EQ(exportador.visor(), visor.get());
    EXPECT_EQ(exportador.clave(), visor->claveExportacion());
    visor.reset();
    // The exporter outlives the viewer in the fixture, so the viewer has to detach itself when
    // destroyed or a dangling pointer would remain.
    EXPECT_EQ(exportador.visor(), nullptr);
}

// Recorre tres pantallas con un acercamiento; con VELMORA_CAPTURAS_VISOR guarda cada paso en PNG.
TEST_F(DiagramaVisorTest, RecorreTresPantallasConAcercamiento)
{
    // Los valores calculados: cargando al principio, luego un texto por id.
    bool cargado = false;
    ContextoDiagrama contexto;
    // The node keeps its own shared copy of the element, obtained with `conMarco` on its same
    // frame, since here there is only a reference. The inner lambda copies `id` for the same
    // reason, but takes `cargado` by reference to see the later change.
    contexto.construirParametro = [&cargado](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        auto elemento = std::static_pointer_cast<const ElementoParametro>(e.conMarco(e.marco()));
        const QString& id = e.id();
        return std::make_unique<CalculadoVivo>(elemento, [&cargado, id] {
            // The value depends on the length of the id, so it is the same on every run: two
            // letters give 18.25 + 7 = 25.25.
            const double v = 18.25 + static_cast<double>(id.size()) * 3.5;
            if (!cargado)
                return CalculadoVivo::Datos{std::nullopt, true, std::nullopt};
            return CalculadoVivo::Datos{QString::number(v, 'f', 1) + u" °C"_s, false, v};
        });
    };
    crear("deslizar", std::nullopt, contexto);
    const auto& elementos = visor->pantallaActual()->elementos();
    // Without a parameter on the first screen, the change from loading to loaded would leave no
    // trace in the captures.
    ASSERT_TRUE(std::any_of(elementos.begin(), elementos.end(),
                            [](const auto& e) { return e->clase() == TipoElemento::parametro; }));
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_VISOR");
    int paso = 0;
    QImage anterior;
    // Every step has to change something visible: each capture is compared with the previous one.
    // The 400 ms cover the 340 of the transition, so the screen is not caught halfway.
    const auto captura = [&] {
        reloj.avanzar(400ms);
        UtilWidgets::procesar(30);
        const QImage imagen = UtilWidgets::capturar(visor.get());
        EXPECT_NE(imagen, anterior) << "paso " << paso;
        anterior = imagen;
        if (!carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            imagen.save(carpeta + u"/visor_"_s + QString::number(++paso) + u".png"_s);
        }
    };
    captura();
    cargado = true;
    // The nodes do not watch `cargado`; this call makes the viewer ask for the values again.
    visor->valoresCambiados();
    // El botón crece con el puntero encima y encoge al pulsarlo.
    const QPoint boton = enVisor(*visor, QPointF(250, 160));
    const auto raton = [&](QEvent::Type tipo, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(tipo, boton, visor->lienzo()->mapToGlobal(boton), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(visor->lienzo(), &e);
    };
    raton(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    captura();
    raton(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    captura();
    // The release completes the press and leads to B; the click that follows, at the same point,
    // already falls on a button of B and leads to C.
    raton(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    captura();
    UtilWidgets::clic(visor->lienzo(), enVisor(*visor, QPointF(250, 160)));
    EXPECT_EQ(visor->historial(), h({"A", "B", "C"}));
    captura();
    // e^(150/200) is about 2.12, which is why more than 2 is expected at the end.
    visor->girarRueda(-150, QPointF(150, 80));
    captura();
    EXPECT_GT(visor->lienzo()->zoom(), 2.0);
}

} // namespace DiagramaVisorTestInterno

namespace DiagramaVisorTestAyuda {

// Una vista de gráfica que solo tiene ayuda en su mitad izquierda.
class NodoConAyuda final : public NodoDiagrama
{
public:
    // `local` is relative to the node itself, so the limit is half its own width. An empty text
    // means there is no help at that point.
    QString ayudaEn(QPointF local) const override
    {
        return local.x() < tamano().width() / 2 ? u"Periodo anterior: 12"_s : QString();
    }
};

} // namespace DiagramaVisorTestAyuda

// The frame goes from x = 200 to 1000, with its half at 600: 300 and 320 fall in the part with
// help, 900 in the part without it, and (100, 100) outside the element.
TEST(AyudaVisor, LaAyudaDeUnaVistaSaleConElPunteroQuietoYSeVaAlSalirDeElla)
{
    const std::string texto =
        R"({"version":1,"pantallaInicialId":"A","pantallas":[)" +
        ApoyoVisor::pantalla(
            "A", "Planta", 4294967295u,
            R"({"id":"g","tipo":"grafica","marco":{"x":200,"y":200,"ancho":800,"alto":400},"forma":"circular"})") +
        "]}";
    DiagramaVisor::Parametros p;
    p.diagrama = *Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    p.contexto.construirGrafica = [](const ElementoDiagrama&) -> std::unique_ptr<NodoDiagrama> {
        return std::make_unique<DiagramaVisorTestAyuda::NodoConAyuda>();
    };
    DiagramaVisor visor(std::move(p));
    UtilWidgets::mostrar(&visor, QSize(800, 450));
    QWidget* lienzo = visor.lienzo();
    // `enVisor` gives coordinates of the viewer; the canvas expects its own, so its position is
    // subtracted.
    const auto enLienzo = [&](QPointF punto) { return ApoyoVisor::enVisor(visor, punto) - lienzo->pos(); };
    // Sends the help event directly instead of leaving the pointer still until Qt produces it by
    // itself.
    const auto quieto = [&](QPointF punto) {
        const QPoint l = enLienzo(punto);
        QHelpEvent e(QEvent::ToolTip, l, lienzo->mapToGlobal(l));
        QCoreApplication::sendEvent(lienzo, &e);
    };
    const auto mover = [&](QPointF punto) {
        const QPointF l = enLienzo(punto);
        QMouseEvent e(QEvent::MouseMove, l, lienzo->mapToGlobal(l), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(lienzo, &e);
    };
    quieto(QPointF(300, 400));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"Periodo anterior: 12"_s);
    // Moverse dentro de lo que la dio la deja; salir de ello la quita.
    mover(QPointF(320, 420));
    EXPECT_TRUE(QToolTip::isVisible());
    mover(QPointF(900, 400));
    UtilWidgets::procesar(400); // QToolTip se oculta con su propio retraso
    EXPECT_FALSE(QToolTip::isVisible());
    // Quieto donde la vista no tiene ayuda, o fuera de ella, no sale nada.
    quieto(QPointF(900, 400));
    EXPECT_FALSE(QToolTip::isVisible());
    quieto(QPointF(100, 100));
    EXPECT_FALSE(QToolTip::isVisible());
    // Al salir el puntero del lienzo se va.
    quieto(QPointF(300, 400));
    ASSERT_TRUE(QToolTip::isVisible());
    QEvent fuera(QEvent::Leave);
    QCoreApplication::sendEvent(lienzo, &fuera);
    UtilWidgets::procesar(400);
    EXPECT_FALSE(QToolTip::isVisible());
}

namespace DiagramaVisorTestAyuda {

// Depth-first search: the node itself, then each child with its whole branch, and null if there is
// no chart. The pointer returned still belongs to the tree.
GraficaDiagramaNodo* grafica(NodoDiagrama& n)
{
    if (auto* g = dynamic_cast<GraficaDiagramaNodo*>(&n))
        return g;
    for (const auto& h : n.hijos())
        if (auto* g = grafica(*h))
            return g;
    return nullptr;
}

} // namespace DiagramaVisorTestAyuda

TEST(AyudaVisor, EnElVisorLaBurbujaDeLaLecturaDesenfocaLaPantallaDeDetras)
{
    RelojFalso reloj;
    ValoresMuestra valores;
    MuestraDiagrama::fijarValores(valores, 0);
    DiagramaVisor::Parametros p;
    p.diagrama = MuestraDiagrama::documento();
    p.contexto = MuestraDiagrama::contexto(valores);
    // Las gráficas, vivas, con un valor fijo por parámetro.
    p.contexto.construirGrafica = [](const ElementoDiagrama& e) -> std::unique_ptr<NodoDiagrama> {
        auto g = std::dynamic_pointer_cast<const ElementoGrafica>(e.conMarco(e.marco()));
        GraficaDiagramaViva::Entradas entradas;
        entradas.elemento = g;
        // Each parameter gets its own constant value, 10 times its id (number 3 gives 30), so the
        // lines do not overlap and the reading does not change between captures.
        entradas.valor = [](const ReferenciaParametro& r) {
            return 10.0 * static_cast<double>(r.parametroId());
        };
        return std::make_unique<GraficaDiagramaNodo>(
            g, std::make_unique<GraficaDiagramaViva>(std::move(entradas)), true);
    };
    DiagramaVisor visor(std::move(p), nullptr, &reloj);
    UtilWidgets::mostrar(&visor, QSize(1600, 900));
    reloj.avanzar(400ms);
    UtilWidgets::procesar(30);
    NodoDiagrama* elemento = visor.lienzo()->escena().nodo(u"gr0"_s);
    ASSERT_TRUE(elemento);
    GraficaDiagramaNodo* nodo = DiagramaVisorTestAyuda::grafica(*elemento);
    ASSERT_TRUE(nodo);
    // Su primer punto vivo.
    ContextoDiagrama vivo;
    vivo.datosVivos = true;
    vivo.interactivo = true;
    // The chart needs a live point before it can give a reading; the time comes from the simulated
    // clock, the same one the viewer uses.
    nodo->actualizar(vivo, reloj.monotonoMs().count());
    // El puntero sobre el final de las líneas: sale la burbuja de la lectura.
    const QRectF trazado = nodo->disposicion().trazado;
    // `trazado` is relative to the element, so its top left corner is added to get diagram
    // coordinates. The 6 to the left of the right edge keep the point inside the plot, next to the
    // latest data.
    const QPointF enPantalla =
        elemento->rect().topLeft() + QPointF(trazado.right() - 6, trazado.center().y());
    const QPoint punto = ApoyoVisor::enVisor(visor, enPantalla) - visor.lienzo()->pos();
    QMouseEvent mover(QEvent::MouseMove, QPointF(punto), visor.lienzo()->mapToGlobal(QPointF(punto)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(visor.lienzo(), &mover);
    // Without a reading there would be no bubble, and the count of blurs below would prove
    // nothing.
    ASSERT_FALSE(nodo->modelo().lectura.isEmpty());
    // Four steps of 100 ms instead of one of 400, with events processed in each, let the bubble
    // repaint as it appears.
    for (int i = 0; i < 4; ++i) {
        reloj.avanzar(100ms);
        UtilWidgets::procesar(20);
    }
    const QImage imagen = UtilWidgets::capturar(&visor);
    // La burbuja tomó lo de detrás de la capa de fondo del visor y lo desenfocó; quieta, ya no más.
    const int hechos = nodo->cristal().hechos();
    EXPECT_GT(hechos, 0);
    reloj.avanzar(100ms);
    UtilWidgets::procesar(20);
    UtilWidgets::capturar(&visor);
    EXPECT_EQ(nodo->cristal().hechos(), hechos);
    if (const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_VISOR"); !carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        imagen.save(carpeta + u"/lectura_cristal.png"_s);
        // The element's box in widget pixels, with 60 more on each side so that the part of the
        // bubble that sticks out is in the picture too; it is saved at double size.
        const QRect caja = QRectF(QPointF(ApoyoVisor::enVisor(visor, elemento->rect().topLeft())),
                                  QPointF(ApoyoVisor::enVisor(visor, elemento->rect().bottomRight())))
                               .toAlignedRect()
                               .adjusted(-60, -60, 60, 60);
        imagen.copy(caja).scaled(caja.size() * 2).save(carpeta + u"/lectura_cristal_cerca.png"_s);
    }
}
