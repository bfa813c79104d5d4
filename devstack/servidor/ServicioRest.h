#pragma once

#include "ConexionPg.h"
#include "EsquemaCache.h"
#include "Http.h"
#include "Identidad.h"

class ConsultaRest;

// Tablas (/rest/v1/<tabla>) y funciones (/rest/v1/rpc/<función>) sobre PostgreSQL.
class ServicioRest
{
public:
    ServicioRest(ConexionPg& conexion, EsquemaCache& esquema) : _conexion(conexion), _esquema(esquema) {}

    // `recurso`: la ruta tras /rest/v1/.
    RespuestaHttp atender(const PeticionHttp& peticion, const Identidad& identidad,
                          const std::string& recurso);

private:
    RespuestaHttp atenderRuta(const PeticionHttp& peticion, const Identidad& identidad,
                              const std::string& recurso);
    RespuestaHttp leer(const PeticionHttp& peticion, const Identidad& identidad, const std::string& tabla);
    RespuestaHttp escribir(const PeticionHttp& peticion, const Identidad& identidad,
                           const std::string& tabla);
    RespuestaHttp llamar(const PeticionHttp& peticion, const Identidad& identidad,
                         const std::string& funcion);
    // Lectura de una consulta ya leída (tabla o filas de una función): filas, cuenta, Content-Range.
    // `base`: los parámetros que la fuente de la consulta ya usa ($1…).
    RespuestaHttp leerConsulta(const PeticionHttp& peticion, const Identidad& identidad,
                               const ConsultaRest& consulta, const Parametros& base, bool soloLectura);

    ConexionPg& _conexion;
    EsquemaCache& _esquema;
};
