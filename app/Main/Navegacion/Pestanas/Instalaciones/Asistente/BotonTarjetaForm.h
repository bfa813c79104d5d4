#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>

// Botón de los pasos y diálogos del asistente de instalaciones: lleno del color dado con el texto blanco
// (gris cuando no se puede pulsar), solo texto en el color dado, o con borde gris. Con icono delante si se
// da uno válido.
class APP_EXPORT BotonTarjetaForm : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Estilo
    {
        lleno,
        texto,
        contorno
    };

    BotonTarjetaForm(QString texto, IconoMaterial icono, Estilo estilo, QRgb color, QWidget* padre = nullptr);

    void setColor(QRgb color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    Estilo _estilo;
    QRgb _color;
};
