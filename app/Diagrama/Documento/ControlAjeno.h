#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

// Equipo de otra instalación que lee el diagrama: el cloud de esa instalación, su id y su nombre.
class ControlAjeno
{
public:
    ControlAjeno() = default;
    ControlAjeno(QString cloud, std::optional<qint64> instalacionId = std::nullopt, QString instalacion = {})
        : _cloud(std::move(cloud)), _instalacionId(instalacionId), _instalacion(std::move(instalacion))
    {}

    const QString& cloud() const { return _cloud; }
    const std::optional<qint64>& instalacionId() const { return _instalacionId; }
    const QString& instalacion() const { return _instalacion; }

    bool operator==(const ControlAjeno&) const = default;

    // Nada cuando "cloud" no es un texto no vacío.
    static std::optional<ControlAjeno> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    QString _cloud;
    std::optional<qint64> _instalacionId;
    QString _instalacion;
};
