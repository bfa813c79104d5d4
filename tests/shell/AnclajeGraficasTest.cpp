// Gráficas ancladas al pie del menú: de quién es cada gráfica al sacarla, al cerrarla y al salir.

#include "RelojFalso.h"

#include "Main/Navegacion/AnclajeGraficas.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

using namespace std::chrono_literals;

// Follows a chart pinned at the foot of the menu through its ways out: taken out and reopened by
// the scanner, closed, or dropped on release. Advancing the fake clock by 0 ms runs the work that
// AnclajeGraficas puts off until after the current frame, so checks before and after that call see
// different states. QPointer separates a chart that is marked as discarded but still exists from
// one already destroyed.
TEST(AnclajeGraficas, UnaGraficaSacadaVuelveAlEscanerYSeOlvidaCuandoLaToma)
{
    RelojFalso reloj;
    ModbusScannerController escaner;
    AnclajeGraficas anclaje(&escaner);
    int readopciones = 0;
    QObject::connect(&anclaje, &AnclajeGraficas::readopcionCambiada, [&] { ++readopciones; });
    QPointer<GraficaMapeadoController> grafica =
        new GraficaMapeadoController(QStringLiteral("/dev/ttyUSB0"), 9600, Paridad::ninguna, 300, 3);
    anclaje.anclar(7, grafica);
    EXPECT_TRUE(grafica->adoptada());
    ASSERT_EQ(anclaje.ancladas().size(), 1u);

    // Sin tarjeta a la vista se saca en el acto y queda esperando al escáner.
    anclaje.desanclar(7);
    EXPECT_TRUE(anclaje.ancladas().empty());
    ASSERT_TRUE(anclaje.readopcion().has_value());
    EXPECT_EQ(anclaje.readopcion()->first, grafica.data());
    EXPECT_EQ(anclaje.readopcion()->second, 7);
    EXPECT_EQ(readopciones, 1);
    // Taking a chart out must not discard it, because the scanner still has to reopen this same
    // object.
    EXPECT_FALSE(grafica->desechada());

    // La pestaña del escáner la reabre y avisa; se olvida tras el fotograma en curso.
    ModbusScannerScreen pestana(&escaner, {}, &anclaje.ancladas(), anclaje.readopcion(),
                                [&](int id) { anclaje.readopcionConsumida(id); });
    EXPECT_TRUE(escaner.tieneVentanaGrafica(7));
    // The screen's constructor has already run the callback with id 7, yet the entry stays and the
    // count is still 1 until the clock moves.
    EXPECT_TRUE(anclaje.readopcion().has_value());
    reloj.avanzar(0ms);
    EXPECT_FALSE(anclaje.readopcion().has_value());
    EXPECT_EQ(readopciones, 2);

    // Ya es del escáner: liberar el pie no la toca.
    anclaje.liberar();
    // Stops the test here if the chart is gone, since the next line dereferences it.
    ASSERT_FALSE(grafica.isNull());
    EXPECT_FALSE(grafica->desechada());
}

TEST(AnclajeGraficas, CerrarUnaGraficaLaDesechaYRehaceElPieTrasElFotograma)
{
    RelojFalso reloj;
    ModbusScannerController escaner;
    AnclajeGraficas anclaje(&escaner);
    int pies = 0;
    QObject::connect(&anclaje, &AnclajeGraficas::ancladasCambiadas, [&] { ++pies; });
    QPointer<GraficaMapeadoController> grafica =
        new GraficaMapeadoController(QStringLiteral("/dev/ttyUSB0"), 9600, Paridad::ninguna, 300, 4);
    anclaje.anclar(1, grafica);
    EXPECT_EQ(pies, 1);
    anclaje.eliminar(1);
    EXPECT_TRUE(anclaje.ancladas().empty());
    EXPECT_FALSE(anclaje.readopcion().has_value());
    ASSERT_FALSE(grafica.isNull());
    EXPECT_TRUE(grafica->desechada());
    // The list is already empty, but the signal is put off: the count stays at the 1 from anclar
    // and reaches 2 once the clock advances.
    EXPECT_EQ(pies, 1);
    reloj.avanzar(0ms);
    EXPECT_EQ(pies, 2);
    // No event loop runs here, so a deletion posted with deleteLater has to be delivered by hand;
    // nullptr means for every receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(grafica.isNull());
}

TEST(AnclajeGraficas, AlLiberarSeDesechanLasAncladasYLaSacadaQueNadieTomo)
{
    RelojFalso reloj;
    ModbusScannerController escaner;
    AnclajeGraficas anclaje(&escaner);
    QPointer<GraficaMapeadoController> anclada =
        new GraficaMapeadoController(QStringLiteral("/dev/ttyUSB0"), 9600, Paridad::ninguna, 300, 1);
    QPointer<GraficaMapeadoController> sacada =
        new GraficaMapeadoController(QStringLiteral("/dev/ttyUSB0"), 9600, Paridad::ninguna, 300, 2);
    anclaje.anclar(1, anclada);
    anclaje.anclar(2, sacada);
    anclaje.desanclar(2);
    // Chart 2 is now held as the pending readoption and chart 1 as pinned, so liberar has two
    // places to empty.
    ASSERT_TRUE(anclaje.readopcion().has_value());
    anclaje.liberar();
    // Both are destroyed inside liberar itself, with no clock advance or event delivery, unlike
    // the deferred path of eliminar.
    EXPECT_TRUE(anclada.isNull());
    EXPECT_TRUE(sacada.isNull());
    EXPECT_TRUE(anclaje.ancladas().empty());
    EXPECT_FALSE(anclaje.readopcion().has_value());
}
