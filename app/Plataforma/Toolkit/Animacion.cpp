/*
 * Moves a value over time on the frames of a ticker. A starting method closes the previous run,
 * notes the mode and its starting data, and starts the ticker; alFotograma then derives the value
 * from the time elapsed. Timed and spring runs end through terminar, which fulfils the shared end
 * event with true, while interruption and destruction fulfil it with false. Repetition has no end
 * of its own.
 */
#include "Animacion.h"

#include "TickerFotogramas.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

Animacion::Animacion(std::chrono::milliseconds duracion, QObject* padre, Reloj* reloj)
    : QObject(padre), _ticker(new TickerFotogramas(this, reloj)), _duracion(duracion)
{
    connect(_ticker, &TickerFotogramas::fotograma, this, &Animacion::alFotograma);
}

Animacion::~Animacion()
{
    _fin.cumplir(false);
}

// The reverse curve counts only while the state is Atras; at rest, even after a backward run, the
// value goes through the forward curve.
double Animacion::valorCurvado() const
{
    if (_estado == Estado::Atras && _curvaInversa)
        return _curvaInversa->transformar(_valor);
    return _curva.transformar(_valor);
}

bool Animacion::animando() const
{
    return _ticker->activo();
}

void Animacion::setValor(double valor)
{
    detenerRecorrido();
    _modo = Modo::Ninguno;
    _velocidad = 0;
    if (valor != _valor) {
        _valor = valor;
        emit cambiado(_valor);
    }
    // The state follows the value: 1 or more is Completada, 0 or less is Descartada, anything
    // between is Detenida. It changes after cambiado, so slots of that signal still read the
    // previous state.
    cambiarEstado(_valor >= 1.0 ? Estado::Completada : _valor <= 0.0 ? Estado::Descartada : Estado::Detenida);
}

void Animacion::adelante(std::optional<double> desde)
{
    if (desde)
        _valor = *desde;
    // Starting at 0.25 with 300 ms leaves 0.75 to cover, hence 225 ms. A value already past 1
    // gives 0, and arrancar then jumps straight to 1.
    const double falta = std::clamp(1.0 - _valor, 0.0, 1.0);
    arrancar(1.0, std::chrono::milliseconds(std::llround(static_cast<double>(_duracion.count()) * falta)),
             Estado::Adelante);
}

void Animacion::atras(std::optional<double> desde)
{
    if (desde)
        _valor = *desde;
    const auto base = _duracionInversa.value_or(_duracion);
    const double falta = std::clamp(_valor, 0.0, 1.0);
    arrancar(0.0, std::chrono::milliseconds(std::llround(static_cast<double>(base.count()) * falta)),
             Estado::Atras);
}

void Animacion::animarHasta(double destino, std::optional<std::chrono::milliseconds> duracion)
{
    const auto direccion = destino >= _valor ? Estado::Adelante : Estado::Atras;
    const auto base = direccion == Estado::Atras ? _duracionInversa.value_or(_duracion) : _duracion;
    // The distance counts as 1 at most, so a far target takes no longer than the base duration;
    // from 0.2 to 0.5 with 300 ms it takes 90 ms. An explicit duration is used unscaled.
    const auto ms = duracion.value_or(std::chrono::milliseconds(
        std::llround(static_cast<double>(base.count()) * std::min(1.0, std::abs(destino - _valor)))));
    arrancar(destino, ms, direccion);
}

void Animacion::repetir(bool conVuelta)
{
    detenerRecorrido();
    _modo = Modo::Repetir;
    _conVuelta = conVuelta;
    // The current value becomes the phase offset in alFotograma, so the repetition continues from
    // it instead of jumping to 0.
    _desde = _valor;
    cambiarEstado(Estado::Adelante);
    _ticker->iniciar();
}

void Animacion::animarConResorte(Resorte resorte, double destino, double velocidadInicial)
{
    detenerRecorrido();
    _modo = Modo::Resorte;
    _resorte.emplace(resorte, _valor, destino, velocidadInicial);
    cambiarEstado(destino >= _valor ? Estado::Adelante : Estado::Atras);
    _ticker->iniciar();
}

void Animacion::detener()
{
    detenerRecorrido();
    _modo = Modo::Ninguno;
    _velocidad = 0;
    cambiarEstado(Estado::Detenida);
}

void Animacion::arrancar(double destino, std::chrono::milliseconds duracion, Estado direccion)
{
    detenerRecorrido();
    _desde = _valor;
    _hasta = destino;
    _duracionTramo = duracion;
    cambiarEstado(direccion);
    // A run with no time or distance ends inside this call, without a frame, and terminada is
    // emitted before the caller regains control. This also keeps a zero _duracionTramo away from
    // the division in alFotograma.
    if (duracion <= 0ms || _desde == _hasta) {
        _modo = Modo::Ninguno;
        if (_valor != destino) {
            _valor = destino;
            emit cambiado(_valor);
        }
        terminar(direccion == Estado::Atras && destino <= 0.0 ? Estado::Descartada
                 : destino >= 1.0                             ? Estado::Completada
                                                              : Estado::Detenida);
        return;
    }
    _modo = Modo::Tramo;
    _ticker->iniciar();
}

void Animacion::alFotograma(std::chrono::milliseconds transcurrido)
{
    const double segundos = static_cast<double>(transcurrido.count()) / 1000.0;
    const double anterior = _valor;
    switch (_modo) {
    case Modo::Ninguno:
        _ticker->detener();
        return;
    case Modo::Tramo: {
        // With 75 of 300 ms elapsed, going from 0.2 to 0.6, t is 0.25 and the value 0.3. The cap
        // at 1 makes a late frame land on the target.
        const double t = std::min(1.0, static_cast<double>(transcurrido.count()) /
                                           static_cast<double>(_duracionTramo.count()));
        _valor = _desde + (_hasta - _desde) * t;
        _velocidad = (_hasta - _desde) / (static_cast<double>(_duracionTramo.count()) / 1000.0);
        emit cambiado(_valor);
        if (t >= 1.0) {
            _modo = Modo::Ninguno;
            terminar(_estado == Estado::Atras && _hasta <= 0.0 ? Estado::Descartada
                     : _hasta >= 1.0                           ? Estado::Completada
                                                               : Estado::Detenida);
        }
        return;
    }
    case Modo::Resorte: {
        // Once settled, the value is set to the exact target. A spring ends as Completada whatever
        // its target, even 0.
        if (_resorte->asentado(segundos)) {
            _valor = _resorte->destino();
            _velocidad = 0;
            emit cambiado(_valor);
            _modo = Modo::Ninguno;
            terminar(Estado::Completada);
            return;
        }
        _valor = _resorte->posicion(segundos);
        _velocidad = _resorte->velocidad(segundos);
        emit cambiado(_valor);
        return;
    }
    case Modo::Repetir: {
        const double periodo = std::max(1.0, static_cast<double>(_duracion.count()));
        // With a 300 ms period, a start at 0.5 and 240 ms elapsed, this gives 1.3 cycles: 0.7 on
        // the way back with _conVuelta, 0.3 without it.
        const double ciclos = (static_cast<double>(transcurrido.count()) + _desde * periodo) / periodo;
        if (_conVuelta) {
            const double fase = std::fmod(ciclos, 2.0);
            _valor = fase <= 1.0 ? fase : 2.0 - fase;
            cambiarEstado(fase <= 1.0 ? Estado::Adelante : Estado::Atras);
        } else {
            _valor = std::fmod(ciclos, 1.0);
        }
        // Speed is the change since the last frame over the nominal frame interval, not over
        // measured time; the 1 ms floor avoids dividing by zero.
        _velocidad =
            (_valor - anterior) /
            std::max(1e-3, static_cast<double>(TickerFotogramas::intervaloFotograma.count()) / 1000.0);
        emit cambiado(_valor);
        return;
    }
    }
}

void Animacion::terminar(Estado estado)
{
    _ticker->detener();
    _velocidad = 0;
    cambiarEstado(estado);
    _fin.cumplir(true);
    emit terminada();
}

void Animacion::detenerRecorrido()
{
    // Quien esperaba el recorrido anterior reanuda; el nuevo recorrido tiene su propio aviso.
    _ticker->detener();
    _fin.cumplir(false);
    // A natural end leaves _fin fulfilled, so it is renewed here, before the ticker starts again.
    _fin = Suceso<bool>();
}

void Animacion::cambiarEstado(Estado estado)
{
    // Back-and-forth repetition calls this on each frame; the check limits the signal to real
    // turns.
    if (estado == _estado)
        return;
    _estado = estado;
    emit estadoCambiado(_estado);
}

QCoro::Task<> Animacion::esperarFin()
{
    if (!animando())
        co_return;
    // The coroutine waits on its own copy, since a new run replaces _fin and the animation may be
    // destroyed meanwhile.
    const Suceso<bool> fin = _fin;
    co_await fin;
}
