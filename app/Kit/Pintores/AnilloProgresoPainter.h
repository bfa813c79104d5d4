#pragma once

#include "app_export.h"

#include <QColor>
#include <QSizeF>

class QPainter;

// Anillo de progreso: una pista tenue y un arco desde arriba en el sentido de las agujas del reloj.
class APP_EXPORT AnilloProgresoPainter
{
public:
    AnilloProgresoPainter(qreal progreso, QColor color);

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    bool debeRepintar(const AnilloProgresoPainter& anterior) const;

private:
    qreal _progreso;
    QColor _color;
};
