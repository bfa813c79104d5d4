#pragma once

#include "app_export.h"

#include "PuntoGrafica.h"
#include "ResultadoDravium.h"

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>

#include <QCoroTask>

#include <chrono>
#include <optional>

class InvocadorFunciones;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroHistorico)

    // Histórico de un parámetro a través de la función "historico-graficas" del backend, que pregunta al
    // cloud en nombre del sistema.
    class APP_EXPORT HistoricoDravium
{
public:
    static constexpr std::chrono::milliseconds limite{25000};

    explicit HistoricoDravium(InvocadorFunciones* funciones) : _funciones(funciones) {}

    // Sin intervalo usa el de por defecto del rango. El invocador debe vivir hasta que acabe.
    QCoro::Task<ResultadoDravium<QList<PuntoGrafica>>>
    historicoDravium(QString controlUuid, QDateTime inicio, QString deviceUuid, QDateTime fin,
                     std::optional<qint64> intervaloSegundos, qint64 parametroId);

private:
    InvocadorFunciones* _funciones;
};
