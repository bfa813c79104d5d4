/*
 * Paints an arrow as a still line with its heads and anchor markers. pintar scales the painter to
 * the node's size and leaves the drawing to the static pintarFlecha, which works in unscaled
 * element coordinates. zonasPintadas follows the same geometry and scale, giving one rectangle per
 * segment.
 */
#include "FlechaLinea.h"

#include "TrazoFlecha.h"
#include "TuberiaViva.h"

#include "Diagrama/Tuberias/GeometriaTuberia.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace FlechaLineaInterno {

constexpr QRgb blanco = 0xFFFFFFFF;
constexpr QRgb verdeAnclaje = 0xFF2E9E5B;

} // namespace FlechaLineaInterno

FlechaLinea::FlechaLinea(std::shared_ptr<const ElementoTuberia> tuberia, bool editando, QRectF rect)
    : NodoDiagrama(rect), _tuberia(std::move(tuberia)), _editando(editando)
{
    clave = _tuberia->id();
}

void FlechaLinea::pintar(QPainter& p, const ContextoPintura&)
{
    p.save();
    PinturaTuberia::escalar(p, tamano(), *_tuberia);
    pintarFlecha(p, *_tuberia, _tuberia->color(), _editando);
    p.restore();
}

QList<QRectF> FlechaLinea::zonasPintadas() const
{
    const GeometriaTuberia& g = GeometriaTuberia::de(*_tuberia);
    const double w = _tuberia->grosor();
    // The widest of several reaches plus 2 units of slack: a thickness of 2 gives 12 + 2 = 14, and
    // one of 10 gives 36 + 2 = 38.
    const double m = std::max({3.6 * w, 12.0, 0.9 * w + 1.5, 6.5}) + 2;
    QList<QRectF> zonas;
    // A segment that runs left or up has a negative width or height, so it is normalized before
    // the margin is added.
    for (qsizetype k = 0; k + 1 < g.trazado.size(); ++k)
        zonas.append(QRectF(g.trazado[k], g.trazado[k + 1]).normalized().adjusted(-m, -m, m, m));
    if (zonas.isEmpty())
        zonas.append(QRectF(QPointF(), tamano()));
    const QTransform t = PinturaTuberia::escala(tamano(), *_tuberia);
    // Scaling comes last, so the margin grows with the drawing.
    for (QRectF& z : zonas)
        z = t.mapRect(z);
    return zonas;
}

void FlechaLinea::pintarFlecha(QPainter& p, const ElementoTuberia& t, QRgb color, bool editando)
{
    using namespace FlechaLineaInterno;
    const GeometriaTuberia& g = GeometriaTuberia::de(t);
    const TrazoFlecha f = TrazoFlecha::de(t, g, editando);
    // Without a positive head length nothing is painted, neither line nor markers.
    if (f.largoPunta <= 0)
        return;
    const QColor c = QColor::fromRgba(color);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen linea = PinturaTuberia::trazo(c, t.grosor());
    // Flat caps make a whole line stop exactly at its last point, while round ones extend past it
    // by half the thickness.
    linea.setCapStyle(f.guiones ? Qt::RoundCap : Qt::FlatCap);
    p.setPen(linea);
    p.setBrush(Qt::NoBrush);
    for (const QPolygonF& trozo : f.trozos)
        p.drawPolyline(trozo);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (const QPolygonF& punta : f.puntas)
        p.drawPolygon(punta);
    for (const QPointF& m : f.marcadores) {
        // The white disc is 1.5 units larger in radius, so a ring of it shows around the green
        // one.
        p.setBrush(QColor::fromRgba(blanco));
        p.drawEllipse(m, f.radioMarcador + 1.5, f.radioMarcador + 1.5);
        p.setBrush(QColor::fromRgba(verdeAnclaje));
        p.drawEllipse(m, f.radioMarcador, f.radioMarcador);
    }
    p.restore();
}
