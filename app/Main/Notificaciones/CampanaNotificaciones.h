#pragma once

#include "app_export.h"

#include <QAbstractButton>

// Campana de avisos de la barra de título: muestra cuántos avisos sin leer tiene el usuario. El
// centro de avisos que abre llega con los avisos; hasta entonces pulsarla no hace nada.
class APP_EXPORT CampanaNotificaciones : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CampanaNotificaciones(QWidget* padre = nullptr);

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
};
