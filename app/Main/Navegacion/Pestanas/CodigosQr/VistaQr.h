#pragma once

#include "app_export.h"

#include "EstiloQr.h"

#include <QImage>
#include <QString>
#include <QWidget>

// Un código QR en pantalla: llena el ancho que recibe, guarda la proporción de su dibujo y se centra. El
// dibujo de cada texto, estilo y tamaño se guarda (los azulejos vuelven a pintar a menudo); un texto que no
// cabe en un código no pinta nada.
class APP_EXPORT VistaQr : public QWidget
{
    Q_OBJECT
public:
    explicit VistaQr(QString texto = {}, EstiloQr estilo = {}, QWidget* padre = nullptr);

    void ponerCodigo(QString texto, EstiloQr estilo);
    const QString& texto() const { return _texto; }
    const EstiloQr& estilo() const { return _estilo; }
    // La opacidad con que se pinta el dibujo (el de un código que no funciona se ve apagado).
    void setOpacidad(double opacidad);
    double opacidad() const { return _opacidad; }

    // El rectángulo del dibujo dentro de un área de ese tamaño (centrado, con la proporción de su dibujo).
    QRectF rectanguloEn(QSizeF area) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    EstiloQr _estilo;
    QImage _logo;
    double _opacidad = 1;
};
