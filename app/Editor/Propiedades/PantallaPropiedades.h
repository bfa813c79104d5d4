#pragma once

// Las filas propias de las propiedades de la pantalla: la fila de la velocidad de la transición, que se
// apaga sin transición.

#include "Diagrama/Documento/Diagrama.h"

#include "app_export.h"

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;

namespace Propiedades {

class Segmentado;

// "Velocidad" con las tres velocidades; apagada (al 40 %, sin atender nada) mientras no hay transición. El
// cambio de opacidad dura 200 ms. El apagado es un velo del blanco del panel encima de la fila, que se
// queda con el puntero.
class APP_EXPORT FilaVelocidad : public QWidget
{
    Q_OBJECT
public:
    explicit FilaVelocidad(QWidget* padre = nullptr);
    void fijar(VelocidadTransicion velocidad, bool activa,
               std::function<void(VelocidadTransicion)> alCambiar);
    bool activa() const { return _activa; }
    double opacidad() const;
    Segmentado* segmentado() const { return _segmentado; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    Segmentado* _segmentado;
    bool _activa = true;
    bool _primera = true;
    std::function<void(VelocidadTransicion)> _alCambiar;
    Animacion* _anim;
    QWidget* _velo;
};

} // namespace Propiedades
