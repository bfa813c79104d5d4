/*
 * Supplies the default behaviour of a tree node, which is to hand each request to its children and
 * combine what they answer. Going down, painters and pointer positions are converted into the
 * child's coordinates through `transformacion()`; going up, zones are mapped back into the
 * parent's. Yes-or-no queries stop at the first child that says yes, while updates and motion
 * frames visit every child.
 */
#include "NodoDiagrama.h"

#include <QPainter>

NodoDiagrama::~NodoDiagrama() = default;

void NodoDiagrama::pintar(QPainter& pintor, const ContextoPintura& contexto)
{
    pintarHijos(pintor, contexto);
}

void NodoDiagrama::pintarHijos(QPainter& pintor, const ContextoPintura& contexto)
{
    for (const auto& hijo : _hijos) {
        pintor.save();
        // `true` combines with the painter's current transform instead of replacing it: under a
        // parent at (10, 20), an unrotated child at (5, 5) paints from (15, 25).
        pintor.setTransform(hijo->transformacion(), true);
        hijo->pintar(pintor, contexto);
        pintor.restore();
    }
}

bool NodoDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    bool cambio = false;
    // The child's call stays left of `||`; reversed, the first change would short-circuit and
    // leave later siblings stale.
    for (const auto& hijo : _hijos)
        cambio = hijo->actualizar(contexto, ahoraMs) || cambio;
    return cambio;
}

bool NodoDiagrama::vivo() const
{
    for (const auto& hijo : _hijos)
        if (hijo->vivo())
            return true;
    return false;
}

bool NodoDiagrama::vivoEnReposo() const
{
    return vivo();
}

bool NodoDiagrama::despierto(qint64 ahoraMs) const
{
    for (const auto& hijo : _hijos)
        if (hijo->despierto(ahoraMs))
            return true;
    return false;
}

bool NodoDiagrama::animado(qint64 ahoraMs) const
{
    for (const auto& hijo : _hijos)
        if (hijo->animado(ahoraMs))
            return true;
    return false;
}

bool NodoDiagrama::pendiente() const
{
    for (const auto& hijo : _hijos)
        if (hijo->pendiente())
            return true;
    return false;
}

QList<QRectF> NodoDiagrama::zonasMovimiento() const
{
    QList<QRectF> zonas;
    for (const auto& hijo : _hijos) {
        const QTransform t = hijo->transformacion();
        // `mapRect` returns the upright bounding box, so a rotated child's zone grows but still
        // covers it.
        for (const QRectF& z : hijo->zonasMovimiento())
            zonas.append(t.mapRect(z));
    }
    return zonas;
}

QList<QRectF> NodoDiagrama::zonasPintadas() const
{
    QList<QRectF> zonas;
    for (const auto& hijo : _hijos) {
        const QList<QRectF> suyas = hijo->zonasPintadas();
        const QTransform t = hijo->transformacion();
        // Zones already gathered are dropped too, since a partial list would pass for the node's
        // complete coverage.
        if (suyas.isEmpty()) {
            // Un hijo sin zonas finas ocupa su área entera: el padre tampoco las tiene.
            return {};
        }
        for (const QRectF& z : suyas)
            zonas.append(t.mapRect(z));
    }
    return zonas;
}

bool NodoDiagrama::avanzarMovimiento(qint64 ahoraMs)
{
    bool cambio = false;
    for (const auto& hijo : _hijos)
        cambio = hijo->avanzarMovimiento(ahoraMs) || cambio;
    return cambio;
}

void NodoDiagrama::pintarMovimiento(QPainter& pintor, const ContextoPintura& contexto)
{
    for (const auto& hijo : _hijos) {
        pintor.save();
        pintor.setTransform(hijo->transformacion(), true);
        hijo->pintarMovimiento(pintor, contexto);
        pintor.restore();
    }
}

void NodoDiagrama::olvidarCaches()
{
    for (const auto& hijo : _hijos)
        hijo->olvidarCaches();
}

bool NodoDiagrama::acierta(QPointF local) const
{
    return QRectF(QPointF(), _rect.size()).contains(local);
}

void NodoDiagrama::anotarLimite(const QString& nombre, const QPainter& pintor,
                                const ContextoPintura& contexto) const
{
    if (!contexto.limites)
        return;
    // Qt applies the left factor first: node to device, then through `baseInversa`. Mapping a
    // polygon keeps the corners of a rotated node.
    const QTransform aPantalla = pintor.transform() * contexto.baseInversa;
    contexto.limites->anotar(nombre, aPantalla.map(QPolygonF(QRectF(QPointF(), _rect.size()))));
}

bool NodoDiagrama::puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs)
{
    bool tomado = false;
    for (const auto& hijo : _hijos) {
        bool invertible = false;
        const QPointF l = hijo->transformacion().inverted(&invertible).map(local);
        // For a singular transform `inverted` returns the identity, so `l` would be meaningless.
        if (!invertible)
            continue;
        // Moves, releases and exits skip the hit test, so a child pressed earlier still hears a
        // release outside it.
        const bool aTodos = evento != EventoPuntero::pulsar && evento != EventoPuntero::doble;
        if (aTodos || hijo->acierta(l))
            tomado = hijo->puntero(evento, l, ahoraMs) || tomado;
    }
    return tomado;
}

std::optional<Qt::CursorShape> NodoDiagrama::cursor(QPointF local) const
{
    // The first hit child offering a cursor wins; one offering none lets later siblings answer.
    for (const auto& hijo : _hijos) {
        bool invertible = false;
        const QPointF l = hijo->transformacion().inverted(&invertible).map(local);
        if (invertible && hijo->acierta(l))
            if (auto c = hijo->cursor(l))
                return c;
    }
    return std::nullopt;
}
