#pragma once

#include "app_export.h"

#include <QWidget>

#include <chrono>

class Animacion;

// Tres puntos de carga de 16 px de alto: una animación de 1 s que se repite; cada punto late con un
// desfase de 0,15 vueltas (150 ms), se aviva y sube 3 px en su pico.
class APP_EXPORT PuntosCarga : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds periodo{1000};
    static constexpr double diametro = 6;
    static constexpr double hueco = 2; // a cada lado de cada punto

    explicit PuntosCarga(QWidget* padre = nullptr);

    // Latido (0..1, ya con la curva) del punto `i` con la animación en `valor`.
    static double pulso(double valor, int i);
    double valor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _anim;
};
