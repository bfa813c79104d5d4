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
    // Igual, con lo de detrás ya desenfocado (para quien lo guarda mientras no cambie); nula: sin él.
    static void pintarDesenfocado(QPainter& pintor, const QRectF& caja, double radio,
                                  const QImage& fondoDesenfocado);
    // Margen que la sombra necesita alrededor de la caja.
    static double margenSombra(double radio);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Lo de detrás desenfocado que se pinta (nula sin desenfoque o sin capturar aún).
    const QImage& fondo() const { return _desenfocado; }
    // Captura lo de detrás y, si ha cambiado, lo desenfoca de nuevo y repinta. Nunca desde una pintura:
    // el panel la pide al pintarse y llega después.
    void capturarFondo();

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _pedirCaptura();

    QPointer<QWidget> _hijo;
    double _radio;
    QMargins _relleno;
    double _sigma;
    QSize _minimo;
    QSize _maximo{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QImage _detras;
    QImage _desenfocado;
    bool _capturaPedida = false;
};
