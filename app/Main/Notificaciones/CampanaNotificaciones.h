#pragma once

#include "app_export.h"

#include <QAbstractButton>
#include <QPointer>

class Animacion;
class NotificacionesServicio;

// Campana de avisos de la barra de título: no se ve con el servicio parado ni sin avisos pendientes; con
// ellos enseña la cuenta (hasta "99+") y abre el centro de avisos. Se balancea cuando llegan avisos nuevos
// (no cuando se leen) y aparece y se va con un fundido con escala.
class APP_EXPORT CampanaNotificaciones : public QAbstractButton
{
    Q_OBJECT
public:
    // Sin servicio, el de la aplicación.
    explicit CampanaNotificaciones(QWidget* padre = nullptr, NotificacionesServicio* servicio = nullptr);
    ~CampanaNotificaciones() override;

    QSize sizeHint() const override { return {48, 48}; }

    static constexpr int duracionBalanceoMs = 900;
    static constexpr int duracionCambioMs = 320;

    // "con-avisos" o "sin-avisos" (también con el servicio parado).
    QString estadoVisible() const;
    QString textoPildora() const;
    bool balanceando() const;
    // Ángulo de la cara ahora, en radianes.
    double anguloBalanceo() const;
    // Para un valor del balanceo (0..1).
    static double anguloPara(double valor);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void alCambiar();
    void actualizarEstado();

    QPointer<NotificacionesServicio> _servicio;
    int _ultimo = 0;
    bool _visible = false;
    Animacion* _balanceo;
    Animacion* _cambio;
};
