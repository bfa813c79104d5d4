#pragma once

#include "Kit/Pintores/IconoMaterial.h"

#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class Animacion;

// Piezas pequeñas de los avisos de cobertura y del diálogo del resumen: textos, glifos y botones.
namespace PiezasNotificaciones {
QFont fuente(double px, int peso = QFont::Normal);
QLabel* texto(const QString& t, double px, QRgb color, int peso = QFont::Normal, QWidget* padre = nullptr);
QLabel* icono(IconoMaterial i, double px, QRgb color, QWidget* padre = nullptr);
// El glifo como icono de botón.
QIcon iconoBoton(IconoMaterial i, int px, QRgb color);
// Botón lleno del color de marca y botón con borde del color de marca.
QPushButton* botonLleno(const QString& t, QWidget* padre = nullptr);
QPushButton* botonBorde(const QString& t, QWidget* padre = nullptr);

// Una línea de texto que, sin sitio, se corta con puntos suspensivos.
class EtiquetaCortada : public QWidget
{
public:
    EtiquetaCortada(QString texto, QFont fuente, QRgb color, QWidget* padre = nullptr);
    const QString& texto() const { return _texto; }
    // El texto tal como se ve al ancho de ahora.
    QString visible() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _texto;
    QRgb _color;
};

// Indicador de progreso que gira mientras se ve.
class Girador : public QWidget
{
public:
    Girador(int lado, QRgb color, QWidget* padre = nullptr);

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    Animacion* _giro;
    QRgb _color;
};
} // namespace PiezasNotificaciones
