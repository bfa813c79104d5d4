#pragma once

#include "app_export.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QList>

#include <functional>

// Efecto de dibujo de los componentes del shell: pinta el widget (y sus hijos) desplazado, escalado,
// girado y con opacidad, recortado a un rectángulo redondeado con bordes suaves, con sombras
// difusas detrás y lo que haga falta delante o detrás (bordes, brillos).
class APP_EXPORT EfectoShell : public QGraphicsEffect
{
    Q_OBJECT
public:
    struct Sombra
    {
        QColor color;
        QPointF desplazamiento;
        double desenfoque = 0;
        double expansion = 0;
    };
    // Pintor adicional en coordenadas del widget (antes de transformar); recibe su rectángulo.
    using Pintor = std::function<void(QPainter&, const QRectF&)>;

    explicit EfectoShell(QObject* padre = nullptr);

    void setOpacidad(double opacidad);
    // Escala alrededor de un punto dado en fracciones del rectángulo (0,5; 0,5 es el centro).
    void setEscala(double escala, QPointF ancla = {0.5, 0.5});
    void setRotacion(double radianes);
    void setDesplazamiento(QPointF desplazamiento);
    void setRadioRecorte(double radio);
    void setSombras(QList<Sombra> sombras);
    void setPintorDetras(Pintor pintor);
    void setPintorDelante(Pintor pintor);
    // Margen que el efecto puede ocupar fuera del widget (sombras, giros, escalas).
    void setMargen(double margen);

    double opacidad() const { return _opacidad; }
    double escala() const { return _escala; }
    double rotacion() const { return _rotacion; }
    QPointF desplazamiento() const { return _desplazamiento; }

    // Sombra difusa de un rectángulo redondeado (aproximada por capas).
    static void pintarSombra(QPainter& pintor, const QRectF& rect, double radio, const Sombra& sombra);

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* pintor) override;

private:
    // Lo que las sombras ocupan fuera del rectángulo.
    double margenSombras() const;
    // Las sombras del rectángulo, pintadas una vez en una imagen y guardadas mientras no cambien su tamaño,
    // su radio, las sombras ni la densidad de píxeles: con cualquier repintado bajo el efecto (un latido en
    // un widget de debajo, el cursor de un campo de dentro) se vuelven a pintar, y cada sombra difusa son
    // decenas de rectángulos redondeados suavizados del tamaño del widget. La imagen empieza
    // `_sombrasMargen` por encima y a la izquierda del rectángulo.
    const QImage& imagenSombras(const QRectF& rect, double densidad);

    double _opacidad = 1;
    double _escala = 1;
    QPointF _ancla{0.5, 0.5};
    double _rotacion = 0;
    QPointF _desplazamiento;
    double _radio = 0;
    double _margen = 0;
    QList<Sombra> _sombras;
    Pintor _detras;
    Pintor _delante;
    QImage _sombrasGuardadas;
    QSizeF _sombrasTamano;
    double _sombrasRadio = -1;
    double _sombrasMargen = 0;
};
