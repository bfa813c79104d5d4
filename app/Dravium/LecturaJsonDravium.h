#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>

// Reglas de lectura de los JSON del cloud compartidas por sus registros.
namespace LecturaJsonDravium {

using Json = nlohmann::ordered_json;

// Valor leído como texto: un texto tal cual; un número, booleano u objeto en su forma de texto
// (el número 12 da "12"); null o ausente, nada.
APP_EXPORT std::optional<QString> comoTexto(const Json& valor);
// Número JSON tal cual, o texto que se lee como número; cualquier otra cosa, nada.
APP_EXPORT std::optional<double> numeroOTexto(const Json& valor);
// Forma de texto del mismo valor que `numeroOTexto` acepta ("30.0" para el número 30.0).
APP_EXPORT std::optional<QString> textoDeNumero(const Json& valor);
// Entero decimal de la forma de texto del valor (17 y "17" dan 17; 17.0 o una palabra, nada).
APP_EXPORT std::optional<qint64> enteroDeTexto(const Json& valor);
// Parte entera de un número JSON; cualquier otro tipo, nada.
APP_EXPORT std::optional<qint64> parteEntera(const Json& valor);
// Fecha ISO 8601 ("yyyy-MM-dd", con hora tras un blanco o "T", fracciones y zona opcionales). Con zona:
// el instante en UTC. Sin zona: los mismos campos marcados UTC, o la hora local del ordenador pasada a
// UTC si `sinZonaEsLocal`.
APP_EXPORT std::optional<QDateTime> fechaIso(const QString& texto, bool sinZonaEsLocal);
// Sigue una ruta de claves solo a través de objetos; un nivel ausente o que no es objeto da null.
APP_EXPORT const Json& en(const Json& raiz, std::initializer_list<const char*> ruta);

} // namespace LecturaJsonDravium
