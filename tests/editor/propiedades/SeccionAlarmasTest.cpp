// La sección de un historial de alarmas. Las reglas: los niveles tras tocar sus chips desde ninguno guardado,
// desde uno y de vuelta, con un código que no es de ningún nivel; la lista de equipos al añadir uno que ya
// está, uno nuevo y la respuesta "todos" desde "Añadir equipo" y desde "Elegir". En el panel sobre un
// controlador de verdad: el título y las ayudas de quitar con un equipo y con varios, los chips, y el
// selector de equipo de la pantalla.

#include "ApoyoSecciones.h"

#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Editor/Propiedades/SeccionAlarmas.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SeccionAlarmasTest {

std::string alarmas(const std::string& resto)
{
    return R"({"id":"A","tipo":"alarmas","marco":{"x":10,"y":10,"ancho":400,"alto":300})" + resto + "}";
}

const std::string dosEquipos =
    R"(,"controlUuid":"u1","equipo":"Enfriadora","otrosEquipos":[{"controlUuid":"u2","equipo":""}])";

} // namespace SeccionAlarmasTest

using namespace SeccionAlarmasTest;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(ReglasAlarmas, LosNivelesTrasTocarSusChips)
{
    using S = SeveridadAlarma;
    struct Caso
    {
        QStringList guardadas;
        S tocada;
        QStringList despues;
    };
    const Caso casos[] = {
        // Todos (vacía): se quita el tocado; los demás, de leve a grave.
        {{}, S::critica, {u"none"_s, u"low"_s, u"medium"_s, u"high"_s}},
        {{u"none"_s, u"low"_s, u"medium"_s, u"high"_s}, S::critica, {}},
        // Solo uno y se toca: ninguno, que es todos.
        {{u"high"_s}, S::alta, {}},
        // Uno más va al final; los guardados, en su orden.
        {{u"high"_s}, S::baja, {u"high"_s, u"low"_s}},
        {{u"medium"_s, u"critical"_s}, S::alta, {u"medium"_s, u"critical"_s, u"high"_s}},
        {{u"medium"_s, u"critical"_s, u"high"_s, u"low"_s}, S::ninguna, {}},
        // Un código desconocido cuenta como "Sin severidad" y el primer toque deja solo códigos conocidos.
        {{u"urgente"_s}, S::critica, {u"none"_s, u"critical"_s}},
        {{u"urgente"_s, u" NONE "_s}, S::ninguna, {}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(Propiedades::severidadesTrasTocar(caso.guardadas, caso.tocada), caso.despues)
            << caso.guardadas.join(u',').toStdString() << " " << caso.tocada.codigoCloud().toStdString();

    EXPECT_TRUE(Propiedades::nivelElegido({}, S::baja));
    EXPECT_TRUE(Propiedades::nivelElegido({u"urgente"_s}, S::ninguna));
    EXPECT_FALSE(Propiedades::nivelElegido({u"urgente"_s}, S::critica));
    QStringList etiquetas;
    for (S s : Propiedades::nivelesChips())
        etiquetas.append(s.etiqueta());
    EXPECT_EQ(etiquetas, (QStringList{u"Crítica"_s, u"Alta"_s, u"Media"_s, u"Baja"_s, u"Sin severidad"_s}));
}

TEST(ReglasAlarmas, LaListaDeEquiposAlElegirUno)
{
    const auto todos = std::make_shared<const ElementoAlarmas>();
    const auto uno = todos->conEquipos({{u"u1"_s, u"Enfriadora"_s}});
    const auto dos = uno->conEquipos({{u"u1"_s, u"Enfriadora"_s}, {u"u2"_s, u"Caldera"_s}});
    const EquipoElegido caldera{u"Caldera"_s, u"u2"_s};
    const EquipoElegido bomba{u"Bomba"_s, u"u3"_s};
    const EquipoElegido todosLos{QString(), std::nullopt};

    // Uno que ya está: el mismo elemento, sin nada que apuntar.
    EXPECT_EQ(Propiedades::alarmasConEquipoElegido(dos, caldera, false), dos);
    const auto tres = Propiedades::alarmasConEquipoElegido(dos, bomba, false);
    ASSERT_EQ(tres->equipos().size(), 3);
    EXPECT_EQ(tres->equipos()[2], (EquipoAlarmas{u"u3"_s, u"Bomba"_s}));
    EXPECT_EQ(tres->controlUuid(), std::optional<QString>(u"u1"_s));
    // "Elegir" sustituye: solo el elegido.
    const auto sustituido = Propiedades::alarmasConEquipoElegido(todos, bomba, true);
    ASSERT_EQ(sustituido->equipos().size(), 1);
    EXPECT_EQ(sustituido->controlUuid(), std::optional<QString>(u"u3"_s));
    EXPECT_EQ(sustituido->equipo(), u"Bomba"_s);
    // La respuesta "todos" desde "Añadir equipo" y desde "Elegir".
    for (bool sustituir : {false, true}) {
        const auto r = Propiedades::alarmasConEquipoElegido(dos, todosLos, sustituir);
        EXPECT_FALSE(r->controlUuid());
        EXPECT_TRUE(r->equipos().isEmpty());
        EXPECT_TRUE(r->otrosEquipos().isEmpty());
    }
    EXPECT_EQ(Propiedades::alarmasConEquipoElegido(todos, todosLos, true), todos);

    // Quitar: el resto sigue; sin ninguno, todos.
    const auto sinPrimero = Propiedades::alarmasSinEquipo(*dos, 0);
    EXPECT_EQ(sinPrimero->controlUuid(), std::optional<QString>(u"u2"_s));
    EXPECT_FALSE(Propiedades::alarmasSinEquipo(*uno, 0)->controlUuid());
    EXPECT_EQ(Propiedades::ayudaQuitarEquipo(1), u"Quitar (todos los equipos)"_s);
    EXPECT_EQ(Propiedades::ayudaQuitarEquipo(2), u"Quitar este equipo"_s);
}

// ─── La sección en el panel ────────────────────────────────────────────────────────────────────

class SeccionAlarmasPanel : public ApoyoSecciones::PanelEnNavegador
{
protected:
    void montar(const std::string& resto)
    {
        AccionesPanelPropiedades acciones;
        acciones.elegirEquipo = [this]() -> QCoro::Task<std::optional<EquipoElegido>> {
            ++pedidos;
            co_return respuesta;
        };
        abrir(alarmas(resto), u"A"_s, std::move(acciones));
    }
    std::shared_ptr<const ElementoAlarmas> a() { return el<ElementoAlarmas>(); }

    std::optional<EquipoElegido> respuesta;
    int pedidos = 0;
};

TEST_F(SeccionAlarmasPanel, TituloYAyudasConUnEquipoYConVarios)
{
    montar(dosEquipos);
    EXPECT_TRUE(bloque(u"EQUIPOS"_s));
    auto* primero = fila<Propiedades::FilaEquipoAlarmas>(u"equipo_alarmas_u1"_s);
    auto* segundo = fila<Propiedades::FilaEquipoAlarmas>(u"equipo_alarmas_u2"_s);
    ASSERT_TRUE(primero && segundo);
    EXPECT_EQ(primero->texto(), u"Enfriadora"_s);
    EXPECT_EQ(segundo->texto(), u"Equipo"_s) << "sin nombre";
    EXPECT_EQ(primero->control()->toolTip(), u"Quitar este equipo"_s);
    EXPECT_EQ(segundo->control()->toolTip(), u"Quitar este equipo"_s);
    EXPECT_GE(primero->height(), 46);

    clic(primero->control());
    EXPECT_EQ(a()->controlUuid(), std::optional<QString>(u"u2"_s));
    EXPECT_TRUE(bloque(u"EQUIPO"_s));
    EXPECT_FALSE(bloque(u"EQUIPOS"_s));
    segundo = fila<Propiedades::FilaEquipoAlarmas>(u"equipo_alarmas_u2"_s);
    ASSERT_TRUE(segundo);
    EXPECT_EQ(segundo->control()->toolTip(), u"Quitar (todos los equipos)"_s);
    EXPECT_FALSE(se(u"equipo_alarmas_u1"_s));

    // Quitar el último vuelve a todos: una fila "Todos los equipos" con "Elegir".
    clic(segundo->control());
    EXPECT_FALSE(a()->controlUuid());
    auto* todos = fila<Propiedades::FilaEquipoAlarmas>(u"equipo_alarmas_todos"_s);
    ASSERT_TRUE(todos);
    EXPECT_EQ(todos->texto(), u"Todos los equipos"_s);
    EXPECT_EQ(static_cast<QAbstractButton*>(todos->control())->text(), u"Elegir"_s);
    EXPECT_FALSE(se(u"alarmas_anadir_equipo"_s));
}

TEST_F(SeccionAlarmasPanel, ElegirYAnadirEquiposPorElSelectorDeLaPantalla)
{
    montar({});
    auto* todos = fila<Propiedades::FilaEquipoAlarmas>(u"equipo_alarmas_todos"_s);
    ASSERT_TRUE(todos);
    // Cancelar no cambia nada.
    const qsizetype pasos = c->pasosDeshacer();
    clic(todos->control());
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(c->pasosDeshacer(), pasos);
    respuesta = EquipoElegido{u"Caldera"_s, u"u2"_s};
    clic(todos->control());
    EXPECT_EQ(a()->controlUuid(), std::optional<QString>(u"u2"_s));
    auto* linea = fila(u"alarmas_anadir_equipo"_s);
    ASSERT_TRUE(linea);
    auto* anadir = linea->findChild<Propiedades::BotonTextoPanel*>(u"anadir"_s);
    respuesta = EquipoElegido{u"Caldera"_s, u"u2"_s};
    clic(anadir);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1) << "uno que ya está no apunta nada";
    respuesta = EquipoElegido{u"Bomba"_s, u"u3"_s};
    clic(fila(u"alarmas_anadir_equipo"_s)->findChild<Propiedades::BotonTextoPanel*>(u"anadir"_s));
    EXPECT_EQ(a()->equipos().size(), 2);
    EXPECT_TRUE(se(u"equipo_alarmas_u3"_s));
    // "Todos" a la derecha.
    clic(fila(u"alarmas_anadir_equipo"_s)->findChild<Propiedades::BotonTextoPanel*>(u"todos"_s));
    EXPECT_FALSE(a()->controlUuid());
    EXPECT_TRUE(a()->otrosEquipos().isEmpty());
}

TEST_F(SeccionAlarmasPanel, LosChipsDeLosNivelesYElTituloAgrupado)
{
    montar(R"(,"severidades":["urgente"])");
    auto* niveles = fila<Propiedades::FilaNiveles>(u"alarmas_niveles"_s);
    ASSERT_TRUE(niveles);
    ASSERT_EQ(niveles->chips().size(), 5);
    QList<bool> elegidos;
    for (auto* chip : niveles->chips())
        elegidos.append(chip->elegido());
    EXPECT_EQ(elegidos, (QList<bool>{false, false, false, false, true})) << "el desconocido, sin severidad";
    clic(niveles->chips()[0]);
    EXPECT_EQ(a()->severidades(), (QStringList{u"none"_s, u"critical"_s}));
    niveles = fila<Propiedades::FilaNiveles>(u"alarmas_niveles"_s);
    EXPECT_TRUE(niveles->chips()[0]->elegido());
    EXPECT_TRUE(niveles->chips()[0]->animando());
    pasar(200ms);
    EXPECT_FALSE(niveles->chips()[0]->animando());
    // Todos los chips caben en el ancho del panel, partidos en filas.
    for (auto* chip : niveles->chips())
        EXPECT_LE(chip->geometry().right(), niveles->width());

    auto* titulo = fila<Propiedades::CampoTexto>(u"titulo_alarmas_A"_s);
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->texto(), u"Historial de alarmas"_s);
    const qsizetype pasos = c->pasosDeshacer();
    QLineEdit* linea = titulo->linea();
    linea->setFocus();
    linea->selectAll();
    QTest::keyClicks(linea, u"Sala"_s);
    pasar(50ms);
    EXPECT_EQ(a()->titulo(), u"Sala"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1) << "una ráfaga de teclas, un paso";
}
