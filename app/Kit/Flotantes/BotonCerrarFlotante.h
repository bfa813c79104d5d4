#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

class Animacion;

// Botón redondo de cierre de las ventanas flotantes: círculo gris claro con aspa; al pasar el
// puntero se tiñe de rojo de marca y el aspa gira un cuarto de vuelta.
class APP_EXPORT BotonCerrarFlotante : public QWidget
{
    Q_OBJECT
public:
    explicit BotonCerrarFlotante(std::function<void()> onCerrar, QWidget* padre = nullptr);

    bool encima() const { return _encima; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::function<void()> _onCerrar;
    bool _encima = false;
    Animacion* _relleno;
    Animacion* _giro;
};
