#pragma once

#include "DegradadoRelleno.h"
#include "PatronRelleno.h"

// Cómo llena una imagen su área.
enum class AjusteImagen
{
    cubrir,
    contener,
    estirar
};

// Fondo de una pantalla: color, imagen encima, degradado y patrón opcionales.
class FondoPantalla
{
public:
    FondoPantalla() = default;

    QRgb color() const { return _color; }
    const std::optional<QString>& imagenUrl() const { return _imagenUrl; }
    AjusteImagen ajuste() const { return _ajuste; }
    const std::optional<DegradadoRelleno>& degradado() const { return _degradado; }
    const std::optional<PatronRelleno>& patron() const { return _patron; }

    struct Cambios
    {
        std::optional<QRgb> color{};
        std::optional<QString> imagenUrl{};
        bool quitarImagen = false;
        std::optional<AjusteImagen> ajuste{};
        std::optional<DegradadoRelleno> degradado{};
        bool quitarDegradado = false;
        std::optional<PatronRelleno> patron{};
        bool quitarPatron = false;
    };
    FondoPantalla copyWith(const Cambios& c) const;

    bool operator==(const FondoPantalla&) const = default;

    static FondoPantalla desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    QRgb _color = 0xFFFFFFFF;
    std::optional<QString> _imagenUrl;
    AjusteImagen _ajuste = AjusteImagen::cubrir;
    std::optional<DegradadoRelleno> _degradado;
    std::optional<PatronRelleno> _patron;
};
