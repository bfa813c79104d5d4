/*
 * Turns a text and a style into a QR code painted on screen, encoded as PNG or written as SVG.
 * matrizQr encodes the text, and trazarQr walks the matrix and sends shapes, measured in modules,
 * to a LienzoQr; LienzoPintor converts them to pixels and LienzoSvg to path data, so one geometry
 * serves the three outputs. Encoded matrices and the logo are cached and shared between threads
 * under one mutex, which is not recursive. Encoding, logo and image failures come back as ErrorQr.
 * The style also converts to and from JSON here.
 */
#include "EstiloQr.h"

#include "Diagrama/Exportar/CodificadorPng.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

#include <cmath>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace EstiloQrInterno {

constexpr QRgb blancoQr = TokensCodigosQr::fondoQr;

// These words are the ones desdeJson compares against; changing one side alone would make a saved
// "redondos" load as cuadrados.
const char* nombrePuntos(PuntosQr p)
{
    return p == PuntosQr::redondos ? "redondos" : "cuadrados";
}

const char* nombreEsquinas(EsquinasQr e)
{
    switch (e) {
    case EsquinasQr::redondeadas:
        return "redondeadas";
    case EsquinasQr::circulos:
        return "circulos";
    case EsquinasQr::cuadradas:
        // Leaves the switch for the final return, so a value outside the three cases is also
        // written as "cuadradas".
        break;
    }
    return "cuadradas";
}

// Lets desdeJson treat odd types as unknown words instead of throwing: null becomes an empty text,
// and true becomes "true", which matches no style and is not a hexadecimal color.
QString textoDe(const json& v)
{
    if (v.is_null())
        return {};
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

// La matriz guardada por nivel y texto: los azulejos piden la misma muchas veces.
QCache<QString, std::shared_ptr<const MatrizQr>>& cacheMatrices()
{
    // Entries are inserted with the default cost of 1, so it holds up to 512 matrices and then
    // discards the least recently used. The cache owns the shared_ptr objects, not the matrices: a
    // matrix in use outlives its eviction.
    static QCache<QString, std::shared_ptr<const MatrizQr>> cache(512);
    return cache;
}

// Both are guarded by cerrojoDibujo. While logoLeido has a value the file is not read again, so a
// change of path must also clear it.
QString rutaLogoPruebas;
std::optional<LogoQr> logoLeido;

// Las imágenes de un ZIP se dibujan fuera del hilo de la interfaz mientras los azulejos dibujan en él: la
// caché de matrices y el logotipo leído se tocan con este cerrojo.
QMutex& cerrojoDibujo()
{
    static QMutex cerrojo;
    return cerrojo;
}

// Lienzo de QPainter (pantalla y PNG): escala en píxeles por módulo.
class LienzoPintor final : public LienzoQr
{
public:
    // Keeps a reference to the painter and a bare pointer to the logo; both must outlive the
    // canvas. A null logo is allowed and draws nothing.
    LienzoPintor(QPainter& pintor, QPointF origen, double escala, const QImage* logo)
        : _p(pintor), _origen(origen), _escala(escala), _logo(logo)
    {}

    void rect(const QRectF& r, QRgb color, double radio) override
    {
        if (radio == 0) {
            // Bordes a píxel entero y sin suavizado: módulos vecinos se tocan sin costuras ni solapes.
            const int x0 = static_cast<int>(std::floor(_origen.x() + r.left() * _escala));
            const int y0 = static_cast<int>(std::floor(_origen.y() + r.top() * _escala));
            const int x1 = static_cast<int>(std::floor(_origen.x() + r.right() * _escala));
            const int y1 = static_cast<int>(std::floor(_origen.y() + r.bottom() * _escala));
            _p.setRenderHint(QPainter::Antialiasing, false);
            // The size comes from the rounded edges, not from a rounded module. At 1200 / 29 =
            // 41.38 pixels per module, the one at x = 4 covers 165 to 206 (41 pixels) and the next
            // 206 to 248 (42).
            _p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), QColor::fromRgba(color));
            return;
        }
        _p.setRenderHint(QPainter::Antialiasing, true);
        _p.setPen(Qt::NoPen);
        _p.setBrush(QColor::fromRgba(color));
        _p.drawRoundedRect(px(r), radio * _escala, radio * _escala);
    }

    void anillo(const QRectF& fuera, const QRectF& dentro, QRgb color, double radioFuera,
                double radioDentro) override
    {
        QPainterPath camino;
        // With the odd-even rule the inner rectangle is subtracted, so whatever lies under the
        // hole of the ring stays visible.
        camino.setFillRule(Qt::OddEvenFill);
        camino.addRoundedRect(px(fuera), radioFuera * _escala, radioFuera * _escala);
        camino.addRoundedRect(px(dentro), radioDentro * _escala, radioDentro * _escala);
        _p.setRenderHint(QPainter::Antialiasing, true);
        _p.fillPath(camino, QColor::fromRgba(color));
    }

    void circulo(const QPointF& centro, QRgb color, double radio) override
    {
        _p.setRenderHint(QPainter::Antialiasing, true);
        _p.setPen(Qt::NoPen);
        _p.setBrush(QColor::fromRgba(color));
        _p.drawEllipse(_origen + centro * _escala, radio * _escala, radio * _escala);
    }

    void texto(const QString& texto, const QRectF& r, QRgb color, double tamano) override
    {
        QFont fuente =
            Fuentes::fuente(QString::fromUtf16(Fuentes::familiaInter), tamano * _escala, QFont::Bold);
        // The same 0.04 factor is used by LienzoSvg, which keeps the letter spacing alike in both
        // outputs.
        fuente.setLetterSpacing(QFont::AbsoluteSpacing, 0.04 * tamano * _escala);
        _p.setRenderHint(QPainter::Antialiasing, true);
        _p.setRenderHint(QPainter::TextAntialiasing, true);
        _p.setFont(fuente);
        _p.setPen(QColor::fromRgba(color));
        _p.drawText(px(r), Qt::AlignCenter | Qt::TextSingleLine, texto);
    }

    void logo(const QRectF& r) override
    {
        // Also protects the division below from a zero height.
        if (!_logo || _logo->isNull() || _logo->height() == 0)
            return;
        const double proporcion = static_cast<double>(_logo->width()) / _logo->height();
        _p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        _p.drawImage(encajarQr(px(r), proporcion), *_logo);
    }

private:
    QRectF px(const QRectF& r) const
    {
        return {_origen.x() + r.left() * _escala, _origen.y() + r.top() * _escala, r.width() * _escala,
                r.height() * _escala};
    }

    QPainter& _p;
    QPointF _origen;
    double _escala;
    const QImage* _logo;
};

// Lienzo de texto SVG: junta las formas seguidas de un color en un solo `path`.
class LienzoSvg final : public LienzoQr
{
public:
    LienzoSvg(QByteArray logoBase64, double proporcion)
        : _logo(std::move(logoBase64)), _proporcion(proporcion)
    {}

    QString salida;

    void rect(const QRectF& r, QRgb color, double radio) override { trazo(color) += rrect(r, radio); }

    void anillo(const QRectF& fuera, const QRectF& dentro, QRgb color, double radioFuera,
                double radioDentro) override
    {
        // SVG paints in document order, so earlier shapes still pending must be written before
        // this one. The ring gets a path of its own, where the evenodd rule empties its inside.
        volcar();
        elementoPath(color, rrect(fuera, radioFuera) + rrect(dentro, radioDentro));
    }

    void circulo(const QPointF& c, QRgb color, double radio) override
    {
        const QString r = numeroSvgQr(radio);
        // Two half turns, because an arc that ends where it starts draws nothing. For center
        // (14.5, 14.5) and radius 0.45 it starts at 14.050, advances 0.900 and comes back.
        trazo(color) += u"M"_s + numeroSvgQr(c.x() - radio) + u' ' + numeroSvgQr(c.y()) + u'a' + r + u' ' +
                        r + u" 0 1 0 "_s + numeroSvgQr(2 * radio) + u" 0a"_s + r + u' ' + r + u" 0 1 0 "_s +
                        numeroSvgQr(-2 * radio) + u" 0z"_s;
    }

    void texto(const QString& texto, const QRectF& r, QRgb /*color*/, double tamano) override
    {
        volcar();
        QString contenido = texto;
        // The ampersand goes first; otherwise the one in a fresh "&lt;" would be escaped again.
        // Quotes can stay, since this is element content and not an attribute.
        contenido.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
        salida += u"<text x=\""_s + numeroSvgQr(r.center().x()) + u"\" y=\""_s +
                  numeroSvgQr(r.center().y() + 0.35 * tamano) +
                  u"\" text-anchor=\"middle\" font-family=\"Inter, Arial, Helvetica, sans-serif\" "
                  u"font-weight=\"700\" letter-spacing=\""_s +
                  numeroSvgQr(0.04 * tamano) + u"\" font-size=\""_s + numeroSvgQr(tamano) + u"\" fill=\""_s +
                  hex(blancoQr) + u"\">"_s + contenido + u"</text>"_s;
    }

    void logo(const QRectF& r) override
    {
        if (_logo.isEmpty())
            return;
        // The white tile under the logo is still pending here; written after the image, it would
        // cover it.
        volcar();
        const QRectF e = encajarQr(r, _proporcion);
        salida += u"<image x=\""_s + numeroSvgQr(e.x()) + u"\" y=\""_s + numeroSvgQr(e.y()) +
                  u"\" width=\""_s + numeroSvgQr(e.width()) + u"\" height=\""_s + numeroSvgQr(e.height()) +
                  u"\" href=\"data:image/png;base64,"_s + QString::fromLatin1(_logo) + u"\"/>"_s;
    }

    // Writes the accumulated path and forgets its color. It must also run once after the last
    // shape: in a code without a logo, the modules are still pending when trazarQr returns.
    void volcar()
    {
        for (const auto& [color, datos] : _pendientes)
            if (!datos.isEmpty())
                elementoPath(color, datos);
        _pendientes.clear();
        _actual.reset();
    }

private:
    static QString hex(QRgb color)
    {
        // The mask drops the alpha byte, so 0xFF102030 is written as #102030.
        return u"#"_s + QStringLiteral("%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    }

    void elementoPath(QRgb color, const QString& datos)
    {
        salida += u"<path fill=\""_s + hex(color) + u"\" fill-rule=\"evenodd\" d=\""_s + datos + u"\"/>"_s;
    }

    // Closed outline of a rectangle. Without a radius it uses short relative steps, so the module
    // at (8, 4) is "M8 4h1v1h-1z"; with one it goes clockwise from the top edge, joining the sides
    // with quarter arcs. The radius must not exceed half the shorter side.
    static QString rrect(const QRectF& q, double r)
    {
        const double l = q.left(), t = q.top(), R = q.right(), B = q.bottom();
        if (r == 0)
            return u"M"_s + numeroSvgQr(l) + u' ' + numeroSvgQr(t) + u'h' + numeroSvgQr(R - l) + u'v' +
                   numeroSvgQr(B - t) + u'h' + numeroSvgQr(-(R - l)) + u'z';
        const QString rr = numeroSvgQr(r);
        const QString arco = u"A"_s + rr + u' ' + rr + u" 0 0 1 "_s;
        return u"M"_s + numeroSvgQr(l + r) + u' ' + numeroSvgQr(t) + u'H' + numeroSvgQr(R - r) + arco +
               numeroSvgQr(R) + u' ' + numeroSvgQr(t + r) + u'V' + numeroSvgQr(B - r) + arco +
               numeroSvgQr(R - r) + u' ' + numeroSvgQr(B) + u'H' + numeroSvgQr(l + r) + arco +
               numeroSvgQr(l) + u' ' + numeroSvgQr(B - r) + u'V' + numeroSvgQr(t + r) + arco +
               numeroSvgQr(l + r) + u' ' + numeroSvgQr(t) + u'z';
    }

    // Los datos pendientes del color; si cambia el color, antes se vuelca lo pendiente.
    QString& trazo(QRgb color)
    {
        if (_actual && *_actual != color)
            volcar();
        _actual = color;
        for (auto& [c, datos] : _pendientes)
            if (c == color)
                return datos;
        // The reference returned points into the vector and stops being valid at the next flush,
        // so it is meant to be used at once.
        _pendientes.emplace_back(color, QString());
        return _pendientes.back().second;
    }

    QByteArray _logo;
    double _proporcion;
    // Holds one entry at most, because trazo flushes before changing color. Shapes of one color
    // share a path with the evenodd rule, so they must not overlap: the overlap would come out
    // empty.
    std::vector<std::pair<QRgb, QString>> _pendientes;
    std::optional<QRgb> _actual;
};

// The matrix goes first, so a text that does not fit fails without reading the logo file. logo
// stays empty when the style does not ask for one. matrizQr has released the mutex by the time
// cargarLogoQr locks it.
Resultado<std::shared_ptr<const MatrizQr>, ErrorQr> matrizYLogo(const QString& texto, const EstiloQr& estilo,
                                                                std::optional<LogoQr>& logo)
{
    auto matriz = matrizQr(texto, estilo);
    if (!matriz)
        return matriz.error();
    if (estilo.logo) {
        auto l = cargarLogoQr();
        if (!l)
            return l.error();
        logo = std::move(l).valor();
    }
    return matriz;
}

} // namespace EstiloQrInterno

// Tolerant reading: anything that is not an object gives the default style, and unknown words fall
// back to square shapes. A texto_marco that is neither text nor null is the one case that returns
// an error.
Resultado<EstiloQr, ErrorQr> EstiloQr::desdeJson(const json& valor)
{
    using namespace EstiloQrInterno;
    EstiloQr e;
    // Has to come before the lookups, since value() throws on something that is not an object.
    if (!valor.is_object())
        return e;
    const QString color = textoDe(valor.value("color", json()));
    bool ok = false;
    const uint argb = color.toUInt(&ok, 16);
    // A missing color arrives as an empty text, fails the conversion and takes the default.
    e.color = ok ? static_cast<QRgb>(argb) : TokensCodigosQr::colorQrPorOmision;
    const QString puntos = textoDe(valor.value("puntos", json()));
    e.puntos = puntos == u"redondos"_s ? PuntosQr::redondos : PuntosQr::cuadrados;
    const QString esquinas = textoDe(valor.value("esquinas", json()));
    e.esquinas = esquinas == u"redondeadas"_s ? EsquinasQr::redondeadas
                 : esquinas == u"circulos"_s  ? EsquinasQr::circulos
                                              : EsquinasQr::cuadradas;
    const auto logo = valor.find("logo");
    // Requires a real boolean: 1 or "true" leave the logo off, and the frame below follows the
    // same rule.
    e.logo = logo != valor.end() && logo->is_boolean() && logo->get<bool>();
    const auto marco = valor.find("marco");
    e.marco = marco != valor.end() && marco->is_boolean() && marco->get<bool>();
    const auto texto = valor.find("texto_marco");
    if (texto != valor.end() && !texto->is_null()) {
        if (!texto->is_string())
            return ErrorQr{u"El texto del marco del estilo no es un texto"_s};
        e.textoMarco = QString::fromStdString(texto->get<std::string>());
    }
    return e;
}

json EstiloQr::aJson() const
{
    using namespace EstiloQrInterno;
    // Eight digits with alpha first, padded with zeros, which is the form desdeJson reads back in
    // base 16.
    return json{{"color", QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toStdString()},
                {"puntos", nombrePuntos(puntos)},
                {"esquinas", nombreEsquinas(esquinas)},
                {"logo", logo},
                {"marco", marco},
                {"texto_marco", textoMarco.toStdString()}};
}

EstiloQr EstiloQr::copyWith(const Cambios& c) const
{
    using namespace EstiloQrInterno;
    EstiloQr e = *this;
    // An absent change keeps the current value, while a present one replaces it even when it is
    // false or an empty text.
    e.color = c.color.value_or(color);
    e.puntos = c.puntos.value_or(puntos);
    e.esquinas = c.esquinas.value_or(esquinas);
    e.logo = c.logo.value_or(logo);
    e.marco = c.marco.value_or(marco);
    e.textoMarco = c.textoMarco.value_or(textoMarco);
    return e;
}

// Looks in the cache, encodes outside the lock and stores the result. Two threads may encode the
// same text at once; both get an equal matrix and the later insertion replaces the earlier one.
Resultado<std::shared_ptr<const MatrizQr>, ErrorQr> matrizQr(const QString& texto, const EstiloQr& estilo)
{
    using namespace EstiloQrInterno;
    // The level is part of the key because the same text gives a different matrix with a logo and
    // without it.
    const QString clave = (estilo.logo ? u"H:"_s : u"M:"_s) + texto;
    {
        const QMutexLocker bloqueo(&cerrojoDibujo());
        // The pointer belongs to the cache and another thread could evict it, so the shared_ptr is
        // copied before the lock is released.
        if (auto* guardada = cacheMatrices().object(clave))
            return *guardada;
    }
    const QByteArray datos = texto.toUtf8();
    // Version 0 lets the library choose the smallest size that fits. Level H, which tolerates the
    // most damage, makes up for the modules hidden by the logo; M is enough without one.
    QRcode* codigo = QRcode_encodeData(static_cast<int>(datos.size()),
                                       reinterpret_cast<const unsigned char*>(datos.constData()), 0,
                                       estilo.logo ? QR_ECLEVEL_H : QR_ECLEVEL_M);
    if (!codigo)
        return ErrorQr{u"El texto no cabe en un código QR"_s};
    auto matriz = std::make_shared<MatrizQr>();
    matriz->n = codigo->width;
    const auto total = static_cast<std::size_t>(codigo->width) * static_cast<std::size_t>(codigo->width);
    matriz->oscuros.resize(total);
    // The lowest bit says whether the module is dark; the others carry internal marks of the
    // library. The bits are copied because the code is freed right after.
    for (std::size_t i = 0; i < total; ++i)
        matriz->oscuros[i] = codigo->data[i] & 1u;
    QRcode_free(codigo);
    std::shared_ptr<const MatrizQr> constante = std::move(matriz);
    const QMutexLocker bloqueo(&cerrojoDibujo());
    cacheMatrices().insert(clave, new std::shared_ptr<const MatrizQr>(constante));
    return constante;
}

QSizeF tamanoQr(int n, const EstiloQr& estilo)
{
    using namespace EstiloQrInterno;
    const double w = n + 8 + (estilo.marco ? 2.4 : 0.0);
    return {w, w + (estilo.marco ? 5.8 : 0.0)};
}

int ladoLogoQr(int n)
{
    using namespace EstiloQrInterno;
    // For n = 21, 5.04 rounds to 5 modules; for n = 25 it is 6.
    return static_cast<int>(std::lround(0.24 * n));
}

// Largest rectangle of that width-to-height ratio that fits centered in r. In a 5 x 5 box, a ratio
// of 2 gives 5 x 2.5 and a ratio of 0.5 gives 2.5 x 5. The ratio must be positive.
QRectF encajarQr(const QRectF& r, double proporcion)
{
    using namespace EstiloQrInterno;
    QSizeF t;
    if (r.width() / proporcion > r.height())
        t = QSizeF(proporcion * r.height(), r.height());
    else
        t = QSizeF(r.width(), r.width() / proporcion);
    return {r.center().x() - t.width() / 2, r.center().y() - t.height() / 2, t.width(), t.height()};
}

// Draws from back to front, and the order matters: background, position patterns, modules, and
// finally the logo on its tile. It knows nothing of pixels, so a change here reaches the screen,
// the PNG and the SVG alike.
void trazarQr(LienzoQr& l, const MatrizQr& m, const EstiloQr& e)
{
    using namespace EstiloQrInterno;
    const int n = m.n;
    const QSizeF tam = tamanoQr(n, e);
    const double w = tam.width(), h = tam.height();
    // Origin of the first module: 4 light modules, plus the 1.2 of the border when there is a
    // frame.
    const double q = e.marco ? 5.2 : 4.0;
    // 1. Fondo, y con marco el cuadro blanco y el texto.
    if (!e.marco) {
        l.rect(QRectF(0, 0, w, h), blancoQr, 0);
    } else {
        l.rect(QRectF(0, 0, w, h), e.color, 3);
        l.rect(QRectF(QPointF(1.2, 1.2), QPointF(w - 1.2, w - 1.2)), blancoQr, 2);
        const QString texto = e.textoMarco.trimmed();
        if (!texto.isEmpty()) {
            // 3.5 unless the text is too long for 88 % of the width, counting 0.62 of the size per
            // character. With w = 31.4, 12 characters keep 3.5 and 20 go down to about 2.23.
            const double tamano = std::min(3.5, 0.88 * w / (0.62 * static_cast<double>(texto.size())));
            l.texto(texto, QRectF(QPointF(0, w - 1.2), QPointF(w, h)), blancoQr, tamano);
        }
    }
    // 2. Patrones de posición: arriba a la izquierda, arriba a la derecha, abajo a la izquierda.
    const std::pair<int, int> esquinas[] = {{0, 0}, {0, n - 7}, {n - 7, 0}};
    // Each pattern is a 7 x 7 ring one module thick around a 3 x 3 center. They are drawn whole so
    // that their corners can take a shape of their own.
    for (const auto& [fila, columna] : esquinas) {
        const QRectF o(q + columna, q + fila, 7, 7);
        const QRectF i = o.adjusted(1, 1, -1, -1);
        const QRectF c = o.adjusted(2, 2, -2, -2);
        switch (e.esquinas) {
        case EsquinasQr::cuadradas:
            l.anillo(o, i, e.color, 0, 0);
            l.rect(c, e.color, 0);
            break;
        case EsquinasQr::redondeadas:
            l.anillo(o, i, e.color, 2.2, 1.4);
            l.rect(c, e.color, 1);
            break;
        case EsquinasQr::circulos:
            // Radii equal to half the side, 3.5 of 7 and 2.5 of 5, turn both rounded rectangles
            // into circles.
            l.anillo(o, i, e.color, 3.5, 2.5);
            l.circulo(c.center(), e.color, 1.5);
            break;
        }
    }
    // 3. El hueco del logotipo.
    std::optional<QRectF> hueco;
    if (e.logo) {
        const double s = ladoLogoQr(n);
        const double centro = q + n / 2.0;
        hueco = QRectF(centro - s / 2, centro - s / 2, s, s);
    }
    // 4. Módulos, fuera de los patrones de posición y del hueco.
    for (int fila = 0; fila < n; ++fila) {
        for (int col = 0; col < n; ++col) {
            if (!m.oscuro(fila, col))
                continue;
            // Already drawn as patterns; repeating them as single modules would fill in the
            // rounded corners.
            if ((fila < 7 && col < 7) || (fila < 7 && col >= n - 7) || (fila >= n - 7 && col < 7))
                continue;
            const double x = q + col, y = q + fila;
            if (hueco) {
                const double cx = x + 0.5, cy = y + 0.5;
                // Decides by the center of the module, with the right and bottom edges excluded.
                // For n = 25 without a frame the gap runs from 13.5 to 19.5: the center at 13.5 is
                // dropped and the one at 19.5 stays, so exactly 6 columns go.
                if (hueco->left() <= cx && cx < hueco->right() && hueco->top() <= cy && cy < hueco->bottom())
                    continue;
            }
            if (e.puntos == PuntosQr::cuadrados)
                l.rect(QRectF(x, y, 1, 1), e.color, 0);
            else
                l.circulo(QPointF(x + 0.5, y + 0.5), e.color, 0.45);
        }
    }
    // 5. El logotipo sobre un cuadro blanco.
    if (hueco) {
        l.rect(*hueco, blancoQr, 1.2);
        // In a tile of 5 modules the margin is 0.6, which leaves 3.8 for the logo.
        const double margen = 0.12 * hueco->width();
        l.logo(hueco->adjusted(margen, margen, -margen, -margen));
    }
}

// The scale comes from the width alone, so destino should have the proportions of tamanoQr or the
// code will not match its height. Without an image, a style with a logo still gets its white tile.
void pintarQr(QPainter& pintor, const QRectF& destino, const MatrizQr& matriz, const EstiloQr& estilo,
              const QImage* logo)
{
    using namespace EstiloQrInterno;
    const QSizeF tam = tamanoQr(matriz.n, estilo);
    LienzoPintor lienzo(pintor, destino.topLeft(), destino.width() / tam.width(), logo);
    // The canvas changes the pen, brush, font and rendering hints; the caller gets its own back.
    pintor.save();
    trazarQr(lienzo, matriz, estilo);
    pintor.restore();
}

void ponerRutaLogoQrParaPruebas(const QString& ruta)
{
    using namespace EstiloQrInterno;
    const QMutexLocker bloqueo(&cerrojoDibujo());
    rutaLogoPruebas = ruta;
    // Without this, a logo already read would keep being used despite the new path.
    logoLeido.reset();
}

Resultado<LogoQr, ErrorQr> cargarLogoQr()
{
    using namespace EstiloQrInterno;
    // Held during the whole read, so threads that arrive together load the file once. Failures are
    // not stored, and the next call tries again.
    const QMutexLocker bloqueo(&cerrojoDibujo());
    if (logoLeido)
        return *logoLeido;
    const QString ruta =
        rutaLogoPruebas.isEmpty() ? Activos::ruta(u"lib/assets/logovelmora.png"_s) : rutaLogoPruebas;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return ErrorQr{u"No se pudo leer el logotipo: "_s + archivo.errorString()};
    LogoQr logo;
    // The original bytes are kept beside the decoded image: the SVG embeds the former and the
    // painter draws the latter.
    logo.png = archivo.readAll();
    QBuffer buffer(&logo.png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    logo.imagen = lector.read();
    if (logo.imagen.isNull())
        return ErrorQr{u"No se pudo leer el logotipo: "_s + lector.errorString()};
    logoLeido = logo;
    return logo;
}

Resultado<QByteArray, ErrorQr> pngDeQr(const QString& texto, const EstiloQr& estilo)
{
    using namespace EstiloQrInterno;
    std::optional<LogoQr> logo;
    const auto matriz = matrizYLogo(texto, estilo, logo);
    if (!matriz)
        return matriz.error();
    const QSizeF tam = tamanoQr((*matriz)->n, estilo);
    // The width is fixed at 1200 pixels and the height follows: 1200 without a frame, and 1422 for
    // n = 21 with one.
    const double escala = 1200.0 / tam.width();
    const int alto = static_cast<int>(std::lround(tam.height() * escala));
    QByteArray bytes;
    {
        QImage imagen(1200, alto, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the rounded corners of the frame leave pixels
        // that nothing paints.
        imagen.fill(Qt::transparent);
        {
            // This block ends the painter before the image is encoded.
            QPainter pintor(&imagen);
            LienzoPintor lienzo(pintor, QPointF(0, 0), escala, logo ? &logo->imagen : nullptr);
            trazarQr(lienzo, **matriz, estilo);
        }
        // El codificador de las exportaciones: franjas comprimidas a la vez, con el nivel de libpng.
        bytes = CodificadorPng::codificar(imagen);
    }
    if (bytes.isEmpty())
        return ErrorQr{u"No se pudo crear la imagen"_s};
    return bytes;
}

Resultado<QString, ErrorQr> svgDeQr(const QString& texto, const EstiloQr& estilo)
{
    using namespace EstiloQrInterno;
    std::optional<LogoQr> logo;
    const auto matriz = matrizYLogo(texto, estilo, logo);
    if (!matriz)
        return matriz.error();
    const QSizeF tam = tamanoQr((*matriz)->n, estilo);
    // Stays at 1 without a logo, when the empty base64 makes the canvas skip the image anyway.
    double proporcion = 1;
    QByteArray base64;
    if (logo) {
        base64 = logo->png.toBase64();
        if (logo->imagen.height() > 0)
            proporcion = static_cast<double>(logo->imagen.width()) / logo->imagen.height();
    }
    LienzoSvg lienzo(base64, proporcion);
    trazarQr(lienzo, **matriz, estilo);
    lienzo.volcar();
    // The viewBox is in modules and the nominal size is ten units per module, so 29 modules give
    // 290. The logo travels inside as base64, so the SVG needs no other file.
    return QString(u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 "_s + numeroSvgQr(tam.width()) +
                   u' ' + numeroSvgQr(tam.height()) + u"\" width=\""_s + numeroSvgQr(10 * tam.width()) +
                   u"\" height=\""_s + numeroSvgQr(10 * tam.height()) + u"\">"_s + lienzo.salida +
                   u"</svg>"_s);
}

Resultado<QByteArray, ErrorQr> pngDeQrBase64(const QString& texto, const EstiloQr& estilo)
{
    using namespace EstiloQrInterno;
    auto png = pngDeQr(texto, estilo);
    if (!png)
        return png.error();
    return png.valor().toBase64();
}

Resultado<QByteArray, ErrorQr> svgDeQrBase64(const QString& texto, const EstiloQr& estilo)
{
    using namespace EstiloQrInterno;
    auto svg = svgDeQr(texto, estilo);
    if (!svg)
        return svg.error();
    // The SVG goes through UTF-8 first, since the frame text may contain characters outside
    // Latin-1.
    return svg.valor().toUtf8().toBase64();
}

// Shortens the paths by writing whole numbers without decimals: 29 stays "29" and 31.4 becomes
// "31.400". The tolerance absorbs floating-point residue, and the decimal separator is a point in
// any locale, as SVG requires.
QString numeroSvgQr(double x)
{
    using namespace EstiloQrInterno;
    const double redondo = std::round(x);
    if (std::abs(x - redondo) < 1e-9)
        return QString::number(static_cast<qint64>(redondo));
    return QString::number(x, 'f', 3);
}
