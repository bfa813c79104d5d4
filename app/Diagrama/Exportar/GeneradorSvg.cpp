/*
 * Turns one diagram screen into a standalone SVG text. generar writes the background and then each
 * element in document order, appending the visible markup to _cuerpo and the gradients, clips and
 * shared icon drawings to _defs. A table with one row per element type decides whether an element
 * becomes vector markup; the rest, and vector attempts that yield nothing, become a PNG captured
 * from the scene. PNGs are encoded on other threads while a marker holds their place in _cuerpo,
 * so _resolverPngs has to run before the text is assembled. Text pieces note the fonts they use,
 * which is why _cssFuentes comes after all the elements. Downloads go through a cache shared by
 * all generators.
 */
#include "GeneradorSvg.h"

#include "CodificadorPng.h"
#include "FuentesExportar.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/TipoMedio.h"
#include "Diagrama/Escena/AplicarEstados.h"
#include "Diagrama/Escena/DisposicionTexto.h"
#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Diagrama/Escena/FormaDiagrama.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Diagrama/Iconos/SvgAnimado.h"
#include "Diagrama/Iconos/VarianteAsignada.h"
#include "Diagrama/Relleno/Relleno.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QDir>
#include <QFile>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>
#include <QXmlStreamReader>
#include <QtConcurrentRun>
#include <QtMath>

#include <QCoroFuture>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSvg, "SVG")

namespace GeneradorSvgInterno {

// La sombra de una caja, como en el visor: negro al 22 %, 0.6 × su tamaño más abajo, desenfocada con una
// desviación igual a su tamaño.
constexpr double opacidadSombraCaja = 0.22;
// Fully opaque on purpose: the blur works on solid black and opacidadSombraCaja is applied once,
// when the blurred layer is drawn.
constexpr QRgb negroSombra = 0xFF000000;
// Longest side, in pixels, that a captured picture may have; it caps the export scale in _captura
// and _contenedorEnMovimiento.
constexpr int ladoMaximo = 4096;
// Text in this family is not embedded: _texto lists it in _sinIncrustar and writes substitute
// families after it.
const QString familiaConLicencia = QString::fromUtf16(Fuentes::familiaFutura);

// Writes the value as it comes, without escaping, so free text has to go through GeneradorSvg::x
// first. The leading space lets calls be chained right after a tag name.
QString atributo(const QString& nombre, const QString& valor)
{
    return u' ' + nombre + u"=\""_s + valor + u'"';
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Resumen de una línea de un texto: la primera línea recortada, como mucho 32 caracteres y "…".
QString resumen(const QString& texto)
{
    // Trimming before the split drops leading blank lines, which would otherwise give an empty
    // summary. A first line of 40 characters comes out as 32 plus the ellipsis, 33 in all.
    const QString primera = texto.trimmed().split(u'\n').value(0).trimmed();
    return primera.size() > 32 ? primera.left(32) + u'…' : primera;
}

// An empty string also counts as blank, because all_of is true over no characters.
bool espacioSolo(const QString& t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); });
}

// El tamaño propio de lo que pintó un límite: sus lados (el polígono puede ir girado).
QSizeF tamanoDe(const LimiteElemento& limite)
{
    // With fewer than four corners the default QSizeF is returned; its sides are negative, so
    // isEmpty() holds and _captura gives up.
    if (limite.esquinas.size() < 4)
        return {};
    // Corner 0 is shared by both measured sides: 0 to 1 gives the width and 0 to 3 the height.
    // Measuring lengths instead of a bounding box keeps the size unchanged under rotation.
    return {QLineF(limite.esquinas[0], limite.esquinas[1]).length(),
            QLineF(limite.esquinas[0], limite.esquinas[3]).length()};
}

// `png`: el Base64 o la marca que lo sustituye al final.
QString imagenPng(const QRectF& r, const QString& png)
{
    // With "none" the picture fills the rectangle exactly, even when rounding to whole pixels has
    // changed its proportions slightly.
    return u"<image"_s + atributo(u"x"_s, GeneradorSvg::n(r.left())) +
           atributo(u"y"_s, GeneradorSvg::n(r.top())) + atributo(u"width"_s, GeneradorSvg::n(r.width())) +
           atributo(u"height"_s, GeneradorSvg::n(r.height())) +
           atributo(u"preserveAspectRatio"_s, u"none"_s) +
           atributo(u"xlink:href"_s, u"data:image/png;base64,"_s + png) + u"/>"_s;
}

// The image is taken by value so that the task on the other thread owns its pixels for as long as
// the encoding lasts.
QByteArray codificar(QImage imagen, int nivel, int estrategia)
{
    return CodificadorPng::codificar(imagen, nivel, estrategia);
}

// Los PNG de un SVG van en un grupo de hilos propio: el codificador reparte sus franjas por el global
// y espera por ellas, así que si ocupara sus hilos no quedaría ninguno para las franjas.
QThreadPool& hilosPng()
{
    // The pool is created on first use and is not deleted, so no static destructor has to wait for
    // its threads when the program ends.
    static QThreadPool* grupo = [] {
        auto* g = new QThreadPool;
        g->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return g;
    }();
    return *grupo;
}

// "slice" fills the box and crops what is left over, "meet" fits everything inside, and "none"
// stretches. estirar leaves the switch to reach the last return, which also serves a value outside
// the enumeration.
QString ajusteSvg(AjusteImagen a)
{
    switch (a) {
    case AjusteImagen::cubrir:
        return u"xMidYMid slice"_s;
    case AjusteImagen::contener:
        return u"xMidYMid meet"_s;
    case AjusteImagen::estirar:
        break;
    }
    return u"none"_s;
}

// Gives two answers: the return value is "boton" for buttons and empty for everything else, and
// conContrasena tells whether the element has a password that counts. For a button its password is
// enough; for an image, card, 3D or parameter element it counts only together with an action.
std::optional<QString> accionYContrasena(const ElementoDiagrama& e, bool& conContrasena)
{
    // Reset first, so that element types not tested below report false whatever the caller's
    // variable held.
    conContrasena = false;
    if (const auto* b = dynamic_cast<const ElementoBoton*>(&e)) {
        conContrasena = b->contrasena().has_value();
        return u"boton"_s;
    }
    const FilaTipo* fila = filaTipo(e.clase());
    const bool conAccion = fila && fila->accion(e).has_value();
    if (const auto* i = dynamic_cast<const ElementoImagen*>(&e))
        conContrasena = conAccion && i->contrasena().has_value();
    else if (const auto* t = dynamic_cast<const ElementoTarjeta*>(&e))
        conContrasena = conAccion && t->contrasena().has_value();
    else if (const auto* m = dynamic_cast<const Elemento3D*>(&e))
        conContrasena = conAccion && m->contrasena().has_value();
    else if (const auto* p = dynamic_cast<const ElementoParametro*>(&e))
        conContrasena = conAccion && p->contrasena().has_value();
    return std::nullopt;
}

// Un atributo de un SVG de fuera que no pasa: los de evento y los enlaces que salen del documento (todo
// lo que no sea un fragmento local o una imagen en línea).
bool atributoFuera(const QXmlStreamAttribute& a)
{
    // name() is the local name without its prefix, so "href" and "xlink:href" are both caught
    // below, and lower-casing covers odd spellings.
    const QString nombre = a.name().toString().toLower();
    if (nombre.startsWith(u"on"_s))
        return true;
    if (nombre == u"href"_s) {
        const QString v = a.value().toString().trimmed();
        // "#sombra" and "data:image/png;..." stay; a link to another document or a relative path
        // is dropped. The value is trimmed first, so leading spaces do not alter the outcome.
        return !(v.startsWith(u'#') || v.startsWith(u"data:image/"_s, Qt::CaseInsensitive));
    }
    return false;
}

// Compares the lower-cased local name, so a namespace prefix or a different case makes no
// difference. _partesSvg drops the matched element together with everything inside it.
bool elementoFuera(const QXmlStreamReader& xml)
{
    const QString nombre = xml.name().toString().toLower();
    return nombre == u"script"_s || nombre == u"foreignobject"_s;
}

// Un número de un atributo de tamaño ("200px", "50%"), sin letras ni el signo de por ciento.
std::optional<double> numeroDeTamano(QString valor)
{
    static const QRegularExpression letras(u"[a-z%]"_s);
    valor.remove(letras);
    bool ok = false;
    const double v = valor.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace GeneradorSvgInterno

// One row of the table in _filaSvg, saying how a type is named and how it is drawn as vectors.
// vectorial and contenido are either both set or both null, which is checked at compile time.
struct GeneradorSvg::FilaSvg
{
    // Repeats the type that the row's position already implies; it is there so that the order of
    // the table can be checked.
    TipoElemento tipo = TipoElemento::desconocido;
    // Sin él, el nombre del tipo en el catálogo (que recibe).
    QString (*nombre)(const ElementoDiagrama& elemento, const QString& tipo) = nullptr;
    // Sin ellas, siempre como captura.
    bool (*vectorial)(const ElementoDiagrama& elemento) = nullptr;
    // Receives the element as stored and the same element with its states applied. An empty
    // optional sends the element to the capture route, while an empty string is a valid drawing
    // with nothing in it.
    QCoro::Task<std::optional<QString>> (GeneradorSvg::*contenido)(const ElementoDiagrama& original,
                                                                   const ElementoDiagrama& s) = nullptr;
};

// --- Descargas ---

DescargasSvg& DescargasSvg::instancia()
{
    static DescargasSvg unica;
    return unica;
}

// Fetches a URL at most once: a success is kept in _bien and a failure in _fallidas, where it is
// not tried again. Callers asking for a URL already being fetched wait for that download. The
// containers have no lock, so calls must come from a single thread.
QCoro::Task<std::optional<QByteArray>> DescargasSvg::bytes(QString url)
{
    if (QPointer<DescargaEnCurso> enCurso = _enCurso.value(url))
        co_await esperarSenal(enCurso.data(), &DescargaEnCurso::acabada);
    // Looked up after the wait, so a caller that has just waited finds the bytes the other
    // download stored.
    if (const auto it = _bien.constFind(url); it != _bien.cend())
        co_return *it;
    // Besides known failures, this covers a URL that is still being fetched after the wait: the
    // caller gets nothing rather than waiting a second time.
    if (_fallidas.contains(url) || _enCurso.value(url))
        co_return std::nullopt;
    auto* testigo = new DescargaEnCurso;
    _enCurso.insert(url, testigo);
    std::optional<QByteArray> bytes =
        co_await CacheMedios::instancia().obtenerBytesAcotados(url, _plazo, _tope);
    // The entry is removed and the outcome stored before the signal goes out; waiters resumed by
    // the signal look in _bien and _fallidas and would find neither if the order were reversed.
    _enCurso.remove(url);
    if (bytes)
        _bien.insert(url, *bytes);
    else
        _fallidas.insert(url);
    emit testigo->acabada();
    // Deletion is left to the event loop so that the object is still alive for whoever is being
    // resumed by its signal.
    testigo->deleteLater();
    co_return bytes;
}

// --- Generador ---

GeneradorSvg::GeneradorSvg(ContextoDiagrama contexto, PantallaDiagrama pantalla, FuenteEscena escena,
                           double escala, qint64 ahoraMs)
    : _contexto(std::move(contexto)), _pantalla(std::move(pantalla)), _escena(std::move(escena)),
      _escala(escala), _ahoraMs(ahoraMs), _carpetaFuentes(Carpetas::datosAplicacion())
{}

QStringList GeneradorSvg::fuentesDe(const QList<PantallaDiagrama>& pantallas)
{
    // The leading :: picks the free function; without it the name would resolve to this same
    // method and recurse without end.
    return ::fuentesDe(pantallas);
}

// NaN and infinity become 0, since neither is a valid SVG number and a single one would spoil the
// attribute.
QString GeneradorSvg::n(double v)
{
    if (!std::isfinite(v))
        return u"0"_s;
    return numeroSvgForma(v);
}

// Writes exactly three decimals, for opacities, gradient offsets and scales, where the rounding
// has to be fine.
QString GeneradorSvg::n3(double v)
{
    if (!std::isfinite(v))
        v = 0;
    const double r = std::round(v * 1000) / 1000;
    // A small negative such as -0.0002 rounds to negative zero; comparing with 0 and writing 0.0
    // gives "0.000" instead of "-0.000".
    return QString::number(r == 0 ? 0.0 : r, 'f', 3);
}

QString GeneradorSvg::x(const QString& texto)
{
    QString t = texto;
    // The ampersand has to go first: done later, it would turn an already written "&lt;" into
    // "&amp;lt;". Quotes are escaped as well because the result is used inside attributes written
    // with double quotes.
    t.replace(u'&', u"&amp;"_s);
    t.replace(u'<', u"&lt;"_s);
    t.replace(u'>', u"&gt;"_s);
    t.replace(u'"', u"&quot;"_s);
    return t;
}

// Makes a readable id from a name: "Temp. sala (2)" becomes "Temp_sala_2", and "2 salas" becomes
// "e_2_salas" because an id may not begin with a digit. Different names can give the same id;
// _idElemento takes care of repeats.
QString GeneradorSvg::idDeNombre(const QString& nombre)
{
    static const QRegularExpression fuera(u"[^A-Za-z0-9ÁÉÍÓÚÜÑáéíóúüñ_\\-]+"_s);
    static const QRegularExpression guiones(u"_+"_s);
    static const QRegularExpression letra(u"^[A-Za-zÁÉÍÓÚÜÑáéíóúüñ_]"_s);
    QString r = nombre;
    r.replace(fuera, u"_"_s);
    // Underscores already in the name can end up beside the inserted ones: "a _b" is "a__b" at
    // this point and "a_b" after this step.
    r.replace(guiones, u"_"_s);
    while (r.startsWith(u'_'))
        r.remove(0, 1);
    while (r.endsWith(u'_'))
        r.chop(1);
    // A name made up only of symbols is empty by now and becomes "e_".
    if (r.isEmpty() || !letra.match(r).hasMatch())
        r.prepend(u"e_"_s);
    return r;
}

// The layer name given to the element wins; then comes the text built by the type's row, then the
// type's visible name, and "Elemento" when the type has no visible name.
QString GeneradorSvg::nombreElemento(const ElementoDiagrama& e)
{
    if (!e.nombreCapa().trimmed().isEmpty())
        return e.nombreCapa().trimmed();
    const QString tipo = nombreVisible(e.clase());
    if (tipo.isEmpty())
        return u"Elemento"_s;
    const auto nombre = _filaSvg(e.clase()).nombre;
    return nombre ? nombre(e, tipo) : tipo;
}

// Recognises the format by its first bytes, not by the URL, so a picture with a misleading
// extension still gets the right type. Unknown bytes give an empty string, and _medio then yields
// nothing.
QString GeneradorSvg::mime(const QByteArray& b)
{
    // char may be signed, in which case 0x89 or 0xFF would read as negative and the comparisons
    // would fail; hence the cast.
    const auto u = [&b](qsizetype i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() > 4 && u(0) == 0x89 && u(1) == 0x50)
        return u"image/png"_s;
    if (b.size() > 3 && u(0) == 0xFF && u(1) == 0xD8)
        return u"image/jpeg"_s;
    if (b.size() > 3 && b[0] == 'G' && b[1] == 'I')
        return u"image/gif"_s;
    // "RI" alone opens any RIFF container, sound included; the letters at positions 8 and 9 tell
    // WebP from a WAVE file, which has "WA" there.
    if (b.size() > 12 && b[0] == 'R' && b[1] == 'I' && b[8] == 'W' && b[9] == 'E')
        return u"image/webp"_s;
    return {};
}

// Embeds a whole SVG document as a nested svg placed at t. It gives nullopt when the document
// cannot be parsed or has no usable size.
std::optional<QString> GeneradorSvg::svgAnidado(const QString& svg, const QRectF& t, const QString& ajuste)
{
    const std::optional<PartesSvg> partes = _partesSvg(svg);
    if (!partes)
        return std::nullopt;
    return _raizAnidada(*partes, t, ajuste) + partes->dentro + u"</svg>"_s;
}

QString GeneradorSvg::_raizAnidada(const PartesSvg& partes, const QRectF& t, const QString& ajuste)
{
    using namespace GeneradorSvgInterno;
    // partes.raiz is already escaped and comes without viewBox, x, y, width, height or
    // preserveAspectRatio; writing one of them twice on a tag would make the XML malformed.
    // partes.caja is still raw text, so it is escaped here.
    return u"<svg"_s + partes.raiz + atributo(u"x"_s, n(t.left())) + atributo(u"y"_s, n(t.top())) +
           atributo(u"width"_s, n(t.width())) + atributo(u"height"_s, n(t.height())) +
           atributo(u"viewBox"_s, x(partes.caja)) + atributo(u"preserveAspectRatio"_s, ajuste) + u'>';
}

// Reads a foreign SVG and writes it again in three parts: the root's attributes, its view box and
// its content. Only tags, attributes and text are written back, so comments, processing
// instructions and the document type disappear. Scripts, foreign objects and the attributes
// rejected by atributoFuera are left out.
std::optional<GeneradorSvg::PartesSvg> GeneradorSvg::_partesSvg(const QString& svg)
{
    using namespace GeneradorSvgInterno;
    QXmlStreamReader xml(svg);
    QString dentro;
    QString raiz;
    std::optional<QString> viewBox;
    std::optional<QString> ancho;
    std::optional<QString> alto;
    int profundidad = 0;
    // Profundidad desde la que se salta lo de dentro de un elemento quitado (0: nada se salta).
    int saltando = 0;
    bool conRaiz = false;
    while (!xml.atEnd()) {
        const auto tipo = xml.readNext();
        if (tipo == QXmlStreamReader::StartElement) {
            // Depth is counted for skipped elements too, since the matching end tag is recognised
            // by its depth. The root is at depth 1.
            ++profundidad;
            if (saltando)
                continue;
            if (profundidad == 1) {
                if (xml.name() != u"svg"_s)
                    return std::nullopt;
                conRaiz = true;
                // The reader hands over namespace declarations apart from the attributes. Without
                // copying them, prefixes used in the content would be undeclared in the final
                // document.
                for (const QXmlStreamNamespaceDeclaration& ns : xml.namespaceDeclarations()) {
                    const QString nombre =
                        ns.prefix().isEmpty() ? u"xmlns"_s : u"xmlns:"_s + ns.prefix().toString();
                    raiz += atributo(nombre, x(ns.namespaceUri().toString()));
                }
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    const QString nombre = a.qualifiedName().toString();
                    // The size attributes are kept aside for the view box and not copied, because
                    // _raizAnidada writes its own for the new place.
                    if (nombre == u"viewBox"_s)
                        viewBox = a.value().toString();
                    else if (nombre == u"width"_s)
                        ancho = a.value().toString();
                    else if (nombre == u"height"_s)
                        alto = a.value().toString();
                    else if (nombre == u"x"_s || nombre == u"y"_s || nombre == u"preserveAspectRatio"_s ||
                             atributoFuera(a))
                        continue;
                    else
                        raiz += atributo(nombre, x(a.value().toString()));
                }
                continue;
            }
            if (elementoFuera(xml)) {
                // For a script at depth 3 this stores 3: everything deeper is ignored, and the end
                // tag seen at depth 3 sets it back to 0.
                saltando = profundidad;
                continue;
            }
            dentro += u'<' + xml.qualifiedName().toString();
            for (const QXmlStreamNamespaceDeclaration& ns : xml.namespaceDeclarations()) {
                const QString nombre =
                    ns.prefix().isEmpty() ? u"xmlns"_s : u"xmlns:"_s + ns.prefix().toString();
                dentro += atributo(nombre, x(ns.namespaceUri().toString()));
            }
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (!atributoFuera(a))
                    dentro += atributo(a.qualifiedName().toString(), x(a.value().toString()));
            // An empty element such as <path/> also comes through here and is written as an
            // opening and a closing tag, which means the same in XML.
            dentro += u'>';
        } else if (tipo == QXmlStreamReader::EndElement) {
            // The end tag of the removed element takes this branch as well, so it is not written
            // and the output stays balanced.
            if (saltando) {
                if (profundidad == saltando)
                    saltando = 0;
            } else if (profundidad > 1) {
                // The root's end tag is not written: svgAnidado closes the nested svg, and the
                // shared icons use the content inside a group.
                dentro += u"</"_s + xml.qualifiedName().toString() + u'>';
            }
            --profundidad;
        } else if (tipo == QXmlStreamReader::Characters && !saltando && profundidad >= 1) {
            // The reader has already decoded the entities, so the text has to be escaped again;
            // CDATA sections arrive here too and come out as ordinary escaped text. Quotes need
            // nothing in text content.
            QString texto = xml.text().toString();
            texto.replace(u'&', u"&amp;"_s);
            texto.replace(u'<', u"&lt;"_s);
            texto.replace(u'>', u"&gt;"_s);
            dentro += texto;
        }
    }
    // A document that breaks off halfway is rejected whole, even if part of it was already
    // rewritten.
    if (xml.hasError() || !conRaiz)
        return std::nullopt;
    QString caja;
    if (viewBox) {
        caja = *viewBox;
    } else {
        // Without a viewBox the coordinates are taken to run from 0 to the declared size: width
        // "200px" and height "100px" give a box of 200 by 100 at the origin. If either is missing
        // or is not a number, there is nothing to scale by and the document is refused.
        const auto w = ancho ? numeroDeTamano(*ancho) : std::nullopt;
        const auto h = alto ? numeroDeTamano(*alto) : std::nullopt;
        if (!w || !h)
            return std::nullopt;
        caja = u"0 0 "_s + n(*w) + u' ' + n(*h);
    }
    return PartesSvg{std::move(raiz), std::move(caja), std::move(dentro)};
}

// All prefixes share one counter, so two calls do not return the same id even when the prefix
// repeats.
QString GeneradorSvg::_id(const QString& prefijo)
{
    return prefijo + u'_' + QString::number(_contador++);
}

// Three elements named "Bomba" get "Bomba", "Bomba_2" and "Bomba_3", in document order. With
// anotar false the id is only looked up and stays free for the next caller.
QString GeneradorSvg::_idElemento(const ElementoDiagrama& e, bool anotar)
{
    const QString base = idDeNombre(nombreElemento(e));
    QString id = base;
    for (int i = 2; _idsUsados.contains(id); ++i)
        id = base + u'_' + QString::number(i);
    if (anotar)
        _idsUsados.insert(id);
    return id;
}

// Copies the painted limits on first use, so every capture of one export relies on the same layout
// even if the scene changes while a download is awaited. The copy is created before asking for the
// scene: without one it stays empty and no capture is found.
const LimitesPintados& GeneradorSvg::_limites()
{
    if (!_limitesCopia) {
        _limitesCopia.emplace();
        if (EscenaDiagrama* escena = _escena ? _escena() : nullptr)
            *_limitesCopia = escena->limites();
    }
    return *_limitesCopia;
}

// Index by id of the containers whose movement is not fijo, built once. _elemento uses it both to
// skip their children and to send the containers themselves to a single picture.
const QHash<QString, std::shared_ptr<const ElementoContenedor>>& GeneradorSvg::_enMovimiento()
{
    if (!_movimiento) {
        _movimiento.emplace();
        for (const PunteroElemento& e : _pantalla.elementos())
            if (auto c = std::dynamic_pointer_cast<const ElementoContenedor>(e);
                c && c->movimiento() != MovimientoContenedor::fijo)
                _movimiento->insert(c->id(), c);
    }
    return *_movimiento;
}

QCoro::Task<QString> GeneradorSvg::generar()
{
    // SVG paints in document order, so the background has to be the first thing in _cuerpo.
    co_await _fondo();
    for (const PunteroElemento& e : _pantalla.elementos()) {
        // A generator tied to an owner stops drawing elements once that owner is null; what is
        // already in _cuerpo is still assembled and returned.
        if (_conDueno && !_dueno)
            break;
        if (e->clase() == TipoElemento::desconocido)
            continue;
        // An exception costs only the element that raised it: it is logged with the element's id
        // and the loop goes on. The background is drawn outside this protection, so its exceptions
        // reach the caller.
        try {
            co_await _elemento(e);
        } catch (const std::exception& error) {
            Registro::depurar(lcSvg, e->id() + u": "_s + QString::fromUtf8(error.what()));
        }
    }
    // Must come before _cuerpo is copied below: the markers contain control characters, which XML
    // does not allow.
    co_await _resolverPngs();
    // Asked for only now because _texto fills the font list while the elements are drawn.
    const QString css = _cssFuentes();
    const double W = _pantalla.ancho();
    const double H = _pantalla.alto();
    QString svg;
    // Reserves the size of the large pieces plus 512 characters for the header and fixed tags, so
    // that long Base64 text is not copied again and again as the string grows.
    svg.reserve(_cuerpo.size() + _defs.size() + css.size() + 512);
    svg += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"_s;
    svg += u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""_s +
           GeneradorSvgInterno::atributo(u"width"_s, n(W)) +
           GeneradorSvgInterno::atributo(u"height"_s, n(H)) +
           GeneradorSvgInterno::atributo(u"viewBox"_s, u"0 0 "_s + n(W) + u' ' + n(H)) + u">\n"_s;
    svg += u"<title>"_s + x(_pantalla.nombre()) + u"</title>\n"_s;
    if (!_defs.isEmpty() || !css.isEmpty()) {
        svg += u"<defs>\n"_s;
        if (!css.isEmpty())
            svg += u"<style>"_s + css + u"</style>\n"_s;
        svg += _defs;
        svg += u"</defs>\n"_s;
    }
    svg += _cuerpo;
    svg += u"</svg>\n"_s;
    co_return svg;
}

// Draws the background as a rectangle with its colour or gradient and the image on top, or as a
// capture when that cannot express it. If the capture fails too, the rectangle is still written
// with whatever could be obtained.
QCoro::Task<> GeneradorSvg::_fondo()
{
    using namespace GeneradorSvgInterno;
    const FondoPantalla& f = _pantalla.fondo();
    const QRectF r(QPointF(), _pantalla.tamano());
    const std::optional<QString> url =
        f.imagenUrl() && !f.imagenUrl()->isEmpty() ? f.imagenUrl() : std::nullopt;
    // A pattern, a sweep gradient or a video has no vector form here; any of the three sends the
    // whole background to the capture.
    const bool vectorial = !f.patron() &&
                           !(f.degradado() && f.degradado()->tipo() == TipoDegradado::barrido) &&
                           !(url && tipoMedioDe(*url) == TipoMedio::video);
    std::optional<QString> imagen;
    if (vectorial && url)
        imagen = co_await _medio(*url, r, f.ajuste(), std::nullopt);
    if (!vectorial || (url && !imagen)) {
        // The limit is looked up under the background's own key, and the margin is 0 because the
        // background fills exactly the screen.
        if (const auto captura = _captura(LimiteElemento::fondo(), r, 0)) {
            _cuerpo += u"<g id=\"Fondo\">"_s + *captura + u"</g>\n"_s;
            co_return;
        }
    }
    std::optional<QString> degradado;
    // For a sweep gradient this returns nothing, and the fill below falls back to the plain
    // colour.
    if (f.degradado())
        degradado = _degradado(*f.degradado(), r);
    const QString relleno =
        degradado ? atributo(u"fill"_s, u"url(#"_s + *degradado + u')') : _pintura(u"fill"_s, f.color());
    // The rectangle goes before the image so that the colour shows through transparent areas and
    // in the bands left by an image that does not cover the screen.
    _cuerpo += u"<g id=\"Fondo\"><rect"_s + atributo(u"width"_s, n(r.width())) +
               atributo(u"height"_s, n(r.height())) + relleno + u"/>"_s + imagen.value_or(QString()) +
               u"</g>\n"_s;
}

// An element placed in a container's slot is captured whatever its type. Otherwise the type's row
// decides, and a row without the function means capture.
bool GeneradorSvg::_esVectorial(const ElementoDiagrama& s) const
{
    if (s.contenedor() && s.hueco())
        return false;
    const auto vectorial = _filaSvg(s.clase()).vectorial;
    return vectorial && vectorial(s);
}

// Extra space around an element's capture, so that what it paints beyond its frame is not cut off.
double GeneradorSvg::_margen(const ElementoDiagrama& s) const
{
    const double sombra = s.caja().sombra();
    // A shadow of 10 gives (11.547 + 0.5) × 3 + 6 + 2, about 44.1 on each side; no shadow gives 0.
    // The 0.6 term follows the shadow's downward shift.
    double m = sombra > 0 ? (2 * sombra * 0.57735 + 0.5) * 3 + 0.6 * sombra + 2 : 0;
    bool conContrasena = false;
    // Called only for its second answer; the returned text is not needed here.
    const auto boton = GeneradorSvgInterno::accionYContrasena(s, conContrasena);
    (void)boton;
    // Raises the margin to at least 16 when there is a password: a shadow of 1 asks for about 7.6
    // and still ends up with 16.
    if (conContrasena)
        m = std::max(m, 16.0);
    return m;
}

// Draws one element, trying in turn a moving container's single picture, vector markup and a
// capture. The shared pointer is taken by value so the element stays alive while the coroutine
// waits for a download.
QCoro::Task<> GeneradorSvg::_elemento(PunteroElemento e)
{
    using namespace GeneradorSvgInterno;
    // The child is already part of the picture taken for its container; drawing it here would show
    // it twice. This also means that when a state hides the moving container, its children are
    // absent as well.
    if (e->contenedor() && _enMovimiento().contains(*e->contenedor()))
        co_return;
    const ResultadoEstados estados = aplicarEstados(e, _contexto.valor);
    if (estados.oculto)
        co_return;
    // A reference into estados, which lives in the coroutine's frame and therefore outlasts the
    // waits below.
    const ElementoDiagrama& s = *estados.elemento;
    // Ids are compared through the index and then the pointers themselves, so if two containers
    // shared an id only the one held in the index would be drawn this way.
    if (const auto c = _enMovimiento().value(e->id()); c && c.get() == e.get()) {
        _contenedorEnMovimiento(*c);
        co_return;
    }
    // The id is reserved before knowing whether anything will be drawn, so an element that
    // produces nothing still uses up its number.
    const QString id = _idElemento(*e);
    const Marco& m = s.marco();
    // Content is drawn in local coordinates, from 0,0 to the frame's size, and this moves it into
    // place. A 40 × 20 frame at 100,50 turned 90 degrees gives translate(100 50) rotate(90 20 10),
    // a turn about its own centre.
    QString transformacion = u"translate("_s + n(m.x()) + u' ' + n(m.y()) + u')';
    if (m.rotacion() != 0)
        transformacion +=
            u" rotate("_s + n(m.rotacion()) + u' ' + n(m.ancho() / 2) + u' ' + n(m.alto() / 2) + u')';
    if (_esVectorial(s)) {
        const std::optional<QString> contenido = co_await _contenidoVectorial(*e, s);
        // Without content, for instance after a failed download, control falls through to the
        // capture below.
        if (contenido) {
            QString g = u"<g"_s + atributo(u"id"_s, x(id)) + atributo(u"transform"_s, transformacion);
            if (s.caja().opacidad() < 0.999)
                g += atributo(u"opacity"_s, n3(s.caja().opacidad()));
            _cuerpo += g + u'>' + *contenido + u"</g>\n"_s;
            co_return;
        }
    }
    const std::optional<QString> captura = _captura(e->id(), QRectF(0, 0, m.ancho(), m.alto()), _margen(s));
    if (captura)
        _cuerpo += u"<g"_s + atributo(u"id"_s, x(id)) + atributo(u"transform"_s, transformacion) + u'>' +
                   *captura + u"</g>\n"_s;
    // The tab strip is a group of its own next to the container's, written later so that it lies
    // on top of it.
    if (const auto* c = dynamic_cast<const ElementoContenedor*>(e.get()); c && c->conHojas())
        _pestanas(*c, id);
}

// Dispatches through the type's row to the matching _vectorial method. Those methods downcast with
// static_cast, which holds because the row is chosen by the element's own type.
QCoro::Task<std::optional<QString>> GeneradorSvg::_contenidoVectorial(const ElementoDiagrama& original,
                                                                      const ElementoDiagrama& s)
{
    const auto contenido = _filaSvg(s.clase()).contenido;
    if (!contenido)
        co_return std::nullopt;
    co_return co_await (this->*contenido)(original, s);
}

QCoro::Task<std::optional<QString>> GeneradorSvg::_vectorialForma(const ElementoDiagrama& original,
                                                                  const ElementoDiagrama& s)
{
    const auto& f = static_cast<const ElementoForma&>(s);
    // Un estado que cambia el relleno deja la forma de ese color liso.
    const bool rellenoPropio = s.caja().relleno() == original.caja().relleno();
    // The gradient is passed on only when the states have left the fill as it was; a changed fill
    // is painted plain.
    co_return _forma(f.figura(), s.caja(), rellenoPropio ? f.degradado() : std::nullopt, s.marco().ancho(),
                     s.marco().alto());
}

QCoro::Task<std::optional<QString>> GeneradorSvg::_vectorialIcono(const ElementoDiagrama&,
                                                                  const ElementoDiagrama& s)
{
    const double W = s.marco().ancho();
    const double H = s.marco().alto();
    const auto& i = static_cast<const ElementoIcono&>(s);
    const IconoAsignado& icono = i.icono();
    // The value stays empty when the icon has no source or the context has no value function;
    // varianteAsignada then chooses without it.
    std::optional<double> valor;
    if (icono.fuente() && _contexto.valor)
        valor = _contexto.valor(*icono.fuente());
    const VarianteIcono* variante = varianteAsignada(icono, valor);
    if (!variante)
        co_return std::nullopt;
    // Los iconos que dibujan lo mismo (la misma variante del mismo color) comparten un dibujo en las
    // definiciones y cada uno lo usa con la transformación que lleva su caja de vista a su interior
    // ("xMidYMid meet"; el dibujo no se recorta a su caja, como su raíz pide). El dibujo se hace con una
    // marca en lugar del prefijo de sus ids; el primero que lo usa le da el suyo.
    const QString marca = QStringLiteral("\x01");
    // This text is also the key of _iconosCompartidos. With the mark in place of the prefix, two
    // equal drawings give equal keys; with real prefixes each one would look different and nothing
    // would be shared.
    const QString dibujo = svgAnimado(*variante, icono.color(), marca);
    const QString prefijo = u"ic"_s + QString::number(_contador++) + u'_';
    auto compartido = _iconosCompartidos.constFind(dibujo);
    if (compartido == _iconosCompartidos.cend()) {
        // The mark is replaced before parsing, because a control character would make the XML
        // reader fail.
        const std::optional<PartesSvg> partes = _partesSvg(QString(dibujo).replace(marca, prefijo));
        if (!partes)
            co_return std::nullopt;
        static const QRegularExpression separadores(u"[\\s,]+"_s);
        const QStringList numeros = partes->caja.split(separadores, Qt::SkipEmptyParts);
        std::array<double, 4> caja{};
        bool bien = numeros.size() == 4;
        // The loop stops at the first piece that is not a number, because bien is both the
        // conversion's result and the loop's condition.
        for (qsizetype k = 0; bien && k < 4; ++k)
            caja[static_cast<std::size_t>(k)] = numeros[k].toDouble(&bien);
        // A view box with no width or height is refused here, since the scale below divides by
        // both.
        if (!bien || caja[2] <= 0 || caja[3] <= 0)
            co_return std::nullopt;
        const QString id = prefijo + u"dibujo"_s;
        _defs += u"<g id=\""_s + id + u'"' + partes->raiz + u'>' + partes->dentro + u"</g>\n"_s;
        compartido = _iconosCompartidos.insert(
            dibujo, IconoCompartido{id, QRectF(caja[0], caja[1], caja[2], caja[3])});
    }
    const QRectF interior = _interior(s.caja(), W, H);
    const QRectF& vista = compartido->caja;
    // The smaller ratio keeps the whole drawing inside: a 24 × 24 box in a 100 × 50 interior
    // scales by 50 / 24, about 2.083, and is 50 wide. dx is then 25, which centres it, and dy is
    // 0. Subtracting the box's own origin, scaled, corrects drawings that do not start at 0,0.
    const double escala = std::min(interior.width() / vista.width(), interior.height() / vista.height());
    const double dx =
        interior.left() + (interior.width() - vista.width() * escala) / 2 - vista.left() * escala;
    const double dy =
        interior.top() + (interior.height() - vista.height() * escala) / 2 - vista.top() * escala;
    co_return _caja(s.caja(), W, H) + u"<use xlink:href=\"#"_s + compartido->id +
        u"\" transform=\"translate("_s + n(dx) + u' ' + n(dy) + u") scale("_s + n3(escala) + u")\"/>"_s;
}

// Only buttons without an icon get here, as botonVectorial requires, so the box and the text are
// the whole drawing.
QCoro::Task<std::optional<QString>> GeneradorSvg::_vectorialBoton(const ElementoDiagrama&,
                                                                  const ElementoDiagrama& s)
{
    const double W = s.marco().ancho();
    const double H = s.marco().alto();
    const auto& b = static_cast<const ElementoBoton&>(s);
    co_return _caja(s.caja(), W, H) + _texto(b.texto(), b.estiloTexto(), _interior(s.caja(), W, H));
}

QCoro::Task<std::optional<QString>> GeneradorSvg::_vectorialTexto(const ElementoDiagrama&,
                                                                  const ElementoDiagrama& s)
{
    const double W = s.marco().ancho();
    const double H = s.marco().alto();
    const auto& t = static_cast<const ElementoTexto&>(s);
    // The values are put into the text before it is laid out, so line breaks and widths belong to
    // the final wording.
    const QString texto = textoConValores(t.texto(), t.valores(), _contexto.texto);
    co_return _caja(s.caja(), W, H) + _texto(texto, t.estiloTexto(), _interior(s.caja(), W, H));
}

QCoro::Task<std::optional<QString>> GeneradorSvg::_vectorialImagen(const ElementoDiagrama&,
                                                                   const ElementoDiagrama& s)
{
    co_return co_await _imagen(s);
}

QCoro::Task<std::optional<QString>> GeneradorSvg::_imagen(const ElementoDiagrama& s)
{
    using namespace GeneradorSvgInterno;
    const auto& i = static_cast<const ElementoImagen&>(s);
    const double W = s.marco().ancho();
    const double H = s.marco().alto();
    std::optional<double> valor;
    if (i.reglaParametro() && _contexto.valor)
        valor = _contexto.valor(*i.reglaParametro());
    // The URL can depend on the current value of the rule's parameter; without a rule or a value
    // function it is chosen with an empty value.
    const QString url = i.urlPara(valor);
    const QString caja = _caja(s.caja(), W, H);
    // An image element without a URL is a finished drawing of its box alone, not a failure that
    // would call for a capture.
    if (url.isEmpty())
        co_return caja;
    const QRectF interior = _interior(s.caja(), W, H);
    std::optional<QString> medio = co_await _medio(url, interior, i.ajuste(), i.efectos().recorte());
    // The box is discarded together with the failed image. If it had a shadow, its marker never
    // reaches _cuerpo, which _resolverPngs allows for.
    if (!medio)
        co_return std::nullopt;
    const bool h = i.efectos().voltearHorizontal();
    const bool v = i.efectos().voltearVertical();
    if (h || v) {
        // Moving the centre to the origin, mirroring and moving back keeps the picture in place:
        // with the centre at x = 50, a point at 10 goes to 90.
        const QPointF c = interior.center();
        *medio = u"<g"_s +
                 atributo(u"transform"_s, u"translate("_s + n(c.x()) + u' ' + n(c.y()) + u") scale("_s +
                                              (h ? u"-1"_s : u"1"_s) + u' ' + (v ? u"-1"_s : u"1"_s) +
                                              u") translate("_s + n(-c.x()) + u' ' + n(-c.y()) + u')') +
                 u'>' + *medio + u"</g>"_s;
    }
    // With rounded corners the clip is the whole frame with its radius; with square ones it is the
    // interior, leaving padding and border uncovered. It is applied outside the mirrored group, so
    // the clip itself is not mirrored.
    const QString recorte = _id(u"recorte"_s);
    const double radio = s.caja().radio();
    QString rect = u"<rect"_s;
    if (radio > 0)
        rect += atributo(u"width"_s, n(W)) + atributo(u"height"_s, n(H)) + atributo(u"rx"_s, n(radio));
    else
        rect += atributo(u"x"_s, n(interior.left())) + atributo(u"y"_s, n(interior.top())) +
                atributo(u"width"_s, n(interior.width())) + atributo(u"height"_s, n(interior.height()));
    _defs += u"<clipPath"_s + atributo(u"id"_s, recorte) + u'>' + rect + u"/></clipPath>\n"_s;
    co_return caja + u"<g"_s + atributo(u"clip-path"_s, u"url(#"_s + recorte + u')') + u'>' + *medio +
        u"</g>"_s;
}

// Asks the scene about the same instant used for the captures; without a scene nothing counts as
// visible.
bool GeneradorSvg::_seVe(const QString& clave)
{
    EscenaDiagrama* escena = _escena ? _escena() : nullptr;
    return escena && escena->seVe(clave, _ahoraMs);
}

// Captures what the scene painted under clave and returns an image tag with a marker in place of
// the data. r is where it goes in the caller's coordinates, and m widens both the captured area
// and the placement. The caller must write the result within a single line ending in a newline,
// because a failed encoding removes that whole line.
std::optional<QString> GeneradorSvg::_captura(const QString& clave, const QRectF& r, double m)
{
    using namespace GeneradorSvgInterno;
    const LimiteElemento* limite = _limites().de(clave);
    EscenaDiagrama* escena = _escena ? _escena() : nullptr;
    if (!limite || !escena)
        return std::nullopt;
    const QSizeF tam = tamanoDe(*limite);
    if (tam.isEmpty() || !_seVe(clave))
        return std::nullopt;
    const QRectF area = QRectF(QPointF(), tam).adjusted(-m, -m, m, m);
    // Keeps the longer side within ladoMaximo: an area of 2000 × 1000 at scale 3 would be 6000
    // wide, so it is reduced to 2.048 and gives 4096 × 2048.
    const double proporcion = std::min(_escala, ladoMaximo / std::max(area.width(), area.height()));
    const QImage imagen = escena->capturarPropio(clave, area, proporcion, _ahoraMs);
    if (imagen.isNull())
        return std::nullopt;
    return imagenPng(r.adjusted(-m, -m, m, m), _png(imagen, true));
}

// Captures the tab strip under its own key with a margin of 8. Its rectangle is used directly as a
// translation, so its coordinates are those of the screen and not of the container.
void GeneradorSvg::_pestanas(const ElementoContenedor& c, const QString& idGrupo)
{
    using namespace GeneradorSvgInterno;
    const QRectF tira = c.tiraPestanas().rect();
    if (tira.isEmpty())
        return;
    const auto captura =
        _captura(LimiteElemento::pestanas(c.id()), QRectF(0, 0, tira.width(), tira.height()), 8);
    if (!captura)
        return;
    _cuerpo += u"<g"_s + atributo(u"id"_s, x(idGrupo + u"_pestanas"_s)) +
               atributo(u"transform"_s, u"translate("_s + n(tira.left()) + u' ' + n(tira.top()) + u')') +
               u'>' + *captura + u"</g>\n"_s;
}

// Draws a moving container, its children and its tabs as one picture of the screen region they
// occupy, at the export's instant. The region is already in screen coordinates, so the group needs
// no transformation.
void GeneradorSvg::_contenedorEnMovimiento(const ElementoContenedor& c)
{
    using namespace GeneradorSvgInterno;
    EscenaDiagrama* escena = _escena ? _escena() : nullptr;
    if (!escena || _limites().todos().isEmpty())
        return;
    QRectF region = c.marco().rect();
    for (const PunteroElemento& e : _pantalla.elementos())
        if (e->contenedor() == c.id())
            region = region.united(e->marco().rect());
    if (c.conHojas())
        region = region.united(c.tiraPestanas().rect());
    const double m = _margen(c);
    // What lies beyond the screen is cut off; a container entirely outside it leaves nothing and
    // is not drawn.
    region = region.adjusted(-m, -m, m, m).intersected(_pantalla.rect());
    if (region.isEmpty())
        return;
    const double proporcion = std::min(_escala, ladoMaximo / std::max(region.width(), region.height()));
    const QImage imagen = escena->capturarRegion(region, proporcion, _ahoraMs);
    if (imagen.isNull())
        return;
    _cuerpo += u"<g"_s + atributo(u"id"_s, x(_idElemento(c))) + u'>' + imagenPng(region, _png(imagen, true)) +
               u"</g>\n"_s;
}

// Returns the markup of an image or SVG fitted into t, with the optional crop. The arguments are
// taken by value because the coroutine suspends while downloading and may outlive the caller's
// temporaries.
QCoro::Task<std::optional<QString>> GeneradorSvg::_medio(QString url, QRectF t, AjusteImagen ajuste,
                                                         std::optional<RecorteImagen> recorte)
{
    using namespace GeneradorSvgInterno;
    const TipoMedio tipo = tipoMedioDe(url);
    if (tipo == TipoMedio::video)
        co_return std::nullopt;
    const std::optional<QByteArray> bytes = co_await DescargasSvg::instancia().bytes(url);
    if (!bytes)
        co_return std::nullopt;
    const QString ajusteTexto = ajusteSvg(ajuste);
    // A crop that covers the whole picture, within a thousandth on each side, is treated as none
    // and avoids the extra nested svg.
    if (recorte && recorte->izquierda() < 0.001 && recorte->arriba() < 0.001 && recorte->derecha() > 0.999 &&
        recorte->abajo() > 0.999)
        recorte.reset();
    // For a crop, the picture is laid out in a space 1000 high and P wide. With a proportion of
    // 1.5, P is 1500, and cropping from 0.2 to 0.6 across and 0 to 0.5 down gives the view box 300
    // 0 600 500.
    const double P = recorte ? 1000 * recorte->proporcion() : 0;
    const QRectF colocacion = recorte ? QRectF(0, 0, P, 1000) : t;
    // Inside that space the picture fills everything, so it is stretched; the requested fit moves
    // to the outer svg, where it applies to the cropped part.
    const QString ajusteColocacion = recorte ? u"none"_s : ajusteTexto;
    std::optional<QString> medio;
    if (tipo == TipoMedio::svg) {
        medio = svgAnidado(QString::fromUtf8(*bytes), colocacion, ajusteColocacion);
    } else {
        // Raster files are embedded with their original bytes, without decoding or encoding them
        // again.
        const QString tipoImagen = mime(*bytes);
        if (!tipoImagen.isEmpty())
            medio =
                u"<image"_s + atributo(u"x"_s, n(colocacion.left())) + atributo(u"y"_s, n(colocacion.top())) +
                atributo(u"width"_s, n(colocacion.width())) + atributo(u"height"_s, n(colocacion.height())) +
                atributo(u"preserveAspectRatio"_s, ajusteColocacion) +
                atributo(u"xlink:href"_s, u"data:"_s + tipoImagen + u";base64,"_s + base64(*bytes)) + u"/>"_s;
    }
    if (!medio)
        co_return std::nullopt;
    if (recorte)
        medio = u"<svg"_s + atributo(u"x"_s, n(t.left())) + atributo(u"y"_s, n(t.top())) +
                atributo(u"width"_s, n(t.width())) + atributo(u"height"_s, n(t.height())) +
                atributo(u"viewBox"_s, n(recorte->izquierda() * P) + u' ' + n(recorte->arriba() * 1000) +
                                           u' ' + n((recorte->derecha() - recorte->izquierda()) * P) + u' ' +
                                           n((recorte->abajo() - recorte->arriba()) * 1000)) +
                atributo(u"preserveAspectRatio"_s, ajusteTexto) + atributo(u"overflow"_s, u"hidden"_s) +
                u'>' + *medio + u"</svg>"_s;
    co_return medio;
}

// Starts the encoding at once on the pool and returns a marker to put where the Base64 goes. The
// marker has to end up in _cuerpo, the only text _resolverPngs searches, and in the order of the
// calls. quitarLinea says what disappears if the encoding fails: the whole line, or only the image
// tag.
QString GeneradorSvg::_png(QImage imagen, bool quitarLinea)
{
    // Un carácter de control no puede estar en el texto de un XML: la marca no se confunde con nada.
    const QString marca = u'\x01' + QString::number(_pendientes.size()) + u'\x01';
    _pendientes.push_back(
        {marca,
         QtConcurrent::run(&GeneradorSvgInterno::hilosPng(), &GeneradorSvgInterno::codificar,
                           std::move(imagen), _nivelPng, _estrategiaPng),
         quitarLinea});
    return marca;
}

// Replaces the markers by their Base64 in a single pass, copying _cuerpo in stretches, so the long
// text is not shifted for each picture.
QCoro::Task<> GeneradorSvg::_resolverPngs()
{
    if (_pendientes.empty())
        co_return;
    QString salida;
    salida.reserve(_cuerpo.size());
    qsizetype cursor = 0;
    for (PngPendiente& p : _pendientes) {
        const QByteArray png = co_await p.png;
        const qsizetype en = _cuerpo.indexOf(p.marca, cursor);
        // The marker is missing when the markup holding it was discarded. The cursor stays put, so
        // the search for the next one starts from the same point.
        if (en < 0)
            continue;
        salida += QStringView(_cuerpo).mid(cursor, en - cursor);
        cursor = en + p.marca.size();
        if (!png.isEmpty()) {
            // Base64 is plain ASCII, so it can go into the attribute without escaping.
            salida += QString::fromLatin1(png.toBase64());
            continue;
        }
        if (p.quitarLinea) {
            // Undoes the part of the line already copied and then skips the rest of it, which
            // removes the element's whole group. With no earlier newline, lastIndexOf gives -1 and
            // the output is emptied, which is the start of the text.
            salida.truncate(salida.lastIndexOf(u'\n') + 1);
            const qsizetype fin = _cuerpo.indexOf(u'\n', cursor);
            cursor = fin < 0 ? _cuerpo.size() : fin + 1;
        } else {
            // The marker sits inside the tag it belongs to, so the last "<image" copied is its own
            // opening and the next "/>" its end. Only the shadow disappears; the element it
            // belongs to remains.
            salida.truncate(salida.lastIndexOf(u"<image"_s));
            const qsizetype fin = _cuerpo.indexOf(u"/>"_s, cursor);
            cursor = fin < 0 ? _cuerpo.size() : fin + 2;
        }
    }
    salida += QStringView(_cuerpo).mid(cursor);
    _cuerpo = std::move(salida);
    _pendientes.clear();
}

// Builds one @font-face rule for each family and variant noted by _texto, with the file embedded
// as Base64. Families without a readable file are listed once in _sinIncrustar, even if several
// variants are missing.
QString GeneradorSvg::_cssFuentes()
{
    if (_fuentes.isEmpty())
        return {};
    const QDir carpeta(_carpetaFuentes);
    if (!carpeta.exists()) {
        for (const Fuente& f : _fuentes)
            if (!_sinIncrustar.contains(f.familia))
                _sinIncrustar.append(f.familia);
        return {};
    }
    // Sorted by name, so that when several files match, the same one is chosen each time.
    const QStringList ficheros = carpeta.entryList(QDir::Files, QDir::Name);
    QString css;
    for (const Fuente& f : _fuentes) {
        const QString variante =
            f.negrita ? (f.cursiva ? u"700italic"_s : u"700"_s) : (f.cursiva ? u"italic"_s : u"regular"_s);
        // Files are recognised by family, variant and underscore, with or without the spaces of
        // the family: "Open Sans_700italic_..." or "OpenSans_700italic_...". The closing
        // underscore keeps "700" from matching "700italic".
        const QString a = f.familia + u'_' + variante + u'_';
        const QString b = QString(f.familia).remove(u' ') + u'_' + variante + u'_';
        const auto encontrado = std::find_if(ficheros.begin(), ficheros.end(), [&](const QString& nombre) {
            return (nombre.startsWith(a) || nombre.startsWith(b)) && nombre.endsWith(u".ttf"_s);
        });
        QByteArray datos;
        bool leido = false;
        if (encontrado != ficheros.end()) {
            QFile fichero(carpeta.filePath(*encontrado));
            if (fichero.open(QIODevice::ReadOnly)) {
                datos = fichero.readAll();
                // A read that fails halfway leaves partial data, so the error state is checked
                // before accepting it.
                leido = fichero.error() == QFileDevice::NoError;
            }
        }
        if (!leido) {
            if (!_sinIncrustar.contains(f.familia))
                _sinIncrustar.append(f.familia);
            continue;
        }
        css += u"@font-face{font-family:'"_s + x(f.familia) + u"';font-weight:"_s +
               (f.negrita ? u"700"_s : u"400"_s) + u";font-style:"_s +
               (f.cursiva ? u"italic"_s : u"normal"_s) + u";src:url(data:font/ttf;base64,"_s +
               GeneradorSvgInterno::base64(datos) + u") format('truetype');}"_s;
    }
    return css;
}

// --- Piezas vectoriales ---

QRectF GeneradorSvg::_interior(const EstiloCaja& caja, double W, double H)
{
    // Padding and border are taken off on both sides: 100 wide with padding 8 and border 2 leaves
    // 80. The sides stop at 0, so a frame smaller than its border gives an empty interior and not
    // a negative one.
    const double d = caja.padding() + (caja.bordeAncho() > 0 ? caja.bordeAncho() : 0);
    return {d, d, std::max(W - 2 * d, 0.0), std::max(H - 2 * d, 0.0)};
}

// Splits a colour into a hexadecimal value and, only when it is not opaque, a separate opacity
// attribute: 0x80FF0000 for fill gives "#ff0000" and a fill-opacity of 0.502.
QString GeneradorSvg::_pintura(const QString& a, QRgb color)
{
    QString r = u' ' + a + u"=\"#"_s +
                QString::asprintf("%02x%02x%02x", qRed(color), qGreen(color), qBlue(color)) + u'"';
    const double opacidad = qAlpha(color) / 255.0;
    if (opacidad < 0.999)
        r += u' ' + a + u"-opacity=\""_s + n3(opacidad) + u'"';
    return r;
}

// Runs the given painting on a transparent picture and returns it as an image tag covering area.
// pintar is called before returning, so lambdas may capture the caller's locals by reference. The
// result belongs in _cuerpo because it contains a marker.
QString GeneradorSvg::_sombra(const QRectF& area, const std::function<void(QPainter&)>& pintar)
{
    if (area.isEmpty())
        return {};
    // Two pixels per unit, to keep the soft edge smooth when the document is enlarged.
    QImage imagen(qCeil(2 * area.width()), qCeil(2 * area.height()), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        // The block ends the painter before the image is moved to the encoder.
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        // Brings the area's corner to pixel 0,0, so that pintar can work in the element's own
        // coordinates, negative ones included.
        p.translate(-area.topLeft());
        pintar(p);
    }
    const QString png = _png(std::move(imagen), false);
    return u"<image"_s + GeneradorSvgInterno::atributo(u"x"_s, n(area.left())) +
           GeneradorSvgInterno::atributo(u"y"_s, n(area.top())) +
           GeneradorSvgInterno::atributo(u"width"_s, n(area.width())) +
           GeneradorSvgInterno::atributo(u"height"_s, n(area.height())) +
           GeneradorSvgInterno::atributo(u"preserveAspectRatio"_s, u"none"_s) +
           GeneradorSvgInterno::atributo(u"opacity"_s, u"1"_s) +
           GeneradorSvgInterno::atributo(u"xlink:href"_s, u"data:image/png;base64,"_s + png) + u"/>"_s;
}

// Writes the shadow, the fill and the border in that order, since each is painted over the one
// before.
QString GeneradorSvg::_caja(const EstiloCaja& caja, double W, double H)
{
    using namespace GeneradorSvgInterno;
    QString r;
    const double radio = caja.radio();
    const double s = caja.sombra();
    if (s > 0) {
        // Como la sombra de la caja del visor: la misma forma, el mismo desplazamiento y desenfoque.
        const double sigma = s;
        // The radius is limited to half the shorter side, as SVG does with rx and ry, so the
        // shadow has the same corners as the rectangle.
        const double radioPintado = std::max(0.0, std::min(radio, std::min(W, H) / 2));
        QPainterPath forma;
        forma.addRoundedRect(QRectF(0, 0.6 * s, W, H), radioPintado, radioPintado);
        // Room for the blur: three deviations and 2 more on each side, so a shadow of 10 widens
        // the area by 32.
        const double crece = 3 * sigma + 2;
        const QRectF area = forma.boundingRect().adjusted(-crece, -crece, crece, crece);
        r += _sombra(area, [&forma, sigma](QPainter& p) {
            const QTransform t = p.transform();
            // The shape goes on a separate layer of the same size because the blur works on a
            // whole picture in pixels.
            QImage capa(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
            capa.fill(Qt::transparent);
            {
                QPainter pc(&capa);
                pc.setRenderHint(QPainter::Antialiasing);
                pc.setTransform(t);
                pc.fillPath(forma, QColor::fromRgba(negroSombra));
            }
            // The deviation is in the element's units and m11 is the painter's scale, 2 here, so a
            // shadow of 10 is blurred with 20 pixels.
            capa = Desenfoque::aplicar(capa, sigma * t.m11());
            p.save();
            // The layer is already in pixels; leaving the transformation on would scale and move
            // it a second time.
            p.resetTransform();
            p.setOpacity(opacidadSombraCaja);
            p.drawImage(QPointF(), capa);
            p.restore();
        });
    }
    if (caja.relleno() && qAlpha(*caja.relleno()) > 0) {
        r += u"<rect"_s + atributo(u"width"_s, n(W)) + atributo(u"height"_s, n(H));
        if (radio > 0)
            r += atributo(u"rx"_s, n(radio));
        r += _pintura(u"fill"_s, *caja.relleno()) + u"/>"_s;
    }
    const double b = caja.bordeAncho();
    if (b > 0) {
        // A stroke is centred on its outline, so the rectangle is moved in by half the border:
        // with 4 on a width of 100 it runs from 2 to 98 and paints from 0 to 100.
        r += u"<rect"_s + atributo(u"x"_s, n(b / 2)) + atributo(u"y"_s, n(b / 2)) +
             atributo(u"width"_s, n(W - b)) + atributo(u"height"_s, n(H - b));
        // The radius shrinks by the same half, so the outer edge of the border keeps the box's
        // radius.
        if (radio - b / 2 > 0)
            r += atributo(u"rx"_s, n(radio - b / 2));
        r += u" fill=\"none\""_s + _pintura(u"stroke"_s, caja.bordeColor()) +
             atributo(u"stroke-width"_s, n(b)) + u"/>"_s;
    }
    return r;
}

// Draws a figure from one path used for both fill and border. An empty string means there is no
// room to draw and is accepted as is; nullopt means the gradient cannot be expressed and a capture
// is needed.
std::optional<QString> GeneradorSvg::_forma(FiguraForma figura, const EstiloCaja& caja,
                                            const std::optional<DegradadoRelleno>& degradado, double W,
                                            double H)
{
    using namespace GeneradorSvgInterno;
    const double p = caja.padding();
    QRectF r(p, p, std::max(W - 2 * p, 0.0), std::max(H - 2 * p, 0.0));
    const bool linea = figura == FiguraForma::linea;
    // A line without a border width is still drawn, 1 wide; other figures may have no stroke at
    // all.
    const double w = linea ? std::max(caja.bordeAncho(), 1.0) : caja.bordeAncho();
    r.adjust(w / 2, w / 2, -w / 2, -w / 2);
    // A height of exactly 0 is allowed, which lets a flat horizontal line through; a width of 0 is
    // not.
    if (r.width() <= 0 || r.height() < 0)
        return QString();
    const QString d = trazadoSvgForma(figura, r, caja.radio());
    if (linea) {
        // A line has no area to fill, so without a border width it takes the fill colour, and the
        // border colour if there is no fill either.
        const QRgb color =
            caja.bordeAncho() > 0 ? caja.bordeColor() : caja.relleno().value_or(caja.bordeColor());
        return u"<path"_s + atributo(u"d"_s, d) + u" fill=\"none\""_s + _pintura(u"stroke"_s, color) +
               atributo(u"stroke-width"_s, n(w)) + u" stroke-linecap=\"round\"/>"_s;
    }
    QString salida;
    const double s = caja.sombra();
    // A figure with neither fill nor gradient casts no shadow, as there is no surface to cast it.
    if (s > 0 && (caja.relleno() || degradado)) {
        const QPainterPath contorno = caminoForma(figura, r, caja.radio());
        const double crece = 2.5 * s + 4;
        const QRectF area = contorno.boundingRect().adjusted(-crece, -crece, crece, crece);
        salida +=
            _sombra(area, [&contorno, s](QPainter& pintor) { pintarSombraElevacion(pintor, contorno, s); });
    }
    if (degradado) {
        const auto id = _degradado(*degradado, r);
        if (!id)
            return std::nullopt;
        salida += u"<path"_s + atributo(u"d"_s, d) + atributo(u"fill"_s, u"url(#"_s + *id + u')') + u"/>"_s;
    } else if (caja.relleno()) {
        salida += u"<path"_s + atributo(u"d"_s, d) + _pintura(u"fill"_s, *caja.relleno()) + u"/>"_s;
    }
    if (caja.bordeAncho() > 0)
        salida += u"<path"_s + atributo(u"d"_s, d) + u" fill=\"none\""_s +
                  _pintura(u"stroke"_s, caja.bordeColor()) +
                  atributo(u"stroke-width"_s, n(caja.bordeAncho())) + u" stroke-linejoin=\"round\"/>"_s;
    return salida;
}

// Adds the gradient to _defs and returns its id for use in url(#...). The coordinates are those of
// the element using it, so r has to be the rectangle in that element's local space. Sweep
// gradients return nothing.
std::optional<QString> GeneradorSvg::_degradado(const DegradadoRelleno& g, const QRectF& r)
{
    using namespace GeneradorSvgInterno;
    const QString id = _id(u"degradado"_s);
    if (g.tipo() == TipoDegradado::barrido)
        return std::nullopt;
    QString paradas;
    const qsizetype cuantos = g.colores().size();
    for (qsizetype i = 0; i < cuantos; ++i) {
        const QRgb c = g.colores()[i];
        // Colours are spread evenly: three give 0, 0.5 and 1. A single one goes at 0, which avoids
        // dividing by zero.
        const double offset = cuantos > 1 ? static_cast<double>(i) / static_cast<double>(cuantos - 1) : 0.0;
        paradas +=
            u"<stop"_s + atributo(u"offset"_s, n3(offset)) +
            atributo(u"stop-color"_s, QString::asprintf("#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c)));
        if (qAlpha(c) / 255.0 < 0.999)
            paradas += atributo(u"stop-opacity"_s, n3(qAlpha(c) / 255.0));
        paradas += u"/>"_s;
    }
    if (g.tipo() == TipoDegradado::radial) {
        QPointF c = r.center();
        // The exported gradient does not move, so an animated one gets a fixed centre shifted
        // right by 0.35 of half the width: 35 units on a rectangle 200 wide.
        if (g.animado())
            c.rx() += 0.35 * r.width() / 2;
        _defs += u"<radialGradient"_s + atributo(u"id"_s, id) + u" gradientUnits=\"userSpaceOnUse\""_s +
                 atributo(u"cx"_s, n(c.x())) + atributo(u"cy"_s, n(c.y())) +
                 atributo(u"r"_s, n(0.8 * std::min(r.width(), r.height()))) + u'>' + paradas +
                 u"</radialGradient>\n"_s;
        return id;
    }
    // The ends lie on both sides of the centre, at half the width by the cosine and half the
    // height by the sine. Angle 0 runs from left to right and 90 from top to bottom, as y grows
    // downwards.
    const double a = qDegreesToRadians(g.angulo());
    const QPointF c = r.center();
    const double dx = std::cos(a) * r.width() / 2;
    const double dy = std::sin(a) * r.height() / 2;
    _defs += u"<linearGradient"_s + atributo(u"id"_s, id) + u" gradientUnits=\"userSpaceOnUse\""_s +
             atributo(u"x1"_s, n(c.x() - dx)) + atributo(u"y1"_s, n(c.y() - dy)) +
             atributo(u"x2"_s, n(c.x() + dx)) + atributo(u"y2"_s, n(c.y() + dy)) + u'>' + paradas +
             u"</linearGradient>\n"_s;
    return id;
}

// Lays the text out here and writes each line at a fixed position, because SVG text does not wrap
// by itself in the markup used. It also records which fonts the document needs.
QString GeneradorSvg::_texto(const QString& texto, const EstiloTexto& estilo, const QRectF& r)
{
    using namespace GeneradorSvgInterno;
    if (espacioSolo(texto))
        return {};
    const EstiloTextoPintado e = estiloTextoDiagrama(estilo);
    const QPointF alineacion = estilo.alignment();
    const DisposicionTexto d =
        DisposicionTexto::disponer(texto, e.fuente, e.altoLinea, alineacion.x(), std::max(r.width(), 0.0));
    // The alignment goes from -1 to 1 on each axis. A block 120 wide in a box of 200 has 80 spare:
    // -1 leaves it at 0, 0 at 40 and 1 at 80.
    const double izquierda = r.left() + (r.width() - d.tamano.width()) * (alineacion.x() + 1) / 2;
    const double arriba = r.top() + (r.height() - d.tamano.height()) * (alineacion.y() + 1) / 2;
    const QString familia = estilo.fuente() ? estilo.fuente()->trimmed() : QString();
    const bool conLicencia = familia == familiaConLicencia;
    QString familias;
    if (conLicencia)
        familias =
            u"'"_s + x(familia) + u"', 'Futura Condensed', 'Roboto Condensed', 'Arial Narrow', sans-serif"_s;
    else if (!familia.isEmpty())
        familias = u"'"_s + x(familia) + u"', sans-serif"_s;
    else
        familias = u"'Segoe UI', Roboto, Arial, sans-serif"_s;
    // Lo que el documento no lleva dentro va con el ancho medido aquí en cada línea.
    const bool largoFijo = conLicencia || familia.isEmpty();
    if (conLicencia) {
        if (!_sinIncrustar.contains(familia))
            _sinIncrustar.append(familia);
    } else if (!familia.isEmpty()) {
        // Bold and italic are part of the key because each variant is a separate file to embed.
        const Fuente f{familia, estilo.negrita(), estilo.cursiva()};
        if (!_fuentes.contains(f))
            _fuentes.append(f);
    }
    QString g = u"<g"_s + atributo(u"font-family"_s, familias) + atributo(u"font-size"_s, n(estilo.tamano()));
    // The family that is not embedded is written in bold whatever the style says, which also
    // applies to the substitutes that may replace it.
    if (estilo.negrita() || conLicencia)
        g += u" font-weight=\"700\""_s;
    if (estilo.cursiva())
        g += u" font-style=\"italic\""_s;
    g += _pintura(u"fill"_s, estilo.color()) + u'>';
    for (const LineaDispuesta& l : d.lineas) {
        QString linea = DisposicionTexto::textoDe(texto, l);
        // Skipping a blank line does not move the others, since each one carries its own baseline.
        if (espacioSolo(linea))
            continue;
        // textLength spreads the width over all the characters in the tag, so trailing spaces
        // would take a share of it and squeeze the visible letters.
        if (largoFijo)
            while (!linea.isEmpty() && linea.back().isSpace())
                linea.chop(1);
        g += u"<text"_s + atributo(u"x"_s, n(izquierda + l.x)) + atributo(u"y"_s, n(arriba + l.base));
        // Makes a substitute font occupy the width measured here; a zero width would collapse the
        // line, so it is left out.
        if (largoFijo && l.ancho > 0)
            g += atributo(u"textLength"_s, n(l.ancho)) + u" lengthAdjust=\"spacingAndGlyphs\""_s;
        g += u" xml:space=\"preserve\">"_s + x(linea) + u"</text>"_s;
    }
    g += u"</g>"_s;
    return g;
}

// ─── La columna SVG de los tipos ───────────────────────────────────────────────────────────────

namespace GeneradorSvgTipos {

// Uses the stored text, without the current values, so the name does not change with the data.
QString nombreTexto(const ElementoDiagrama& e, const QString&)
{
    const QString t = static_cast<const ElementoTexto&>(e).texto();
    return t.trimmed().isEmpty() ? u"Texto vacío"_s : GeneradorSvgInterno::resumen(t);
}

QString nombreBoton(const ElementoDiagrama& e, const QString& tipo)
{
    const QString t = static_cast<const ElementoBoton&>(e).texto();
    return t.trimmed().isEmpty() ? tipo : tipo + u" · "_s + GeneradorSvgInterno::resumen(t);
}

QString nombreForma(const ElementoDiagrama& e, const QString&)
{
    return nombreFigura(static_cast<const ElementoForma&>(e).figura());
}

// Looks at the element's base URL, not the one chosen by its value rule, so the name is the same
// whatever the value.
QString nombreImagen(const ElementoDiagrama& e, const QString& tipo)
{
    switch (tipoMedioDe(static_cast<const ElementoImagen&>(e).url())) {
    case TipoMedio::video:
        return u"Vídeo"_s;
    case TipoMedio::svg:
        return u"SVG"_s;
    case TipoMedio::imagen:
        break;
    }
    return tipo;
}

QString nombreIcono(const ElementoDiagrama& e, const QString& tipo)
{
    return tipo + u" · "_s + static_cast<const ElementoIcono&>(e).icono().icono();
}

QString nombreContenedor(const ElementoDiagrama& e, const QString& tipo)
{
    return tipo + u" ("_s + QString::number(static_cast<const ElementoContenedor&>(e).huecos()) +
           u" huecos)"_s;
}

QString nombreTiempo(const ElementoDiagrama&, const QString&)
{
    return u"Exterior"_s;
}

QString nombreVencimiento(const ElementoDiagrama&, const QString&)
{
    return u"Vencimiento"_s;
}

bool siempre(const ElementoDiagrama&)
{
    return true;
}

// A button with an icon is captured, because _vectorialBoton draws only the box and the text.
bool botonVectorial(const ElementoDiagrama& e)
{
    return !static_cast<const ElementoBoton&>(e).icono();
}

bool formaVectorial(const ElementoDiagrama& e)
{
    const auto& f = static_cast<const ElementoForma&>(e);
    return !f.patron() && !(f.degradado() && f.degradado()->tipo() == TipoDegradado::barrido);
}

// Colour effects and links to other data lead to a capture. Mirroring and cropping are not tested
// because _imagen writes them as vector markup.
bool imagenVectorial(const ElementoDiagrama& e)
{
    const auto& i = static_cast<const ElementoImagen&>(e);
    const EfectosImagen& efectos = i.efectos();
    return !efectos.invertirColores() && efectos.brillo() == 0 && efectos.contraste() == 1 &&
           efectos.saturacion() == 1 && i.vinculos().isEmpty();
}

} // namespace GeneradorSvgTipos

// Finds a type's row by using its enumeration value as the index. Rows with only a type have no
// name function and no vector drawing, so they use the catalogue's name and a capture.
const GeneradorSvg::FilaSvg& GeneradorSvg::_filaSvg(TipoElemento tipo)
{
    using namespace GeneradorSvgTipos;
    using T = TipoElemento;
    using G = GeneradorSvg;
    // Relies on desconocido being the last value of the enumeration, so that its number plus one
    // is the number of types.
    constexpr std::size_t numeroTipos = static_cast<std::size_t>(TipoElemento::desconocido) + 1;
    // En el orden de TipoElemento, `desconocido` al final.
    static constexpr std::array<FilaSvg, numeroTipos> filas = {{
        {T::texto, &nombreTexto, &siempre, &G::_vectorialTexto},
        {T::tuberia},
        {T::imagen, &nombreImagen, &imagenVectorial, &G::_vectorialImagen},
        {T::parametro},
        {T::modelo3d},
        {T::boton, &nombreBoton, &botonVectorial, &G::_vectorialBoton},
        {T::icono, &nombreIcono, &siempre, &G::_vectorialIcono},
        {T::leyenda},
        {T::html},
        {T::forma, &nombreForma, &formaVectorial, &G::_vectorialForma},
        {T::contenedor, &nombreContenedor},
        {T::alarmas},
        {T::grafica},
        {T::mapa},
        {T::carrusel},
        {T::tarjeta},
        {T::diagnostico},
        {T::ajustes},
        {T::conexion},
        {T::tiempo, &nombreTiempo},
        {T::vencimiento, &nombreVencimiento},
        {T::desconocido},
    }};
    // Checks at compile time that each row sits at its type's position and that vectorial and
    // contenido come together. A new type without a row also fails: the missing entry at the end
    // defaults to desconocido, which does not match its position.
    constexpr bool enOrden = [] {
        for (std::size_t i = 0; i < filas.size(); ++i)
            if (static_cast<std::size_t>(filas[i].tipo) != i || !filas[i].vectorial != !filas[i].contenido)
                return false;
        return true;
    }();
    static_assert(enOrden, "la fila i de la columna SVG es la del valor i de TipoElemento; lo vectorial, "
                           "con su contenido");
    const auto i = static_cast<std::size_t>(tipo);
    // A value beyond the enumeration gets the last row, desconocido, instead of reading outside
    // the array.
    return i < filas.size() ? filas[i] : filas.back();
}
