#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

// Anclaje de un extremo de tubería sobre otro elemento de la misma pantalla: posición en su marco
// como fracciones (fx, fy), punto a lo largo de otra tubería (aLo) o uno de los doce puertos de la caja.
class AnclajeTuberia
{
public:
    AnclajeTuberia(QString elemento, double fx, double fy, std::optional<double> aLo = std::nullopt,
                   std::optional<int> puerto = std::nullopt)
        : _elemento(std::move(elemento)), _fx(fx), _fy(fy), _aLo(aLo), _puerto(puerto)
    {}

    const QString& elemento() const { return _elemento; }
    double fx() const { return _fx; }
    double fy() const { return _fy; }
    const std::optional<double>& aLo() const { return _aLo; }
    const std::optional<int>& puerto() const { return _puerto; }

    bool operator==(const AnclajeTuberia&) const = default;

    // Nada (extremo libre) cuando "elemento" no es un texto no vacío.
    static std::optional<AnclajeTuberia> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    QString _elemento;
    double _fx;
    double _fy;
    std::optional<double> _aLo;
    std::optional<int> _puerto;
};
