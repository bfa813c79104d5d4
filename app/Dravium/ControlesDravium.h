#pragma once

#include "app_export.h"

#include "ControlDravium.h"
#include "DraviumCliente.h"
#include "ParametroControl.h"
#include "ResultadoDravium.h"

#include <QList>
#include <QLoggingCategory>
#include <QPointer>

#include <QCoroTask>

#include <optional>

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroControlesDravium)

    // Operaciones del cloud sobre los controles de un dispositivo y sus parámetros. No guarda estado; el
    // cliente es de quien lo creó. Cada identificador entra en la ruta como un segmento codificado.
    class APP_EXPORT ControlesDravium
{
public:
    explicit ControlesDravium(DraviumCliente* cliente) : _cliente(cliente) {}

    QCoro::Task<ResultadoDravium<QList<ControlDravium>>> deDevice(std::optional<QString> deviceUuid);
    QCoro::Task<ResultadoDravium<QList<ParametroControl>>>
    parametrosDe(std::optional<QString> deviceUuid, QString controlUuid, bool conEstado = false);
    QCoro::Task<ResultadoDravium<bool>> escribirParametro(std::optional<QString> deviceUuid,
                                                          QString controlUuid, ParametroControl parametro,
                                                          double valor);
    QCoro::Task<ResultadoDravium<bool>> dispararComando(std::optional<QString> deviceUuid,
                                                        ParametroControl parametro, QString controlUuid);

    // Segmento de ruta codificado: un identificador no puede cambiar la ruta ni la consulta.
    static QString segmento(const QString& texto);

private:
    QPointer<DraviumCliente> _cliente;
};
