/*
 * Classifies a URL or path by its lowercased ending; whatever matches no known ending, the empty
 * text included, counts as an image.
 */
#include "TipoMedio.h"

#include <QUrl>

TipoMedio tipoMedioDe(const QString& url)
{
    const QUrl uri(url, QUrl::StrictMode);
    const QString camino = (uri.isValid() ? uri.path() : url).toLower();
    if (camino.endsWith(u".svg"))
        return TipoMedio::svg;
    for (const auto ext : {u".mp4", u".webm", u".mov", u".m4v"})
        if (camino.endsWith(QStringView(ext)))
            return TipoMedio::video;
    return TipoMedio::imagen;
}
