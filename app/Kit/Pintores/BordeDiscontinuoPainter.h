#pragma once

#include "app_export.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QSizeF>

class QPainter;
class QPainterPath;

// Contorno discontinuo que avanza: trazos de 10 px con huecos de 7 px sobre un rectángulo redondeado.
class APP_EXPORT BordeDiscontinuoPainter
{
public:
    // `fase`: desplazamiento de los trazos a lo largo del contorno, en píxeles.
    BordeDiscontinuoPainter(QColor color, qreal radio, qreal fase);

    // Tramos [desde, hasta) del contorno de longitud `longitud` que se trazan con esta fase.
    static QList<QPair<qreal, qreal>> tramos(qreal longitud, qreal fase);
    // Contorno cerrado del lienzo de `tamano`.
    QPainterPath contorno(const QSizeF& tamano) const;

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    bool debeRepintar(const BordeDiscontinuoPainter& anterior) const;

private:
    QColor _color;
    qreal _radio;
    qreal _fase;
};
