/*
 * Cross-fades between two child nodes, but only when the class and key of the new child differ
 * from those last shown. A replacement moves the current child into the outgoing slot and stamps
 * the start time. Progress, both opacities and the animation state are all derived from that
 * stamp, and painting drops the outgoing child once the fade has run its course.
 */
#include "FundidoSeguro.h"

#include <QPainter>

FundidoSeguro::FundidoSeguro(QRectF rect, qint64 duracionMs, Curva entrada, Curva salida)
    : NodoDiagrama(rect), _duracionMs(duracionMs), _entrada(std::move(entrada)), _salida(std::move(salida))
{}

bool FundidoSeguro::mostrar(std::unique_ptr<NodoDiagrama> hijo, qint64 ahoraMs)
{
    std::optional<IdentidadVista> nueva;
    if (hijo)
        nueva = IdentidadVista::de(*hijo);
    // With nothing shown before, any child counts as different, while null after null does not.
    const bool otra = _ultima ? nueva != _ultima : nueva.has_value();
    _ultima = nueva;
    if (!otra) {
        // La misma vista: se cambia en su sitio, sin animar.
        _actual = std::move(hijo);
        return false;
    }
    ++_contador;
    // Null after a view still fades that view out to nothing. A first view, or one that follows
    // null, appears at once.
    const bool anima = _actual != nullptr && _duracionMs > 0;
    _saliente = std::move(_actual);
    _actual = std::move(hijo);
    _inicioMs = ahoraMs;
    if (!anima)
        _saliente.reset();
    return anima;
}

double FundidoSeguro::progreso(qint64 ahoraMs) const
{
    if (_duracionMs <= 0)
        return 1;
    return std::clamp(static_cast<double>(ahoraMs - _inicioMs) / static_cast<double>(_duracionMs), 0.0, 1.0);
}

double FundidoSeguro::opacidadEntrante(qint64 ahoraMs) const
{
    return _saliente ? _entrada(progreso(ahoraMs)) : 1.0;
}

double FundidoSeguro::opacidadSaliente(qint64 ahoraMs) const
{
    // The exit curve runs backwards: with linear curves, a quarter of the way in gives 0.25
    // incoming and 0.75 outgoing.
    return _saliente ? _salida(1 - progreso(ahoraMs)) : 0.0;
}

void FundidoSeguro::pintar(QPainter& p, const ContextoPintura& c)
{
    if (_saliente && progreso(c.tiempoMs) >= 1)
        _saliente.reset();
    // Las dos apiladas y centradas en la caja.
    const auto pintarHijo = [&](NodoDiagrama& hijo, double opacidad) {
        if (opacidad <= 0)
            return;
        p.save();
        p.setOpacity(p.opacity() * opacidad);
        const QSizeF sobra = _rect.size() - hijo.tamano();
        p.translate(sobra.width() / 2, sobra.height() / 2);
        hijo.pintar(p, c);
        p.restore();
    };
    if (_saliente)
        pintarHijo(*_saliente, opacidadSaliente(c.tiempoMs));
    if (_actual)
        pintarHijo(*_actual, opacidadEntrante(c.tiempoMs));
}

bool FundidoSeguro::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    return _actual && _actual->actualizar(contexto, ahoraMs);
}

bool FundidoSeguro::vivo() const
{
    return _actual && _actual->vivo();
}

bool FundidoSeguro::animado(qint64 ahoraMs) const
{
    return (_saliente && progreso(ahoraMs) < 1) || (_actual && _actual->animado(ahoraMs));
}
