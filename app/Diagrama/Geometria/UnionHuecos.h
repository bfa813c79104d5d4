#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Unión de dos celdas de una hoja (índices locales desde 0): la celda unida es la caja de las dos.
struct UnionHuecos
{
    int a = 0;
    int b = 0;

    bool operator==(const UnionHuecos&) const = default;

    // Una lista de exactamente dos números, truncados; cualquier otra cosa da nada.
    static std::optional<UnionHuecos> desdeJson(const nlohmann::ordered_json& json);
    // [a, b]
    nlohmann::ordered_json aJson() const;
};
