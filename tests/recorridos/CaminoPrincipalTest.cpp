// El camino principal en manos de una persona: entrar, el inicio, "Mis Instalaciones", un grupo, un
// enlace, su diagrama vivo con la rueda, los botones de pantalla y vuelta atrás.

#include "ApoyoGestor.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/BarraPestanasDetalle.h"

#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CaminoPrincipalTest {

using CaminoPrincipal = RecorridoGestor;

// Un técnico (no administrador) entra: el inicio con su mapa, su rejilla de "Mis Instalaciones", otra
// pestaña y de vuelta.
TEST_F(CaminoPrincipal, UnTecnicoEntraVeElInicioYSuRejilla)
{
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::tecnico()));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"8 instalaciones"_s) || conTexto(u"4 instalaciones"_s); }));
    asentar();
    comprobarFotograma(u"inicio"_s);
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Mis Instalaciones"_s));
    ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    // Ve las instalaciones de su lista (1, 2 y 3): las del supermercado, el puerto y el hotel.
    EXPECT_TRUE(conTexto(u"Cámaras de congelación"_s));
    EXPECT_TRUE(conTexto(u"Producción de ACS"_s));
    comprobarFotograma(u"rejilla"_s);
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Archivos"_s));
    comprobarFotograma(u"archivos"_s);
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Mis Instalaciones"_s));
    ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    comprobarFotograma(u"rejilla_de_vuelta"_s);
}

TEST_F(CaminoPrincipal, EntrarGrupoEnlaceDiagramaConRuedaBotonesYVuelta)
{
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::administrador()));
    // El inicio, con su mapa.
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Inicio"_s) != nullptr; }));
    asentar();
    comprobarFotograma(u"inicio"_s);

    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Mis Instalaciones"_s));
    ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    comprobarFotograma(u"rejilla"_s);

    // El grupo del supermercado con sus dos enlaces.
    clicEn(u"Supermercado Centro"_s);
    ASSERT_TRUE(esperarQue([&] { return gestor()->identidadCuerpo().startsWith(u"grupo_"_s); }))
        << gestor()->identidadCuerpo().toStdString();
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Sala de máquinas"_s) && conTexto(u"Climatización"_s); }));
    asentar();
    comprobarFotograma(u"grupo"_s);

    // Un enlace: su tarjeta abierta con el diagrama vivo.
    clicEn(u"Sala de máquinas"_s);
    ASSERT_TRUE(esperarQue([&] { return gestor()->identidadCuerpo().startsWith(u"web_"_s); }))
        << gestor()->identidadCuerpo().toStdString();
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);
    ASSERT_EQ(visor->pantallaActualId(), u"sala"_s);
    comprobarFotograma(u"diagrama"_s);

    // La rueda acerca sobre el puntero y vuelve a alejar.
    PantallaDiagramaWidget* lienzo = visor->lienzo();
    const QPoint centro = centroElemento(visor, u"aResumen"_s);
    rueda(lienzo, lienzo->rect().center(), 4);
    asentar();
    EXPECT_GT(lienzo->zoom(), 1.0);
    comprobarFotograma(u"acercado"_s);
    rueda(lienzo, lienzo->rect().center() + QPoint(80, 40), -6);
    asentar();
    EXPECT_DOUBLE_EQ(lienzo->zoom(), 1.0);
    comprobarFotograma(u"alejado"_s);

    // Los botones de pantalla: "Cámaras" y de vuelta con "Volver".
    clic(lienzo, centroElemento(visor, u"aCamaras"_s));
    ASSERT_TRUE(
        esperarQue([&] { return visor->pantallaActualId() == u"camaras"_s && !lienzo->enTransicion(); }));
    asentar();
    comprobarFotograma(u"camaras"_s);
    clic(lienzo, centroElemento(visor, u"volver"_s));
    ASSERT_TRUE(
        esperarQue([&] { return visor->pantallaActualId() == u"sala"_s && !lienzo->enTransicion(); }));
    asentar();
    clic(lienzo, centro);
    ASSERT_TRUE(
        esperarQue([&] { return visor->pantallaActualId() == u"resumen"_s && !lienzo->enTransicion(); }));
    asentar();
    comprobarFotograma(u"resumen"_s);

    // Atrás: del enlace al grupo y del grupo a la rejilla.
    atras();
    ASSERT_TRUE(esperarQue([&] { return gestor()->identidadCuerpo().startsWith(u"grupo_"_s); }))
        << gestor()->identidadCuerpo().toStdString();
    asentar();
    comprobarFotograma(u"grupo_de_vuelta"_s);
    atras();
    ASSERT_TRUE(esperarQue([&] { return gestor()->identidadCuerpo() == u"grid"_s; }));
    asentar();
    comprobarFotograma(u"rejilla_de_vuelta"_s);
}

// Las pestañas de una tarjeta abierta, una tras otra y de vuelta al diagrama.
TEST_F(CaminoPrincipal, LasPestanasDeLaTarjeta)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    ASSERT_TRUE(esperarDiagrama());
    comprobarFotograma(u"diagrama"_s);
    const std::pair<const char16_t*, const char16_t*> pestanas[] = {{u"Alarmas", u"alarmas"},
                                                                    {u"Control", u"control"},
                                                                    {u"Actividad", u"actividad"},
                                                                    {u"Diagrama", u"resumen"}};
    for (const auto& [titulo, clave] : pestanas) {
        const QString id = QString::fromUtf16(clave);
        clicEnPestana(QString::fromUtf16(titulo));
        ASSERT_TRUE(esperarQue([&] { return gestor()->estado()->tabDetalle() == id; }))
            << "no se abre la pestaña " << QString::fromUtf16(titulo).toStdString();
        asentar();
        comprobarFotograma(id);
    }
    EXPECT_TRUE(esperarDiagrama());
}

// Una tarjeta de página web (la del hotel, sin diagrama propio) muestra su página y no se queda en
// "Cargando…"; atrás, y otra tarjeta, la de un diagrama, se abre igual.
TEST_F(CaminoPrincipal, TarjetaDePaginaWebYDespuesUnDiagrama)
{
    // La vista de Chromium pinta con OpenGL; la ejecución con sanitizadores lo quita (y Qt cae entonces al
    // volcar la ventana), así que allí esta prueba no tiene con qué pintar la página.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
        GTEST_SKIP() << "sin OpenGL no hay vista web que mirar";
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Producción de ACS"_s));
    // La vista web pinta por su cuenta (Chromium): se mira que sea la página mostrada, a la vista.
    ASSERT_TRUE(esperarQue([&] {
        auto* web = ventana()->findChild<QWidget*>(u"web_ready"_s);
        auto* pila = web ? qobject_cast<QStackedWidget*>(web->parentWidget()) : nullptr;
        return pila && pila->currentWidget() == web && web->isVisible() && !web->size().isEmpty();
    })) << "la página del enlace no llega a verse";
    const auto* cargando = ventana()->findChild<QWidget*>(u"web_loading"_s);
    EXPECT_FALSE(cargando && Recorrido::seVe(cargando));
    EXPECT_EQ(gestor()->estado()->tabDetalle(), u"resumen"_s);
    atras();
    ASSERT_TRUE(esperarQue([&] { return gestor()->identidadCuerpo() == u"grid"_s; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    ASSERT_TRUE(esperarDiagrama());
    comprobarFotograma(u"diagrama"_s);
}

// Con una tarjeta abierta, a "Inicio" y de vuelta a "Mis Instalaciones".
TEST_F(CaminoPrincipal, SalirDeLaPestanaYVolver)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    ASSERT_TRUE(esperarDiagrama());
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Inicio"_s));
    comprobarFotograma(u"inicio"_s);
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Mis Instalaciones"_s));
    // Lo que se encuentra al volver (la rejilla o la tarjeta) es cosa de la pantalla; aquí, que se vea
    // entero y bien pintado.
    ASSERT_TRUE(esperarQue([&] {
        return gestor() && (gestor()->identidadCuerpo() == u"grid"_s ||
                            gestor()->identidadCuerpo().startsWith(u"web_"_s));
    }));
    asentar();
    comprobarFotograma(u"de_vuelta"_s);
}

// La ventana a 620 px de ancho y de vuelta, en la rejilla y con una tarjeta abierta.
TEST_F(CaminoPrincipal, AnchoDeSeiscientosVeinteYVuelta)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(620, 800)));
    ASSERT_TRUE(esperarQue([&] { return gestor() && conTexto(u"Supermercado Centro"_s); }));
    comprobarFotograma(u"rejilla_620"_s);
    captura(u"rejilla_620"_s);
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    ASSERT_TRUE(esperarQue([&] { return gestor() && conTexto(u"Cámaras de congelación"_s); }))
        << "de vuelta a 1280 px no sigue en «Mis Instalaciones»";
    comprobarFotograma(u"rejilla_1280"_s);
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    ASSERT_TRUE(esperarDiagrama());
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(620, 800)));
    comprobarFotograma(u"tarjeta_620"_s);
    captura(u"tarjeta_620"_s);
    // A 620 px las acciones del diagrama se quedan en su icono (su nombre, en la ayuda) y los nombres de las
    // cuatro pestañas caben enteros a su lado.
    auto* pestanas = llamado<BarraPestanasDetalle>(u"pestanasDetalle"_s);
    ASSERT_TRUE(pestanas);
    EXPECT_LE(pestanas->anchoContenido(), pestanas->width()) << pestanas->titulos().join(u", ").toStdString();
    auto* exportar = llamado<QPushButton>(u"exportarDiagrama"_s);
    ASSERT_TRUE(exportar);
    EXPECT_EQ(exportar->toolTip(), u"Exportar"_s);
    EXPECT_EQ(exportar->text().size(), 1);
    ASSERT_NO_FATAL_FAILURE(cambiarTamano(QSize(1280, 800)));
    comprobarFotograma(u"tarjeta_1280"_s);
    EXPECT_TRUE(exportar->text().endsWith(u"Exportar"_s));
}

} // namespace CaminoPrincipalTest
