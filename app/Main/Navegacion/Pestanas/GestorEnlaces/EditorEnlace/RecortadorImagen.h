#pragma once

#include "app_export.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// Recortador de la imagen de cabecera de una tarjeta: un marco fijo 2:1 en el centro y, debajo, la imagen,
// que se mueve arrastrándola y se amplía con la rueda (sobre el puntero). La imagen siempre cubre el
// marco: ni el arrastre ni la rueda dejan un hueco dentro. Fuera del marco, negro al 55 %. Sin asas.
class QPainter;

class APP_EXPORT RecortadorImagen : public QWidget
{
    Q_OBJECT
public:
    // Margen entre el marco y el borde del widget, para que se vea lo atenuado.
    static constexpr double margen = 10;
    // La rueda: cada paso multiplica (o divide) la escala por esto; la ampliación llega a 8 veces la de
    // cubrir el marco justo.
    static constexpr double pasoRueda = 1.12;
    static constexpr double ampliacionMaxima = 8;

    explicit RecortadorImagen(QWidget* padre = nullptr);

    // Decodifica los bytes (girados según su EXIF) y empieza de nuevo: la imagen centrada, cubriendo el
    // marco justo. Falso si no son una imagen.
    bool ponerBytes(const QByteArray& bytes);
    // Lo mismo con la decodificación en un hilo de trabajo; mientras tanto, un anillo de progreso. Falso si
    // no son una imagen o si el recortador se destruye antes.
    QCoro::Task<bool> cargarBytes(QByteArray bytes);
    bool decodificando() const { return _decodificando > 0; }
    const QImage& imagen() const { return _imagen; }

    // El marco, en píxeles del widget.
    QRectF marco() const;
    // Dónde está la imagen, en píxeles del widget.
    QRectF rectImagen() const;
    double escala() const { return _escala; }
    double escalaMinima() const;
    // Lo que hay bajo el marco, en píxeles de la imagen: la entrada del procesado de la cabecera. Nada sin
    // imagen.
    std::optional<QRectF> recorte() const;

    // Lo que se pinta sobre la imagen, dentro del marco (las capas de la tarjeta en "Modo pro").
    std::function<void(QPainter&, const QRectF& marco)> encima;

    // Lo que hacen el arrastre y la rueda, por si se quiere mover desde fuera.
    void desplazar(QPointF delta);
    void ampliar(double factor, QPointF sobre);

signals:
    void recorteCambiado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void _ponerImagen(QImage imagen);
    void _centrar();
    void _limitar();

    QImage _imagen;
    double _escala = 1;
    QPointF _origen; // esquina superior izquierda de la imagen, en píxeles del widget
    std::optional<QPointF> _arrastre;
    int _decodificando = 0;
    QRectF _marcoAnterior; // el marco de la última colocación
};
