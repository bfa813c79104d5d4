#pragma once

// Las pastillas del selector: la de un filtro con su cuenta y la de marcar o desmarcar lo visible.

#include "app_export.h"

#include "CatalogoSelector.h"
#include "IconosSelector.h"

#include <QWidget>

#include <functional>

class Animacion;

namespace SelectorParametros {

// El icono de la pastilla de un filtro (ninguno en "Todos").
APP_EXPORT IconoMaterial iconoFiltro(Filtro filtro);

// Una pastilla de filtro: icono, etiqueta, dos blancos y su cuenta.
class APP_EXPORT PastillaFiltro : public QWidget
{
    Q_OBJECT
public:
    PastillaFiltro(Filtro filtro, std::function<void()> alPulsar, QWidget* padre = nullptr);
    void setEstado(int cuenta, bool activa);
    Filtro filtro() const { return _filtro; }
    int cuenta() const { return _cuenta; }
    bool activa() const { return _activa; }
    QString texto() const;
    // Se pinta a 45 %: no es "Todos", su cuenta es 0 y no es la activa.
    bool apagada() const { return _filtro != Filtro::todos && _cuenta == 0 && !_activa; }
    double opacidad() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Filtro _filtro;
    std::function<void()> _alPulsar;
    int _cuenta = 0;
    bool _activa = false;
    Animacion* _relleno;
    Animacion* _apagado;
};

// "Marcar visibles" o, con todo lo listado marcado, "Desmarcar visibles".
class APP_EXPORT PastillaMarcarTodo : public QWidget
{
    Q_OBJECT
public:
    explicit PastillaMarcarTodo(std::function<void()> alPulsar, QWidget* padre = nullptr);
    void setTodas(bool todas);
    QString texto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::function<void()> _alPulsar;
    bool _todas = false;
};

} // namespace SelectorParametros
