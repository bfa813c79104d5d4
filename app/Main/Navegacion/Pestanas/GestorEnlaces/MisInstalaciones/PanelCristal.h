#pragma once

#include "app_export.h"

#include <QImage>
#include <QLinearGradient>
#include <QMargins>
#include <QPointer>
#include <QWidget>

// Panel escarchado de la barra de la rejilla: esquinas 12, degradado del gris cálido al 72 % × opacidad
// (arriba a la izquierda) al 50 % × opacidad (abajo a la derecha) y borde blanco al 60 %, sobre lo que hay
// detrás (`setDetras`) desenfocado con sigma 18; su sombra, que sale de su caja, la pinta
// `SombrasCristal` debajo de la barra. El contenido va dentro
// con su relleno. Lo de detrás se captura fuera de la pintura (después de cada repintado del panel, que
// llega cuando cambia lo de debajo): pintar solo compone lo ya capturado, así que un fundido del cuerpo
// que lo contiene no se cuela en el cristal.
class APP_EXPORT PanelCristal : public QWidget
{
    Q_OBJECT
public:
    PanelCristal(QWidget* contenido, QMargins relleno, double opacidad, QWidget* padre = nullptr);

    QWidget* contenido() const { return _contenido; }
    double opacidad() const { return _opacidad; }
    // El widget que queda debajo del panel (no un antecesor suyo): se pinta desenfocado detrás; sin él,
    // un velo blanco.
    void setDetras(QWidget* detras);
    // Lo de detrás desenfocado tal como se pintó la última vez (nula sin nada detrás).
    const QImage& fondo() const { return _fondo; }
    // Lo que se pinta dentro de la forma (lo de detrás desenfocado con el velo de color); nula sin nada
    // detrás.
    const QImage& compuesto() const { return _compuesto; }
    // Captura lo de debajo y, si ha cambiado, rehace el desenfoque y repinta. Nunca desde una pintura.
    void capturarFondo();
    // La forma redondeada (esquinas 12) en coordenadas del panel; los 2 de abajo quedan para la sombra.
    QRectF caja() const;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void _pedirCaptura();
    void _componer();
    QLinearGradient _degradado() const;

    QWidget* _contenido;
    double _opacidad;
    QPointer<QWidget> _detras;
    // Lo último capturado debajo y dónde caía el panel: si no cambia, el desenfoque se reutiliza.
    QImage _debajo;
    QRect _cajaDebajo;
    QImage _fondo;
    QRectF _zonaFondo;
    QImage _compuesto;
    bool _capturaPedida = false;
};

// Las sombras de los paneles de cristal de una barra (negro al 6 %, 2 abajo, difuminado 10), que salen de
// sus cajas: un widget no pinta fuera de la suya. Es hermana de la barra, justo debajo de ella, con el
// margen de la sombra alrededor; no recibe el ratón (lo de debajo sigue a su alcance). Cada sombra se
// hornea una vez por tamaño y sigue a su panel.
class APP_EXPORT SombrasCristal final : public QWidget
{
    Q_OBJECT
public:
    explicit SombrasCristal(QWidget* barra);

    static constexpr double difuminado = 10;
    static constexpr double bajada = 2;
    static constexpr double opacidad = 0.06;
    // Lo que sobresale por cada lado de la barra.
    static int margen();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void _colocar();

    QPointer<QWidget> _barra;
};
