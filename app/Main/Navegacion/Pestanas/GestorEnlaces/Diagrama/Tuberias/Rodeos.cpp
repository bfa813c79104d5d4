/*
 * Finds right-angled detours between two points around rectangles. rodear keeps the nearby boxes,
 * moves the ends out along their directions and builds a text key; if the key is new, it lays a
 * sparse grid over the box edges and caminoEnRejilla runs an A* search on it, where turns cost
 * extra. Answers, failures included, are kept in one memory shared by all calls, which has no
 * lock, so the calls belong on a single thread.
 */
#include "Rodeos.h"

#include "Monticulo.h"
#include "PrimitivasRuta.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace RodeosInterno {

// Boxes entirely farther than this from the rectangle spanned by both ends are ignored.
constexpr double margenArea = 300.0;
constexpr double holguraCaja = 24.0;
// Larger than the clearance of 24, so one step leaves the widened box: from a right edge at 100
// the point goes to 128, past the widened edge at 124.
constexpr double primerPaso = 28.0;
constexpr double paso = 6.0;
constexpr int pasosMaximos = 60;
// A turn costs as much as 70 units of length, so a straighter route wins while it is less than 70
// longer per turn saved.
constexpr double penalizacionCodo = 70.0;
// Limits the work per search. With n boxes there are at most 3 + 2n lines per axis, so 85 boxes
// give at most 173 x 173 = 29929 nodes and always fit.
constexpr std::size_t nodosMaximos = 30000;
constexpr std::size_t entradasMaximas = 600;
constexpr double cerca = 0.5;
// Routes may run exactly along a widened edge, where the grid lines lie; this shrinkage keeps such
// points from counting as inside.
constexpr double encogido = 0.01;

struct Memoria
{
    // An entry without a value records a search that found no route, so it is not repeated.
    std::unordered_map<std::string, std::optional<QList<QPointF>>> rodeos;
    std::uint64_t busquedas = 0;
};

Memoria& memoria()
{
    static Memoria m;
    return m;
}

void anadirNumero(std::string& texto, double v)
{
    // The longest double in this format has 309 digits before the point, so the buffer holds any
    // value and the result needs no error check.
    char buffer[512];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
    texto.append(buffer, r.ptr);
}

void anadirDireccion(std::string& texto, const std::optional<QPointF>& d)
{
    if (!d) {
        texto += "ninguna";
        return;
    }
    anadirNumero(texto, d->x());
    texto += ',';
    anadirNumero(texto, d->y());
}

// Estrictamente dentro de la caja encogida 0.01 por cada lado.
bool dentro(const Caja& c, double x, double y)
{
    return x > c.izquierda + encogido && x < c.derecha - encogido && y > c.arriba + encogido &&
           y < c.abajo - encogido;
}

QPointF salir(const std::vector<Caja>& cajas, QPointF punto, const std::optional<QPointF>& direccion)
{
    if (!direccion)
        return punto;
    QPointF p = punto + *direccion * primerPaso;
    const auto ocupado = [&] {
        return std::any_of(cajas.begin(), cajas.end(),
                           [&](const Caja& c) { return dentro(c, p.x(), p.y()); });
    };
    // Tries 28, 34, 40 and so on up to 388 units away. If it is still inside a box then, the point
    // is returned as it is and rodear leaves that box out.
    for (int i = 0; i < pasosMaximos && ocupado(); ++i)
        p += *direccion * paso;
    return p;
}

// Las dos coordenadas, su punto medio y los bordes, ascendentes y sin valores a 0.5 o menos del
// anterior conservado.
std::vector<double> ejes(double a, double b, const std::vector<Caja>& cajas, bool horizontal)
{
    std::vector<double> v;
    v.reserve(3 + 2 * cajas.size());
    v.push_back(a);
    v.push_back(b);
    // The midpoint gives the route a line to turn on halfway: ends 0 and 100 with a box from 40 to
    // 70 give 0, 40, 50, 70, 100.
    v.push_back((a + b) / 2);
    for (const Caja& c : cajas) {
        v.push_back(horizontal ? c.izquierda : c.arriba);
        v.push_back(horizontal ? c.derecha : c.abajo);
    }
    std::sort(v.begin(), v.end());
    std::vector<double> r;
    r.reserve(v.size());
    // Merging can drop an end's own coordinate, which is why indice later looks for the nearest
    // line instead of an equal one.
    for (const double x : v)
        if (r.empty() || x > r.back() + cerca)
            r.push_back(x);
    return r;
}

// Numbers right, down, left and up as 0 to 3, so that adding 2 modulo 4 gives the opposite.
// Whatever matches none of the first three counts as up, so axis-aligned unit vectors are
// expected.
int numeroDireccion(QPointF d)
{
    if (d.x() > 0.5)
        return 0;
    if (d.y() > 0.5)
        return 1;
    if (d.x() < -0.5)
        return 2;
    return 3;
}

// Índice de la entrada más cercana; con empate, el menor.
std::size_t indice(const std::vector<double>& lista, double valor)
{
    // The list must not be empty and must be ascending. In 0, 40, 100 the value 70 is 30 from both
    // neighbours and gives index 1.
    const auto it = std::lower_bound(lista.begin(), lista.end(), valor);
    if (it == lista.begin())
        return 0;
    if (it == lista.end())
        return lista.size() - 1;
    const std::size_t i = static_cast<std::size_t>(it - lista.begin());
    return std::abs(lista[i - 1] - valor) <= std::abs(lista[i] - valor) ? i - 1 : i;
}

// Índices [desde, hasta) de los valores estrictamente entre a y b.
std::pair<std::size_t, std::size_t> entre(const std::vector<double>& v, double a, double b)
{
    const auto desde = std::upper_bound(v.begin(), v.end(), a);
    // Starting at desde makes the range empty, not reversed, when b is below a.
    const auto hasta = std::lower_bound(desde, v.end(), b);
    return {static_cast<std::size_t>(desde - v.begin()), static_cast<std::size_t>(hasta - v.begin())};
}

// Marca en `ocupado` (filas x columnas) los puntos (xs[i], ys[j]) que alguna caja tiene dentro.
void marcar(std::vector<char>& ocupado, const std::vector<double>& xs, const std::vector<double>& ys,
            const std::vector<Caja>& cajas)
{
    ocupado.assign(xs.size() * ys.size(), 0);
    for (const Caja& c : cajas) {
        // The same bounds as dentro, so marking whole runs gives the same answer as testing point
        // by point.
        const auto [x0, x1] = entre(xs, c.izquierda + encogido, c.derecha - encogido);
        const auto [y0, y1] = entre(ys, c.arriba + encogido, c.abajo - encogido);
        for (std::size_t j = y0; j < y1; ++j)
            std::fill(ocupado.begin() + static_cast<std::ptrdiff_t>(j * xs.size() + x0),
                      ocupado.begin() + static_cast<std::ptrdiff_t>(j * xs.size() + x1), 1);
    }
}

std::vector<double> medios(const std::vector<double>& v)
{
    std::vector<double> r;
    r.reserve(v.size());
    // Gives one value fewer than it receives, and none for a single line.
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        r.push_back((v[i] + v[i + 1]) / 2);
    return r;
}

} // namespace RodeosInterno

CajaRodeo cajaRodeo(const QRectF& o)
{
    using namespace RodeosInterno;
    CajaRodeo r;
    r.caja = {o.left(), o.top(), o.right(), o.bottom()};
    r.ensanchada = {o.left() - holguraCaja, o.top() - holguraCaja, o.right() + holguraCaja,
                    o.bottom() + holguraCaja};
    // The key holds the widened sides with one decimal, so boxes that agree to a tenth share it.
    for (const double v :
         {r.ensanchada.izquierda, r.ensanchada.arriba, r.ensanchada.derecha, r.ensanchada.abajo}) {
        if (!r.clave.empty())
            r.clave += ',';
        anadirNumero(r.clave, v);
    }
    return r;
}

std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                     std::optional<QPointF> dirFin, const QList<QRectF>& obstaculos)
{
    std::vector<CajaRodeo> cajas;
    cajas.reserve(static_cast<std::size_t>(obstaculos.size()));
    for (const QRectF& o : obstaculos)
        cajas.push_back(cajaRodeo(o));
    // The pointers refer to the local boxes and last only for the call; the memory keeps a copy of
    // their key text, not the pointers.
    std::vector<const CajaRodeo*> punteros;
    punteros.reserve(cajas.size());
    for (const CajaRodeo& c : cajas)
        punteros.push_back(&c);
    return rodear(p, q, dirInicio, dirFin, punteros);
}

std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                     std::optional<QPointF> dirFin,
                                     const std::vector<const CajaRodeo*>& obstaculos)
{
    using namespace RodeosInterno;
    const double areaIzquierda = std::min(p.x(), q.x()) - margenArea;
    const double areaDerecha = std::max(p.x(), q.x()) + margenArea;
    const double areaArriba = std::min(p.y(), q.y()) - margenArea;
    const double areaAbajo = std::max(p.y(), q.y()) + margenArea;
    std::vector<const CajaRodeo*> cercanas;
    std::vector<Caja> cajas;
    // Nearness is judged on the original box, but the search uses the widened one. Both lists grow
    // together because the same index is used for both further down.
    for (const CajaRodeo* o : obstaculos) {
        const Caja& c = o->caja;
        if (c.derecha > areaIzquierda && c.izquierda < areaDerecha && c.abajo > areaArriba &&
            c.arriba < areaAbajo) {
            cercanas.push_back(o);
            cajas.push_back(o->ensanchada);
        }
    }
    const QPointF a = salir(cajas, p, dirInicio);
    const QPointF b = salir(cajas, q, dirFin);
    std::vector<Caja> libres;
    std::vector<const CajaRodeo*> libresRodeo;
    // A box that still contains an exit point would block the start or the goal, so it is left out
    // of the search.
    for (std::size_t i = 0; i < cajas.size(); ++i) {
        if (!dentro(cajas[i], a.x(), a.y()) && !dentro(cajas[i], b.x(), b.y())) {
            libres.push_back(cajas[i]);
            libresRodeo.push_back(cercanas[i]);
        }
    }
    // With no box and no direction there is nothing to go round. With a direction the search goes
    // on even without boxes, since the exit points still have to be joined.
    if (libres.empty() && !dirInicio && !dirFin)
        return std::nullopt;

    std::string clave;
    clave.reserve(64 + 32 * libres.size());
    anadirNumero(clave, p.x());
    clave += '|';
    anadirNumero(clave, p.y());
    clave += '|';
    anadirNumero(clave, q.x());
    clave += '|';
    anadirNumero(clave, q.y());
    clave += '|';
    anadirDireccion(clave, dirInicio);
    clave += '|';
    anadirDireccion(clave, dirFin);
    // The boxes enter the key in the order received, so the same boxes in another order make a
    // separate entry.
    for (const CajaRodeo* c : libresRodeo) {
        clave += '|';
        clave += c->clave;
    }
    auto& m = memoria();
    if (const auto it = m.rodeos.find(clave); it != m.rodeos.end())
        return it->second;

    std::optional<QList<QPointF>> respuesta;
    const std::vector<double> columnas = ejes(a.x(), b.x(), libres, true);
    const std::vector<double> filas = ejes(a.y(), b.y(), libres, false);
    if (columnas.size() * filas.size() <= nodosMaximos) {
        if (const auto camino = caminoEnRejilla(columnas, filas, libres, a, b, dirInicio, dirFin)) {
            QList<QPointF> rodeo;
            if (dirInicio)
                rodeo.append(a);
            // The ends of the path are removed here and put back only where a direction moved
            // them; without one, a equals p and b equals q, which the caller already has.
            for (const QPointF& c : *camino) {
                const bool lejosDeA = std::hypot(c.x() - a.x(), c.y() - a.y()) > cerca;
                const bool lejosDeB = std::hypot(c.x() - b.x(), c.y() - b.y()) > cerca;
                if (lejosDeA && lejosDeB)
                    rodeo.append(c);
            }
            if (dirFin)
                rodeo.append(b);
            respuesta = std::move(rodeo);
        }
    }
    // The check comes before the insertion, so the memory reaches 601 entries and the next new key
    // empties it whole.
    if (m.rodeos.size() > entradasMaximas)
        m.rodeos.clear();
    m.rodeos.emplace(std::move(clave), respuesta);
    return respuesta;
}

std::optional<QList<QPointF>> caminoEnRejilla(const std::vector<double>& columnas,
                                              const std::vector<double>& filas,
                                              const std::vector<Caja>& cajas, QPointF inicio, QPointF fin,
                                              std::optional<QPointF> dirInicio, std::optional<QPointF> dirFin)
{
    using namespace RodeosInterno;
    ++memoria().busquedas;
    if (columnas.empty() || filas.empty())
        return std::nullopt;
    const std::size_t nc = columnas.size();
    const std::size_t nf = filas.size();
    const std::size_t ci = indice(columnas, inicio.x());
    const std::size_t fi = indice(filas, inicio.y());
    const std::size_t cm = indice(columnas, fin.x());
    const std::size_t fm = indice(filas, fin.y());
    // Números de dirección, -1 sin dirección.
    const int ds = dirInicio ? numeroDireccion(*dirInicio) : -1;
    // dirFin points away from the end, so the route must arrive the opposite way: an end facing
    // right (0) is entered moving left (2).
    const int de = dirFin ? (numeroDireccion(*dirFin) + 2) % 4 : -1;
    const double metaX = columnas[cm];
    const double metaY = filas[fm];
    // The distance along the axes never exceeds the remaining cost, because turns only add to it.
    // The early stop in the main loop relies on that.
    const auto h = [&](std::size_t c, std::size_t f) {
        return std::abs(columnas[c] - metaX) + std::abs(filas[f] - metaY);
    };

    // Ocupación de los nodos y de los puntos medios entre nodos vecinos, calculada de una vez: da lo
    // mismo que preguntar a cada caja en cada paso.
    std::vector<char> nodoOcupado, medioHorizontal, medioVertical;
    const std::vector<double> mediosColumnas = medios(columnas);
    const std::vector<double> mediosFilas = medios(filas);
    marcar(nodoOcupado, columnas, filas, cajas);
    marcar(medioHorizontal, mediosColumnas, filas, cajas);
    // Midpoints are needed because nodes on a box's edges are free: with lines at 40 and 70 around
    // a box, both nodes pass but 55 is inside.
    marcar(medioVertical, columnas, mediosFilas, cajas);

    // Each node has four states, one per direction of arrival, because the cost of the next step
    // depends on whether it turns.
    const std::size_t estados = nc * nf * 4;
    constexpr double infinito = std::numeric_limits<double>::infinity();
    std::vector<double> coste(estados, infinito);
    std::vector<int> previo(estados, -1);
    const auto estado = [&](std::size_t c, std::size_t f, int d) {
        // With 5 columns, column 2, row 1 and direction 3 give (5 + 2) * 4 + 3 = 31; the main loop
        // undoes it with 31 % 4 = 3, 31 / 4 = 7, 7 % 5 = 2 and 7 / 5 = 1.
        return static_cast<int>(((f * nc) + c) * 4 + static_cast<std::size_t>(d));
    };

    Monticulo monticulo;
    // Leaving against dirInicio is ruled out and leaving sideways pays a turn; without a direction
    // all four start free.
    for (int d = 0; d < 4; ++d) {
        if (ds >= 0 && d == (ds + 2) % 4)
            continue;
        const double c = (ds < 0 || d == ds) ? 0.0 : penalizacionCodo;
        const int s = estado(ci, fi, d);
        coste[static_cast<std::size_t>(s)] = c;
        monticulo.meter(s, c + h(ci, fi));
    }

    double mejor = infinito;
    int mejorEstado = -1;
    while (!monticulo.vacio()) {
        // Reaching the goal is not enough to stop, since a wrong arrival adds a turn that the
        // priority does not include: 300 becomes 370, and entries below 370 may still win.
        if (monticulo.prioridadMinima() >= mejor)
            break;
        // Read before sacar, which removes the entry together with its priority.
        const double prioridad = monticulo.prioridadMinima();
        const int s = monticulo.sacar();
        const std::size_t us = static_cast<std::size_t>(s);
        const int d = s % 4;
        const std::size_t nodo = us / 4;
        const std::size_t c = nodo % nc;
        const std::size_t f = nodo / nc;
        const double costeS = coste[us];
        // A cheaper route to a state adds a new entry and leaves the old one in the heap; the old
        // one shows a priority above the current cost and is skipped. The small tolerance absorbs
        // rounding.
        if (costeS + h(c, f) < prioridad - 0.000001)
            continue;
        if (c == cm && f == fm) {
            const double total = costeS + ((de >= 0 && d != de) ? penalizacionCodo : 0.0);
            if (total < mejor) {
                mejor = total;
                mejorEstado = s;
            }
            continue;
        }
        for (int e = 0; e < 4; ++e) {
            if (e == (d + 2) % 4)
                continue;
            std::size_t c2 = c;
            std::size_t f2 = f;
            bool libreMedio = true;
            switch (e) {
            case 0:
                if (c + 1 >= nc)
                    continue;
                c2 = c + 1;
                // Rows of horizontal midpoints have nc - 1 entries, and the one between columns c
                // and c + 1 has index c. Moving left therefore uses c2.
                libreMedio = !medioHorizontal[f * (nc - 1) + c];
                break;
            case 1:
                if (f + 1 >= nf)
                    continue;
                f2 = f + 1;
                libreMedio = !medioVertical[f * nc + c];
                break;
            case 2:
                if (c == 0)
                    continue;
                c2 = c - 1;
                libreMedio = !medioHorizontal[f * (nc - 1) + c2];
                break;
            default:
                if (f == 0)
                    continue;
                f2 = f - 1;
                libreMedio = !medioVertical[f2 * nc + c];
                break;
            }
            if (nodoOcupado[f2 * nc + c2] || !libreMedio)
                continue;
            // Only one coordinate changes, so one of the two distances is zero: a step of 100
            // costs 100 straight on and 170 with a turn.
            const double nuevo = costeS + std::abs(columnas[c2] - columnas[c]) +
                                 std::abs(filas[f2] - filas[f]) + (e == d ? 0.0 : penalizacionCodo);
            const int s2 = estado(c2, f2, e);
            // With equal cost the first route found stays, so the order of directions and of the
            // heap decides ties.
            if (nuevo < coste[static_cast<std::size_t>(s2)]) {
                coste[static_cast<std::size_t>(s2)] = nuevo;
                previo[static_cast<std::size_t>(s2)] = s;
                monticulo.meter(s2, nuevo + h(c2, f2));
            }
        }
    }
    if (mejorEstado < 0)
        return std::nullopt;

    QList<QPointF> atras;
    // Follows the predecessors back to a start state, whose predecessor is -1, so the nodes come
    // out from goal to start.
    for (int s = mejorEstado; s >= 0; s = previo[static_cast<std::size_t>(s)]) {
        const std::size_t nodo = static_cast<std::size_t>(s) / 4;
        atras.append(QPointF(columnas[nodo % nc], filas[nodo / nc]));
    }
    QList<QPointF> camino;
    camino.reserve(atras.size() + 2);
    // The exact ends are added because merged grid lines may lie up to 0.5 away from them.
    camino.append(inicio);
    for (auto it = atras.crbegin(); it != atras.crend(); ++it)
        camino.append(*it);
    camino.append(fin);
    return sinRepetidos(camino);
}

std::size_t entradasCacheRodeos()
{
    return RodeosInterno::memoria().rodeos.size();
}

void vaciarCacheRodeos()
{
    // The search counter is left as it is; only the stored answers go.
    RodeosInterno::memoria().rodeos.clear();
}

std::uint64_t busquedasEnRejilla()
{
    // Advances with every call to caminoEnRejilla, even one that finds nothing, but not when
    // rodear answers from memory.
    return RodeosInterno::memoria().busquedas;
}
