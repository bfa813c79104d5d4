/*
 * Spatial index of a screen's elements, so that editing gestures need not walk the whole list.
 * Elements are noted in square cells by the area they cover, and in vertical and horizontal bands
 * by their edge and centre lines; a separate table tells who fills each container slot. A change
 * of screen merely swaps the element list and marks what differs, and each query first brings up
 * to date the part it needs. Queries are const yet rewrite this shared state, stamps included, so
 * two threads cannot query the same object at once.
 */
#include "Diagrama/Edicion/RejillaEdicion.h"

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/BocasElemento.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace RejillaEdicionInterno {

// Caja que crece para abrazar puntos; vacía mientras x0 > x1.
struct Abrazo
{
    // Starting with x1 below x0 marks it as empty without a separate flag.
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool vacia() const { return x0 > x1; }
    void con(double ax, double ay, double bx, double by)
    {
        // A single NaN or infinite coordinate drops the whole pair, so it cannot spoil what was
        // already embraced.
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
            return;
        // The two corners may come in any order, as happens with a pipe segment drawn from right
        // to left.
        if (ax > bx)
            std::swap(ax, bx);
        if (ay > by)
            std::swap(ay, by);
        if (vacia()) {
            // The first pair replaces the starting values; joining them with min and max would
            // drag the point (0, 0) into the box.
            x0 = ax, y0 = ay, x1 = bx, y1 = by;
            return;
        }
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
};

// Casilla de `v` en pasos de `lado` desde `origen`, dentro de 0..cuantas − 1 (fuera, la del borde).
[[gnu::always_inline]] inline int casilla(double v, double origen, double lado, int cuantas)
{
    // With side 64, origin 0 and 2 cells, v = 130 gives floor(2.03) = 2, held to 1. Clamping comes
    // before the cast because a huge double does not fit an int. Infinities end up at a border,
    // but a NaN would pass through the clamp, so callers discard it earlier.
    const double k = std::floor((v - origen) / lado);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(cuantas - 1)));
}

const QList<QPointF>& sinRuta()
{
    // Static, so that `ruta` can return a reference even when there is no route to point to.
    static const QList<QPointF> vacia;
    return vacia;
}

template <typename T, typename P> void quitarSi(std::vector<T>& lista, P&& es)
{
    const auto it = std::find_if(lista.begin(), lista.end(), es);
    if (it == lista.end())
        return;
    *it = lista.back();
    // The last item has taken the hole, which avoids shifting the rest but changes the order of
    // the list; cell lists do not rely on order.
    lista.pop_back();
}

std::array<double, 3> lineasX(const QRectF& r)
{
    return {r.left(), r.left() + r.width() / 2, r.right()};
}

std::array<double, 3> lineasY(const QRectF& r)
{
    return {r.top(), r.top() + r.height() / 2, r.bottom()};
}

// Las franjas de tres líneas, sin repetir (−1 en los huecos que dejan las repetidas).
std::array<int, 3> franjas(const std::array<double, 3>& lineas, double lado, int cuantas)
{
    std::array<int, 3> r{-1, -1, -1};
    for (std::size_t k = 0; k < 3; ++k) {
        if (std::isnan(lineas[k]))
            continue;
        const int f = casilla(lineas[k], 0, lado, cuantas);
        if (std::find(r.begin(), r.end(), f) == r.end())
            r[k] = f;
    }
    return r;
}

// Los sellos vuelven a empezar aquí, lejos del máximo: dos vueltas seguidas nunca lo cruzan.
constexpr std::uint32_t ultimaVuelta = 0xFFFFFF00u;

// Más de esta parte de elementos cambiados: sale más barato hacerla de nuevo.
constexpr double parteParaRehacer = 0.5;

} // namespace RejillaEdicionInterno

RejillaEdicion::RejillaEdicion(const PantallaDiagrama& pantalla)
{
    _hacer(pantalla);
}

bool RejillaEdicion::esDe(const PantallaDiagrama& pantalla) const
{
    // Compares the buffer address, not the contents, so the cost does not grow with the list. It
    // holds because `_elementos` shares that buffer: while it does, no other list can take the
    // address, and writing to a sharing list detaches it first.
    const QList<PunteroElemento>& l = pantalla.elementos();
    return l.size() == _elementos.size() && l.constData() == _elementos.constData() &&
           pantalla.rect() == _area;
}

int RejillaEdicion::capaTuberiasDe(const QList<PunteroElemento>& elementos)
{
    // The layer is the index of the first pipe. Without pipes, it is the first element that is not
    // a shape, container or image, and failing that the end of the list: shape, image gives 2.
    for (qsizetype i = 0; i < elementos.size(); ++i)
        if (elementos[i]->clase() == TipoElemento::tuberia)
            return static_cast<int>(i);
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        const TipoElemento c = elementos[i]->clase();
        if (c != TipoElemento::forma && c != TipoElemento::contenedor && c != TipoElemento::imagen)
            return static_cast<int>(i);
    }
    return static_cast<int>(elementos.size());
}

void RejillaEdicion::_hacer(const PantallaDiagrama& pantalla)
{
    // Full rebuild: each per-element array is resized to the new count and cleared, so nothing
    // noted for the previous list survives.
    _elementos = pantalla.elementos();
    _area = pantalla.rect();
    const auto cuenta = [](double lado, double paso) {
        // At least one cell or band, even for an empty or non-finite side, because `casilla`
        // clamps to `cuantas − 1`. A side of 250 with step 100 gives 3.
        return std::isfinite(lado) && lado > 0 ? std::max(1, static_cast<int>(std::ceil(lado / paso))) : 1;
    };
    _columnas = cuenta(_area.width(), ladoCelda);
    _filas = cuenta(_area.height(), ladoCelda);
    _franjasX = cuenta(_area.width(), anchoFranja);
    _franjasY = cuenta(_area.height(), anchoFranja);
    const auto n = static_cast<std::size_t>(_elementos.size());
    // Con sitio para lo que suele caer en cada celda y franja: sin ir creciendo de uno en uno.
    const auto reservar = []<typename T>(std::vector<std::vector<T>>& listas, std::size_t cuantas,
                                         std::size_t cada) {
        listas.assign(cuantas, {});
        for (auto& l : listas)
            l.reserve(cada);
    };
    // Twice the elements shared out among the cells, plus 4: 100 elements in 50 cells reserve 8
    // places in each.
    reservar(_celdas, static_cast<std::size_t>(_columnas) * static_cast<std::size_t>(_filas),
             2 * n / (static_cast<std::size_t>(_columnas) * static_cast<std::size_t>(_filas)) + 4);
    reservar(_lineasX, static_cast<std::size_t>(_franjasX), 3 * n / static_cast<std::size_t>(_franjasX) + 4);
    reservar(_lineasY, static_cast<std::size_t>(_franjasY), 3 * n / static_cast<std::size_t>(_franjasY) + 4);
    _entradas.assign(n, {});
    _marcos.assign(n, {});
    _ids.assign(n, {});
    _clases.assign(n, 0);
    _claves.assign(n, std::nullopt);
    // −1 means not noted in any band, so the first `_apuntarLineas` finds nothing to remove and
    // just adds.
    _columnasDe.assign(n, {-1, -1, -1});
    _filasDe.assign(n, {-1, -1, -1});
    _sitiosX.assign(n, {-1, -1, -1});
    _sitiosY.assign(n, {-1, -1, -1});
    _rutas.assign(n, {});
    _pendiente.assign(n, ninguno);
    _pendientes.clear();
    // `_vuelta` hands out numbers from 1, so a stamp of 0 means not visited yet.
    _sellos.assign(n, 0);
    _fuera.assign(n, 0);
    _sello = 0;
    _indices.clear();
    _indices.reserve(_elementos.size());
    // Recorrida al revés, gana el primero de cada id; el que pierde tiene el id repetido.
    _idRepetido.assign(n, 0);
    for (qsizetype i = _elementos.size() - 1; i >= 0; --i) {
        const auto it = _indices.find(_elementos.at(i)->id());
        if (it == _indices.end()) {
            _indices.insert(_elementos.at(i)->id(), static_cast<int>(i));
            continue;
        }
        // Marks the later holder before the index passes to the earlier one. With ids a, b, a,
        // position 2 is marked as repeated and `a` ends up pointing to 0.
        _idRepetido[static_cast<std::size_t>(*it)] = 1;
        *it = static_cast<int>(i);
    }
    _capaTuberias = capaTuberiasDe(_elementos);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The frame has to be stored before `_entrada` and `_apuntarLineas`, which read it from
        // `_marcos`. `_indices` is already complete by now, because `_entrada` looks up containers
        // that may come later in the list.
        _marcos[k] = _elementos.at(i)->marco().rect();
        _ids[k] = _elementos.at(i)->id();
        _clases[k] = static_cast<std::uint8_t>(_elementos.at(i)->clase());
        _claves[k] = _claveHueco(i);
        Entrada entrada = _entrada(i, _rutas[k]);
        _apuntarCeldas(i, entrada);
        _entradas[k] = std::move(entrada);
        _apuntarLineas(i);
    }
    // The slot table is left for the first query that needs it.
    _ocupantesAlDia = false;
}

// Works out where an element goes without noting it anywhere: its box, its cells and its
// container. It also leaves the pipe's route in `ruta`, emptied for everything else.
RejillaEdicion::Entrada RejillaEdicion::_entrada(int i, QList<QPointF>& ruta) const
{
    using namespace RejillaEdicionInterno;
    Entrada en;
    ruta.clear();
    const ElementoDiagrama& e = *_elementos.at(i);
    if (e.clase() == TipoElemento::desconocido)
        return en;
    en.apuntada = true;
    if (e.enContenedor()) {
        // The link is kept only if the id leads to an element that really is a container;
        // otherwise the entry keeps its starting value.
        const int c = indice(*e.contenedor());
        if (c >= 0 && _elementos.at(c)->clase() == TipoElemento::contenedor)
            en.contenedor = c;
    }
    const QRectF& r = _marcos[static_cast<std::size_t>(i)];
    const auto celdasDe = [&](const Abrazo& a, int& c0, int& f0, int& c1, int& f1) {
        c0 = casilla(a.x0, _area.left(), ladoCelda, _columnas);
        c1 = casilla(a.x1, _area.left(), ladoCelda, _columnas);
        f0 = casilla(a.y0, _area.top(), ladoCelda, _filas);
        f1 = casilla(a.y1, _area.top(), ladoCelda, _filas);
    };
    Abrazo caja;
    // A pipe's frame is left out: its box is the union of its widened segments.
    if (e.clase() != TipoElemento::tuberia)
        caja.con(r.left(), r.top(), r.right(), r.bottom());
    if (e.clase() == TipoElemento::forma) {
        // Mouths can widen the box beyond the frame, so a shape is also found by a mouth that
        // sticks out.
        for (const Boca& b : bocasDe(e))
            caja.con(b.punto.x(), b.punto.y(), b.punto.x(), b.punto.y());
    } else if (e.clase() == TipoElemento::tuberia) {
        // Cada tramo de la ruta, con su alcance alrededor, pone sus celdas: una ruta en L no ocupa las
        // celdas de toda su caja.
        const auto& t = static_cast<const ElementoTuberia&>(e);
        ruta = rutaTuberia(t);
        // Half the thickness plus the reach, so that a point beside the stroke still falls in one
        // of the pipe's cells.
        const double alrededor = std::abs(t.grosor() / 2 + alcanceRuta);
        for (qsizetype k = 0; k < ruta.size(); ++k) {
            // The last point is paired with itself, so a route of a single point also takes up
            // cells. With three points the pairs are 0-1, 1-2 and 2-2.
            const QPointF p = ruta[k], q = ruta[std::min(k + 1, ruta.size() - 1)];
            Abrazo tramo;
            tramo.con(p.x(), p.y(), q.x(), q.y());
            if (tramo.vacia())
                continue;
            tramo.x0 -= alrededor, tramo.y0 -= alrededor, tramo.x1 += alrededor, tramo.y1 += alrededor;
            int c0 = 0, f0 = 0, c1 = -1, f1 = -1;
            celdasDe(tramo, c0, f0, c1, f1);
            // Cells are numbered by rows: with 10 columns, row 2 and column 3 make cell 23.
            for (int f = f0; f <= f1; ++f)
                for (int c = c0; c <= c1; ++c)
                    en.celdasRuta.push_back(f * _columnas + c);
            caja.con(tramo.x0, tramo.y0, tramo.x1, tramo.y1);
        }
        // Consecutive segments share cells. A repeated cell would note the element twice there,
        // and `_cambiarCeldas` removes one note per visit. Being sorted also lets two entries be
        // compared directly.
        std::sort(en.celdasRuta.begin(), en.celdasRuta.end());
        en.celdasRuta.erase(std::unique(en.celdasRuta.begin(), en.celdasRuta.end()), en.celdasRuta.end());
    }
    // Without a single finite point the entry goes back with no cells, and the element is not
    // found by area.
    if (caja.vacia())
        return en;
    en.x0 = caja.x0, en.y0 = caja.y0, en.x1 = caja.x1, en.y1 = caja.y1;
    // A pipe keeps the cell range that `Entrada` starts with, since its cells are those of
    // `celdasRuta`.
    if (e.clase() != TipoElemento::tuberia)
        celdasDe(caja, en.c0, en.f0, en.c1, en.f1);
    return en;
}

template <typename F> void RejillaEdicion::_porCelda(const Entrada& entrada, F&& f) const
{
    for (const int celda : entrada.celdasRuta)
        f(_celdas[static_cast<std::size_t>(celda)]);
    for (int fila = entrada.f0; fila <= entrada.f1; ++fila)
        for (int c = entrada.c0; c <= entrada.c1; ++c)
            f(_celdas[static_cast<std::size_t>(fila) * static_cast<std::size_t>(_columnas) +
                      static_cast<std::size_t>(c)]);
}

void RejillaEdicion::_apuntarCeldas(int i, const Entrada& entrada) const
{
    // Adds without looking for an earlier note, so the element must not be in those cells already.
    _porCelda(entrada, [i](std::vector<int>& lista) { lista.push_back(i); });
}

void RejillaEdicion::_cambiarCeldas(int i, const Entrada& vieja, const Entrada& nueva) const
{
    // A small move usually stays in the same cells and then no list is touched. The caller stores
    // the new entry anyway, because the box may have changed.
    if (vieja.c0 == nueva.c0 && vieja.f0 == nueva.f0 && vieja.c1 == nueva.c1 && vieja.f1 == nueva.f1 &&
        vieja.celdasRuta == nueva.celdasRuta)
        return;
    // `vieja` has to be the entry the element was noted with; with another, notes would be left
    // behind in cells that nobody clears.
    _porCelda(vieja, [i](std::vector<int>& lista) {
        RejillaEdicionInterno::quitarSi(lista, [i](int j) { return j == i; });
    });
    _apuntarCeldas(i, nueva);
}

// Lleva el elemento de las franjas apuntadas a las de su marco de ahora, con sus líneas de ahora.
void RejillaEdicion::_apuntarLineas(int i) const
{
    using namespace RejillaEdicionInterno;
    const auto k = static_cast<std::size_t>(i);
    const bool apuntada = _elementos.at(i)->clase() != TipoElemento::desconocido;
    const QRectF& r = _marcos[k];
    // Cada línea de una franja sabe su sitio en la lista: se cambia o se quita (con la última en su hueco)
    // sin buscarla, también en las franjas de una columna de tarjetas, donde se juntan muchas.
    const auto llevar = [i, k](std::vector<std::vector<Linea>>& lineas, std::vector<Franjas>& franjasDe,
                               std::vector<Franjas>& sitiosDe, const std::array<double, 3>& valores,
                               const Franjas& despues) {
        // A reference to the stored bands: they are read throughout the loop and replaced at the
        // end.
        Franjas& antes = franjasDe[k];
        const Franjas sitios = sitiosDe[k];
        const Linea nueva{valores[0], valores[1], valores[2], i};
        Franjas nuevos{-1, -1, -1};
        for (std::size_t j = 0; j < antes.size(); ++j) {
            const int f = antes[j];
            if (f < 0)
                continue;
            std::vector<Linea>& lista = lineas[static_cast<std::size_t>(f)];
            const auto sitio = static_cast<std::size_t>(sitios[j]);
            const auto sigue = std::find(despues.begin(), despues.end(), f);
            if (sigue != despues.end()) {
                // The band is still valid, so the line is rewritten in place. Its position among
                // the three may differ, as when the left edge enters the band that the centre had,
                // so the place is carried over to the new position.
                lista[sitio] = nueva;
                nuevos[static_cast<std::size_t>(sigue - despues.begin())] = sitios[j];
                continue;
            }
            const Linea ultima = lista.back();
            lista.pop_back();
            // The removed line was the last one, so there is no hole to fill.
            if (sitio >= lista.size())
                continue;
            lista[sitio] = ultima;
            // The line that filled the hole needs its place corrected. In a list A, B, C, removing
            // A puts C at 0, and C's record goes from 2 to 0; otherwise its next move would
            // overwrite another element's line.
            const auto m = static_cast<std::size_t>(ultima.indice);
            for (std::size_t q = 0; q < franjasDe[m].size(); ++q)
                if (franjasDe[m][q] == f) {
                    sitiosDe[m][q] = static_cast<int>(sitio);
                    break;
                }
        }
        for (std::size_t d = 0; d < despues.size(); ++d) {
            // Skips the gaps and the bands already kept above; the rest are new and go at the end
            // of their list.
            if (despues[d] < 0 || nuevos[d] >= 0)
                continue;
            std::vector<Linea>& lista = lineas[static_cast<std::size_t>(despues[d])];
            nuevos[d] = static_cast<int>(lista.size());
            lista.push_back(nueva);
        }
        antes = despues;
        sitiosDe[k] = nuevos;
    };
    const std::array<double, 3> xs = lineasX(r), ys = lineasY(r);
    // An element of unknown class gets three gaps, which takes it out of any band it was in and
    // adds none.
    llevar(_lineasX, _columnasDe, _sitiosX, xs,
           apuntada ? franjas(xs, anchoFranja, _franjasX) : Franjas{-1, -1, -1});
    llevar(_lineasY, _filasDe, _sitiosY, ys,
           apuntada ? franjas(ys, anchoFranja, _franjasY) : Franjas{-1, -1, -1});
}

void RejillaEdicion::actualizar(const PantallaDiagrama& pantalla)
{
    const QList<PunteroElemento>& nuevos = pantalla.elementos();
    if (esDe(pantalla))
        return;
    // With another count the positions no longer match one to one, and with another area the cells
    // themselves change.
    if (nuevos.size() != _elementos.size() || pantalla.rect() != _area) {
        _hacer(pantalla);
        return;
    }
    // Los punteros de las dos listas, por bloques: lo que no cambió (casi todo) se salta sin mirar cada
    // elemento.
    constexpr qsizetype bloque = 32;
    std::vector<int> cambiados;
    const PunteroElemento* deAntes = _elementos.constData();
    const PunteroElemento* deAhora = nuevos.constData();
    for (qsizetype b = 0; b < nuevos.size(); b += bloque) {
        const qsizetype fin = std::min(b + bloque, nuevos.size());
        // Equal bytes mean the same pointers, so the whole block is skipped. Different bytes
        // merely ask for a closer look, one by one, with `get()`.
        if (std::memcmp(static_cast<const void*>(deAntes + b), static_cast<const void*>(deAhora + b),
                        static_cast<std::size_t>(fin - b) * sizeof(PunteroElemento)) == 0)
            continue;
        for (qsizetype i = b; i < fin; ++i) {
            if (deAntes[i].get() == deAhora[i].get())
                continue;
            // El id y la clase, frente a los apuntados: sin ir al elemento de antes, y sin comparar el
            // texto cuando es el mismo (una copia del elemento lo comparte).
            const auto k = static_cast<std::size_t>(i);
            const ElementoDiagrama& ahora = *deAhora[i];
            // The id feeds the index and the container links, and the class decides the pipe layer
            // and how an element is noted. A change in either can affect other elements, so
            // everything is rebuilt.
            if ((ahora.id().constData() != _ids[k].constData() && ahora.id() != _ids[k]) ||
                static_cast<std::uint8_t>(ahora.clase()) != _clases[k]) {
                _hacer(pantalla);
                return;
            }
            cambiados.push_back(static_cast<int>(i));
        }
    }
    // With 100 elements, 30 changed and 21 still pending add up to 51, above 50, and it is
    // rebuilt. An element in both groups counts twice.
    if (static_cast<double>(cambiados.size() + _pendientes.size()) >
        RejillaEdicionInterno::parteParaRehacer * static_cast<double>(nuevos.size())) {
        _hacer(pantalla);
        return;
    }
    // The entries, bands and places stay as they were noted, because they are needed later to
    // remove the old notes.
    _elementos = nuevos;
    // Nada más: el marco, las celdas, las líneas y el hueco de cada uno se miran cuando una pregunta los
    // necesita.
    for (const int i : cambiados) {
        const auto k = static_cast<std::size_t>(i);
        // An element already waiting is not queued again; it just gets all its marks back.
        if (_pendiente[k] == ninguno)
            _pendientes.push_back(i);
        _pendiente[k] = lineas | celdas | huecos;
    }
}

// Brings up to date the kinds asked for in `que` and leaves the others pending. Elements whose
// `_fuera` stamp equals `saltar` are passed over and stay pending; 0 skips nobody, since no round
// has that number.
void RejillaEdicion::_alDia(std::uint8_t que, std::uint32_t saltar) const
{
    if (_pendientes.empty())
        return;
    std::size_t quedan = 0;
    for (const int i : _pendientes) {
        const auto k = static_cast<std::size_t>(i);
        std::uint8_t& p = _pendiente[k];
        if ((saltar == 0 || _fuera[k] != saltar) && (p & que & (lineas | celdas))) {
            // Read again for either kind, because both the cells and the lines are worked out from
            // the stored frame.
            _marcos[k] = _elementos.at(i)->marco().rect();
            if ((que & celdas) && (p & celdas)) {
                Entrada nueva = _entrada(i, _rutas[k]);
                // Uses the old entry to take out the notes, so it goes before the new one replaces
                // it.
                _cambiarCeldas(i, _entradas[k], nueva);
                _entradas[k] = std::move(nueva);
                p = static_cast<std::uint8_t>(p & ~celdas);
            }
            if ((que & lineas) && (p & lineas)) {
                _apuntarLineas(i);
                p = static_cast<std::uint8_t>(p & ~lineas);
            }
        }
        // Those that still owe something are packed at the front of the same list; slot marks are
        // settled in `_ocupantes`.
        if (p != ninguno)
            _pendientes[quedan++] = i;
    }
    _pendientes.resize(quedan);
}

std::uint32_t RejillaEdicion::_vuelta() const
{
    // Con sitio de sobra para las dos vueltas seguidas de `cajasIman`.
    if (_sello >= RejillaEdicionInterno::ultimaVuelta) {
        std::fill(_sellos.begin(), _sellos.end(), 0);
        std::fill(_fuera.begin(), _fuera.end(), 0);
        _sello = 0;
    }
    // A new number makes all the earlier stamps stale at once, without clearing the array for each
    // query.
    return ++_sello;
}

void RejillaEdicion::tocan(double x0, double y0, double x1, double y1, std::vector<int>& salida) const
{
    using RejillaEdicionInterno::casilla;
    // Also rejects NaN here, since `casilla` cannot place it. Results are added to `salida`
    // without emptying it, in cell order and not in screen order.
    if (_elementos.isEmpty() || std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1) ||
        x0 > x1 || y0 > y1)
        return;
    _alDia(celdas);
    const std::uint32_t vuelta = _vuelta();
    // What lies outside the area goes to the border cells, both when noting and when asking, so
    // elements off the screen are found too.
    const int c0 = casilla(x0, _area.left(), ladoCelda, _columnas),
              c1 = casilla(x1, _area.left(), ladoCelda, _columnas);
    const int f0 = casilla(y0, _area.top(), ladoCelda, _filas),
              f1 = casilla(y1, _area.top(), ladoCelda, _filas);
    for (int f = f0; f <= f1; ++f)
        for (int c = c0; c <= c1; ++c)
            for (const int i : _celdas[static_cast<std::size_t>(f) * static_cast<std::size_t>(_columnas) +
                                       static_cast<std::size_t>(c)]) {
                std::uint32_t& sello = _sellos[static_cast<std::size_t>(i)];
                // A large element is in several cells; the stamp means it is checked and added
                // once.
                if (sello == vuelta)
                    continue;
                sello = vuelta;
                const Entrada& en = _entradas[static_cast<std::size_t>(i)];
                // Sharing a cell is not enough: the boxes have to meet, and touching at an edge
                // counts.
                if (en.x0 <= x1 && x0 <= en.x1 && en.y0 <= y1 && y0 <= en.y1)
                    salida.push_back(i);
            }
}

// Answers by whole bands, so it may return more than what lies in the range. If bands were 64
// wide, asking from 100 to 110 would look at band 1 and also return a line at 120.
void RejillaEdicion::conLineaX(double desde, double hasta, std::vector<int>& salida) const
{
    using RejillaEdicionInterno::casilla;
    if (_elementos.isEmpty() || std::isnan(desde) || std::isnan(hasta) || desde > hasta)
        return;
    _alDia(lineas);
    const std::uint32_t vuelta = _vuelta();
    const int a = casilla(desde, 0, anchoFranja, _franjasX), b = casilla(hasta, 0, anchoFranja, _franjasX);
    for (int f = a; f <= b; ++f)
        for (const Linea& l : _lineasX[static_cast<std::size_t>(f)])
            if (std::exchange(_sellos[static_cast<std::size_t>(l.indice)], vuelta) != vuelta)
                salida.push_back(l.indice);
}

// The same search over top, middle and bottom lines, equally approximate and without repeats
// within one call.
void RejillaEdicion::conLineaY(double desde, double hasta, std::vector<int>& salida) const
{
    using RejillaEdicionInterno::casilla;
    if (_elementos.isEmpty() || std::isnan(desde) || std::isnan(hasta) || desde > hasta)
        return;
    _alDia(lineas);
    const std::uint32_t vuelta = _vuelta();
    const int a = casilla(desde, 0, anchoFranja, _franjasY), b = casilla(hasta, 0, anchoFranja, _franjasY);
    for (int f = a; f <= b; ++f)
        for (const Linea& l : _lineasY[static_cast<std::size_t>(f)])
            if (std::exchange(_sellos[static_cast<std::size_t>(l.indice)], vuelta) != vuelta)
                salida.push_back(l.indice);
}

QList<QRectF> RejillaEdicion::cajasIman(const QRectF& caja, double umbral, const QSet<QString>& fuera) const
{
    using namespace RejillaEdicionInterno;
    if (_elementos.isEmpty())
        return {};
    // Los de `fuera`, por su índice; un id repetido, por su texto. Lo que no puede salir no se vuelve a
    // apuntar: solo lo demás que cambió se pone al día.
    if (_sello >= RejillaEdicionInterno::ultimaVuelta - 1)
        _vuelta();
    // This number has to stay valid during the next round as well. The check just above forces any
    // restart of the stamps to happen before both, since a restart in between would erase the
    // exclusions.
    const std::uint32_t vueltaFuera = _vuelta();
    for (const QString& id : fuera)
        if (const int i = indice(id); i >= 0)
            _fuera[static_cast<std::size_t>(i)] = vueltaFuera;
    _alDia(lineas, vueltaFuera);
    // Las guías alargan hasta las cajas con una línea a menos de 0.5 de la elegida, que está a `umbral`
    // de una línea de la caja; 1 cubre eso y el redondeo de las restas.
    const double alcance = std::max(umbral, 0.0) + 1.0;
    // Cada franja se mira con la línea propia por la que se visita; el sello marca lo ya elegido (lo
    // descartado ahí aún puede entrar por otra línea o por el otro eje).
    std::vector<int> elegidos;
    const std::uint32_t vuelta = _vuelta();
    const auto recorrer = [&](const std::vector<std::vector<Linea>>& lineas,
                              const std::array<double, 3>& propias, int cuantas) {
        for (const double v : propias) {
            if (std::isnan(v))
                continue;
            // The search covers each band that the reach touches, because a near line may be on
            // the other side of a band's edge.
            const int a = casilla(v - alcance, 0, anchoFranja, cuantas);
            const int b = casilla(v + alcance, 0, anchoFranja, cuantas);
            for (int f = a; f <= b; ++f)
                for (const Linea& l : lineas[static_cast<std::size_t>(f)]) {
                    // Basta con `v`: lo cercano a otra línea propia sale en las franjas de esa.
                    if (!(std::abs(l.a - v) <= alcance) && !(std::abs(l.b - v) <= alcance) &&
                        !(std::abs(l.c - v) <= alcance))
                        continue;
                    const auto k = static_cast<std::size_t>(l.indice);
                    // Skips what is excluded and what another line or the other axis has already
                    // chosen.
                    if (_fuera[k] == vueltaFuera || _sellos[k] == vuelta)
                        continue;
                    _sellos[k] = vuelta;
                    elegidos.push_back(l.indice);
                }
        }
    };
    recorrer(_lineasX, lineasX(caja), _franjasX);
    recorrer(_lineasY, lineasY(caja), _franjasY);
    // En el orden de la pantalla: con muchos elegidos, recorrer los sellos sale más barato que ordenar.
    QList<QRectF> r;
    r.reserve(static_cast<qsizetype>(elegidos.size()));
    const auto anadir = [&](std::size_t k) {
        // `indice` reaches just the first holder of an id, so later holders are checked by text.
        // The mark avoids that lookup for everyone else.
        if (!(_idRepetido[k] && fuera.contains(_elementos.at(static_cast<qsizetype>(k))->id())))
            r.append(_marcos[k]);
    };
    // With 1000 elements, 60 chosen give 960 and are sorted; 70 give 1120 and the stamps are
    // walked. Both ways return the same order, which matters because the magnet breaks ties in
    // favour of the earlier box.
    if (elegidos.size() * 16 < _sellos.size()) {
        std::sort(elegidos.begin(), elegidos.end());
        for (const int i : elegidos)
            anadir(static_cast<std::size_t>(i));
    } else {
        for (std::size_t k = 0; k < _sellos.size(); ++k)
            if (_sellos[k] == vuelta)
                anadir(k);
    }
    return r;
}

std::vector<int> RejillaEdicion::contenedoresEn(QPointF punto) const
{
    std::vector<int> candidatos;
    tocan(punto.x(), punto.y(), punto.x(), punto.y(), candidatos);
    ordenar(candidatos);
    std::vector<int> r;
    // Walked backwards, so the container with the highest position in the list comes first.
    for (auto i = candidatos.rbegin(); i != candidatos.rend(); ++i) {
        const ElementoDiagrama& e = *_elementos.at(*i);
        const QRectF& m = _marcos[static_cast<std::size_t>(*i)];
        // The right and bottom edges are left out: with containers from 0 to 100 and from 100 to
        // 200, x = 100 belongs to the second alone. `tocan` has already refreshed these frames.
        if (e.clase() == TipoElemento::contenedor && m.left() <= punto.x() && punto.x() < m.right() &&
            m.top() <= punto.y() && punto.y() < m.bottom())
            r.push_back(*i);
    }
    return r;
}

const QList<QPointF>& RejillaEdicion::ruta(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= _rutas.size())
        return RejillaEdicionInterno::sinRuta();
    // The route is stored along with the cells, so updating those is enough. The reference points
    // into the index, and a later update can change what it shows.
    _alDia(celdas);
    return _rutas[static_cast<std::size_t>(i)];
}

int RejillaEdicion::contenedorDe(int i) const
{
    // The index must be one of the list's, as there is no range check here.
    _alDia(celdas);
    return _entradas[static_cast<std::size_t>(i)].contenedor;
}

std::optional<std::pair<QString, int>> RejillaEdicion::_claveHueco(int i) const
{
    const ElementoDiagrama& e = *_elementos.at(i);
    // Both the container and the slot are needed; with one missing, the element occupies nothing.
    if (!e.contenedor() || !e.hueco())
        return std::nullopt;
    return std::pair<QString, int>(*e.contenedor(), *e.hueco());
}

void RejillaEdicion::_ocupantes() const
{
    // Lo cambiado que entró, salió o pasó de hueco obliga a rehacer los ocupantes.
    std::size_t quedan = 0;
    for (const int i : _pendientes) {
        const auto k = static_cast<std::size_t>(i);
        std::uint8_t& p = _pendiente[k];
        if (p & huecos) {
            auto clave = _claveHueco(i);
            // An element that changed but keeps its slot does not force the table to be rebuilt,
            // as when it is just moved or resized.
            if (clave != _claves[k]) {
                _claves[k] = std::move(clave);
                _ocupantesAlDia = false;
            }
            p = static_cast<std::uint8_t>(p & ~huecos);
        }
        if (p != ninguno)
            _pendientes[quedan++] = i;
    }
    _pendientes.resize(quedan);
    if (_ocupantesAlDia)
        return;
    _ocupantesPorHueco.clear();
    // `insert` replaces what was there, so walking backwards leaves the first element of the list
    // when several claim the same slot.
    for (qsizetype i = _elementos.size() - 1; i >= 0; --i) {
        const ElementoDiagrama& e = *_elementos.at(i);
        if (e.contenedor() && e.hueco())
            _ocupantesPorHueco.insert({*e.contenedor(), *e.hueco()}, static_cast<int>(i));
    }
    _ocupantesAlDia = true;
}

int RejillaEdicion::enHueco(const QString& contenedor, int hueco) const
{
    _ocupantes();
    // Gives −1 when the slot is empty or the container is not known.
    return _ocupantesPorHueco.value({contenedor, hueco}, -1);
}

void RejillaEdicion::ordenar(std::vector<int>& indices)
{
    // Sorting puts the indices in screen order and brings repeats together, which `unique` needs
    // to remove them.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
}
