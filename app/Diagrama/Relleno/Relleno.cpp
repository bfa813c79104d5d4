/*
 * Paints fills in layers: pintarFondo draws an elevation shadow, a gradient or plain colour, a
 * pattern and a border, while pintarRelleno draws just the fill and the pattern. Both take the
 * colour when shaderDegradado gives no brush, and both clip before calling pintarPatron, whose
 * tiles spill past the area. Time comes in as seconds and nothing is kept between calls, so the
 * same t gives the same picture.
 */
#include "Relleno.h"

#include "Plataforma/Toolkit/Desenfoque.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace RellenoInterno {

constexpr double pi = std::numbers::pi;

// Punto de la alineación (x, y) en −1..1 dentro del rectángulo.
QPointF alineado(const QRectF& r, double x, double y)
{
    return {r.center().x() + x * r.width() / 2, r.center().y() + y * r.height() / 2};
}

// Spreads the colours evenly over 0..1, so three colours land at 0, 0.5 and 1. It needs at least
// two: a single one would divide zero by zero.
QGradientStops paradasUniformes(const QList<QRgb>& colores)
{
    QGradientStops paradas;
    const auto n = colores.size();
    for (qsizetype i = 0; i < n; ++i)
        paradas.append({static_cast<double>(i) / static_cast<double>(n - 1), QColor::fromRgba(colores[i])});
    return paradas;
}

// Resto en 0..p.
double resto(double v, double p)
{
    // fmod keeps the sign of v, so a negative remainder is lifted by one period: −10 with a period
    // of 40 gives 30.
    const double r = std::fmod(v, p);
    return r < 0 ? r + p : r;
}

// Círculos de cada celda de las burbujas: centro (fx, fy) y radio fr, en fracciones del periodo.
constexpr std::array<std::array<double, 3>, 6> burbujas = {{{0.15, 0.2, 0.1},
                                                            {0.55, 0.1, 0.06},
                                                            {0.8, 0.45, 0.12},
                                                            {0.35, 0.6, 0.07},
                                                            {0.1, 0.85, 0.05},
                                                            {0.65, 0.8, 0.09}}};

} // namespace RellenoInterno

std::optional<QBrush> shaderDegradado(const DegradadoRelleno& d, const QRectF& rect, double t)
{
    using namespace RellenoInterno;
    QList<QRgb> colores = d.colores();
    if (colores.size() < 2)
        return std::nullopt;
    // The cut comes before the sweep appends its closing colour, so a sweep can carry five stops.
    if (colores.size() > 4)
        colores.resize(4);
    // Extra turn in radians, zero when still. After 3 s it is a quarter turn.
    const double a = d.animado() ? 2 * pi * t / vueltaDegradadoS : 0.0;
    switch (d.tipo()) {
    case TipoDegradado::lineal: {
        // The two ends sit at opposite alignments. At 90° the cosine is 0 and the sine 1, so the
        // line runs from the middle of the top edge to the middle of the bottom edge. At slanted
        // angles the ends fall short of the corners, and the pad spread fills what lies beyond
        // with the end colours.
        const double b = d.angulo() * pi / 180 + a;
        QLinearGradient g(alineado(rect, -std::cos(b), -std::sin(b)),
                          alineado(rect, std::cos(b), std::sin(b)));
        g.setStops(paradasUniformes(colores));
        g.setSpread(QGradient::PadSpread);
        return QBrush(g);
    }
    case TipoDegradado::radial: {
        // When animated, the centre follows an ellipse of 0.35 times each half side. At t = 0 it
        // is already displaced to the right, not at the centre.
        const QPointF centro =
            d.animado() ? alineado(rect, 0.35 * std::cos(a), 0.35 * std::sin(a)) : rect.center();
        QRadialGradient g(centro, 0.8 * std::min(rect.width(), rect.height()));
        g.setStops(paradasUniformes(colores));
        return QBrush(g);
    }
    case TipoDegradado::barrido: {
        // El barrido va en el sentido de las agujas del reloj y el cónico de Qt al revés: las paradas
        // se reflejan (p → 1 − p) y el ángulo de inicio cambia de signo.
        colores.append(colores.front());
        // Counted after the closing colour is added, so the last stop matches the first and no
        // seam shows. Colours A, B, C become A, C, B, A at 0, 1/3, 2/3 and 1; walking i downwards
        // yields the positions in ascending order.
        const auto n = colores.size();
        QGradientStops paradas;
        for (qsizetype i = n - 1; i >= 0; --i)
            paradas.append(
                {1.0 - static_cast<double>(i) / static_cast<double>(n - 1), QColor::fromRgba(colores[i])});
        const double giroGrados = d.angulo() + a * 180 / pi;
        QConicalGradient g(rect.center(), -giroGrados);
        g.setStops(paradas);
        return QBrush(g);
    }
    }
    return std::nullopt;
}

double periodoPatron(const PatronRelleno& patron)
{
    return patron.tipo() == TipoPatron::burbujas ? patron.tamano() * 3 : patron.tamano();
}

// Tiles a region one period larger than the rectangle on each side, then shifts it by less than
// one period. The wrapped shift looks the same as the full one because the motif repeats.
void pintarPatron(QPainter& p, const QRectF& rect, const PatronRelleno& patron, double t)
{
    using namespace RellenoInterno;
    const double s = patron.tamano();
    // A size of zero must stop here: the period divides the start coordinates and is the step of
    // the loops, which would never advance.
    if (patron.opacidad() <= 0 || s <= 0)
        return;
    const double periodo = periodoPatron(patron);
    QColor color = QColor::fromRgba(patron.color());
    // The colour's own alpha and the pattern opacity multiply: 0.5 with 0.25 gives 0.125.
    color.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(patron.opacidad(), 0.0, 1.0)));
    const double w = std::max(0.12 * s, 1.0);
    const auto lapiz = [&](double ancho) {
        return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double d = patron.direccion() * pi / 180;
    const double v = patron.velocidad();
    // With speed 30, direction 0, period 40 and t = 2, the 60 units travelled wrap to 20. The
    // shift is never negative, so gaps can open only on the left and top.
    p.translate(resto(v * t * std::cos(d), periodo), resto(v * t * std::sin(d), periodo));

    // Starts on a multiple of the period, at least one whole period before the edge. With left =
    // 50 and period 40 it gives 0; even shifted by almost 40, the first tile still begins before
    // 50.
    const double x0 = (std::floor(rect.left() / periodo) - 1) * periodo;
    const double y0 = (std::floor(rect.top() / periodo) - 1) * periodo;
    const double x1 = rect.right() + periodo;
    const double y1 = rect.bottom() + periodo;

    switch (patron.tipo()) {
    case TipoPatron::rayas:
        for (double y = y0; y < y1; y += periodo)
            p.fillRect(QRectF(x0, y, x1 - x0, periodo / 2), color);
        break;
    case TipoPatron::diagonales: {
        p.setPen(lapiz(1.6 * w));
        const double alto = y1 - y0;
        // Each line rises to the right by as much as it advances, at 45°. Starting a full height
        // further left lets lines that begin outside still cross the upper left corner.
        for (double x = x0 - alto; x < x1; x += periodo)
            p.drawLine(QPointF(x, y1), QPointF(x + alto, y0));
        break;
    }
    case TipoPatron::puntos:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double y = y0; y < y1; y += periodo)
            for (double x = x0; x < x1; x += periodo)
                p.drawEllipse(QPointF(x + periodo / 2, y + periodo / 2), 0.16 * s, 0.16 * s);
        break;
    case TipoPatron::cuadricula:
        p.setPen(lapiz(std::max(0.05 * s, 1.0)));
        for (double x = x0; x < x1; x += periodo)
            p.drawLine(QPointF(x, y0), QPointF(x, y1));
        for (double y = y0; y < y1; y += periodo)
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
        break;
    case TipoPatron::ondas:
        p.setPen(lapiz(w));
        p.setBrush(Qt::NoBrush);
        for (double y = y0; y < y1; y += periodo) {
            const double m = y + periodo / 2;
            QPainterPath camino(QPointF(x0, m));
            for (double x = x0; x < x1; x += periodo) {
                // A quadratic curve reaches half the height of its control point, so the wave
                // swings 0.11 × s to each side of m. Opposite controls give the same slope where
                // the halves meet, which keeps the line smooth.
                camino.quadTo(QPointF(x + periodo / 4, m - 0.22 * s), QPointF(x + periodo / 2, m));
                camino.quadTo(QPointF(x + 3 * periodo / 4, m + 0.22 * s), QPointF(x + periodo, m));
            }
            p.drawPath(camino);
        }
        break;
    case TipoPatron::chevrones:
        p.setPen(lapiz(w));
        p.setBrush(Qt::NoBrush);
        for (double y = y0; y < y1; y += periodo) {
            // One path per row, starting and ending each period at 0.7, so neighbouring chevrons
            // join with the pen's round join.
            QPainterPath camino(QPointF(x0, y + 0.7 * periodo));
            for (double x = x0; x < x1; x += periodo) {
                camino.lineTo(x + periodo / 2, y + 0.3 * periodo);
                camino.lineTo(x + periodo, y + 0.7 * periodo);
            }
            p.drawPath(camino);
        }
        break;
    case TipoPatron::burbujas:
        p.setPen(lapiz(std::max(0.06 * s, 1.0)));
        p.setBrush(Qt::NoBrush);
        // Every circle fits inside its cell, so none has to be repeated in the next one. At size
        // 40 the cell is 120 and a 0.1 radius becomes 12.
        for (double y = y0; y < y1; y += periodo)
            for (double x = x0; x < x1; x += periodo)
                for (const auto& [fx, fy, fr] : burbujas)
                    p.drawEllipse(QPointF(x + fx * periodo, y + fy * periodo), fr * periodo, fr * periodo);
        break;
    }
    p.restore();
}

bool rellenoSeMueve(const std::optional<DegradadoRelleno>& degradado,
                    const std::optional<PatronRelleno>& patron)
{
    // Uses the same two-colour minimum as shaderDegradado: an animated gradient that paints
    // nothing does not count as movement.
    if (degradado && degradado->animado() && degradado->colores().size() >= 2)
        return true;
    return patron && patron->velocidad() > 0;
}

void pintarRelleno(QPainter& p, const QRectF& area, std::optional<QRgb> color,
                   const std::optional<DegradadoRelleno>& degradado,
                   const std::optional<PatronRelleno>& patron, double t)
{
    const std::optional<QBrush> pincel = degradado ? shaderDegradado(*degradado, area, t) : std::nullopt;
    if (pincel)
        p.fillRect(area, *pincel);
    else if (color)
        p.fillRect(area, QColor::fromRgba(*color));
    if (patron) {
        p.save();
        // Intersecting keeps the caller's own clip in force.
        p.setClipRect(area, Qt::IntersectClip);
        pintarPatron(p, area, *patron, t);
        p.restore();
    }
}

void pintarSombraElevacion(QPainter& p, const QPainterPath& contorno, double e)
{
    // Sombra de elevación: el contorno en negro, desenfocado y algo más abajo.
    if (e <= 0)
        return;
    // Average scale of the painter's transform, so the shadow is rendered at the resolution it
    // will be shown at. A zoom of 2 has determinant 4 and gives 2; reductions stay at 1.
    const double escala = std::max(1.0, std::sqrt(std::abs(p.transform().determinant())));
    // Leaves 2e on each side for the blur to fade out. A 100 × 50 contour with e = 8 becomes 132 ×
    // 82, and at scale 2 the image is 266 × 166 with its two spare pixels.
    const QRectF limites = contorno.boundingRect().adjusted(-2 * e, -2 * e, 2 * e, 2 * e);
    QImage sombra((limites.size() * escala).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    sombra.fill(Qt::transparent);
    {
        // This painter lives in its own block because it must finish before the blurred result
        // replaces the image.
        QPainter ps(&sombra);
        ps.setRenderHint(QPainter::Antialiasing);
        ps.scale(escala, escala);
        ps.translate(-limites.topLeft());
        ps.fillPath(contorno, QColor::fromRgbF(0, 0, 0, 0.6f));
    }
    // The blur is given in image pixels, hence the factor escala; the drawing below divides it out
    // again.
    sombra = Desenfoque::aplicar(sombra, e * escala / 2);
    p.save();
    p.translate(limites.topLeft() + QPointF(0, e / 2));
    p.scale(1 / escala, 1 / escala);
    p.drawImage(QPointF(), sombra);
    p.restore();
}

void pintarFondo(QPainter& p, QSizeF tamano, const EstiloCaja& caja, double t,
                 const std::optional<AnilloFondo>& anillo, const std::optional<DegradadoRelleno>& degradado,
                 const std::optional<PatronRelleno>& patron)
{
    const QRectF area(QPointF(), tamano);
    QPainterPath contorno;
    QRectF rectRelleno = area;
    // Limits the corner radius to half the shorter side: 50 in a 100 × 40 box becomes 20.
    const double radio = std::max(0.0, std::min(caja.radio(), std::min(area.width(), area.height()) / 2));
    if (anillo) {
        const QPointF c = anillo->area.center();
        contorno.addEllipse(c, anillo->exterior, anillo->exterior);
        if (anillo->interior > 0)
            contorno.addEllipse(c, anillo->interior, anillo->interior);
        // Odd-even filling turns the inner circle into a hole for the fill, the shadow and the
        // pattern clip alike.
        contorno.setFillRule(Qt::OddEvenFill);
        rectRelleno = QRectF(c - QPointF(anillo->exterior, anillo->exterior),
                             QSizeF(2 * anillo->exterior, 2 * anillo->exterior));
    } else {
        contorno.addRoundedRect(area, radio, radio);
    }
    // Resolved before painting because the shadow depends on it. A pattern or border alone casts
    // no shadow.
    const std::optional<QBrush> pincel =
        degradado ? shaderDegradado(*degradado, rectRelleno, t) : std::nullopt;
    const bool conRelleno = pincel.has_value() || caja.relleno().has_value();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (caja.sombra() > 0 && conRelleno)
        pintarSombraElevacion(p, contorno, caja.sombra());
    if (pincel)
        p.fillPath(contorno, *pincel);
    else if (caja.relleno())
        p.fillPath(contorno, QColor::fromRgba(*caja.relleno()));
    if (patron) {
        // The contour clip is dropped again before the border is drawn.
        p.save();
        p.setClipPath(contorno, Qt::IntersectClip);
        pintarPatron(p, rectRelleno, *patron, t);
        p.restore();
    }
    const double w = caja.bordeAncho();
    // A stroke is centred on its path, so the path moves inwards by w/2. For a ring of radii 50
    // and 20 with w = 4, the circles are drawn at 48 and 22.
    if (w > 0) {
        p.setPen(QPen(QColor::fromRgba(caja.bordeColor()), w));
        p.setBrush(Qt::NoBrush);
        if (anillo) {
            const QPointF c = anillo->area.center();
            p.drawEllipse(c, anillo->exterior - w / 2, anillo->exterior - w / 2);
            if (anillo->interior > 0)
                p.drawEllipse(c, anillo->interior + w / 2, anillo->interior + w / 2);
        } else {
            const double r = std::max(radio - w / 2, 0.0);
            p.drawRoundedRect(area.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
        }
    }
    p.restore();
}
