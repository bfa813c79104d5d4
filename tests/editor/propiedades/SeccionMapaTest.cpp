// La sección de un mapa en el panel sobre un controlador de verdad: los textos del resumen, el botón
// según haya pines, los interruptores y la ayuda, el tamaño de los pines como un solo paso, y el diálogo
// "Mapa y pines" abierto desde ella: cancelar no cambia nada y aplicar es un paso de deshacer.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "ApoyoSecciones.h"
#include "RelojFalso.h"
#include "TeselasPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Editor/Mapa/EditarMapa.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionMapa.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"

#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SeccionMapaTest {

// The coordinates do not matter here. The id comes from the label, so two pins with the same label
// would share it. Giving "instalacion" is what makes a pin count among "de instalaciones".
PinMapa pin(const QString& etiqueta, std::optional<qint64> instalacion = std::nullopt)
{
    return PinMapa(etiqueta + u"_id"_s, 40, -3, etiqueta, std::nullopt, 0xFFBE2918, instalacion);
}

} // namespace SeccionMapaTest

using namespace SeccionMapaTest;

TEST(ResumenMapa, SinPinesUnoVariosYMasDeCuatro)
{
    struct Caso
    {
        QList<PinMapa> pines;
        QString esperado;
    };
    const Caso casos[] = {
        {{},
         u"Pon pines donde quieras (cada uno con su nombre y, si quieres, un icono vivo) o añade "
         u"instalaciones "
         u"que tengan ubicación."_s},
        {{pin(u"Sala"_s)}, u"1 pin: Sala"_s},
        {{pin(u"Norte"_s, 4), pin(u""_s), pin(u"Sur"_s)},
         u"3 pines · 1 de instalaciones: Norte, sin nombre, Sur"_s},
        {{pin(u"A"_s, 1), pin(u"B"_s, 2), pin(u"  "_s), pin(u"D"_s), pin(u"E"_s), pin(u"F"_s)},
         u"6 pines · 2 de instalaciones: A, B, sin nombre, D…"_s},
        {{pin(u"A"_s), pin(u"B"_s), pin(u"C"_s), pin(u"D"_s)}, u"4 pines: A, B, C, D"_s},
    };
    // Up to four names are written out; with six pins the fourth is followed by "…", while with
    // exactly four there is no ellipsis. A label that is empty or just spaces reads "sin nombre".
    // The part about installations is left out when there are none.
    for (const Caso& c : casos)
        EXPECT_EQ(Propiedades::resumenMapa(c.pines), c.esperado);
}

// Builds a page with the properties panel inside a real navigator, because the map dialog opens as
// a route over it. Time moves through the fake clock, so a test must call pasar() for transitions
// to advance and procesar() before looking at the result.
class SeccionMapa : public ApoyoPanel::ConCajaTemporal
{
protected:
    void SetUp() override
    {
        using namespace ApoyoEdicion;
        // Set before any map is created, so that the tiles are requested from the test source.
        fijarPlantillaTeselasMapa(teselas.plantilla());
        // The map leaves out the pin size, so the tests see the default one. Its only pin sits
        // exactly at the centre of the view, which leaves the rest of the map free for clicks.
        const std::string mapa =
            R"({"id":"m1","tipo":"mapa",)" + marco(10, 10, 600, 300) +
            R"(,"lat":41.39,"lng":2.17,"zoom":11,"interactivo":true,"pines":[{"id":"a","lat":41.39,"lng":2.17,"etiqueta":"Centro"}]})";
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla("p1", "Sala", mapa))));
        c->seleccionar(u"m1"_s);
        navegador.empujar(pagina);
        auto* capa = new QVBoxLayout(pagina);
        panel = new PanelPropiedades(c.get(), {}, pagina);
        capa->addWidget(panel);
        UtilWidgets::mostrar(&navegador, QSize(1300, 900));
        QApplication::setActiveWindow(&navegador);
    }
    void TearDown() override
    {
        // A test that stops halfway can leave the dialog open. The modal routes are taken out one
        // by one, with time for each to finish closing, before the widgets are destroyed.
        while (navegador.rutaSuperior() && navegador.rutaSuperior()->esModal()) {
            navegador.sacar();
            pasar(320ms);
        }
        pasar(320ms);
        UtilWidgets::procesar();
        // The template is set through a free function and does not belong to this object, so it is
        // cleared here to keep it from reaching the next test.
        fijarPlantillaTeselasMapa({});
    }
    void pasar(std::chrono::milliseconds ms)
    {
        // Advances in steps of at most 16 ms, so that animations go through intermediate frames:
        // 320 ms are 20 steps, and 40 ms would be 16, 16 and 8.
        for (; ms > 0ms; ms -= std::min(ms, 16ms))
            reloj.saltar(std::min(ms, 16ms));
    }
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    std::shared_ptr<const ElementoMapa> mapa()
    {
        return std::dynamic_pointer_cast<const ElementoMapa>(ApoyoEdicion::buscar(c->pantalla(), u"m1"_s));
    }
    // Returns null when the button is missing or the dialog did not open, so the caller has to
    // check it. It uses EXPECT and a return because the ASSERT macros need a function that returns
    // void.
    DialogoMapa* abrirDialogo()
    {
        auto* boton = fila<Propiedades::BotonContorno>(u"mapa_editar"_s);
        EXPECT_NE(boton, nullptr);
        if (!boton)
            return nullptr;
        UtilWidgets::clic(boton);
        pasar(320ms);
        UtilWidgets::procesar();
        return navegador.findChild<DialogoMapa*>();
    }

    RelojFalso reloj;
    TeselasPrueba teselas;
    // Members are destroyed from last to first, so the navigator goes before the controller. Keep
    // this order: the panel holds a plain pointer to the controller.
    std::unique_ptr<EditorDiagramaController> c;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    PanelPropiedades* panel = nullptr;
};

TEST_F(SeccionMapa, FilasInterruptoresYAyuda)
{
    auto* resumen = fila<QLabel>(u"mapa_resumen"_s);
    ASSERT_NE(resumen, nullptr);
    EXPECT_EQ(resumen->text(), u"1 pin: Centro"_s);
    EXPECT_NE(fila<Propiedades::BotonContorno>(u"mapa_editar"_s), nullptr);
    // The two keys exclude each other: with pins there is "mapa_editar", without them
    // "mapa_poner".
    EXPECT_EQ(fila<Propiedades::BotonContorno>(u"mapa_poner"_s), nullptr);
    auto* ayuda = fila<Propiedades::Ayuda>(u"mapa_ayuda"_s);
    ASSERT_NE(ayuda, nullptr);
    EXPECT_EQ(ayuda->texto(), Propiedades::ayudaMapa(true));

    const qsizetype pasos = c->pasosDeshacer();
    auto* interactivo = fila<Propiedades::Interruptor>(u"mapa_interactivo"_s);
    ASSERT_NE(interactivo, nullptr);
    UtilWidgets::clic(interactivo->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(mapa()->interactivo());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(fila<Propiedades::Ayuda>(u"mapa_ayuda"_s)->texto(),
              u"En el diagrama se ve siempre con este encuadre, sin moverse."_s);
    auto* etiquetas = fila<Propiedades::Interruptor>(u"mapa_etiquetas"_s);
    ASSERT_NE(etiquetas, nullptr);
    UtilWidgets::clic(etiquetas->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(mapa()->mostrarEtiquetas());

    // Sin pines, el botón invita a ponerlos.
    Edicion::actualizarElemento(*c, u"m1"_s, [](const PunteroElemento& e) -> PunteroElemento {
        // This change comes through the controller and not from the panel, which has to notice it
        // by itself. The static cast holds because "m1" is the map created in SetUp.
        return std::static_pointer_cast<const ElementoMapa>(e)->copyWith({.pines = QList<PinMapa>{}});
    });
    UtilWidgets::procesar();
    EXPECT_NE(fila<Propiedades::BotonContorno>(u"mapa_poner"_s), nullptr);
    EXPECT_EQ(fila<Propiedades::BotonContorno>(u"mapa_editar"_s), nullptr);
}

TEST_F(SeccionMapa, ArrastrarElTamanoDeLosPinesEsUnPasoConValoresEnteros)
{
    auto* deslizador = fila<Propiedades::Deslizador>(u"mapa_tamano_pines"_s);
    ASSERT_NE(deslizador, nullptr);
    const qsizetype pasos = c->pasosDeshacer();
    ApoyoSecciones::arrastrarBarra(deslizador->barra(), 14, 20);
    const double tamano = mapa()->tamanoPines();
    // Equal to its own rounding means there are no decimals, although a drag goes through
    // fractional positions.
    EXPECT_EQ(tamano, std::round(tamano));
    EXPECT_GT(tamano, 100);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    c->deshacer();
    // 56 is not written in the test's JSON: it is the size a map has when none is given. A single
    // undo must go back to it from the end of the drag.
    EXPECT_DOUBLE_EQ(mapa()->tamanoPines(), 56);
}

TEST_F(SeccionMapa, CancelarElDialogoNoCambiaNadaYAplicarEsUnPaso)
{
    // Keeps the pointer and not a copy. The comparison after cancelling asks for the very same
    // object, so even replacing the map with an identical one would fail.
    const auto antes = mapa();
    const qsizetype pasos = c->pasosDeshacer();
    DialogoMapa* d = abrirDialogo();
    ASSERT_NE(d, nullptr);
    // Sin cliente del backend, "Añadir instalación" no se puede usar.
    EXPECT_FALSE(d->botonInstalacion()->isEnabled());
    // A quarter across and three quarters down is away from the pin at the centre, so the click
    // adds a pin instead of landing on the existing one.
    UtilWidgets::clic(d->mapa(), QPoint(d->mapa()->width() / 4, d->mapa()->height() * 3 / 4));
    ASSERT_EQ(d->pines().size(), 2);
    UtilWidgets::clic(navegador.findChild<BotonDialogoSecundario*>(u"cancelarMapa"_s));
    pasar(320ms);
    UtilWidgets::procesar();
    // Qt leaves widgets closed with deleteLater alive until their event is handled. It is forced
    // here so that the search below does not find the dialog that has just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(navegador.findChild<DialogoMapa*>(), nullptr);
    EXPECT_EQ(mapa(), antes);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    d = abrirDialogo();
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(d->mapa(), QPoint(d->mapa()->width() / 4, d->mapa()->height() * 3 / 4));
    // The view is moved after placing the pin. Applying must bring back both things together: the
    // second pin and zoom 11 + 1 = 12.
    d->mapa()->moverA({41.5, 2.3}, d->mapa()->zoom() + 1);
    UtilWidgets::clic(navegador.findChild<BotonDialogoPrincipal*>(u"aplicarMapa"_s));
    pasar(320ms);
    UtilWidgets::procesar();
    const auto despues = mapa();
    ASSERT_EQ(despues->pines().size(), 2);
    EXPECT_EQ(despues->pines()[1].etiqueta(), u"Punto 2"_s);
    EXPECT_NEAR(despues->lat(), 41.5, 1e-9);
    EXPECT_NEAR(despues->zoom(), 12, 1e-9);
    EXPECT_EQ(fila<QLabel>(u"mapa_resumen"_s)->text(), u"2 pines: Centro, Punto 2"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    c->deshacer();
    // One undo takes back the pin and the view at once, which shows that they were not saved as
    // separate steps.
    EXPECT_EQ(mapa()->pines().size(), 1);
    EXPECT_DOUBLE_EQ(mapa()->zoom(), 11);
}
