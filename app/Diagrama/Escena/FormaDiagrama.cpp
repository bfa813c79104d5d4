/*
 * Turns a figure into an outline, as a QPainterPath or as SVG path text, and paints it with fill,
 * pattern, border and shadow. dibujarForma describes the figure to an abstract Lapiz, so both
 * outputs come from the same geometry. FormaDiagrama applies the element's states to its box and
 * keeps two looks, _desde and _hasta, with a start time. actualizar passes new data to fijar,
 * which starts a transition, and pintar interpolates with aspectoEn before calling pintarForma.
 * Moving fills take their time from _reloj, which is separate from that transition.
 */
#include "FormaDiagrama.h"

#include "AplicarEstados.h"
#include "MediosEstaticos.h"

#include "Diagrama/Relleno/Relleno.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace FormaDiagramaInterno {

// Quien recibe el dibujo de una figura, en coordenadas del elemento.
class Lapiz
{
public:
    virtual ~Lapiz() = default;
    // Starts a subpath; linea and curva go on from the current point, so dibujarForma calls this
    // first.
    virtual void mover(QPointF p) = 0;
    virtual void linea(QPointF p) = 0;
    virtual void curva(QPointF control, QPointF fin) = 0;
    virtual void cerrar() = 0;
    virtual void poligono(const QList<QPointF>& puntos) = 0;
    virtual void ovalo(const QRectF& r) = 0;
    virtual void rectanguloRedondeado(const QRectF& r, double radio) = 0;
};

// Collects the drawing in camino, which the caller reads once the figure is done.
class LapizPath final : public Lapiz
{
public:
    QPainterPath camino;

    void mover(QPointF p) override { camino.moveTo(p); }
    void linea(QPointF p) override { camino.lineTo(p); }
    void curva(QPointF c, QPointF e) override { camino.quadTo(c, e); }
    void cerrar() override { camino.closeSubpath(); }
    void poligono(const QList<QPointF>& puntos) override
    {
        // front() needs at least one point, and puntosFigura returns an empty list for figures it
        // has no vertices for.
        if (puntos.isEmpty())
            return;
        camino.moveTo(puntos.front());
        for (qsizetype i = 1; i < puntos.size(); ++i)
            camino.lineTo(puntos[i]);
        camino.closeSubpath();
    }
    void ovalo(const QRectF& r) override { camino.addEllipse(r); }
    void rectanguloRedondeado(const QRectF& r, double radio) override
    {
        if (radio <= 0)
            poligono({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
        else
            camino.addRoundedRect(r, radio, radio);
    }
};

// Writes the drawing as SVG path commands. Each piece ends in a space so that pieces can be
// appended freely, and d() trims the last one.
class LapizSvg final : public Lapiz
{
public:
    QString texto;

    QString d() const { return texto.trimmed(); }

    void mover(QPointF p) override { texto += QLatin1Char('M') + punto(p) + QLatin1Char(' '); }
    void linea(QPointF p) override { texto += QLatin1Char('L') + punto(p) + QLatin1Char(' '); }
    void curva(QPointF c, QPointF e) override
    {
        texto += QLatin1Char('Q') + punto(c) + QLatin1Char(' ') + punto(e) + QLatin1Char(' ');
    }
    void cerrar() override { texto += QStringLiteral("Z "); }
    void poligono(const QList<QPointF>& puntos) override
    {
        if (puntos.isEmpty())
            return;
        mover(puntos.front());
        for (qsizetype i = 1; i < puntos.size(); ++i)
            linea(puntos[i]);
        cerrar();
    }
    void ovalo(const QRectF& r) override
    {
        // An SVG arc whose two ends coincide draws nothing, so the ellipse is made of two halves,
        // left to right and back. A box of 10 by 6 at the origin gives "M0 3 A5 3 0 1 1 10 3 A5 3
        // 0 1 1 0 3 Z".
        const QString rx = numeroSvgForma(r.width() / 2);
        const QString ry = numeroSvgForma(r.height() / 2);
        const double cy = r.center().y();
        texto += QLatin1Char('M') + punto({r.left(), cy}) + QStringLiteral(" A") + rx + QLatin1Char(' ') +
                 ry + QStringLiteral(" 0 1 1 ") + punto({r.right(), cy}) + QStringLiteral(" A") + rx +
                 QLatin1Char(' ') + ry + QStringLiteral(" 0 1 1 ") + punto({r.left(), cy}) +
                 QStringLiteral(" Z ");
    }
    void rectanguloRedondeado(const QRectF& r, double radio) override
    {
        if (radio <= 0) {
            poligono({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
            return;
        }
        const QString n = numeroSvgForma(radio);
        const QString arco = QStringLiteral(" A") + n + QLatin1Char(' ') + n + QStringLiteral(" 0 0 1 ");
        // Goes clockwise from the end of the top left corner, alternating straight sides and
        // quarter arcs. It relies on dibujarForma having limited the radius to half the shorter
        // side; with a larger one the straight sides would run backwards.
        texto += QLatin1Char('M') + punto({r.left() + radio, r.top()}) + QStringLiteral(" H") +
                 numeroSvgForma(r.right() - radio) + arco + punto({r.right(), r.top() + radio}) +
                 QStringLiteral(" V") + numeroSvgForma(r.bottom() - radio) + arco +
                 punto({r.right() - radio, r.bottom()}) + QStringLiteral(" H") +
                 numeroSvgForma(r.left() + radio) + arco + punto({r.left(), r.bottom() - radio}) +
                 QStringLiteral(" V") + numeroSvgForma(r.top() + radio) + arco +
                 punto({r.left() + radio, r.top()}) + QStringLiteral(" Z ");
    }

private:
    static QString punto(QPointF p)
    {
        return numeroSvgForma(p.x()) + QLatin1Char(' ') + numeroSvgForma(p.y());
    }
};

// Puntos regulares sobre la elipse inscrita en `r`, desde `inicio` grados y en el sentido de las agujas.
QList<QPointF> regulares(const QRectF& r, int n, double inicio)
{
    QList<QPointF> puntos;
    const QPointF c = r.center();
    for (int i = 0; i < n; ++i) {
        // With y growing downwards, increasing angles turn clockwise, and a start of -90 puts the
        // first point at the top.
        const double a = (360.0 * i / n + inicio) * std::numbers::pi / 180;
        puntos.append({c.x() + r.width() / 2 * std::cos(a), c.y() + r.height() / 2 * std::sin(a)});
    }
    return puntos;
}

// Lleva la extensión de los puntos exactamente a `r` (sin tocarlos si es plana).
QList<QPointF> encajar(QList<QPointF> puntos, const QRectF& r)
{
    if (puntos.isEmpty())
        return puntos;
    double x0 = puntos.front().x(), x1 = x0, y0 = puntos.front().y(), y1 = y0;
    for (const QPointF& p : puntos) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    // A flat extent would make the division below meaningless or a division by zero.
    if (x1 - x0 < 1e-6 || y1 - y0 < 1e-6)
        return puntos;
    // Each axis is stretched on its own. In a box of 100 by 100, a regular pentagon spans about
    // 2.45 to 97.55 across and 0 to 90.45 down, and both ranges become 0 to 100.
    for (QPointF& p : puntos)
        p = {r.left() + (p.x() - x0) / (x1 - x0) * r.width(),
             r.top() + (p.y() - y0) / (y1 - y0) * r.height()};
    return puntos;
}

// Polígono con cada esquina cortada en una curva cuadrática, sin pasar de la mitad de sus lados.
void poligonoRedondeado(Lapiz& l, const QList<QPointF>& puntos, double radio)
{
    const qsizetype n = puntos.size();
    // Fewer than three points have no corner to round, so they go to the plain polygon.
    if (radio <= 0 || n < 3) {
        l.poligono(puntos);
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        // Adding n keeps the index from going negative at i = 0, where the previous vertex is the
        // last one.
        const QPointF a = puntos[(i + n - 1) % n];
        const QPointF c = puntos[i];
        const QPointF b = puntos[(i + 1) % n];
        const double la = std::hypot(a.x() - c.x(), a.y() - c.y());
        const double lb = std::hypot(b.x() - c.x(), b.y() - c.y());
        // Half of the shorter side is the limit, so the cuts of two neighbouring corners can meet
        // but not cross: a radius of 30 on a side of 40 is cut to 20.
        const double f = std::min(radio, std::min(la, lb) / 2);
        // Repeated vertices give a side of length zero; the corner itself is then used, which
        // avoids dividing by it.
        const QPointF desde = la > 0 ? c + (a - c) * (f / la) : c;
        const QPointF hasta = lb > 0 ? c + (b - c) * (f / lb) : c;
        if (i == 0)
            l.mover(desde);
        else
            l.linea(desde);
        // With the corner as control point, the curve leaves and reaches the two sides along their
        // own direction.
        l.curva(c, hasta);
    }
    // Closing draws the last side, from the end of the last curve to the first cut.
    l.cerrar();
}

void dibujarForma(Lapiz& l, FiguraForma figura, const QRectF& r, double radio)
{
    switch (figura) {
    case FiguraForma::rectangulo:
        // Limiting the radius here makes both pens receive the same valid value; a square of 20
        // gets at most 10.
        l.rectanguloRedondeado(r, std::min(radio, std::min(r.width(), r.height()) / 2));
        return;
    case FiguraForma::elipse:
        l.ovalo(r);
        return;
    case FiguraForma::linea:
        l.mover({r.left(), r.center().y()});
        l.linea({r.right(), r.center().y()});
        return;
    default:
        poligonoRedondeado(l, puntosFigura(figura, r), radio);
    }
}

} // namespace FormaDiagramaInterno

// Gives the vertices of the polygonal figures, in clockwise order on screen. Rectangle, ellipse
// and line fall to the default and give an empty list, as dibujarForma draws them without
// vertices.
QList<QPointF> puntosFigura(FiguraForma figura, const QRectF& r)
{
    using namespace FormaDiagramaInterno;
    const double cx = r.center().x(), cy = r.center().y();
    const double w = r.width(), h = r.height();
    switch (figura) {
    case FiguraForma::triangulo:
        return {{cx, r.top()}, r.bottomRight(), r.bottomLeft()};
    case FiguraForma::trianguloRecto:
        return {r.topLeft(), r.bottomRight(), r.bottomLeft()};
    case FiguraForma::rombo:
        return {{cx, r.top()}, {r.right(), cy}, {cx, r.bottom()}, {r.left(), cy}};
    case FiguraForma::pentagono:
        return encajar(regulares(r, 5, -90), r);
    case FiguraForma::hexagono:
        // Not stretched to the box as the pentagon is: in one of 100 by 100 it spans the full
        // width, but only about 6.7 to 93.3 in height.
        return regulares(r, 6, 0);
    case FiguraForma::estrella: {
        const QList<QPointF> fuera = regulares(r, 5, -90);
        QList<QPointF> puntos;
        for (int k = 0; k < 5; ++k) {
            // The inner vertices sit at -54, 18, 90 and so on, halfway between the outer ones at
            // -90, -18 and 54, and at 0.4 of their distance from the centre.
            const double a = (72.0 * k - 54) * std::numbers::pi / 180;
            puntos.append(fuera[k]);
            puntos.append({cx + 0.4 * w / 2 * std::cos(a), cy + 0.4 * h / 2 * std::sin(a)});
        }
        return encajar(puntos, r);
    }
    case FiguraForma::flecha: {
        // The head begins at 58 % of the width and the shaft takes 44 % of the height: in a box of
        // 100 by 100 the shaft runs from y = 28 to 72 and the head from x = 58.
        const double m = r.left() + 0.58 * w;
        return {{r.left(), cy - 0.22 * h}, {m, cy - 0.22 * h}, {m, r.top()},
                {r.right(), cy},           {m, r.bottom()},    {m, cy + 0.22 * h},
                {r.left(), cy + 0.22 * h}};
    }
    default:
        return {};
    }
}

QPainterPath caminoForma(FiguraForma figura, const QRectF& rect, double radio)
{
    FormaDiagramaInterno::LapizPath l;
    FormaDiagramaInterno::dibujarForma(l, figura, rect, radio);
    return l.camino;
}

QString trazadoSvgForma(FiguraForma figura, const QRectF& rect, double radio)
{
    FormaDiagramaInterno::LapizSvg l;
    FormaDiagramaInterno::dibujarForma(l, figura, rect, radio);
    return l.d();
}

// Writes a number for SVG with at most two decimals, no trailing zeros and no negative zero.
QString numeroSvgForma(double v)
{
    // SVG has no notation for infinity or NaN, and either would spoil the whole path.
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // La mitad se aleja del cero aunque el producto binario quede justo por debajo (12.345).
    const double x = v * 100;
    double r = std::round(x);
    const double fraccion = std::abs(x - std::trunc(x));
    // The tolerance grows with the value, as the error of the product does. 12.345 is taken as an
    // exact half and gives 12.35, and -12.345 gives -12.35.
    if (std::abs(fraccion - 0.5) < 1e-7 * std::max(1.0, std::abs(x)))
        r = std::trunc(x) + (x < 0 ? -1 : 1);
    const double n = r / 100;
    // Also true for negative zero, so -0.001 is written as 0.
    if (n == 0)
        return QStringLiteral("0");
    // Whole numbers go through an integer because to_chars picks the shortest form and would write
    // 100000 as 1e+05. The limit keeps the conversion within qint64.
    if (n == std::trunc(n) && std::abs(n) < 1e15)
        return QString::number(static_cast<qint64>(n));
    std::array<char, 32> buf{};
    // to_chars ignores the locale, so the decimal separator is a point. It adds no terminator,
    // hence the length taken from fin.ptr.
    const auto fin = std::to_chars(buf.data(), buf.data() + buf.size(), n);
    return QString::fromLatin1(buf.data(), static_cast<qsizetype>(fin.ptr - buf.data()));
}

void pintarForma(QPainter& p, QSizeF tamano, FiguraForma figura, const AspectoForma& a,
                 const std::optional<DegradadoRelleno>& degradado, const std::optional<PatronRelleno>& patron,
                 double t)
{
    const double W = tamano.width(), H = tamano.height();
    if (W <= 0 || H <= 0)
        return;
    const bool esLinea = figura == FiguraForma::linea;
    // A line is drawn at least 1 unit wide, even with no border, since its stroke is all there is
    // to see.
    const double s = esLinea ? std::max(a.bordeAncho, 1.0) : a.bordeAncho;
    // Leaves room for half the stroke, so the border stays inside the box: 100 by 50 with a border
    // of 4 gives an outline of 96 by 46.
    const QRectF r = QRectF(0, 0, W, H).adjusted(s / 2, s / 2, -s / 2, -s / 2);
    // Zero height is accepted because a line needs none: one with a stroke of 4 in a box 4 high
    // still gets drawn.
    if (r.width() <= 0 || r.height() < 0)
        return;
    const QPainterPath contorno = caminoForma(figura, r, a.radio);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (esLinea) {
        // Without a border the line takes the fill colour, and the border colour only if there is
        // no fill either.
        const QRgb color = a.bordeAncho > 0 ? a.bordeColor : a.relleno.value_or(a.bordeColor);
        QPen pluma(QColor::fromRgba(color), s);
        pluma.setCapStyle(Qt::RoundCap);
        p.strokePath(contorno, pluma);
        p.restore();
        return;
    }
    // If the gradient yields no brush, the plain fill below is used instead.
    const std::optional<QBrush> pincel = degradado ? shaderDegradado(*degradado, r, t) : std::nullopt;
    // Painted first so that the fill covers it. A figure with neither brush nor fill gets no
    // shadow, which would show through its empty inside.
    if (a.sombra > 0 && (pincel || a.relleno))
        pintarSombraElevacion(p, contorno, a.sombra);
    if (pincel)
        p.fillPath(contorno, *pincel);
    else if (a.relleno)
        p.fillPath(contorno, QColor::fromRgba(*a.relleno));
    if (patron) {
        // The inner save and restore keep the clip to the pattern alone; otherwise it would cut
        // off the outer half of the border. IntersectClip respects a clip already set by the
        // caller.
        p.save();
        p.setClipPath(contorno, Qt::IntersectClip);
        pintarPatron(p, r, *patron, t);
        p.restore();
    }
    // The border comes last, over fill and pattern, centred on the outline.
    if (a.bordeAncho > 0) {
        QPen pluma(QColor::fromRgba(a.bordeColor), a.bordeAncho);
        pluma.setJoinStyle(Qt::RoundJoin);
        p.strokePath(contorno, pluma);
    }
    p.restore();
}

namespace FormaDiagramaInterno {

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

QRgb mezcla(QRgb a, QRgb b, double t)
{
    // Rounds to the nearest level, so halfway from 0 to 255 is 128. It expects t within 0 to 1, as
    // outside it a channel could leave its range.
    const auto canal = [t](int x, int y) { return static_cast<int>(std::lround(lerp(x, y, t))); };
    return qRgba(canal(qRed(a), qRed(b)), canal(qGreen(a), qGreen(b)), canal(qBlue(a), qBlue(b)),
                 canal(qAlpha(a), qAlpha(b)));
}

AspectoForma aspectoDe(const EstiloCaja& caja)
{
    return {caja.relleno(), caja.bordeColor(), caja.bordeAncho(), caja.radio(), caja.sombra()};
}

// La caja tras los estados y el degradado que le queda: un estado que cambia el relleno lo quita.
std::pair<EstiloCaja, std::optional<DegradadoRelleno>>
cajaConEstados(const std::shared_ptr<const ElementoForma>& f, const ContextoDiagrama& contexto)
{
    const ResultadoEstados r = aplicarEstados(f, contexto.valor);
    const EstiloCaja caja = r.elemento->caja();
    std::optional<DegradadoRelleno> degradado = f->degradado();
    // The comparison is with the box before the states. A state that changes only the border keeps
    // the gradient, and once no state alters the fill it comes back, because it is read from the
    // element each time.
    if (caja.relleno() != f->caja().relleno())
        degradado.reset();
    return {caja, std::move(degradado)};
}

} // namespace FormaDiagramaInterno

// Takes a pointer to the context, so that object must live until actualizar supplies another or
// the node ends. Without states a transition lasts 1 ms, which makes it practically immediate.
FormaDiagrama::FormaDiagrama(std::shared_ptr<const ElementoForma> forma, const ContextoDiagrama& contexto,
                             qint64 ahoraMs)
    : _forma(std::move(forma)), _contexto(&contexto),
      _duracionMs(_forma->estados().isEmpty() ? 1 : duracionConEstadosMs)
{
    auto [caja, degradado] = FormaDiagramaInterno::cajaConEstados(_forma, contexto);
    fijar(caja, std::move(degradado), ahoraMs);
}

AspectoForma FormaDiagrama::aspectoEn(qint64 ahoraMs) const
{
    using namespace FormaDiagramaInterno;
    const qint64 pasado = ahoraMs - _inicio;
    // Outside the transition the target is returned as it is, which also covers a clock that reads
    // earlier than the start.
    if (pasado >= _duracionMs || pasado < 0)
        return _hasta;
    const double t = Curva::salidaCubica()(static_cast<double>(pasado) / static_cast<double>(_duracionMs));
    AspectoForma a = _hasta;
    // Colours are mixed only if both looks have a fill. When one appears or disappears there is
    // nothing to mix with, so the new state shows at once.
    if (_desde.relleno && _hasta.relleno)
        a.relleno = mezcla(*_desde.relleno, *_hasta.relleno, t);
    a.bordeColor = mezcla(_desde.bordeColor, _hasta.bordeColor, t);
    a.bordeAncho = lerp(_desde.bordeAncho, _hasta.bordeAncho, t);
    a.radio = lerp(_desde.radio, _hasta.radio, t);
    a.sombra = lerp(_desde.sombra, _hasta.sombra, t);
    return a;
}

void FormaDiagrama::fijar(const EstiloCaja& caja, std::optional<DegradadoRelleno> degradado, qint64 ahoraMs)
{
    const AspectoForma nuevo = FormaDiagramaInterno::aspectoDe(caja);
    // The gradient is replaced at once and takes no part in the transition.
    _degradado = std::move(degradado);
    // The first look sets both ends, so a new shape appears finished instead of animating from
    // default values.
    if (_primera) {
        _primera = false;
        _desde = _hasta = nuevo;
    } else {
        const auto igual = [](const AspectoForma& a, const AspectoForma& b) {
            return a.relleno == b.relleno && a.bordeColor == b.bordeColor && a.bordeAncho == b.bordeAncho &&
                   a.radio == b.radio && a.sombra == b.sombra;
        };
        // Compared with the target, not with the look on screen: refreshes that bring the same
        // data during a transition do not restart it.
        if (!igual(nuevo, _hasta)) {
            // Must come before _hasta and _inicio change, since aspectoEn reads both. A transition
            // that is interrupted then continues from what is on screen.
            _desde = aspectoEn(ahoraMs);
            _hasta = nuevo;
            _inicio = ahoraMs;
        }
    }
    // Runs even when the look is the same, because the gradient decides whether the clock is
    // needed and may have come or gone.
    revisarReloj(ahoraMs);
}

void FormaDiagrama::revisarReloj(qint64 ahoraMs)
{
    // Con «Reducir movimiento», quieto como bajo los medios quietos.
    _reloj.revisar(rellenoSeMueve(_degradado, _forma->patron()),
                   MediosEstaticos::de(*_contexto) || Movimiento::instancia().animacionesDesactivadas(),
                   ahoraMs);
}

bool FormaDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _contexto = &contexto;
    // Copies the target before fijar overwrites it, to tell afterwards whether the data changed
    // anything.
    const AspectoForma antes = _hasta;
    const bool conDegradado = _degradado.has_value();
    auto [caja, degradado] = FormaDiagramaInterno::cajaConEstados(_forma, contexto);
    fijar(caja, std::move(degradado), ahoraMs);
    // For the gradient only its presence is compared, as the states can remove it or let it return
    // but not alter it.
    const bool cambio = antes.relleno != _hasta.relleno || antes.bordeColor != _hasta.bordeColor ||
                        antes.bordeAncho != _hasta.bordeAncho || antes.radio != _hasta.radio ||
                        antes.sombra != _hasta.sombra || conDegradado != _degradado.has_value();
    // The base call goes first so that a true cambio does not short-circuit it and leave it out.
    return NodoDiagrama::actualizar(contexto, ahoraMs) || cambio;
}

bool FormaDiagrama::vivo() const
{
    // A shape with states counts as live even at rest, since new values may change its look.
    return _reloj.corriendo() || !_forma->estados().isEmpty();
}

bool FormaDiagrama::animado(qint64 ahoraMs) const
{
    return _reloj.corriendo() || ahoraMs - _inicio < _duracionMs;
}

void FormaDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    // The clock takes the frame's time before tiempo() is read below, so the fill is drawn for
    // this frame and not the previous one.
    _reloj.fotograma(c.tiempoMs);
    pintarForma(p, _rect.size(), _forma->figura(), aspectoEn(c.tiempoMs), _degradado, _forma->patron(),
                _reloj.tiempo());
}

std::unique_ptr<NodoDiagrama> vistaForma(const PunteroElemento& elemento, const ContextoDiagrama& contexto)
{
    // This check is what makes the static cast below valid; a null element or one of another class
    // gives no view.
    if (!elemento || elemento->clase() != TipoElemento::forma)
        return nullptr;
    return std::make_unique<FormaDiagrama>(std::static_pointer_cast<const ElementoForma>(elemento), contexto,
                                           0);
}
