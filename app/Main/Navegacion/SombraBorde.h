#pragma once

#include "app_export.h"

#include <QWidget>

// Franja de 10 px de sombra que no recibe el puntero: hacia abajo desde su borde superior o hacia
// arriba desde el inferior.
class APP_EXPORT SombraBorde : public QWidget
{
    Q_OBJECT
public:
    explicit SombraBorde(bool haciaAbajo, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _haciaAbajo;
};
