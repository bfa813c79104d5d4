#pragma once

#include "app_export.h"

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>

// Pinta el widget (y sus hijos) con opacidad, desplazado, escalado alrededor de un punto y girado
// alrededor de su centro, sin congelarlo: el contenido sigue vivo. Puede pintar fuera del widget
// hasta `margen` px (sombras, escalas, giros), recortado por su padre.
class APP_EXPORT EfectoTransformado : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit EfectoTransformado(QObject* padre = nullptr);

    // `ancla` en fracciones del rectángulo del widget: (0.5, 0) es el centro de su borde superior.
    void fijar(double opacidad, QPointF desplazamientoPx, double escala, QPointF ancla = {0.5, 0.5},
               double rotacionRad = 0.0);
    void setMargen(double margen);
    // Sombra difusa de un rectángulo redondeado del tamaño del widget, pintada detrás de él con la
    // misma transformación (sin color: ninguna).
    void setSombra(QColor color, double desenfoque, QPointF desplazamiento, double radio);

    double opacidad() const { return _opacidad; }
    QPointF desplazamiento() const { return _desplazamiento; }
    double escala() const { return _escala; }
    double rotacion() const { return _rotacion; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* pintor) override;

private:
    double _opacidad = 1.0;
    QPointF _desplazamiento;
    double _escala = 1.0;
    QPointF _ancla{0.5, 0.5};
    double _rotacion = 0.0;
    double _margen = 0.0;
    QColor _colorSombra;
    double _desenfoqueSombra = 0.0;
    QPointF _desplazamientoSombra;
    double _radioSombra = 0.0;
};
