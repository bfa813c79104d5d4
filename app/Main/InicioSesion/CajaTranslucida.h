#pragma once

#include "app_export.h"

#include <QWidget>

// Panel claro translúcido de las cajas de la pantalla de inicio de sesión: fondo TokensLogin::fondoCaja,
// borde de 3 px negro al 20 % y esquinas de 16 px.
class APP_EXPORT CajaTranslucida : public QWidget
{
    Q_OBJECT
public:
    explicit CajaTranslucida(QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};
