/*
 * Turns a list of readings into time-ordered segments and maps them to the screen. fijar rebuilds
 * everything and anadir extends the end using the spacing and last point that fijar stored. vista
 * derives the visible window from the segments, and that same window must then go to pintar, tocar
 * and aPantalla so that line, touch and marker agree. The lookups are binary searches, so x has to
 * stay ascending inside each segment.
 */
#include "TrazadoGrafica.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace TrazadoGraficaInterno {

double xDe(const PuntoGrafica& p)
{
    return static_cast<double>(p.fecha.toMSecsSinceEpoch());
}

TrazadoGrafica::Segmento segmentoDe(const SegmentoGrafica& s)
{
    TrazadoGrafica::Segmento r;
    r.corte = s.corte;
    r.x.reserve(static_cast<size_t>(s.puntos.size()));
    r.y.reserve(static_cast<size_t>(s.puntos.size()));
    for (const auto& p : s.puntos) {
        r.x.push_back(xDe(p));
        r.y.push_back(p.valor);
    }
    return r;
}

// Los índices [desde, hasta) de un tramo que se dibujan en la ventana: los que caen dentro más un
// vecino a cada lado, para que la línea llegue al borde.
std::pair<size_t, size_t> indicesVisibles(const TrazadoGrafica::Segmento& s, double minX, double maxX)
{
    // With x = {0, 10, 20, 30} and a window of 12 to 18, both searches stop at index 2 and
    // widening gives [1, 3): points 10 and 20, whose line crosses a window that holds no point
    // itself.
    const auto inicio = std::lower_bound(s.x.begin(), s.x.end(), minX);
    const auto fin = std::upper_bound(s.x.begin(), s.x.end(), maxX);
    size_t a = static_cast<size_t>(inicio - s.x.begin());
    size_t b = static_cast<size_t>(fin - s.x.begin());
    if (a > 0)
        --a;
    if (b < s.x.size())
        ++b;
    return {a, b};
}

// Poligonal diezmada por columnas de píxel: por columna, el mínimo y el máximo en su orden de tiempo
// (la línea que los une cubre todo lo que la columna tiene en medio; entrar o salir por un extremo en
// lugar de por el primer o el último punto no se distingue a un píxel).
QPolygonF poligonal(const TrazadoGrafica::Segmento& s, const QRectF& area, const TrazadoGrafica::Vista& v)
{
    QPolygonF r;
    const auto [a, b] = indicesVisibles(s, v.minX, v.maxX);
    if (a >= b)
        return r;
    // A window with no span gets scale 0 instead of a division by zero; the points then fall on
    // the left or bottom edge.
    const double ex = v.maxX > v.minX ? area.width() / (v.maxX - v.minX) : 0.0;
    const double ey = v.maxY > v.minY ? area.height() / (v.maxY - v.minY) : 0.0;
    auto px = [&](size_t i) { return area.left() + (s.x[i] - v.minX) * ex; };
    auto py = [&](size_t i) { return area.bottom() - (s.y[i] - v.minY) * ey; };
    // Each pixel column yields two points at most, so twice the width bounds the reservation
    // however many readings there are.
    r.reserve(static_cast<qsizetype>(std::min<size_t>(b - a, static_cast<size_t>(area.width() * 2 + 8))));
    size_t i = a;
    while (i < b) {
        // Points at 10.2, 10.5 and 10.9 px with values 5, 9 and 3 share column 10: the 9 and then
        // the 3 are kept, and the 5 is dropped. Ascending x keeps the points of a column
        // contiguous.
        const double columna = std::floor(px(i));
        size_t menor = i;
        size_t mayor = i;
        for (++i; i < b && std::floor(px(i)) == columna; ++i) {
            if (s.y[i] < s.y[menor])
                menor = i;
            if (s.y[i] > s.y[mayor])
                mayor = i;
        }
        // The smaller index is the earlier point, so the line never runs backwards in time. A lone
        // point, or a column of equal values, has both indices equal and is added once.
        const size_t primero = std::min(menor, mayor);
        const size_t segundo = std::max(menor, mayor);
        r.append(QPointF(px(primero), py(primero)));
        if (segundo != primero)
            r.append(QPointF(px(segundo), py(segundo)));
    }
    return r;
}

} // namespace TrazadoGraficaInterno

void TrazadoGrafica::fijar(const QList<PuntoGrafica>& puntos)
{
    _segmentos.clear();
    for (const auto& s : tramosConCortes(puntos))
        _segmentos.push_back(TrazadoGraficaInterno::segmentoDe(s));
    _cuantos = puntos.size();
    const auto tipica = separacionTipica(puntos);
    // Dividing by 1000 brings the spacing to milliseconds, the unit of x. It stays empty when no
    // typical spacing can be found, and anadir then never opens a gap.
    _tipicaMs = tipica ? std::optional<double>(static_cast<double>(tipica->count()) / 1000.0) : std::nullopt;
    // With an empty list the old last point stays, but anadir doesn't read it: while there are no
    // segments it goes through fijar.
    if (!puntos.isEmpty())
        _ultimo = puntos.back();
}

// The point must be later than the last one, since it is appended without sorting. The typical
// spacing is not recalculated here; it stays as the last fijar left it.
void TrazadoGrafica::anadir(const PuntoGrafica& punto)
{
    using TrazadoGraficaInterno::xDe;
    if (_segmentos.empty()) {
        fijar({punto});
        return;
    }
    const double x = xDe(punto);
    const double salto = x - xDe(_ultimo);
    if (_tipicaMs && salto > *_tipicaMs * 1.8) {
        Segmento puente;
        puente.corte = true;
        // The bridge holds the last value until one typical spacing before the new point, then
        // slopes to it. With a spacing of 60000 ms, a last point at 0 and a new one at 300000, the
        // jump exceeds 108000 and the bridge has x = {0, 240000, 300000}.
        puente.x = {xDe(_ultimo), x - *_tipicaMs, x};
        puente.y = {_ultimo.valor, _ultimo.valor, punto.valor};
        _segmentos.push_back(std::move(puente));
        // The new flat segment starts with the same point that ends the bridge, so the two lines
        // meet, and later points are appended to it.
        Segmento nuevo;
        nuevo.x.push_back(x);
        nuevo.y.push_back(punto.valor);
        _segmentos.push_back(std::move(nuevo));
    } else {
        _segmentos.back().x.push_back(x);
        _segmentos.back().y.push_back(punto.valor);
    }
    ++_cuantos;
    _ultimo = punto;
}

std::optional<std::pair<double, double>> TrazadoGrafica::extremosX() const
{
    if (_segmentos.empty() || _segmentos.front().x.empty())
        return std::nullopt;
    return std::pair{_segmentos.front().x.front(), _segmentos.back().x.back()};
}

TrazadoGrafica::Vista TrazadoGrafica::vista(double inicioRecorte, double finRecorte) const
{
    Vista v;
    const auto extremos = extremosX();
    // Without points the default window of 0 to 1 on both axes is returned.
    if (!extremos)
        return v;
    const auto [t0, t1] = *extremos;
    v.minX = t0 + inicioRecorte * (t1 - t0);
    v.maxX = t0 + (t1 - t0) * finRecorte;
    double menor = std::numeric_limits<double>::infinity();
    double mayor = -std::numeric_limits<double>::infinity();
    // The second pass runs only if the window holds no flat point, for example when it lies inside
    // a gap. The limits are still infinite then, so it starts clean.
    for (const bool soloDentro : {true, false}) {
        for (const auto& s : _segmentos) {
            if (s.corte)
                continue; // los puentes solo repiten valores de los tramos llanos
            const auto desde = soloDentro ? std::lower_bound(s.x.begin(), s.x.end(), v.minX) : s.x.begin();
            const auto hasta = soloDentro ? std::upper_bound(s.x.begin(), s.x.end(), v.maxX) : s.x.end();
            for (auto it = desde; it != hasta; ++it) {
                const double y = s.y[static_cast<size_t>(it - s.x.begin())];
                menor = std::min(menor, y);
                mayor = std::max(mayor, y);
            }
        }
        if (menor <= mayor)
            break;
    }
    const double recorrido = mayor - menor;
    // Values from 20 to 22 give a margin of 0.3 and an axis from 19.7 to 22.3; a constant 21 gives
    // 20 to 22, so a flat line sits in the middle.
    const double margen = recorrido >= 0.001 ? 0.15 * recorrido : 1.0;
    v.minY = menor - margen;
    v.maxY = mayor + margen;
    return v;
}

// Uses the same mapping as poligonal, so a marker placed with it lands on the painted line. Screen
// y grows downwards, hence the subtraction from the bottom.
QPointF TrazadoGrafica::aPantalla(double x, double y, const QRectF& area, const Vista& v)
{
    const double fx = v.maxX > v.minX ? (x - v.minX) / (v.maxX - v.minX) : 0.0;
    const double fy = v.maxY > v.minY ? (y - v.minY) / (v.maxY - v.minY) : 0.0;
    return {area.left() + fx * area.width(), area.bottom() - fy * area.height()};
}

void TrazadoGrafica::pintar(QPainter& pintor, const QRectF& area, const Vista& vista,
                            const QColor& color) const
{
    pintor.save();
    // The clip is needed because poligonal also returns neighbours outside the window.
    pintor.setClipRect(area);
    pintor.setRenderHint(QPainter::Antialiasing);
    QColor arriba = color;
    arriba.setAlphaF(static_cast<float>(color.alphaF() * 0.16));
    QColor abajo = color;
    abajo.setAlphaF(0);
    QLinearGradient degradado(area.topLeft(), area.bottomLeft());
    degradado.setColorAt(0, arriba);
    degradado.setColorAt(1, abajo);
    // Uniones en bisel: las redondas hacen que Qt aproxime un arco por vértice (el triple de coste) y
    // entre puntos a menos de un píxel no se distinguen.
    const QPen pluma(color, 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    for (const auto& s : _segmentos) {
        const QPolygonF linea = TrazadoGraficaInterno::poligonal(s, area, vista);
        if (linea.isEmpty())
            continue;
        if (!s.corte && linea.size() > 1) {
            QPolygonF relleno = linea;
            // Two corners on the bottom edge close the shape under the line. Bridges skip this,
            // which leaves gaps without fill.
            relleno.append(QPointF(linea.back().x(), area.bottom()));
            relleno.append(QPointF(linea.front().x(), area.bottom()));
            // El borde del relleno queda bajo la línea: sin suavizado, que es mucho más barato.
            pintor.setRenderHint(QPainter::Antialiasing, false);
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(degradado);
            pintor.drawPolygon(relleno);
            pintor.setRenderHint(QPainter::Antialiasing);
        }
        pintor.setPen(pluma);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawPolyline(linea);
    }
    pintor.restore();
}

std::optional<TrazadoGrafica::Tocado> TrazadoGrafica::tocar(double xPx, const QRectF& area,
                                                            const Vista& vista, double umbralPx) const
{
    if (vista.maxX <= vista.minX || area.width() <= 0)
        return std::nullopt;
    // Chart milliseconds per pixel: a window of 1000 ms over 200 px gives 5, so a touch 50 px from
    // the left edge falls at 250 ms past minX.
    const double porPx = (vista.maxX - vista.minX) / area.width();
    const double x = vista.minX + (xPx - area.left()) * porPx;
    for (size_t k = 0; k < _segmentos.size(); ++k) {
        const auto& s = _segmentos[k];
        // El más cercano de los que están en la ventana.
        const auto inicio = std::lower_bound(s.x.begin(), s.x.end(), vista.minX);
        const auto fin = std::upper_bound(s.x.begin(), s.x.end(), vista.maxX);
        if (inicio == fin)
            continue;
        auto it = std::lower_bound(inicio, fin, x);
        // Picks between the points on either side of x, and a tie goes to the earlier one. For x =
        // 250 between 200 and 280, 280 wins at 30 ms, which is 6 px at 5 ms per pixel. The range
        // is not empty here, so stepping back stays inside it.
        if (it == fin || (it != inicio && x - *(it - 1) <= *it - x))
            --it;
        const size_t i = static_cast<size_t>(it - s.x.begin());
        if (std::abs(s.x[i] - x) / porPx > umbralPx)
            continue;
        if (s.corte)
            continue;
        return Tocado{s.x[i], s.y[i], static_cast<int>(k)};
    }
    return std::nullopt;
}
