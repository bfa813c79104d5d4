#pragma once

#include "app_export.h"

#include "Main/Compartido/ClaveParametro.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QSet>

#include <QCoroTask>

// Origen de los parámetros que una instalación muestra y de los que grafica: la tabla del backend o
// el conjunto fijo que referencia un diagrama.
class APP_EXPORT FuenteControlesVisibles
{
public:
    virtual ~FuenteControlesVisibles();

    virtual QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> visiblesDe(qint64 instalacionId) = 0;
    virtual QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> graficadosDe(qint64 instalacionId) = 0;
};
