#include "InstalacionFlotante.h"

#include "PasosTarjetaForm.h"
#include "TarjetaFormController.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Kit/Asistente/TarjetaAsistente.h"
#include "Kit/Flotantes/MenuFlotante.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace InstalacionFlotanteInterno {

// La página de las plantillas de controles, encima de la ventana; su flecha la cierra.
void abrirPaginaPlantillas(QWidget* contexto)
{
    Navegador* navegador = Navegador::raizDe(contexto);
    if (!navegador)
        return;
    auto* pagina = new QWidget;
    pagina->setObjectName(u"paginaPlantillasControles"_s);
    pagina->setAutoFillBackground(true);
    QPalette pal = pagina->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(TokensAsistenteInstalacion::fondo));
    pagina->setPalette(pal);
    auto* col = new QVBoxLayout(pagina);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BrandAppBar::Opciones barra;
    barra.titulo = u"Plantillas de controles"_s;
    barra.compacto = navegador->window()->width() < Tokens::anchoEstrecho;
    barra.mostrarAtras = true;
    col->addWidget(new BrandAppBar(std::move(barra)));
    auto* cuerpo = new QWidget;
    auto* c = new QVBoxLayout(cuerpo);
    c->setContentsMargins(24, 24, 24, 24);
    c->addWidget(new TarjetaAsistente(
        std::nullopt, std::nullopt, std::nullopt, {},
        {bloqueVacioAsistente(IconoMaterial(0xe889),
                              u"Las plantillas de controles todavía no se pueden gestionar desde aquí."_s,
                              u"Aún no disponible"_s)}));
    c->addStretch(1);
    col->addWidget(cuerpo, 1);
    navegador->empujar(pagina);
}

} // namespace InstalacionFlotanteInterno

QCoro::Task<bool> mostrarInstalacionFlotante(QWidget* contexto, std::optional<Tarjeta> tarjeta,
                                             bool conPlantillas, bool soloLectura)
{
    // Con nombre antes de la espera: GCC 12 destruye dos veces un agregado o una lambda con capturas que se
    // crean en la expresión de un co_await.
    MenuFlotante::Constructor constructor = [tarjeta, conPlantillas, soloLectura](QWidget*) -> QWidget* {
        auto propio = std::make_shared<QPointer<QWidget>>();
        auto cerrar = [propio](bool valor) {
            if (*propio)
                MenuFlotante::cerrar(*propio, QVariant(valor));
        };
        std::function<void()> plantillas;
        if (conPlantillas)
            plantillas = [propio] {
                if (*propio)
                    InstalacionFlotanteInterno::abrirPaginaPlantillas(*propio);
            };
        auto* pantalla = new TarjetaFormScreen(
            new TarjetaFormController(tarjeta, soloLectura), [cerrar] { cerrar(false); },
            [cerrar] { cerrar(true); }, std::move(plantillas));
        *propio = pantalla;
        return pantalla;
    };
    const auto r =
        co_await mostrarMenuFlotante<bool>(contexto, std::move(constructor), soloLectura, soloLectura);
    co_return r.value_or(false);
}
