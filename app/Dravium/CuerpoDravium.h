#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// El cuerpo de una respuesta correcta del cloud, de texto UTF-8 a JSON: sin valor (y el motivo en `error`)
// si no es JSON válido o pasa de los límites de entrada de LecturaJson.
APP_EXPORT std::optional<nlohmann::ordered_json> decodificarCuerpoDravium(const QByteArray& texto,
                                                                          QString* error);
// Error que el cloud declara dentro de una respuesta correcta: el "error" no nulo de un objeto, en texto.
APP_EXPORT std::optional<QString> errorEnCuerpo(const nlohmann::ordered_json& cuerpo);
// Lista que trae una respuesta: ella misma si es una lista, o su "data" si es una lista.
APP_EXPORT std::optional<nlohmann::ordered_json> listaDeRespuesta(const nlohmann::ordered_json& cuerpo);
// La misma lista dentro del cuerpo, sin copiarla (nullptr si no la trae).
APP_EXPORT const nlohmann::ordered_json* listaEnRespuesta(const nlohmann::ordered_json& cuerpo);
