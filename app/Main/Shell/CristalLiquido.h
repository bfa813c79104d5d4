#pragma once

#include "app_export.h"

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QPainter;

// Panel de cristal líquido: rectángulo redondeado (radio r) con el fondo desenfocado (sigma en ambas
// direcciones), degradado vertical de blanco al 55 % a blanco al 28 %, borde blanco al 70 % de ancho
// max(1, 0,1·r), banda de brillo (blanco al 70 % a transparente, alto 0,66·r, a 0,5·r de los lados y
// 0,12·r del borde de arriba) bajo el hijo con su relleno, y sombra exterior negra al 12 % desplazada
// (0, 0,4·r) y desenfocada 1,4·r.
//
//        ╭──────────────╮   ← borde blanco al 70 %
//        │  ▔▔▔▔▔▔▔▔▔▔  │   ← banda de brillo
//        │   [ hijo ]   │
//        ╰──────────────╯
//           ░░░░░░░░░░      ← sombra
class APP_EXPORT CristalLiquido : public QWidget
{
    Q_OBJECT
public:
    CristalLiquido(QWidget* hijo, double radio, QMargins relleno, double sigma, QWidget* padre = nullptr);

    QWidget* hijo() const { return _hijo; }
    double radio() const { return _radio; }
    double sigma() const { return _sigma; }
    void setTamanoMinimo(QSize tamano);
    void setTamanoMaximo(QSize tamano);

    // Pinta el panel en `caja`. `fondo` es lo que hay detrás de la caja (del mismo tamaño en píxeles
    // lógicos) o una imagen nula si no se conoce; la sombra sale fuera de la caja.
    static void pintar(QPainter& pintor, const QRectF& caja, double radio, double sigma,
                       const QImage& fondo = QImage());
    // Margen que la sombra necesita alrededor de la caja.
    static double margenSombra(double radio);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QImage _fondoDetras() const;

    QPointer<QWidget> _hijo;
    double _radio;
    QMargins _relleno;
    double _sigma;
    QSize _minimo;
    QSize _maximo{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};
