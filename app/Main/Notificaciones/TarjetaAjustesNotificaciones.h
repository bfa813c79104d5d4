#pragma once

#include "app_export.h"

#include <QWidget>

class Animacion;

// La tarjeta de los ajustes de la cuenta que abre las preferencias de avisos: la insignia de la campana,
// "Notificaciones", su subtítulo y un chevrón. Con el puntero encima la sombra se hace más honda y el chevrón
// se corre un poco a la derecha (180 ms).
class APP_EXPORT TarjetaAjustesNotificaciones : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaAjustesNotificaciones(QWidget* padre = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    double encima() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Animacion* _encima;
};
