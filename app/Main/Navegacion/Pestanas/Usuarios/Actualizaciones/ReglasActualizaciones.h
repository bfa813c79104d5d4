#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Reglas puras de la publicación de versiones: qué versión y qué correo valen, los bytes de
// "version.json", la limpieza de un manual elegido, el nombre con que se exporta y la fecha del historial.
namespace ReglasActualizaciones {

// Solo cifras separadas por puntos ("2.3.0", "7"), sobre el texto ya recortado.
APP_EXPORT bool versionValida(const QString& version);
// Algo@algo.algo sin blancos.
APP_EXPORT bool emailValido(const QString& email);

// "version.json" del canal estable: UTF-8 con "version", "url", "release_notes" y
// "admin_release_notes" en este orden.
APP_EXPORT QByteArray versionJson(const QString& version, const QString& url, const QString& notas,
                                  const QString& notasAdmin);

// Limpieza de un manual: quita las etiquetas meta cuyo `name` empieza por el prefijo del generador.
struct APP_EXPORT LimpiadorManual
{
    // El prefijo de `name` de las etiquetas que deja el generador de los manuales.
    QString prefijoGenerador = QStringLiteral("claude:");

    QString limpiar(const QString& html) const;
};

// Bytes de un fichero elegido como texto UTF-8; las secuencias mal formadas se sustituyen.
APP_EXPORT QString decodificarManual(const QByteArray& bytes);
// ¿El texto (en minúsculas) contiene "<html" o "<body"?
APP_EXPORT bool pareceHtml(const QString& html);

// Nombre propuesto al exportar un manual: el dado, con ".html" detrás salvo que ya acabe así.
APP_EXPORT QString nombreExportacion(const QString& nombre);

// Fecha de publicación del historial, "d MMM yyyy · HH:mm" con los meses en español.
APP_EXPORT QString fechaPublicada(const QDateTime& fecha);

// Nombre provisional de un objeto subido antes de ponerlo en su sitio (milisegundos de la época).
APP_EXPORT QString nombreProvisional(const QString& objeto, qint64 msEpoca);
// Carpeta del cubo de los nombres provisionales.
inline constexpr const char* carpetaProvisional = "subidas";
// Los milisegundos con que se subió un objeto provisional, de su nombre dentro de su carpeta
// ("<ms>-<objeto>"); nada si el nombre no es de esa forma.
APP_EXPORT std::optional<qint64> msDeProvisional(const QString& nombre);
// Nombre del objeto de la firma de un instalador.
APP_EXPORT QString nombreFirma(const QString& objeto);

} // namespace ReglasActualizaciones
