/*
 * Decides whether animations are off: a forced value wins, then the reduce-motion setting, then
 * the system preference.
 */
#include "Movimiento.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Movimiento& Movimiento::instancia()
{
    static Movimiento* unica = new Movimiento();
    return *unica;
}

bool Movimiento::animacionesDesactivadas() const
{
    if (_forzado)
        return *_forzado;
    if (_reducir)
        return true;
#ifdef Q_OS_WIN
    BOOL activas = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &activas, 0))
        return activas == FALSE;
#endif
    // If the system query fails, animations stay on.
    return false;
}

void Movimiento::forzar(std::optional<bool> desactivadas)
{
    if (_forzado == desactivadas)
        return;
    _forzado = desactivadas;
    emit cambiado();
}

void Movimiento::cargarAjuste(bool reducir, std::function<void(bool)> guardar)
{
    // The effective answer is compared before and after, so a change hidden by a forced value
    // emits nothing. Loading does not call guardar.
    _guardar = std::move(guardar);
    const bool antes = animacionesDesactivadas();
    _reducir = reducir;
    if (antes != animacionesDesactivadas())
        emit cambiado();
}

void Movimiento::fijarReducirMovimiento(bool reducir)
{
    if (reducir == _reducir)
        return;
    const bool antes = animacionesDesactivadas();
    _reducir = reducir;
    if (_guardar)
        _guardar(reducir);
    if (antes != animacionesDesactivadas())
        emit cambiado();
}
