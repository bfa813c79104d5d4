#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include <QCoroTask>

#include <optional>

class QWidget;

// Abre el asistente de la instalación (nueva sin `tarjeta`) en la ventana flotante ancha, que un clic fuera
// no cierra, o su hoja de solo lectura en la estrecha, que sí. Con `conPlantillas`, el asistente puede abrir
// la página de plantillas de controles. Verdadero solo si se guardó, se eliminó o se cambió la baja.
APP_EXPORT QCoro::Task<bool> mostrarInstalacionFlotante(QWidget* contexto, std::optional<Tarjeta> tarjeta,
                                                        bool conPlantillas = false, bool soloLectura = false);
