// La página del editor contra el servidor local: se abre en un navegador con su vista de carga, muestra el
// lienzo al cargar, sale sin preguntar sin cambios y vuelve con falso; desde la vista de error también.

#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Almacen/PlantillasDiagramaRepositorio.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Sesion/PresenciaEdicion.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;

// El navegador y su reloj falso, antes que el cliente: los temporizadores del cliente se cancelan en ese
// reloj.
class PaginaEditor : public ConNavegador, public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        RepositorioDiagramas::SetUp();
        montar(QSize(1200, 800));
    }
    bool esperarA(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }
    DiagramaEditorScreen* pantalla() const
    {
        auto* r = navegador.rutaSuperior();
        return r ? qobject_cast<DiagramaEditorScreen*>(r->pagina()) : nullptr;
    }
};

TEST_F(PaginaEditor, AbreConElLienzoYSaleSinCambiosConFalso)
{
    auto r = lanzar(DiagramaEditorScreen::abrir(pagina, dependenciasEditor(_cliente.get()), _enlace,
                                                u"Sala de máquinas"_s));
    ASSERT_TRUE(
        esperarA([this] { return pantalla() && pantalla()->lienzo() && pantalla()->lienzo()->isVisible(); }));
    EXPECT_EQ(pantalla()->titulo(), u"Sala de máquinas"_s);
    ASSERT_TRUE(
        esperarA([this] { return pantalla()->presencia() && pantalla()->presencia()->sincronizada(); }));
    QCoro::waitFor(pantalla()->salir());
    ASSERT_TRUE(esperarA([&r] { return r->terminada; }));
    EXPECT_FALSE(r->valor);
    EXPECT_EQ(RepositorioPrueba::sql("SELECT count(*) FROM public.diagramas WHERE enlace_id = " + e()), "0");
}

TEST_F(PaginaEditor, DesdeLaVistaDeErrorVuelveConFalso)
{
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.diagramas (enlace_id, borrador) VALUES (" +
                                          e() +
                                          R"(, '{"version":2,"pantallas":[{"id":"p","nombre":"futuro"}]}'))");
    auto r =
        lanzar(DiagramaEditorScreen::abrir(pagina, dependenciasEditor(_cliente.get()), _enlace, u"Sala"_s));
    ASSERT_TRUE(esperarA([this] { return pantalla() && !pantalla()->sesion()->cargando(); }));
    auto* estado = pantalla()->findChild<QLabel*>(u"estadoCargaEditor"_s);
    ASSERT_TRUE(estado);
    EXPECT_EQ(estado->text(), SesionEdicionDiagrama::textoVersionNueva);
    EXPECT_FALSE(pantalla()->lienzo());
    pantalla()->cerrar(false);
    ASSERT_TRUE(esperarA([&r] { return r->terminada; }));
    EXPECT_FALSE(r->valor);
}

// La página usa los repositorios que le dan quien la abre y los hace suyos: se van con ella. Sin navegador
// no hay página, y lo recibido no queda suelto.
TEST_F(PaginaEditor, LosRepositoriosRecibidosSonDeLaPaginaYSinNavegadorNoQuedanSueltos)
{
    DependenciasEditor d = dependenciasEditor(_cliente.get());
    const QList<QPointer<QObject>> recibidos{d.plantillas, d.bibliotecaHtml, d.archivos};
    auto r = lanzar(DiagramaEditorScreen::abrir(pagina, d, _enlace, u"Sala"_s));
    ASSERT_TRUE(
        esperarA([this] { return pantalla() && pantalla()->lienzo() && pantalla()->lienzo()->isVisible(); }));
    EXPECT_EQ(pantalla()->archivos(), d.archivos);
    for (const QPointer<QObject>& repositorio : recibidos) {
        ASSERT_TRUE(repositorio);
        EXPECT_EQ(repositorio->parent(), pantalla());
    }
    pantalla()->cerrar(false);
    ASSERT_TRUE(esperarA([&r] { return r->terminada; }));
    // El navegador borra la página quitada con deleteLater, que las vueltas de la espera no atienden solas.
    ASSERT_TRUE(esperarA([&recibidos] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::none_of(recibidos.begin(), recibidos.end(),
                            [](const QPointer<QObject>& o) { return !o.isNull(); });
    }));

    QWidget suelto;
    DependenciasEditor sinPagina = dependenciasEditor(_cliente.get());
    const QList<QPointer<QObject>> sinDueno{sinPagina.plantillas, sinPagina.bibliotecaHtml,
                                            sinPagina.archivos};
    auto fuera = lanzar(DiagramaEditorScreen::abrir(&suelto, sinPagina, _enlace, u"Sala"_s));
    ASSERT_TRUE(esperarA([&fuera] { return fuera->terminada; }));
    EXPECT_FALSE(fuera->valor);
    for (const QPointer<QObject>& repositorio : sinDueno)
        EXPECT_TRUE(repositorio.isNull());
}
