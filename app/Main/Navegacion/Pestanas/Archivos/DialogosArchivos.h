#pragma once

#include "app_export.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

// Las preguntas del almacén de archivos con el kit de diálogos: una confirmación ("Confirmar", el texto,
// "Cancelar" y la acción) y el nombre nuevo de un archivo ("Renombrar archivo", "Cancelar" y "Guardar").
namespace DialogosArchivos {

// Verdadero solo con el botón de la acción; descartarla es que no.
APP_EXPORT QCoro::Task<bool> confirmar(QWidget* contexto, QString texto, QString accion, bool peligro = true);
// El texto tal como se escribió al pulsar "Guardar"; nada si se cancela o se descarta.
APP_EXPORT QCoro::Task<std::optional<QString>> pedirNombre(QWidget* contexto, QString actual);

} // namespace DialogosArchivos
