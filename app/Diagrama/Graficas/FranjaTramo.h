#pragma once

#include "app_export.h"

#include <QWidget>

#include <chrono>
#include <optional>

class Animacion;
class QPainter;

// Franja de color que marca la ventana elegida en una barra de tiempo: engorda a 1,9 veces su grosor
// mientras está activa (180 ms, ease-out cúbica) y, mientras se lee el detalle, la cruza una banda más
// viva de izquierda a derecha cada 1100 ms. Ocupa el ancho de su caja, centrada en alto.
class APP_EXPORT FranjaTramo : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds periodoBrillo{1100};
    static constexpr std::chrono::milliseconds duracionGrosor{180};

    FranjaTramo(double grosor, bool cargando, bool activa, QWidget* padre = nullptr);

    void setCargando(bool cargando);
    void setActiva(bool activa);
    bool cargando() const { return _cargando; }
    bool activa() const { return _activa; }
    double grosorActual() const;
    // Valor del barrido (0..1) si corre.
    bool brillando() const;
    double valorBrillo() const;

    // Pinta la franja de `grosor` px centrada en alto en `caja`; `brillo` (0..1) si el barrido corre.
    static void pintar(QPainter& pintor, const QRectF& caja, double grosor, bool activa,
                       std::optional<double> brillo);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void _arrancarBrillo();

    double _grosor;
    bool _cargando;
    bool _activa;
    Animacion* _grosorAnim;
    Animacion* _brillo;
    bool _brilloEnMarcha = false;
    bool _acabarBarrido = false;
    double _brilloAnterior = 0;
};
