// El marco común de un elemento: el candado (tamaño, sitio, cerrado), los ocultos y semitransparentes
// en el visor y en el editor (lo que se ve y lo que toma el puntero), el parpadeo y las transiciones
// de 350 ms de la caja y la opacidad sobre el tiempo inyectado.

#include "ApoyoEscena.h"

#include "Diagrama/Escena/ElementoDiagramaWidget.h"

#include <gtest/gtest.h>

namespace {

using ApoyoEscena::Valores;

// Checks the frame that elements of a diagram share by building them from JSON, giving them a
// context and reading back geometry, opacity or painted pixels. Some tests make a single
// ElementoDiagramaWidget and query it directly; others build an EscenaDiagrama, paint it to an
// image and look at chosen points. Time is a plain number of milliseconds passed into the calls,
// so animations are sampled at exact instants without waiting. A changed value reaches a lone node
// only through actualizar, while hover and press are set on the node or through the scene before
// painting at a later time.
struct CasoCandado
{
    double ancho;
    double alto;
    double diametro;
};

// Serves only the TEST_P below, which registers as Casos/Candado. The plain TEST(Candado, …) cases
// share the name but not this fixture or its parameter.
class Candado : public ::testing::TestWithParam<CasoCandado>
{
};

std::string botonProtegido(double ancho, double alto)
{
    // std::to_string writes six decimals, so 40 becomes 40.000000, which is still a valid JSON
    // number.
    return R"({"id":"b","tipo":"boton","marco":{"x":10,"y":20,"ancho":)" + std::to_string(ancho) +
           R"(,"alto":)" + std::to_string(alto) +
           R"(},"texto":"Ir","accion":{"tipo":"irAPantalla","pantallaId":"p2"},"contrasena":{"huella":"h","sal":"s"}})";
}

TEST_P(Candado, DiametroYEsquina)
{
    const auto& caso = GetParam();
    const ContextoDiagrama c;
    const ElementoDiagramaWidget nodo(ApoyoEscena::elemento(botonProtegido(caso.ancho, caso.alto)), c);
    // The rectangle is in the element's own coordinates: the frame sits at (10, 20), yet the
    // expected edges below do not include that offset.
    const QRectF r = nodo.rectCandado();
    EXPECT_DOUBLE_EQ(r.width(), caso.diametro);
    EXPECT_DOUBLE_EQ(r.height(), caso.diametro);
    // Su esquina superior derecha, 0.3 × d por fuera del elemento.
    EXPECT_DOUBLE_EQ(r.right(), caso.ancho + 0.3 * caso.diametro);
    // For the 100 × 120 case d is 30, so the lock reaches 9 beyond the element: right edge at 109,
    // top at -9.
    EXPECT_DOUBLE_EQ(r.top(), -0.3 * caso.diametro);
    // The lock sticks out of the frame, so the painted area has to be larger than the element
    // itself to cover it.
    EXPECT_TRUE(nodo.areaPintada().contains(r));
}

// The expected diameters fit 0.3 of the shorter side held between 18 and 44: 40 gives 12 and rises
// to 18, 200 gives 60 and drops to 44, 100 gives 30.
INSTANTIATE_TEST_SUITE_P(Casos, Candado,
                         ::testing::Values(CasoCandado{40, 40, 18}, CasoCandado{400, 200, 44},
                                           CasoCandado{100, 120, 30}, CasoCandado{30, 300, 18}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so the sizes are cut to integers, as
                             // in 40x40. Two cases that differ only in decimals would collide.
                             return std::to_string(static_cast<int>(info.param.ancho)) + "x" +
                                    std::to_string(static_cast<int>(info.param.alto));
                         });

TEST(Candado, CerradoSegunElVisorYSinAccionNoHay)
{
    const auto boton = ApoyoEscena::elemento(botonProtegido(100, 50));
    ContextoDiagrama c;
    // With no bloqueado function in the context the lock counts as closed.
    EXPECT_TRUE(ElementoDiagramaWidget(boton, c).candadoCerrado());
    // Answers true for any huella other than "h". The button carries "h", so it is reported as not
    // blocked and the lock opens.
    c.bloqueado = [](const ContrasenaBoton& contrasena) {
        return contrasena.huella() != QStringLiteral("h");
    };
    EXPECT_FALSE(ElementoDiagramaWidget(boton, c).candadoCerrado());
    const auto sinContrasena = ApoyoEscena::elemento(
        R"({"id":"b","tipo":"boton","marco":{"x":0,"y":0,"ancho":100,"alto":50},"accion":{"tipo":"volver"}})");
    // This button has an action but no contrasena, and that alone leaves the lock rectangle empty.
    EXPECT_TRUE(ElementoDiagramaWidget(sinContrasena, c).rectCandado().isEmpty());
}

TEST(Candado, ElToqueLlevaLaAccionYLaContrasena)
{
    // Starts empty so that a handler that never runs cannot pass for one that received a
    // destination.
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

TEST(Ocultos, EnElVisorNoSeVenNiTomanElPuntero)
{
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 1);
    EscenaDiagrama escena(ApoyoEscena::pantalla(ocultable), v.contexto(false));
    const QImage img = ApoyoEscena::pintar(escena);
    // The red element comes later in the JSON and lies on top, so blue at this point proves it was
    // not painted.
    EXPECT_EQ(img.pixelColor(150, 150), QColor(0, 0, 255));
    ASSERT_TRUE(escena.nodoEn({150, 150}));
    EXPECT_EQ(escena.nodoEn({150, 150})->clave, QStringLiteral("abajo"));
    // Sigue teniendo su límite (lo decide la exportación).
    EXPECT_TRUE(escena.limites().de(QStringLiteral("e")));
}

TEST(Ocultos, EnElEditorAlTreintaPorCientoYSeleccionables)
{
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 1);
    EscenaDiagrama escena(ApoyoEscena::pantalla(ocultable), v.contexto(true));
    const QImage img = ApoyoEscena::pintar(escena);
    const QColor c = img.pixelColor(150, 150);
    // Red at 30 % over opaque blue: 0.3 × 255 = 76.5 of red and 0.7 × 255 = 178.5 of blue. The
    // margin of 2 absorbs rounding to 8 bits.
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
    EXPECT_NEAR(c.red(), 255, 1);
    // Half-opaque red over the white background leaves red at 255 and brings green to about 127.5.
    EXPECT_NEAR(c.green(), 128, 2);
    // Sin el valor el estado de ocultar no se aplica.
    Valores vacio;
    EscenaDiagrama otra(ApoyoEscena::pantalla(ocultable), vacio.contexto(false));
    EXPECT_EQ(ApoyoEscena::pintar(otra).pixelColor(150, 150), QColor(255, 0, 0));
}

TEST(Transiciones, OpacidadYCajaCambianEn350Ms)
{
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 0);
    // Created once, before the value changes to 1, and reused afterwards: the context reads the
    // current value each time instead of keeping the one it started with.
    const ContextoDiagrama c = v.contexto(false);
    const auto e = ApoyoEscena::elemento(
        R"({"id":"e","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"caja":{"relleno":4294967295},)"
        R"("estados":[{"fuente":{"controlUuid":"eq","parametroId":1},"operador":"igual","valor":1,"opacidad":0.2,"relleno":4278190080}]})");
    ElementoDiagramaWidget nodo(e, c, 1000);
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(1000), 1.0);
    EXPECT_FALSE(nodo.animado(1000));
    v.fijar(QStringLiteral("eq#1"), 1);
    // The transition starts at the time given here, not when the value was set, so it runs from
    // 2000 to 2350. The result says whether the look changed.
    EXPECT_TRUE(nodo.actualizar(c, 2000));
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(2000), 1.0);
    const double medio = nodo.opacidadEn(2175);
    // Only the bounds are checked, which leaves the easing curve free; a straight line would give
    // 0.6 here.
    EXPECT_LT(medio, 1.0);
    EXPECT_GT(medio, 0.2);
    EXPECT_TRUE(nodo.animado(2349));
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(2350), 0.2);
    EXPECT_FALSE(nodo.animado(2350));
    // Un valor que no cambia el aspecto no ensucia.
    EXPECT_FALSE(nodo.actualizar(c, 3000));
}

// Blinking is worked out from the time since the node was created at 500, not accumulated frame by
// frame: the node is const and is asked for instants out of order. Halfway down, at 325 ms, the
// opacity is (1 + 0.25) / 2 = 0.625.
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
    EXPECT_NEAR(nodo.opacidadEn(500 + 325), 0.625, 0.01);
    EXPECT_DOUBLE_EQ(nodo.opacidadEn(500 + 1300), 1.0);
    // Unlike a transition, blinking has no end while its state applies, so the node still reports
    // itself as animated.
    EXPECT_TRUE(nodo.animado(10000));
}

// Un elemento rojo de 100 × 100 en (100, 100) con la acción de volver, sobre fondo blanco.
std::string pulsable(const char* tipo)
{
    return std::string(R"({"id":"b","tipo":")") + tipo +
           R"(","marco":{"x":100,"y":100,"ancho":100,"alto":100},"caja":{"relleno":4294901760},)"
           R"("accion":{"tipo":"volver"}})";
}

ContextoDiagrama contextoPulsable(bool edicion)
{
    ContextoDiagrama c = Valores().contexto(edicion);
    // The handler is empty because these tests look at the scale, not at the action.
    c.alPulsarBoton = [](const AccionBoton&, const std::optional<ContrasenaBoton>&) {};
    return c;
}

// The box spans 100 to 200 and scales around its centre, so its left edge falls at 150 - 50 ×
// scale. Pixel 99 turns fully red only from a scale of 1.02, and pixel 101 stops being fully red
// below 0.98.
struct CasoPulsable
{
    const char* tipo;
    bool pulsado;
    bool encima;
    // Justo fuera de la caja (crece), justo dentro (encoge) y el centro, pasada la animación.
    bool rojoFuera;
    bool rojoDentro;
};

class Pulsable : public ::testing::TestWithParam<CasoPulsable>
{
};

TEST_P(Pulsable, EscalaTrasLaAnimacion)
{
    const CasoPulsable caso = GetParam();
    EscenaDiagrama escena(ApoyoEscena::pantalla(pulsable(caso.tipo)), contextoPulsable(false));
    NodoDiagrama* nodo = escena.nodoEn({150, 150});
    ASSERT_TRUE(nodo && nodo->toque);
    if (caso.encima)
        escena.fijarEncima(nodo, 0);
    if (caso.pulsado)
        escena.fijarPulsado(nodo, 0);
    const QImage img = ApoyoEscena::pintar(escena, 1, PulsableDiagrama::duracionMs);
    // Demands exact red, so an edge pixel blended with the background counts as not red.
    const auto rojo = [&](int x, int y) { return img.pixelColor(x, y) == QColor(255, 0, 0); };
    EXPECT_EQ(rojo(99, 99), caso.rojoFuera);
    EXPECT_EQ(rojo(101, 101), caso.rojoDentro);
    EXPECT_TRUE(rojo(150, 150));
}

// The third case sets both hover and press and expects shrinking: press wins over hover.
INSTANTIATE_TEST_SUITE_P(Casos, Pulsable,
                         ::testing::Values(CasoPulsable{"boton", false, false, false, true},
                                           CasoPulsable{"boton", false, true, true, true},
                                           CasoPulsable{"boton", true, true, false, false}),
                         [](const auto& info) {
                             return std::string(info.param.tipo) + (info.param.pulsado ? "Pulsado" : "") +
                                    (info.param.encima ? "Encima" : "") +
                                    (!info.param.pulsado && !info.param.encima ? "Quieto" : "");
                         });

TEST(PulsableEscena, LaTarjetaEncogeAlPulsarPeroNoCreceEncima)
{
    ElementoDiagramaWidget nodo(ApoyoEscena::elemento(pulsable("tarjeta")), contextoPulsable(false));
    ASSERT_TRUE(nodo.toque);
    ASSERT_TRUE(nodo.pulsable());
    nodo.fijarPunteroEncima(true, 0);
    // Well after the hover began the scale is still 1, whereas a button would have grown by then.
    EXPECT_DOUBLE_EQ(nodo.pulsable()->escalaEn(500), 1.0);
    nodo.fijarPulsado(true, 500);
    EXPECT_DOUBLE_EQ(nodo.pulsable()->escalaEn(700), PulsableDiagrama::escalaPulsado);
}

TEST(PulsableEscena, ElUltimoFotogramaQuedaEnLaEscalaFinalYElEditorNoResponde)
{
    EscenaDiagrama escena(ApoyoEscena::pantalla(pulsable("boton")), contextoPulsable(false));
    ApoyoEscena::pintar(escena, 1, 0);
    NodoDiagrama* nodo = escena.nodoEn({150, 150});
    ASSERT_TRUE(nodo);
    escena.fijarPulsado(nodo, 0);
    // Kept across all the frames below, so each partial paint lands on what the previous one left.
    QImage img(escena.dispositivo(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&img);
        // A new QImage has undefined contents, so a full paint must come before any partial one.
        escena.pintarCompleto(p, 0);
        // avanzar prepares the plan for an instant and pintar then applies it, so both get the
        // same time.
        escena.avanzar(130);
        ASSERT_NE(escena.plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
        escena.pintar(p, escena.plan(), 130);
        // A los 150 ms ya no anima, pero lo pintado a los 130 no es la escala final.
        escena.avanzar(150);
        ASSERT_NE(escena.plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
        escena.pintar(p, escena.plan(), 150);
        escena.avanzar(170);
        EXPECT_EQ(escena.plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
        EXPECT_FALSE(escena.enMovimiento(170));
    }
    // This pixel was red in the full-size frame at time 0; white shows that the partial paints
    // also cleared the strip the box withdrew from.
    EXPECT_EQ(img.pixelColor(102, 102), QColor(255, 255, 255));
    // Al soltar vuelve a su tamaño.
    escena.fijarPulsado(nullptr, 200);
    EXPECT_EQ(ApoyoEscena::pintar(escena, 1, 400).pixelColor(101, 101), QColor(255, 0, 0));

    EscenaDiagrama editor(ApoyoEscena::pantalla(pulsable("boton")), contextoPulsable(true));
    NodoDiagrama* enEditor = editor.nodoEn({150, 150});
    ASSERT_TRUE(enEditor);
    editor.fijarPulsado(enEditor, 0);
    // In the editor the press changes nothing: the corner stays red, as at full size.
    EXPECT_EQ(ApoyoEscena::pintar(editor, 1, 400).pixelColor(101, 101), QColor(255, 0, 0));
}

} // namespace
