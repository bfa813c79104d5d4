#include "VersionCanal.h"

#include "Plataforma/Backend/FilasBackend.h"

#include <QHostAddress>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace VersionCanalInterno {

// Las partes de una versión sin sus ceros a la izquierda ("0" queda vacía); nada si alguna parte no es
// una serie de cifras ASCII. Como texto: una parte puede tener más cifras de las que caben en 64 bits.
std::optional<QList<QStringView>> partes(const QString& version)
{
    QList<QStringView> r;
    for (QStringView parte : QStringView(version).split(u'.')) {
        if (parte.isEmpty())
            return std::nullopt;
        for (const QChar c : parte)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        qsizetype ceros = 0;
        while (ceros < parte.size() && parte[ceros] == u'0')
            ++ceros;
        r << parte.mid(ceros);
    }
    return r;
}

// Dos números en cifras sin ceros a la izquierda: el más largo es mayor; a igual largo, el orden de sus
// cifras.
int comparar(QStringView x, QStringView y)
{
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

} // namespace VersionCanalInterno

namespace VersionCanal {

std::optional<Version> desdeFila(const nlohmann::ordered_json& fila)
{
    auto version = FilasBackend::textoDe(fila, "version");
    auto url = FilasBackend::textoDe(fila, "url");
    if (!version || !url)
        return std::nullopt;
    return Version{std::move(*version), std::move(*url), FilasBackend::textoDe(fila, "release_notes"),
                   FilasBackend::textoDe(fila, "admin_release_notes")};
}

Resultado<bool, QString> esPosterior(const QString& remota, const QString& actual)
{
    const auto a = VersionCanalInterno::partes(remota);
    const auto b = VersionCanalInterno::partes(actual);
    if (!a || !b)
        return QString(u"versión no numérica: "_s + (!a ? remota : actual));
    for (qsizetype i = 0; i < qMax(a->size(), b->size()); ++i) {
        const int c = VersionCanalInterno::comparar(i < a->size() ? a->at(i) : QStringView(),
                                                    i < b->size() ? b->at(i) : QStringView());
        if (c != 0)
            return c > 0;
    }
    return false;
}

bool urlPermitida(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == u"https")
        return true;
    if (esquema != u"http")
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost")
        return true;
    const QHostAddress direccion(host);
    return !direccion.isNull() && direccion.isLoopback();
}

QUrl urlFirma(QUrl url)
{
    // La ruta tal como va en la dirección: descodificada, "%2F" pasaría a ser "/" (otra ruta). Sin ruta,
    // la de la raíz: ".sig" sola sería una ruta relativa, que con un servidor no es una dirección válida.
    // De una dirección no válida no hay firma (cambiar su ruta borraría su error).
    if (!url.isValid())
        return url;
    const QString ruta = url.path(QUrl::FullyEncoded);
    url.setPath((ruta.isEmpty() ? u"/"_s : ruta) + u".sig"_s, QUrl::TolerantMode);
    return url;
}

QStringList notas(const std::optional<QString>& texto)
{
    QStringList lista;
    if (!texto || texto->trimmed().isEmpty())
        return lista;
    static const QRegularExpression vineta(u"^[•\\-\\*]\\s*"_s);
    for (QString linea : texto->split(u'\n')) {
        linea.remove(vineta);
        linea = linea.trimmed();
        if (!linea.isEmpty())
            lista << linea;
    }
    return lista;
}

} // namespace VersionCanal
