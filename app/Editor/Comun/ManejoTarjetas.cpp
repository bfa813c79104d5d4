/*
 * Turns mouse and key events into card actions through callbacks that the owner supplies. The
 * pointer part remembers the hovered and the pressed index and checks them against a fresh hit
 * test; the key part keeps no state and reports whether it took the key.
 */
#include "Editor/Comun/ManejoTarjetas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

PunteroTarjetas::PunteroTarjetas(QWidget* cuadricula, std::function<std::optional<int>(QPointF)> tarjetaEn,
                                 std::function<bool(int)> pulsable, std::function<void(int)> alEntrar)
    : _cuadricula(cuadricula), _tarjetaEn(std::move(tarjetaEn)), _pulsable(std::move(pulsable)),
      _alEntrar(std::move(alEntrar))
{}

void PunteroTarjetas::mover(QPointF punto)
{
    const std::optional<int> bajo = _tarjetaEn(punto);
    // Movement inside the same card ends here, so alEntrar fires only on a change of card.
    if (bajo == _bajo)
        return;
    _bajo = bajo;
    _cuadricula->setCursor(bajo && _pulsable(*bajo) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (bajo)
        _alEntrar(*bajo);
}

void PunteroTarjetas::pulsar(const QMouseEvent& evento)
{
    mover(evento.position());
    // Pressing another button drops any earlier left press.
    _pulsada = evento.button() == Qt::LeftButton ? _tarjetaEn(evento.position()) : std::nullopt;
}

std::optional<int> PunteroTarjetas::soltar(const QMouseEvent& evento)
{
    // The press is consumed whatever the result, so one press yields at most one card.
    const std::optional<int> tocada = std::exchange(_pulsada, std::nullopt);
    if (evento.button() != Qt::LeftButton || !tocada || _tarjetaEn(evento.position()) != tocada ||
        !_pulsable(*tocada))
        return std::nullopt;
    return tocada;
}

void PunteroTarjetas::salir()
{
    _bajo.reset();
    _cuadricula->unsetCursor();
}

void PunteroTarjetas::olvidar()
{
    // With this empty, the next mover over a card calls alEntrar again, even for the same index.
    _bajo.reset();
    _pulsada.reset();
}

bool teclaTarjetas(const QKeyEvent& tecla, bool campoVacio, int columnas,
                   const AccionesTeclasTarjetas& acciones)
{
    // Shift is left out of the mask because Shift+Tab is handled below, whether it arrives as
    // Key_Tab or Key_Backtab.
    if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (tecla.key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (!campoVacio)
            return false;
        acciones.mover(tecla.key() == Qt::Key_Right ? 1 : -1);
        return true;
    case Qt::Key_Down:
        acciones.mover(columnas);
        return true;
    case Qt::Key_Up:
        acciones.mover(-columnas);
        return true;
    case Qt::Key_Tab:
        acciones.seccionVecina(!(tecla.modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab:
        acciones.seccionVecina(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acciones.confirmar();
        return true;
    case Qt::Key_Escape:
        // Escape counts as taken even when no cerrar was given.
        if (acciones.cerrar)
            acciones.cerrar();
        return true;
    default:
        return false;
    }
}
