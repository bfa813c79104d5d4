#pragma once

#include "app_export.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class Animacion;

// Una columna de tarjetas que se reordenan arrastrándolas por su asa (y solo por ella): la tarjeta se
// levanta en seguida (sombra y un 1,5 % más grande, en su animación), las demás le dejan su hueco donde
// caería, y al soltarla se llama a `alSoltar` con su posición de antes y la de después (contada sin ella);
// soltarla en su sitio no llama a nada. La columna no se desplaza: su alto es el de sus tarjetas.
class APP_EXPORT ListaArrastrable : public QWidget
{
    Q_OBJECT
public:
    explicit ListaArrastrable(int espacio, QWidget* padre = nullptr);

    // Las tarjetas en su orden (las que ya estaban se conservan; las que faltan se quedan fuera, sin borrar).
    void poner(const QList<QWidget*>& tarjetas);
    const QList<QPointer<QWidget>>& tarjetas() const { return _tarjetas; }
    std::function<void(int anterior, int nuevo)> alSoltar;

    // Lo llama el asa de una tarjeta: coger, mover y soltar, en coordenadas globales.
    void coger(QWidget* tarjeta, QPoint global);
    void mover(QPoint global);
    void soltar(QPoint global);
    bool arrastrando() const { return _arrastrada != nullptr; }
    QWidget* arrastrada() const { return _arrastrada; }
    // La posición en que caería ahora la tarjeta que se arrastra.
    int destino() const { return _destino; }
    double elevacion() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    class Capa;
    int altoDe(QWidget* w, int ancho) const;
    void colocar();
    int calcularDestino() const;

    int _espacio;
    QList<QPointer<QWidget>> _tarjetas;
    QPointer<QWidget> _arrastrada;
    int _origen = -1;
    int _destino = -1;
    QPoint _agarre;
    int _yArrastre = 0;
    QList<int> _centros;
    QPixmap _imagen;
    Capa* _capa;
    Animacion* _levantar;
};

// El asa de arrastre de una tarjeta (el icono de arrastrar): lleva a su lista lo que hace el puntero.
class APP_EXPORT AsaArrastre : public QWidget
{
    Q_OBJECT
public:
    AsaArrastre(QWidget* tarjeta, QRgb color, QWidget* padre = nullptr);
    void setLista(ListaArrastrable* lista) { _lista = lista; }
    QSize sizeHint() const override { return {24, 28}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QPointer<QWidget> _tarjeta;
    QPointer<ListaArrastrable> _lista;
    QRgb _color;
    bool _pulsada = false;
};
