/*
 * Declares a hand-painted button whose callback doubles as its enabled state: with an empty
 * function it still shows, but looks dimmed and ignores clicks.
 */
#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QWidget>

#include <functional>

class Animacion;

// Botón de ancho completo para añadir elementos en los asistentes; activo cuando tiene acción.
class APP_EXPORT BotonAnadirAsistente : public QWidget
{
    Q_OBJECT
public:
    BotonAnadirAsistente(QString texto, IconoMaterial icono, std::function<void()> onPulsar,
                         QWidget* padre = nullptr);

    bool activo() const { return static_cast<bool>(_onPulsar); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QString _texto;
    IconoMaterial _icono;
    std::function<void()> _onPulsar;
    // Hover animation, created with this widget as parent, so Qt destroys it along with the
    // button.
    Animacion* _encima;
};
