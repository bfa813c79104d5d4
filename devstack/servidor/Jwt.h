#pragma once

#include "Http.h"

#include <optional>
#include <string>

// JWT HS256 con el secreto del servidor. El algoritmo lo fija el servidor, nunca la cabecera.
class Jwt
{
public:
    enum class Fallo
    {
        Ninguno,
        Formato,
        Firma,
        Caducado,
    };

    static std::string firmar(const Json& carga, const std::string& secreto);
    // Comprueba firma y tiempos (exp, nbf, iat con 30 s de margen) frente a `ahora` (segundos Unix).
    static std::optional<Json> verificar(const std::string& token, const std::string& secreto, qint64 ahora,
                                         Fallo* fallo = nullptr);
};
