#pragma once

#include "app_export.h"

#include <QMargins>
#include <QWidget>

// Panel escarchado de la barra de la rejilla: esquinas 12, degradado del gris cálido al 72 % × opacidad
// (arriba a la izquierda) al 50 % × opacidad (abajo a la derecha), borde blanco al 60 % y sombra negra
// al 6 %, 2 abajo. El contenido va dentro con su relleno.
class APP_EXPORT PanelCristal : public QWidget
{
    Q_OBJECT
public:
    PanelCristal(QWidget* contenido, QMargins relleno, double opacidad, QWidget* padre = nullptr);

    QWidget* contenido() const { return _contenido; }
    double opacidad() const { return _opacidad; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QWidget* _contenido;
    double _opacidad;
};
