// Piezas de los asistentes: riel, cuerpo, barra inferior, tarjetas y aparición suave.

#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/ContenidoPasoAsistente.h"
#include "Kit/Asistente/CuerpoAsistente.h"
#include "Kit/Asistente/ProgresoCompactoAsistente.h"
#include "Kit/Asistente/RailAsistente.h"
#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Efectos/AparicionSuave.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace KitAsistenteTest {

std::vector<PasoAsistente> pasos(int n)
{
    std::vector<PasoAsistente> lista;
    // Titles count from 1 and indices from 0: step 0 is "Paso 1".
    for (int i = 0; i < n; ++i)
        lista.push_back({u"Paso %1"_s.arg(i + 1), u"Explicación del paso"_s, Iconos::carpeta});
    return lista;
}

} // namespace KitAsistenteTest

using namespace KitAsistenteTest;

TEST(RailAsistente, TextosDeLaCajaDeProgreso)
{
    EXPECT_EQ(RailAsistente::textoCompletos(0, 7), u"0 de 7 completos"_s);
    EXPECT_EQ(RailAsistente::textoCompletos(7, 7), u"7 de 7 completos"_s);
    EXPECT_EQ(RailAsistente::textoAvisos(1), u"1 aviso"_s);
    EXPECT_EQ(RailAsistente::textoAvisos(2), u"2 avisos"_s);
    // With no warnings there is no text at all, not "0 avisos", and avisosMostrados is empty too.
    EXPECT_FALSE(RailAsistente::textoAvisos(0).has_value());

    // Eight steps but a total of 7: the rail shows the total it is given and doesn't take it from
    // the length of the list.
    RailAsistente rail(pasos(8), 0, {}, {}, {}, 0, 7, 0);
    EXPECT_EQ(rail.completosMostrados(), u"0 de 7 completos"_s);
    EXPECT_DOUBLE_EQ(rail.fraccionMostrada(), 0.0);
    EXPECT_FALSE(rail.avisosMostrados().has_value());
}

TEST(RailAsistente, EstadoDeCadaPaso)
{
    // -1 is no step index, so a 3 at the end proves that the callback ran with the pressed step.
    int irA = -1;
    RailAsistente rail(
        pasos(4), 2, [](int p) { return p < 2; }, [](int p) { return p == 2 || p == 3; },
        [&](int p) { irA = p; }, 2, 3, 2);
    EXPECT_EQ(rail.estadoPaso(0), RailAsistente::EstadoPaso::Completo);
    // El paso en curso con error muestra la exclamación.
    EXPECT_EQ(rail.estadoPaso(2), RailAsistente::EstadoPaso::ConError);
    EXPECT_EQ(rail.estadoPaso(3), RailAsistente::EstadoPaso::ConError);
    EXPECT_EQ(rail.avisosMostrados(), u"2 avisos"_s);
    rail.pulsarPaso(3);
    EXPECT_EQ(irA, 3);
    // The empty functions mark no step as complete or with an error. Step 0 therefore drops from
    // Completo to Pendiente, and step 1 shows as Actual.
    rail.actualizar(1, {}, {}, 0, 3, 0);
    EXPECT_EQ(rail.estadoPaso(1), RailAsistente::EstadoPaso::Actual);
    EXPECT_EQ(rail.estadoPaso(0), RailAsistente::EstadoPaso::Pendiente);
    EXPECT_FALSE(rail.avisosMostrados().has_value());
}

TEST(CuerpoAsistente, RielDesde820)
{
    auto* rail = new RailAsistente(pasos(3), 0, {}, {}, {}, 0, 2, 0);
    auto* tira = new ProgresoCompactoAsistente(pasos(3), 0, {}, {});
    auto* contenido = new QLabel(u"contenido"_s);
    auto* barra =
        new BarraInferiorAsistente(true, {}, u"Paso 2"_s, {}, false, std::nullopt, Iconos::check, {}, false);
    CuerpoAsistente cuerpo(rail, tira, contenido, barra);
    // 820 is the first width with the rail, and 819 already shows the strip. The content starts to
    // the right of the rail in the first case and below the strip in the second.
    UtilWidgets::mostrar(&cuerpo, QSize(820, 600));
    EXPECT_TRUE(cuerpo.muestraRail());
    EXPECT_TRUE(rail->isVisible());
    EXPECT_FALSE(tira->isVisible());
    EXPECT_EQ(contenido->x(), rail->width());

    cuerpo.resize(819, 600);
    // Lets pending layout events run before visibility and positions are read.
    QApplication::processEvents();
    EXPECT_FALSE(cuerpo.muestraRail());
    EXPECT_FALSE(rail->isVisible());
    EXPECT_TRUE(tira->isVisible());
    EXPECT_EQ(contenido->y(), tira->height());
    // QRect::bottom() is the last row inside the rectangle, so a bar that touches the lower edge
    // of a 600 px body ends at 599.
    EXPECT_EQ(barra->geometry().bottom(), cuerpo.height() - 1);
}

TEST(ProgresoCompactoAsistente, PosicionYSegmentoActualMasAlto)
{
    int irA = -1;
    ProgresoCompactoAsistente tira(pasos(4), 1, {}, [&](int p) { irA = p; });
    UtilWidgets::mostrar(&tira, QSize(400, tira.sizeHint().height()));
    // The text counts from 1, while the current step, rectSegmento and the callback use indices
    // from 0: step 1 reads "2 / 4", and a click on segment 3 gives 3.
    EXPECT_EQ(tira.textoPosicion(), u"2 / 4"_s);
    EXPECT_DOUBLE_EQ(tira.rectSegmento(1).height(), 6);
    EXPECT_DOUBLE_EQ(tira.rectSegmento(0).height(), 4);
    UtilWidgets::clic(&tira, tira.rectSegmento(3).center().toPoint());
    EXPECT_EQ(irA, 3);
}

TEST(BarraInferiorAsistente, AtrasInvisibleEnElPrimerPasoSinPerderSuSitio)
{
    int atras = 0, siguiente = 0;
    BarraInferiorAsistente barra(
        true, [&] { ++atras; }, u"Ubicación"_s, [&] { ++siguiente; }, false, std::nullopt, Iconos::check, {},
        false);
    UtilWidgets::mostrar(&barra, QSize(700, 70));
    // Saved while the back button is invisible, to compare it once the button shows: if the hidden
    // button gave up its space, the next button would move between steps.
    const QRect sitioSiguiente = barra.botonSiguiente()->geometry();
    // Both ways in are tried, the method and a real click. On the first step neither may reach the
    // callback.
    barra.pulsarAtras();
    UtilWidgets::clic(barra.botonAtras());
    EXPECT_EQ(atras, 0);
    barra.pulsarSiguiente();
    EXPECT_EQ(siguiente, 1);

    // The first argument now says this is no longer the first step. The callbacks are not passed
    // again: those given to the constructor are still in use.
    barra.actualizar(false, u"Ubicación"_s, false, std::nullopt, false);
    QApplication::processEvents();
    EXPECT_EQ(barra.botonSiguiente()->geometry(), sitioSiguiente);
    UtilWidgets::clic(barra.botonAtras());
    EXPECT_EQ(atras, 1);
}

TEST(BarraInferiorAsistente, SinTextosSoloQuedaAtrasYGuardandoNoPulsa)
{
    int principal = 0;
    BarraInferiorAsistente barra(
        false, {}, std::nullopt, {}, false, std::nullopt, Iconos::check, [&] { ++principal; }, false);
    UtilWidgets::mostrar(&barra, QSize(700, 70));
    // A button without text is hidden, so with both texts empty only the back button remains.
    EXPECT_TRUE(barra.botonAtras()->isVisible());
    EXPECT_FALSE(barra.botonSiguiente()->isVisible());
    EXPECT_FALSE(barra.botonPrincipal()->isVisible());

    // The last argument is the saving state: the button stays visible but its click does nothing,
    // which prevents a second creation. When it returns to false, the same click counts.
    barra.actualizar(false, std::nullopt, false, u"Crear instalación"_s, true);
    QApplication::processEvents();
    ASSERT_TRUE(barra.botonPrincipal()->isVisible());
    UtilWidgets::clic(barra.botonPrincipal());
    EXPECT_EQ(principal, 0);
    barra.actualizar(false, std::nullopt, false, u"Crear instalación"_s, false);
    UtilWidgets::clic(barra.botonPrincipal());
    EXPECT_EQ(principal, 1);
}

TEST(TarjetaAsistente, MargenesDeLosHijos)
{
    TarjetaAsistente sinTitulo(std::nullopt, std::nullopt, std::nullopt, {}, {new QLabel(u"x"_s)});
    EXPECT_EQ(sinTitulo.margenesHijos(), QMargins(16, 16, 16, 16));
    TarjetaAsistente conTitulo(u"Datos"_s, Iconos::carpeta, 3, {}, {new QLabel(u"x"_s)});
    // Under a title the top margin falls from 16 to 8, and the other three sides don't change.
    EXPECT_EQ(conTitulo.margenesHijos(), QMargins(16, 8, 16, 16));
    // Margins given explicitly win even when they are all 0: QMargins() doesn't mean "use the
    // default ones".
    TarjetaAsistente ceros(u"Datos"_s, std::nullopt, std::nullopt, {}, {new QLabel(u"x"_s)}, QMargins());
    EXPECT_EQ(ceros.margenesHijos(), QMargins());
}

TEST(AparicionSuave, SoloEmpiezaTrasSuRetrasoYSiSigueViva)
{
    RelojFalso reloj;
    auto* viva = new AparicionSuave(new QLabel(u"a"_s), 300);
    QPointer<AparicionSuave> quitada = new AparicionSuave(new QLabel(u"b"_s), 300);
    reloj.avanzar(std::chrono::milliseconds(299));
    EXPECT_FALSE(viva->empezada());
    // Deleted 1 ms before its delay ends. The 2 ms that follow reach 301, past the 300 at which it
    // would have started, and its pending start must not touch the deleted widget.
    delete quitada;
    reloj.avanzar(std::chrono::milliseconds(2));
    EXPECT_TRUE(viva->empezada());
    reloj.avanzar(std::chrono::milliseconds(400));
    EXPECT_DOUBLE_EQ(viva->progreso(), 1.0);
    delete viva;
}

// Durante la entrada el hijo se pinta por el efecto; al acabar queda sin él y se ve como sin aparición.
TEST(AparicionSuave, AlAcabarSuHijoQuedaSinEfectoYSeVeComoSinAparicion)
{
    RelojFalso reloj;
    QWidget marco;
    auto* l = new QVBoxLayout(&marco);
    auto* etiqueta = new QLabel(u"Avisos de alarmas"_s);
    auto* aparicion = new AparicionSuave(etiqueta);
    l->addWidget(aparicion);
    auto* sola = new QLabel(u"Avisos de alarmas"_s);
    l->addWidget(sola);
    UtilWidgets::mostrar(&marco, QSize(300, 120));
    // A moment inside the entrance: the progress is strictly between 0 and 1 and the effect is
    // still set on the child.
    reloj.avanzar(std::chrono::milliseconds(190));
    EXPECT_NE(etiqueta->graphicsEffect(), nullptr);
    EXPECT_GT(aparicion->progreso(), 0.0);
    EXPECT_LT(aparicion->progreso(), 1.0);
    reloj.avanzar(std::chrono::milliseconds(400));
    EXPECT_DOUBLE_EQ(aparicion->progreso(), 1.0);
    EXPECT_EQ(etiqueta->graphicsEffect(), nullptr);
    // The images can only match if both labels have the same size, so a layout difference stops
    // the test here instead of looking like a painting error.
    ASSERT_EQ(sola->size(), etiqueta->size());
    EXPECT_TRUE(etiqueta->grab().toImage() == sola->grab().toImage());
}

TEST(AparicionSuave, CreceCuandoSuHijoPideMasSitio)
{
    QWidget marco;
    auto* l = new QVBoxLayout(&marco);
    auto* contenido = new QWidget;
    auto* col = new QVBoxLayout(contenido);
    col->addWidget(new QLabel(u"primera"_s));
    auto* aparicion = new AparicionSuave(contenido);
    l->addWidget(aparicion);
    // The stretch takes the spare height, so the widget starts at its natural size. Without it, it
    // would already fill the 500 px and could not be seen to grow.
    l->addStretch(1);
    UtilWidgets::mostrar(&marco, QSize(300, 500));
    const int antes = aparicion->height();
    // Filas que llegan con todo ya a la vista (como al refrescar un paso).
    for (int i = 0; i < 6; ++i)
        col->addWidget(new QLabel(u"fila %1"_s.arg(i)));
    // The new rows change the size hint of the content, and the outer layout only learns of it
    // when events are processed.
    UtilWidgets::procesar();
    EXPECT_GT(aparicion->height(), antes);
    EXPECT_GE(aparicion->height(), contenido->sizeHint().height());
    EXPECT_EQ(contenido->geometry(), aparicion->rect());
}

TEST(TarjetaAsistente, ElContadorApareceYSeVaDespues)
{
    TarjetaAsistente tarjeta(u"Usuarios con acceso"_s, std::nullopt, std::nullopt, {}, {new QLabel(u"x"_s)});
    UtilWidgets::mostrar(&tarjeta, QSize(400, 120));
    // Found by object name, so a change of that name breaks the test. The counter exists from the
    // start, hidden, even when the card is built without a number.
    auto* contador = tarjeta.findChild<QWidget*>(u"contadorTarjeta"_s);
    ASSERT_NE(contador, nullptr);
    EXPECT_FALSE(contador->isVisible());
    tarjeta.setContador(2);
    EXPECT_TRUE(contador->isVisible());
    tarjeta.setContador(std::nullopt);
    EXPECT_FALSE(contador->isVisible());
    // El título, a su ancho natural.
    auto* titulo = tarjeta.findChild<QWidget*>(u"tituloTarjeta"_s);
    ASSERT_NE(titulo, nullptr);
    EXPECT_GE(titulo->width(), titulo->sizeHint().width());
}

TEST(ContenidoPasoAsistente, CambiarDePasoHaceLaTransicion)
{
    RelojFalso reloj;
    ContenidoPasoAsistente contenido(0, 1, {new QLabel(u"uno"_s)});
    UtilWidgets::mostrar(&contenido, QSize(500, 400));
    // New children under the same step 0 are swapped without animation. It is the change of step,
    // from 0 to 1, that starts the transition.
    contenido.actualizar(0, 1, {new QLabel(u"uno bis"_s)});
    EXPECT_FALSE(contenido.enTransicion());
    contenido.actualizar(1, 1, {new QLabel(u"dos"_s)});
    EXPECT_TRUE(contenido.enTransicion());
    // By 360 ms the transition has ended, and paso() gives the new step.
    reloj.avanzar(std::chrono::milliseconds(360));
    EXPECT_FALSE(contenido.enTransicion());
    EXPECT_EQ(contenido.paso().toInt(), 1);
}
