#pragma once

#include "app_export.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// Lectura de las tramas del canal en tiempo real (protocolo Phoenix) y de sus cargas. Cualquier
// texto del servidor se lee sin excepciones: lo que no tiene la forma esperada queda vacío.
namespace TramaRealtime {

using Json = nlohmann::ordered_json;
// Metas de presencia por clave.
using EstadoPresencia = std::map<QString, std::vector<Json>>;

struct Trama
{
    QString topic;
    QString evento;
    QString ref;
    Json payload; // siempre un objeto
};

// La trama del texto; nada si no es un objeto JSON.
APP_EXPORT std::optional<Trama> leer(const QString& texto);

// El valor de `clave` si `j` es un objeto que la tiene (null si no).
APP_EXPORT Json valor(const Json& j, const char* clave);
// El objeto de `clave`, o uno vacío.
APP_EXPORT Json objeto(const Json& j, const char* clave);
// La lista de `clave`, o una vacía.
APP_EXPORT Json lista(const Json& j, const char* clave);
// El texto de `clave` (vacío si no es texto).
APP_EXPORT QString texto(const Json& j, const char* clave);
// Un texto tal cual; cualquier otro valor en su forma de texto (vacío si es null, falta o está
// anidado tan hondo que escribirlo agotaría la pila).
APP_EXPORT QString comoTexto(const Json& j, const char* clave);
// Identificador entero de un número JSON (entero, o real sin parte decimal dentro de rango).
APP_EXPORT std::optional<long long> identificador(const Json& v);

// Un cambio de tabla ("postgres_changes"): los ids de suscripción a que va y el cambio con la forma
// {schema, table, commit_timestamp, eventType, new, old, errors}.
struct CambioTabla
{
    std::vector<long long> ids;
    QString tipo;
    Json cambio;
};
APP_EXPORT CambioTabla cambioTabla(const Json& payload);

// El estado completo de presencia ("presence_state").
APP_EXPORT EstadoPresencia estadoPresencia(const Json& payload);

// Aplica una diferencia de presencia ("presence_diff") y devuelve las uniones y las salidas.
struct DiferenciaPresencia
{
    std::vector<std::pair<QString, Json>> uniones;
    std::vector<std::pair<QString, Json>> salidas;
};
APP_EXPORT DiferenciaPresencia aplicarDiferencia(EstadoPresencia& estado, const Json& diferencia);

} // namespace TramaRealtime
