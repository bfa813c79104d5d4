// Las secciones de un autodiagnóstico y de unos ajustes. Las reglas: el equipo elegido para el diagnóstico
// (uno o todos) y la lista de los ajustes al añadir uno que ya está, uno nuevo y la respuesta "todos". En el
// panel sobre un controlador de verdad: el diagnóstico con "Todos los equipos" y con un equipo sin nombre,
// los ajustes que no añaden nada para todos, quitar el único equipo, el título en una ráfaga y la biblioteca.

#include "ApoyoSecciones.h"

#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/SeccionAjustes.h"
#include "Editor/Propiedades/SeccionAlarmas.h"
#include "Editor/Propiedades/SeccionDiagnostico.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(ReglasEquipos, ElDiagnosticoConUnoOTodosYLosAjustesAlAnadir)
{
    const auto diagnostico = std::make_shared<const ElementoDiagnostico>();
    const auto uno = Propiedades::diagnosticoConEquipo(*diagnostico, {u"Enfriadora"_s, u"u1"_s});
    EXPECT_EQ(uno->controlUuid(), std::optional<QString>(u"u1"_s));
    EXPECT_EQ(uno->equipo(), u"Enfriadora"_s);
    const auto todos = Propiedades::diagnosticoConEquipo(*uno, {QString(), std::nullopt});
    EXPECT_FALSE(todos->controlUuid());
    EXPECT_EQ(todos->equipo(), QString());

    const QList<EquipoAlarmas> lista{{u"u1"_s, u"Enfriadora"_s}, {u"u2"_s, u"Caldera"_s}};
    struct Caso
    {
        EquipoElegido elegido;
        QList<EquipoAlarmas> despues;
    };
    const Caso casos[] = {
        // Uno que ya está pasa al final con el nombre que trae.
        {{u"Enfriadora 2"_s, u"u1"_s}, {{u"u2"_s, u"Caldera"_s}, {u"u1"_s, u"Enfriadora 2"_s}}},
        {{u"Bomba"_s, u"u3"_s}, {{u"u1"_s, u"Enfriadora"_s}, {u"u2"_s, u"Caldera"_s}, {u"u3"_s, u"Bomba"_s}}},
        // Todos los equipos: nada.
        {{QString(), std::nullopt}, lista},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(Propiedades::equiposAjustesConElegido(lista, caso.elegido), caso.despues)
            << caso.elegido.nombre.toStdString();
}

// ─── Las secciones en el panel ─────────────────────────────────────────────────────────────────

class SeccionesEquipoPanel : public ApoyoSecciones::PanelEnNavegador
{
protected:
    void montar(const std::string& tipo, const std::string& resto)
    {
        AccionesPanelPropiedades acciones;
        acciones.elegirEquipo = [this]() -> QCoro::Task<std::optional<EquipoElegido>> {
            ++pedidos;
            co_return respuesta;
        };
        if (conBiblioteca)
            acciones.abrirBibliotecaDiagnosticos = [this]() -> QCoro::Task<> {
                ++bibliotecas;
                co_return;
            };
        abrir(ApoyoSecciones::elementoE(tipo, resto), u"E"_s, std::move(acciones));
    }

    std::optional<EquipoElegido> respuesta;
    int pedidos = 0;
    bool conBiblioteca = true;
    int bibliotecas = 0;
};

TEST_F(SeccionesEquipoPanel, ElDiagnosticoConTodosLosEquiposYConUnoSinNombre)
{
    montar("diagnostico", R"(,"controlUuid":"u1","equipo":"")");
    auto* equipo = fila<Propiedades::FilaEquipoAlarmas>(u"diag_equipo"_s);
    ASSERT_TRUE(equipo);
    EXPECT_EQ(equipo->texto(), QString()) << "un equipo guardado sin nombre se ve sin nombre";
    respuesta = EquipoElegido{QString(), std::nullopt};
    const qsizetype pasos = c->pasosDeshacer();
    clic(equipo->control());
    EXPECT_EQ(pedidos, 1);
    const auto d = el<ElementoDiagnostico>();
    EXPECT_FALSE(d->controlUuid());
    EXPECT_EQ(d->equipo(), QString());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(fila<Propiedades::FilaEquipoAlarmas>(u"diag_equipo"_s)->texto(), u"Todos los equipos"_s);

    // El título en una ráfaga, un paso; la biblioteca por la página.
    QLineEdit* titulo = fila<Propiedades::CampoTexto>(u"titulo_diagnostico_E"_s)->linea();
    titulo->setFocus();
    titulo->selectAll();
    QTest::keyClicks(titulo, u"Sala"_s);
    pasar(50ms);
    EXPECT_EQ(el<ElementoDiagnostico>()->titulo(), u"Sala"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 2);
    auto* biblioteca = fila<QAbstractButton>(u"diag_biblioteca"_s);
    ASSERT_TRUE(biblioteca);
    clic(biblioteca);
    EXPECT_EQ(bibliotecas, 1);
}

TEST_F(SeccionesEquipoPanel, SinBibliotecaElBotonQuedaApagadoConSuAyuda)
{
    conBiblioteca = false;
    montar("diagnostico", {});
    auto* biblioteca = fila<QAbstractButton>(u"diag_biblioteca"_s);
    ASSERT_TRUE(biblioteca);
    EXPECT_FALSE(biblioteca->isEnabled());
    EXPECT_FALSE(biblioteca->toolTip().isEmpty());
}

TEST_F(SeccionesEquipoPanel, LosAjustesNoAnadenNadaParaTodosYQuitarElUnicoVuelveAElegir)
{
    montar("ajustes", {});
    auto* anadir = fila<Propiedades::BotonTextoPanel>(u"ajustes_anadir"_s);
    ASSERT_TRUE(anadir);
    EXPECT_EQ(anadir->text(), u"Elegir equipo"_s);
    EXPECT_TRUE(bloque(u"EQUIPO"_s));
    respuesta = EquipoElegido{QString(), std::nullopt};
    const qsizetype pasos = c->pasosDeshacer();
    clic(anadir);
    EXPECT_EQ(pedidos, 1);
    EXPECT_TRUE(el<ElementoAjustes>()->equipos().isEmpty());
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    respuesta = EquipoElegido{u"Caldera"_s, u"u2"_s};
    clic(fila(u"ajustes_anadir"_s));
    respuesta = EquipoElegido{u"Bomba"_s, u"u3"_s};
    clic(fila(u"ajustes_anadir"_s));
    EXPECT_TRUE(bloque(u"EQUIPOS"_s));
    EXPECT_EQ(fila<Propiedades::BotonTextoPanel>(u"ajustes_anadir"_s)->text(), u"Añadir equipo"_s);
    // El mismo otra vez: uno solo, al final.
    respuesta = EquipoElegido{u"Caldera"_s, u"u2"_s};
    clic(fila(u"ajustes_anadir"_s));
    ASSERT_EQ(el<ElementoAjustes>()->equipos().size(), 2);
    EXPECT_EQ(el<ElementoAjustes>()->equipos()[1].controlUuid, u"u2"_s);

    for (const QString& clave : {u"equipo_ajustes_u3"_s, u"equipo_ajustes_u2"_s}) {
        auto* f = fila<Propiedades::FilaEquipoAlarmas>(clave);
        ASSERT_TRUE(f) << clave.toStdString();
        EXPECT_EQ(f->control()->toolTip(), u"Quitar este equipo"_s);
        clic(f->control());
    }
    EXPECT_TRUE(el<ElementoAjustes>()->equipos().isEmpty());
    EXPECT_TRUE(bloque(u"EQUIPO"_s));
    EXPECT_FALSE(bloque(u"EQUIPOS"_s));
    EXPECT_EQ(fila<Propiedades::BotonTextoPanel>(u"ajustes_anadir"_s)->text(), u"Elegir equipo"_s);
}
