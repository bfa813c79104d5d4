/*
 * Computes animated values from elapsed time, using easing curves, a damped spring and an animator
 * driven by one shared ticker. Starting a movement records its start value and time and registers
 * the animator; the ticker then calls `fotograma` with the same timestamp for the whole list. The
 * stored value stays raw, and the curve is applied only when `valor` reads it. A movement that
 * ends unregisters itself before signalling, and the ticker drops its timer on the first beat that
 * leaves the list empty.
 */
#include "AnimacionKit.h"

#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QCoroSignal>

#include <cmath>
#include <numbers>

namespace CurvasKit {

double bezier(double x1, double y1, double x2, double y2, double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // Cubic Bézier with its ends fixed at 0 and 1: the first point contributes nothing and the
    // last only m³.
    auto evaluar = [](double a, double b, double m) {
        return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
    };
    // Bisección sobre x(m) = t; la curva es monótona en x.
    double inicio = 0, fin = 1;
    // For `easeInOut(0.5)` the first midpoint gives x = 0.1575 + 0.2175 + 0.125 = 0.5, so y = 0.5
    // returns at once. The cap of 60 halvings guarantees an exit when the tolerance isn't met.
    for (int i = 0; i < 60; ++i) {
        const double medio = (inicio + fin) / 2;
        const double x = evaluar(x1, x2, medio);
        if (std::abs(t - x) < 1e-7)
            return evaluar(y1, y2, medio);
        if (x < t)
            inicio = medio;
        else
            fin = medio;
    }
    return evaluar(y1, y2, (inicio + fin) / 2);
}

double lineal(double t) { return qBound(0.0, t, 1.0); }
double easeIn(double t) { return bezier(0.42, 0, 1, 1, t); }
double easeOut(double t) { return bezier(0, 0, 0.58, 1, t); }
double easeInOut(double t) { return bezier(0.42, 0, 0.58, 1, t); }
double easeInCubic(double t) { return bezier(0.55, 0.055, 0.675, 0.19, t); }
double easeOutCubic(double t) { return bezier(0.215, 0.61, 0.355, 1.0, t); }
double easeInOutCubic(double t) { return bezier(0.645, 0.045, 0.355, 1.0, t); }
// The 1.275 control value carries the result above 1 before it settles, so callers must accept
// overshoot.
double easeOutBack(double t) { return bezier(0.175, 0.885, 0.32, 1.275, t); }

double elasticOut(double t)
{
    if (t <= 0)
        return 0;
    // Without this guard the formula would end at 1 + 2⁻¹⁰, about 1.00098, instead of exactly 1.
    if (t >= 1)
        return 1;
    constexpr double periodo = 0.4;
    constexpr double s = periodo / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * (std::numbers::pi * 2) / periodo) + 1;
}

// With 0.5 and 1 as bounds, t = 0.75 becomes u = 0.5. Equal bounds act as a step, since one of the
// two guards returns before the division. An empty curve means linear.
Curva intervalo(double inicio, double fin, Curva curva)
{
    return [inicio, fin, curva = std::move(curva)](double t) {
        if (t <= inicio)
            return 0.0;
        if (t >= fin)
            return 1.0;
        const double u = (t - inicio) / (fin - inicio);
        return curva ? curva(u) : u;
    };
}

} // namespace CurvasKit

// Solves the spring equation relative to the target, choosing the constants so that x(0) is
// `desde` and dx(0) is `velocidad`. The sign of `cmk` picks the regime: mass 1, stiffness 100 and
// damping 12 give 144 − 400 = −256, an oscillation with `_r1` = −6 and `_r2` = 8. The mass must
// not be zero.
ResorteKit::ResorteKit(double masa, double rigidez, double amortiguamiento, double desde, double hasta,
                       double velocidad)
    : _hasta(hasta)
{
    const double x0 = desde - hasta;
    const double cmk = amortiguamiento * amortiguamiento - 4 * masa * rigidez;
    // Near zero the other two branches would divide by almost nothing, so critical damping has its
    // own solution.
    if (std::abs(cmk) < 1e-9) {
        _regimen = 0;
        _r1 = -amortiguamiento / (2 * masa);
        _c1 = x0;
        _c2 = velocidad - _r1 * x0;
    } else if (cmk > 0) {
        _regimen = 1;
        _r1 = (-amortiguamiento - std::sqrt(cmk)) / (2 * masa);
        _r2 = (-amortiguamiento + std::sqrt(cmk)) / (2 * masa);
        _c2 = (velocidad - _r1 * x0) / (_r2 - _r1);
        _c1 = x0 - _c2;
    } else {
        _regimen = 2;
        _r1 = -amortiguamiento / (2 * masa);
        _r2 = std::sqrt(-cmk) / (2 * masa); // frecuencia angular
        _c1 = x0;
        _c2 = (velocidad - _r1 * x0) / _r2;
    }
}

double ResorteKit::x(double t) const
{
    switch (_regimen) {
    case 0:
        return _hasta + (_c1 + _c2 * t) * std::exp(_r1 * t);
    case 1:
        return _hasta + _c1 * std::exp(_r1 * t) + _c2 * std::exp(_r2 * t);
    default:
        return _hasta + std::exp(_r1 * t) * (_c1 * std::cos(_r2 * t) + _c2 * std::sin(_r2 * t));
    }
}

double ResorteKit::dx(double t) const
{
    switch (_regimen) {
    case 0:
        return std::exp(_r1 * t) * (_c2 + _r1 * (_c1 + _c2 * t));
    case 1:
        return _c1 * _r1 * std::exp(_r1 * t) + _c2 * _r2 * std::exp(_r2 * t);
    default: {
        const double e = std::exp(_r1 * t);
        const double c = std::cos(_r2 * t), s = std::sin(_r2 * t);
        return e * (_r1 * (_c1 * c + _c2 * s) + _r2 * (_c2 * c - _c1 * s));
    }
    }
}

// Both tests are needed: an oscillating spring crosses the target at speed and is momentarily
// still at each peak. The tolerances are absolute and don't scale with the animator's range.
bool ResorteKit::enReposo(double t) const
{
    return std::abs(x(t) - _hasta) < 1e-3 && std::abs(dx(t)) < 1e-3;
}

Animador::Animador(int duracionMs, QObject* padre) : QObject(padre), _duracionMs(duracionMs) {}

Animador::~Animador()
{
    TictacKit::instancia().quitar(this);
}

// Clamps the current value without emitting `cambiado`.
void Animador::setLimites(double inferior, double superior)
{
    _inferior = inferior;
    _superior = superior;
    _valor = qBound(inferior, _valor, superior);
}

double Animador::valor() const
{
    const double rango = _superior - _inferior;
    if (rango <= 0)
        return _valor;
    const double t = (_valor - _inferior) / rango;
    // The inverse curve applies only while moving backwards; once stopped, reading returns to
    // `_curva`.
    const auto& curva = (!_haciaDelante && _modo != Modo::Quieto && _curvaInversa) ? _curvaInversa : _curva;
    return _inferior + rango * (curva ? curva(t) : t);
}

void Animador::adelante()
{
    _haciaDelante = true;
    arrancar(Modo::Lineal);
}

void Animador::atras()
{
    _haciaDelante = false;
    arrancar(Modo::Lineal);
}

void Animador::adelanteDesde(double desde)
{
    _valor = qBound(_inferior, desde, _superior);
    adelante();
}

// Stops first so that a later frame can't overwrite the value, which is stored without clamping to
// the limits.
void Animador::fijar(double valor)
{
    detener();
    _valor = valor;
    emit cambiado();
}

void Animador::detener()
{
    _modo = Modo::Quieto;
    _resorte.reset();
    TictacKit::instancia().quitar(this);
}

void Animador::repetir(bool idaYVuelta)
{
    _idaYVuelta = idaYVuelta;
    _haciaDelante = true;
    arrancar(Modo::Repeticion);
}

void Animador::resorte(double masa, double rigidez, double amortiguamiento, double destino)
{
    _resorte = std::make_unique<ResorteKit>(masa, rigidez, amortiguamiento, _valor, destino);
    _haciaDelante = destino >= _valor;
    arrancar(Modo::Resorte);
}

// Restarting mid-movement continues from the current raw value with a fresh time origin.
void Animador::arrancar(Modo modo)
{
    _modo = modo;
    _valorInicio = _valor;
    _inicioMs = TictacKit::instancia().ahoraMs();
    TictacKit::instancia().registrar(this);
    // Un movimiento que ya está en su extremo termina en el siguiente fotograma.
}

void Animador::fotograma(qint64 ahoraMs)
{
    const double transcurridoMs = static_cast<double>(ahoraMs - _inicioMs);
    bool fin = false;
    switch (_modo) {
    case Modo::Quieto:
        return;
    case Modo::Lineal: {
        const double destino = _haciaDelante ? _superior : _inferior;
        const double rango = _superior - _inferior;
        const int duracion = (!_haciaDelante && _duracionInversaMs >= 0) ? _duracionInversaMs : _duracionMs;
        // Duration shrinks with the distance left: on a 0 to 1 range at 300 ms, going forward from
        // 0.75 takes 75 ms. An empty range or a start at the destination gives 0 and finishes on
        // this frame.
        const double totalMs = rango > 0 ? duracion * std::abs(destino - _valorInicio) / rango : 0;
        if (totalMs <= 0 || transcurridoMs >= totalMs) {
            _valor = destino;
            fin = true;
        } else {
            _valor = _valorInicio + (destino - _valorInicio) * (transcurridoMs / totalMs);
        }
        break;
    }
    case Modo::Repeticion: {
        const double periodo = qMax(1, _duracionMs);
        const double ciclos = transcurridoMs / periodo;
        const double fase = ciclos - std::floor(ciclos);
        // Odd cycles run backwards: with a 200 ms period, 350 ms is 1.75 cycles, so the phase 0.75
        // becomes t = 0.25. This mode never sets `fin`.
        const bool vuelta = _idaYVuelta && (static_cast<qint64>(std::floor(ciclos)) % 2 == 1);
        _haciaDelante = !vuelta;
        const double t = vuelta ? 1 - fase : fase;
        _valor = _inferior + (_superior - _inferior) * t;
        break;
    }
    case Modo::Resorte: {
        const double s = transcurridoMs / 1000.0;
        if (_resorte->enReposo(s)) {
            // Snaps to the exact target, removing the residue the rest tolerance allows.
            _valor = _resorte->destino();
            fin = true;
        } else {
            _valor = _resorte->x(s);
        }
        break;
    }
    }
    // State is cleared before emitting, so a slot that starts a new movement doesn't have it
    // cancelled here.
    if (fin) {
        _modo = Modo::Quieto;
        _resorte.reset();
        TictacKit::instancia().quitar(this);
    }
    // A slot connected to `cambiado` may destroy this animator, hence the check before the second
    // signal.
    QPointer<Animador> vivo(this);
    emit cambiado();
    if (fin && vivo)
        emit terminado();
}

QCoro::Task<> Animador::adelanteYEsperar()
{
    // Reanuda cuando termina; si se destruye antes, la espera acaba sin tocar nada.
    QPointer<Animador> vivo(this);
    // Starting only registers; the end arrives on a later beat, so `terminado` can't fire before
    // the wait below is set up.
    adelante();
    if (vivo && animando())
        co_await qCoro(this, &Animador::terminado);
}

QCoro::Task<> Animador::atrasYEsperar()
{
    QPointer<Animador> vivo(this);
    atras();
    if (vivo && animando())
        co_await qCoro(this, &Animador::terminado);
}

TictacKit& TictacKit::instancia()
{
    // Vive lo que el proceso: no se destruye al salir, cuando el reloj real ya no existe.
    static TictacKit* tictac = new TictacKit;
    return *tictac;
}

qint64 TictacKit::ahoraMs() const
{
    return Reloj::actual().monotonoMs().count();
}

void TictacKit::registrar(Animador* animador)
{
    if (!_animadores.contains(animador))
        _animadores.append(animador);
    if (!_temporizador) {
        // El temporizador se crea al arrancar para usar el reloj instalado en ese momento.
        _temporizador = new Temporizador(this);
        _temporizador->setIntervalo(std::chrono::milliseconds(periodoMs));
        connect(_temporizador, &Temporizador::disparado, this, &TictacKit::latido);
        _temporizador->iniciar();
    }
}

// Leaves the timer running even if the list empties; `latido` retires it.
void TictacKit::quitar(Animador* animador)
{
    _animadores.removeAll(animador);
    _animadores.removeAll(nullptr);
}

void TictacKit::latido()
{
    const qint64 ahora = ahoraMs();
    // Frames can register, remove or destroy animators through their slots, so the loop walks a
    // copy. One destroyed midway reads as null, and one stopped midway returns at once from
    // `fotograma`.
    const auto copia = _animadores;
    for (const QPointer<Animador>& a : copia) {
        if (a)
            a->fotograma(ahora);
    }
    _animadores.removeAll(nullptr);
    // Checked after the frames, so a movement started from a slot keeps the timer alive.
    if (_animadores.isEmpty() && _temporizador) {
        _temporizador->detener();
        // Deletion is deferred because this code runs inside the timer's own signal.
        _temporizador->deleteLater();
        _temporizador = nullptr;
    }
}
