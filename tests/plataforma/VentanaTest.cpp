/*
 * Checks how GestorVentana drives a plain QWidget: size, title and state changes show on the
 * widget, and closing is held back while registered jobs are running. A refused close() starts the
 * wait, and the window goes away later, when the jobs finish or the limit of 2 s is reached. The
 * closing tests finish jobs by hand through Suceso objects and move time with RelojFalso.
 */
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Plataforma/Toolkit/Suceso.h"
#include "Plataforma/Ventana/GestorVentana.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <QCoroTask>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace VentanaTest {

// Trabajo de cierre que acaba cuando se cumple su aviso (o nunca).
QCoro::Task<> esperarAviso(Suceso<bool> aviso, int* terminados)
{
    // The event was received by value, so the suspended coroutine keeps its own copy. The counter
    // is a bare pointer and has to outlive the coroutine, which may resume after the window has
    // closed.
    co_await aviso;
    ++*terminados;
}

} // namespace VentanaTest

using namespace VentanaTest;

TEST(GestorVentana, TamanoTituloYEstados)
{
    QWidget ventana;
    GestorVentana gestor(&ventana);
    QCoro::waitFor(gestor.esperarLista());
    gestor.setTamano({900, 700});
    gestor.setTitulo(u"Velmora Technology"_s);
    gestor.centrar();
    gestor.mostrar();
    gestor.enfocar();
    EXPECT_EQ(ventana.size(), QSize(900, 700));
    EXPECT_EQ(ventana.windowTitle(), u"Velmora Technology"_s);
    EXPECT_TRUE(ventana.isVisible());
    gestor.maximizar();
    EXPECT_TRUE(gestor.maximizada());
    gestor.restaurar();
    EXPECT_FALSE(gestor.maximizada());
    // Full screen is set on the widget itself, so the manager has to leave a state it did not set.
    ventana.setWindowState(Qt::WindowFullScreen);
    gestor.salirPantallaCompleta();
    EXPECT_FALSE(gestor.pantallaCompleta());
}

TEST(GestorVentana, SinTrabajosLaVentanaSeCierraEnSeguida)
{
    RelojFalso reloj;
    QWidget ventana;
    GestorVentana gestor(&ventana);
    UtilWidgets::mostrar(&ventana, {300, 200});
    EXPECT_TRUE(ventana.close());
    EXPECT_FALSE(ventana.isVisible());
}

TEST(GestorVentana, ElCierreEsperaAlTrabajoHastaElLimite)
{
    RelojFalso reloj;
    QWidget ventana;
    GestorVentana gestor(&ventana);
    int terminados = 0;
    Suceso<bool> nunca;
    QObject dueno;
    // The lambda copies the event, and the copies share their state: fulfilling nunca further down
    // resumes the job waiting on its copy.
    gestor.alCerrar(&dueno, [nunca, &terminados] { return esperarAviso(nunca, &terminados); });
    UtilWidgets::mostrar(&ventana, {300, 200});
    int cerradas = 0;
    QObject::connect(&gestor, &GestorVentana::cerrada, [&] { ++cerradas; });

    EXPECT_FALSE(ventana.close());
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_TRUE(gestor.cerrando());
    // Otra petición mientras tanto no arranca otro cierre.
    EXPECT_FALSE(ventana.close());
    // These two steps pin the limit: still visible at 1999 ms, closed at 2000 ms.
    reloj.avanzar(1999ms);
    EXPECT_TRUE(ventana.isVisible());
    reloj.avanzar(1ms);
    UtilWidgets::procesar();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(cerradas, 1);
    EXPECT_EQ(terminados, 0);
    // El trabajo sigue su curso tras el límite: acaba si llega lo que esperaba, sin otro cierre.
    nunca.cumplir(true);
    UtilWidgets::procesar();
    EXPECT_EQ(terminados, 1);
    EXPECT_EQ(cerradas, 1);
}

TEST(GestorVentana, ElCierreSigueEnCuantoAcabanLosTrabajos)
{
    RelojFalso reloj;
    QWidget ventana;
    GestorVentana gestor(&ventana);
    int terminados = 0;
    Suceso<bool> primero, segundo;
    QObject dueno;
    gestor.alCerrar(&dueno, [primero, &terminados] { return esperarAviso(primero, &terminados); });
    gestor.alCerrar(&dueno, [segundo, &terminados] { return esperarAviso(segundo, &terminados); });
    UtilWidgets::mostrar(&ventana, {300, 200});
    ventana.close();
    reloj.avanzar(300ms);
    // One finished job of two is not enough. The second ends at 400 ms, far below 2 s, so it is
    // the jobs and not the limit that close the window.
    primero.cumplir(true);
    reloj.avanzar(100ms);
    EXPECT_TRUE(ventana.isVisible());
    segundo.cumplir(true);
    reloj.avanzar(1ms);
    UtilWidgets::procesar();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(terminados, 2);

    // Un trabajo cuyo dueño murió ya no cuenta.
    QWidget otra;
    GestorVentana gestorOtra(&otra);
    {
        // The owner dies with this block, before the close. Its job waits for an event that nobody
        // fulfils, so if it still counted, close() would return false.
        QObject efimero;
        gestorOtra.alCerrar(&efimero,
                            [primero, &terminados] { return esperarAviso(Suceso<bool>(), &terminados); });
    }
    UtilWidgets::mostrar(&otra, {300, 200});
    EXPECT_TRUE(otra.close());
}
