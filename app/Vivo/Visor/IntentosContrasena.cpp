/*
 * Keeps a failure count and a monotonic deadline for each fingerprint: fallar raises the count and
 * sets the deadline, espera reads it, and only olvidar erases the entry.
 */
#include "IntentosContrasena.h"

#include "Plataforma/Toolkit/Reloj.h"

IntentosContrasena::IntentosContrasena(Reloj* reloj) : _reloj(reloj) {}

IntentosContrasena& IntentosContrasena::global()
{
    static IntentosContrasena intentos;
    return intentos;
}

std::chrono::milliseconds IntentosContrasena::ahora() const
{
    return (_reloj ? *_reloj : Reloj::actual()).monotonoMs();
}

int IntentosContrasena::espera(const QString& huella) const
{
    const auto it = _entradas.constFind(huella);
    if (it == _entradas.constEnd() || !it->hasta)
        return 0;
    const qint64 quedaMs = (*it->hasta - ahora()).count();
    // Rounding up means 1 ms left still gives 1, and 1001 ms gives 2.
    return quedaMs > 0 ? static_cast<int>((quedaMs + 999) / 1000) : 0;
}

int IntentosContrasena::fallos(const QString& huella) const
{
    return _entradas.value(huella).fallos;
}

bool IntentosContrasena::fallar(const QString& huella)
{
    Entrada& e = _entradas[huella];
    e.fallos += 1;
    if (e.fallos < fallosParaCerrar) {
        e.hasta.reset();
        return false;
    }
    // The count stays after the wait, so each later failure sets a new deadline.
    e.hasta = ahora() + cierre;
    return true;
}
