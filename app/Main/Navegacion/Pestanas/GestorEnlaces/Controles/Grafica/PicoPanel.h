#pragma once

#include "app_export.h"

#include <QWidget>

// Pico hacia arriba en el borde superior del panel de edición en línea de los controles: 14 × 7 px a
// caballo del borde, con el relleno del panel 1,5 px por debajo para tapar su línea.
class APP_EXPORT PicoPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 14;
    static constexpr int alto = 7;

    explicit PicoPanel(QWidget* padre = nullptr);

    QSize sizeHint() const override { return {ancho, alto + 2}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
};
