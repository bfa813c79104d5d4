#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

// Lo que el comprobador de actualizaciones lee de fuera, sin red ni diálogo: la fila del canal en
// `app_versiones`, la comparación de su versión con la que corre, la dirección del instalador y de su
// firma, y las notas.
namespace VersionCanal {

// La fila de un canal, con lo que el diálogo muestra.
struct Version
{
    QString version;
    QString url;
    std::optional<QString> notas;
    std::optional<QString> notasAdmin;
};

// Sin valor si no es una fila o le falta la versión o la dirección (textos).
APP_EXPORT std::optional<Version> desdeFila(const nlohmann::ordered_json& fila);

// ¿`remota` es posterior a `actual`? Partes de cifras separadas por "." que se comparan como números
// enteros de cualquier largo (una parte que falta cuenta como 0); otra cosa es un error.
APP_EXPORT Resultado<bool, QString> esPosterior(const QString& remota, const QString& actual);

// Los instaladores solo llegan por https, o por http desde la propia máquina.
APP_EXPORT bool urlPermitida(const QUrl& url);
// La firma va junto al instalador: la misma dirección con ".sig" al final de su ruta tal como se escribe
// (sin ruta, "/.sig").
APP_EXPORT QUrl urlFirma(QUrl url);

// Las notas de un texto: una por línea, sin la viñeta inicial ("•", "-", "*") ni blancos; las líneas
// vacías no cuentan.
APP_EXPORT QStringList notas(const std::optional<QString>& texto);

} // namespace VersionCanal
