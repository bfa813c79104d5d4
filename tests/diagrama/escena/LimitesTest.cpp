// Límites pintados para la exportación: dónde quedó cada elemento tras el giro, los anidados dentro
// de la vista viva de otro, el fondo, el último de dos con el mismo nombre y nada en el editor.

#include "ApoyoEscena.h"

#include "Diagrama/Escena/ElementoDiagramaWidget.h"

#include <gtest/gtest.h>

namespace {

void cerca(const QRectF& a, const QRectF& b)
{
    EXPECT_NEAR(a.left(), b.left(), 1e-6);
    EXPECT_NEAR(a.top(), b.top(), 1e-6);
    EXPECT_NEAR(a.width(), b.width(), 1e-6);
    EXPECT_NEAR(a.height(), b.height(), 1e-6);
}

TEST(Limites, ElementosGiradosYFondo)
{
    EscenaDiagrama escena(
        ApoyoEscena::pantalla(
            R"({"id":"a","tipo":"texto","marco":{"x":10,"y":20,"ancho":100,"alto":40}},)"
            R"({"id":"g","tipo":"texto","marco":{"x":200,"y":100,"ancho":100,"alto":40,"rotacion":90}})"),
        ContextoDiagrama{});
    ApoyoEscena::pintar(escena, 0.5);
    const auto& l = escena.limites();
    ASSERT_TRUE(l.de(LimiteElemento::fondo()));
    // Una pantalla no baja de 320 de lado.
    cerca(l.de(LimiteElemento::fondo())->rect(), QRectF(0, 0, 400, 320));
    ASSERT_TRUE(l.de(QStringLiteral("a")));
    // En unidades de la pantalla aunque se pinte a media escala.
    cerca(l.de(QStringLiteral("a"))->rect(), QRectF(10, 20, 100, 40));
    // Girado 90° sobre su centro (250, 120): 40 de ancho y 100 de alto.
    cerca(l.de(QStringLiteral("g"))->rect(), QRectF(230, 70, 40, 100));
}

// Vista viva de una gráfica que lleva dentro el elemento de un valor, en (10, 10) de su caja.
std::unique_ptr<NodoDiagrama> vistaConAnidado(const ContextoDiagrama& contexto)
{
    auto vista = std::make_unique<NodoDiagrama>();
    static const auto anidado = ApoyoEscena::elemento(
        R"({"id":"dentro","tipo":"texto","marco":{"x":10,"y":10,"ancho":30,"alto":20}})");
    vista->anadir(std::make_unique<ElementoDiagramaWidget>(anidado, contexto));
    return vista;
}

TEST(Limites, LosAnidadosSeAnotanConElGiroDeSuPadre)
{
    ContextoDiagrama c;
    // El contexto que reciben los anidados es el de la escena, que lo copia: se guarda aquí su dirección.
    auto propio = std::make_shared<ContextoDiagrama>();
    c.construirGrafica = [propio](const ElementoDiagrama&) { return vistaConAnidado(*propio); };
    EscenaDiagrama escena(
        ApoyoEscena::pantalla(
            R"({"id":"gr","tipo":"grafica","marco":{"x":100,"y":100,"ancho":200,"alto":100,"rotacion":180},"caja":{"padding":5}})"),
        c);
    ApoyoEscena::pintar(escena);
    const auto& l = escena.limites();
    ASSERT_TRUE(l.de(QStringLiteral("gr")));
    ASSERT_TRUE(l.de(QStringLiteral("dentro")));
    cerca(l.de(QStringLiteral("gr"))->rect(), QRectF(100, 100, 200, 100));
    // Dentro de la caja menos el relleno (5) y girado 180° con la gráfica: de (115, 115) a (285, 175).
    cerca(l.de(QStringLiteral("dentro"))->rect(), QRectF(300 - 15 - 30, 200 - 15 - 20, 30, 20));
}

TEST(Limites, DosConElMismoNombreGanaElUltimo)
{
    EscenaDiagrama escena(
        ApoyoEscena::pantalla(R"({"id":"x","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10}},)"
                              R"({"id":"x","tipo":"texto","marco":{"x":50,"y":60,"ancho":10,"alto":10}})"),
        ContextoDiagrama{});
    ApoyoEscena::pintar(escena);
    cerca(escena.limites().de(QStringLiteral("x"))->rect(), QRectF(50, 60, 10, 10));
}

TEST(Limites, LaTiraDePestanasDeUnContenedorConHojas)
{
    EscenaDiagrama escena(
        ApoyoEscena::pantalla(
            R"({"id":"k","tipo":"contenedor","marco":{"x":20,"y":20,"ancho":300,"alto":200},"huecos":2,)"
            R"("hojas":[{"nombre":"Dos","huecos":2}]},)"
            R"({"id":"en1","tipo":"texto","marco":{"x":30,"y":30,"ancho":50,"alto":20},"contenedor":"k","hueco":0},)"
            R"({"id":"en2","tipo":"texto","marco":{"x":30,"y":30,"ancho":50,"alto":20},"contenedor":"k","hueco":2})"),
        ContextoDiagrama{});
    ApoyoEscena::pintar(escena);
    const LimiteElemento* tira = escena.limites().de(LimiteElemento::pestanas(QStringLiteral("k")));
    ASSERT_TRUE(tira);
    EXPECT_FALSE(tira->rect().isEmpty());
    // Sin controlador de hojas se muestra la primera: el elemento del hueco de la segunda no se pinta.
    EXPECT_TRUE(escena.limites().de(QStringLiteral("en1")));
    EXPECT_FALSE(escena.limites().de(QStringLiteral("en2")));
}

TEST(Limites, LaCapturaEsLoQuePintoElElementoSolo)
{
    EscenaDiagrama escena(
        ApoyoEscena::pantalla(
            R"({"id":"r","tipo":"texto","marco":{"x":10,"y":20,"ancho":100,"alto":40},"caja":{"relleno":4294901760}},)"
            R"({"id":"g","tipo":"texto","marco":{"x":200,"y":100,"ancho":100,"alto":40,"rotacion":90},"caja":{"relleno":4278190335}})"),
        ContextoDiagrama{});
    const QImage roja = escena.capturar(QStringLiteral("r"), 2, 0);
    ASSERT_EQ(roja.size(), QSize(200, 80));
    EXPECT_EQ(roja.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(roja.pixelColor(195, 75), QColor(255, 0, 0));
    // Girada: la caja de lo pintado, 40 × 100.
    const QImage azul = escena.capturar(QStringLiteral("g"), 1, 0);
    ASSERT_EQ(azul.size(), QSize(40, 100));
    EXPECT_EQ(azul.pixelColor(20, 50), QColor(0, 0, 255));
    EXPECT_EQ(escena.capturar(LimiteElemento::fondo(), 0.5, 0).size(), QSize(200, 160));
    EXPECT_TRUE(escena.capturar(QStringLiteral("nadie"), 1, 0).isNull());
}

} // namespace
