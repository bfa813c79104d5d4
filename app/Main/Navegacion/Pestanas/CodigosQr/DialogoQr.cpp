#include "DialogoQr.h"

#include <QUrl>

using namespace Qt::StringLiterals;

std::optional<QString> urlNormalizadaQr(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (!t.startsWith(u"http://"_s, Qt::CaseInsensitive) && !t.startsWith(u"https://"_s, Qt::CaseInsensitive))
        t.prepend(u"https://"_s);
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.host().contains(u'.'))
        return std::nullopt;
    return t;
}
