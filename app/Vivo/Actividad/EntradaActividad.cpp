/*
 * Converts one JSON row into an entry field by field, so a missing or badly typed value leaves its
 * default and does not spoil the rest.
 */
#include "EntradaActividad.h"

#include "Dravium/LecturaJsonDravium.h"
#include "Plataforma/Backend/FilasBackend.h"

using Json = nlohmann::ordered_json;

EntradaActividad EntradaActividad::desdeFila(const Json& fila)
{
    EntradaActividad e;
    // This check must come first: value() throws when the JSON is not an object.
    if (!fila.is_object())
        return e;
    const Json id = fila.value("id", Json());
    if (id.is_number_integer())
        e.id = FilasBackend::entero64(id).value_or(0);
    if (const auto nombre = FilasBackend::textoComoSea(fila, "usuario_nombre"))
        e.usuarioNombre = *nombre;
    // Just a real JSON true counts; 1 or "true" give false.
    e.usuarioEsAdmin = fila.value("usuario_es_admin", Json()) == Json(true);
    e.tipo = FilasBackend::textoComoSea(fila, "tipo").value_or(QString());
    e.campo = FilasBackend::textoComoSea(fila, "campo");
    e.valorAnterior = FilasBackend::textoComoSea(fila, "valor_anterior");
    e.valorNuevo = FilasBackend::textoComoSea(fila, "valor_nuevo");
    const Json detalle = fila.value("detalle", Json());
    if (detalle.is_object())
        e.detalle = detalle;
    if (const auto creado = FilasBackend::textoDe(fila, "created_at"))
        if (const auto instante = LecturaJsonDravium::fechaIso(*creado, false))
            e.creadoEn = instante->toLocalTime();
    return e;
}
