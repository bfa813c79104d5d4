#pragma once

#include <QtGlobal>

// Número tal como se leyó del JSON: entero o real. Se escribe de nuevo en la misma forma
// (3 sigue siendo 3 y 3.5 sigue siendo 3.5).
class Numero
{
public:
    constexpr Numero() = default;
    static constexpr Numero entero(qint64 v) { return Numero(v, static_cast<double>(v), true); }
    static constexpr Numero real(double v) { return Numero(0, v, false); }

    constexpr bool esEntero() const { return _esEntero; }
    constexpr qint64 comoEntero() const { return _entero; }
    constexpr double valor() const { return _real; }
    constexpr operator double() const { return _real; }

    constexpr bool operator==(const Numero& otro) const
    {
        return _esEntero == otro._esEntero && (_esEntero ? _entero == otro._entero : _real == otro._real);
    }

private:
    constexpr Numero(qint64 e, double r, bool esEntero) : _entero(e), _real(r), _esEntero(esEntero) {}

    qint64 _entero = 0;
    double _real = 0.0;
    bool _esEntero = true;
};
