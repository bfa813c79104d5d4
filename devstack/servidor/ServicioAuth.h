#pragma once

#include "ContextoServidor.h"
#include "Http.h"

#include <optional>
#include <string>

// Autenticación (/auth/v1): contraseña, refresco con rotación, usuario, salida y verificación de
// tokens de un solo uso. Los errores van siempre en la forma 2024-01-01.
class ServicioAuth
{
public:
    explicit ServicioAuth(ContextoServidor& contexto) : _ctx(contexto) {}

    RespuestaHttp atender(const PeticionHttp& peticion, const std::string& recurso);

    // Hash bcrypt (libcrypt) y comprobación en tiempo constante.
    static std::string hashContrasena(const std::string& contrasena);
    static bool compruebaContrasena(const std::string& contrasena, const std::string& hash);
    static RespuestaHttp error(int estado, const std::string& codigo, const std::string& mensaje);
    // 422 weak_password con `weak_password.reasons` (el cliente oficial los lee de ahí).
    static RespuestaHttp contrasenaDebil();

    // Usuario (el objeto JSON del servicio) o nullopt si no existe.
    std::optional<Json> usuario(TransaccionPg& tx, const std::string& id);
    // Valida el bearer de un usuario: devuelve sus claims o la respuesta de error.
    std::optional<Json> claimsUsuario(const PeticionHttp& peticion, RespuestaHttp* error);

private:
    RespuestaHttp conContrasena(const Json& cuerpo);
    RespuestaHttp refrescar(const Json& cuerpo);
    RespuestaHttp salir(const PeticionHttp& peticion);
    RespuestaHttp leerUsuario(const PeticionHttp& peticion);
    RespuestaHttp cambiarUsuario(const PeticionHttp& peticion, const Json& cuerpo);
    RespuestaHttp verificar(const Json& cuerpo);
    RespuestaHttp alta(const Json& cuerpo);
    RespuestaHttp recuperar(const PeticionHttp& peticion, const Json& cuerpo);

    // Abre una sesión nueva (o continúa `sesion` si se da) y devuelve el objeto de sesión.
    std::optional<Json> emitirSesion(TransaccionPg& tx, const std::string& usuarioId,
                                     const std::string& metodo, const std::string& sesion = {},
                                     const std::string& padre = {});
    std::string tokenAcceso(const Json& usuario, const std::string& sesion, const std::string& metodo,
                            qint64 desde);

    ContextoServidor& _ctx;
};
