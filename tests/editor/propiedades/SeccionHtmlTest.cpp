// Las filas de una página HTML en el panel sobre un controlador de verdad, con la biblioteca de páginas de
// la página del editor contestando una página o ninguna: la página elegida con la de ahora marcada, el tamaño
// del contenido en pasos de 5 % (arrastrado en un paso, escrito limitado a 200 %) y el interruptor de
// escribir en el equipo que solo sale con datos.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "ApoyoSecciones.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionHtml.h"
#include "Editor/Propiedades/SeccionModelo3D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;

namespace SeccionHtmlTest {

// La biblioteca de páginas de mentira: contesta `respuesta` y apunta con qué página marcada se abrió.
struct Biblioteca
{
    // An empty reply stands for closing the library without choosing a page.
    std::optional<Propiedades::PaginaHtmlElegida> respuesta;
    int abiertas = 0;
    // Holds the id the panel passed in on the last opening; empty until the first one.
    std::optional<QString> marcada;
};

// The shared pointer and the optional come in by value, so the coroutine's own frame holds them
// and nothing dangles if the caller goes away. The body never awaits, so the reply needs no event
// loop to be ready.
QCoro::Task<std::optional<Propiedades::PaginaHtmlElegida>> contestarPagina(std::shared_ptr<Biblioteca> b,
                                                                           std::optional<QString> actual)
{
    ++b->abiertas;
    b->marcada = std::move(actual);
    std::optional<Propiedades::PaginaHtmlElegida> r = b->respuesta;
    co_return r;
}

} // namespace SeccionHtmlTest

using namespace SeccionHtmlTest;

TEST(HtmlReglas, ElTamanoDelContenidoVaEnPasosDeCincoConLasMitadesHaciaArriba)
{
    struct Caso
    {
        double porcentaje;
        double zoom;
    };
    // The percentage is rounded to the nearest multiple of 5 and divided by 100. 103 / 5 = 20.6
    // goes to 21, giving 1.05, while 97.4 / 5 = 19.48 goes to 19, giving 0.95. 112.5 / 5 = 22.5
    // must go up to 23, giving 1.15; rounding halves to even would give 1.10.
    for (const Caso& k : std::vector<Caso>{
             {102, 1.0}, {103, 1.05}, {97.5, 1.0}, {97.4, 0.95}, {50, 0.5}, {200, 2.0}, {112.5, 1.15}})
        EXPECT_DOUBLE_EQ(Propiedades::zoomHtmlDe(k.porcentaje), k.zoom) << k.porcentaje;
}

class HtmlPanel : public ApoyoSecciones::PanelSolo
{
protected:
    // The extra JSON is pasted right after the frame fields, so it must be empty or start with a
    // comma.
    void montar(const std::string& extra, bool conBiblioteca = true)
    {
        AccionesPanelPropiedades acciones;
        if (conBiblioteca)
            acciones.elegirHtml = [b = biblioteca](std::optional<QString> actual) {
                // The lambda holds its own pointer to the same Biblioteca as the fixture, so a
                // test can change the reply after the panel has been built.
                return contestarPagina(b, std::move(actual));
            };
        montarPanel(R"({"id":"H","tipo":"html",)" + marco(0, 0, 300, 300) + extra + "}", u"H"_s,
                    std::move(acciones), QSize(380, 2000));
    }
    // Looks the element up again on each call, because an edit puts a new element in the document;
    // a pointer kept from before still shows the old data. Null if H is missing or is not an HTML
    // page.
    std::shared_ptr<const ElementoHtml> h()
    {
        return std::dynamic_pointer_cast<const ElementoHtml>(buscar(c->pantalla(), u"H"_s));
    }

    std::shared_ptr<Biblioteca> biblioteca = std::make_shared<Biblioteca>();
};

TEST_F(HtmlPanel, SinBibliotecaElegirQuedaDesactivadoConSuAyuda)
{
    montar({}, false);
    auto* caja = fila<Propiedades::CajaModelo3D>(u"html_pagina"_s);
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->texto(), u"Sin HTML"_s);
    EXPECT_EQ(caja->boton()->text(), u"Elegir"_s);
    EXPECT_FALSE(caja->boton()->isEnabled());
    EXPECT_EQ(caja->boton()->toolTip(), QString::fromUtf8(Propiedades::sinBibliotecaHtml));
}

TEST_F(HtmlPanel, LaPaginaSeEligeConLaDeAhoraMarcadaYCerrarSinElegirNoCambiaNada)
{
    // The empty name matters: the box then falls back to the generic text instead of showing a
    // blank.
    montar(R"(,"htmlId":"h7","ruta":"html/h7/index.html","nombre":"")");
    auto* caja = fila<Propiedades::CajaModelo3D>(u"html_pagina"_s);
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->texto(), u"Página HTML"_s);
    EXPECT_EQ(caja->boton()->text(), u"Cambiar"_s);

    // The pointer itself is kept, so the later comparison also fails if the element was replaced
    // by an identical copy.
    const auto antes = h();
    const qsizetype pasos = c->pasosDeshacer();
    QTest::mouseClick(caja->boton(), Qt::LeftButton);
    pasar(300ms);
    EXPECT_EQ(biblioteca->abiertas, 1);
    EXPECT_EQ(biblioteca->marcada, u"h7"_s);
    EXPECT_EQ(h(), antes);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    // Id, name and path must arrive together as a single undo step.
    biblioteca->respuesta = Propiedades::PaginaHtmlElegida{
        .id = u"h9"_s, .nombre = u"Simulador"_s, .ruta = u"html/h9/index.html"_s};
    QTest::mouseClick(fila<Propiedades::CajaModelo3D>(u"html_pagina"_s)->boton(), Qt::LeftButton);
    pasar(300ms);
    EXPECT_EQ(h()->htmlId(), u"h9"_s);
    EXPECT_EQ(h()->ruta(), u"html/h9/index.html"_s);
    EXPECT_EQ(h()->nombre(), u"Simulador"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(fila<Propiedades::CajaModelo3D>(u"html_pagina"_s)->texto(), u"Simulador"_s);
}

TEST_F(HtmlPanel, ElTamanoDelContenidoSeArrastraEnUnPasoYEscritoSeLimita)
{
    montar({});
    auto* deslizador = fila<Propiedades::Deslizador>(u"html_zoom"_s);
    ASSERT_NE(deslizador, nullptr);
    EXPECT_EQ(deslizador->valor()->textoVisto(), u"100 %"_s);
    const qsizetype pasos = c->pasosDeshacer();
    Propiedades::BarraDeslizador* barra = deslizador->barra();
    const int y = barra->height() / 2;
    int x = static_cast<int>(barra->xPulgar());
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(x, y));
    // The thumb is dragged 5 px at a time to about 12 px from the right end. These many moves must
    // still add up to one undo step.
    for (; x < barra->width() - 12; x += 5)
        QTest::mouseMove(barra, QPoint(x, y));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(x, y));
    const double zoom = h()->zoom();
    EXPECT_GT(zoom, 1.5);
    // A multiple of 5 % times 20 is a whole number: 1.85 gives 37, whereas 1.87 would give 37.4.
    EXPECT_DOUBLE_EQ(zoom * 20, std::round(zoom * 20)) << "en pasos de 5 %";
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // One undo must be enough to go back from the end of the drag to the starting 100 %.
    c->deshacer();
    EXPECT_DOUBLE_EQ(h()->zoom(), 1.0);

    // 250 escrito se queda en 200 %.
    auto* valor = fila<Propiedades::Deslizador>(u"html_zoom"_s)->valor();
    QTest::mouseClick(valor, Qt::LeftButton);
    // Stops here if the click did not open the editor, since the next lines type into its line
    // edit.
    ASSERT_TRUE(valor->editando());
    QTest::keyClicks(valor->linea(), u"250"_s);
    QTest::keyClick(valor->linea(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(h()->zoom(), 2.0);
}

TEST_F(HtmlPanel, ElInterruptorDeEscribirSaleConElPrimerDato)
{
    // With no data in the element, neither the switch nor its help is built; the general help is
    // there regardless.
    montar({});
    EXPECT_EQ(fila(u"html_escritura"_s), nullptr);
    EXPECT_EQ(fila(u"html_ayuda_escritura"_s), nullptr);
    EXPECT_NE(fila<Propiedades::Ayuda>(u"html_ayuda"_s), nullptr);

    const ValorEnTexto dato(u"Temperatura"_s, ReferenciaParametro::deParametro(u"u1"_s, 4, u"Temperatura"_s));
    // The cast without a check is valid because H was mounted as an HTML page. copyWith returns a
    // new element with just the data replaced, and the panel has to notice the change by itself.
    Edicion::actualizarElemento(*c, u"H"_s, [dato](const PunteroElemento& e) -> PunteroElemento {
        return std::static_pointer_cast<const ElementoHtml>(e)->copyWith({.datos = QList{dato}});
    });
    pasar(300ms);
    auto* escribir = fila<Propiedades::Interruptor>(u"html_escritura"_s);
    ASSERT_NE(escribir, nullptr);
    EXPECT_NE(fila<Propiedades::Ayuda>(u"html_ayuda_escritura"_s), nullptr);
    // Data alone must not grant writing: the switch appears turned off and the click turns it on.
    EXPECT_FALSE(escribir->valor());
    QTest::mouseClick(escribir->boton(), Qt::LeftButton);
    EXPECT_TRUE(h()->permitirEscritura());
}
