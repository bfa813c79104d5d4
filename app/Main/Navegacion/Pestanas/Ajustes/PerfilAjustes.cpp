/*
 * Names the columns of a user's row and turns that row into four texts, empty where a value is
 * missing.
 */
#include "PerfilAjustes.h"

#include "Plataforma/Backend/FilasBackend.h"

#include <nlohmann/json.hpp>

const char* PerfilAjustes::columnas()
{
    return "nombre, email, imagen, empresas(nombre)";
}

PerfilAjustes PerfilAjustes::desdeFila(const nlohmann::ordered_json& fila)
{
    PerfilAjustes p;
    p.nombre = FilasBackend::textoDe(fila, "nombre").value_or(QString());
    p.email = FilasBackend::textoDe(fila, "email").value_or(QString());
    p.imagen = FilasBackend::textoDe(fila, "imagen").value_or(QString());
    // `operator[]` on a const object needs an existing key, so `contains` goes first; without a
    // company `empresa` stays empty.
    if (fila.is_object() && fila.contains("empresas") && fila["empresas"].is_object())
        p.empresa = FilasBackend::textoDe(fila["empresas"], "nombre").value_or(QString());
    return p;
}
