#pragma once

#include "app_export.h"

#include <QWidget>

class Animacion;

// Indicador de carga de la pantalla principal: un arco rojo de marca girando en el centro de la
// página mientras se leen los derechos.
class APP_EXPORT IndicadorCarga : public QWidget
{
    Q_OBJECT
public:
    explicit IndicadorCarga(QWidget* padre = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* _giro;
};
