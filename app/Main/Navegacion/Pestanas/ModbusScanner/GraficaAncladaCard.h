#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class GraficaMapeadoController;

// Tarjeta de una gráfica anclada en el menú lateral: "Esclavo n", su gráfica en vivo y los botones
// de sacarla como ventana flotante y de eliminarla.
class APP_EXPORT GraficaAncladaCard : public QWidget
{
    Q_OBJECT
public:
    GraficaAncladaCard(GraficaMapeadoController* grafica, std::function<void()> eliminar,
                       std::function<void()> sacar, QWidget* padre = nullptr);

    QString ayudaSacar() const;
    void pulsarEliminar();
    void pulsarSacar();

    QSize sizeHint() const override { return {236, 150}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    QRectF rectSacar() const;
    QRectF rectEliminar() const;

    QPointer<GraficaMapeadoController> _grafica;
    std::function<void()> _eliminar;
    std::function<void()> _sacar;
};
