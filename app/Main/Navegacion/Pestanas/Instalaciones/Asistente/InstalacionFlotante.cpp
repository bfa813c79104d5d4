#include "InstalacionFlotante.h"

#include "PasosTarjetaForm.h"
#include "TarjetaFormController.h"
#include "TarjetaFormScreen.h"
#include "TokensAsistenteInstalacion.h"

#include "Kit/Flotantes/MenuFlotante.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PaginaPlantillasControles.h"

#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace InstalacionFlotanteInterno {

// La página de las plantillas de controles, encima de la ventana; acaba cuando su flecha la cierra (sin el
// asistente, en seguida).
QCoro::Task<> abrirPaginaPlantillas(std::shared_ptr<QPointer<QWidget>> propio)
{
    if (*propio)
        co_await abrirPaginaPlantillasControles(*propio);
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
        TarjetaFormScreen::AbrirPlantillas plantillas;
        if (conPlantillas)
            plantillas = [propio] { return InstalacionFlotanteInterno::abrirPaginaPlantillas(propio); };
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
