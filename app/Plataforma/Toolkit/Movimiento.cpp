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
#ifdef Q_OS_WIN
    BOOL activas = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &activas, 0))
        return activas == FALSE;
#endif
    return false;
}

void Movimiento::forzar(std::optional<bool> desactivadas)
{
    if (_forzado == desactivadas)
        return;
    _forzado = desactivadas;
    emit cambiado();
}
