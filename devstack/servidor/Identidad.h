#pragma once

#include <optional>
#include <string>

// Quién hace la petición, según su JWT (o la clave pública si no trae ninguno).
struct Identidad
{
    std::string rol = "anon";
    std::string claims = "{}";          // texto JSON, para request.jwt.claims
    std::optional<std::string> usuario; // sub
    std::optional<std::string> sesion;  // session_id
    std::string token;                  // el bearer tal cual

    bool autenticado() const { return rol == "authenticated"; }
};
