/*
 * Turns failures into the HTTP answer of the tables and RPC interface: desdePg copies the fields
 * of a PostgreSQL error and picks a status from its SQLSTATE, aJson builds the body and respuesta
 * joins the two. A code that no branch matches keeps status 400, such as 22P02.
 */
#pragma once

#include "ConexionPg.h"
#include "Http.h"

#include <optional>
#include <string>

// Error de la interfaz de tablas y RPC con el cuerpo y el estado HTTP del servicio alojado.
struct ErrorRest
{
    int estado = 400;
    std::string codigo;
    std::string mensaje;
    std::optional<std::string> detalle;
    std::optional<std::string> pista;

    Json aJson() const
    {
        Json j;
        j["code"] = codigo;
        j["message"] = mensaje;
        // An absent detail or hint is written as null, so the body has the same four keys in each
        // case.
        j["details"] = detalle ? Json(*detalle) : Json(nullptr);
        j["hint"] = pista ? Json(*pista) : Json(nullptr);
        return j;
    }
    RespuestaHttp respuesta() const { return RespuestaHttp::json(estado, aJson()); }

    // Estado HTTP de un error de PostgreSQL, como lo da el servicio alojado.
    static ErrorRest desdePg(const ErrorPg& e, bool autenticado)
    {
        ErrorRest r{400, e.codigo, e.mensaje, e.detalle, e.pista};
        const std::string& c = e.codigo;
        auto clase = c.substr(0, 2);
        // Exact codes go before the class tests: P0001 gets 400, while P0002 falls to class P0 and
        // gets 500.
        if (c == "42501")
            r.estado = autenticado ? 403 : 401;
        else if (c == "23505" || c == "23503")
            r.estado = 409;
        else if (c == "42P01" || c == "42883")
            r.estado = 404;
        else if (c == "25006")
            r.estado = 405;
        else if (c == "P0001")
            r.estado = 400;
        else if (c.size() == 5 && c.rfind("PT", 0) == 0) {
            // What follows PT is the status: PT402 gives 402, and PTabc makes stoi throw and gives
            // 400.
            try {
                r.estado = std::stoi(c.substr(2));
            } catch (...) {
                r.estado = 400;
            }
        } else if (clase == "08" || clase == "53" || c.rfind("PGRST00", 0) == 0)
            r.estado = 503;
        else if (clase == "XX" || clase == "P0" || clase == "40" || clase == "38" || clase == "39" ||
                 clase == "54" || clase == "55" || clase == "56" || clase == "57" || clase == "58")
            r.estado = 500;
        return r;
    }
};
