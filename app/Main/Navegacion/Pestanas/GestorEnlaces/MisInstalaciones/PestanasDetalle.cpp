/*
 * Builds the pages shown inside an open card and hands them back as plain QWidget pointers, so
 * that callers depend on the controllers and not on the concrete tab classes. Each page works on
 * the controller it receives and is created under the given parent.
 */
#include "PestanasDetalle.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadTab.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/AlarmasTab.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Pestana/ControlesTab.h"
#include "Vivo/Controles/ControlesController.h"

namespace PestanasDetalle {

QWidget* paginaAlarmas(AlarmasController* controlador, const QString& instalacion, QWidget* padre)
{
    auto* tab = new AlarmasTab(controlador, padre);
    tab->setInstalacion(instalacion);
    return tab;
}

QWidget* paginaControl(ControlesController* controlador, bool puedeEscribir, const PoliticaGraficas& politica,
                       QWidget* padre)
{
    // The tab is also the context object of the connection below, so Qt drops the connection when
    // the tab is destroyed. The controller must not be null, as it is the sender.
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
