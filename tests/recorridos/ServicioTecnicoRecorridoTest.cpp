// "Servicio Técnico" en manos de una persona, con los formularios de la demostración: en una ventana estrecha
// gira la rueda arrastrándola y con la rueda del ratón y elige un formulario; en una ancha busca en la lista
// y elige uno; el administrador abre con "Editar" el sitio del constructor y vuelve con la flecha.

#include "Recorrido.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/PanelFormularios.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasServicioTecnico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/SelectorRueda.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoController.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ServicioTecnicoRecorridoTest {

class ServicioTecnico : public Recorrido::Prueba
{
protected:
    ServicioTecnicoScreen* entrar(QSize tamano)
    {
        cambiarTamano(tamano);
        iniciarSesion(Recorrido::administrador());
        irAPestana(u"Servicio Técnico"_s);
        ServicioTecnicoScreen* p = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            p = nullptr;
            for (auto* s : ventana()->findChildren<ServicioTecnicoScreen*>())
                if (Recorrido::seVe(s))
                    p = s;
            return p && !p->controlador()->cargando() && !p->controlador()->comprobandoAdmin() &&
                   p->controlador()->formularios().size() == 8;
        })) << "la pestaña no enseña los ocho formularios de la demostración";
        asentar();
        return p;
    }

    // Arrastre con el botón pulsado, a pasos, por la ventana.
    void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
    {
        QWindow* v = w->window()->windowHandle();
        const QPoint a = w->mapTo(w->window(), desde);
        const QPoint b = w->mapTo(w->window(), hasta);
        QTest::mouseMove(v, a);
        avanzar(32ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(v, a + (b - a) * i / 12);
            avanzar(16ms);
        }
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(32ms);
    }
};

TEST_F(ServicioTecnico, RuedaEnEstrechoListaEnAnchoYEditar)
{
    ServicioTecnicoScreen* p = entrar(QSize(900, 760));
    ASSERT_TRUE(p);
    SelectorRueda* rueda = p->rueda();
    ASSERT_TRUE(Recorrido::seVe(rueda)) << "en estrecho se elige con la rueda";
    EXPECT_TRUE(conTexto(u"Asistencia técnica"_s));
    comprobarFotograma(u"rueda"_s);
    captura(u"rueda"_s);

    // Arrastrar dos elementos hacia arriba deja la rueda encajada en el tercero, que pasa a ser el actual.
    const QPoint centro = rueda->viewport()->geometry().center();
    arrastrar(rueda, centro, centro - QPoint(0, 2 * SelectorRueda::altoElemento + 9));
    ASSERT_TRUE(esperarQue([&] { return rueda->encajada(); }));
    asentar();
    EXPECT_EQ(rueda->actual(), 2);
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"puesta_en_marcha"_s);
    comprobarFotograma(u"arrastrada"_s);

    // Una muesca hacia abajo: el siguiente.
    Prueba::rueda(rueda, centro, -1);
    ASSERT_TRUE(esperarQue([&] { return rueda->encajada() && rueda->actual() == 3; }));
    asentar();
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"repuestos"_s);
    EXPECT_TRUE(conTexto(u"Repuestos"_s));
    comprobarFotograma(u"girada"_s);

    // Ancha: la lista con la búsqueda, sobre el mismo formulario.
    cambiarTamano(QSize(1280, 800));
    asentar();
    ASSERT_TRUE(p->dosPaneles());
    PanelFormularios* panel = p->panel();
    ASSERT_TRUE(Recorrido::seVe(panel));
    ASSERT_TRUE(Recorrido::seVe(panel->cajaBusqueda())) << "con ocho formularios hay búsqueda";
    // Los borradores locales los marca su almacén; aquí, a mano, para ver la marca en la lista.
    p->controlador()->setConBorrador({u"asistencia_tecnica"_s});
    asentar();
    ASSERT_TRUE(esperarQue([&] {
        for (auto* t : panel->tiles())
            if (t->idFormulario() == u"asistencia_tecnica"_s)
                return t->conBorrador();
        return false;
    }));
    EXPECT_EQ(p->findChild<CabeceraFormulario*>()->idFormulario(), u"repuestos"_s);
    comprobarFotograma(u"lista"_s);
    captura(u"lista"_s);

    clic(panel->cajaBusqueda());
    teclear(u"GARANTÍA"_s);
    ASSERT_TRUE(esperarQue([&] { return panel->tiles().size() == 1; }));
    asentar();
    clic(panel->tiles().front());
    ASSERT_TRUE(esperarQue([&] { return p->controlador()->formularioActual()->id == u"garantias"_s; }));
    asentar();
    EXPECT_TRUE(conTexto(u"Colaborativo"_s));
    comprobarFotograma(u"buscada"_s);
    captura(u"buscada"_s);

    // "Editar" abre el sitio del constructor, que entra desde la derecha; la flecha lo cierra.
    auto* editar = p->findChild<BotonBarraServicio*>(u"botonEditar"_s);
    ASSERT_TRUE(editar && Recorrido::seVe(editar));
    clic(editar);
    ASSERT_TRUE(esperarQue([&] { return p->capa() && p->capa()->objectName() == u"capaPedidos"_s; }));
    asentar();
    EXPECT_EQ(p->capa()->geometry().left(), 0);
    EXPECT_TRUE(conTexto(u"Pedidos"_s));
    comprobarFotograma(u"constructor"_s);
    captura(u"constructor"_s);
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return !p->capa() && !p->controlador()->cargando(); }));
    asentar();
    EXPECT_EQ(p->controlador()->formularioActual()->id, u"garantias"_s);
    comprobarFotograma(u"vuelta"_s);
}

} // namespace ServicioTecnicoRecorridoTest
