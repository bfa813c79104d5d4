/*
 * Paints a fill that may move: the constructor decides whether the decorative clock runs, and each
 * paint hands it the frame time and draws with the time it gives back.
 */
#include "RellenoAnimado.h"

#include "MediosEstaticos.h"

#include "Diagrama/Relleno/Relleno.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>

// The body reads the members, because the parameters may already have been moved from.
RellenoAnimado::RellenoAnimado(QRectF rect, std::optional<QRgb> color,
                               std::optional<DegradadoRelleno> degradado, std::optional<PatronRelleno> patron,
                               bool soloPatron, const ContextoDiagrama& contexto, qint64 ahoraMs)
    : NodoDiagrama(rect), _color(soloPatron ? std::nullopt : color),
      _degradado(soloPatron ? std::nullopt : std::move(degradado)), _patron(std::move(patron))
{
    // Con "Reducir movimiento", quieto como bajo la marca de medios quietos.
    _reloj.revisar(rellenoSeMueve(_degradado, _patron),
                   MediosEstaticos::de(contexto) || Movimiento::instancia().animacionesDesactivadas(),
                   ahoraMs);
}

void RellenoAnimado::pintar(QPainter& p, const ContextoPintura& c)
{
    _reloj.fotograma(c.tiempoMs);
    // Starts at the origin because the node paints in its own coordinates.
    pintarRelleno(p, QRectF(QPointF(), _rect.size()), _color, _degradado, _patron, _reloj.tiempo());
}
