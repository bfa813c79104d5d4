#pragma once

#include "app_export.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// Etiqueta que flota sobre un punto de una gráfica: encima del punto (debajo si arriba no cabe),
// dentro del área, con una aparición que la funde y la escala desde el 85 %. Ocupa el área de la
// gráfica e ignora el puntero.
class APP_EXPORT EtiquetaFlotanteGrafica : public QWidget
{
    Q_OBJECT
public:
    using Contenido = std::function<void(QPainter&, const QRectF&)>;

    // `hijo` se pinta en la etiqueta (no se muestra suelto).
    explicit EtiquetaFlotanteGrafica(QWidget* hijo, QWidget* padre = nullptr);

    void setPunto(std::optional<QPointF> punto);
    void setAparicion(double aparicion);
    void setSeparacion(double separacion);
    std::optional<QPointF> punto() const { return _punto; }
    // Esquina de la etiqueta en el área (nada si no se muestra).
    std::optional<QPointF> posicion() const;

    // Esquina superior izquierda de una etiqueta de `etiqueta` en un área `area` para el punto dado.
    static QPointF colocar(QSizeF area, QSizeF etiqueta, QPointF punto, double separacion);
    // Pinta `contenido` en la caja que le toca, con la opacidad y escala de `aparicion`; no pinta
    // nada sin punto o con aparición <= 0.
    static void pintar(QPainter& pintor, QSizeF area, std::optional<QPointF> punto, QSizeF etiqueta,
                       double aparicion, double separacion, const Contenido& contenido);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QPointer<QWidget> _hijo;
    std::optional<QPointF> _punto;
    double _aparicion = 0;
    double _separacion = 14;
};
