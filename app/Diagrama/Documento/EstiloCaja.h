#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QColor>

#include <optional>

// Caja dibujada detrás del contenido de un elemento.
class EstiloCaja
{
public:
    EstiloCaja() = default;

    const std::optional<QRgb>& relleno() const { return _relleno; }
    QRgb bordeColor() const { return _bordeColor; }
    double bordeAncho() const { return _bordeAncho; }
    double radio() const { return _radio; }
    double sombra() const { return _sombra; }
    double opacidad() const { return _opacidad; }
    double padding() const { return _padding; }

    struct Cambios
    {
        std::optional<QRgb> relleno{};
        bool quitarRelleno = false;
        std::optional<QRgb> bordeColor{};
        std::optional<double> bordeAncho{}, radio{}, sombra{}, opacidad{}, padding{};
    };
    EstiloCaja copyWith(const Cambios& c) const;

    bool operator==(const EstiloCaja&) const = default;

    static EstiloCaja desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    std::optional<QRgb> _relleno;
    QRgb _bordeColor = 0xFF9E9E9E;
    double _bordeAncho = 0.0;
    double _radio = 0.0;
    double _sombra = 0.0;
    double _opacidad = 1.0;
    double _padding = 0.0;
};
