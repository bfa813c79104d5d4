#include "PestanasDetalle.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadTab.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/AlarmasTab.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Pestana/ControlesTab.h"
#include "Vivo/Controles/ControlesController.h"

namespace PestanasDetalle {

QWidget* paginaAlarmas(AlarmasController* controlador, QWidget* padre)
{
    return new AlarmasTab(controlador, padre);
}

QWidget* paginaControl(ControlesController* controlador, bool puedeEscribir, const PoliticaGraficas& politica,
                       QWidget* padre)
{
    auto* tab = new ControlesTab(controlador, puedeEscribir, politica, padre);
    // La pestaña se rehace con cada aviso del controlador.
    QObject::connect(controlador, &ControladorCloud::cambiado, tab, &ControlesTab::reconstruir);
    return tab;
}

QWidget* paginaActividad(ActividadController* controlador, bool esAdmin, QWidget* padre)
{
    return new ActividadTab(controlador, esAdmin, padre);
}

} // namespace PestanasDetalle
