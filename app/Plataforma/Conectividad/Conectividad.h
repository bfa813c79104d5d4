#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <chrono>

// Resolución de nombres con límite de tiempo (el límite corre en el reloj del proyecto).
namespace Conectividad {

struct ErrorBusqueda
{
    enum class Tipo
    {
        Ninguno,
        SinRespuesta,
        Fallo,
        Tiempo
    };
    Tipo tipo = Tipo::Ninguno;
    QString mensaje;
};

// Busca las direcciones de `host`. Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<Resultado<QList<QHostAddress>, ErrorBusqueda>>
buscar(QString host, std::chrono::milliseconds limite);

// Hay al menos una dirección y la primera no está vacía; cualquier fallo o el límite dan false.
APP_EXPORT QCoro::Task<bool> resuelve(QString host, std::chrono::milliseconds limite);

} // namespace Conectividad
