// SVG con partes vinculadas a valores: las partes que se ofrecen, la reescritura (XML de entrada y de
// salida), el XML peligroso rechazado y la descarga por URL de un servidor local con su reintento.

#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"

#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/SvgVinculado.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringEncoder>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns a JSON literal into the binding that the tests hand to aplicarVinculosSvg. Malformed JSON
// makes parse throw, so a badly joined literal fails its test by exception and not by a wrong
// result.
VinculoSvg vinculo(const std::string& json)
{
    return VinculoSvg::desdeJson(nlohmann::ordered_json::parse(json));
}

// Valores por id de calculado ("calc:<id>").
FuncionValorSvg valores(QHash<QString, double> v)
{
    // The map is captured by value, so the function stays usable after the temporary map at the
    // call site is gone. An unknown key gives nullopt, not 0, and the tests rely on that
    // difference.
    return [v](const ReferenciaParametro& r) -> std::optional<double> {
        const auto i = v.constFind(r.clave());
        return i == v.cend() ? std::nullopt : std::optional<double>(*i);
    };
}

// Texts by the same "calc:<id>" key. A key that is missing gives nullopt, which is how the cases
// reach the path without text.
FuncionTextoValor textos(QHash<QString, QString> t)
{
    return [t](const ReferenciaParametro& r, std::optional<int> decimales) -> std::optional<QString> {
        const auto i = t.constFind(r.clave());
        if (i == t.cend())
            return std::nullopt;
        // The requested decimals are appended so the expected XML also proves they were passed on:
        // "21,5 °C" with one decimal becomes "21,5 °C/1", and with none given it would end in
        // "/-1".
        return *i + u'/' + QString::number(decimales.value_or(-1));
    };
}

// A JSON fragment without outer braces: the caller writes what goes before it, ending in a comma,
// and closes the object after it. The colour is ARGB in decimal: 4282622023 is 0xFF43A047, hence
// the #43a047 expected below. The rule holds for 7 and fails for 2, the two values the tests use.
const std::string verde = R"("reglas":[{"operador":"mayor","valor":5,"color":4282622023}])";

} // namespace

TEST(SvgVinculado, PartesOfrecidas)
{
    const QString svg =
        u"<svg id=\"raiz\" xmlns=\"http://www.w3.org/2000/svg\"><defs><linearGradient "
        "id=\"deg\"><stop id=\"s1\"/></linearGradient><path id=\"enDefs\"/></defs>"
        "<symbol id=\"sim\"><rect id=\"enSimbolo\"/></symbol>"
        "<g id=\"grupo\"><circle id=\"c\"/><text id=\"t\"><tspan id=\"ts\">1</tspan></text></g>"
        "<svg:rect xmlns:svg=\"http://www.w3.org/2000/svg\" id=\"pref\"/><path id=\"\"/></svg>"_s;
    // In document order, and with the local name of the tag, so svg:rect is offered as rect. The
    // root, what lies inside defs or symbol, and the element with an empty id are left out,
    // although most of them do carry an id.
    const QList<ParteSvg> esperadas{{u"grupo"_s, u"g"_s},
                                    {u"c"_s, u"circle"_s},
                                    {u"t"_s, u"text"_s},
                                    {u"ts"_s, u"tspan"_s},
                                    {u"pref"_s, u"rect"_s}};
    EXPECT_EQ(partesDeSvg(svg), esperadas);
    // Index 2 is the text element and index 0 the group, so these checks depend on the order fixed
    // above.
    EXPECT_TRUE(partesDeSvg(svg)[2].esTexto());
    EXPECT_FALSE(partesDeSvg(svg)[0].esTexto());
    // The g is never closed. XML that is not well formed gives an empty list, even though an id
    // had already been read before the error.
    EXPECT_TRUE(partesDeSvg(u"<svg><g id=\"a\"></svg>"_s).isEmpty());
}

TEST(SvgVinculado, ColorAlGrupoYASusFormasEnRellenoOTrazo)
{
    // One child for each way of choosing the property: path, circle and text take fill; line and
    // polyline take stroke; rect and ellipse have no fill, by attribute and by style, so they take
    // stroke; image is left alone. The rect outside the group must stay as it is.
    const QString svg =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- plano -->\n<svg "
        u"xmlns=\"http://www.w3.org/2000/svg\">"
        "<g id=\"bomba\"><path d=\"M0 0\"/><circle r=\"2\" fill=\"#ff0000\"/><text>x &amp; y</text>"
        "<line x2=\"3\"/><polyline points=\"0 0 1 1\"/><rect fill=\"none\"/>"
        "<ellipse style=\"fill:none;stroke:#000\"/><image href=\"a.png\"/></g><rect id=\"otra\"/></svg>"_s;
    const auto v = vinculo(R"({"idSvg":"bomba","fuente":{"calculadoId":"t"},"modo":"color",)" + verde + "}");
    // The colour goes on the children as well as on the group because a fill of their own, like
    // the circle's #ff0000, would win over the inherited one. The output loses the encoding of the
    // declaration and the line breaks outside the root, but keeps the comment and the &amp;
    // escape.
    EXPECT_EQ(aplicarVinculosSvg(svg, {v}, {}, valores({{u"calc:t"_s, 7}})),
              u"<?xml version=\"1.0\"?><!-- plano --><svg xmlns=\"http://www.w3.org/2000/svg\">"
              "<g id=\"bomba\" fill=\"#43a047\"><path d=\"M0 0\" fill=\"#43a047\"/>"
              "<circle r=\"2\" fill=\"#43a047\"/><text fill=\"#43a047\">x &amp; y</text>"
              "<line x2=\"3\" stroke=\"#43a047\"/><polyline points=\"0 0 1 1\" stroke=\"#43a047\"/>"
              "<rect fill=\"none\" stroke=\"#43a047\"/>"
              "<ellipse style=\"fill:none;stroke:#43a047\" stroke=\"#43a047\"/><image href=\"a.png\"/></g>"
              "<rect id=\"otra\"/></svg>"_s);
    // Sin valor, sin regla que se cumpla o sin consulta de valores: tal cual se escribió.
    const QString sinCambios = aplicarVinculosSvg(svg, {v}, {}, valores({{u"calc:t"_s, 2}}));
    // 2 is not greater than 5, so no rule is met. This looks just for the absence of the colour
    // and does not require the text to come back identical.
    EXPECT_FALSE(sinCambios.contains(u"43a047"_s));
    EXPECT_FALSE(aplicarVinculosSvg(svg, {v}, {}, {}).contains(u"43a047"_s));
    // With no bindings the text comes back character for character, encoding and line breaks
    // included, so here the comparison can be exact.
    EXPECT_EQ(aplicarVinculosSvg(svg, {}, {}, valores({{u"calc:t"_s, 7}})), svg);
}

// "Sin relleno" se decide como CSS: espacios, mayúsculas e !important dan igual, y el estilo en línea
// gana al atributo.
TEST(SvgVinculado, SinRellenoComoLoEntiendeCss)
{
    const auto v = vinculo(R"({"idSvg":"f","fuente":{"calculadoId":"t"},"modo":"color",)" + verde + "}");
    // Each case gives the attributes of the rect and the attribute that must receive the colour:
    // stroke when CSS would see no fill, fill otherwise. In "fill:none;fill:#fff" the last
    // declaration wins, and "stroke-fill" must not be taken for fill by matching the end of its
    // name.
    const struct
    {
        const char* atributos;
        const char* propiedad;
    } casos[] = {
        {"fill=\"none\"", "stroke"},
        {"fill=\" NONE \"", "stroke"},
        {"style=\"fill: none\"", "stroke"},
        {"style=\"stroke:#000; FILL : None !important\"", "stroke"},
        {"fill=\"none\" style=\"fill:#fff\"", "fill"},
        {"style=\"fill:none;fill:#fff\"", "fill"},
        {"style=\"stroke-fill:none\"", "fill"},
        {"fill=\"#fff\"", "fill"},
    };
    for (const auto& c : casos) {
        const QString svg = u"<svg><rect id=\"f\" "_s + QString::fromUtf8(c.atributos) + u"/></svg>"_s;
        const QString hecho = aplicarVinculosSvg(svg, {v}, {}, valores({{u"calc:t"_s, 7}}));
        // The quotes in the searched text make it match the attribute form; a colour written just
        // inside style, as in fill:#43a047, would not count.
        EXPECT_TRUE(hecho.contains(QString::fromUtf8(c.propiedad) + u"=\"#43a047\""_s))
            << c.atributos << " -> " << hecho.toStdString();
    }
}

TEST(SvgVinculado, ReescriturasXmlDeEntradaYSalida)
{
    // The value is 7 throughout, and "nada" has neither value nor text. For hiding, one met rule
    // is enough: 7 fails "menor 1" but passes "mayor 5". A missing value must not be read as 0, or
    // "menor 100" would hide the part. Where style already sets the property, both style and
    // attribute are written, since style wins over the attribute. The line break in data-x must go
    // out as &#10;, because a raw one would be read back as a space.
    const struct
    {
        const char* caso;
        QString svg;
        std::string vinculo;
        QString esperado;
    } casos[] = {
        {"el estilo en línea pierde la propiedad y la lleva al final",
         u"<svg><rect id=\"r\" style=\"fill:#ff0000;stroke:#000\"/></svg>"_s,
         R"({"idSvg":"r","fuente":{"calculadoId":"t"},"reglas":[{"operador":"igual","valor":7,"color":4278255360}]})",
         u"<svg><rect id=\"r\" style=\"stroke:#000;fill:#00ff00\" fill=\"#00ff00\"/></svg>"_s},
        {"el segundo tspan recibe el texto",
         u"<svg><text id=\"t\"><tspan>Temp</tspan><tspan>0</tspan></text></svg>"_s,
         R"({"idSvg":"t","fuente":{"calculadoId":"t"},"modo":"valor","decimales":1})",
         u"<svg><text id=\"t\"><tspan>Temp</tspan><tspan>21,5 °C/1</tspan></text></svg>"_s},
        {"sin texto, una raya", u"<svg><text id=\"t\">viejo<b/></text></svg>"_s,
         R"({"idSvg":"t","fuente":{"calculadoId":"nada"},"modo":"valor"})",
         u"<svg><text id=\"t\">—</text></svg>"_s},
        {"ocultar con una regla cumplida", u"<svg><g id=\"g\" style=\"display:inline\"/></svg>"_s,
         R"({"idSvg":"g","fuente":{"calculadoId":"t"},"modo":"ocultar","reglas":[{"operador":"menor","valor":1},{"operador":"mayor","valor":5}]})",
         u"<svg><g id=\"g\" style=\"display:none\" display=\"none\"/></svg>"_s},
        {"ocultar sin regla cumplida", u"<svg><g id=\"g\"/></svg>"_s,
         R"({"idSvg":"g","fuente":{"calculadoId":"t"},"modo":"ocultar","reglas":[{"operador":"menor","valor":1}]})",
         u"<svg><g id=\"g\"/></svg>"_s},
        {"ocultar sin valor", u"<svg><g id=\"g\"/></svg>"_s,
         R"({"idSvg":"g","fuente":{"calculadoId":"nada"},"modo":"ocultar","reglas":[{"operador":"menor","valor":100}]})",
         u"<svg><g id=\"g\"/></svg>"_s},
        {"dos con el mismo id: el último", u"<svg><rect id=\"d\"/><circle id=\"d\"/></svg>"_s,
         R"({"idSvg":"d","fuente":{"calculadoId":"t"},)" + verde + "}",
         u"<svg><rect id=\"d\"/><circle id=\"d\" fill=\"#43a047\"/></svg>"_s},
        {"id que no existe", u"<svg><rect id=\"a\"/></svg>"_s,
         R"({"idSvg":"b","fuente":{"calculadoId":"t"},)" + verde + "}", u"<svg><rect id=\"a\"/></svg>"_s},
        {"escapes, CDATA y atributos con comillas y saltos",
         u"<svg><style><![CDATA[a>b{}]]></style><text id=\"t\" data-x=\"a&quot;b&#10;c\">&lt;&gt;</text></svg>"_s,
         R"({"idSvg":"t","fuente":{"calculadoId":"t"},)" + verde + "}",
         u"<svg><style><![CDATA[a>b{}]]></style><text id=\"t\" data-x=\"a&quot;b&#10;c\" "
         "fill=\"#43a047\">&lt;&gt;</text></svg>"_s},
        {"no es XML: tal cual", u"<svg><rect id=\"a\"></svg>"_s,
         R"({"idSvg":"a","fuente":{"calculadoId":"t"},)" + verde + "}", u"<svg><rect id=\"a\"></svg>"_s},
    };
    // Shared by the whole table, so a new case that needs a missing value has to use an id other
    // than "t".
    const auto v = valores({{u"calc:t"_s, 7}});
    const auto t = textos({{u"calc:t"_s, u"21,5 °C"_s}});
    for (const auto& c : casos)
        EXPECT_EQ(aplicarVinculosSvg(c.svg, {vinculo(c.vinculo)}, t, v).toStdString(),
                  c.esperado.toStdString())
            << c.caso;
}

TEST(SvgVinculado, DtdYEntidadesSeRechazan)
{
    const QString externa =
        u"<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<svg><text id=\"t\">&x;</text></svg>"_s;
    // Nested entities, ten references per level: lol1 expands to 10 copies of "lol", lol2 to 100,
    // and lol9 to 10^9, about 3 GB of characters from a short document. It has to be refused
    // without being expanded.
    QString risas = u"<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"_s;
    for (int i = 1; i <= 9; ++i) {
        // The first level refers to the base entity lol, which has no number; from the second on,
        // each refers to the one before.
        const QString anterior = i == 1 ? u"lol"_s : u"lol"_s + QString::number(i - 1);
        risas += u"<!ENTITY lol"_s + QString::number(i) + u" \""_s +
                 QString(u'&' + anterior + u';').repeated(10) + u"\">"_s;
    }
    risas += u"]><svg><text id=\"t\">&lol9;</text></svg>"_s;
    const QString sinDeclarar = u"<svg><text id=\"t\">&nada;</text></svg>"_s;
    // Well-formed XML whose one problem is nesting beyond profundidadMaximaSvg. The innermost g
    // has an id so that partesDeSvg would have something to list if the depth were let through.
    const QString profundo = u"<svg>"_s + u"<g>"_s.repeated(profundidadMaximaSvg + 1) + u"<g id=\"x\"/>"_s +
                             u"</g>"_s.repeated(profundidadMaximaSvg + 1) + u"</svg>"_s;
    // Un subconjunto externo que no es el del SVG del W3C: lo que declara no se sabe.
    const QString sistema = u"<!DOCTYPE svg SYSTEM \"x.dtd\"><svg><text id=\"t\">1</text></svg>"_s;
    // Tras un subconjunto externo, Qt deja en el atributo una entidad sin declarar con un control en su
    // nombre; reescrita tal cual, ya no era XML y el dibujo no se pintaba.
    const QString controlEnAtributo = u"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                                      u"\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">"
                                      "<svg><text id=\"t\" class=\"&a\u0001;\">1</text></svg>"_s;
    const auto v = vinculo(R"({"idSvg":"t","fuente":{"calculadoId":"t"},)" + verde + "}");
    // The three functions must agree on a refused text: not admissible, no parts offered, and
    // returned unchanged even though the value 7 meets the rule.
    for (const QString& svg : {externa, risas, sinDeclarar, profundo, sistema, controlEnAtributo}) {
        EXPECT_FALSE(svgAdmisible(svg));
        EXPECT_TRUE(partesDeSvg(svg).isEmpty());
        EXPECT_EQ(aplicarVinculosSvg(svg, {v}, {}, valores({{u"calc:t"_s, 7}})), svg);
    }
    // Ordinary nesting, 50 groups under the root, has to stay within the limit; lowering
    // profundidadMaximaSvg too far breaks this.
    EXPECT_TRUE(svgAdmisible(u"<svg>"_s + u"<g>"_s.repeated(50) + u"</g>"_s.repeated(50) + u"</svg>"_s));
    // El DOCTYPE público de los editores no declara nada: se admite y no se vuelve a escribir.
    const QString editor =
        u"<?xml version=\"1.0\"?><!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg><text id=\"t\">1</text></svg>"_s;
    EXPECT_TRUE(svgAdmisible(editor));
    // The overload for bytes has to reach the same verdict as the one for text, both when
    // admitting and when refusing.
    EXPECT_TRUE(svgAdmisible(editor.toUtf8()));
    EXPECT_FALSE(svgAdmisible(externa.toUtf8()));
    EXPECT_EQ(aplicarVinculosSvg(editor, {v}, {}, valores({{u"calc:t"_s, 7}})),
              u"<?xml version=\"1.0\"?><svg><text id=\"t\" fill=\"#43a047\">1</text></svg>"_s);
}

// The downloaded texts are kept in a store that outlives a test, so it is emptied before and after
// each one; otherwise a remembered text or failure would change the request counts of the next.
// The emptying in TearDown happens while the clock and the server still exist.
class DescargaSvg : public testing::Test
{
protected:
    void SetUp() override { olvidarTextosSvg(); }
    void TearDown() override { olvidarTextosSvg(); }

    RelojFalso _reloj;
    ServidorFijoPrueba _servidor;
};

TEST_F(DescargaSvg, DoscientosCuatrocientosCuatroYReintentoTrasLaPausa)
{
    const QString bueno = _servidor.url().toString() + u"/bueno.svg"_s;
    _servidor.responder(200, "<svg xmlns=\"http://www.w3.org/2000/svg\"><text id=\"t\">\xc2\xba</text></svg>",
                        "image/svg+xml");
    // Dos a la vez: una sola descarga.
    auto a = textoSvg(bueno);
    // Started before waiting for the first, so it meets a download in progress and not a stored
    // text. The count of one request below depends on this order.
    auto b = textoSvg(bueno);
    const auto ta = esperar(std::move(a));
    const auto tb = esperar(std::move(b));
    // Fatal on purpose: the next lines dereference ta, which is undefined if it is empty.
    ASSERT_TRUE(ta);
    EXPECT_EQ(*ta, tb.value_or(QString()));
    // Sin charset en la respuesta, el XML (sin declaración) es UTF-8.
    EXPECT_TRUE(ta->contains(u"º"_s));
    EXPECT_EQ(_servidor.recibidas().size(), 1);
    EXPECT_EQ(esperar(textoSvg(bueno)), ta);
    // Leerlo de lo guardado no lo gasta.
    EXPECT_EQ(esperar(textoSvg(bueno)), ta);
    EXPECT_EQ(_servidor.recibidas().size(), 1);

    const QString falta = _servidor.url().toString() + u"/falta.svg"_s;
    _servidor.responder(404, "no", "text/plain");
    EXPECT_FALSE(esperar(textoSvg(falta)));
    // Two levels of optional: the outer one says whether there is anything stored, the inner one
    // whether there is text. Full outside and empty inside is a remembered failure, distinct from
    // a URL never requested.
    EXPECT_EQ(textoSvgGuardado(falta), std::optional<std::optional<QString>>(std::optional<QString>()));
    // El fichero aparece: antes de la pausa sigue sin pedirse; pasada, la siguiente vista lo trae.
    _servidor.responder(200, "<svg><rect id=\"r\"/></svg>", "image/svg+xml; charset=ISO-8859-1");
    // One millisecond short of the pause the failure still stands. The server would already answer
    // 200, so the empty result and the count, still 2 (one for bueno, one for falta), show that it
    // was not asked.
    _reloj.avanzar(std::chrono::milliseconds(reintentoSvgMs - 1));
    EXPECT_FALSE(esperar(textoSvg(falta)));
    EXPECT_EQ(_servidor.recibidas().size(), 2);
    // This completes exactly reintentoSvgMs, so the limit is inclusive: at that instant the
    // failure no longer counts as stored, and the next request becomes the third.
    _reloj.avanzar(std::chrono::milliseconds(1));
    EXPECT_FALSE(textoSvgGuardado(falta));
    EXPECT_EQ(esperar(textoSvg(falta)), std::optional<QString>(u"<svg><rect id=\"r\"/></svg>"_s));
    EXPECT_EQ(_servidor.recibidas().size(), 3);
}

TEST_F(DescargaSvg, ConDtdOMasGrandeQueElLimiteNoHayTexto)
{
    const QString dtd = _servidor.url().toString() + u"/dtd.svg"_s;
    _servidor.responder(200, "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg>&a;</svg>", "image/svg+xml");
    EXPECT_FALSE(esperar(textoSvg(dtd)));
    const QString grande = _servidor.url().toString() + u"/grande.svg"_s;
    // The spaces alone fill the limit and the two tags add 11 bytes, so the body exceeds it while
    // being valid XML: size is the one reason for refusing it.
    _servidor.responder(200, "<svg>" + QByteArray(maximoBytesSvg, ' ') + "</svg>", "image/svg+xml");
    EXPECT_FALSE(esperar(textoSvg(grande)));
}

TEST_F(DescargaSvg, LaLatinUnoDeclaradaSeRespeta)
{
    const QString url = _servidor.url().toString() + u"/latin.svg"_s;
    // The lone byte 0xBA is º in Latin-1 but not valid UTF-8, so the expected text comes out only
    // if the declared charset is used.
    _servidor.responder(200, "<svg><text id=\"t\">\xba</text></svg>", "image/svg+xml; charset=ISO-8859-1");
    EXPECT_EQ(esperar(textoSvg(url)), std::optional<QString>(u"<svg><text id=\"t\">º</text></svg>"_s));
}

// La marca de orden de bytes manda sobre el charset de la respuesta y sobre el XML; sin ella y sin charset,
// un "<" en UTF-16 (o una declaración) dice cómo está escrito: un SVG guardado en UTF-16 sin declaración es
// XML válido y se lee como tal.
TEST_F(DescargaSvg, LaMarcaDeOrdenDeBytesYLaFormaDelXmlMandan)
{
    const QString svg = u"<svg><text id=\"t\">Cámara ºC</text></svg>"_s;
    // Converting to QByteArray inside the lambda forces the encoding while the encoder and the
    // text are alive, since encode returns a deferred result. Without WriteBom no mark is written,
    // and the little-endian text starts with the bytes 3C 00, the "<" that reveals the encoding.
    const auto utf16 = [](const QString& t, QStringConverter::Encoding e, bool conMarca) {
        QStringEncoder codificador(e, conMarca ? QStringConverter::Flag::WriteBom
                                               : QStringConverter::Flag::Default);
        return QByteArray(codificador.encode(t));
    };
    // The last two bodies contradict their charset on purpose: if it prevailed, the á in UTF-8 (C3
    // A1) would be read as two characters. The expected text has no mark, so it must also be
    // removed when decoding.
    const struct
    {
        QByteArray cuerpo;
        QByteArray tipo;
    } casos[] = {
        {utf16(svg, QStringConverter::Utf16LE, true), "image/svg+xml"},
        {utf16(svg, QStringConverter::Utf16BE, true), "image/svg+xml"},
        {utf16(svg, QStringConverter::Utf16LE, false), "image/svg+xml"},
        {utf16(svg, QStringConverter::Utf16BE, true), "image/svg+xml; charset=ISO-8859-1"},
        {"\xef\xbb\xbf" + svg.toUtf8(), "image/svg+xml; charset=ISO-8859-1"},
    };
    int n = 0;
    for (const auto& c : casos) {
        // A different URL per case; with a repeated one, the stored text of the first would answer
        // for the others and their bodies would never be decoded. As n is increased here, a
        // failure message shows 1 for marca0.
        const QString url = _servidor.url().toString() + u"/marca%1.svg"_s.arg(n++);
        _servidor.responder(200, c.cuerpo, c.tipo);
        EXPECT_EQ(esperar(textoSvg(url)), std::optional<QString>(svg)) << n;
    }
}

TEST_F(DescargaSvg, LaVistaDibujaElSvgConLosValoresDeAhora)
{
    const QString url = _servidor.url().toString() + u"/bomba.svg"_s;
    _servidor.responder(
        200,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect id=\"r\" width=\"10\" "
        "height=\"10\" fill=\"#ff0000\"/></svg>",
        "image/svg+xml");
    double valor = 7;
    ContextoDiagrama contexto;
    // Captures the variable by reference so that the test can change the value after the node is
    // built. That is why valor is declared before the context and the nodes and must outlive them.
    contexto.valor = [&valor](const ReferenciaParametro&) -> std::optional<double> { return valor; };
    const auto v = vinculo(R"({"idSvg":"r","fuente":{"calculadoId":"t"},)" + verde + "}");
    // The 10x10 viewBox fills the 40x40 image at scale 4, so the centre pixel falls inside the
    // rect and far from its edges, where smoothing could mix the colour.
    auto pintar = [](SvgVinculado& nodo) {
        QImage imagen(40, 40, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        ContextoPintura c;
        nodo.pintar(p, c);
        p.end();
        return imagen.pixelColor(20, 20);
    };
    SvgVinculado nodo(QRectF(0, 0, 40, 40), url, {v}, AjusteImagen::contener, nullptr, contexto);
    EXPECT_TRUE(nodo.pendienteDescarga());
    // Fatal if the download does not finish, because the colours below mean nothing without the
    // text.
    ASSERT_TRUE(esperarQue([&] { return !nodo.pendienteDescarga(); }));
    EXPECT_EQ(pintar(nodo), QColor::fromRgb(0x43, 0xa0, 0x47));
    valor = 2;
    // Going from 7 to 2 no rule is met any more, so actualizar reports a change and the red of the
    // file returns. That requires rewriting from the downloaded text and not from the one already
    // coloured.
    EXPECT_TRUE(nodo.actualizar(contexto, 0));
    EXPECT_EQ(pintar(nodo), QColor::fromRgb(0xff, 0, 0));
    // Otra vista de la misma URL la tiene ya, sin volver a pedirla.
    SvgVinculado otra(QRectF(0, 0, 40, 40), url, {v}, AjusteImagen::contener, nullptr, contexto);
    // Checked right after construction, without waiting: the stored text has to be taken in the
    // constructor itself.
    EXPECT_FALSE(otra.pendienteDescarga());
    EXPECT_EQ(_servidor.recibidas().size(), 1);
    EXPECT_FALSE(otra.fallido());
}
