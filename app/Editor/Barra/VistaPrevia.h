#pragma once

#include "app_export.h"

#include <QCoroTask>

class EditorDiagramaController;
class LectorArchivosBoton;
class QWidget;

namespace VistaPrevia {
// Nombres de lo que se ve (para quien lo busca en la ventana).
inline constexpr char16_t nombreContenido[] = u"vistaPreviaEditor";
inline constexpr char16_t nombreVisor[] = u"visorVistaPrevia";
} // namespace VistaPrevia

// `_vistaPrevia`: el documento del controlador tal como está (con lo no publicado) en un visor sobre negro
// que ocupa la ventana entera, tras un fondo negro al 87 %, con un exportador propio de todas las pantallas
// al que se adjunta el visor. Arriba a la derecha, a 12 de los bordes, "Exportar pantalla" (la exportación
// del visor) y "Cerrar vista previa". Con `exportar` abre en la pantalla que se edita y, pintado su primer
// fotograma, empieza a exportar si sigue abierta; si no, abre en la inicial. El exportador se suelta un
// fotograma después de cerrarse. Reanuda en el hilo de la interfaz al cerrarse el diálogo. Con `archivos`
// (de la página, que vive más que el diálogo), los botones que abren un archivo lo abren también aquí.
APP_EXPORT QCoro::Task<> vistaPreviaEditor(QWidget* contexto, EditorDiagramaController* controlador,
                                           bool exportar = false, LectorArchivosBoton* archivos = nullptr);
