#pragma once

// El manejo de las cuadrículas de tarjetas del editor (el selector de iconos, el menú de insertar): el
// puntero sobre las tarjetas y las teclas de su panel, que llegan antes que las de su campo de búsqueda.

#include "app_export.h"

#include <QPointF>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

// La tarjeta bajo el puntero (con la mano encima de la que se puede pulsar y un aviso al entrar en otra) y
// la pulsación: cuenta la que se suelta con el botón izquierdo sobre la misma tarjeta en la que se pulsó.
class APP_EXPORT PunteroTarjetas
{
public:
    // `tarjetaEn`: el índice de la tarjeta bajo un punto de la cuadrícula; `pulsable`: si se puede pulsar;
    // `alEntrar`: el puntero entró en la tarjeta de ese índice.
    PunteroTarjetas(QWidget* cuadricula, std::function<std::optional<int>(QPointF)> tarjetaEn,
                    std::function<bool(int)> pulsable, std::function<void(int)> alEntrar);

    void mover(QPointF punto);
    void pulsar(const QMouseEvent& evento);
    // La tarjeta pulsada, si la suelta la pulsa.
    std::optional<int> soltar(const QMouseEvent& evento);
    void salir();
    // Las tarjetas cambiaron: ni la de debajo ni la pulsada siguen.
    void olvidar();
    const std::optional<int>& bajoPuntero() const { return _bajo; }

private:
    QWidget* _cuadricula;
    std::function<std::optional<int>(QPointF)> _tarjetaEn;
    std::function<bool(int)> _pulsable;
    std::function<void(int)> _alEntrar;
    std::optional<int> _bajo;
    std::optional<int> _pulsada;
};

// Lo que hacen las teclas en el panel de una cuadrícula de tarjetas.
struct AccionesTeclasTarjetas
{
    // Mueve el resaltado tantas tarjetas (negativo, hacia atrás).
    std::function<void(int)> mover;
    // A la sección siguiente o, con falso, a la anterior.
    std::function<void(bool)> seccionVecina;
    std::function<void()> confirmar;
    std::function<void()> cerrar;
};

// Las flechas de lado mueven una tarjeta (con texto en el campo, siguen al campo: mueven su cursor); las de
// arriba y abajo, una fila de `columnas`; Tab y Mayúsculas+Tab cambian de sección; Intro confirma y Escape
// cierra. Con Control, Alt o Meta, ninguna. Falso: la tecla no es del panel.
APP_EXPORT bool teclaTarjetas(const QKeyEvent& tecla, bool campoVacio, int columnas,
                              const AccionesTeclasTarjetas& acciones);
