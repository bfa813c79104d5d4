// Las funciones de los formularios de servicio técnico enviados: el procesado de una respuesta y los avisos
// por correo a la otra parte de una respuesta de dos partes. Todo lo que mandarían va al buzón de salida.

#include "CamposJson.h"
#include "EstiloPdfFormulario.h"
#include "GeneradorPdfFormulario.h"
#include "ServicioFunciones.h"
#include "ServicioStorage.h"

#include <map>

namespace FuncionesFormulariosInterno {

// The body has a single "error" key. The methods below return it before reaching a successful
// confirmar(), so the changes of their transaction are not confirmed.
RespuestaHttp fallo(int estado, const std::string& mensaje)
{
    return RespuestaHttp::json(estado, Json{{"error", mensaje}});
}

// Gives the user's id only for a signed-in user: another role, or a sub that is missing or not
// text, gives nullopt and the methods answer 401. claims must be a JSON object, because value()
// throws on other types.
std::optional<std::string> llamante(const Json& claims)
{
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return std::nullopt;
    return claims["sub"].get<std::string>();
}

// A missing key, a value of another type and a body that is not an object all give an empty text,
// so callers need only test empty().
std::string texto(const Json& cuerpo, const char* clave)
{
    auto it = cuerpo.find(clave);
    return it != cuerpo.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ¿Tiene el interruptor de fallo de esa función puesto?
bool fallaPorInterruptor(TransaccionPg& tx, const char* funcion)
{
    // The existence of the row is what counts, not its content; a failed query reads as no switch
    // set.
    auto r = tx.ejecutar("SELECT 1 FROM devstack.fallos_funciones WHERE funcion = $1", {funcion});
    return r.ok() && r.filas() > 0;
}

// Una línea por campo de un objeto de respuestas, en su orden: "etiqueta: valor".
std::string resumen(const Json& respuestas)
{
    // For example, {"c1": {"campo_etiqueta": "Equipo", "valor": "Bomba"}} gives "- Equipo: Bomba".
    // Anything but an object gives an empty text, and entries that are not objects are skipped.
    std::string salida;
    if (!respuestas.is_object())
        return salida;
    for (const auto& [id, campo] : respuestas.items()) {
        if (!campo.is_object())
            continue;
        // A field without a label is shown by its id.
        const std::string etiqueta =
            texto(campo, "campo_etiqueta").empty() ? id : texto(campo, "campo_etiqueta");
        // A missing valor becomes null, leaves v empty and is printed as a dash, like an empty
        // text.
        const Json valor = campo.value("valor", Json());
        std::string v;
        if (valor.is_string())
            v = valor.get<std::string>() == "firma_adjunta" ? "firma adjunta" : valor.get<std::string>();
        else if (valor.is_boolean())
            v = valor.get<bool>() ? "sí" : "no";
        else if (valor.is_array()) {
            // Lists such as attachments are reduced to the names of their objects; elements of
            // other types are skipped.
            for (const auto& a : valor)
                if (a.is_object())
                    v += (v.empty() ? "" : ", ") + texto(a, "nombre");
        } else if (!valor.is_null())
            v = valor.dump();
        salida += "- " + etiqueta + ": " + (v.empty() ? std::string("—") : v) + "\n";
    }
    return salida;
}

// Las firmas de una fila por id de campo: las entradas "firma.png" / "firma_receptor.png" de sus adjuntos
// cuya segunda carpeta es la de la propia fila (una entrada escrita por el cliente no hace leer objetos de
// otra).
std::map<std::string, std::string> firmasDeLaFila(const ServicioStorage& almacen, const Json& adjuntos,
                                                  const std::string& tramoFila)
{
    // If two entries have the same campo_id, the later one readable in the store wins.
    std::map<std::string, std::string> firmas;
    if (!adjuntos.is_array())
        return firmas;
    for (const Json& a : adjuntos) {
        const std::string nombre = texto(a, "nombre");
        const std::string ruta = texto(a, "path");
        const std::string campo = texto(a, "campo_id");
        if ((nombre != "firma.png" && nombre != "firma_receptor.png") || campo.empty())
            continue;
        // The comparison includes the closing slash: with tramoFila "ab", "u/ab/firma.png" passes
        // and "u/abc/firma.png" does not. A path without a slash is skipped.
        const auto barra = ruta.find('/');
        if (barra == std::string::npos || ruta.compare(barra + 1, tramoFila.size() + 1, tramoFila + "/") != 0)
            continue;
        // An object that cannot be read leaves its field without a signature and does not stop the
        // process.
        if (const auto bytes = almacen.leerComoServicio("formulario_adjuntos", ruta))
            firmas[campo] = bytes->toStdString();
    }
    return firmas;
}

} // namespace FuncionesFormulariosInterno

// Checks the caller, locks the row, checks permission and state, and then writes the PDF path, the
// mails and the final state through one transaction, confirmed at the end. The checks go before
// the first UPDATE, so a refused call changes nothing in the row.
RespuestaHttp ServicioFunciones::procesarFormulario(const Json& cuerpo, const Json& claims)
{
    using namespace FuncionesFormulariosInterno;
    const auto quien = llamante(claims);
    if (!quien)
        return fallo(401, "Se necesita una sesión");
    const std::string id = texto(cuerpo, "respuesta_id");
    // Any other value of rol, or none, is handled as the emitter's part.
    const bool comoReceptor = texto(cuerpo, "rol") == "receptor";
    if (id.empty())
        return fallo(400, "Falta respuesta_id");
    // The transaction runs as service_role, not as the caller, so who may process the response is
    // decided below by comparing quien with the row.
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // La fila bloqueada: dos procesados a la vez de la misma respuesta no mandan dos veces los correos.
    auto fila = tx.ejecutar(
        "SELECT coalesce(r.created_by::text, ''), coalesce(r.receptor_id::text, ''), r.estado_envio, "
        "coalesce(r.formulario_id, ''), coalesce(r.formulario_nombre, ''), r.respuestas::text, "
        "coalesce(r.respuestas_receptor, '{}'::jsonb)::text, r.generar_pdf_al_enviar, "
        "r.adjuntos::text, coalesce(r.adjuntos_receptor, '[]'::jsonb)::text, "
        "to_char(r.created_at, 'DD/MM/YYYY  HH24:MI'), coalesce(b.estructura, '{}'::jsonb)::text, "
        "public.formulario_tramo_ruta(r.id), public.formulario_tramo_ruta(coalesce(r.formulario_id, '')) "
        "FROM public.formularios_respuestas r LEFT JOIN public.formularios_builder b ON b.id = "
        "r.formulario_id "
        "WHERE r.id = $1 FOR UPDATE OF r",
        {id});
    if (!fila.ok())
        return fallo(500, "Error de base de datos");
    if (fila.filas() == 0)
        return fallo(404, "La respuesta no existe");
    // Columns are read by position, so the SELECT must keep its order: 5 and 6 are the answers, 7
    // the PDF switch, 8 and 9 the attachments, 10 the date, 11 the structure, 12 the path segment
    // of the response and 13 that of the form.
    const std::string emisor = fila.texto(0, 0);
    const std::string receptor = fila.texto(0, 1);
    const Json respuestas = CamposJson::leer(fila.texto(0, 5));
    const Json delReceptor = CamposJson::leer(fila.texto(0, 6));
    // La parte del receptor la procesa él al completarla, o su emisor al reintentar una que ya tiene.
    const bool receptorRespondio = delReceptor.is_object() && !delReceptor.empty();
    // The test for an empty receptor refuses the receiver's role on a response that has no second
    // part, even to its emitter.
    const bool puede =
        comoReceptor ? !receptor.empty() && (receptor == *quien || (emisor == *quien && receptorRespondio))
                     : emisor == *quien;
    if (!puede)
        return fallo(403, "Solo el emisor o el receptor de la respuesta la procesan");
    // "error": el reintento de un envío que falló después de guardar sus respuestas.
    if (fila.texto(0, 2) != "pendiente" && fila.texto(0, 2) != "error")
        return fallo(409, "La respuesta no está pendiente de procesar (" + fila.texto(0, 2) + ")");
    // Tested after permission and state, so a provoked failure is seen only by calls that would
    // otherwise go on.
    if (fallaPorInterruptor(tx, "procesar-formulario"))
        return fallo(500, "Fallo provocado del procesado");
    const std::string formulario = fila.texto(0, 3);
    const std::string nombre = fila.texto(0, 4);
    // This mark and the final 'completado' are written through the same tx, so leaving in between
    // confirms neither.
    auto procesando = tx.ejecutar("UPDATE public.formularios_respuestas SET estado_envio = $2 WHERE id = $1",
                                  {id, comoReceptor ? "procesando_receptor" : "procesando_emisor"});
    if (!procesando.ok())
        return fallo(500, "Error de base de datos");
    // El PDF, antes de dar la fila por completada: "<formulario>/<respuesta>.pdf" en "formulario_pdfs".
    if (fila.texto(0, 7) == "t") {
        ServicioStorage almacen(_ctx);
        DatosPdfFormulario datos;
        datos.respuestaId = id;
        datos.formularioNombre = nombre;
        datos.fecha = fila.texto(0, 10);
        datos.estructura = CamposJson::leer(fila.texto(0, 11));
        datos.respuestas = respuestas;
        datos.respuestasReceptor = delReceptor;
        // If the form no longer exists, the LEFT JOIN leaves the structure as an empty object and
        // the style is the default one.
        datos.estilo = EstiloPdf::leer(datos.estructura);
        // Solo un logo de la carpeta de logos, la que escriben los administradores.
        if (datos.estilo.logoPath.rfind("logos/", 0) == 0)
            if (const auto logo = almacen.leerComoServicio("formulario_adjuntos", datos.estilo.logoPath))
                datos.logo = logo->toStdString();
        const std::string tramoFila = fila.texto(0, 12);
        // The emitter's signatures go first and the receiver's are added on top, so for a field in
        // both lists the receiver's remains.
        datos.firmas = firmasDeLaFila(almacen, CamposJson::leer(fila.texto(0, 8)), tramoFila);
        for (auto& [campo, png] : firmasDeLaFila(almacen, CamposJson::leer(fila.texto(0, 9)), tramoFila))
            datos.firmas[campo] = std::move(png);
        const std::string pdf = GeneradorPdf::generar(datos);
        // An empty result is how the generator's failure is detected here; it stops the process
        // before the path is stored.
        if (pdf.empty())
            return fallo(500, "No se pudo generar el PDF");
        // With segments "f1" for the form and "r9" for the response, the path is "f1/r9.pdf". It
        // has no variable part, so a retry uses the same path.
        const std::string ruta = fila.texto(0, 13) + "/" + tramoFila + ".pdf";
        if (const std::string e =
                almacen.guardarComoServicio(tx, "formulario_pdfs", ruta,
                                            QByteArray(pdf.data(), qsizetype(pdf.size())), "application/pdf");
            !e.empty())
            return fallo(500, "No se pudo guardar el PDF");
        auto conPdf =
            tx.ejecutar("UPDATE public.formularios_respuestas SET pdf_path = $2 WHERE id = $1", {id, ruta});
        if (!conPdf.ok())
            return fallo(500, "Error de base de datos");
    }
    // Only active recipients count. With none, the loop below writes no mail and the response is
    // still completed.
    auto destinatarios = tx.ejecutar("SELECT email FROM public.formulario_destinatarios "
                                     "WHERE formulario_id = $1 AND activo ORDER BY email",
                                     {formulario});
    if (!destinatarios.ok())
        return fallo(500, "Error de base de datos");
    const std::string asunto = "Formulario enviado: " + nombre;
    // This variable hides the helper function texto from here to the end of the method. resumen
    // adds nothing for a receiver who has not answered.
    const std::string texto =
        "Se ha enviado el formulario \"" + nombre + "\".\n\n" + resumen(respuestas) + resumen(delReceptor);
    // Each recipient gets a separate mail, and one that cannot be written stops the whole process,
    // so the response is not completed with only some of them.
    for (int f = 0; f < destinatarios.filas(); ++f)
        if (!escribirCorreo(
                tx, destinatarios.texto(f, 0), asunto, texto,
                Json{{"tipo", "formulario"}, {"respuesta_id", id}, {"formulario_id", formulario}}))
            return fallo(500, "No se pudo escribir el correo");
    // Also clears the error text that an earlier failed attempt may have left.
    auto completado = tx.ejecutar("UPDATE public.formularios_respuestas SET estado_envio = 'completado', "
                                  "error_envio = NULL WHERE id = $1",
                                  {id});
    // confirmar() returns something that tests true when it fails, hence no negation. It is not
    // called if the UPDATE failed.
    if (!completado.ok() || tx.confirmar())
        return fallo(500, "No se pudo guardar el procesado");
    return RespuestaHttp::json(200, Json{{"ok", true}, {"estado", "completado"}});
}

// Serves both directions: alReceptor picks the failure switch, who must be calling, whose address
// is used and the wording. It only writes the mail and does not change the response.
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
    // Column 1 is tested as well because, when the emitter calls, deQuien is column 0 and would
    // not show that there is no receiver.
    if (deQuien.empty() || deQuien != *quien || fila.texto(0, 1).empty())
        return fallo(403, "Solo una parte de la respuesta avisa a la otra");
    const std::string nombre = fila.texto(0, 2);
    // The address is that of the part being told and the name that of the part telling: towards
    // the receiver, columns 5 and 4; towards the emitter, 3 and 6.
    const std::string correo = fila.texto(0, alReceptor ? 5 : 3);
    const std::string otro = fila.texto(0, alReceptor ? 4 : 6);
    // This also covers a user without a row in usuarios, since the LEFT JOIN then gives an empty
    // address.
    if (correo.empty())
        return fallo(422, "La otra parte no tiene correo");
    const std::string asunto =
        alReceptor ? "Formulario pendiente: " + nombre : "Formulario completado: " + nombre;
    // A part without a name is replaced by a generic one, so the sentence always has a subject.
    const std::string texto = alReceptor ? (otro.empty() ? std::string("Un compañero") : otro) +
                                               " te ha enviado el formulario \"" + nombre +
                                               "\" para que completes tu parte."
                                         : (otro.empty() ? std::string("El receptor") : otro) +
                                               " ha completado su parte del formulario \"" + nombre + "\".";
    // The short circuit sets the order: the transaction is confirmed only if the mail was written,
    // and a true result of confirmar() means failure.
    if (!escribirCorreo(
            tx, correo, asunto, texto,
            Json{{"tipo", alReceptor ? "formulario_receptor" : "formulario_emisor"}, {"respuesta_id", id}}) ||
        tx.confirmar())
        return fallo(500, "No se pudo escribir el correo");
    return RespuestaHttp::json(200, Json{{"ok", true}});
}
