#pragma once

#include "app_export.h"

#include <QStringList>
#include <QWidget>

#include <optional>

// Barra de pestañas de la tarjeta abierta: una pestaña de 36 px de alto por título, con la etiqueta
// seminegrita de 14 px en gris o, la elegida, en el rojo de la marca con un indicador tan ancho como su
// etiqueta; sin línea divisoria. Empieza en el borde de entrada y, cuando no cabe, se desplaza de lado
// con la rueda o arrastrando (sin flechas): un velo blanco en el borde avisa de que hay más.
class APP_EXPORT BarraPestanasDetalle : public QWidget
{
    Q_OBJECT
public:
    explicit BarraPestanasDetalle(QWidget* padre = nullptr);

    void setTitulos(const QStringList& titulos);
    QStringList titulos() const { return _titulos; }
    int actual() const { return _actual; }
    // Cambia la elegida sin avisar (la pone a la vista).
    void setActual(int indice);
    // Rectángulo de la pestaña en coordenadas de la barra, ya desplazada.
    QRect rectPestana(int indice) const;
    int desplazamiento() const { return _desplazamiento; }
    int anchoContenido() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // El usuario eligió otra pestaña.
    void elegida(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    int anchoPestana(int indice) const;
    int pestanaEn(QPoint punto) const;
    void setDesplazamiento(int desplazamiento);
    void mostrarActual();

    QStringList _titulos;
    int _actual = 0;
    int _desplazamiento = 0;
    std::optional<QPoint> _pulsacion;
    int _desplazamientoPulsacion = 0;
    bool _arrastrando = false;
};
