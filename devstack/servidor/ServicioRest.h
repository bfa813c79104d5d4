#pragma once

#include "ConexionPg.h"
#include "EsquemaCache.h"
#include "Http.h"
#include "Identidad.h"

// Tablas (/rest/v1/<tabla>) y funciones (/rest/v1/rpc/<función>) sobre PostgreSQL.
class ServicioRest
{
public:
    ServicioRest(ConexionPg& conexion, EsquemaCache& esquema) : _conexion(conexion), _esquema(esquema) {}

    // `recurso`: la ruta tras /rest/v1/.
    RespuestaHttp atender(const PeticionHttp& peticion, const Identidad& identidad,
                          const std::string& recurso);

private:
    RespuestaHttp leer(const PeticionHttp& peticion, const Identidad& identidad, const std::string& tabla);
    RespuestaHttp escribir(const PeticionHttp& peticion, const Identidad& identidad,
                           const std::string& tabla);
    RespuestaHttp llamar(const PeticionHttp& peticion, const Identidad& identidad,
                         const std::string& funcion);

    ConexionPg& _conexion;
    EsquemaCache& _esquema;
};
