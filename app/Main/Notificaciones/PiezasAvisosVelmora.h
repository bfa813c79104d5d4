#pragma once

#include "app_export.h"

#include "AlarmasVelmoraServicio.h"

#include <QDateTime>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class Animacion;

// Las piezas que comparten la pestaña de alarmas del producto, el panel del menú y la ventana flotante:
// el texto de hace cuánto, la fila de un aviso y la pastilla con el número de avisos.

// Hace cuánto fue `momento` en el reloj del proyecto, en unidades enteras truncadas: "ahora mismo" (menos de
// un minuto, también en el futuro), "hace N min", "hace N h" o "hace N día(s)"; sin momento, vacío.
APP_EXPORT QString haceTexto(const std::optional<QDateTime>& momento);
// Cada cuánto vuelve a mirarse un texto de hace cuánto que está a la vista: "ahora mismo" envejece.
inline constexpr std::chrono::seconds pasoHaceTexto{20};

// Un aviso: punto rojo y cuatro líneas (título de la regla; instalación › equipo; condición · valor; "Desde
// hace…"). Responde al clic solo con `alTocar`.
class APP_EXPORT FilaAvisoVelmora : public QWidget
{
    Q_OBJECT
public:
    FilaAvisoVelmora(AvisoAlarmaVelmora aviso, QString nombreInstalacion, std::function<void()> alTocar = {},
                     QWidget* padre = nullptr);

    const AvisoAlarmaVelmora& aviso() const { return _aviso; }
    bool tocable() const { return bool(_alTocar); }
    // Las cuatro líneas, en orden.
    QStringList lineas() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    AvisoAlarmaVelmora _aviso;
    std::function<void()> _alTocar;
};

// Pastilla roja con borde blanco y el número en blanco; con 0 no se ve ni ocupa sitio. Un número nuevo
// encoge la pastilla vieja y crece la nueva en 220 ms.
class APP_EXPORT ContadorAvisosVelmora : public QWidget
{
    Q_OBJECT
public:
    explicit ContadorAvisosVelmora(int total = 0, QWidget* padre = nullptr);

    int total() const { return _total; }
    void setTotal(int total);
    // Cuánto ha crecido ya la cuenta de ahora (1 sin cambio en curso).
    double cambio() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    static QSize medida(int total);

    int _total = 0;
    int _anterior = 0;
    Animacion* _cambio;
};
