/*
 * Works out, for a whole screen, where each pipe's ends sit, the path it takes, where it jumps
 * over lower pipes and the frame that encloses it. An `Ajuste` indexes the elements and obstacle
 * boxes, then `resolver` fixes the two ends through `fijar`, which may resolve another pipe first
 * when an end hangs on it, and draws the path with `trazarCon`. Only after that pass does
 * `ajustar` look for crossings, from the bottom pipe up, and copy the elements whose result
 * differs. Routes and crossings are remembered between calls under version numbers, in static data
 * without locks. The free functions at the end offer the same steps for a single pipe or pair of
 * routes.
 */
#include "AjustarTuberias.h"

#include "BocasElemento.h"
#include "PrimitivasRuta.h"
#include "Rodeos.h"

#include "Diagrama/Documento/AjusteTuberias.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace AjustarTuberiasInterno {

// Elements whose left edge is at or beyond this x do not count as obstacles.
constexpr double xMaximoObstaculo = 3840.0;
// The limit itself is already out: an element of 960 x 540 covers exactly 518400 and is not
// avoided.
constexpr double areaMaximaObstaculo = 518400.0; // un cuarto de 1920 x 1080

// Compares coordinates exactly, whereas QPointF's own == tolerates small differences: here the
// slightest move must count as a new route.
bool mismosPuntos(const QList<QPointF>& a, const QList<QPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].x() != b[i].x() || a[i].y() != b[i].y())
            return false;
    return true;
}

// The bends to insert between p and q, without p or q themselves; none if they are within half a
// unit of sharing an x or a y. With no anchors, from (0, 0) to (100, 40) the horizontal distance
// wins, so the path turns at the middle x: (50, 0) and (50, 40).
QList<QPointF> codosCon(qsizetype numeroPuntos, const std::optional<AnclajeTuberia>& inicio,
                        const std::optional<AnclajeTuberia>& fin, qsizetype k, QPointF p, QPointF q)
{
    if (std::abs(p.x() - q.x()) < 0.5 || std::abs(p.y() - q.y()) < 0.5)
        return {};
    const bool primero = k == 0;
    const bool ultimo = k == numeroPuntos - 2;
    // The start anchor rules the first segment and the end anchor the last, but a pipe with a
    // single segment heeds only its start anchor here. Distance decides only when both ends are
    // loose, and a tie goes to horizontal. From (0, 0) to (40, 100) it is vertical, with bends at
    // (0, 50) and (40, 50).
    const bool vertical = (primero && inicio && inicio->vertical()) ||
                          (ultimo && !primero && fin && fin->vertical()) ||
                          (!inicio && !fin && std::abs(q.y() - p.y()) > std::abs(q.x() - p.x()));
    if (vertical) {
        const double m = (p.y() + q.y()) / 2;
        return {QPointF(p.x(), m), QPointF(q.x(), m)};
    }
    const double m = (p.x() + q.x()) / 2;
    return {QPointF(m, p.y()), QPointF(m, q.y())};
}

// Builds the full path and, in `indices`, the position in it of each original point, so that a
// stretch of path can be traced back to its segment. Two points joined through two bends give a
// path of four points and indices 0 and 3.
RutaTrazada trazarCon(const QList<QPointF>& puntos, const std::optional<AnclajeTuberia>& inicio,
                      const std::optional<AnclajeTuberia>& fin, bool ortogonal, bool esquivar,
                      const std::vector<const CajaRodeo*>* obstaculos,
                      const ConjuntoRodeo* conjunto = nullptr)
{
    RutaTrazada r;
    // With no segment to trace, the points are the path and each one's index is its own.
    if (puntos.size() < 2) {
        r.ruta = puntos;
        for (qsizetype i = 0; i < puntos.size(); ++i)
            r.indices.append(static_cast<int>(i));
        return r;
    }
    // Each segment adds its end and usually two bends at most; a longer detour just makes the list
    // grow.
    r.ruta.reserve(puntos.size() * 3);
    r.indices.reserve(puntos.size());
    r.ruta.append(puntos.first());
    r.indices.append(0);
    const qsizetype ultimo = puntos.size() - 2;
    for (qsizetype k = 0; k + 1 < puntos.size(); ++k) {
        const QPointF p = puntos[k];
        const QPointF q = puntos[k + 1];
        if (ortogonal) {
            // Exit directions bind only the outer ends of the pipe; at intermediate points the
            // detour is free to arrive and leave on either axis.
            const std::optional<QPointF> dirInicio =
                k == 0 && inicio ? enEje(inicio->direccionSalida()) : std::nullopt;
            const std::optional<QPointF> dirFin =
                k == ultimo && fin ? enEje(fin->direccionSalida()) : std::nullopt;
            std::optional<QList<QPointF>> rodeo;
            // The numbered set takes precedence over the plain list. With neither, a pipe that
            // should avoid obstacles gets simple bends.
            if (esquivar && conjunto)
                rodeo = rodear(p, q, dirInicio, dirFin, *conjunto);
            else if (esquivar && obstaculos)
                rodeo = rodear(p, q, dirInicio, dirFin, *obstaculos);
            // When no detour is found the path falls back to the two bends, even if they run over
            // an obstacle. A detour that exists but is empty is a valid answer: a straight
            // segment.
            r.ruta.append(rodeo ? *rodeo : codosCon(puntos.size(), inicio, fin, k, p, q));
        }
        // Taken before appending q, when the size of the path is exactly the position q will have.
        r.indices.append(static_cast<int>(r.ruta.size()));
        r.ruta.append(q);
    }
    return r;
}

// Margin between the path and the edge of the frame, so that thickness, arrowhead, jumps and label
// fit inside. With thickness 10 it is 5 + 8 = 13, and 24.5 with crossings; an arrow needs 18 + 8 =
// 26. A label of size 20 adds 28.
double holguraCon(const ElementoTuberia& t, bool conCruces)
{
    const double g = t.grosor();
    double h = t.esFlecha() ? std::max(g / 2, std::max(3.6 * g, 12.0) / 2) : g / 2;
    h += 8;
    if (conCruces)
        h += g * 0.75 + 4;
    if (conEtiqueta(t))
        h += t.tamanoEtiqueta() * 1.4;
    return h;
}

// Caja de un tramo de ruta.
struct CajaTramo
{
    double x0, y0, x1, y1;
};

std::vector<CajaTramo> cajasDeTramos(const QList<QPointF>& ruta)
{
    std::vector<CajaTramo> r;
    // An empty route would give -1, which turns into a huge size once unsigned; hence the floor at
    // 0.
    r.reserve(static_cast<std::size_t>(std::max<qsizetype>(ruta.size() - 1, 0)));
    for (qsizetype j = 1; j < ruta.size(); ++j) {
        const QPointF& p = ruta[j - 1];
        const QPointF& q = ruta[j];
        r.push_back(
            {std::min(p.x(), q.x()), std::min(p.y(), q.y()), std::max(p.x(), q.x()), std::max(p.y(), q.y())});
    }
    return r;
}

// Añade a `r` los cruces de la ruta a con la b, con las cajas de sus tramos ya hechas. Dos tramos que
// se cruzan por dentro (lejos del 2 % de sus extremos) tienen cajas que se solapan: la comparación de
// cajas descarta casi todos los pares sin cambiar la respuesta.
void anadirCruces(QList<QPointF>& r, const QList<QPointF>& a, const std::vector<CajaTramo>& cajasA,
                  const QList<QPointF>& b, const std::vector<CajaTramo>& cajasB)
{
    // Cross product of two vectors: zero when they are parallel.
    const auto cruz = [](QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); };
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QPointF p1 = a[i - 1];
        const QPointF r1 = a[i] - p1;
        const CajaTramo& ca = cajasA[static_cast<std::size_t>(i - 1)];
        for (qsizetype j = 1; j < b.size(); ++j) {
            const CajaTramo& cb = cajasB[static_cast<std::size_t>(j - 1)];
            if (cb.x0 > ca.x1 || cb.x1 < ca.x0 || cb.y0 > ca.y1 || cb.y1 < ca.y0)
                continue;
            const QPointF p3 = b[j - 1];
            const QPointF s = b[j] - p3;
            // Solves p1 + r1·t = p3 + s·u. For (0, 0)-(100, 0) against (30, -50)-(30, 50), d is
            // 10000, t is 3000 / 10000 = 0.3 and u is 5000 / 10000 = 0.5, so they cross at (30,
            // 0). Parallel segments, overlapping ones included, give no crossing and would divide
            // by almost zero.
            const double d = cruz(r1, s);
            if (std::abs(d) < 1e-9)
                continue;
            const double t = cruz(p3 - p1, s) / d;
            const double u = cruz(p3 - p1, r1) / d;
            // The margin leaves out contacts at bends and ends, such as a pipe that finishes on
            // another. On a segment 100 long, the first and last 2 units do not count.
            if (t > 0.02 && t < 0.98 && u > 0.02 && u < 0.98)
                r.append(p1 + r1 * t);
        }
    }
}

// Una tubería resuelta en esta llamada: sus puntos y anclajes ya fijados y su ruta.
struct Resuelta
{
    // Points into the screen being adjusted, so it must not outlive it.
    const ElementoTuberia* original = nullptr;
    QList<QPointF> puntos;
    std::optional<AnclajeTuberia> inicio;
    std::optional<AnclajeTuberia> fin;
    // Kept with its repeated points, because `indices` counts positions in this path and not in
    // `limpia`.
    RutaTrazada trazado;
    QList<QPointF> limpia;
    // Caja de la ruta limpia y si todos sus tramos son horizontales o verticales exactos.
    QRectF caja;
    // Stays false for an empty route, which `medir` leaves untouched.
    bool deEjes = false;
    std::vector<CajaTramo> tramos; // cajas de los tramos de la ruta limpia
    // Número de la ruta limpia: el mismo para la misma tubería mientras su ruta no cambie.
    std::uint64_t version = 0;
    // Resúmenes del id y de los elementos de sus anclajes, para comparar ids solo si coinciden.
    std::size_t resumenId = 0, resumenInicio = 0, resumenFin = 0;
};

// Los cruces de una tubería (con la ruta `version`) con cada una de las de debajo, de la última vez que
// se buscaron: en orden, el número de ruta de cada una y dónde acaban sus cruces en `cruces`.
struct CrucesGuardados
{
    // 0 means never searched, since the numbers handed out by `versionDe` start at 1.
    std::uint64_t version = 0;
    // Runs parallel to `fines`: the crossings with entry j go from `fines[j - 1]` (0 for the
    // first) up to, but not including, `fines[j]`.
    std::vector<std::uint64_t> otras;
    std::vector<qsizetype> fines;
    QList<QPointF> cruces;
};

// Lo que se recuerda entre llamadas (solo hilo de la interfaz): la ruta limpia de cada tubería con su
// número, y sus cruces. Un cruce depende solo de las dos rutas, así que con los mismos números es el
// mismo. Los ids de otras pantallas también caben; pasado el tope se empieza de nuevo.
struct MemoriaCruces
{
    QHash<QString, std::pair<QList<QPointF>, std::uint64_t>> rutas;
    QHash<QString, CrucesGuardados> cruces;
    std::uint64_t ultimaVersion = 0;
};

constexpr qsizetype tuberiasRecordadas = 4096;

MemoriaCruces& memoriaCruces()
{
    static MemoriaCruces m;
    return m;
}

// Gives back the known number if the route is identical and a fresh one otherwise. This is what
// lets `ajustar` compare two routes by comparing two integers.
std::uint64_t versionDe(const QString& id, const QList<QPointF>& limpia)
{
    MemoriaCruces& m = memoriaCruces();
    auto it = m.rutas.find(id);
    if (it != m.rutas.end() && mismosPuntos(it->first, limpia))
        return it->second;
    if (it == m.rutas.end()) {
        // Only a new id can trigger the clearing. The counter is not reset, so numbers already
        // held by pipes resolved earlier in this call cannot be given to a different route. `it`
        // is renewed by the insertion, as clearing invalidates it.
        if (m.rutas.size() >= tuberiasRecordadas) {
            m.rutas.clear();
            m.cruces.clear();
        }
        it = m.rutas.insert(id, {});
    }
    *it = {limpia, ++m.ultimaVersion};
    return it->second;
}

// Dos rutas de tramos horizontales y verticales solo se cruzan dentro de sus dos cajas (el cruce cae
// en el interior de los dos tramos): con las cajas separadas no hace falta mirar tramo a tramo.
bool puedenCruzarse(const Resuelta& a, const Resuelta& b)
{
    // A slanted stretch in either route rules out the shortcut, and the pair is examined segment
    // by segment.
    if (!a.deEjes || !b.deEjes)
        return true;
    return a.caja.left() <= b.caja.right() && b.caja.left() <= a.caja.right() &&
           a.caja.top() <= b.caja.bottom() && b.caja.top() <= a.caja.bottom();
}

// Needs `limpia` already filled in; leaves there the box, the axis flag and the segment boxes that
// the crossing search reads.
void medir(Resuelta& r)
{
    if (r.limpia.isEmpty())
        return;
    double izquierda = r.limpia.first().x(), derecha = izquierda;
    double arriba = r.limpia.first().y(), abajo = arriba;
    r.deEjes = true;
    for (qsizetype i = 0; i < r.limpia.size(); ++i) {
        const QPointF& p = r.limpia[i];
        izquierda = std::min(izquierda, p.x());
        derecha = std::max(derecha, p.x());
        arriba = std::min(arriba, p.y());
        abajo = std::max(abajo, p.y());
        // The comparison is exact: a segment that `codosCon` left without bends because it was 0.3
        // off is slanted here.
        if (i > 0 && p.x() != r.limpia[i - 1].x() && p.y() != r.limpia[i - 1].y())
            r.deEjes = false;
    }
    r.caja = QRectF(QPointF(izquierda, arriba), QPointF(derecha, abajo));
    r.tramos = cajasDeTramos(r.limpia);
}

// Serves for one adjustment of one screen: the constructor prepares indexes and obstacles, and
// `ajustar` resolves and compares. It keeps a reference to the screen, which must stay alive
// meanwhile.
class Ajuste
{
public:
    explicit Ajuste(const PantallaDiagrama& pantalla);

    PantallaDiagrama ajustar();

private:
    const Resuelta& resolver(const ElementoTuberia& t, qsizetype indice, const QSet<QString>& enCurso);
    std::optional<AnclajeTuberia> fijar(const ElementoTuberia& t,
                                        const std::optional<AnclajeTuberia>& anclaje, bool esInicio,
                                        QList<QPointF>& puntos, const QSet<QString>& enCurso);

    const PantallaDiagrama& _pantalla;
    QHash<QString, const ElementoDiagrama*> _elementos;
    // The number is the pipe's place in the screen's list, that is, its drawing order.
    QHash<QString, std::pair<const ElementoTuberia*, qsizetype>> _tuberias;
    // Entry i here and entry i of `_cajas` are the same obstacle.
    QList<Obstaculo> _obstaculos;
    std::vector<CajaRodeo> _cajas;
    BordesRodeo _bordes;
    // Pointers into `_cajas`, which must not grow or be reallocated once they are taken.
    std::vector<const CajaRodeo*> _todas;
    std::optional<ConjuntoRodeo> _conjunto; // las mismas, numeradas
    bool _formasOImagenes = false;
    // Held by shared pointer so that the references returned by `resolver` survive the insertions
    // made by nested calls.
    QHash<QString, std::shared_ptr<const Resuelta>> _resueltas;
};

Ajuste::Ajuste(const PantallaDiagrama& pantalla) : _pantalla(pantalla)
{
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    bool rodeos = false;
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        const ElementoDiagrama& e = *elementos[i];
        if (e.clase() == TipoElemento::tuberia) {
            const auto& t = static_cast<const ElementoTuberia&>(e);
            _tuberias.insert(e.id(), {&t, i});
            // One pipe that both avoids obstacles and runs at right angles is enough to prepare
            // the boxes; otherwise that work is skipped.
            rodeos = rodeos || (t.esquivar() && t.ortogonal());
        } else {
            _elementos.insert(e.id(), &e);
        }
    }
    if (rodeos) {
        _obstaculos = obstaculos(pantalla);
        // Las cajas de la llamada anterior (solo hilo de la interfaz): en un arrastre casi todas siguen
        // igual y conservan el texto de su clave sin escribirlo otra vez.
        static std::vector<CajaRodeo> anteriores;
        _cajas.reserve(static_cast<std::size_t>(_obstaculos.size()));
        for (qsizetype i = 0; i < _obstaculos.size(); ++i) {
            const QRectF& c = _obstaculos[i].caja;
            const auto k = static_cast<std::size_t>(i);
            // Reuse goes by position and exact edges: adding or removing an obstacle in the middle
            // shifts the later ones, which are then usually built again.
            if (k < anteriores.size() && anteriores[k].caja.izquierda == c.left() &&
                anteriores[k].caja.arriba == c.top() && anteriores[k].caja.derecha == c.right() &&
                anteriores[k].caja.abajo == c.bottom())
                _cajas.push_back(anteriores[k]);
            else
                _cajas.push_back(cajaRodeo(c));
        }
        anteriores = _cajas;
        ordenarBordes(_cajas, _bordes);
        _todas.reserve(_cajas.size());
        for (std::size_t i = 0; i < _cajas.size(); ++i) {
            _todas.push_back(&_cajas[i]);
            const TipoElemento clase = _obstaculos[static_cast<qsizetype>(i)].elemento->clase();
            _formasOImagenes =
                _formasOImagenes || clase == TipoElemento::forma || clase == TipoElemento::imagen;
        }
        // The numbered set is worth building only if every pipe sees the same obstacles. With
        // shapes or images, what gets in the way depends on each pipe's drawing order.
        if (!_formasOImagenes)
            _conjunto.emplace(_todas);
    }
}

// Moves the first or last point to where its anchor says and returns the anchor brought up to
// date. Returning nothing leaves that end loose, with its point where it was.
std::optional<AnclajeTuberia> Ajuste::fijar(const ElementoTuberia& t,
                                            const std::optional<AnclajeTuberia>& anclaje, bool esInicio,
                                            QList<QPointF>& puntos, const QSet<QString>& enCurso)
{
    if (!anclaje || puntos.isEmpty())
        return std::nullopt;
    QPointF& punto = esInicio ? puntos.first() : puntos.last();
    if (!anclaje->aLo()) {
        // This index holds no pipes, so an anchor without `aLo` that names a pipe, or an element
        // no longer there, comes loose.
        const ElementoDiagrama* e = _elementos.value(anclaje->elemento());
        if (!e)
            return std::nullopt;
        const Marco& marco = e->marco();
        const QRectF rect = marco.rect();
        if (const auto puerto = anclaje->puerto()) {
            const QList<Boca> bocas = bocasDe(*e);
            // A port number the element does not have falls through to the proportional position
            // below.
            if (*puerto >= 0 && *puerto < bocas.size()) {
                punto = bocas[*puerto].punto;
                return enBoca(e->id(), rect, *puerto, bocas[*puerto]);
            }
        }
        // The position is taken on the unrotated rectangle and turned afterwards, so the end
        // follows the element as it rotates.
        punto = girar(anclaje->en(rect), marco);
        std::optional<QPointF> direccion;
        // The exit side has to turn as well. Being a direction and not a place, it is turned about
        // (0, 0).
        if (marco.rotacion() != 0)
            if (const auto lado = anclaje->direccionLado())
                direccion = girar(*lado, marco, false, QPointF(0, 0));
        // The anchor stands as it is only if there is no turned direction to store and none stored
        // before. Otherwise it is rebuilt, so that an old direction does not linger once the
        // rotation returns to 0.
        if (!direccion && !anclaje->salida())
            return anclaje;
        return AnclajeTuberia(anclaje->elemento(), anclaje->fx(), anclaje->fy(), std::nullopt, std::nullopt,
                              direccion);
    }
    const auto otra = _tuberias.constFind(anclaje->elemento());
    // Cuts cycles. If A hangs on B and B on A, resolving A first reaches B with A in `enCurso`:
    // B's end comes loose, B is resolved and A can then hang on it. The one earlier in the list
    // keeps its anchor.
    if (otra == _tuberias.constEnd() || anclaje->elemento() == t.id() ||
        enCurso.contains(anclaje->elemento()))
        return std::nullopt;
    QSet<QString> cadena = enCurso;
    cadena.insert(t.id());
    const Resuelta& objetivo = resolver(*otra->first, otra->second, cadena);
    if (objetivo.limpia.size() < 2)
        return std::nullopt;
    const auto [enRuta, direccion] = puntoEnRuta(objetivo.limpia, *anclaje->aLo());
    punto = enRuta;
    // The neighbouring point tells which side of the other pipe this one comes from. In a pipe of
    // two points it is the opposite end, so the order in which `resolver` fixes the ends matters.
    const QPointF vecino = puntos.size() < 2 ? punto : (esInicio ? puntos[1] : puntos[puntos.size() - 2]);
    double fx = 0.5;
    double fy = 0.5;
    // The exit is perpendicular to the stretch it hangs on. On a horizontal stretch at y 100, with
    // the neighbour at y 300, fy is 1; with the neighbour at y 50 it is 0. A perfect diagonal
    // counts as horizontal.
    if (std::abs(direccion.x()) >= std::abs(direccion.y()))
        fy = vecino.y() >= punto.y() ? 1 : 0;
    else
        fx = vecino.x() >= punto.x() ? 1 : 0;
    return AnclajeTuberia(anclaje->elemento(), fx, fy, anclaje->aLo());
}

// Resolves each id once and answers from `_resueltas` afterwards, whether the request comes from
// `ajustar` or from a pipe hanging on this one. `enCurso` holds the pipes waiting for this result.
const Resuelta& Ajuste::resolver(const ElementoTuberia& t, qsizetype indice, const QSet<QString>& enCurso)
{
    if (const auto hecha = _resueltas.constFind(t.id()); hecha != _resueltas.constEnd())
        return **hecha;
    auto r = std::make_shared<Resuelta>();
    r->original = &t;
    r->puntos = t.puntos();
    // If only the start hangs on a pipe, the end goes first: `fijar` then picks the side using the
    // end's new place and not the stored one.
    const bool finPrimero = t.inicio() && t.inicio()->aLo() && !(t.fin() && t.fin()->aLo());
    if (finPrimero) {
        r->fin = fijar(t, t.fin(), false, r->puntos, enCurso);
        r->inicio = fijar(t, t.inicio(), true, r->puntos, enCurso);
    } else {
        r->inicio = fijar(t, t.inicio(), true, r->puntos, enCurso);
        r->fin = fijar(t, t.fin(), false, r->puntos, enCurso);
    }
    const bool rodea = t.esquivar() && t.ortogonal();
    // Sin formas ni imágenes en la pantalla todas las cajas estorban a todas las tuberías.
    const std::vector<const CajaRodeo*>* estorban = rodea ? &_todas : nullptr;
    std::vector<const CajaRodeo*> propios;
    if (rodea && _formasOImagenes) {
        propios.reserve(_cajas.size());
        for (qsizetype i = 0; i < _obstaculos.size(); ++i) {
            const Obstaculo& o = _obstaculos[i];
            const TipoElemento clase = o.elemento->clase();
            // Formas e imágenes de debajo se dibujan bajo la tubería: no la estorban.
            if (o.indice < indice && (clase == TipoElemento::forma || clase == TipoElemento::imagen))
                continue;
            propios.push_back(&_cajas[static_cast<std::size_t>(i)]);
        }
        estorban = &propios;
    }
    // The numbered set matches `_todas` only, so it is passed just when this pipe has no list of
    // its own.
    r->trazado = trazarCon(r->puntos, r->inicio, r->fin, t.ortogonal(), t.esquivar(), estorban,
                           estorban == &_todas && _conjunto ? &*_conjunto : nullptr);
    // From here the order counts: `medir` and `versionDe` both work on the clean route.
    r->limpia = sinRepetidos(r->trazado.ruta);
    medir(*r);
    r->version = versionDe(t.id(), r->limpia);
    r->resumenId = qHash(t.id());
    r->resumenInicio = r->inicio ? qHash(r->inicio->elemento()) : 0;
    r->resumenFin = r->fin ? qHash(r->fin->elemento()) : 0;
    _resueltas.insert(t.id(), r);
    return *r;
}

PantallaDiagrama Ajuste::ajustar()
{
    const QList<PunteroElemento>& elementos = _pantalla.elementos();
    // First pass, complete before any crossing is searched.
    for (qsizetype i = 0; i < elementos.size(); ++i)
        if (elementos[i]->clase() == TipoElemento::tuberia)
            resolver(static_cast<const ElementoTuberia&>(*elementos[i]), i, {});

    QList<PunteroElemento> nuevos;
    // Lower pipes in drawing order. Each one is added after its own search, so a crossing belongs
    // only to the pipe on top.
    std::vector<const Resuelta*> debajo;
    // ¿Nombra `a` en sus anclajes a la tubería `b`?
    const auto nombra = [](const Resuelta& a, const Resuelta& b) {
        const QString& id = b.original->id();
        return (a.inicio && a.resumenInicio == b.resumenId && a.inicio->elemento() == id) ||
               (a.fin && a.resumenFin == b.resumenId && a.fin->elemento() == id);
    };
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        if (elementos[i]->clase() != TipoElemento::tuberia)
            continue;
        const auto& actual = static_cast<const ElementoTuberia&>(*elementos[i]);
        const Resuelta& r = *_resueltas.value(actual.id());
        const ElementoTuberia& base = *r.original;
        QList<QPointF> cruces;
        // Pipes without jumps and arrows keep an empty list, though they still enter `debajo`;
        // arrows are skipped there later.
        if (base.saltos() && !base.esFlecha()) {
            // Con la misma ruta que la última vez, los cruces con cada tubería de debajo que tampoco
            // cambió (en el mismo puesto de la lista) son los guardados.
            // Se reescriben en su sitio: el puesto j se lee antes de escribirlo.
            CrucesGuardados& guardados = memoriaCruces().cruces[base.id()];
            // Has to be read before the new number overwrites the old one in the next line.
            const bool misma = guardados.version == r.version;
            guardados.version = r.version;
            const std::size_t antes = guardados.otras.size();
            std::size_t j = 0;
            qsizetype finAnterior = 0; // el fin viejo del puesto j - 1
            for (const Resuelta* otra : debajo) {
                if (otra->original->esFlecha())
                    continue;
                if (!puedenCruzarse(r, *otra) || nombra(r, *otra) || nombra(*otra, r))
                    continue;
                // With old ends 2, 3, 5, place 1 copies only crossing 2. The old end is carried in
                // `finAnterior` because place 0 may already hold a different, new one.
                const qsizetype desde = finAnterior;
                if (j < antes) {
                    finAnterior = guardados.fines[j];
                    if (misma && guardados.otras[j] == otra->version) {
                        for (qsizetype k = desde; k < finAnterior; ++k)
                            cruces.append(guardados.cruces[k]);
                    } else {
                        anadirCruces(cruces, r.limpia, r.tramos, otra->limpia, otra->tramos);
                    }
                    guardados.otras[j] = otra->version;
                    guardados.fines[j] = cruces.size();
                } else {
                    anadirCruces(cruces, r.limpia, r.tramos, otra->limpia, otra->tramos);
                    guardados.otras.push_back(otra->version);
                    guardados.fines.push_back(cruces.size());
                }
                ++j;
            }
            // Drops the places left over when fewer pipes are compared than last time. The old
            // crossings are replaced only now, since the loop was still copying from them.
            guardados.otras.resize(j);
            guardados.fines.resize(j);
            guardados.cruces = cruces;
        }
        debajo.push_back(&r);

        Marco marco = actual.marco();
        if (!r.limpia.isEmpty()) {
            double izquierda = r.limpia.first().x(), derecha = izquierda;
            double arriba = r.limpia.first().y(), abajo = arriba;
            for (const QPointF& p : r.limpia) {
                izquierda = std::min(izquierda, p.x());
                derecha = std::max(derecha, p.x());
                arriba = std::min(arriba, p.y());
                abajo = std::max(abajo, p.y());
            }
            // The margin depends on whether there are crossings, so the frame can only be computed
            // after the search. A route from (100, 100) to (300, 200) with margin 13 gives a frame
            // at (87, 87) of 226 x 126. An empty route keeps its old frame.
            const double h = holguraCon(base, !cruces.isEmpty());
            marco =
                Marco(izquierda - h, arriba - h, derecha - izquierda + 2 * h, abajo - arriba + 2 * h, 0.0);
        }
        const Marco& viejo = actual.marco();
        // A pipe with no stored route or indices is never equal, so it gets them on its first
        // adjustment.
        const bool igual =
            marco.x() == viejo.x() && marco.y() == viejo.y() && marco.ancho() == viejo.ancho() &&
            marco.alto() == viejo.alto() && mismosPuntos(r.puntos, actual.puntos()) &&
            r.inicio == actual.inicio() && r.fin == actual.fin() && actual.rutaBruta() &&
            mismosPuntos(r.trazado.ruta, *actual.rutaBruta()) && actual.indicesRuta() &&
            r.trazado.indices == *actual.indicesRuta() && mismosPuntos(cruces, actual.cruces());
        if (igual)
            continue;
        // The list is copied at the first difference only; while it is empty, nothing has changed.
        if (nuevos.isEmpty())
            nuevos = elementos;
        ElementoTuberia::Cambios c{.comunes = {.marco = marco}, .puntos = r.puntos};
        c.inicio = r.inicio;
        c.fin = r.fin;
        // A loosened end is flagged explicitly, alongside the empty anchor.
        c.quitarInicio = !r.inicio;
        c.quitarFin = !r.fin;
        c.rutaBruta = r.trazado.ruta;
        c.indicesRuta = r.trazado.indices;
        c.cruces = std::move(cruces);
        nuevos[i] = base.copyWith(c);
    }
    if (nuevos.isEmpty())
        return _pantalla;
    return _pantalla.copyWith({.elementos = std::move(nuevos)});
}

// El lector del documento ajusta cada pantalla leída con esta función.
[[maybe_unused]] const bool registrado = (fijarAjusteTuberias(&ajustarTuberias), true);

} // namespace AjustarTuberiasInterno

// A screen with no pipes comes back as it is, without building the indexes.
PantallaDiagrama ajustarTuberias(const PantallaDiagrama& pantalla)
{
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    const bool hayTuberias = std::any_of(elementos.begin(), elementos.end(), [](const PunteroElemento& e) {
        return e->clase() == TipoElemento::tuberia;
    });
    if (!hayTuberias)
        return pantalla;
    return AjustarTuberiasInterno::Ajuste(pantalla).ajustar();
}

// Prefers the stored path, which already includes the detours; without one, it traces from the
// pipe's own points and anchors.
QList<QPointF> rutaTuberia(const ElementoTuberia& tuberia)
{
    if (tuberia.rutaBruta())
        return sinRepetidos(*tuberia.rutaBruta());
    return sinRepetidos(trazar(tuberia).ruta);
}

// Uses the points and anchors as stored, without moving them to their elements. With no obstacle
// list, not even a pipe that avoids obstacles gets detours.
RutaTrazada trazar(const ElementoTuberia& t, const std::optional<QList<QRectF>>& obstaculos)
{
    if (!obstaculos)
        return AjustarTuberiasInterno::trazarCon(t.puntos(), t.inicio(), t.fin(), t.ortogonal(), t.esquivar(),
                                                 nullptr);
    std::vector<CajaRodeo> cajas;
    for (const QRectF& o : *obstaculos)
        cajas.push_back(cajaRodeo(o));
    // Pointers are gathered in a second loop because adding to `cajas` may relocate the boxes.
    std::vector<const CajaRodeo*> punteros;
    for (const CajaRodeo& c : cajas)
        punteros.push_back(&c);
    return AjustarTuberiasInterno::trazarCon(t.puntos(), t.inicio(), t.fin(), t.ortogonal(), t.esquivar(),
                                             &punteros);
}

// `k` must be the segment's number within the pipe's own points: it decides which anchor applies.
QList<QPointF> codos(const ElementoTuberia& t, qsizetype k, QPointF p, QPointF q)
{
    return AjustarTuberiasInterno::codosCon(t.puntos().size(), t.inicio(), t.fin(), k, p, q);
}

// The points are computed on `a` and come out by segments of `a`, then of `b`, not sorted by
// distance within a segment. Nothing is remembered.
QList<QPointF> crucesEntre(const QList<QPointF>& a, const QList<QPointF>& b)
{
    using namespace AjustarTuberiasInterno;
    QList<QPointF> r;
    anadirCruces(r, a, cajasDeTramos(a), b, cajasDeTramos(b));
    return r;
}

// What pipes must go around, each with its place in the screen's list, which `resolver` compares
// with the pipe's own.
QList<Obstaculo> obstaculos(const PantallaDiagrama& pantalla)
{
    using namespace AjustarTuberiasInterno;
    QList<Obstaculo> r;
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        const ElementoDiagrama& e = *elementos[i];
        const TipoElemento clase = e.clase();
        if (clase == TipoElemento::tuberia || clase == TipoElemento::desconocido ||
            clase == TipoElemento::contenedor)
            continue;
        const Marco& m = e.marco();
        if (m.x() >= xMaximoObstaculo || m.ancho() * m.alto() >= areaMaximaObstaculo)
            continue;
        // The box fits the icon's drawing when there is one and the whole frame otherwise, so
        // pipes can pass closer to what is visible.
        r.append({i, elementos[i], cajaGirada(dibujoDeIcono(e).value_or(m.rect()), m)});
    }
    return r;
}

// Smallest upright box around the turned rectangle: one of 100 x 40 turned 90 degrees takes up 40
// x 100. Without rotation it returns the same rectangle, free of rounding.
QRectF cajaGirada(const QRectF& rect, const Marco& marco)
{
    if (marco.rotacion() == 0)
        return rect;
    const QPointF esquinas[] = {girar(rect.topLeft(), marco), girar(rect.topRight(), marco),
                                girar(rect.bottomRight(), marco), girar(rect.bottomLeft(), marco)};
    double x0 = esquinas[0].x(), x1 = x0, y0 = esquinas[0].y(), y1 = y0;
    for (const QPointF& p : esquinas) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Goes by the crossings stored in the pipe, so it matches the margin of its frame once adjusted.
double holgura(const ElementoTuberia& tuberia)
{
    return AjustarTuberiasInterno::holguraCon(tuberia, !tuberia.cruces().isEmpty());
}

// A label made only of spaces counts as none and reserves no margin.
bool conEtiqueta(const ElementoTuberia& tuberia)
{
    return !tuberia.etiqueta().trimmed().isEmpty();
}
