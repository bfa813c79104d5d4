// Las animaciones del panel sobre un controlador de verdad, en el reloj falso: los valores de partida de
// cada tarjeta, el rebote que se oculta y se conserva, los nombres de la salida, los pasos del retraso y sus
// textos, la intensidad y el color del bucle según su tipo, tres elementos con una entrada en un paso, los
// pasos de deshacer de un arrastre, y la muestra: qué la repite, cuánto dura y cuándo vuelve al reposo.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "RelojFalso.h"

#include "Editor/Color/SelectorColor.h"
#include "Editor/Propiedades/AnimacionesPropiedades.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionRelleno.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Efectos/CurvaEntrada.h"
#include "Kit/Efectos/CurvaSalida.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;
using namespace std::chrono_literals;

namespace AnimacionesPropiedadesTestInterno {

// Three elements on one screen, listed in the order A, B, F. The multiple selection test relies on
// A coming first, since it looks for the card under A's key.
Diagrama muestra()
{
    return leer(documento(pantalla(
        "p1", "Sala", texto("A", 10, 10) + "," + texto("B", 200, 10) + "," + forma("F", 400, 10, 80, 80))));
}

// El índice de la opción de un tipo en los desplegables (la primera es "Ninguna").
int opcion(TipoAnimacion t)
{
    // The position in the list is shifted by one, so the type at position 0 is option 1. A type
    // missing from the list gives -1 + 1 = 0, which would pick "Ninguna" without any error.
    return static_cast<int>(Animaciones::tipos().indexOf(t)) + 1;
}
int opcion(TipoAnimContinua t)
{
    return static_cast<int>(Animaciones::tiposBucle().indexOf(t)) + 1;
}

// Drives a real panel and a real controller under a fake clock. The usual path is to prepare the
// element, call `abrir`, act on a card found by its key, and then read the result both from the
// controller and from the card.
class AnimacionesPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    AnimacionesPanel() : c(muestra()) {}
    void TearDown() override
    {
        // The panel works on a pointer to `c`, so it is destroyed while the controller is still
        // alive. Objects left to deleteLater need the explicit DeferredDelete pass, because no
        // event loop runs after the test to collect them.
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void abrir(const QStringList& ids)
    {
        // The panel is built and shown before anything is selected, so the cards appear in
        // response to a selection change. The final `procesar` lets that change reach the rows
        // before a test looks for them.
        panel = std::make_unique<PanelPropiedades>(&c);
        UtilWidgets::mostrar(panel.get(), QSize(360, 2400));
        if (ids.size() == 1)
            c.seleccionar(ids.first());
        else
            c.seleccionarVarios(ids);
        UtilWidgets::procesar();
    }
    // Gives null both when the key does not exist and when the row is of another class. The cards
    // are looked up again on each call, so a test does not hold on to a row that the panel may
    // have replaced.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    TarjetaAnimacion* entrada(const QString& id = u"A"_s)
    {
        return fila<TarjetaAnimacion>(u"anim_"_s + id + u"_entrada"_s);
    }
    TarjetaAnimacion* salida(const QString& id = u"A"_s)
    {
        return fila<TarjetaAnimacion>(u"anim_"_s + id + u"_salida"_s);
    }
    TarjetaBucle* bucle(const QString& id = u"A"_s)
    {
        return fila<TarjetaBucle>(u"anim_"_s + id + u"_bucle"_s);
    }
    // Read from the current screen on each call: edits hand the controller a new element, so a
    // pointer kept from before an edit would still show the old values.
    PunteroElemento elemento(const QString& id = u"A"_s) { return buscar(c.pantalla(), id); }
    void poner(const QString& id, std::optional<AnimacionElemento> entrada,
               std::optional<AnimacionElemento> salida = std::nullopt)
    {
        // Both flags are true, so entrance and exit are set together. Leaving out `salida`
        // therefore passes "no exit" rather than keeping the one the element had.
        Edicion::actualizarElemento(
            c, id, [&](const PunteroElemento& e) { return e->conAnimaciones(true, true, entrada, salida); });
        UtilWidgets::procesar();
    }
    // Un movimiento de la barra tal como lo comunica al arrastrarla.
    static void mover(DeslizadorAnimacion* d, double v)
    {
        // A fatal assertion only leaves this function: the test that called it carries on after
        // the failure is recorded.
        ASSERT_TRUE(d);
        // Calls the bar's callback directly, with no mouse involved, so the raw value arrives
        // unrounded and the card has to do the rounding.
        d->barra()->alMover(v);
        UtilWidgets::procesar();
    }

    // Declared before the controller and the panel so that it is built first and destroyed last.
    // Undo grouping and the previews both depend on the time, which moves only when a test calls
    // `avanzar`.
    RelojFalso reloj{QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC)};
    EditorDiagramaController c;
    std::unique_ptr<PanelPropiedades> panel;
};

TEST_F(AnimacionesPanel, ElegirUnTipoSinAnimacionPoneLosValoresDePartida)
{
    abrir({u"A"_s});
    // The three cards exist even without any animation; what is missing until a type is chosen is
    // the preview.
    ASSERT_TRUE(entrada() && salida() && bucle());
    EXPECT_FALSE(entrada()->muestra());
    EXPECT_EQ(entrada()->tipo()->textoMostrado(), u"Ninguna"_s);

    entrada()->tipo()->elegir(opcion(TipoAnimacion::arriba));
    UtilWidgets::procesar();
    EXPECT_EQ(elemento()->animEntrada(),
              AnimacionElemento(TipoAnimacion::arriba, VelocidadAnimacion::normal, 0, 0));
    // Entrance and exit are stored separately: choosing one must not create the other.
    EXPECT_FALSE(elemento()->animSalida());
    ASSERT_TRUE(entrada()->muestra());
    EXPECT_EQ(entrada()->tipo()->textoMostrado(), u"Desde arriba"_s);
    EXPECT_EQ(entrada()->rebote()->texto(), u"No"_s);
    EXPECT_EQ(entrada()->retraso()->texto(), u"No"_s);

    salida()->tipo()->elegir(opcion(TipoAnimacion::zoom));
    UtilWidgets::procesar();
    EXPECT_EQ(elemento()->animSalida(),
              AnimacionElemento(TipoAnimacion::zoom, VelocidadAnimacion::normal, 0, 0));

    bucle()->tipo()->elegir(opcion(TipoAnimContinua::flotar));
    UtilWidgets::procesar();
    EXPECT_EQ(elemento()->animContinua(),
              AnimacionContinua(TipoAnimContinua::flotar, VelocidadAnimacion::normal, 0.5, 0, std::nullopt));
    EXPECT_EQ(bucle()->intensidad()->texto(), u"50%"_s);
    EXPECT_EQ(bucle()->desfase()->texto(), u"No"_s);

    // Otro tipo conserva lo demás; "Ninguna" la quita.
    Edicion::actualizarElemento(c, u"A"_s, [](const PunteroElemento& e) {
        // With true and false only the entrance is replaced. The zoom exit chosen earlier has to
        // survive this edit, and the last checks of the test count on it.
        return e->conAnimaciones(
            true, false,
            e->animEntrada()->copyWith({.velocidad = VelocidadAnimacion::lenta, .retrasoMs = 400}));
    });
    UtilWidgets::procesar();
    entrada()->tipo()->elegir(opcion(TipoAnimacion::izquierda));
    UtilWidgets::procesar();
    // Only the type changes: the slow speed and the 400 ms set just above are still there, instead
    // of going back to the starting values.
    EXPECT_EQ(elemento()->animEntrada(),
              AnimacionElemento(TipoAnimacion::izquierda, VelocidadAnimacion::lenta, 0, 400));
    entrada()->tipo()->elegir(0);
    bucle()->tipo()->elegir(0);
    UtilWidgets::procesar();
    EXPECT_FALSE(elemento()->animEntrada());
    EXPECT_FALSE(elemento()->animContinua());
    EXPECT_TRUE(elemento()->animSalida());
    EXPECT_FALSE(entrada()->muestra());
}

TEST_F(AnimacionesPanel, ElReboteSeOcultaEnLosTiposQueNoRebotanYSeConserva)
{
    poner(u"A"_s, AnimacionElemento(TipoAnimacion::arriba, VelocidadAnimacion::normal, 0.35, 0),
          AnimacionElemento(TipoAnimacion::abajo, VelocidadAnimacion::normal, 0, 0));
    abrir({u"A"_s});
    ASSERT_TRUE(entrada()->rebote());
    EXPECT_EQ(entrada()->rebote()->etiqueta(), u"Rebote"_s);
    EXPECT_EQ(entrada()->rebote()->texto(), u"35%"_s);
    EXPECT_EQ(salida()->rebote()->etiqueta(), u"Impulso"_s);
    EXPECT_EQ(salida()->rebote()->texto(), u"No"_s);

    // For these types the row disappears but the element still stores 0.35; `reboteEfectivo` is
    // what turns it into 0 for playback. Erasing the stored value here would lose it when going
    // back to zoom.
    for (TipoAnimacion t : {TipoAnimacion::fundido, TipoAnimacion::revelar}) {
        entrada()->tipo()->elegir(opcion(t));
        UtilWidgets::procesar();
        EXPECT_FALSE(entrada()->rebote()) << etiquetaEntrada(t).toStdString();
        EXPECT_TRUE(entrada()->retraso());
        EXPECT_EQ(elemento()->animEntrada()->rebote(), 0.35);
        EXPECT_EQ(elemento()->animEntrada()->reboteEfectivo(), 0);
    }
    // De vuelta a un tipo que rebota, el guardado vuelve a verse.
    entrada()->tipo()->elegir(opcion(TipoAnimacion::zoom));
    UtilWidgets::procesar();
    ASSERT_TRUE(entrada()->rebote());
    EXPECT_EQ(entrada()->rebote()->texto(), u"35%"_s);

    // Un movimiento guarda el porcentaje redondeado, con su clave de la tarjeta.
    mover(salida()->rebote(), 62.4);
    // 62.4 is rounded to 62 and stored as the fraction 0.62.
    EXPECT_EQ(elemento()->animSalida()->rebote(), 0.62);
    EXPECT_EQ(salida()->rebote()->texto(), u"62%"_s);
}

TEST_F(AnimacionesPanel, LaSalidaNombraSusTiposComoSalidas)
{
    abrir({u"A"_s});
    // Collects the labels in list order, so the comparisons below also pin the order, with
    // "Ninguna" at index 0 as `opcion` assumes.
    const auto etiquetas = [](DesplegableEditor* d) {
        QStringList l;
        for (const auto& o : d->opciones())
            l.append(o.etiqueta);
        return l;
    };
    EXPECT_EQ(
        etiquetas(entrada()->tipo()),
        (QStringList{u"Ninguna"_s, u"Fundido"_s, u"Desde arriba"_s, u"Desde abajo"_s, u"Desde la izquierda"_s,
                     u"Desde la derecha"_s, u"Zoom"_s, u"Girar"_s, u"Voltear"_s, u"Revelar"_s}));
    EXPECT_EQ(
        etiquetas(salida()->tipo()),
        (QStringList{u"Ninguna"_s, u"Fundido"_s, u"Hacia arriba"_s, u"Hacia abajo"_s, u"Hacia la izquierda"_s,
                     u"Hacia la derecha"_s, u"Zoom"_s, u"Girar"_s, u"Voltear"_s, u"Ocultar barriendo"_s}));
    EXPECT_EQ(entrada()->titulo()->text(), u"Al entrar"_s);
    EXPECT_EQ(salida()->titulo()->text(), u"Al salir"_s);
}

// One position of the delay bar in milliseconds, the delay that must end up stored, and the text
// the row must show.
struct CasoRetraso
{
    double barra;
    int guardado;
    const char16_t* texto;
};

TEST_F(AnimacionesPanel, ElRetrasoVaEnPasosDe50msConSuTexto)
{
    poner(u"A"_s, AnimacionElemento(TipoAnimacion::fundido, VelocidadAnimacion::normal, 0, 0));
    abrir({u"A"_s});
    // Rounded to the nearest multiple of 50: 1180 / 50 = 23.6 goes to 24, so 1200; 24 / 50 = 0.48
    // goes to 0; 26 / 50 = 0.52 goes to 1, so 50. The text has one decimal, so 50 ms reads "0,1 s"
    // and 650 ms reads "0,7 s", while zero reads "No".
    const CasoRetraso casos[] = {{1180, 1200, u"1,2 s"},
                                 {24, 0, u"No"},
                                 {26, 50, u"0,1 s"},
                                 {2975, 3000, u"3,0 s"},
                                 {640, 650, u"0,7 s"}};
    for (const CasoRetraso& k : casos) {
        mover(entrada()->retraso(), k.barra);
        EXPECT_EQ(elemento()->animEntrada()->retrasoMs(), k.guardado) << k.barra;
        EXPECT_EQ(entrada()->retraso()->texto(), QString::fromUtf16(k.texto)) << k.barra;
    }
    // La barra acaba en 3000 ms y un retraso guardado mayor queda en su final.
    EXPECT_EQ(entrada()->retraso()->barra()->valorEn(1e6), 3000);
    // Set on the element and not through the bar, which cannot reach 5000. The text tells the
    // stored value while the thumb stays at the end of the track.
    poner(u"A"_s, AnimacionElemento(TipoAnimacion::fundido, VelocidadAnimacion::normal, 0, 5000));
    EXPECT_EQ(entrada()->retraso()->texto(), u"5,0 s"_s);
    // Converts the thumb's x back into a value; the tolerance absorbs the floating point error of
    // going from value to pixels and back.
    EXPECT_NEAR(entrada()->retraso()->barra()->valorEn(entrada()->retraso()->barra()->xPulgar()), 3000, 1e-6);
}

TEST_F(AnimacionesPanel, ElBucleOcultaLaIntensidadAlGirarYAnadeElColorAlResplandor)
{
    abrir({u"A"_s});
    bucle()->tipo()->elegir(opcion(TipoAnimContinua::girar));
    UtilWidgets::procesar();
    ASSERT_TRUE(bucle()->muestra());
    EXPECT_FALSE(bucle()->intensidad());
    EXPECT_TRUE(bucle()->desfase());
    EXPECT_FALSE(bucle()->color());

    bucle()->tipo()->elegir(opcion(TipoAnimContinua::resplandor));
    UtilWidgets::procesar();
    ASSERT_TRUE(bucle()->intensidad());
    ASSERT_TRUE(bucle()->color());
    // Sin color guardado se ve el acento.
    EXPECT_EQ(bucle()->color()->muestra()->color(), std::optional<QRgb>(0xFFBE2918));
    // The colour in the swatch is only a fallback for display: showing the row must not write it
    // into the element.
    EXPECT_FALSE(elemento()->animContinua()->color());

    bucle()->tipo()->elegir(opcion(TipoAnimContinua::latir));
    UtilWidgets::procesar();
    EXPECT_FALSE(bucle()->color());
    EXPECT_TRUE(bucle()->intensidad());
    mover(bucle()->intensidad(), 73.6);
    // 73.6 is rounded to 74 and stored as 0.74.
    EXPECT_EQ(elemento()->animContinua()->intensidad(), 0.74);
    EXPECT_EQ(bucle()->intensidad()->texto(), u"74%"_s);
    // La muestra del bucle corre con el efecto del visor.
    EXPECT_TRUE(bucle()->muestra()->efecto().corriendo());
    // Compared with the element as it is now, so the preview must have picked up the 0.74 from the
    // slider and not just the type.
    EXPECT_EQ(bucle()->muestra()->efecto().efecto(), elemento()->animContinua());
}

TEST_F(AnimacionesPanel, TresElementosRecibenLaMismaEntradaEnUnPaso)
{
    abrir({u"A"_s, u"B"_s, u"F"_s});
    // La sección muestra los valores del primero en orden de dibujo.
    TarjetaAnimacion* t = entrada(u"A"_s);
    ASSERT_TRUE(t);
    // Counted after opening, so that only the edit that follows can add to it.
    const auto pasos = c.pasosDeshacer();
    t->tipo()->elegir(opcion(TipoAnimacion::voltear));
    UtilWidgets::procesar();
    const AnimacionElemento esperada(TipoAnimacion::voltear, VelocidadAnimacion::normal, 0, 0);
    for (const QString& id : {u"A"_s, u"B"_s, u"F"_s})
        EXPECT_EQ(elemento(id)->animEntrada(), esperada) << id.toStdString();
    // Three elements change but the history grows by one, which is why a single `deshacer` below
    // clears the entrance from all of them.
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    c.deshacer();
    UtilWidgets::procesar();
    for (const QString& id : {u"A"_s, u"B"_s, u"F"_s})
        EXPECT_FALSE(elemento(id)->animEntrada()) << id.toStdString();
}

TEST_F(AnimacionesPanel, UnArrastreDelDesfaseEsUnPasoYTrasUnaPausaDos)
{
    // The loop is added before `pasos` is read, so this edit is not counted as part of the drag.
    Edicion::actualizarElemento(
        c, u"A"_s, [](const PunteroElemento& e) { return e->conAnimContinua(AnimacionContinua()); });
    abrir({u"A"_s});
    const auto pasos = c.pasosDeshacer();
    // The moves are 300 ms apart, well under the pause that splits a drag, so the four of them
    // merge into one step that ends at 40%, stored as 0.4.
    for (double v : {10.0, 20.0, 30.0, 40.0}) {
        reloj.avanzar(300ms);
        mover(bucle()->desfase(), v);
    }
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    EXPECT_EQ(elemento()->animContinua()->desfase(), 0.4);
    EXPECT_EQ(bucle()->desfase()->texto(), u"40%"_s);

    // Parado más de 1,2 s, el mismo arrastre sigue en otro paso.
    reloj.avanzar(1300ms);
    // The move to 50 comes 1300 + 200 = 1500 ms after the previous one and opens a new step; the
    // move to 60 comes only 200 ms later and joins it.
    for (double v : {50.0, 60.0}) {
        reloj.avanzar(200ms);
        mover(bucle()->desfase(), v);
    }
    EXPECT_EQ(c.pasosDeshacer(), pasos + 2);
    c.deshacer();
    // The first undo takes back 50 and 60 together and lands on 0.4, the end of the first step;
    // the second one returns to the 0 from before the drag.
    EXPECT_EQ(elemento()->animContinua()->desfase(), 0.4);
    c.deshacer();
    EXPECT_EQ(elemento()->animContinua()->desfase(), 0);
}

TEST_F(AnimacionesPanel, LaMuestraSeRepiteConElTipoLaVelocidadYElReboteNoConElRetraso)
{
    poner(u"A"_s, AnimacionElemento(TipoAnimacion::zoom, VelocidadAnimacion::normal, 0, 0));
    abrir({u"A"_s});
    MuestraAnimacion* m = entrada()->muestra();
    ASSERT_TRUE(m);
    // Opening the panel already plays the preview once, so the counts below start from 1.
    EXPECT_EQ(m->reproducciones(), 1);
    EXPECT_TRUE(m->reproduciendo());
    EXPECT_EQ(m->duracion(), 500ms);

    reloj.avanzar(200ms);
    // Done while the preview is still running, 200 ms into its 500. The same widget with the same
    // count shows that the delay neither rebuilds nor restarts it.
    mover(entrada()->retraso(), 800);
    EXPECT_EQ(entrada()->muestra(), m);
    EXPECT_EQ(m->reproducciones(), 1);

    // La velocidad la repite con la duración nueva, y la espera cuenta desde ahí.
    Segmentado* velocidad = entrada()->velocidad();
    ASSERT_TRUE(velocidad);
    // Option 2 is the third segment, the slow speed, as the next check confirms.
    UtilWidgets::clic(velocidad, velocidad->rectOpcion(2).center().toPoint());
    EXPECT_EQ(elemento()->animEntrada()->velocidad(), VelocidadAnimacion::lenta);
    EXPECT_EQ(m->reproducciones(), 2);
    EXPECT_EQ(m->duracion(), 900ms);
    // Times from the replay: at 800 ms the 900 ms preview is still running, at 950 it has finished
    // but holds its last frame, at 1700 it still holds it, and at 1850 it is at rest. Counting
    // from the first playback instead would bring these moments forward by 200 ms.
    reloj.avanzar(800ms);
    EXPECT_TRUE(m->reproduciendo());
    reloj.avanzar(150ms);
    EXPECT_FALSE(m->reproduciendo());
    EXPECT_FALSE(m->enReposo());
    reloj.avanzar(1700ms - 950ms);
    EXPECT_FALSE(m->enReposo());
    reloj.avanzar(150ms);
    EXPECT_TRUE(m->enReposo());

    mover(entrada()->rebote(), 40);
    EXPECT_EQ(m->reproducciones(), 3);
    entrada()->tipo()->elegir(opcion(TipoAnimacion::girar));
    UtilWidgets::procesar();
    // Still asked of `m`, taken at the start: changing the type replays the existing preview, it
    // does not create another one.
    EXPECT_EQ(m->reproducciones(), 4);
}

TEST_F(AnimacionesPanel, LaMuestraVuelveAlReposoTrasSuEspera)
{
    // The same type for both makes them travel the same path in opposite directions: the entrance
    // starts above its place and the exit ends there.
    poner(u"A"_s, AnimacionElemento(TipoAnimacion::arriba, VelocidadAnimacion::normal, 0, 0),
          AnimacionElemento(TipoAnimacion::arriba, VelocidadAnimacion::normal, 0, 0));
    abrir({u"A"_s});
    MuestraAnimacion* e = entrada()->muestra();
    MuestraAnimacion* s = salida()->muestra();
    ASSERT_TRUE(e && s);
    // Al empezar la entrada está fuera y la salida en su sitio.
    EXPECT_NEAR(e->progreso(), 0, 1e-9);
    EXPECT_NEAR(s->progreso(), 1, 1e-9);
    ASSERT_TRUE(e->aspecto());
    // Negative dy is upwards in Qt's coordinates, so the tile starts more than 50 px above its
    // place.
    EXPECT_LT(e->aspecto()->transformacion.dy(), -50);

    // Halfway through the 500 ms the entrance has covered more than half of its path, and the exit
    // has already left its place.
    reloj.avanzar(250ms);
    EXPECT_GT(e->progreso(), 0.5);
    EXPECT_LT(s->progreso(), 1);

    // Terminada, cada una se queda en su último fotograma: la entrada en su sitio, la salida ida.
    reloj.avanzar(300ms);
    EXPECT_FALSE(e->reproduciendo());
    EXPECT_NEAR(e->progreso(), 1, 1e-9);
    EXPECT_NEAR(s->progreso(), 0, 1e-9);
    ASSERT_TRUE(s->aspecto());
    EXPECT_LT(s->aspecto()->transformacion.dy(), -50);

    // 1400 ms desde que empezó, las dos en reposo: la ficha en su sitio.
    reloj.avanzar(800ms);
    // 250 + 300 + 800 = 1350 ms since the start, just before the return to rest; the next 100 ms
    // go past it.
    EXPECT_FALSE(s->enReposo());
    reloj.avanzar(100ms);
    EXPECT_TRUE(e->enReposo());
    EXPECT_TRUE(s->enReposo());
    EXPECT_EQ(s->progreso(), 1);
    // At rest there is no aspect at all, not one with a neutral transformation. That is how the
    // exit, which had ended out of sight, shows its tile again.
    EXPECT_FALSE(s->aspecto());

    // Un toque la repite.
    UtilWidgets::clic(s);
    EXPECT_EQ(s->reproducciones(), 2);
    EXPECT_TRUE(s->reproduciendo());
}

TEST_F(AnimacionesPanel, MoverElElementoNoRehaceNiRepiteLasTarjetas)
{
    poner(u"A"_s, AnimacionElemento(TipoAnimacion::zoom, VelocidadAnimacion::normal, 0.2, 0));
    Edicion::actualizarElemento(
        c, u"A"_s, [](const PunteroElemento& e) { return e->conAnimContinua(AnimacionContinua()); });
    abrir({u"A"_s});
    TarjetaAnimacion* t = entrada();
    MuestraAnimacion* m = t->muestra();
    ASSERT_TRUE(m);
    // The card pointer alone would not reveal rows rebuilt inside the card, so the number of rows
    // created so far is noted for both cards.
    const int creadosEntrada = t->cuerpo()->cuerpo()->creados();
    const int creadosBucle = bucle()->cuerpo()->cuerpo()->creados();
    // Un arrastre en el lienzo: el panel se pone al día en cada paso.
    c.iniciarGesto();
    // Five frames, x = 20, 30, 40, 50 and 60, with the panel processing each one as it would
    // during a real drag.
    for (int x = 20; x <= 60; x += 10) {
        c.aplicar(Edicion::cambiarMarco(c.estado(), u"A"_s, elemento()->marco().copyWith({.x = double(x)})),
                  std::nullopt, false);
        UtilWidgets::procesar();
    }
    EXPECT_EQ(entrada(), t);
    EXPECT_EQ(t->muestra(), m);
    EXPECT_EQ(m->reproducciones(), 1);
    EXPECT_EQ(t->cuerpo()->cuerpo()->creados(), creadosEntrada);
    EXPECT_EQ(bucle()->cuerpo()->cuerpo()->creados(), creadosBucle);
    // Y sigue comunicando sobre lo de ahora.
    mover(t->rebote(), 50);
    EXPECT_EQ(elemento()->animEntrada()->rebote(), 0.5);
    // The slider edit must start from the element as it is after the drag. A card that wrote back
    // the copy it had when it was opened would return x to 10.
    EXPECT_EQ(elemento()->marco().x(), 60);
}

TEST(ReglasAnimaciones, ElProgresoDeLaMuestraUsaElReboteEfectivo)
{
    // Fundido no rebota aunque lo guarde: la curva es la de sin rebote.
    const AnimacionElemento fundido(TipoAnimacion::fundido, VelocidadAnimacion::normal, 0.8, 0);
    // Same stored bounce of 0.8 as the fade, so any difference between the two curves comes from
    // the type alone.
    const AnimacionElemento zoom(TipoAnimacion::zoom, VelocidadAnimacion::normal, 0.8, 0);
    EXPECT_EQ(Animaciones::progresoMuestra(true, fundido, false, 0.4), CurvaEntrada(0)(0.4));
    EXPECT_EQ(Animaciones::progresoMuestra(true, zoom, false, 0.4), CurvaEntrada(0.8)(0.4));
    // The exit is the curve turned round: progress goes from 1 down to 0 while the curve rises
    // from 0 to 1.
    EXPECT_EQ(Animaciones::progresoMuestra(false, zoom, false, 0.4), 1 - CurvaSalida(0.8)(0.4));
    // With the third argument true the result is 1, the tile in its place, whatever the exit curve
    // gives at 0.4.
    EXPECT_EQ(Animaciones::progresoMuestra(false, zoom, true, 0.4), 1);
    // Con rebote la entrada se pasa de su sitio en algún momento.
    double mayor = 0;
    // Samples 101 points from 0 to 1 and keeps the highest, so the check does not depend on where
    // the curve overshoots.
    for (int i = 0; i <= 100; ++i)
        mayor = std::max(mayor, Animaciones::progresoMuestra(true, zoom, false, i / 100.0));
    EXPECT_GT(mayor, 1);
}

} // namespace AnimacionesPropiedadesTestInterno
