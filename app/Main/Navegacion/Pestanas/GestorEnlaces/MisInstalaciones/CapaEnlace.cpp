#include "CapaEnlace.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

HoverCapa HoverCapas::porNombre(const std::optional<QString>& nombre)
{
    if (nombre == u"fijo"_s)
        return HoverCapa::fijo;
    if (nombre == u"menguar"_s)
        return HoverCapa::menguar;
    return HoverCapa::ampliar;
}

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

std::optional<CapaEnlace> CapaEnlace::desdeJson(const Json& mapa)
{
    if (!mapa.is_object())
        return std::nullopt;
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
    for (const Json& elemento : lista)
        if (auto capa = desdeJson(elemento))
            capas.append(std::move(*capa));
    return capas;
}

QRectF CapasOverlay::cajaDe(const CapaEnlace& capa, const QRectF& area, double hover)
{
    const QRectF caja(area.left() + capa.x * area.width(), area.top() + capa.y * area.height(),
                      capa.ancho * area.width(), capa.alto * area.height());
    const double escala = 1 + HoverCapas::factor(capa.hover) * hover;
    const QSizeF tam = caja.size() * escala;
    return {caja.center() - QPointF(tam.width() / 2, tam.height() / 2), tam};
}

void CapasOverlay::pintar(QPainter& pintor, const QList<CapaEnlace>& capas,
                          const QHash<QString, QImage>& imagenes, const QRectF& area, double hover)
{
    for (const CapaEnlace& capa : capas) {
        QImage imagen;
        if (!capa.bytes.isEmpty())
            imagen = QImage::fromData(capa.bytes);
        else if (capa.url)
            imagen = imagenes.value(*capa.url);
        if (imagen.isNull())
            continue;
        const QRectF caja = cajaDe(capa, area, hover);
        if (caja.isEmpty())
            continue;
        // Cubre la caja: la imagen a la escala que la llena, centrada y recortada a la caja.
        const double f = std::max(caja.width() / imagen.width(), caja.height() / imagen.height());
        const QSizeF tam = QSizeF(imagen.size()) * f;
        pintor.save();
        pintor.setClipRect(caja, Qt::IntersectClip);
        pintor.drawImage(QRectF(caja.center() - QPointF(tam.width() / 2, tam.height() / 2), tam), imagen);
        pintor.restore();
    }
}

EnlaceTarjetaLayout EnlaceTarjetaLayout::calcular(double ancho, double alto, bool conImagen,
                                                  double cabeceraMinima)
{
    alto = std::max(0.0, alto);
    const double imagen = conImagen ? ancho / 2 : std::min(0.62 * alto, alto - cabeceraMinima);
    EnlaceTarjetaLayout l;
    l.altoImagen = std::clamp(imagen, 0.0, alto);
    l.altoCabecera = alto - l.altoImagen;
    return l;
}
