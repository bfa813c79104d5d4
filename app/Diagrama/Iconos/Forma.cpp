/*
 * Stores a figure as a list of drawing orders with absolute coordinates and turns it into a
 * painter path, SVG path text or a blend of two figures. The order methods and the ready-made
 * shapes all end in `anadir`, and `formaDeSvg` fills the same list from text, reducing the SVG
 * letters to M, L, Q, C, A and Z. Copies share their data until one of them adds an order. The
 * path is built from the orders when first asked for and kept next to them, so any change to the
 * orders has to discard it.
 */
#include "Forma.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace FormaInterno {

constexpr double pi = std::numbers::pi;

// Arco elíptico sin giro de eje como cúbicas, con la conversión de extremos a centro y el escalado de
// radios de las notas de implementación de SVG 1.1 (F.6.5, F.6.6). Tramos de 90° como mucho.
void anadirArco(QPainterPath& path, QPointF desde, double rx, double ry, bool grande, bool horario,
                QPointF hasta)
{
    // Equal ends leave the ellipse undetermined, so nothing is drawn. That is why a full turn
    // needs two arcs.
    if (desde == hasta)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(hasta);
        return;
    }
    // Half the vector between the ends: the start point as seen from their midpoint.
    const double x1p = (desde.x() - hasta.x()) / 2;
    const double y1p = (desde.y() - hasta.y()) / 2;
    // Above 1, the radii are too short to join the ends and grow by the square root until they
    // just do. With radii of 10 and ends 40 apart, lambda is 4 and the radii become 20.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double numerador = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
    const double denominador = rx2 * y1p * y1p + ry2 * x1p * x1p;
    // After the radii grow, rounding can leave the numerator slightly below zero, and its root
    // would not be a number.
    double coef = denominador == 0 ? 0 : std::sqrt(std::max(0.0, numerador / denominador));
    // Two ellipses pass through both ends; the sign picks the centre that suits the two flags.
    if (grande == horario)
        coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    const double cx = cxp + (desde.x() + hasta.x()) / 2;
    const double cy = cyp + (desde.y() + hasta.y()) / 2;

    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double theta1 = std::atan2(uy, ux);
    // The cross and dot products give the shorter signed sweep, at most half a turn. The
    // adjustment below adds or takes a full turn when its sign goes against the requested
    // direction.
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    // Un radio ínfimo o unos extremos lejanísimos desbordan las cuentas: el arco no se puede dibujar
    // y queda la recta, como con un radio nulo.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry) ||
        !std::isfinite(theta1) || !std::isfinite(delta)) {
        path.lineTo(hasta);
        return;
    }
    if (!horario && delta > 0)
        delta -= 2 * pi;
    else if (horario && delta < 0)
        delta += 2 * pi;

    // The small margin keeps a half turn that rounding pushed just over 180° at two segments
    // instead of three.
    const int tramos = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (pi / 2) - 1e-9)));
    const double paso = delta / tramos;
    // Length of the control handles, relative to the radius, for a segment of angle `paso`: about
    // 0.5523 for 90°. It carries the sign of the sweep, so the same formulas serve both
    // directions.
    const double k = 4.0 / 3.0 * std::tan(paso / 4);
    double t = theta1;
    for (int i = 0; i < tramos; ++i) {
        const double t2 = t + paso;
        const double c1 = std::cos(t), s1 = std::sin(t);
        const double c2 = std::cos(t2), s2 = std::sin(t2);
        const QPointF p1(cx + rx * (c1 - k * s1), cy + ry * (s1 + k * c1));
        const QPointF p2(cx + rx * (c2 + k * s2), cy + ry * (s2 - k * c2));
        // El último tramo acaba justo en el extremo pedido.
        const QPointF p3 = i == tramos - 1 ? hasta : QPointF(cx + rx * c2, cy + ry * s2);
        path.cubicTo(p1, p2, p3);
        t = t2;
    }
}

QPainterPath construir(const std::vector<Forma::Orden>& ordenes)
{
    QPainterPath path;
    // With the winding rule, overlapping outlines drawn in the same direction stay filled; a hole
    // needs an inner outline running the opposite way.
    path.setFillRule(Qt::WindingFill);
    QPointF actual, inicio;
    // Numbers missing from an order read as 0 instead of running past the end of the vector.
    const auto n = [](const Forma::Orden& o, std::size_t i) {
        return i < o.numeros.size() ? o.numeros[i] : 0.0;
    };
    for (const auto& o : ordenes) {
        switch (o.letra) {
        case 'M':
            actual = inicio = QPointF(n(o, 0), n(o, 1));
            path.moveTo(actual);
            break;
        case 'L':
            actual = QPointF(n(o, 0), n(o, 1));
            path.lineTo(actual);
            break;
        case 'Q':
            actual = QPointF(n(o, 2), n(o, 3));
            path.quadTo(QPointF(n(o, 0), n(o, 1)), actual);
            break;
        case 'C':
            actual = QPointF(n(o, 4), n(o, 5));
            path.cubicTo(QPointF(n(o, 0), n(o, 1)), QPointF(n(o, 2), n(o, 3)), actual);
            break;
        case 'A': {
            const QPointF hasta(n(o, 5), n(o, 6));
            // An arc that opens the figure starts at the current point, which is still (0, 0).
            if (path.elementCount() == 0)
                path.moveTo(actual);
            anadirArco(path, actual, n(o, 0), n(o, 1), n(o, 3) == 1, n(o, 4) == 1, hasta);
            actual = hasta;
            break;
        }
        case 'Z':
            path.closeSubpath();
            // Closing returns the pen to the start of the subpath, and a following arc is computed
            // from there.
            actual = inicio;
            break;
        default:
            break;
        }
    }
    return path;
}

bool esLetra(const QString& token)
{
    return token.size() == 1 && token.at(0).isLetter();
}

} // namespace FormaInterno

Forma::Forma() : _datos(std::make_shared<Datos>()) {}

Forma::Forma(std::vector<Orden> ordenes) : _datos(std::make_shared<Datos>())
{
    _datos->ordenes = std::move(ordenes);
}

void Forma::anadir(char letra, std::vector<double> numeros)
{
    // Other copies still use these data, so the orders are cloned before changing them. The built
    // path is not cloned because the new order makes it out of date.
    if (_datos.use_count() > 1)
        _datos = std::make_shared<Datos>(Datos{_datos->ordenes, std::nullopt});
    // Without this, `path` would go on returning the drawing from before this order.
    _datos->path.reset();
    _datos->ordenes.push_back(Orden{letra, std::move(numeros)});
}

void Forma::m(double x, double y)
{
    anadir('M', {x, y});
}

void Forma::l(double x, double y)
{
    anadir('L', {x, y});
}

void Forma::q(double x1, double y1, double x, double y)
{
    anadir('Q', {x1, y1, x, y});
}

void Forma::c(double x1, double y1, double x2, double y2, double x, double y)
{
    anadir('C', {x1, y1, x2, y2, x, y});
}

void Forma::a(double rx, double ry, double x, double y, bool grande, bool horario)
{
    // The positions are fixed: radii, a rotation of 0, the large and clockwise flags at 3 and 4,
    // and the end point at 5 and 6. `construir` and `mezcla` read them by index.
    anadir('A', {rx, ry, 0, grande ? 1.0 : 0.0, horario ? 1.0 : 0.0, x, y});
}

void Forma::z()
{
    anadir('Z', {});
}

Forma Forma::circulo(double cx, double cy, double r)
{
    return elipse(cx, cy, r, r);
}

Forma Forma::elipse(double cx, double cy, double rx, double ry)
{
    Forma f;
    f.m(cx - rx, cy);
    // Two half turns, from the left end to the right and back, since one arc ending where it
    // starts would draw nothing.
    f.a(rx, ry, cx + rx, cy, true, true);
    f.a(rx, ry, cx - rx, cy, true, true);
    f.z();
    return f;
}

Forma Forma::rect(double x, double y, double w, double h, double r)
{
    Forma f;
    if (r > 0) {
        // The radius is capped so that opposite corners don't overlap: a 20 x 10 rectangle with
        // radius 8 uses 5.
        r = std::min(r, std::min(w, h) / 2);
        f.m(x + r, y);
        f.l(x + w - r, y);
        f.a(r, r, x + w, y + r);
        f.l(x + w, y + h - r);
        f.a(r, r, x + w - r, y + h);
        f.l(x + r, y + h);
        f.a(r, r, x, y + h - r);
        f.l(x, y + r);
        f.a(r, r, x + r, y);
    } else {
        f.m(x, y);
        f.l(x + w, y);
        f.l(x + w, y + h);
        f.l(x, y + h);
    }
    f.z();
    return f;
}

Forma Forma::linea(double x1, double y1, double x2, double y2)
{
    Forma f;
    f.m(x1, y1);
    f.l(x2, y2);
    return f;
}

Forma Forma::poligono(const QList<QPointF>& puntos, bool cerrar)
{
    Forma f;
    if (puntos.isEmpty())
        return f;
    // The first point opens the outline and the rest are joined to it, so a single point leaves a
    // move without a line.
    f.m(puntos.first().x(), puntos.first().y());
    for (qsizetype i = 1; i < puntos.size(); ++i)
        f.l(puntos[i].x(), puntos[i].y());
    if (cerrar)
        f.z();
    return f;
}

Forma Forma::arco(double r, double desde, double hasta, double cx, double cy)
{
    // Angles are in degrees from the positive x axis, and they grow clockwise because y points
    // down.
    const double a0 = desde * FormaInterno::pi / 180, a1 = hasta * FormaInterno::pi / 180;
    Forma f;
    f.m(cx + r * std::cos(a0), cy + r * std::sin(a0));
    // Around (50, 50) with r = 10, going from 0 to 270 starts at (60, 50) and ends at (50, 40),
    // with the large flag on because 270 > 180 and clockwise because the angle grows.
    f.a(r, r, cx + r * std::cos(a1), cy + r * std::sin(a1), std::abs(hasta - desde) > 180, hasta > desde);
    return f;
}

const std::vector<Forma::Orden>& Forma::ordenes() const
{
    return _datos->ordenes;
}

const QPainterPath& Forma::path() const
{
    // Built on the first request and kept in the shared data, so the copies reuse it. Do not hold
    // the reference across a later change to the figure.
    if (!_datos->path)
        _datos->path = FormaInterno::construir(_datos->ordenes);
    return *_datos->path;
}

QString Forma::numero(double v)
{
    // Desde 2^52 todo real es entero (y multiplicarlo por mil podría desbordar): en notación corta, que
    // se vuelve a leer igual.
    if (std::abs(v) >= 0x1p52)
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    // Three decimals at most: 1.23456 is written as 1.235 and 2.0004 as 2.
    const double r = std::round(v * 1000) / 1000;
    // A tiny negative such as -0.0001 rounds to negative zero; swapping it for 0.0 avoids writing
    // "-0".
    if (r == std::floor(r))
        return QString::number(r == 0 ? 0.0 : r, 'f', 0);
    return QString::number(r, 'f', QLocale::FloatingPointShortest);
}

QString Forma::d() const
{
    QString texto;
    for (const auto& o : _datos->ordenes) {
        texto += QChar::fromLatin1(o.letra);
        // Spaces go only between numbers, because a letter already separates one order from the
        // next, as in "M10 20L30 40".
        for (std::size_t i = 0; i < o.numeros.size(); ++i) {
            if (i > 0)
                texto += u' ';
            texto += numero(o.numeros[i]);
        }
    }
    return texto;
}

std::optional<Forma> Forma::mezcla(const Forma& a, const Forma& b, double t)
{
    if (a.mismaQue(b))
        return a;
    const auto& oa = a.ordenes();
    const auto& ob = b.ordenes();
    // Figures blend only if they have the same letters in the same order. Otherwise the result is
    // nothing, never a partial figure, and the caller decides what to draw.
    if (oa.size() != ob.size())
        return std::nullopt;
    std::vector<Orden> mezcladas;
    mezcladas.reserve(ob.size());
    for (std::size_t i = 0; i < ob.size(); ++i) {
        if (oa[i].letra != ob[i].letra)
            return std::nullopt;
        Orden o{ob[i].letra, {}};
        o.numeros.reserve(ob[i].numeros.size());
        for (std::size_t j = 0; j < ob[i].numeros.size(); ++j) {
            const double vb = ob[i].numeros[j];
            // A number that `a` lacks takes the value from `b`, so it stays fixed during the
            // blend.
            const double va = j < oa[i].numeros.size() ? oa[i].numeros[j] : vb;
            // Las banderas de un arco no se interpolan: cambian a mitad de camino.
            if (o.letra == 'A' && (j == 3 || j == 4))
                o.numeros.push_back(t >= 0.5 ? vb : va);
            else
                o.numeros.push_back(va + t * (vb - va));
        }
        mezcladas.push_back(std::move(o));
    }
    return Forma(std::move(mezcladas));
}

Resultado<Forma, QString> formaDeSvg(const QString& datos)
{
    using FormaInterno::esLetra;
    // What matches neither a letter nor a number, such as commas and spaces, is skipped. A sign or
    // a second point starts a new number, so "10-5" gives 10 and -5, and ".5.5" gives .5 twice.
    static const QRegularExpression patron(
        u"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"_s);
    QStringList tokens;
    for (auto it = patron.globalMatch(datos); it.hasNext();)
        tokens.append(it.next().captured(0));

    std::vector<Forma::Orden> ordenes;
    QPointF actual, inicio;
    // Último punto de control; sin él, `hayControl` es falso.
    QPointF ultimoControl;
    bool hayControl = false;
    QChar previa, orden;
    qsizetype i = 0;

    // Lee `cuantos` números seguidos; falla ante una letra, el final o un número no finito.
    const auto leer = [&](int cuantos, std::vector<double>& destino) -> std::optional<QString> {
        for (int k = 0; k < cuantos; ++k) {
            if (i >= tokens.size())
                return u"faltan números tras %1"_s.arg(orden);
            if (esLetra(tokens[i]))
                return u"se esperaba un número tras %1 y llega %2"_s.arg(orden, tokens[i]);
            const double v = tokens[i].toDouble();
            if (!std::isfinite(v))
                return u"número fuera de rango: %1"_s.arg(tokens[i]);
            destino.push_back(v);
            ++i;
        }
        return std::nullopt;
    };

    while (i < tokens.size()) {
        if (esLetra(tokens[i])) {
            orden = tokens[i].at(0);
            ++i;
            // Z takes no numbers, so it is settled here, before the count and the reading.
            if (orden.toUpper() == u'Z') {
                ordenes.push_back({'Z', {}});
                actual = inicio;
                hayControl = false;
                previa = u'Z';
                // Los números que siguen a Z, hasta la próxima letra, se saltan.
                orden = QChar();
                continue;
            }
        } else if (orden.isNull()) {
            // Numbers ahead of the first letter also end up here, since `orden` starts out null.
            ++i;
            continue;
        }

        const bool relativo = orden.isLower();
        const QChar mayuscula = orden.toUpper();
        // Relative orders add the current point; for absolute ones the base is (0, 0) and `punto`
        // leaves the numbers as they are.
        const QPointF base = relativo ? actual : QPointF();
        const auto punto = [&](double x, double y) { return QPointF(x, y) + base; };
        std::vector<double> v;
        const char letra = mayuscula.toLatin1();
        // Numbers that each order takes; the final 2 covers M, L and T. When more numbers follow
        // without a letter, the loop comes back with the same `orden` and reads another group.
        const int cuantos = letra == 'H' || letra == 'V'   ? 1
                            : letra == 'C'                 ? 6
                            : letra == 'S' || letra == 'Q' ? 4
                            : letra == 'A'                 ? 7
                                                           : 2;
        // The first error ends the whole reading, and the orders gathered so far are dropped.
        if (auto error = leer(cuantos, v))
            return *error;

        switch (letra) {
        case 'M': {
            actual = inicio = punto(v[0], v[1]);
            ordenes.push_back({'M', {actual.x(), actual.y()}});
            hayControl = false;
            // Further pairs after a move are lines, so "M0 0 10 0 10 10" gives one M and two L.
            orden = relativo ? u'l' : u'L';
            break;
        }
        case 'L':
        case 'H':
        case 'V': {
            // H and V keep the other coordinate of the current point: from (5, 7), "h3" goes to
            // (8, 7) and "V2" to (5, 2).
            QPointF p = letra == 'L'   ? punto(v[0], v[1])
                        : letra == 'H' ? QPointF(v[0] + base.x(), actual.y())
                                       : QPointF(actual.x(), v[0] + base.y());
            ordenes.push_back({'L', {p.x(), p.y()}});
            actual = p;
            hayControl = false;
            break;
        }
        case 'C': {
            const QPointF c1 = punto(v[0], v[1]), c2 = punto(v[2], v[3]), p = punto(v[4], v[5]);
            ordenes.push_back({'C', {c1.x(), c1.y(), c2.x(), c2.y(), p.x(), p.y()}});
            ultimoControl = c2;
            hayControl = true;
            actual = p;
            break;
        }
        case 'S': {
            const bool refleja = hayControl && (previa == u'C' || previa == u'S');
            // The first control mirrors the previous one across the current point, which keeps the
            // joint smooth: at (10, 10) after a control at (8, 10) it is (12, 10). Without a cubic
            // just before, it is the current point itself.
            const QPointF c1 = refleja ? 2 * actual - ultimoControl : actual;
            const QPointF c2 = punto(v[0], v[1]), p = punto(v[2], v[3]);
            ordenes.push_back({'C', {c1.x(), c1.y(), c2.x(), c2.y(), p.x(), p.y()}});
            ultimoControl = c2;
            hayControl = true;
            actual = p;
            break;
        }
        case 'Q': {
            const QPointF c1 = punto(v[0], v[1]), p = punto(v[2], v[3]);
            ordenes.push_back({'Q', {c1.x(), c1.y(), p.x(), p.y()}});
            ultimoControl = c1;
            hayControl = true;
            actual = p;
            break;
        }
        case 'T': {
            const bool refleja = hayControl && (previa == u'Q' || previa == u'T');
            const QPointF c1 = refleja ? 2 * actual - ultimoControl : actual;
            const QPointF p = punto(v[0], v[1]);
            ordenes.push_back({'Q', {c1.x(), c1.y(), p.x(), p.y()}});
            // The deduced control is kept, so a run of T orders goes on mirroring from one to the
            // next.
            ultimoControl = c1;
            hayControl = true;
            actual = p;
            break;
        }
        case 'A': {
            // Only the end point shifts with a relative order; radii and flags are not positions.
            // Any flag other than 0 is stored as 1, because `construir` compares with exactly 1.
            const QPointF p = punto(v[5], v[6]);
            ordenes.push_back(
                {'A', {v[0], v[1], 0, v[3] != 0 ? 1.0 : 0.0, v[4] != 0 ? 1.0 : 0.0, p.x(), p.y()}});
            hayControl = false;
            actual = p;
            break;
        }
        default:
            break;
        }
        // Las órdenes relativas suman: un punto puede salir de los reales aunque cada número quepa.
        if (!ordenes.empty() && !std::all_of(ordenes.back().numeros.cbegin(), ordenes.back().numeros.cend(),
                                             [](double x) { return std::isfinite(x); }))
            return u"coordenada fuera de rango tras %1"_s.arg(orden);
        // The letter as read is saved, not `orden`, which a move has already changed to a line. S
        // and T look at it on the next turn.
        previa = mayuscula;
    }
    // Text without any order gives an empty figure, not an error.
    return Forma(std::move(ordenes));
}
