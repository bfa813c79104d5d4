#pragma once

#include "app_export.h"

#include "Main/Dravium/PoliticaGraficas.h"

#include <optional>

class AlarmasController;
class ControlesController;
class QWidget;

// Páginas de las pestañas "Alarmas", "Control" y "Actividad" de una tarjeta abierta. Por ahora cada
// una muestra el estado de su controlador tal cual y se rehace con cada aviso de él.
namespace PestanasDetalle {

APP_EXPORT QWidget* paginaAlarmas(AlarmasController* controlador, QWidget* padre = nullptr);
APP_EXPORT QWidget* paginaControl(ControlesController* controlador, bool puedeEscribir,
                                  const PoliticaGraficas& politica, QWidget* padre = nullptr);
APP_EXPORT QWidget* paginaActividad(std::optional<qint64> instalacionId, bool esAdmin,
                                    QWidget* padre = nullptr);

} // namespace PestanasDetalle
