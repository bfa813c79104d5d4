#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

// Un equipo elegido por un elemento: id del cloud y nombre visible. JSON {"controlUuid", "equipo"}.
struct EquipoAlarmas
{
    QString controlUuid;
    QString equipo;

    bool operator==(const EquipoAlarmas&) const = default;

    nlohmann::ordered_json aJson() const;
};
