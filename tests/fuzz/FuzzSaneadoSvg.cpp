// SVG subidos a un cubo público: ningún texto rompe el saneado; lo saneado vuelve a leerse, una segunda
// pasada no lo cambia y no queda nada que ejecute ni que salga del dibujo.
#include "ApoyoFuzz.h"

#include "Editor/Medios/SaneadoSvg.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace {

// Como lo ve un navegador al decidir el esquema: sin espacios ni controles y en minúsculas.
QString compacto(QStringView v)
{
    QString r;
    for (const QChar c : v)
        if (c.unicode() > 0x20 && c.unicode() != 0x7F)
            r.append(c.toLower());
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const auto limpio = sanearSvg(bytes);
    if (!limpio)
        return 0;
    const auto otra = sanearSvg(*limpio);
    FUZZ_COMPROBAR(otra.has_value());
    FUZZ_COMPROBAR(*otra == *limpio);
    QXmlStreamReader lector(*limpio);
    while (!lector.atEnd()) {
        const auto t = lector.readNext();
        FUZZ_COMPROBAR(t != QXmlStreamReader::DTD && t != QXmlStreamReader::EntityReference &&
                       t != QXmlStreamReader::ProcessingInstruction && t != QXmlStreamReader::Comment);
        if (t != QXmlStreamReader::StartElement)
            continue;
        FUZZ_COMPROBAR(lector.namespaceUri() == QStringLiteral("http://www.w3.org/2000/svg"));
        FUZZ_COMPROBAR(lector.name() != QStringLiteral("script") &&
                       lector.name() != QStringLiteral("foreignObject"));
        for (const QXmlStreamAttribute& a : lector.attributes()) {
            FUZZ_COMPROBAR(!a.name().startsWith(QStringLiteral("on"), Qt::CaseInsensitive));
            const QString valor = compacto(a.value());
            FUZZ_COMPROBAR(!valor.contains(QStringLiteral("javascript:")));
            // Un enlace es un fragmento o una imagen incrustada: lo que lleve dentro es dato de esa imagen,
            // no una url() que se cargue.
            if (a.name() == QStringLiteral("href")) {
                FUZZ_COMPROBAR(valor.startsWith(QLatin1Char('#')) ||
                               valor.startsWith(QStringLiteral("data:image/")));
                continue;
            }
            for (qsizetype i = valor.indexOf(QStringLiteral("url(")); i >= 0;
                 i = valor.indexOf(QStringLiteral("url("), i + 4)) {
                const QString tras = valor.mid(i + 4);
                FUZZ_COMPROBAR(tras.startsWith(QLatin1Char('#')) ||
                               tras.startsWith(QStringLiteral("data:image/")));
            }
        }
    }
    FUZZ_COMPROBAR(!lector.hasError());
    return 0;
}
