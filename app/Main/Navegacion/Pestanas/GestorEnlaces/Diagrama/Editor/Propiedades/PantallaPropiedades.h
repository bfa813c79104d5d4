#pragma once

// Las filas propias de las propiedades de la pantalla: la vista del fondo con sus acciones, la elección de
// su ajuste y la fila de la velocidad de la transición, que se apaga sin transición.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoImagen.h"

#include "app_export.h"

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QLabel;

namespace Propiedades {

class BotonTextoIcono;
class Segmentado;

// La imagen de fondo: una caja con el nombre del archivo (o "Sin imagen de fondo"), "Cambiar" y, solo con
// imagen, "Quitar".
class APP_EXPORT MuestraFondo : public QWidget
{
    Q_OBJECT
public:
    explicit MuestraFondo(QWidget* padre = nullptr);
    // Sin `cambiar`, "Cambiar" queda desactivado; sin `quitar`, no se ve.
    void fijar(const std::optional<QString>& url, std::function<void()> cambiar,
               std::function<void()> quitar);
    QString texto() const;
    BotonTextoIcono* botonCambiar() const { return _cambiar; }
    BotonTextoIcono* botonQuitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _texto;
    BotonTextoIcono* _cambiar;
    BotonTextoIcono* _quitar;
    bool _conImagen = false;
    std::function<void()> _alCambiar;
    std::function<void()> _alQuitar;
};

// "Ajuste": cubrir, contener o estirar.
class APP_EXPORT FilaAjusteFondo : public QWidget
{
    Q_OBJECT
public:
    explicit FilaAjusteFondo(QWidget* padre = nullptr);
    void fijar(AjusteImagen ajuste, std::function<void(AjusteImagen)> alCambiar);
    Segmentado* segmentado() const { return _segmentado; }

private:
    Segmentado* _segmentado;
    std::function<void(AjusteImagen)> _alCambiar;
};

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
