#include "SaneadoSvg.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SaneadoSvgInterno {

const QString nsSvg = u"http://www.w3.org/2000/svg"_s;
const QString nsXlink = u"http://www.w3.org/1999/xlink"_s;

// Los elementos de SVG 1.1 y 2 que dibujan, agrupan, definen o animan, sin los que ejecutan o incrustan.
const QSet<QString>& elementosAdmitidos()
{
    static const QSet<QString> s{
        u"svg"_s,
        u"g"_s,
        u"defs"_s,
        u"symbol"_s,
        u"use"_s,
        u"path"_s,
        u"rect"_s,
        u"circle"_s,
        u"ellipse"_s,
        u"line"_s,
        u"polyline"_s,
        u"polygon"_s,
        u"text"_s,
        u"tspan"_s,
        u"textPath"_s,
        u"title"_s,
        u"desc"_s,
        u"linearGradient"_s,
        u"radialGradient"_s,
        u"stop"_s,
        u"clipPath"_s,
        u"mask"_s,
        u"pattern"_s,
        u"marker"_s,
        u"image"_s,
        u"style"_s,
        u"switch"_s,
        u"view"_s,
        u"a"_s,
        u"filter"_s,
        u"feBlend"_s,
        u"feColorMatrix"_s,
        u"feComponentTransfer"_s,
        u"feComposite"_s,
        u"feConvolveMatrix"_s,
        u"feDiffuseLighting"_s,
        u"feDisplacementMap"_s,
        u"feDistantLight"_s,
        u"feDropShadow"_s,
        u"feFlood"_s,
        u"feFuncA"_s,
        u"feFuncB"_s,
        u"feFuncG"_s,
        u"feFuncR"_s,
        u"feGaussianBlur"_s,
        u"feImage"_s,
        u"feMerge"_s,
        u"feMergeNode"_s,
        u"feMorphology"_s,
        u"feOffset"_s,
        u"fePointLight"_s,
        u"feSpecularLighting"_s,
        u"feSpotLight"_s,
        u"feTile"_s,
        u"feTurbulence"_s,
        u"animate"_s,
        u"animateMotion"_s,
        u"animateTransform"_s,
        u"set"_s,
        u"mpath"_s,
    };
    return s;
}

bool esAnimacion(const QString& nombre)
{
    return nombre == u"animate"_s || nombre == u"animateMotion"_s || nombre == u"animateTransform"_s ||
           nombre == u"set"_s;
}

// El texto sin espacios ni caracteres de control y en minúsculas: como lo ve un navegador al decidir el
// esquema de una URL ("java\tscript:" es "javascript:").
QString compacto(const QString& valor)
{
    QString r;
    r.reserve(valor.size());
    for (const QChar c : valor)
        if (c.unicode() > 0x20 && c.unicode() != 0x7F)
            r.append(c.toLower());
    return r;
}

// Una referencia que no sale del dibujo: un fragmento local o una imagen incrustada.
bool referenciaLocal(const QString& destino)
{
    const QString c = compacto(destino);
    return c.startsWith(u'#') || c.startsWith(u"data:image/"_s);
}

// Un valor con un esquema que ejecuta o que se sale: se quita el atributo entero.
bool valorPeligroso(const QString& valor)
{
    const QString c = compacto(valor);
    return c.contains(u"javascript:"_s) || c.contains(u"vbscript:"_s) || c.contains(u"data:text"_s) ||
           c.contains(u"data:application"_s);
}

// Las url(...) de un texto CSS o de un atributo de presentación: cada una que no sea local pasa a "none".
// Con escapes de CSS o "@import" no se intenta entender el texto: nada.
std::optional<QString> limpiarCss(const QString& css)
{
    if (css.contains(u'\\'))
        return std::nullopt;
    const QString c = compacto(css);
    if (c.contains(u"@import"_s) || c.contains(u"expression("_s) || c.contains(u"javascript:"_s) ||
        c.contains(u"behavior:"_s) || c.contains(u"-moz-binding"_s))
        return std::nullopt;
    static const QRegularExpression url(uR"(url\s*\(\s*(['"]?)([^'")]*)\1\s*\))"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    QString r;
    qsizetype desde = 0;
    auto it = url.globalMatch(css);
    while (it.hasNext()) {
        const auto m = it.next();
        r += css.mid(desde, m.capturedStart() - desde);
        // Sin comillas, como lo escriben los editores de dibujos y lo lee el pintor de SVG de Qt.
        const QString destino = m.captured(2).trimmed();
        const bool sinEspacios =
            std::none_of(destino.begin(), destino.end(), [](QChar c) { return c.unicode() <= 0x20; });
        if (sinEspacios && referenciaLocal(destino) && !valorPeligroso(destino))
            r += u"url("_s + destino + u')';
        else
            r += u"none"_s;
        desde = m.capturedEnd();
    }
    r += css.mid(desde);
    // Una "url(" que la expresión no reconoció (sin cerrar, comillas mezcladas) no pasa.
    const QString resto = compacto(r);
    qsizetype i = 0;
    while ((i = resto.indexOf(u"url("_s, i)) >= 0) {
        const QString tras = resto.mid(i + 4);
        if (!tras.startsWith(u'#') && !tras.startsWith(u"data:image/"_s))
            return std::nullopt;
        i += 4;
    }
    return r;
}

struct Saneador
{
    QByteArray salida;
    QXmlStreamReader lector;
    QXmlStreamWriter escritor{&salida};
    bool raizVista = false;
    bool fallo = false;

    // Salta el elemento actual con todo lo que lleva dentro.
    void saltar()
    {
        int nivel = 1;
        while (nivel > 0 && !lector.atEnd()) {
            const auto t = lector.readNext();
            if (t == QXmlStreamReader::StartElement)
                ++nivel;
            else if (t == QXmlStreamReader::EndElement)
                --nivel;
        }
    }

    void escribirAtributos()
    {
        for (const QXmlStreamAttribute& a : lector.attributes()) {
            const QString ns = a.namespaceUri().toString();
            const QString nombre = a.name().toString();
            const QString valor = a.value().toString();
            if (!ns.isEmpty() && ns != nsXlink)
                continue;
            if (ns.isEmpty() && a.qualifiedName().contains(u':'))
                continue;
            if (nombre.startsWith(u"on"_s, Qt::CaseInsensitive))
                continue;
            if (valorPeligroso(valor))
                continue;
            if (nombre == u"href"_s && (ns.isEmpty() || ns == nsXlink)) {
                if (!referenciaLocal(valor))
                    continue;
            } else if (nombre == u"style"_s && ns.isEmpty()) {
                const auto limpio = limpiarCss(valor);
                if (!limpio)
                    continue;
                escritor.writeAttribute(nombre, *limpio);
                continue;
            } else if (compacto(valor).contains(u"url("_s)) {
                const auto limpio = limpiarCss(valor);
                if (!limpio)
                    continue;
                escribir(ns, nombre, *limpio);
                continue;
            }
            escribir(ns, nombre, valor);
        }
    }

    void escribir(const QString& ns, const QString& nombre, const QString& valor)
    {
        if (ns.isEmpty())
            escritor.writeAttribute(nombre, valor);
        else
            escritor.writeAttribute(ns, nombre, valor);
    }

    // Lo que sin su referencia no dibuja nada (y el pintor de Qt avisa de ello).
    static bool necesitaReferencia(const QString& nombre)
    {
        return nombre == u"use"_s || nombre == u"image"_s || nombre == u"feImage"_s || nombre == u"mpath"_s ||
               nombre == u"textPath"_s;
    }

    bool referenciaAdmitida() const
    {
        for (const QXmlStreamAttribute& a : lector.attributes())
            if (a.name() == u"href"_s && (a.namespaceUri().isEmpty() || a.namespaceUri() == nsXlink) &&
                referenciaLocal(a.value().toString()) && !valorPeligroso(a.value().toString()))
                return true;
        return false;
    }

    // Una animación que cambia un enlace o un manejador de eventos puede meter un "javascript:" después.
    bool animacionPeligrosa() const
    {
        const QString destino = lector.attributes().value(u"attributeName"_s).toString().trimmed();
        const QString sinPrefijo = destino.mid(destino.indexOf(u':') + 1);
        return sinPrefijo.compare(u"href"_s, Qt::CaseInsensitive) == 0 ||
               sinPrefijo.startsWith(u"on"_s, Qt::CaseInsensitive) ||
               sinPrefijo.compare(u"style"_s, Qt::CaseInsensitive) == 0;
    }

    void elemento()
    {
        const QString ns = lector.namespaceUri().toString();
        const QString nombre = lector.name().toString();
        const bool svg = ns == nsSvg || (ns.isEmpty() && !lector.qualifiedName().contains(u':'));
        if (!raizVista) {
            raizVista = true;
            if (!svg || nombre != u"svg"_s) {
                fallo = true;
                return;
            }
            escritor.writeDefaultNamespace(nsSvg);
            escritor.writeNamespace(nsXlink, u"xlink"_s);
            escritor.writeStartElement(nsSvg, nombre);
            escribirAtributos();
            return;
        }
        if (!svg || !elementosAdmitidos().contains(nombre) || (esAnimacion(nombre) && animacionPeligrosa()) ||
            (necesitaReferencia(nombre) && !referenciaAdmitida())) {
            saltar();
            return;
        }
        if (nombre == u"style"_s) {
            // Su texto entero, como CSS; si no se entiende, fuera el elemento.
            const QString css = lector.readElementText(QXmlStreamReader::SkipChildElements);
            if (lector.hasError())
                return;
            const auto limpio = limpiarCss(css);
            if (!limpio)
                return;
            escritor.writeStartElement(nsSvg, nombre);
            escribirAtributos();
            escritor.writeCharacters(*limpio);
            escritor.writeEndElement();
            return;
        }
        escritor.writeStartElement(nsSvg, nombre);
        escribirAtributos();
    }

    std::optional<QByteArray> sanear(const QByteArray& svg)
    {
        lector.addData(svg);
        // Las entidades externas nunca se leen; las internas se rechazan al ver su declaración.
        lector.setEntityExpansionLimit(0);
        escritor.writeStartDocument();
        while (!lector.atEnd() && !fallo) {
            switch (lector.readNext()) {
            case QXmlStreamReader::DTD:
                if (!lector.entityDeclarations().isEmpty() || lector.text().contains(u"ENTITY"_s))
                    fallo = true;
                break;
            case QXmlStreamReader::EntityReference:
                fallo = true;
                break;
            case QXmlStreamReader::StartElement:
                elemento();
                break;
            case QXmlStreamReader::EndElement:
                escritor.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (raizVista)
                    escritor.writeCharacters(lector.text().toString());
                break;
            default:
                // Comentarios, instrucciones de proceso y la declaración: fuera.
                break;
            }
        }
        if (fallo || lector.hasError() || !raizVista)
            return std::nullopt;
        escritor.writeEndDocument();
        return salida;
    }
};

} // namespace SaneadoSvgInterno

std::optional<QByteArray> sanearSvg(const QByteArray& svg)
{
    SaneadoSvgInterno::Saneador s;
    return s.sanear(svg);
}
