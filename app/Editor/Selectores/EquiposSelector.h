#pragma once

// Los equipos del selector: la tarjeta de la columna, el chip de la fila estrecha y su punto de conexión.

#include "app_export.h"

#include "CatalogoSelector.h"
#include "IconosSelector.h"

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;

namespace SelectorParametros {

// Pinta el punto de 8 px de un equipo: verde en línea, gris sin ella.
APP_EXPORT void pintarPuntoConexion(QPainter& pintor, QPointF centro, bool enLinea);

// Una tarjeta de la columna de equipos.
class APP_EXPORT TarjetaEquipo : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        ControlDravium equipo;
        int cuenta = 0;
        bool cargando = false;
        bool seleccionada = false;
        bool atenuada = false;
    };
    TarjetaEquipo(Datos datos, std::function<void()> alPulsar, QWidget* padre = nullptr);
    const Datos& datos() const { return _datos; }
    void setDatos(Datos datos);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Datos _datos;
    std::function<void()> _alPulsar;
    bool _encima = false;
    Animacion* _cambio;
    Animacion* _giro;
};

// Un chip de equipo de la fila estrecha: punto, nombre, " · " y su cuenta.
class APP_EXPORT ChipEquipo : public QWidget
{
    Q_OBJECT
public:
    ChipEquipo(ControlDravium equipo, int cuenta, bool elegido, std::function<void()> alPulsar,
               QWidget* padre = nullptr);
    QString texto() const;
    bool elegido() const { return _elegido; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    ControlDravium _equipo;
    int _cuenta;
    bool _elegido;
    std::function<void()> _alPulsar;
};

} // namespace SelectorParametros
