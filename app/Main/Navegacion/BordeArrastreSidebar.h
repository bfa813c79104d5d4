#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

class Animacion;

// Borde de arrastre del menú lateral: una franja de 10 px junto a su borde derecho. Arrastrar 36 px
// a la izquierda lo contrae y 36 a la derecha lo expande; un doble clic lo alterna.
class APP_EXPORT BordeArrastreSidebar : public QWidget
{
    Q_OBJECT
public:
    static constexpr double distancia = 36;

    BordeArrastreSidebar(bool colapsado, std::function<void(bool)> setColapsado, QWidget* padre = nullptr);

    void setColapsado(bool colapsado);
    bool colapsado() const { return _colapsado; }
    // Suma un movimiento horizontal del arrastre (lo que hace el ratón).
    void alArrastrar(double dx);
    void terminarArrastre();
    double suma() const { return _suma; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    void actualizarAyuda();
    void aspecto();

    bool _colapsado;
    std::function<void(bool)> _setColapsado;
    double _suma = 0;
    bool _arrastrando = false;
    bool _encima = false;
    double _ultimoX = 0;
    Animacion* _barra;
    double _barraDesde = 0, _barraHasta = 0;
};
