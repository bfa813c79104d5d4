/*
 * Draws lines of text by stamping images rendered earlier, and falls back to direct drawing where
 * a stamp would not fit the painter. Rendering a new image goes through the measurement table
 * first, to size it. Each table is emptied whole once it exceeds the limit, so entries are simply
 * rebuilt on demand.
 */
#include "CacheTextos.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

CacheTextos& CacheTextos::instancia()
{
    static CacheTextos cache;
    return cache;
}

void CacheTextos::vaciar()
{
    _medidas.clear();
    _imagenes.clear();
}

MedidaTexto CacheTextos::medida(const QString& texto, const QFont& fuente)
{
    // Colour and scale stay at zero because measurements depend on neither, so one entry serves
    // them all.
    const Clave clave{qHash(fuente), 0, 0, texto};
    const auto it = _medidas.constFind(clave);
    if (it != _medidas.constEnd())
        return *it;
    if (_medidas.size() > maximo)
        _medidas.clear();
    const QFontMetricsF m(fuente);
    const MedidaTexto r{m.horizontalAdvance(texto), m.ascent(), m.descent()};
    _medidas.insert(clave, r);
    return r;
}

void CacheTextos::pintar(QPainter& p, QPointF base, const QString& texto, const QFont& fuente, QRgb color)
{
    if (texto.isEmpty())
        return;
    const QTransform t = p.transform();
    // The image is stamped without a transform, so only a positive scale equal on both axes can
    // use it.
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22() ||
        p.paintEngine()->type() != QPaintEngine::Raster) {
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(color));
        p.drawText(base, texto);
        return;
    }
    const double escala = t.m11();
    // A scale of 1.25 is stored as 1250, which lets tiny floating-point differences share an
    // image.
    const Clave clave{qHash(fuente), color, std::llround(escala * 1000), texto};
    auto it = _imagenes.find(clave);
    if (it == _imagenes.end()) {
        if (_imagenes.size() > maximo)
            _imagenes.clear();
        const MedidaTexto m = medida(texto, fuente);
        const double margen = 2;
        const QSize tam(static_cast<int>(std::ceil((m.ancho + 2 * margen) * escala)) + 1,
                        static_cast<int>(std::ceil((m.alto() + 2 * margen) * escala)) + 1);
        Imagen nueva{QImage(tam, QImage::Format_ARGB32_Premultiplied),
                     QPointF(margen * escala, (margen + m.ascenso) * escala)};
        // A new QImage has uninitialised pixels.
        nueva.imagen.fill(Qt::transparent);
        {
            QPainter pi(&nueva.imagen);
            pi.setRenderHint(QPainter::TextAntialiasing);
            pi.scale(escala, escala);
            pi.setFont(fuente);
            pi.setPen(QColor::fromRgba(color));
            pi.drawText(QPointF(margen, margen + m.ascenso), texto);
        }
        it = _imagenes.insert(clave, nueva);
    }
    // Takes the baseline's offset inside the image from its device position: at scale 2 with
    // ascent 10, that is (4, 24).
    const QPointF d = t.map(base) - it->base;
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(std::round(d.x()), std::round(d.y())), it->imagen);
    p.restore();
}
