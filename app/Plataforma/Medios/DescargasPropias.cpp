/*
 * Keeps a process-wide set of canonical paths and uses it to decide which text from a document may
 * become a playable URL. Registering, forgetting and looking up resolve the path first, so one
 * file matches under different spellings. The file has to exist at each of those calls, because
 * the canonical path of a missing file is empty and an empty path is not stored.
 */
#include "Plataforma/Medios/DescargasPropias.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace DescargasPropiasInterno {

QSet<QString>& registradas()
{
    static QSet<QString> rutas;
    return rutas;
}

QString canonica(const QString& ruta)
{
    return QFileInfo(ruta).canonicalFilePath();
}

} // namespace DescargasPropiasInterno

void DescargasPropias::registrar(const QString& ruta)
{
    const QString c = DescargasPropiasInterno::canonica(ruta);
    if (!c.isEmpty())
        DescargasPropiasInterno::registradas().insert(c);
}

void DescargasPropias::olvidar(const QString& ruta)
{
    DescargasPropiasInterno::registradas().remove(DescargasPropiasInterno::canonica(ruta));
}

bool DescargasPropias::contiene(const QString& ruta)
{
    const QString c = DescargasPropiasInterno::canonica(ruta);
    return !c.isEmpty() && DescargasPropiasInterno::registradas().contains(c);
}

std::optional<QUrl> DescargasPropias::origenPermitido(const QString& texto)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    const QUrl url(limpio, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (url.isValid() && (esquema == u"http" || esquema == u"https") && !url.host().isEmpty())
        return url;
    // An http(s) URL with a host has already returned. "/tmp/a.mp4" parses with an empty scheme,
    // so it takes the absolute path branch.
    QString ruta;
    if (url.isValid() && esquema == u"file")
        ruta = url.toLocalFile();
    else if (QDir::isAbsolutePath(limpio))
        ruta = limpio;
    if (ruta.isEmpty() || !contiene(ruta))
        return std::nullopt;
    return QUrl::fromLocalFile(DescargasPropiasInterno::canonica(ruta));
}
