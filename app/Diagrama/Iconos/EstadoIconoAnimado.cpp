/*
 * Turns clock readings in milliseconds into icon time, animation phases and morph progress. Each
 * change of input or motion permission goes through `actualizar`, which starts or drops the clock;
 * `paso` then advances the time and ends the morph when its duration is up.
 */
#include "EstadoIconoAnimado.h"

#include <algorithm>
#include <cmath>

double MotorIcono::paso(double tiempo)
{
    // Time going backwards gives 0, and a long gap moves the phases by 0.1 s at most.
    const double dt = _anterior ? std::clamp(tiempo - *_anterior, 0.0, pasoMaximo) : 0.0;
    _anterior = tiempo;
    return dt;
}

double MotorIcono::fase(const QString& clave, double velocidad, double dt, double retraso)
{
    double& f = _fases[clave];
    f += velocidad * dt;
    // Subtracting the floor also wraps negative speeds: -0.25 becomes 0.75.
    f -= std::floor(f);
    // The delay is not stored, or it would pile up on each frame. A phase of 0.9 with delay 0.3
    // draws at 0.2.
    const double conRetraso = f + retraso;
    return conRetraso - std::floor(conRetraso);
}

std::optional<double> MotorIcono::guardada(const QString& clave) const
{
    const auto it = _fases.constFind(clave);
    if (it == _fases.constEnd())
        return std::nullopt;
    return *it;
}

void EstadoIconoAnimado::iniciar(Entrada entrada, bool movimientoPermitido, qint64 ahoraMs)
{
    _entrada = std::move(entrada);
    _movimiento = movimientoPermitido;
    actualizar(ahoraMs);
}

void EstadoIconoAnimado::fijar(Entrada entrada, qint64 ahoraMs)
{
    const bool otra = entrada.variante.get() != _entrada.variante.get();
    // This must run before `_entrada` is replaced, as the morph takes the outgoing variant from
    // it.
    if (otra && !entrada.quieta && _movimiento && _entrada.variante) {
        // El morfo en curso se deja: se parte de la variante de la entrada anterior.
        _morfo = Morfo{_entrada.variante, _entrada.icono != entrada.icono, _tiempo};
    } else if (otra) {
        _morfo.reset();
    }
    _entrada = std::move(entrada);
    if (_entrada.quieta)
        _morfo.reset();
    actualizar(ahoraMs);
}

void EstadoIconoAnimado::fijarMovimiento(bool permitido, qint64 ahoraMs)
{
    _movimiento = permitido;
    if (!permitido)
        _morfo.reset();
    actualizar(ahoraMs);
}

void EstadoIconoAnimado::actualizar(qint64 ahoraMs)
{
    const bool animada = _entrada.variante && _entrada.variante->animada();
    const bool debe = mover() && (animada || _morfo);
    // A running clock is left alone. A new one takes the current `_tiempo` as its base, so the
    // animation resumes where it stopped.
    if (debe && !_reloj)
        _reloj = RelojIcono{ahoraMs, _tiempo, 0};
    else if (!debe)
        detener();
}

void EstadoIconoAnimado::detener()
{
    _reloj.reset();
}

bool EstadoIconoAnimado::tomaria(qint64 ahoraMs) const
{
    if (!_reloj)
        return false;
    const qint64 e = ahoraMs - _reloj->inicioMs;
    return e >= 0 && (e == 0 || e - _reloj->ultimoMs >= minimoEntrePasosMs);
}

bool EstadoIconoAnimado::paso(qint64 ahoraMs)
{
    if (!tomaria(ahoraMs))
        return false;
    const qint64 e = ahoraMs - _reloj->inicioMs;
    _reloj->ultimoMs = e;
    const double antes = _tiempo;
    _tiempo = std::max(_tiempo, _reloj->base + static_cast<double>(e) / 1000.0);
    if (_morfo && _tiempo - _morfo->inicio >= duracionMorfo) {
        _morfo.reset();
        if (!(_entrada.variante && _entrada.variante->animada()))
            detener();
        // El último paso del morfo pinta la variante nueva sola.
        return true;
    }
    return _tiempo != antes;
}

double EstadoIconoAnimado::progreso() const
{
    if (!_morfo)
        return 1;
    const double p = std::clamp((_tiempo - _morfo->inicio) / duracionMorfo, 0.0, 1.0);
    // Progress 0.25 gives 0.0625, 0.5 gives 0.5 and 0.75 gives 0.9375.
    return p < 0.5 ? 4 * p * p * p : 1 - std::pow(2 - 2 * p, 3) / 2;
}
