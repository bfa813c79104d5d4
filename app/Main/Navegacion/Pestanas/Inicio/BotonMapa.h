#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QColor>
#include <QWidget>

#include <functional>

class Animacion;

// Botón redondo y blanco sobre el mapa (volver a la vista de partida, alarmas, cada severidad): el
// icono mide 20/36 del diámetro; al pulsarlo llama en el acto y encoge a 0.88 y vuelve con rebote.
class APP_EXPORT BotonMapa : public QWidget
{
    Q_OBJECT
public:
    BotonMapa(IconoMaterial icono, QColor color, double tamano, std::function<void()> alPulsar,
              QWidget* padre = nullptr);

    void setIcono(IconoMaterial icono, QColor color);
    IconoMaterial icono() const { return _icono; }
    // Aparece o se va en 450 ms, fundiéndose y escalando con rebote (de golpe con Reducir movimiento);
    // oculto al terminar de irse.
    void mostrar(bool visible);
    // 0 (fuera) a 1 (del todo).
    double aparicion() const;
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    IconoMaterial _icono;
    QColor _color;
    double _tamano;
    std::function<void()> _alPulsar;
    Animacion* _pulsacion;
    Animacion* _aparicion;
    bool _mostrado = false;
};
