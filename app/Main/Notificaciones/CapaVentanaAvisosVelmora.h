#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

// Capa de toda la ventana que muestra la ventana flotante de avisos mientras está desacoplada;
// acoplada no ocupa nada ni recibe el puntero.
class APP_EXPORT CapaVentanaAvisosVelmora : public QWidget
{
    Q_OBJECT
public:
    CapaVentanaAvisosVelmora(std::function<void()> abrirAlarmas, std::function<void(qint64)> abrirInstalacion,
                             QWidget* padre = nullptr);

    const std::function<void(qint64)>& abrirInstalacion() const { return _abrirInstalacion; }

private:
    void actualizar();

    std::function<void()> _abrirAlarmas;
    std::function<void(qint64)> _abrirInstalacion;
};
