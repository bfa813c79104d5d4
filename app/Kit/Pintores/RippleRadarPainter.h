#pragma once

#include "app_export.h"

#include <QColor>
#include <QSizeF>

class QPainter;

// Anillos de radar del logo animado: tres anillos salen del borde del disco en cada ciclo, frenan al
// crecer hasta 1,55 veces su radio y se desvanecen.
class APP_EXPORT RippleRadarPainter
{
public:
    struct Anillo
    {
        qreal radio;
        qreal opacidad;
    };

    // `valor`: el de la animación de ondas (0 a 1); `tamanoLogo`: el diámetro S del disco.
    RippleRadarPainter(qreal valor, QColor color, qreal tamanoLogo);

    // Anillos visibles (opacidad > 0,01) en este instante.
    QList<Anillo> anillos() const;

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    // Además de esto, repinta en cada paso de la animación.
    bool debeRepintar(const RippleRadarPainter& anterior) const;

private:
    qreal _valor;
    QColor _color;
    qreal _tamanoLogo;
};
