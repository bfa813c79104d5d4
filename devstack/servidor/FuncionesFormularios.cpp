// Las funciones de los formularios de servicio técnico enviados: el procesado de una respuesta y los avisos
// por correo a la otra parte de una respuesta de dos partes. Todo lo que mandarían va al buzón de salida.

#include "CamposJson.h"
#include "ServicioFunciones.h"

namespace FuncionesFormulariosInterno {

RespuestaHttp fallo(int estado, const std::string& mensaje)
{
    return RespuestaHttp::json(estado, Json{{"error", mensaje}});
}

std::optional<std::string> llamante(const Json& claims)
{
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return std::nullopt;
    return claims["sub"].get<std::string>();
}

std::string texto(const Json& cuerpo, const char* clave)
{
    auto it = cuerpo.find(clave);
    return it != cuerpo.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ¿Tiene el interruptor de fallo de esa función puesto?
bool fallaPorInterruptor(TransaccionPg& tx, const char* funcion)
{
    auto r = tx.ejecutar("SELECT 1 FROM devstack.fallos_funciones WHERE funcion = $1", {funcion});
    return r.ok() && r.filas() > 0;
}

// Una línea por campo de un objeto de respuestas, en su orden: "etiqueta: valor".
std::string resumen(const Json& respuestas)
{
    std::string salida;
    if (!respuestas.is_object())
        return salida;
    for (const auto& [id, campo] : respuestas.items()) {
        if (!campo.is_object())
            continue;
        const std::string etiqueta =
            texto(campo, "campo_etiqueta").empty() ? id : texto(campo, "campo_etiqueta");
        const Json valor = campo.value("valor", Json());
        std::string v;
        if (valor.is_string())
            v = valor.get<std::string>() == "firma_adjunta" ? "firma adjunta" : valor.get<std::string>();
        else if (valor.is_boolean())
            v = valor.get<bool>() ? "sí" : "no";
        else if (valor.is_array()) {
            for (const auto& a : valor)
                if (a.is_object())
                    v += (v.empty() ? "" : ", ") + texto(a, "nombre");
        } else if (!valor.is_null())
            v = valor.dump();
        salida += "- " + etiqueta + ": " + (v.empty() ? std::string("—") : v) + "\n";
    }
    return salida;
}

} // namespace FuncionesFormulariosInterno

RespuestaHttp ServicioFunciones::procesarFormulario(const Json& cuerpo, const Json& claims)
{
    using namespace FuncionesFormulariosInterno;
    const auto quien = llamante(claims);
    if (!quien)
        return fallo(401, "Se necesita una sesión");
    const std::string id = texto(cuerpo, "respuesta_id");
    const bool comoReceptor = texto(cuerpo, "rol") == "receptor";
    if (id.empty())
        return fallo(400, "Falta respuesta_id");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // La fila bloqueada: dos procesados a la vez de la misma respuesta no mandan dos veces los correos.
    auto fila =
        tx.ejecutar("SELECT coalesce(created_by::text, ''), coalesce(receptor_id::text, ''), estado_envio, "
                    "coalesce(formulario_id, ''), coalesce(formulario_nombre, ''), respuestas::text, "
                    "coalesce(respuestas_receptor, '{}'::jsonb)::text "
                    "FROM public.formularios_respuestas WHERE id = $1 FOR UPDATE",
                    {id});
    if (!fila.ok())
        return fallo(500, "Error de base de datos");
    if (fila.filas() == 0)
        return fallo(404, "La respuesta no existe");
    const std::string emisor = fila.texto(0, 0);
    const std::string receptor = fila.texto(0, 1);
    if (comoReceptor ? receptor.empty() || receptor != *quien : emisor != *quien)
        return fallo(403, "Solo el emisor o el receptor de la respuesta la procesan");
    if (fila.texto(0, 2) != "pendiente")
        return fallo(409, "La respuesta no está pendiente de procesar (" + fila.texto(0, 2) + ")");
    if (fallaPorInterruptor(tx, "procesar-formulario"))
        return fallo(500, "Fallo provocado del procesado");
    const std::string formulario = fila.texto(0, 3);
    const std::string nombre = fila.texto(0, 4);
    const Json respuestas = Json::parse(fila.texto(0, 5), nullptr, false);
    const Json delReceptor = Json::parse(fila.texto(0, 6), nullptr, false);
    auto procesando = tx.ejecutar("UPDATE public.formularios_respuestas SET estado_envio = $2 WHERE id = $1",
                                  {id, comoReceptor ? "procesando_receptor" : "procesando_emisor"});
    auto destinatarios = tx.ejecutar("SELECT email FROM public.formulario_destinatarios "
                                     "WHERE formulario_id = $1 AND activo ORDER BY email",
                                     {formulario});
    if (!procesando.ok() || !destinatarios.ok())
        return fallo(500, "Error de base de datos");
    const std::string asunto = "Formulario enviado: " + nombre;
    const std::string texto =
        "Se ha enviado el formulario \"" + nombre + "\".\n\n" + resumen(respuestas) + resumen(delReceptor);
    for (int f = 0; f < destinatarios.filas(); ++f)
        if (!escribirCorreo(
                tx, destinatarios.texto(f, 0), asunto, texto,
                Json{{"tipo", "formulario"}, {"respuesta_id", id}, {"formulario_id", formulario}}))
            return fallo(500, "No se pudo escribir el correo");
    auto completado = tx.ejecutar("UPDATE public.formularios_respuestas SET estado_envio = 'completado', "
                                  "error_envio = NULL WHERE id = $1",
                                  {id});
    if (!completado.ok() || tx.confirmar())
        return fallo(500, "No se pudo guardar el procesado");
    return RespuestaHttp::json(200, Json{{"ok", true}, {"estado", "completado"}});
}

RespuestaHttp ServicioFunciones::notificarParte(const Json& cuerpo, const Json& claims, bool alReceptor)
{
    using namespace FuncionesFormulariosInterno;
    const auto quien = llamante(claims);
    if (!quien)
        return fallo(401, "Se necesita una sesión");
    const std::string id = texto(cuerpo, "respuesta_id");
    if (id.empty())
        return fallo(400, "Falta respuesta_id");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (fallaPorInterruptor(tx, alReceptor ? "notificar-receptor" : "notificar-emisor"))
        return fallo(500, "Fallo provocado del aviso");
    auto fila =
        tx.ejecutar("SELECT coalesce(r.created_by::text, ''), coalesce(r.receptor_id::text, ''), "
                    "coalesce(r.formulario_nombre, ''), coalesce(e.email, ''), coalesce(e.nombre, ''), "
                    "coalesce(d.email, ''), coalesce(d.nombre, '') FROM public.formularios_respuestas r "
                    "LEFT JOIN public.usuarios e ON e.id = r.created_by LEFT JOIN public.usuarios d ON d.id "
                    "= r.receptor_id "
                    "WHERE r.id = $1",
                    {id});
    if (!fila.ok())
        return fallo(500, "Error de base de datos");
    if (fila.filas() == 0)
        return fallo(404, "La respuesta no existe");
    // Avisa el emisor al receptor y el receptor al emisor: nadie más.
    const std::string deQuien = fila.texto(0, alReceptor ? 0 : 1);
    if (deQuien.empty() || deQuien != *quien || fila.texto(0, 1).empty())
        return fallo(403, "Solo una parte de la respuesta avisa a la otra");
    const std::string nombre = fila.texto(0, 2);
    const std::string correo = fila.texto(0, alReceptor ? 5 : 3);
    const std::string otro = fila.texto(0, alReceptor ? 4 : 6);
    if (correo.empty())
        return fallo(422, "La otra parte no tiene correo");
    const std::string asunto =
        alReceptor ? "Formulario pendiente: " + nombre : "Formulario completado: " + nombre;
    const std::string texto = alReceptor ? (otro.empty() ? std::string("Un compañero") : otro) +
                                               " te ha enviado el formulario \"" + nombre +
                                               "\" para que completes tu parte."
                                         : (otro.empty() ? std::string("El receptor") : otro) +
                                               " ha completado su parte del formulario \"" + nombre + "\".";
    if (!escribirCorreo(
            tx, correo, asunto, texto,
            Json{{"tipo", alReceptor ? "formulario_receptor" : "formulario_emisor"}, {"respuesta_id", id}}) ||
        tx.confirmar())
        return fallo(500, "No se pudo escribir el correo");
    return RespuestaHttp::json(200, Json{{"ok", true}});
}
