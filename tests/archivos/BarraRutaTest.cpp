// La barra de la ruta sin pantalla, contra el servidor local con un árbol pequeño y el reloj falso: la espera
// antes de pedir propuestas (y que una respuesta adelantada por otra más nueva se tira), Tab que completa,
// las flechas que eligen con vuelta, Escape dos veces, el temblor ante una ruta que no lleva a nada, la marca
// de copiada que dura 1,6 s y los anchos de la capa de propuestas.

#include "ApoyoBackend.h"
#include "RelojFalso.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/BarraRuta.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using ApoyoBackend::esperar;

namespace BarraRutaPrueba {

// Drives a BarraRuta inside a real window against the local test server, with a fake clock in
// charge of the bar's waits. SetUp builds a small tree (Clientes with Obra 12 and Obra 13, the
// first holding Esquemas and plano.pdf), and the bar's callback only records destinations in
// destinos. Tests type through escribir, move the clock, then poll with esperarQue, because server
// answers arrive in real time while the bar's delays run in simulated time. Both clocks therefore
// have to be served: reloj.avanzar for delays, the event loop for answers.
class Barra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "TRUNCATE public.archivos, public.carpetas, public.grupos CASCADE");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.barra@velmora.test", "Secreto-Barra1");
        const std::string id = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('cli', NULL, 'Clientes'), "
            "('o12', 'cli', 'Obra 12'), ('o13', 'cli', 'Obra 13'), ('esq', 'o12', 'Esquemas');"
            "INSERT INTO public.archivos (carpeta_id, nombre, safe_name, activo) VALUES "
            "('o12', 'plano.pdf', 'plano.pdf', true)");
        // Grants view without edit on every folder just inserted, so this has to follow the INSERT
        // above; folders added later by a test need their own row.
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) "
            "SELECT id, $1, true, false FROM public.carpetas RETURNING id",
            {id});
        almacen = std::make_unique<AlmacenArchivos>(tecnico.get());
        // Installed before the window and the bar exist, so that whatever they schedule lands on
        // the simulated clock.
        Reloj::usar(&reloj);
        ventana = std::make_unique<Navegador>();
        ventana->resize(900, 600);
        auto* pagina = new QWidget;
        barra = new BarraRuta(
            almacen.get(), {u"Clientes"_s, u"Obra 12"_s}, new QLabel(u"Clientes › Obra 12"_s),
            [this](DestinoRuta d) -> QCoro::Task<> {
                // Records the destination instead of opening anything; co_return is what makes
                // this lambda the coroutine its return type demands.
                destinos.append(d);
                co_return;
            },
            pagina);
        barra->setGeometry(20, 20, 500, BarraRuta::alto);
        ventana->empujar(pagina, Transicion::ninguna());
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void TearDown() override
    {
        // The window goes first, while the fake clock is still installed; barra points into it and
        // dangles from here on.
        ventana.reset();
        Reloj::usar(nullptr);
    }

    // Entra a editar, escribe `texto` en lugar de lo que hubiera y deja pasar la espera.
    void escribir(const QString& texto)
    {
        // Opens the editor only if it is closed, so a test can call this again mid-edit. It does
        // not move the clock: the caller does, through dejarPasarEspera or by hand. A failed
        // ASSERT here leaves only this helper, not the test.
        if (!barra->editando()) {
            barra->editar();
            ASSERT_TRUE(esperarQue([&] { return barra->campo()->hasFocus(); }));
        }
        barra->campo()->selectAll();
        QTest::keyClick(barra->campo(), Qt::Key_Backspace);
        QTest::keyClicks(barra->campo(), texto);
    }
    void dejarPasarEspera()
    {
        // Read before advancing, so a request launched inside avanzar still counts as new. Success
        // means the request was made, not answered, which is why callers then wait on sugerencias.
        const int antes = barra->numeroPeticion();
        reloj.avanzar(BarraRuta::espera);
        ASSERT_TRUE(esperarQue([&] { return barra->numeroPeticion() > antes; }));
    }
    QStringList rutas() const
    {
        QStringList r;
        for (const auto& s : barra->sugerencias())
            r << s.ruta;
        return r;
    }
    QStringList mensajes() const
    {
        QStringList r;
        for (QWidget* w : ventana->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 2)
                    r << l->text();
        return r;
    }

    // Members are destroyed in reverse order: the clock outlives the rest, and almacen goes before
    // the client whose raw pointer it was given.
    RelojFalso reloj;
    std::unique_ptr<ClienteBackend> tecnico;
    std::unique_ptr<AlmacenArchivos> almacen;
    std::unique_ptr<Navegador> ventana;
    BarraRuta* barra = nullptr;
    QList<DestinoRuta> destinos;
};

TEST_F(Barra, EsperaAntesDePedirYTiraLaRespuestaAdelantada)
{
    escribir(u"Clientes\\"_s);
    // Antes de la espera, nada pedido.
    reloj.avanzar(BarraRuta::espera - 10ms);
    // Real time, not simulated: it lets the event loop deliver a request that had been launched
    // too early.
    QTest::qWait(50);
    EXPECT_EQ(barra->numeroPeticion(), 0);
    EXPECT_TRUE(barra->sugerencias().isEmpty());
    // Otra tecla vuelve a empezar la espera.
    QTest::keyClicks(barra->campo(), u"o"_s);
    // Two stretches of espera minus 10 ms have now passed since the first text, yet the count
    // stays at 0 because the "o" restarted the wait. The next 20 ms cross the limit by 10 ms.
    reloj.avanzar(BarraRuta::espera - 10ms);
    QTest::qWait(50);
    EXPECT_EQ(barra->numeroPeticion(), 0);
    reloj.avanzar(20ms);
    ASSERT_TRUE(esperarQue([&] { return barra->sugerencias().size() == 2; }));
    EXPECT_EQ(barra->numeroPeticion(), 1);
    EXPECT_EQ(rutas(), (QStringList{u"Clientes\\Obra 12\\"_s, u"Clientes\\Obra 13\\"_s}));

    // Dos peticiones seguidas: la primera, que responde después de pedirse la segunda, se tira.
    barra->resolutor()->olvidar();
    // The text becomes "Clientes\obra 13" (request 2, one match) and, after Backspace,
    // "Clientes\obra 1" (request 3, two matches). If the answer to request 2 were applied last,
    // only Obra 13 would remain.
    QTest::keyClicks(barra->campo(), u"bra 13"_s);
    reloj.avanzar(BarraRuta::espera);
    QTest::keyClick(barra->campo(), Qt::Key_Backspace);
    reloj.avanzar(BarraRuta::espera);
    ASSERT_TRUE(esperarQue([&] { return barra->numeroPeticion() == 3 && barra->sugerencias().size() == 2; }));
    // Leaves real time for a late answer to arrive before checking that the list has not changed.
    QTest::qWait(100);
    EXPECT_EQ(rutas(), (QStringList{u"Clientes\\Obra 12\\"_s, u"Clientes\\Obra 13\\"_s}));
}

TEST_F(Barra, TabCompletaYLasFlechasEligenConVuelta)
{
    escribir(u"Clientes\\ob"_s);
    dejarPasarEspera();
    ASSERT_TRUE(esperarQue([&] { return barra->sugerencias().size() == 2; }));
    ASSERT_TRUE(barra->capa() && barra->capa()->isVisible());
    EXPECT_EQ(barra->seleccionada(), -1);
    // With two proposals the selection goes from -1 up to 1, down past the end to 0, up to 1 and
    // up again to 0.
    QTest::keyClick(barra->campo(), Qt::Key_Up);
    EXPECT_EQ(barra->seleccionada(), 1);
    QTest::keyClick(barra->campo(), Qt::Key_Down);
    EXPECT_EQ(barra->seleccionada(), 0);
    QTest::keyClick(barra->campo(), Qt::Key_Up);
    QTest::keyClick(barra->campo(), Qt::Key_Up);
    EXPECT_EQ(barra->seleccionada(), 0);
    // Tab sin nada elegido: la primera; y después, lo que hay dentro de ella.
    QTest::keyClick(barra->campo(), Qt::Key_Escape);
    // A space and its deletion leave the text as it was but count as typing, so the closed list is
    // requested again with nothing selected.
    QTest::keyClicks(barra->campo(), u" "_s);
    QTest::keyClick(barra->campo(), Qt::Key_Backspace);
    dejarPasarEspera();
    ASSERT_TRUE(esperarQue([&] { return barra->sugerencias().size() == 2; }));
    QTest::keyClick(barra->campo(), Qt::Key_Tab);
    EXPECT_EQ(barra->campo()->text(), u"Clientes\\Obra 12\\"_s);
    EXPECT_TRUE(barra->campo()->hasFocus());
    EXPECT_EQ(barra->campo()->cursorPosition(), barra->campo()->text().size());
    // Completing also starts the wait, with no further key, and the new list shows the inside of
    // Obra 12. Folders end in a backslash and files do not.
    dejarPasarEspera();
    ASSERT_TRUE(esperarQue([&] {
        return rutas() == QStringList{u"Clientes\\Obra 12\\Esquemas\\"_s, u"Clientes\\Obra 12\\plano.pdf"_s};
    }));
    // From -1, two steps down reach index 1, plano.pdf; the destination then carries both its
    // folder, o12, and a file id.
    QTest::keyClick(barra->campo(), Qt::Key_Down);
    QTest::keyClick(barra->campo(), Qt::Key_Down);
    QTest::keyClick(barra->campo(), Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return destinos.size() == 1; }));
    EXPECT_EQ(destinos[0].carpetaId, u"o12"_s);
    EXPECT_TRUE(destinos[0].archivoId);
    EXPECT_FALSE(barra->editando());
}

TEST_F(Barra, EscapeCierraLaListaYLuegoLaEdicion)
{
    escribir(u"Clientes\\"_s);
    dejarPasarEspera();
    ASSERT_TRUE(esperarQue([&] { return !barra->sugerencias().isEmpty(); }));
    QTest::keyClick(barra->campo(), Qt::Key_Escape);
    EXPECT_TRUE(barra->editando());
    EXPECT_TRUE(barra->sugerencias().isEmpty());
    // The first Escape hides the layer but keeps the object, and editing goes on; the second one
    // ends the editing.
    EXPECT_FALSE(barra->capa()->isVisible());
    QTest::keyClick(barra->campo(), Qt::Key_Escape);
    EXPECT_FALSE(barra->editando());
    EXPECT_TRUE(barra->reposo()->isVisibleTo(barra));
}

TEST_F(Barra, UnaRutaQueNoLlevaANadaTiemblaYLoDice)
{
    escribir(u"Clientes\\Nada"_s);
    // Return resolves the text at once, without the wait for proposals.
    QTest::keyClick(barra->campo(), Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return !barra->yendo() && !mensajes().isEmpty(); }));
    // Stops the clock partway through the shake, where the offset must differ from zero.
    reloj.avanzar(35ms);
    EXPECT_NE(barra->desplazamiento(), 0.0);
    EXPECT_TRUE(barra->editando());
    EXPECT_EQ(barra->campo()->text(), u"Clientes\\Nada"_s);
    EXPECT_TRUE(mensajes().contains(u"No se encuentra «Nada» en «Clientes»"_s));
    reloj.avanzar(BarraRuta::duracionTemblor + 10ms);
    ASSERT_TRUE(esperarQue([&] { return barra->desplazamiento() == 0.0; }));
    // La curva del temblor: cero al empezar y al acabar, 7 px de amplitud que se apaga.
    EXPECT_DOUBLE_EQ(BarraRuta::temblor(0.0), 0.0);
    EXPECT_NEAR(BarraRuta::temblor(1.0), 0.0, 1e-9);
    // One twelfth of the way through, the expected offset is 7 × 11/12, about 6.42 px: the
    // amplitude has already lost a twelfth.
    EXPECT_NEAR(BarraRuta::temblor(1.0 / 12.0), 7.0 * (11.0 / 12.0), 1e-9);
    EXPECT_TRUE(destinos.isEmpty());
}

TEST_F(Barra, LaMarcaDeCopiadaDuraUnSegundoYMedio)
{
    ASSERT_TRUE(barra->accion()->isVisible());
    EXPECT_EQ(barra->accion()->toolTip(), u"Copiar la ruta"_s);
    QTest::mouseClick(barra->accion(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), u"Clientes\\Obra 12"_s);
    EXPECT_TRUE(barra->copiada());
    EXPECT_EQ(barra->accion()->toolTip(), u"Copiada"_s);
    EXPECT_TRUE(mensajes().contains(u"Ruta copiada: Clientes\\Obra 12"_s));
    // Brackets the expiry: still marked 10 ms before copiadaDura, cleared 10 ms after it.
    reloj.avanzar(BarraRuta::copiadaDura - 10ms);
    EXPECT_TRUE(barra->copiada());
    reloj.avanzar(20ms);
    EXPECT_FALSE(barra->copiada());
    EXPECT_EQ(barra->accion()->toolTip(), u"Copiar la ruta"_s);
}

TEST_F(Barra, LaCapaSeCineAlContenidoEntreSusDosAnchos)
{
    // Each row is bar width, minimum and maximum. A 500 bar allows 360 to 500; a 200 bar allows
    // 200 to 240, wider than the bar itself; at 300 both limits coincide.
    for (const auto& [ancho, minimo, maximo] :
         std::vector<std::tuple<int, int, int>>{{500, 360, 500}, {200, 200, 240}, {300, 300, 300}}) {
        EXPECT_EQ(BarraRuta::anchoMinimoCapa(ancho), minimo) << ancho;
        EXPECT_EQ(BarraRuta::anchoMaximoCapa(ancho), maximo) << ancho;
    }
    escribir(u"Clientes\\"_s);
    dejarPasarEspera();
    ASSERT_TRUE(esperarQue([&] { return barra->capa() && barra->capa()->isVisible(); }));
    reloj.avanzar(200ms);
    // Nombres cortos: el mínimo (la barra mide 500).
    EXPECT_EQ(barra->capa()->width(), 360);
    const QPoint esquina = barra->capa()->mapTo(ventana.get(), QPoint(0, 0));
    // The layer hangs from the bar's left edge, 6 px below its height; both points are mapped to
    // the window so they can be compared.
    EXPECT_EQ(esquina, barra->mapTo(ventana.get(), QPoint(0, BarraRuta::alto + 6)));
    // Nombres largos: el máximo.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('larga', "
        "'cli', 'Una carpeta con un nombre larguísimo que de ningún modo cabe en la capa de propuestas')");
    // Without a permission row the technician would not be given the new folder. Any existing row
    // supplies the user id, since SetUp wrote them all for the same one.
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) "
        "SELECT 'larga', usuario_id, true, false FROM public.permisos_carpetas LIMIT 1 RETURNING id");
    // Leaves the editing so that escribir opens it afresh; the third proposal then shows that the
    // new folder was read.
    barra->cancelar();
    escribir(u"Clientes\\"_s);
    dejarPasarEspera();
    ASSERT_TRUE(esperarQue([&] { return barra->sugerencias().size() == 3; }));
    reloj.avanzar(200ms);
    EXPECT_EQ(barra->capa()->width(), 500);
}

} // namespace BarraRutaPrueba
