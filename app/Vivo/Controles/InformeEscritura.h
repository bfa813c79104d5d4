#pragma once

#include "app_export.h"

#include "ConfirmacionEscritura.h"

#include "Dravium/ParametroControl.h"
#include "Dravium/ResultadoDravium.h"

#include <QString>

#include <QCoroTask>

class ControlesController;
class QWidget;

// Lo que se dice de una escritura, igual en la pestaña de controles y en el diagrama: que el cloud la
// aceptó no es que el equipo la aplicara. Se dice que se envió y se espera, y luego, con texto, si el
// equipo la confirmó o no la aplicó.

// El texto de una confirmación: "Enviado · esperando a que el equipo lo confirme", "Confirmado por el
// equipo" o lo que no se aplicó; con `prefijo` (el nombre del parámetro o de un comando), delante.
APP_EXPORT QString textoConfirmacion(const ConfirmacionEscritura& registro, const ParametroControl& parametro,
                                     const QString& prefijo = {});

// Informa de la orden de escribir `parametro` (del equipo `controlUuid`) y sigue su confirmación: un fallo
// del cloud, en rojo con su motivo durante 5 s; aceptada, en naranja que se envió y se espera, y al acabar
// la confirmación, en verde "Confirmado por el equipo" o en ámbar lo que no se aplicó, durante el tiempo de
// leerlo. Reanuda con cada aviso del controlador y sigue solo mientras `contexto` y el controlador viven y
// la confirmación es la de esta orden.
APP_EXPORT QCoro::Task<> informarEscrituraConfirmada(QWidget* contexto, ControlesController* controles,
                                                     QString controlUuid, ParametroControl parametro,
                                                     ResultadoDravium<bool> resultado);
