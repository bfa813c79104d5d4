#pragma once

#include "app_export.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>

class Animacion;

// La ficha que vuela del elemento soltado a la tarjeta de la pantalla que lo recibió, en la capa de
// arriba de la ventana (por encima de todos los paneles). Sin esa capa solo corre `alLlegar` (la tarjeta
// destella igual). Rectángulos globales de la pantalla.
APP_EXPORT void volarAPantalla(QWidget* contexto, std::function<void()> alLlegar, int cantidad,
                               QRectF rectOrigen, QRectF rectDestino);

// La ficha: una tarjeta redondeada con el icono de mover y, con más de uno, la cantidad en una píldora.
// `elevacion` 1 levantada, 0.4 posada: la sombra encoge al llegar.
struct APP_EXPORT Ficha
{
    int cantidad = 1;
    double elevacion = 1;

    bool conCantidad() const { return cantidad > 1; }
    void pintar(QPainter& pintor, const QRectF& caja) const;
};

// El vuelo: una animación lineal de 620 ms; a los 0.82 la ficha llega (corre `alLlegar`, una sola vez
// aunque ningún fotograma caiga entre la llegada y el final) y se apaga en lo que queda.
class APP_EXPORT Vuelo final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 620;
    static constexpr double llegada = 0.82;

    // Lo que se ve en un instante (t0, avance lineal 0..1), en coordenadas globales.
    struct Aspecto
    {
        QPointF centro;
        QSizeF tamano;
        double giro = 0; // radianes
        double opacidad = 1;
        double elevacion = 1;
    };

    Vuelo(QWidget* padre, QRectF rectOrigen, QRectF rectDestino, int cantidad, std::function<void()> alLlegar,
          std::function<void()> alTerminar);
    ~Vuelo() override;

    void fijarAlTerminar(std::function<void()> alTerminar);
    QSizeF inicio() const { return _inicio; }
    QSizeF fin() const { return _fin; }
    Aspecto aspecto(double t0) const;
    double avance() const;
    bool llegado() const { return _llegado; }
    int cantidad() const { return _cantidad; }

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void alAvanzar(double t0);
    void alAcabar();

    QRectF _origen;
    QRectF _destino;
    int _cantidad;
    std::function<void()> _alLlegar;
    std::function<void()> _alTerminar;
    QSizeF _inicio;
    QSizeF _fin;
    bool _llegado = false;
    bool _terminado = false;
    QPointer<Animacion> _anim;
};
