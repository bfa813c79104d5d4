#include "EfectoTransformado.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

EfectoTransformado::EfectoTransformado(QObject* padre) : QGraphicsEffect(padre) {}

void EfectoTransformado::fijar(double opacidad, QPointF desplazamientoPx, double escala, QPointF ancla,
                               double rotacionRad)
{
    _opacidad = opacidad;
    _desplazamiento = desplazamientoPx;
    _escala = escala;
    _ancla = ancla;
    _rotacion = rotacionRad;
    update();
}

void EfectoTransformado::setMargen(double margen)
{
    _margen = margen;
    updateBoundingRect();
}

void EfectoTransformado::setSombra(QColor color, double desenfoque, QPointF desplazamiento, double radio)
{
    _colorSombra = color;
    _desenfoqueSombra = desenfoque;
    _desplazamientoSombra = desplazamiento;
    _radioSombra = radio;
    update();
}

QRectF EfectoTransformado::boundingRectFor(const QRectF& rect) const
{
    return rect.adjusted(-_margen, -_margen, _margen, _margen);
}

void EfectoTransformado::draw(QPainter* pintor)
{
    if (_opacidad <= 0.001)
        return;
    const bool identidad = _opacidad >= 0.999 && std::abs(_escala - 1.0) < 1e-4 && _desplazamiento.isNull() &&
                           std::abs(_rotacion) < 1e-6;
    if (identidad && !_colorSombra.isValid()) {
        drawSource(pintor);
        return;
    }
    QPoint origen;
    const QPixmap imagen = sourcePixmap(Qt::LogicalCoordinates, &origen, QGraphicsEffect::NoPad);
    if (imagen.isNull())
        return;
    const QRectF caja(origen, QSizeF(imagen.size()) / imagen.devicePixelRatio());
    const QRectF widget = sourceBoundingRect(Qt::LogicalCoordinates);
    const QPointF ancla(widget.left() + widget.width() * _ancla.x(),
                        widget.top() + widget.height() * _ancla.y());
    pintor->save();
    pintor->setOpacity(pintor->opacity() * std::clamp(_opacidad, 0.0, 1.0));
    pintor->setRenderHint(QPainter::SmoothPixmapTransform);
    pintor->translate(_desplazamiento);
    if (std::abs(_rotacion) >= 1e-6) {
        pintor->translate(widget.center());
        pintor->rotate(_rotacion * 180.0 / std::numbers::pi);
        pintor->translate(-widget.center());
    }
    pintor->translate(ancla);
    pintor->scale(_escala, _escala);
    pintor->translate(-ancla);
    if (_colorSombra.isValid() && _colorSombra.alpha() > 0) {
        // Capas cada vez más anchas y tenues: una sombra difusa barata.
        const int capas = 8;
        pintor->setPen(Qt::NoPen);
        QColor capa = _colorSombra;
        capa.setAlphaF(_colorSombra.alphaF() / static_cast<float>(capas) * 1.6f);
        pintor->setBrush(capa);
        pintor->setRenderHint(QPainter::Antialiasing);
        for (int i = capas; i >= 1; --i) {
            const double e = _desenfoqueSombra * i / capas / 2.0;
            pintor->drawRoundedRect(widget.translated(_desplazamientoSombra).adjusted(-e, -e, e, e),
                                    _radioSombra + e, _radioSombra + e);
        }
    }
    pintor->drawPixmap(caja.topLeft(), imagen);
    pintor->restore();
}
