/*
 * Converts image layers between JSON and structs, and computes and paints their boxes over an
 * image area. deLista reads a list through desdeJson, which skips range checks; limitada is the
 * separate step that brings a layer into range. pintar resolves the image of a layer, asks cajaDe
 * for its box at the current hover amount and fills that box. EnlaceTarjetaLayout independently
 * splits a card's height into header and image.
 */
#include "CapaEnlace.h"

#include "ValorPortada.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

HoverCapa HoverCapas::porNombre(const std::optional<QString>& nombre)
{
    // An empty optional equals no text, so a missing name falls through to ampliar.
    if (nombre == u"fijo"_s)
        return HoverCapa::fijo;
    if (nombre == u"menguar"_s)
        return HoverCapa::menguar;
    return HoverCapa::ampliar;
}

QString HoverCapas::nombre(HoverCapa capa)
{
    switch (capa) {
    case HoverCapa::fijo:
        return u"fijo"_s;
    case HoverCapa::menguar:
        return u"menguar"_s;
    case HoverCapa::ampliar:
        break;
    }
    return u"ampliar"_s;
}

// At full hover the drawn scale is 1.08 for ampliar, 0.92 for menguar and 1 for fijo.
double HoverCapas::factor(HoverCapa capa)
{
    switch (capa) {
    case HoverCapa::fijo:
        return 0;
    case HoverCapa::menguar:
        return -0.08;
    case HoverCapa::ampliar:
        break;
    }
    return 0.08;
}

CapaEnlace CapaEnlace::nueva(QByteArray bytes)
{
    CapaEnlace capa;
    // 0.32 + 0.36 + 0.32 = 1, so equal margins remain on both sides.
    capa.x = 0.32;
    capa.y = 0.32;
    capa.ancho = 0.36;
    capa.alto = 0.36;
    capa.bytes = std::move(bytes);
    return capa;
}

std::optional<CapaEnlace> CapaEnlace::desdeJson(const Json& mapa)
{
    if (!mapa.is_object())
        return std::nullopt;
    // Integers count as numbers too: a stored 1 is read as 1.0, while the text "1" is rejected.
    const auto numero = [&mapa](const char* clave) -> std::optional<double> {
        const auto it = mapa.find(clave);
        if (it == mapa.end() || !it->is_number())
            return std::nullopt;
        return it->get<double>();
    };
    const auto x = numero("x"), y = numero("y"), ancho = numero("ancho"), alto = numero("alto");
    if (!x || !y || !ancho || !alto)
        return std::nullopt;
    CapaEnlace capa;
    capa.x = *x;
    capa.y = *y;
    capa.ancho = *ancho;
    capa.alto = *alto;
    if (const auto it = mapa.find("url"); it != mapa.end() && it->is_string())
        capa.url = QString::fromStdString(it->get<std::string>());
    std::optional<QString> hover;
    if (const auto it = mapa.find("hover"); it != mapa.end() && it->is_string())
        hover = QString::fromStdString(it->get<std::string>());
    capa.hover = HoverCapas::porNombre(hover);
    return capa;
}

QList<CapaEnlace> CapaEnlace::deLista(const Json& lista)
{
    QList<CapaEnlace> capas;
    if (!lista.is_array())
        return capas;
    // Counts skipped entries as well, so the logged position matches the index in the JSON list.
    int posicion = 0;
    for (const Json& elemento : lista) {
        if (auto capa = desdeJson(elemento))
            capas.append(std::move(*capa));
        else
            qCInfo(registroGestorEnlaces) << "Capa" << posicion << "mal formada: se salta";
        ++posicion;
    }
    return capas;
}

CapaEnlace::Json CapaEnlace::toMap() const
{
    Json mapa = Json::object();
    mapa["url"] = url ? Json(url->toStdString()) : Json(nullptr);
    mapa["x"] = x;
    mapa["y"] = y;
    mapa["ancho"] = ancho;
    mapa["alto"] = alto;
    mapa["hover"] = HoverCapas::nombre(hover).toStdString();
    return mapa;
}

CapaEnlace CapaEnlace::limitada() const
{
    static constexpr double minimo = 0.06;
    CapaEnlace c = *this;
    // Size goes first because the limits for x and y depend on the limited size. With x = 0.9 and
    // ancho = 0.3, x becomes 0.7. A size of at most 1 also keeps the upper limit from going below
    // 0, as std::clamp requires.
    c.ancho = std::clamp(ancho, minimo, 1.0);
    c.alto = std::clamp(alto, minimo, 1.0);
    c.x = std::clamp(x, 0.0, 1.0 - c.ancho);
    c.y = std::clamp(y, 0.0, 1.0 - c.alto);
    return c;
}

CapaEnlace::Json CapaEnlace::aLista(const QList<CapaEnlace>& capas)
{
    Json lista = Json::array();
    for (const CapaEnlace& capa : capas)
        lista.push_back(capa.toMap());
    return lista;
}

QImage CapasOverlay::construirImagenCapa(const CapaEnlace& capa, const QHash<QString, QImage>& imagenes)
{
    // Bytes win over the URL even when they cannot be decoded: the result is then a null image,
    // which pintar skips.
    if (!capa.bytes.isEmpty())
        return QImage::fromData(capa.bytes);
    if (capa.url && !capa.url->isEmpty())
        return imagenes.value(*capa.url);
    return {};
}

QRectF CapasOverlay::cajaDe(const CapaEnlace& capa, const QRectF& area, double hover)
{
    // For an area of 200 × 100 at the origin, a new layer gets the box (64, 32, 72 × 36). At hover
    // 1 with ampliar it grows to 77.76 × 38.88 around the same centre (100, 50).
    const QRectF caja(area.left() + capa.x * area.width(), area.top() + capa.y * area.height(),
                      capa.ancho * area.width(), capa.alto * area.height());
    const double escala = 1 + HoverCapas::factor(capa.hover) * hover;
    const QSizeF tam = caja.size() * escala;
    return {caja.center() - QPointF(tam.width() / 2, tam.height() / 2), tam};
}

void CapasOverlay::pintar(QPainter& pintor, const QList<CapaEnlace>& capas,
                          const QHash<QString, QImage>& imagenes, const QRectF& area, double hover)
{
    // Later layers are painted over earlier ones, so list order is stacking order.
    for (const CapaEnlace& capa : capas) {
        const QImage imagen = construirImagenCapa(capa, imagenes);
        if (imagen.isNull())
            continue;
        const QRectF caja = cajaDe(capa, area, hover);
        if (caja.isEmpty())
            continue;
        // Cubre la caja: la imagen a la escala que la llena, centrada y recortada a la caja.
        const double f = std::max(caja.width() / imagen.width(), caja.height() / imagen.height());
        // A 200 × 200 image in a 100 × 50 box uses f = max(0.5, 0.25) = 0.5 and is drawn at 100 ×
        // 100, losing 25 above and 25 below.
        const QSizeF tam = QSizeF(imagen.size()) * f;
        pintor.save();
        // Intersecting keeps whatever clip the caller had already set on the painter.
        pintor.setClipRect(caja, Qt::IntersectClip);
        pintor.drawImage(QRectF(caja.center() - QPointF(tam.width() / 2, tam.height() / 2), tam), imagen);
        pintor.restore();
    }
}

EnlaceTarjetaLayout EnlaceTarjetaLayout::calcular(double ancho, double alto, bool conImagen,
                                                  double cabeceraMinima)
{
    // A negative height would give std::clamp below an upper limit under its lower one.
    alto = std::max(0.0, alto);
    // Width 300 and height 200 with an image give 150 for the image and 50 for the header. Without
    // one, and a minimum header of 100, min(124, 100) leaves 100 for each.
    const double imagen = conImagen ? ancho / 2 : std::min(0.62 * alto, alto - cabeceraMinima);
    EnlaceTarjetaLayout l;
    l.altoImagen = std::clamp(imagen, 0.0, alto);
    l.altoCabecera = alto - l.altoImagen;
    return l;
}
