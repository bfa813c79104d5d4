/*
 * Turns ids and file extensions into plain ASCII pieces for object paths.
 */
#include "RutasObjeto.h"

#include <QCryptographicHash>

#include <algorithm>

namespace RutasObjeto {

QString tramo(const QString& id)
{
    const auto valido = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    };
    if (!id.isEmpty() && std::all_of(id.cbegin(), id.cend(), valido))
        return id;
    QString t;
    for (const QChar c : id.toLower())
        t += valido(c) ? c : u'-';
    // Hashed from the id as given: "A b" and "a-B" both become "a-b" above but get different
    // endings.
    const QByteArray huella = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return t + u'-' + QString::fromLatin1(huella);
}

QString extension(const QString& extension)
{
    // ".PDF" becomes ".pdf", and "tar.gz" becomes ".targz".
    QString limpia;
    for (const QChar c : extension.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            limpia += c;
    return limpia.isEmpty() ? QString() : u'.' + limpia;
}

} // namespace RutasObjeto
