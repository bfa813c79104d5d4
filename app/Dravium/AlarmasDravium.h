#pragma once

#include "app_export.h"

#include "Alarma.h"
#include "DraviumCliente.h"
#include "ResultadoDravium.h"

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>

#include <QCoroTask>

#include <optional>

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroAlarmasDravium)

    // Lectura de las alarmas de un dispositivo del cloud. No guarda estado; el cliente es de quien lo creó.
    class APP_EXPORT AlarmasDravium
{
public:
    explicit AlarmasDravium(DraviumCliente* cliente) : _cliente(cliente) {}

    // `estados`: códigos de `EstadoAlarma` separados por comas ("1,2": las abiertas). Las fechas de la
    // consulta van en UTC. El resultado va de la más reciente a la más antigua; sin inicio, al final.
    QCoro::Task<ResultadoDravium<QList<Alarma>>> deDevice(std::optional<QString> deviceUuid,
                                                          QString estados = QStringLiteral("0,1,2,3"),
                                                          std::optional<QDateTime> desde = std::nullopt,
                                                          std::optional<QDateTime> hasta = std::nullopt);

    // Instante -> "yyyy-MM-dd%20HH:mm:ss" en UTC.
    static QString _paraCloud(const QDateTime& instante);

private:
    QPointer<DraviumCliente> _cliente;
};
