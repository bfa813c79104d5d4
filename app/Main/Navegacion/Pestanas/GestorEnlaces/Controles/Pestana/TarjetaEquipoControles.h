#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Piezas de la tarjeta de un equipo en la pestaña de controles: su cabecera tocable y el aviso de equipo
// sin conexión.
namespace TarjetaEquipoControles {

// La franja gris que explica que el equipo no tiene conexión.
QWidget* construirAvisoSinConexion(QWidget* padre);

} // namespace TarjetaEquipoControles

// Cabecera de una tarjeta de equipo: barra roja de 4 a la izquierda, nombre y estado; un toque avisa.
class CabeceraEquipo : public QWidget
{
public:
    CabeceraEquipo(bool desplegada, std::function<void()> alTocar, QWidget* padre);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    bool _desplegada;
    std::function<void()> _alTocar;
};
