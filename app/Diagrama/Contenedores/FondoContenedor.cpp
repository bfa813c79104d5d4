/*
 * Paints a container's background and gives subclasses the slot area in own coordinates; pintar
 * asks the virtual anillo(), so a subclass can turn the same fill into a ring.
 */
#include "FondoContenedor.h"

#include <QPainter>

// The base is initialised before _contenedor, so it can still read the argument that is moved
// afterwards.
FondoContenedor::FondoContenedor(std::shared_ptr<const ElementoContenedor> contenedor, bool mediosEstaticos,
                                 qint64 ahoraMs)
    : NodoDiagrama(QRectF(QPointF(), contenedor->marco().rect().size())), _contenedor(std::move(contenedor))
{
    clave = _contenedor->id() + QStringLiteral("_fondo");
    _reloj.revisar(rellenoSeMueve(_contenedor->degradado(), _contenedor->patron()), mediosEstaticos, ahoraMs);
}

QRectF FondoContenedor::areaPropia() const
{
    // La vista ocupa el contenido del elemento: el área de los huecos, movida a su esquina.
    const QRectF marco = _contenedor->marco().rect();
    // A frame at (100, 50) of 200 × 200 with slots at (110, 60) gives (10, 10); if the view
    // measures 180 × 180, desfase subtracts another (10, 10).
    const QRectF area = _contenedor->areaHuecos().rect().translated(-marco.topLeft());
    const QPointF desfase((marco.width() - _rect.width()) / 2, (marco.height() - _rect.height()) / 2);
    return area.translated(-desfase);
}

bool FondoContenedor::animado(qint64 ahoraMs) const
{
    return _reloj.corriendo() && _reloj.fotograma(ahoraMs);
}

bool FondoContenedor::acierta(QPointF local) const
{
    return QRectF(QPointF(), _rect.size()).contains(local);
}

void FondoContenedor::pintar(QPainter& p, const ContextoPintura& c)
{
    if (_reloj.corriendo())
        _reloj.fotograma(c.tiempoMs);
    pintarFondo(p, _rect.size(), _contenedor->caja(), _reloj.tiempo(), anillo(), _contenedor->degradado(),
                _contenedor->patron());
}
