#pragma once

#include "app_export.h"

#include <QString>
#include <QUrl>

#include <optional>

// Los ficheros que la aplicación misma bajó a disco (copias sin conexión, medios descargados): los únicos
// ficheros locales que un documento puede mandar reproducir. Se comparan por su ruta canónica, así que
// un enlace o un «..» no lleva a otro fichero.
class APP_EXPORT DescargasPropias
{
public:
    static void registrar(const QString& ruta);
    static void olvidar(const QString& ruta);
    static bool contiene(const QString& ruta);

    // La dirección que se puede abrir para un texto del documento: una URL http(s) tal cual, o un
    // fichero (ruta o file:) solo si es una descarga propia; nada en otro caso.
    static std::optional<QUrl> origenPermitido(const QString& texto);
};
