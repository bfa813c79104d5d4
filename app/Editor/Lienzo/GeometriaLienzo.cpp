/*
 * Pure calculations between widget pixels, diagram units and the unrotated outer box of a selected
 * frame. Sizes fixed in pixels are divided by the scale, so they look the same at every zoom.
 * asaEn, cuadradoAsa and cajaExterior share that box, so hit testing and painting agree as long as
 * they receive the same scale.
 */
#include "GeometriaLienzo.h"

#include "Diagrama/Documento/ElementoDiagrama.h"

#include <QSet>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GeometriaLienzo {

double ajuste(QSizeF area, QSizeF pantalla)
{
    if (pantalla.width() <= 0 || pantalla.height() <= 0)
        return 1;
    // An area of 1064 × 664 for a screen of 2000 × 1000 gives min(1000 / 2000, 600 / 1000) = 0.5.
    const double f = std::min((area.width() - 2 * margen) / pantalla.width(),
                              (area.height() - 2 * margen) / pantalla.height());
    // An area narrower than the two margins gives a negative factor, which ends up at 0.05.
    return std::clamp(f, 0.05, 10.0);
}

std::optional<double> zoomRueda(double zoom, double dy)
{
    const double factor = dy > 0 ? 1 / pasoRueda : pasoRueda;
    const double z = std::clamp(zoom * factor, zoomMinimo, zoomMaximo);
    // At a limit the clamp returns that same number, so exact equality is enough.
    if (z == zoom)
        return std::nullopt;
    return z;
}

const std::array<Asa, 8>& asas()
{
    static const std::array<Asa, 8> a{Asa{-1, -1}, Asa{0, -1}, Asa{1, -1}, Asa{-1, 0},
                                      Asa{1, 0},   Asa{-1, 1}, Asa{0, 1},  Asa{1, 1}};
    return a;
}

QRectF cajaExterior(const Marco& marco, double escala)
{
    const double s = ladoAsa / escala;
    return QRectF(marco.x() - s / 2, marco.y() - s / 2, marco.ancho() + s, marco.alto() + s);
}

QRectF cuadradoAsa(const Marco& marco, Asa asa, double escala)
{
    const double s = ladoAsa / escala;
    // Signs −1, 0 and 1 become 0, half and the full side. As the box exceeds the frame by one
    // handle, each square is centred on the frame's edge.
    return QRectF((asa.x + 1) / 2.0 * marco.ancho(), (asa.y + 1) / 2.0 * marco.alto(), s, s);
}

QTransform aCajaExterior(const Marco& marco, double escala)
{
    const QRectF caja = cajaExterior(marco, escala);
    const QPointF c = caja.center();
    // De la caja a la pantalla: a su esquina y girada alrededor de su centro.
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(marco.rotacion());
    t.translate(-caja.width() / 2, -caja.height() / 2);
    return t.inverted();
}

std::optional<Asa> asaEn(const Marco& marco, QPointF punto, double escala)
{
    const QPointF local = aCajaExterior(marco, escala).map(punto);
    // La de encima gana: la última de la lista.
    for (auto it = asas().rbegin(); it != asas().rend(); ++it)
        if (cuadradoAsa(marco, *it, escala).contains(local))
            return *it;
    return std::nullopt;
}

Marco redimensionado(const Marco& inicio, Asa asa, QPointF d, bool proporcion)
{
    const double a = inicio.rotacion() * std::numbers::pi / 180;
    const double cs = std::cos(-a), sn = std::sin(-a);
    const QPointF propio(d.x() * cs - d.y() * sn, d.x() * sn + d.y() * cs);
    const double w0 = inicio.ancho(), h0 = inicio.alto();
    double w1 = asa.x != 0 ? std::max(8.0, w0 + asa.x * propio.x()) : w0;
    double h1 = asa.y != 0 ? std::max(8.0, h0 + asa.y * propio.y()) : h0;
    if (proporcion && asa.x != 0 && asa.y != 0 && w0 > 0 && h0 > 0) {
        // The larger ratio wins: 100 × 50 pulled to 150 × 60 gives 1.5, hence 150 × 75.
        const double k = std::max(w1 / w0, h1 / h0);
        w1 = std::max(8.0, w0 * k);
        h1 = std::max(8.0, h0 * k);
    }
    const auto girar = [a](QPointF v) {
        return QPointF(v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a));
    };
    const QPointF c0(inicio.x() + w0 / 2, inicio.y() + h0 / 2);
    // Moves the centre so the opposite handle stays put: 100 × 50 at the origin, pulled from (1,
    // 1) to 120 × 60, goes from centre (50, 25) to (60, 30).
    const QPointF c1 = c0 + girar(QPointF(-asa.x * w0 / 2, -asa.y * h0 / 2)) -
                       girar(QPointF(-asa.x * w1 / 2, -asa.y * h1 / 2));
    return inicio.copyWith({.x = std::round(c1.x() - w1 / 2),
                            .y = std::round(c1.y() - h1 / 2),
                            .ancho = std::round(w1),
                            .alto = std::round(h1)});
}

QStringList seleccionBanda(const PantallaDiagrama& pantalla, const QRectF& banda, const QStringList& base,
                           const std::function<bool(const ElementoDiagrama&)>& enOtraHoja)
{
    QStringList r = base;
    // Sin repetir: con un conjunto, no buscando en la lista (con cientos en la banda, cuadrático).
    QSet<QString> dentro(base.begin(), base.end());
    const QRectF b = banda.normalized();
    for (const PunteroElemento& e : pantalla.elementos()) {
        // The comparisons below are strict, so a frame that just touches the band's edge stays
        // out.
        const QRectF m = e->marco().rect();
        if (!(m.left() < b.right() && m.right() > b.left() && m.top() < b.bottom() && m.bottom() > b.top()))
            continue;
        if (e->clase() == TipoElemento::desconocido || (enOtraHoja && enOtraHoja(*e)))
            continue;
        if (!dentro.contains(e->id())) {
            dentro.insert(e->id());
            r.append(e->id());
        }
    }
    return r;
}

} // namespace GeometriaLienzo
