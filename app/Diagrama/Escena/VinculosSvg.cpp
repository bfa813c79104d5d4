/*
 * Reads an SVG into a small tree, changes the elements linked to live values and writes the tree
 * back as text. `leer` is the single way in: when it refuses a document, `svgAdmisible` is false,
 * `partesDeSvg` gives an empty list and `aplicarVinculosSvg` returns its input unchanged. Links
 * find their element by id; `colorear`, `poner` and `ponerTexto` then edit nodes in place, and
 * `escribir` serialises the result. The tree is parsed anew on each call and nothing is kept
 * between calls.
 */
#include "VinculosSvg.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace VinculosSvgInterno {

// Árbol mínimo de un documento XML que conserva lo que se reescribe: elementos con sus atributos en
// orden, textos, CDATA, comentarios e instrucciones.
struct NodoXml
{
    enum class Tipo
    {
        elemento,
        texto,
        cdata,
        comentario,
        instruccion
    };
    Tipo tipo = Tipo::elemento;
    QString nombre;
    QList<std::pair<QString, QString>> atributos;
    QString texto;
    // Each child has its own heap allocation, so the raw pointers gathered by `leer` and
    // `elementos` still point at the same node when this vector grows.
    std::vector<std::unique_ptr<NodoXml>> hijos;

    // Name without its prefix: "svg:path" gives "path". It is needed because the reader runs with
    // namespace processing off and `nombre` keeps the prefix.
    QString local() const
    {
        const qsizetype dos = nombre.indexOf(u':');
        return dos < 0 ? nombre : nombre.mid(dos + 1);
    }
    // Points into `atributos`, or null if the name is absent. Appending an attribute can move the
    // list, so ask again after a `fijar`. The match is exact, case included.
    const QString* atributo(QStringView n) const
    {
        for (const auto& [clave, valor] : atributos)
            if (clave == n)
                return &valor;
        return nullptr;
    }
    // Overwrites in place, which keeps the attribute order and avoids a repeated attribute,
    // something XML does not allow.
    void fijar(const QString& n, const QString& v)
    {
        for (auto& [clave, valor] : atributos)
            if (clave == n) {
                valor = v;
                return;
            }
        atributos.append({n, v});
    }
};

struct DocumentoXml
{
    bool declaracion = false;
    QString version;
    // Either "yes" or empty; when empty, `escribir` leaves the standalone part out.
    QString independiente;
    // Comentarios e instrucciones antes y después de la raíz, y la raíz.
    std::vector<std::unique_ptr<NodoXml>> antes;
    std::unique_ptr<NodoXml> raiz;
    std::vector<std::unique_ptr<NodoXml>> despues;
};

// Un carácter que XML 1.0 no admite en un documento (controles salvo tabulador y saltos de línea, U+FFFE,
// U+FFFF, una mitad de un par suelta). Tras un DOCTYPE con subconjunto externo, QXmlStreamReader deja pasar
// una entidad sin declarar en un atributo tal cual, con lo que lleve su nombre: reescrito, no sería XML.
bool tieneNoXml(QStringView t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)
            return true;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= t.size() || !QChar::isLowSurrogate(t[i + 1].unicode()))
                return true;
            // Skips the low half of a complete pair; otherwise the next turn would take it for a
            // loose one.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return true;
        }
    }
    return false;
}

// Nada si no es XML bien formado o trae DTD, entidades, demasiados niveles o demasiado texto.
template <typename Texto> std::optional<DocumentoXml> leer(const Texto& texto)
{
    if (texto.size() > maximoBytesSvg)
        return std::nullopt;
    QXmlStreamReader r(texto);
    // Prefixed names and xmlns declarations come through as written, so `escribir` can put them
    // back without rebuilding any prefix.
    r.setNamespaceProcessing(false);
    DocumentoXml d;
    // Open elements from the root to the current one. It owns nothing: the nodes belong to
    // `d.raiz` and its descendants.
    std::vector<NodoXml*> pila;
    auto nuevo = [&](NodoXml::Tipo tipo) {
        auto n = std::make_unique<NodoXml>();
        n->tipo = tipo;
        return n;
    };
    // Places a node by reading position: inside the open element if there is one, otherwise after
    // the root if it has already been read, or before it.
    auto colocar = [&](std::unique_ptr<NodoXml> n) {
        if (!pila.empty())
            pila.back()->hijos.push_back(std::move(n));
        else if (d.raiz)
            d.despues.push_back(std::move(n));
        else
            d.antes.push_back(std::move(n));
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The version is empty when the document has no XML declaration, and then none is
            // written back.
            d.declaracion = !r.documentVersion().isEmpty();
            d.version = r.documentVersion().toString();
            if (r.isStandaloneDocument())
                d.independiente = u"yes"_s;
            break;
        case QXmlStreamReader::DTD:
            // Un DOCTYPE sin más (el público del SVG del W3C, el de los editores) se ignora y no se vuelve a
            // escribir; uno que declara entidades (externas o en cadena) se rechaza, y también uno con otro
            // subconjunto externo: lo que declare no se lee, y sus entidades quedarían sin resolver.
            if (!r.entityDeclarations().isEmpty() || !r.notationDeclarations().isEmpty())
                return std::nullopt;
            if (!r.dtdSystemId().isEmpty() && !r.dtdPublicId().startsWith(u"-//W3C//DTD SVG "_s))
                return std::nullopt;
            break;
        case QXmlStreamReader::EntityReference:
            // Predefined entities such as &amp; arrive as ordinary characters; what reaches this
            // case is a reference the reader could not resolve.
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            // Checked before the push, so with a limit of 3 a fourth nested element is refused.
            // This also bounds the recursion of `elementos`, `partes` and `escribir` over the
            // tree.
            if (static_cast<int>(pila.size()) >= profundidadMaximaSvg)
                return std::nullopt;
            auto n = nuevo(NodoXml::Tipo::elemento);
            n->nombre = r.qualifiedName().toString();
            // Sin procesar espacios de nombres, los xmlns llegan como atributos corrientes.
            for (const QXmlStreamAttribute& a : r.attributes()) {
                if (tieneNoXml(a.value()))
                    return std::nullopt;
                n->atributos.append({a.qualifiedName().toString(), a.value().toString()});
            }
            // Taken before the move, which leaves `n` empty; the node itself stays at the same
            // address.
            NodoXml* puntero = n.get();
            if (pila.empty()) {
                if (d.raiz)
                    return std::nullopt;
                d.raiz = std::move(n);
            } else {
                pila.back()->hijos.push_back(std::move(n));
            }
            pila.push_back(puntero);
            break;
        }
        case QXmlStreamReader::EndElement:
            pila.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text outside the root can only be white space, and it is dropped.
            if (!pila.empty()) {
                if (tieneNoXml(r.text()))
                    return std::nullopt;
                // CDATA keeps its own type because `escribir` must output it without escaping.
                auto n = nuevo(r.isCDATA() ? NodoXml::Tipo::cdata : NodoXml::Tipo::texto);
                n->texto = r.text().toString();
                colocar(std::move(n));
            }
            break;
        case QXmlStreamReader::Comment: {
            auto n = nuevo(NodoXml::Tipo::comentario);
            n->texto = r.text().toString();
            colocar(std::move(n));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            auto n = nuevo(NodoXml::Tipo::instruccion);
            n->nombre = r.processingInstructionTarget().toString();
            n->texto = r.processingInstructionData().toString();
            colocar(std::move(n));
            break;
        }
        default:
            break;
        }
    }
    // The reader also leaves the loop on an error, for instance a file cut short, so a partly
    // built tree is discarded here.
    if (r.hasError() || !d.raiz)
        return std::nullopt;
    return d;
}

// Escaping ">" as well keeps "]]>" from appearing in plain text, where XML forbids it. "a<b&c"
// becomes "a&lt;b&amp;c".
QString escaparTexto(const QString& t)
{
    QString s;
    s.reserve(t.size());
    for (const QChar c : t) {
        if (c == u'&')
            s += u"&amp;"_s;
        else if (c == u'<')
            s += u"&lt;"_s;
        else if (c == u'>')
            s += u"&gt;"_s;
        else
            s += c;
    }
    return s;
}

// Line breaks and tabs go out as character references, because an XML parser turns the literal
// ones in an attribute into spaces. Single quotes can stay: `escribir` always delimits values with
// double quotes.
QString escaparAtributo(const QString& t)
{
    QString s;
    s.reserve(t.size());
    for (const QChar c : t) {
        if (c == u'&')
            s += u"&amp;"_s;
        else if (c == u'<')
            s += u"&lt;"_s;
        else if (c == u'"')
            s += u"&quot;"_s;
        else if (c == u'\n')
            s += u"&#10;"_s;
        else if (c == u'\r')
            s += u"&#13;"_s;
        else if (c == u'\t')
            s += u"&#9;"_s;
        else
            s += c;
    }
    return s;
}

void escribir(const NodoXml& n, QString& s)
{
    switch (n.tipo) {
    case NodoXml::Tipo::texto:
        s += escaparTexto(n.texto);
        return;
    case NodoXml::Tipo::cdata:
        s += u"<![CDATA["_s + n.texto + u"]]>"_s;
        return;
    case NodoXml::Tipo::comentario:
        s += u"<!--"_s + n.texto + u"-->"_s;
        return;
    case NodoXml::Tipo::instruccion:
        s += u"<?"_s + n.nombre + (n.texto.isEmpty() ? QString() : u' ' + n.texto) + u"?>"_s;
        return;
    case NodoXml::Tipo::elemento:
        break;
    }
    s += u'<' + n.nombre;
    for (const auto& [clave, valor] : n.atributos)
        s += u' ' + clave + u"=\""_s + escaparAtributo(valor) + u'"';
    // An element without children is written in short form, so "<g></g>" comes back as "<g/>".
    if (n.hijos.empty()) {
        s += u"/>"_s;
        return;
    }
    s += u'>';
    for (const auto& h : n.hijos)
        escribir(*h, s);
    s += u"</"_s + n.nombre + u'>';
}

QString escribir(const DocumentoXml& d)
{
    QString s;
    // The encoding is not written: the result is a QString, and its bytes are only decided when
    // someone encodes it.
    if (d.declaracion) {
        s += u"<?xml version=\""_s + d.version + u'"';
        if (!d.independiente.isEmpty())
            s += u" standalone=\""_s + d.independiente + u'"';
        s += u"?>"_s;
    }
    for (const auto& n : d.antes)
        escribir(*n, s);
    escribir(*d.raiz, s);
    for (const auto& n : d.despues)
        escribir(*n, s);
    return s;
}

// Los elementos bajo `n` (él incluido) en orden del documento.
void elementos(NodoXml& n, std::vector<NodoXml*>& salida)
{
    if (n.tipo != NodoXml::Tipo::elemento)
        return;
    salida.push_back(&n);
    for (auto& h : n.hijos)
        elementos(*h, salida);
}

// Elements that define or describe instead of being drawn directly. The names are in lower case
// because `partes` lowers the local name before looking it up: "linearGradient" is found as
// "lineargradient".
const QSet<QString>& ocultos()
{
    static const QSet<QString> nombres{u"defs"_s,     u"lineargradient"_s, u"radialgradient"_s, u"stop"_s,
                                       u"clippath"_s, u"mask"_s,           u"filter"_s,         u"pattern"_s,
                                       u"marker"_s,   u"symbol"_s,         u"style"_s,          u"metadata"_s,
                                       u"namedview"_s};
    return nombres;
}

// Lists the elements with a non-empty id in document order. A name in `ocultos` cuts off its whole
// subtree, so a path inside "defs" is not offered. The root is walked but not listed itself.
void partes(const NodoXml& n, bool raiz, QList<ParteSvg>& salida)
{
    if (n.tipo != NodoXml::Tipo::elemento || ocultos().contains(n.local().toLower()))
        return;
    if (!raiz)
        if (const QString* id = n.atributo(u"id"); id && !id->isEmpty())
            salida.append({*id, n.local()});
    for (const auto& h : n.hijos)
        partes(*h, false, salida);
}

// Fija una propiedad de presentación de forma que gane al estilo en línea del elemento.
void poner(NodoXml& e, const QString& propiedad, const QString& valor)
{
    e.fijar(propiedad, valor);
    // Looked up after `fijar`, which may have moved the attribute list.
    const QString* estilo = e.atributo(u"style");
    if (!estilo || !estilo->contains(propiedad, Qt::CaseInsensitive))
        return;
    QStringList quedan;
    for (const QString& d : estilo->split(u';')) {
        if (d.trimmed().isEmpty())
            continue;
        // Compares the whole property name, because the quick test above also matches part of one:
        // for "fill", a "fill-opacity" declaration passes that test but is kept here.
        if (d.section(u':', 0, 0).trimmed().compare(propiedad, Qt::CaseInsensitive) == 0)
            continue;
        quedan << d;
    }
    // The inline style beats the attribute, so the value goes there too: setting fill to #ff0000
    // on "fill:none;stroke:red" leaves "stroke:red;fill:#ff0000".
    quedan << propiedad + u':' + valor;
    e.fijar(u"style"_s, quedan.join(u';'));
}

QString hexColor(QRgb c)
{
    // The mask removes the alpha, and the padding restores leading zeros: 0xFF00000A gives "a" and
    // then "#00000a".
    return u'#' + QString::number(c & 0xFFFFFFu, 16).rightJustified(6, u'0');
}

const QSet<QString>& coloreables()
{
    static const QSet<QString> nombres{u"path"_s,     u"rect"_s, u"circle"_s, u"ellipse"_s, u"polygon"_s,
                                       u"polyline"_s, u"line"_s, u"text"_s,   u"tspan"_s};
    return nombres;
}

// Si el elemento no lleva relleno: "none" (sin distinguir mayúsculas, con espacios alrededor y con
// !important) en la última declaración fill de su estilo en línea, que gana al atributo, o si no hay,
// en el atributo fill.
bool sinRelleno(const NodoXml& d)
{
    const auto esNinguno = [](QString v) {
        v = v.trimmed();
        // "!important" has 10 characters; " NONE !important" is reduced to "NONE", which counts as
        // none.
        if (v.endsWith(u"!important"_s, Qt::CaseInsensitive))
            v = v.chopped(10).trimmed();
        return v.compare(u"none"_s, Qt::CaseInsensitive) == 0;
    };
    if (const QString* estilo = d.atributo(u"style")) {
        // Tells "no fill declared" from "declared with a colour". Each declaration replaces the
        // previous one, so "fill:none;fill:red" ends as false and the attribute is not consulted.
        std::optional<bool> declarado;
        for (const QString& declaracion : estilo->split(u';')) {
            const qsizetype dos = declaracion.indexOf(u':');
            if (dos > 0 && declaracion.left(dos).trimmed().compare(u"fill"_s, Qt::CaseInsensitive) == 0)
                declarado = esNinguno(declaracion.mid(dos + 1));
        }
        if (declarado)
            return *declarado;
    }
    const QString* relleno = d.atributo(u"fill");
    return relleno && esNinguno(*relleno);
}

// Colours the element and the drawable shapes below it. The shapes need it too, since a colour of
// their own would beat the one inherited from a group.
void colorear(NodoXml& e, QRgb color)
{
    std::vector<NodoXml*> debajo;
    elementos(e, debajo);
    const QString hex = hexColor(color);
    for (NodoXml* d : debajo) {
        const QString nombre = d->local().toLower();
        // The linked element is always coloured, even a group, so that descendants without a
        // colour of their own inherit it.
        if (d != &e && !coloreables().contains(nombre))
            continue;
        // Lines, polylines and shapes without fill show only their outline, so the colour goes to
        // the stroke. Filling them would cover what was drawn hollow.
        const bool trazo = nombre == u"line" || nombre == u"polyline" || sinRelleno(*d);
        poner(*d, trazo ? u"stroke"_s : u"fill"_s, hex);
    }
}

// Writes into the last tspan in document order, or into the element itself if it has none. In a
// text with tspans "A" and "B", the value replaces "B" and "A" stays.
void ponerTexto(NodoXml& e, const QString& texto)
{
    std::vector<NodoXml*> debajo;
    elementos(e, debajo);
    NodoXml* destino = &e;
    for (NodoXml* d : debajo)
        if (d != &e && d->local() == u"tspan")
            destino = d;
    destino->hijos.clear();
    auto t = std::make_unique<NodoXml>();
    t->tipo = NodoXml::Tipo::texto;
    t->texto = texto;
    destino->hijos.push_back(std::move(t));
}

} // namespace VinculosSvgInterno

bool svgAdmisible(const QString& texto)
{
    return VinculosSvgInterno::leer(texto).has_value();
}

bool svgAdmisible(const QByteArray& bytes)
{
    return VinculosSvgInterno::leer(bytes).has_value();
}

QList<ParteSvg> partesDeSvg(const QString& texto)
{
    QList<ParteSvg> salida;
    if (const auto d = VinculosSvgInterno::leer(texto))
        VinculosSvgInterno::partes(*d->raiz, true, salida);
    return salida;
}

QString aplicarVinculosSvg(const QString& texto, const QList<VinculoSvg>& vinculos,
                           const FuncionTextoValor& textoValor, const FuncionValorSvg& valor)
{
    using namespace VinculosSvgInterno;
    if (vinculos.isEmpty())
        return texto;
    auto d = leer(texto);
    if (!d)
        return texto;
    std::vector<NodoXml*> todos;
    elementos(*d->raiz, todos);
    QHash<QString, NodoXml*> porId;
    for (NodoXml* e : todos)
        if (const QString* id = e->atributo(u"id"))
            porId.insert(*id, e);
    // Links are applied in list order on the same tree, so a later one overrides an earlier one: a
    // group's colour first and then that of one of its shapes leaves the shape with its own.
    for (const VinculoSvg& v : vinculos) {
        NodoXml* e = porId.value(v.idSvg());
        // A link whose id is no longer in the drawing, or that has no source, is skipped without
        // affecting the rest.
        if (!e || !v.fuente())
            continue;
        switch (v.modo()) {
        case ModoVinculoSvg::color:
        case ModoVinculoSvg::escala: {
            const std::optional<double> x = valor ? valor(*v.fuente()) : std::nullopt;
            const std::optional<QRgb> color = x ? v.colorPara(*x) : std::nullopt;
            // Without a reading, or without a colour for it, the element keeps the colours it had.
            if (color)
                colorear(*e, *color);
            break;
        }
        case ModoVinculoSvg::ocultar: {
            const std::optional<double> x = valor ? valor(*v.fuente()) : std::nullopt;
            if (!x)
                break;
            // One rule that holds is enough to hide the element. If none does, its display is left
            // alone, so it shows as the drawing defines it.
            for (const ReglaVinculoSvg& r : v.reglas())
                if (r.cumple(*x)) {
                    poner(*e, u"display"_s, u"none"_s);
                    break;
                }
            break;
        }
        case ModoVinculoSvg::valor: {
            const std::optional<QString> t =
                textoValor ? textoValor(*v.fuente(), v.decimales()) : std::nullopt;
            // A missing value is shown as a dash, so the sample text of the drawing is not
            // mistaken for a reading.
            ponerTexto(*e, t.value_or(u"—"_s));
            break;
        }
        }
    }
    return escribir(*d);
}
