#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

// Panel de avisos del pie del menú lateral: logo del producto y número de avisos disparados. Si se
// pulsa con el menú contraído, pide expandirlo.
class APP_EXPORT PanelAvisosVelmora : public QWidget
{
    Q_OBJECT
public:
    PanelAvisosVelmora(bool colapsado, std::function<void()> expandir, std::function<void()> abrirAlarmas,
                       std::function<void(qint64)> abrirInstalacion, QWidget* padre = nullptr);

    bool colapsado() const { return _colapsado; }
    const std::function<void(qint64)>& abrirInstalacion() const { return _abrirInstalacion; }
    void pulsar();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    bool _colapsado;
    std::function<void()> _expandir;
    std::function<void()> _abrirAlarmas;
    std::function<void(qint64)> _abrirInstalacion;
};
