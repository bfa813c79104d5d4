// El camino principal en manos de una persona: entrar, el inicio, "Mis Instalaciones", un grupo, un
// enlace, su diagrama vivo con la rueda, los botones de pantalla y vuelta atrás.

#include "Recorrido.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Visor/DiagramaEnlaceVista.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Visor/DiagramaVisor.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GestorEnlacesScreen.h"
#include "Main/Shell/BrandAppBar.h"

#include <QAbstractButton>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CaminoPrincipalTest {

class CaminoPrincipal : public Recorrido::Prueba
{
protected:
    GestorEnlacesScreen* gestor() const
    {
        return qobject_cast<GestorEnlacesScreen*>(deClase("GestorEnlacesScreen"));
    }

    // Espera la rejilla de "Mis Instalaciones" con sus tarjetas.
    void esperarRejilla()
    {
        ASSERT_TRUE(esperarQue([&] { return gestor() && gestor()->identidadCuerpo() == u"grid"_s; }))
            << "no llega la rejilla";
        ASSERT_TRUE(esperarQue([&] { return conTexto(u"Supermercado Centro"_s) != nullptr; }));
        asentar();
    }

    // La vista del diagrama del enlace abierto, ya cargada, con su visor.
    DiagramaVisor* esperarDiagrama()
    {
        DiagramaEnlaceVista* vista = nullptr;
        const bool listo = esperarQue([&] {
            vista = qobject_cast<DiagramaEnlaceVista*>(deClase("DiagramaEnlaceVista"));
            return vista && vista->estado() == DiagramaEnlaceVista::Estado::listo &&
                   vista->findChild<DiagramaVisor*>();
        });
        EXPECT_TRUE(listo) << "el diagrama no se carga";
        if (!listo)
            return nullptr;
        asentar();
        return vista->findChild<DiagramaVisor*>();
    }

    // El punto del lienzo donde se ve el centro de un elemento de la pantalla mostrada.
    static QPoint centroElemento(DiagramaVisor* visor, const QString& id)
    {
        PantallaDiagramaWidget* lienzo = visor->lienzo();
        const PantallaDiagrama* pantalla = visor->pantallaActual();
        if (!lienzo || !pantalla)
            return {};
        for (const PunteroElemento& e : pantalla->elementos()) {
            if (e->id() != id)
                continue;
            const Marco& m = e->marco();
            // `aPantalla` es afín: su inversa sale de tres puntos.
            const QPointF o = lienzo->aPantalla(QPointF(0, 0));
            const QPointF x = lienzo->aPantalla(QPointF(1000, 0)) - o;
            const QPointF y = lienzo->aPantalla(QPointF(0, 1000)) - o;
            const QTransform aDiseno(x.x() / 1000, x.y() / 1000, y.x() / 1000, y.y() / 1000, o.x(), o.y());
            return aDiseno.inverted().map(QPointF(m.x() + m.ancho() / 2, m.y() + m.alto() / 2)).toPoint();
        }
        ADD_FAILURE() << "no hay elemento " << id.toStdString() << " en la pantalla "
                      << visor->pantallaActualId().toStdString();
        return {};
    }

    void atras()
    {
        ASSERT_TRUE(gestor() && gestor()->barra() && gestor()->barra()->botonAtras());
        clic(gestor()->barra()->botonAtras());
    }
};

TEST_F(CaminoPrincipal, EntrarGrupoEnlaceDiagramaConRuedaBotonesYVuelta)
{
    RECORRIDO_PENDIENTE("fundido cruzado (FundidoCruzado::de con un puntero colgante al abrir una tarjeta)");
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

} // namespace CaminoPrincipalTest
