#include "CuentaGuardada.h"

#include <nlohmann/json.hpp>

namespace CuentaGuardadaInterno {

QString texto(const nlohmann::ordered_json& valor)
{
    return QString::fromStdString(valor.get<std::string>());
}

} // namespace CuentaGuardadaInterno

std::optional<CuentaGuardada> CuentaGuardada::desdeJson(const nlohmann::ordered_json& json)
{
    using CuentaGuardadaInterno::texto;
    if (!json.is_object())
        return std::nullopt;
    const auto email = json.find("email");
    const auto password = json.find("password");
    if (email == json.end() || !email->is_string() || password == json.end() || !password->is_string())
        return std::nullopt;
    CuentaGuardada cuenta{texto(*email), texto(*password), std::nullopt, std::nullopt};
    if (const auto nombre = json.find("nombre"); nombre != json.end()) {
        if (!nombre->is_string())
            return std::nullopt;
        cuenta.nombre = texto(*nombre);
    }
    if (const auto imagen = json.find("imagen"); imagen != json.end()) {
        if (!imagen->is_string())
            return std::nullopt;
        cuenta.imagen = texto(*imagen);
    }
    return cuenta;
}

nlohmann::ordered_json CuentaGuardada::aJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["email"] = email.toStdString();
    json["password"] = password.toStdString();
    if (nombre && !nombre->isEmpty())
        json["nombre"] = nombre->toStdString();
    if (imagen && !imagen->isEmpty())
        json["imagen"] = imagen->toStdString();
    return json;
}
