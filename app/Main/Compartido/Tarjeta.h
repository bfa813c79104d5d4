#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <optional>

// Una instalación: fila de `instalaciones` con sus fechas, su cliente, su ubicación, su id del
// cloud de equipos y los indicadores de garantía y mantenimiento.
class APP_EXPORT Tarjeta
{
public:
    Tarjeta() = default;

    const std::optional<qint64>& id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    const QDateTime& puestaenmarcha() const { return _puestaenmarcha; }
    const QDateTime& renovacion() const { return _renovacion; }
    const QDateTime& activaciondravium() const { return _activaciondravium; }
    const std::optional<QString>& cliente() const { return _cliente; }
    bool garantiaanterior() const { return _garantiaanterior; }
    bool mantenimientoanterior() const { return _mantenimientoanterior; }
    bool mantenimientoactivado() const { return _mantenimientoactivado; }
    bool puestaenmarchapendiente() const { return _puestaenmarchapendiente; }
    bool renovacionpendiente() const { return _renovacionpendiente; }
    const std::optional<double>& latitud() const { return _latitud; }
    const std::optional<double>& longitud() const { return _longitud; }
    bool baja() const { return _baja; }
    const std::optional<QString>& cloudDraviumUuid() const { return _cloudDraviumUuid; }

    // Falla sin nombre de texto, con una de las tres fechas ausente o ilegible, o con un indicador o
    // una coordenada de otro tipo que no sea null. Las demás claves se ignoran.
    static Resultado<Tarjeta, QString> desdeMapa(const nlohmann::ordered_json& fila);

    // Fecha ISO 8601: con zona (Z o desfase) un instante UTC, sin ella hora local, solo fecha a
    // medianoche local.
    static std::optional<QDateTime> leerFecha(const QString& texto);

private:
    std::optional<qint64> _id;
    QString _nombre;
    QDateTime _puestaenmarcha;
    QDateTime _renovacion;
    QDateTime _activaciondravium;
    std::optional<QString> _cliente;
    bool _garantiaanterior = true;
    bool _mantenimientoanterior = true;
    bool _mantenimientoactivado = true;
    bool _puestaenmarchapendiente = false;
    bool _renovacionpendiente = false;
    std::optional<double> _latitud;
    std::optional<double> _longitud;
    bool _baja = false;
    std::optional<QString> _cloudDraviumUuid;
};
