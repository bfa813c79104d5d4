#pragma once

#include "app_export.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

// El modelo de equipo que vigila una alarma de producto: la instalación (su id del cloud) que tiene un
// equipo de referencia, la biblioteca del modelo y el nombre con que se enseña.
struct ModeloAlarmaVelmora
{
    QString cloudUuid;
    QString library;
    QString nombre;
};

// El editor de las reglas de alarma de producto, modal: verdadero si se guardó una regla. Mientras ese
// editor no existe en la aplicación responde falso sin abrir nada.
APP_EXPORT QCoro::Task<bool> mostrarEditorAlarmaVelmora(QWidget* contexto,
                                                        std::optional<ModeloAlarmaVelmora> modelo = {});
