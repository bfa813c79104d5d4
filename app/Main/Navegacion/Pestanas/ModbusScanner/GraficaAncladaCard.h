#pragma once

#include "app_export.h"

#include "GraficaEnVivo.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class GraficaMapeadoController;

// Tarjeta de una gráfica anclada en el menú lateral: "Esclavo n", la miniatura de sus series (44 px) con el
// toque del puntero, la leyenda con el último valor de cada serie y los botones de sacarla como ventana
// flotante (solo con `sacar`, que el menú da mientras la pestaña del escáner está elegida) y de eliminarla.
class APP_EXPORT GraficaAncladaCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr double altoMiniatura = 44;
    static constexpr double radioToque = 14;

    GraficaAncladaCard(GraficaMapeadoController* grafica, std::function<void()> eliminar,
                       std::function<void()> sacar, QWidget* padre = nullptr);

    QString ayudaSacar() const;
    bool puedeSacar() const { return bool(_sacar); }
    void pulsarEliminar();
    void pulsarSacar();
    // Lo que se ve: el texto sin muestras ("" si hay líneas) y las entradas de la leyenda.
    QString textoSinDatos() const;
    QStringList entradasLeyenda() const;
    QRectF rectMiniatura() const;
    QRectF rectSacar() const;
    QRectF rectEliminar() const;
    const std::optional<GeometriaGrafica::Toque>& toque() const { return _toque; }
    void tocar(QPointF puntero);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void alCambiar();
    // Las cajas de la leyenda, ajustadas a `ancho`.
    std::vector<QRectF> cajasLeyenda(double ancho) const;

    QPointer<GraficaMapeadoController> _grafica;
    std::function<void()> _eliminar;
    std::function<void()> _sacar;
    std::vector<SerieGraficaVivo> _series;
    std::optional<GeometriaGrafica::Toque> _toque;
};
