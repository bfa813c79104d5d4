#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

// Las sombras de los paneles de cristal de una barra que no pintan la suya (negro al 6 %, 2 abajo,
// difuminado 10), que salen de sus formas: un widget no pinta fuera de su caja. Es hermana de la barra,
// justo debajo de ella, con el margen de la sombra alrededor; no recibe el ratón (lo de debajo sigue a su
// alcance). Cada sombra se hornea una vez por tamaño y sigue a su panel.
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
