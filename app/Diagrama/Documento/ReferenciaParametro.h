#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QHashFunctions>
#include <QString>

#include <optional>

// Referencia a un valor vivo: un parámetro de un equipo del cloud, un valor calculado del
// diagrama o el número de alarmas activas de una instalación. `clave` lo identifica en las cachés.
class ReferenciaParametro
{
public:
    ReferenciaParametro() = default;

    static ReferenciaParametro deParametro(QString controlUuid, qint64 parametroId, QString nombre = {},
                                           QString equipo = {});
    static ReferenciaParametro deCalculado(QString calculadoId, QString nombre = {});
    static ReferenciaParametro deAlarmas(std::optional<qint64> instalacionId, QString nombre = {});

    const QString& controlUuid() const { return _controlUuid; }
    qint64 parametroId() const { return _parametroId; }
    const QString& nombre() const { return _nombre; }
    const QString& equipo() const { return _equipo; }
    const std::optional<QString>& calculadoId() const { return _calculadoId; }
    bool alarmas() const { return _alarmas; }
    const std::optional<qint64>& instalacionId() const { return _instalacionId; }

    bool esAlarmas() const { return _alarmas; }
    bool esCalculado() const { return !_alarmas && _calculadoId.has_value(); }
    // Parámetro de un equipo del cloud (ni calculado ni recuento de alarmas).
    bool esDelCloud() const { return !_alarmas && !_calculadoId.has_value(); }

    // "alarmas:<instalación>", "calc:<id>" o "<control>#<parámetro>".
    QString clave() const;

    // Iguales cuando su clave es igual; el nombre y el equipo no cuentan.
    bool operator==(const ReferenciaParametro& otra) const { return clave() == otra.clave(); }

    // Devuelve nada cuando el valor no forma una referencia.
    static std::optional<ReferenciaParametro> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    QString _controlUuid;
    qint64 _parametroId = 0;
    QString _nombre;
    QString _equipo;
    std::optional<QString> _calculadoId;
    bool _alarmas = false;
    std::optional<qint64> _instalacionId;
};

inline size_t qHash(const ReferenciaParametro& referencia, size_t semilla = 0)
{
    return qHash(referencia.clave(), semilla);
}
