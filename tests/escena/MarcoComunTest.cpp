// El marco común de un elemento: el candado (tamaño, sitio, cerrado), los ocultos y semitransparentes
// en el visor y en el editor (lo que se ve y lo que toma el puntero), el parpadeo y las transiciones
// de 350 ms de la caja y la opacidad sobre el tiempo inyectado.

#include "ApoyoEscena.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Escena/ElementoDiagramaWidget.h"

#include <gtest/gtest.h>

namespace {

using ApoyoEscena::Valores;

// One lock case: the size of the element and the diameter expected for its lock. The four cases
// fit 0.3 times the shorter side, held between 18 and 44: 100x120 gives 30, 40x40 would give 12
// and gets 18, 400x200 would give 60 and gets 44.
struct CasoCandado
{
    double ancho;
    double alto;
    double diametro;
};

class Candado : public ::testing::TestWithParam<CasoCandado>
{
};

// JSON of a button with an action and a password, the pair the lock tests start from. Its frame
// begins at (10, 20) rather than at the origin, so an expectation built from ancho alone also
// proves that the lock is measured in the element's own coordinates.
std::string botonProtegido(double ancho, double alto)
{
    return R"({"id":"b","tipo":"boton","marco":{"x":10,"y":20,"ancho":)" + std::to_string(ancho) +
           R"(,"alto":)" + std::to_string(alto) +
           R"(},"texto":"Ir","accion":{"tipo":"irAPantalla","pantallaId":"p2"},"contrasena":{"huella":"h","sal":"s"}})";
}

TEST_P(Candado, DiametroYEsquina)
{
    const auto& caso = GetParam();
    const ContextoDiagrama c;
    const ElementoDiagramaWidget nodo(ApoyoEscena::elemento(botonProtegido(caso.ancho, caso.alto)), c);
    const QRectF r = nodo.rectCandado();
    EXPECT_DOUBLE_EQ(r.width(), caso.diametro);
    EXPECT_DOUBLE_EQ(r.height(), caso.diametro);
    // Su esquina superior derecha, 0.3 × d por fuera del elemento.
    EXPECT_DOUBLE_EQ(r.right(), caso.ancho + 0.3 * caso.diametro);
    // Negative because the lock sticks out above the element: with d = 30 on a 100x120 button, top
    // is -9 and right is 109.
    EXPECT_DOUBLE_EQ(r.top(), -0.3 * caso.diametro);
    // The lock lies partly outside the frame, so the painted area has to grow with it; an area
    // limited to the frame would leave that part out.
    EXPECT_TRUE(nodo.areaPintada().contains(r));
}

INSTANTIATE_TEST_SUITE_P(Casos, Candado,
                         ::testing::Values(CasoCandado{40, 40, 18}, CasoCandado{400, 200, 44},
                                           CasoCandado{100, 120, 30}, CasoCandado{30, 300, 18}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and std::to_string of a double would add a decimal point;
                             // the cast gives names such as 40x40.
                             return std::to_string(static_cast<int>(info.param.ancho)) + "x" +
                                    std::to_string(static_cast<int>(info.param.alto));
                         });

// With no bloqueado function in the context the lock counts as closed; when there is one, its
// answer decides.
TEST(Candado, CerradoSegunElVisorYSinAccionNoHay)
{
    const auto boton = ApoyoEscena::elemento(botonProtegido(100, 50));
    ContextoDiagrama c;
    EXPECT_TRUE(ElementoDiagramaWidget(boton, c).candadoCerrado());
    // The button carries the fingerprint "h", so this returns false for it and the lock is drawn
    // open.
    c.bloqueado = [](const ContrasenaBoton& contrasena) {
        return contrasena.huella() != QStringLiteral("h");
    };
    EXPECT_FALSE(ElementoDiagramaWidget(boton, c).candadoCerrado());
    const auto sinContrasena = ApoyoEscena::elemento(
        R"({"id":"b","tipo":"boton","marco":{"x":0,"y":0,"ancho":100,"alto":50},"accion":{"tipo":"volver"}})");
    // This button does have an action but no password, and that is enough to leave the lock's
    // rectangle empty.
    EXPECT_TRUE(ElementoDiagramaWidget(sinContrasena, c).rectCandado().isEmpty());
}

// The node hands the press to alPulsarBoton with both the action and the password, so the receiver
// can ask for the password before it navigates; the node itself does not hold the action back.
TEST(Candado, ElToqueLlevaLaAccionYLaContrasena)
{
    std::optional<QString> destino;
    bool conContrasena = false;
    ContextoDiagrama c;
    c.alPulsarBoton = [&](const AccionBoton& a, const std::optional<ContrasenaBoton>& contrasena) {
        destino = a.pantallaId();
        conContrasena = contrasena.has_value();
    };
    ElementoDiagramaWidget nodo(ApoyoEscena::elemento(botonProtegido(100, 50)), c);
    ASSERT_TRUE(nodo.toque);
    nodo.toque();
    EXPECT_EQ(destino, std::optional<QString>(QStringLiteral("p2")));
    EXPECT_TRUE(conContrasena);
}

// Un rojo a medio lienzo sobre otro elemento azul que toma el puntero; se oculta con eq#1 = 1.
const std::string ocultable =
    R"({"id":"abajo","tipo":"texto","marco":{"x":0,"y":0,"ancho":400,"alto":300},"caja":{"relleno":4278190335}},)"
    R"({"id":"e","tipo":"texto","marco":{"x":100,"y":100,"ancho":100,"alto":100},"caja":{"relleno":4294901760},)"
    R"("estados":[{"fuente":{"controlUuid":"eq","parametroId":1},"operador":"igual","valor":1,"ocultar":true}]})";

// The point (150, 150) falls inside both elements, so the blue pixel and the key "abajo" show that
// the hidden one neither paints nor blocks what lies under it.
TEST(Ocultos, EnElVisorNoSeVenNiTomanElPuntero)
{
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 1);
    EscenaDiagrama escena(ApoyoEscena::pantalla(ocultable), v.contexto(false));
    const QImage img = ApoyoEscena::pintar(escena);
    EXPECT_EQ(img.pixelColor(150, 150), QColor(0, 0, 255));
    ASSERT_TRUE(escena.nodoEn({150, 150}));
    EXPECT_EQ(escena.nodoEn({150, 150})->clave, QStringLiteral("abajo"));
    // Sigue teniendo su límite (lo decide la exportación).
    EXPECT_TRUE(escena.limites().de(QStringLiteral("e")));
}

// The same hidden element in the editor is drawn at 0.3 over the blue one: red is about 76 (0.3 ×
// 255) and blue about 178 (0.7 × 255), with a margin of 2 for rounding. It also takes the pointer
// ahead of the element below, or it could not be selected to edit it.
TEST(Ocultos, EnElEditorAlTreintaPorCientoYSeleccionables)
{
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 1);
    EscenaDiagrama escena(ApoyoEscena::pantalla(ocultable), v.contexto(true));
    const QImage img = ApoyoEscena::pintar(escena);
    const QColor c = img.pixelColor(150, 150);
    EXPECT_NEAR(c.red(), 0.3 * 255, 2);
    EXPECT_NEAR(c.blue(), 0.7 * 255, 2);
    ASSERT_TRUE(escena.nodoEn({150, 150}));
    EXPECT_EQ(escena.nodoEn({150, 150})->clave, QStringLiteral("e"));
    // El editor no anota límites.
    EXPECT_TRUE(escena.limites().todos().isEmpty());
}

TEST(Ocultos, SinEstadosLaOpacidadEsFijaYSinValorNoSeOculta)
{
    const std::string semi =
        R"({"id":"s","tipo":"texto","marco":{"x":0,"y":0,"ancho":400,"alto":300},"caja":{"relleno":4294901760,"opacidad":0.5}})";
    EscenaDiagrama escena(ApoyoEscena::pantalla(semi), Valores().contexto(false));
    const QColor c = ApoyoEscena::pintar(escena).pixelColor(200, 150);
    // Half-opaque red over the white background keeps red at 255 and leaves green at half of 255,
    // about 128.
    EXPECT_NEAR(c.red(), 255, 1);
    EXPECT_NEAR(c.green(), 128, 2);
    // Sin el valor el estado de ocultar no se aplica.
    Valores vacio;
    // No value was set for eq#1, so the condition cannot be met and the red element is painted in
    // full.
    EscenaDiagrama otra(ApoyoEscena::pantalla(ocultable), vacio.contexto(false));
    EXPECT_EQ(ApoyoEscena::pintar(otra).pixelColor(150, 150), QColor(255, 0, 0));
}

// Follows one change of state along the injected time, in milliseconds. A node starts in its final
// look with no transition, and only actualizar starts one, counted from the instant it receives.
TEST(Transiciones, OpacidadYCajaCambianEn350Ms)
{
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 0);
    const ContextoDiagrama c = v.contexto(false);
    const auto e = ApoyoEscena::elemento(
        R"({"id":"e","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"caja":{"relleno":4294967295},)"
        R"("estados":[{"fuente":{"controlUuid":"eq","parametroId":1},"operador":"igual","valor":1,"opacidad":0.2,"relleno":4278190080}]})");
    ElementoDiagramaWidget nodo(e, c, 1000);
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(1000), 1.0);
    EXPECT_FALSE(nodo.animado(1000));
    // The context is not rebuilt after this change: c looks the value up in v when asked, so the
    // same c gives actualizar the new one.
    v.fijar(QStringLiteral("eq#1"), 1);
    EXPECT_TRUE(nodo.actualizar(c, 2000));
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(2000), 1.0);
    // Halfway through, 175 of 350 ms. Only the bounds are checked, so the shape of the curve can
    // change without breaking the test.
    const double medio = nodo.opacidadEn(2175);
    EXPECT_LT(medio, 1.0);
    EXPECT_GT(medio, 0.2);
    // The end is exclusive: 2349 is the last animated millisecond, and at 2000 + 350 the opacity
    // is exactly the target and the animation is over.
    EXPECT_TRUE(nodo.animado(2349));
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(2350), 0.2);
    EXPECT_FALSE(nodo.animado(2350));
    // Un valor que no cambia el aspecto no ensucia.
    EXPECT_FALSE(nodo.actualizar(c, 3000));
}

// The blink is a back and forth of 1300 ms counted from the instant the node was created, 500
// here: 1.0 at the start, 0.25 at 650 ms, 1.0 again at 1300.
TEST(Transiciones, ElParpadeoVaDeUnoACuartoEn650Ms)
{
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 1);
    const ContextoDiagrama c = v.contexto(false);
    const auto e = ApoyoEscena::elemento(
        R"({"id":"e","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},)"
        R"("estados":[{"fuente":{"controlUuid":"eq","parametroId":1},"operador":"igual","valor":1,"parpadear":true}]})");
    const ElementoDiagramaWidget nodo(e, c, 500);
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(500), 1.0);
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(500 + 650), 0.25);
    // Midway down, the opacity is the mean of both ends: (1 + 0.25) / 2 = 0.625.
    EXPECT_NEAR(nodo.opacidadEn(500 + 325), 0.625, 0.01);
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(500 + 1300), 1.0);
    // Unlike a transition, blinking does not run out: 9.5 s later the node still asks for frames.
    EXPECT_TRUE(nodo.animado(10000));
}

} // namespace
