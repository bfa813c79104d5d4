/*
 * Fills the server options from the command line and then from the JSON settings file, stopping at
 * the first problem and returning its text. Fields read before an error keep their new values, so
 * the object is meant to be used after an empty return.
 */
#include "AjustesServidor.h"

#include "Http.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

QString AjustesServidor::leer(const QStringList& argumentos)
{
    QString ficheroAjustes;
    QString nubeArgumento;
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // Advances i as it takes the value, so the loop does not read that value as an option.
        // With nothing left it returns a null string.
        auto siguiente = [&]() -> QString { return i + 1 < argumentos.size() ? argumentos[++i] : QString(); };
        if (a == u"--puerto"_s)
            puerto = static_cast<quint16>(siguiente().toUInt());
        else if (a == u"--bd"_s)
            conninfo = siguiente().toStdString();
        else if (a == u"--ajustes"_s)
            ficheroAjustes = siguiente();
        else if (a == u"--datos"_s)
            carpetaDatos = siguiente();
        else if (a == u"--nube"_s)
            nubeArgumento = siguiente();
        else if (a == u"--pruebas"_s)
            modoPruebas = true;
        else
            return u"argumento desconocido: "_s + a;
    }
    if (conninfo.empty())
        return u"falta --bd"_s;
    if (ficheroAjustes.isEmpty())
        return u"falta --ajustes"_s;
    QFile f(ficheroAjustes);
    if (!f.open(QIODevice::ReadOnly))
        return u"no se puede leer "_s + ficheroAjustes;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check reports as an error.
    const Json j = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("jwtSecret") || !j["jwtSecret"].is_string())
        return u"ajustes sin jwtSecret: "_s + ficheroAjustes;
    secretoJwt = j["jwtSecret"].get<std::string>();
    if (secretoJwt.size() < 32)
        return u"jwtSecret demasiado corto (mínimo 32 caracteres)"_s;
    if (j.contains("urlNube") && j["urlNube"].is_string())
        urlNube = QString::fromStdString(j["urlNube"].get<std::string>()).trimmed();
    // Null means that --nube was absent or had no value, and the file's address stays. An empty
    // but non-null value replaces it and leaves the server without a cloud.
    if (!nubeArgumento.isNull())
        urlNube = nubeArgumento.trimmed();
    if (!urlNube.isEmpty()) {
        const QUrl url(urlNube, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) ||
            url.host().isEmpty())
            return u"URL del cloud no válida: "_s + urlNube;
    }
    return {};
}
