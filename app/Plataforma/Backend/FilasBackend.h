#pragma once

#include "RespuestaBackend.h"
#include "app_export.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Lectura de las filas y respuestas del backend, en un solo sitio para todos los repositorios.
namespace FilasBackend {

// Las filas de una respuesta: las de una lista, o la única de un objeto; ninguna si es otra cosa.
APP_EXPORT QList<nlohmann::ordered_json> filas(const RespuestaBackend& respuesta);

// Texto de un fallo para mostrarlo: el mensaje del servicio o, sin él, el texto de depuración.
APP_EXPORT QString textoError(const ErrorBackend& error);

// Respuesta de una RPC que devuelve un booleano, o el texto del fallo ("respuesta no válida de
// <funcion>" si devuelve otra cosa).
APP_EXPORT Resultado<bool, QString> booleanoDe(const ResultadoBackend<RespuestaBackend>& respuesta,
                                               const QString& funcion);

// Texto de la columna `clave` de una fila; nada si la fila no es un objeto o la columna no es texto.
APP_EXPORT std::optional<QString> textoDe(const nlohmann::ordered_json& fila, const char* clave);

// Como `textoDe`, pero un número entero se da como texto y cualquier otro valor como su JSON; nada
// solo si falta o es null.
APP_EXPORT std::optional<QString> textoComoSea(const nlohmann::ordered_json& fila, const char* clave);

// Un valor de texto, o vacío si no lo es.
APP_EXPORT QString texto(const nlohmann::ordered_json& valor);

// Un número que cabe en un entero de 64 bits con signo (un real, truncado); nada si no es un número o no
// cabe, que convertir no estaría definido.
APP_EXPORT std::optional<qint64> entero64(const nlohmann::ordered_json& valor);

} // namespace FilasBackend
