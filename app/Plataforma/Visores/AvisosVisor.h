#pragma once

#include "app_export.h"

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

// Mensajes cortos de los visores. Los pinta el kit de pantallas, una capa por encima: el arranque registra
// aquí su función una vez; sin registro, el mensaje solo va al registro de depuración.
namespace AvisosVisor {

using Mostrar =
    std::function<void(QWidget* contexto, const QString& mensaje, const QString& icono, QColor fondo)>;

APP_EXPORT void registrar(Mostrar mostrar);
// Un mensaje de error (fondo rojo, icono de error) sobre el navegador de `contexto`.
APP_EXPORT void error(QWidget* contexto, const QString& mensaje);

} // namespace AvisosVisor
