#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QCoroTask>

class ClienteBackend;
class Diagrama;

// Borra las notas de porciones de un enlace cuya gráfica o porción ya no está en el documento; las notas
// de instantes se quedan.
APP_EXPORT QCoro::Task<ResultadoBackend<Nada>>
borrarNotasDePorcionesPerdidas(ClienteBackend* cliente, qint64 enlaceId, Diagrama documento);
