#pragma once

#include "app_export.h"

#include "EstadoAlarma.h"
#include "SeveridadAlarma.h"
#include "TipoAlarma.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Una alarma del cloud. Sus horas son instantes UTC, ya convertidos desde la hora de pared del cloud.
// Registro inmutable.
struct APP_EXPORT Alarma
{
    QString id;
    QString mensaje = QStringLiteral("Alarma sin descripción");
    QString nombreControl = QStringLiteral("—");
    QString nombreDispositivo;
    std::optional<QString> controlUuid;
    QString descripcionParametro;
    std::optional<qint64> parametroId;
    SeveridadAlarma severidad = SeveridadAlarma::ninguna;
    TipoAlarma tipo = TipoAlarma::desconexionInstalacion;
    std::optional<QDateTime> inicio;
    std::optional<QDateTime> fin;
    EstadoAlarma estado = EstadoAlarma::desconocido;
    std::optional<QDateTime> reconocidaEn;
    std::optional<QString> reconocidaPor;
    std::optional<qint64> codigoTipo;

    // Nada sin "alarm_id" (o con uno vacío).
    static std::optional<Alarma> desdeJson(const nlohmann::ordered_json& json);
    // Hora del cloud (texto de pared, ISO 8601) -> instante UTC; nada si está vacía o no se lee.
    static std::optional<QDateTime> horaCloud(const nlohmann::ordered_json& valor);

    QString titulo() const;
    bool abierta() const { return !fin.has_value(); }
    bool silenciada() const { return !fin && estado == EstadoAlarma::silenciada; }
    bool instalacionDesconectada() const;
};
