#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Los registros del gestor de enlaces son las filas del backend tal cual (columna → valor): enlaces
// de `instalaciones_enlaces` con su instalación bajo "instalaciones" y grupos de
// `instalaciones_enlaces_grupos` con sus elementos y, ya procesados, sus enlaces bajo "enlaces".
namespace RegistrosGestor {

using Json = nlohmann::ordered_json;

// Los cuatro permisos por instalación; cada uno vale solo si la columna es exactamente verdadera.
struct PermisosInstalacion
{
    bool verAlarmas = false;
    bool verControles = false;
    bool modificarControles = false;
    bool verActividad = false;

    bool de(const QString& nombre) const;
};

// Sin blancos en los extremos, en minúsculas y sin diacríticos.
APP_EXPORT QString normalizar(const QString& texto);
// Orden natural: tramos de dígitos por su valor (64 bits) y los demás como texto.
APP_EXPORT int compararNatural(const QString& a, const QString& b);
// Título, nombre de la instalación e id.
APP_EXPORT int compararEnlacesAlfabetico(const Json& a, const Json& b);

struct GruposProcesados
{
    QList<Json> grupos;
    QSet<qint64> idsEnGrupos;
};
// Grupos en su orden, cada uno con sus enlaces visibles por orden alfabético; sin enlaces se quitan
// salvo para un administrador. Los ids de todos los elementos cuentan como agrupados.
APP_EXPORT GruposProcesados procesarGrupos(const QList<Json>& filasGrupos, const QList<Json>& enlaces,
                                           bool esAdmin);

// Entero de un valor JSON (número entero o texto de dígitos).
APP_EXPORT std::optional<qint64> entero(const Json& valor);
// Texto de un valor: el texto tal cual, un número en decimal; nada para nulo o ausente.
APP_EXPORT std::optional<QString> texto(const Json& valor);
APP_EXPORT const Json* campo(const Json& fila, const char* clave);
APP_EXPORT std::optional<qint64> idDe(const Json& fila);
// "activo" falso: deshabilitado; ausente o verdadero: habilitado.
APP_EXPORT bool activo(const Json& fila);
// `instalacion_id` en texto ("" si falta).
APP_EXPORT QString instalacionTexto(const Json& enlace);
// `cloud_dravium_uuid` de la instalación tal cual; nada si falta o está en blanco.
APP_EXPORT std::optional<QString> cloudUuid(const Json& enlace);
APP_EXPORT bool esDiagramaPropio(const Json& enlace);

} // namespace RegistrosGestor
