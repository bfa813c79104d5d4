/*
 * Stateless helpers that validate typed values, build the version.json content, prepare manual
 * HTML and compose file names. The naming functions have to agree with each other:
 * nombreProvisional writes the upload time into a name and msDeProvisional reads it back.
 */
#include "ReglasActualizaciones.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace ReglasActualizaciones {

bool versionValida(const QString& version)
{
    // Accepts 7 or 1.10.2 and rejects an empty text, 1. and 1..2, since each dot needs digits
    // after it.
    static const QRegularExpression patron(u"^\\d+(\\.\\d+)*$"_s);
    // \d de QRegularExpression admite cifras de otras escrituras: solo valen las ASCII.
    const QString v = version.trimmed();
    for (const QChar c : v)
        if (c.unicode() > 0x7f)
            return false;
    return patron.match(v).hasMatch();
}

bool emailValido(const QString& email)
{
    static const QRegularExpression patron(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return patron.match(email).hasMatch();
}

QByteArray versionJson(const QString& version, const QString& url, const QString& notas,
                       const QString& notasAdmin)
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["version"] = version.toStdString();
    j["url"] = url.toStdString();
    j["release_notes"] = notas.toStdString();
    j["admin_release_notes"] = notasAdmin.toStdString();
    return QByteArray::fromStdString(j.dump());
}

QString LimpiadorManual::limpiar(const QString& html) const
{
    // An empty prefix would make the pattern match meta tags with any name, so the text is
    // returned untouched.
    if (prefijoGenerador.isEmpty())
        return html;
    const QRegularExpression patron(u"<meta\\s+name=[\"']"_s + QRegularExpression::escape(prefijoGenerador) +
                                        u"[^>]*>\\s*"_s,
                                    QRegularExpression::CaseInsensitiveOption);
    QString limpio = html;
    limpio.remove(patron);
    return limpio;
}

QString decodificarManual(const QByteArray& bytes)
{
    QStringDecoder decodificador(QStringDecoder::Utf8);
    return decodificador.decode(bytes);
}

bool pareceHtml(const QString& html)
{
    const QString minusculas = html.toLower();
    return minusculas.contains(u"<html"_s) || minusculas.contains(u"<body"_s);
}

QString nombreExportacion(const QString& nombre)
{
    // The test ignores case: Guia.HTML stays as it is, while guia.htm becomes guia.htm.html.
    return nombre.toLower().endsWith(u".html"_s) ? nombre : nombre + u".html"_s;
}

QString fechaPublicada(const QDateTime& fecha)
{
    // The locale is fixed, so month names come out in Spanish whatever the system language.
    return QLocale(u"es_ES"_s).toString(fecha, u"d MMM yyyy · HH:mm"_s);
}

QString nombreProvisional(const QString& objeto, qint64 msEpoca)
{
    return QString::fromLatin1(carpetaProvisional) + u'/' + QString::number(msEpoca) + u"-"_s + objeto;
}

std::optional<qint64> msDeProvisional(const QString& nombre)
{
    // The name must come without its folder. The first dash ends the time, so
    // 1700000000000-my-app.exe gives 1700000000000; a name with no dash, or with nothing before or
    // after it, gives nothing.
    const qsizetype guion = nombre.indexOf(u'-');
    if (guion <= 0 || guion == nombre.size() - 1)
        return std::nullopt;
    const QStringView cifras = QStringView(nombre).left(guion);
    for (const QChar c : cifras)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Digits alone can still exceed 64 bits; ok is then false and the name counts as carrying no
    // time.
    bool ok = false;
    const qint64 ms = cifras.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ms;
}

QString nombreFirma(const QString& objeto)
{
    return objeto + u".sig"_s;
}

} // namespace ReglasActualizaciones
