// Menú lateral: borde de arrastre, indicador, grupo y barra inferior estrecha.

#include "Main/Navegacion/MenuLateral.h"
#include "Main/Navegacion/BarraInferiorMovil.h"
#include "Main/Navegacion/BordeArrastreSidebar.h"
#include "Main/Navegacion/DerechosUsuario.h"
#include "Main/Navegacion/TablaPestanas.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MenuLateralTest {

std::vector<NavItem> itemsDe(nlohmann::ordered_json fila)
{
    return TablaPestanas::items(*DerechosUsuario::desdeFila(fila));
}

} // namespace MenuLateralTest

using namespace MenuLateralTest;

TEST(BordeArrastreSidebar, TreintaYSeisPixelesCambianElMenu)
{
    std::vector<bool> cambios;
    BordeArrastreSidebar borde(false, [&](bool c) { cambios.push_back(c); });
    borde.alArrastrar(-20);
    borde.alArrastrar(-15);
    EXPECT_TRUE(cambios.empty()); // 35 px no bastan
    borde.alArrastrar(-1);
    ASSERT_EQ(cambios, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(borde.suma(), 0);
    EXPECT_EQ(borde.toolTip(), u"Arrastra a la derecha para expandir el menú"_s);
    // Contraído: seguir a la izquierda no hace nada; 36 a la derecha lo expande.
    borde.alArrastrar(-50);
    EXPECT_EQ(cambios.size(), 1u);
    borde.terminarArrastre();
    borde.alArrastrar(36 + 50);
    EXPECT_EQ(cambios, (std::vector<bool>{true, false}));
    EXPECT_EQ(borde.toolTip(), u"Arrastra a la izquierda para contraer el menú"_s);
}

TEST(MenuLateral, IndicadorSigueAlResorteYElGrupoLoMueve)
{
    RelojFalso reloj;
    MenuLateral menu;
    UtilWidgets::mostrar(&menu, QSize(260, 900));
    menu.setItems(itemsDe({{"rol", "admin"}}));
    menu.setIndiceActual(0);
    EXPECT_DOUBLE_EQ(menu.indicadorArriba(), 14);
    // "Simuladores" con el grupo cerrado: el indicador va a la cabecera con alto 48.
    menu.setIndiceActual(7);
    reloj.avanzar(100ms);
    EXPECT_GT(menu.indicadorArriba(), 14);
    reloj.avanzar(2000ms);
    EXPECT_NEAR(menu.indicadorArriba(), 14 + 5 * 52, 0.01);
    EXPECT_DOUBLE_EQ(menu.indicadorAlto(), 48);
    menu.setGruposAbiertos({u"Herramientas"_s});
    reloj.avanzar(2000ms);
    EXPECT_NEAR(menu.indicadorArriba(), 14 + 5 * 52 + 5 + 52 + 2 * 42, 0.01);
    EXPECT_NEAR(menu.indicadorAlto(), 38, 0.01);
}

TEST(MenuLateral, LaRuedaCambiaDePestanaSiLasFilasCaben)
{
    RelojFalso reloj;
    MenuLateral menu;
    UtilWidgets::mostrar(&menu, QSize(260, 900));
    menu.setItems(itemsDe({{"rol", "admin"}}));
    menu.setIndiceActual(4);
    std::vector<int> pedidas;
    QObject::connect(&menu, &MenuLateral::navegar, [&](int i) { pedidas.push_back(i); });
    ASSERT_TRUE(menu.filasCaben());
    QWidget* fila = menu.filaDe(4);
    ASSERT_NE(fila, nullptr);
    QWidget* vista = fila->parentWidget()->parentWidget();
    QWheelEvent abajo(QPointF(10, 10), vista->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista, &abajo);
    // Delta negativo: hacia la anterior.
    EXPECT_EQ(pedidas, std::vector<int>{3});
    QWheelEvent arriba(QPointF(10, 10), vista->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista, &arriba);
    // Salta las herramientas del grupo cerrado.
    EXPECT_EQ(pedidas, (std::vector<int>{3, 9}));

    // Demasiado bajo para las filas: la rueda desplaza y no cambia de pestaña.
    menu.resize(260, 300);
    QApplication::processEvents();
    ASSERT_FALSE(menu.filasCaben());
    QApplication::sendEvent(vista, &arriba);
    EXPECT_EQ(pedidas.size(), 2u);
}

TEST(BarraInferiorMovil, HuecosYGrupo)
{
    BarraInferiorMovil barra;
    barra.resize(400, 64);
    const auto items = itemsDe({{"rol", "admin"}});
    barra.setModelo(ModeloMenuLateral(items, {}), 6, std::nullopt);
    // Cinco pestañas, el grupo, Usuarios y Ajustes.
    ASSERT_EQ(barra.huecos().size(), 8u);
    EXPECT_FALSE(barra.huecos()[5].indice.has_value());
    // Una herramienta a la vista selecciona el hueco del grupo.
    EXPECT_EQ(barra.huecoSeleccionado(), 5);
    std::vector<int> navegadas;
    std::vector<int> grupos;
    QObject::connect(&barra, &BarraInferiorMovil::navegar, [&](int i) { navegadas.push_back(i); });
    QObject::connect(&barra, &BarraInferiorMovil::abrirGrupo, [&](int h, int n, double) {
        grupos.push_back(h);
        EXPECT_EQ(n, 8);
    });
    barra.pulsarHueco(7);
    barra.pulsarHueco(5);
    EXPECT_EQ(navegadas, std::vector<int>{10});
    EXPECT_EQ(grupos, std::vector<int>{5});

    // Sin herramientas no hay hueco de grupo.
    barra.setModelo(ModeloMenuLateral(itemsDe({{"ver_tab_modbus", false}}), {}), 0, std::nullopt);
    for (const auto& h : barra.huecos())
        EXPECT_TRUE(h.indice.has_value());
}
