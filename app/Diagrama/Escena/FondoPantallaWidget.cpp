/*
 * Paints a screen background as a stack of child layers chosen once, in the constructor. pintar
 * fills a plain colour itself or leaves it to the animated fill, then fits the children to the
 * current box and paints them.
 */
#include "FondoPantallaWidget.h"

#include "MedioDiagrama.h"
#include "RellenoAnimado.h"

#include <QPainter>

FondoPantallaWidget::FondoPantallaWidget(FondoPantalla fondo, const QRectF& rect,
                                         const ContextoDiagrama& contexto, qint64 ahoraMs)
    : NodoDiagrama(rect), _fondo(std::move(fondo))
{
    clave = QStringLiteral("__fondo");
    const QRectF caja(QPointF(), rect.size());
    // A missing address and one made of blanks both count as having no image.
    const QString url = _fondo.imagenUrl().value_or(QString()).trimmed();
    const bool conImagen = !url.isEmpty();
    // With an image the pattern is withheld from this layer, because the last child draws it above
    // the image.
    if (_fondo.degradado() || _fondo.patron())
        anadir(std::make_unique<RellenoAnimado>(caja, _fondo.color(), _fondo.degradado(),
                                                conImagen ? std::nullopt : _fondo.patron(), false, contexto,
                                                ahoraMs));
    if (!conImagen)
        return;
    anadir(std::make_unique<MedioDiagrama>(caja, url, _fondo.ajuste(), CalidadFiltro::baja, nullptr, 1.0,
                                           contexto));
    if (_fondo.patron())
        anadir(std::make_unique<RellenoAnimado>(caja, std::nullopt, std::nullopt, _fondo.patron(), true,
                                                contexto, ahoraMs));
}

void FondoPantallaWidget::pintar(QPainter& p, const ContextoPintura& c)
{
    const QRectF caja(QPointF(), _rect.size());
    if (c.limites)
        anotarLimite(LimiteElemento::fondo(), p, c);
    if (!_fondo.degradado() && !_fondo.patron())
        p.fillRect(caja, QColor::fromRgba(_fondo.color()));
    // The node's box may have changed since construction, so the children are resized before they
    // paint.
    for (const auto& hijo : _hijos)
        hijo->fijarRect(caja);
    pintarHijos(p, c);
}
