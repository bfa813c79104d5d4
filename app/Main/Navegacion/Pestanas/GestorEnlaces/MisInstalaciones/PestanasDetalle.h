#pragma once

#include "app_export.h"

#include "Dravium/PoliticaGraficas.h"

class ActividadController;
class AlarmasController;
class ControlesController;
class QWidget;

// Páginas de las pestañas "Alarmas", "Control" y "Actividad" de una tarjeta abierta, cada una sobre el
// controlador de la instalación abierta.
namespace PestanasDetalle {

// `instalacion`: el nombre de la instalación, el que llevan sus alarmas.
APP_EXPORT QWidget* paginaAlarmas(AlarmasController* controlador, const QString& instalacion,
                                  QWidget* padre = nullptr);
APP_EXPORT QWidget* paginaControl(ControlesController* controlador, bool puedeEscribir,
                                  const PoliticaGraficas& politica, QWidget* padre = nullptr);
APP_EXPORT QWidget* paginaActividad(ActividadController* controlador, bool esAdmin, QWidget* padre = nullptr);

} // namespace PestanasDetalle
