#pragma once

// El botón redondo de la pestaña de códigos QR: un icono de 20 sobre un velo circular mientras el puntero
// está encima (el "Más" de un azulejo, el de crear un grupo en el selector).

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

#include <QAbstractButton>
#include <QPainter>
#include <QRgb>

class BotonRedondoQr final : public QAbstractButton
{
public:
    BotonRedondoQr(IconoMaterial icono, QRgb color, const QString& nota, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _color(color)
    {
        setToolTip(nota);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(Tokens::veloEncima));
            p.drawEllipse(rect());
        }
        _icono.pintar(p, rect(), 20, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    QRgb _color;
};
