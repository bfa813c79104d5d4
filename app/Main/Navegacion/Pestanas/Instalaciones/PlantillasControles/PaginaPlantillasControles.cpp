/*
 * Assembles the template screen with its repository and controller, in three forms: under its own
 * app bar, bare, or pushed on the window's navigator. The repository is passed to the controller,
 * the controller to the screen, and the repository is parented to the page or screen so that it is
 * destroyed with it.
 */
#include "PaginaPlantillasControles.h"

#include "PlantillasControlesController.h"
#include "PlantillasControlesScreen.h"
#include "TokensPlantillasControles.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QWidget* crearPaginaPlantillasControles(bool conAtras, ClienteBackend* cliente, bool compacta)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(u"paginaPlantillasControles"_s);
    // The window colour set in the palette is only painted on a child widget if auto-fill is on.
    pagina->setAutoFillBackground(true);
    QPalette pal = pagina->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(TokensPlantillasControles::fondo));
    pagina->setPalette(pal);
    auto* col = new QVBoxLayout(pagina);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BrandAppBar::Opciones barra;
    barra.titulo = u"Plantillas de controles"_s;
    barra.compacto = compacta;
    barra.mostrarAtras = conAtras;
    col->addWidget(new BrandAppBar(std::move(barra)));
    // El repositorio, hijo de la página: vive lo que ella.
    auto* repositorio = new PlantillasControlesRepositorio(cliente, pagina);
    col->addWidget(new PlantillasControlesScreen(new PlantillasControlesController(repositorio)), 1);
    return pagina;
}

QWidget* crearPantallaPlantillasControles(ClienteBackend* cliente)
{
    auto* repositorio = new PlantillasControlesRepositorio(cliente);
    auto* pantalla = new PlantillasControlesScreen(new PlantillasControlesController(repositorio));
    // The screen needs the controller and the controller needs the repository, so the repository
    // is created without a parent and adopted once the screen exists.
    repositorio->setParent(pantalla);
    return pantalla;
}

QCoro::Task<> abrirPaginaPlantillasControles(QWidget* contexto, ClienteBackend* cliente)
{
    // Without a navigator no page is created and the task simply ends.
    Navegador* navegador = Navegador::raizDe(contexto);
    if (!navegador)
        co_return;
    // Compactness is decided from the window width at opening time and passed as a fixed value.
    QWidget* pagina =
        crearPaginaPlantillasControles(true, cliente, navegador->window()->width() < Tokens::anchoEstrecho);
    // A guarded pointer, because the route belongs to the navigator; if there is none, the task
    // ends without waiting.
    QPointer<Ruta> ruta = navegador->empujar(pagina);
    if (ruta)
        (void)co_await ruta->resultado();
}
