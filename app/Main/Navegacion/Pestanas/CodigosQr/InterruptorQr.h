#pragma once

// El interruptor de los diálogos de la pestaña de códigos QR ("Activo", "Pedir datos a quien lo escanee"):
// una pastilla de 44 × 26 en el acento encendido y en gris apagado, con la perilla blanca a su lado.

#include "TokensCodigosQr.h"

#include "Kit/Tokens.h"

#include <QAbstractButton>
#include <QPainter>

class InterruptorQr final : public QAbstractButton
{
public:
    InterruptorQr(const QString& nombre, bool valor, QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(nombre);
        setCheckable(true);
        setChecked(valor);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(44, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(isChecked() ? TokensCodigosQr::acento : Tokens::grisApagado));
        p.drawRoundedRect(QRectF(rect()), 13, 13);
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.drawEllipse(QRectF(isChecked() ? width() - 23.0 : 3.0, 3, 20, 20));
    }
};
