/*
 * Builds a crowded screen for editing tests, a seeded pointer path over it, and answers to
 * geometric lookups found by plain scans of the element list. The screen is the seeded sample with
 * extra elements put before and after its own, so that there are candidates both under and over
 * it. The lookups keep no state: they read the screen and, where sheets matter, ask the controller
 * which one is visible. List order is drawing order, so scans that want the topmost element run
 * backwards.
 */
#include "PantallaEdicion.h"

#include "MuestraDiagrama.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/BocasElemento.h"
#include "Diagrama/Tuberias/PrimitivasRuta.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace PantallaEdicionInterno {

using Json = nlohmann::ordered_json;

// Números del generador sin distribuciones de la biblioteca: la misma secuencia en cualquiera.
struct Azar
{
    std::mt19937 motor;
    // The divisor is 2^32, one more than the engine's largest value, so the result stays below b:
    // a draw of 2147483648 in entre(0, 10) gives 5.
    double entre(double a, double b) { return a + (b - a) * (static_cast<double>(motor()) / 4294967296.0); }
    // n must be above zero, as it is the divisor; the result runs from 0 to n - 1.
    int entero(int n) { return static_cast<int>(motor() % static_cast<unsigned>(n)); }
};

Json marco(double x, double y, double w, double h, double rotacion = 0)
{
    return {{"x", x}, {"y", y}, {"ancho", w}, {"alto", h}, {"rotacion", rotacion}};
}

std::string id(const char* prefijo, int n)
{
    return std::string(prefijo) + std::to_string(n);
}

const char* const figuras[] = {"rectangulo", "elipse", "triangulo", "rombo", "hexagono", "flecha"};

// La muestra cubre la pantalla de tarjetas, etiquetas y gráficas: lo que va `fuera` cae en la franja de
// la derecha o de abajo, donde nada lo tapa y cada regla de los destinos se ve.
Json caja(Azar& azar, bool fuera, double anchoMinimo, double anchoMaximo, double altoMinimo,
          double altoMaximo, double rotacion = 0)
{
    // Drawn even when `fuera` is false, so each box takes the same number of draws and changing
    // the flag of one element does not shift the ones after it.
    const bool derecha = azar.entero(2) == 0;
    // With `fuera`, one axis is forced past the 1920 × 1080 screen and the other ranges freely:
    // either x starts at 1930, or y starts at 1090. Without it, the corner stays within 1800 ×
    // 980.
    const double x = fuera && derecha ? azar.entre(1930, 2250) : azar.entre(0, fuera ? 2250 : 1800);
    const double y = fuera && !derecha ? azar.entre(1090, 1400) : azar.entre(0, fuera ? 1400 : 980);
    return marco(std::round(x), std::round(y), std::round(azar.entre(anchoMinimo, anchoMaximo)),
                 std::round(azar.entre(altoMinimo, altoMaximo)), rotacion);
}

Json forma(Azar& azar, const std::string& nombre, bool fuera, double rotacion, bool flecha = false)
{
    // Picked even if `flecha` overrides it below, which keeps later random numbers independent of
    // that flag.
    const char* figura = figuras[azar.entero(6)];
    return {{"id", nombre},
            {"tipo", "forma"},
            {"figura", flecha ? "flecha" : figura},
            {"marco", caja(azar, fuera, 40, 160, 30, 120, rotacion)}};
}

Json imagen(Azar& azar, const std::string& nombre, bool fuera)
{
    return {{"id", nombre}, {"tipo", "imagen"}, {"marco", caja(azar, fuera, 60, 200, 40, 160)}};
}

Json texto(const std::string& nombre, const Json& m, const std::string& contenedor = {}, int hueco = 0)
{
    Json e = {{"id", nombre}, {"tipo", "texto"}, {"marco", m}, {"texto", nombre}};
    // `hueco` is written only along with a container; a loose text carries neither key.
    if (!contenedor.empty()) {
        e["contenedor"] = contenedor;
        e["hueco"] = hueco;
    }
    return e;
}

bool dentro(const QRectF& r, QPointF p)
{
    // Half-open on both axes, so a point on the border shared by two adjoining slots belongs to
    // just one of them: the right or lower one.
    return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

// El primero, en orden de dibujo, en ese hueco.
PunteroElemento enElHueco(const PantallaDiagrama& p, const QString& contenedor, int hueco)
{
    for (const PunteroElemento& e : p.elementos())
        if (e->contenedor() == contenedor && e->hueco() == hueco)
            return e;
    return nullptr;
}

// En un hueco de una hoja de su contenedor que no es la que se muestra.
bool enOtraHoja(const EditorDiagramaController& c, const PantallaDiagrama& p,
                const ElementoDiagrama& elemento)
{
    // Guards the dereferences of contenedor() and hueco() below.
    if (!elemento.enContenedor())
        return false;
    for (const PunteroElemento& e : p.elementos()) {
        if (e->id() != *elemento.contenedor() || e->clase() != TipoElemento::contenedor)
            continue;
        const auto& k = static_cast<const ElementoContenedor&>(*e);
        // A container without sheets has nothing hidden, so its elements are never reported as
        // being on another sheet.
        return k.conHojas() && k.hojaDeHueco(*elemento.hueco()) != c.hojaVisible(k.id());
    }
    return false;
}

} // namespace PantallaEdicionInterno

namespace PantallaEdicion {

Diagrama documento(unsigned semilla)
{
    using namespace PantallaEdicionInterno;
    Json d = MuestraDiagrama::json(semilla);
    Json& elementos = d["pantallas"][0]["elementos"];
    // A generator of its own, seeded from the same number (20 gives 625), so the extra elements
    // neither use nor disturb the draws of the sample.
    Azar azar{std::mt19937(semilla * 31u + 5u)};

    Json debajo = Json::array();
    // Odd ones go outside the screen. Every third is turned by 30° times its index: fd3 by 90°,
    // fd6 by 180°, fd9 by 270°.
    for (int i = 0; i < 12; ++i)
        debajo.push_back(forma(azar, id("fd", i), i % 2 == 1, i % 3 == 0 ? 30.0 * i : 0.0));
    for (int i = 0; i < 6; ++i)
        debajo.push_back(imagen(azar, id("imd", i), i % 2 == 1));
    debajo.push_back(
        {{"id", "kd"}, {"tipo", "contenedor"}, {"marco", marco(1940, 1100, 360, 240)}, {"huecos", 4}});
    // Slots 0 to 2 are filled and slot 3 stays free, giving both an occupied and an empty target.
    for (int i = 0; i < 3; ++i)
        debajo.push_back(texto(id("kdt", i), marco(0, 0, 10, 10), "kd", i));

    Json encima = Json::array();
    for (int i = 0; i < 8; ++i)
        encima.push_back(imagen(azar, id("ime", i), i % 2 == 1));
    // Only fe3 and fe7 lie outside, odd ones are turned 45°, and fe0 is forced to be an arrow.
    for (int i = 0; i < 8; ++i)
        encima.push_back(forma(azar, id("fe", i), i % 4 == 3, i % 2 ? 45.0 : 0.0, i == 0));
    encima.push_back(
        {{"id", "kx"}, {"tipo", "contenedor"}, {"marco", marco(1940, 200, 300, 300)}, {"huecos", 2}});
    encima.push_back(texto("kxt0", marco(0, 0, 10, 10), "kx", 0));
    encima.push_back({{"id", "kr"},
                      {"tipo", "contenedor"},
                      {"marco", marco(200, 560, 600, 360)},
                      {"huecos", 4},
                      {"columnas", 2},
                      {"hojas", Json::array({{{"nombre", "Dos"}, {"huecos", 4}, {"columnas", 2}}})}});
    // Four slots of its own plus four in the sheet "Dos": 0, 2, 4, 5 and 7 are filled, while 1, 3
    // and 6 stay empty, so both groups have free and taken slots.
    for (const int h : {0, 2, 4, 5, 7})
        encima.push_back(texto(id("krt", h), marco(0, 0, 10, 10), "kr", h));
    encima.push_back({{"id", "ka"},
                      {"tipo", "contenedor"},
                      {"marco", marco(900, 520, 420, 420)},
                      {"huecos", 6},
                      {"forma", "donut"}});
    // Slots 4 and 5 of the six are left empty.
    for (int h = 0; h < 4; ++h)
        encima.push_back(texto(id("kat", h), marco(0, 0, 10, 10), "ka", h));
    for (int i = 0; i < 10; ++i)
        encima.push_back(
            texto(id("tx", i), marco(std::round(azar.entre(0, 1800)), std::round(azar.entre(0, 1000)),
                                     std::round(azar.entre(40, 200)), 30)));
    // Una tubería que sale de otra y otra que acaba en una imagen.
    encima.push_back({{"id", "tu0"},
                      {"tipo", "tuberia"},
                      {"marco", marco(0, 0, 1, 1)},
                      {"puntos", Json::array({Json::array({0, 0}), Json::array({1700, 1040})})},
                      {"inicio", {{"elemento", "tb0"}, {"fx", 0.5}, {"fy", 0.5}, {"aLo", 0.5}}}});
    encima.push_back({{"id", "tu1"},
                      {"tipo", "tuberia"},
                      {"marco", marco(0, 0, 1, 1)},
                      {"grosor", 20},
                      {"puntos", Json::array({Json::array({40, 1040}), Json::array({0, 0})})},
                      {"fin", {{"elemento", "ime0"}, {"fx", 0}, {"fy", 0.5}}}});
    // Last of all, so backward scans meet it first. Its frame, x 700 to 1000 and y 300 to 600,
    // overlaps a corner of both kr and ka.
    encima.push_back({{"id", "raro"}, {"tipo", "deOtraVersion"}, {"marco", marco(700, 300, 300, 300)}});

    // Assembled in a separate array because `elementos` refers into `d` and is still being read;
    // its order fixes what is drawn below and above the sample.
    Json todos = debajo;
    for (const Json& e : elementos)
        todos.push_back(e);
    for (const Json& e : encima)
        todos.push_back(e);
    elementos = todos;
    return Diagrama::desdeJson(d);
}

QList<QPointF> recorrido(int pasos, unsigned semilla)
{
    PantallaEdicionInterno::Azar azar{std::mt19937(semilla)};
    QList<QPointF> r;
    r.reserve(pasos);
    QPointF p(0, 0);
    for (int i = 0; i < pasos; ++i) {
        // Una ida hacia la derecha y abajo, una vuelta y otra ida más corta, con temblor de la mano.
        const double t = static_cast<double>(i) / std::max(1, pasos - 1);
        const double ida = t < 0.5 ? t * 2 : 2 - t * 2;
        // Before the jitter, t = 0.25 gives (350, 380), t = 0.5 gives (700, about 0) and t = 0.75
        // gives (350, about -380).
        p = QPointF(700 * ida + azar.entre(-2.5, 2.5), 380 * std::sin(t * 6.283) + azar.entre(-2.5, 2.5));
        // Snaps to quarter units: 10.3 becomes 10.25.
        r.append(QPointF(std::round(p.x() * 4) / 4, std::round(p.y() * 4) / 4));
    }
    return r;
}

QList<QRectF> otrosLineal(const PantallaDiagrama& p, const QSet<QString>& ids)
{
    QList<QRectF> r;
    // Elements of unknown type are left out along with those in `ids`, typically the ones being
    // moved, which must not attract themselves.
    for (const PunteroElemento& e : p.elementos())
        if (e->clase() != TipoElemento::desconocido && !ids.contains(e->id()))
            r.append(e->marco().rect());
    return r;
}

QList<QRectF> cajasImanLineal(const PantallaDiagrama& p, const QRectF& caja, double umbral,
                              const QSet<QString>& ids)
{
    // A negative threshold counts as zero, and one extra unit is always added: a threshold of 6
    // reaches 7 units, so an edge at 100 matches lines from 93 to 107, both included.
    const double alcance = std::max(umbral, 0.0) + 1.0;
    const auto cerca = [alcance](double a, double b, double c, double x, double y, double z) {
        for (const double v : {a, b, c})
            if (std::abs(x - v) <= alcance || std::abs(y - v) <= alcance || std::abs(z - v) <= alcance)
                return true;
        return false;
    };
    QList<QRectF> r;
    // Left, centre and right are compared with one another, and likewise top, middle and bottom.
    // One axis is enough, so a frame far away vertically stays in if its x lines match.
    for (const QRectF& m : otrosLineal(p, ids))
        if (cerca(caja.left(), caja.left() + caja.width() / 2, caja.right(), m.left(),
                  m.left() + m.width() / 2, m.right()) ||
            cerca(caja.top(), caja.top() + caja.height() / 2, caja.bottom(), m.top(),
                  m.top() + m.height() / 2, m.bottom()))
            r.append(m);
    return r;
}

std::optional<RefHueco> huecoBajoLineal(const EditorDiagramaController& c, const PantallaDiagrama& p,
                                        const QString& id, QPointF punto)
{
    using PantallaEdicionInterno::dentro;
    const QList<PunteroElemento>& elementos = p.elementos();
    const auto it = std::find_if(elementos.begin(), elementos.end(),
                                 [&](const PunteroElemento& e) { return e->id() == id; });
    // An unknown id, a container or a pipe has no slot to go to.
    if (it == elementos.end() || (*it)->clase() == TipoElemento::contenedor ||
        (*it)->clase() == TipoElemento::tuberia)
        return std::nullopt;
    const bool enHueco = (*it)->enContenedor();
    for (qsizetype i = elementos.size() - 1; i >= 0; --i) {
        const PunteroElemento& e = elementos[i];
        if (e->clase() != TipoElemento::contenedor || !dentro(e->marco().rect(), punto))
            continue;
        const auto& k = static_cast<const ElementoContenedor&>(*e);
        const QList<Rectangulo> rects = k.rects();
        // Only slots of the visible sheet are tried, as a half-open range; the check against
        // rects.size() in the loop keeps the index valid if the range is longer.
        const auto [primero, fin] = Edicion::rangoHojaVisible(c.estado(), k);
        for (int n = primero; n < fin && n < rects.size(); ++n) {
            // A slot absorbed by another is passed over, and the scan goes on to the remaining
            // slots.
            if (!dentro(rects[n].rect(), punto) || k.absorbidoPor(n))
                continue;
            const PunteroElemento ocupante = PantallaEdicionInterno::enElHueco(p, k.id(), n);
            // A slot taken by another element ends the whole search when the moved one is loose,
            // without trying containers underneath. An element already in a container does get the
            // taken slot as its answer, and its own slot never counts as taken.
            if (ocupante && ocupante->id() != id && !enHueco)
                return std::nullopt;
            return RefHueco{k.id(), n};
        }
    }
    return std::nullopt;
}

PunteroElemento equipoEnLineal(const EditorDiagramaController& c, const PantallaDiagrama& pantalla, QPointF p,
                               bool flecha, const std::optional<QString>& excluido, double margen)
{
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    // `capa` splits the list: elements before it lie under the pipe in question and follow
    // stricter rules. It is the position of `excluido` when that id is on the screen.
    qsizetype capa = -1;
    if (excluido)
        for (qsizetype i = 0; i < elementos.size() && capa < 0; ++i)
            if (elementos[i]->id() == *excluido)
                capa = i;
    // With no such element, the first pipe marks the split; with no pipes, the first element that
    // is not a shape, container or image. If neither exists, the distance equals the list size and
    // every element counts as below.
    if (capa < 0) {
        const auto tubo = std::find_if(elementos.begin(), elementos.end(), [](const PunteroElemento& e) {
            return e->clase() == TipoElemento::tuberia;
        });
        const auto otro = std::find_if(elementos.begin(), elementos.end(), [](const PunteroElemento& e) {
            return e->clase() != TipoElemento::forma && e->clase() != TipoElemento::contenedor &&
                   e->clase() != TipoElemento::imagen;
        });
        capa = std::distance(elementos.begin(), tubo != elementos.end() ? tubo : otro);
    }
    PunteroElemento contenedor;
    for (qsizetype i = elementos.size() - 1; i >= 0; --i) {
        const PunteroElemento& e = elementos[i];
        const TipoElemento clase = e->clase();
        if (clase == TipoElemento::tuberia || clase == TipoElemento::desconocido ||
            (flecha && clase == TipoElemento::imagen) || PantallaEdicionInterno::enOtraHoja(c, pantalla, *e))
            continue;
        // Below the split, a shape is hit only near one of its connection points, within margen +
        // 8 units, and containers and images are ignored. Other types go on to the frame test.
        if (i < capa) {
            if (clase == TipoElemento::forma) {
                const QList<Boca> bocas = bocasDe(*e);
                if (std::any_of(bocas.begin(), bocas.end(), [&](const Boca& b) {
                        return std::hypot(b.punto.x() - p.x(), b.punto.y() - p.y()) <= margen + 8;
                    }))
                    return e;
                continue;
            }
            if (clase == TipoElemento::contenedor || clase == TipoElemento::imagen)
                continue;
        }
        const Marco& m = e->marco();
        // The frame grows by `margen` on each side: with x = 100, width 50 and margin 4, it
        // accepts 96 ≤ x < 154.
        if (!(m.x() - margen <= p.x() && p.x() < m.x() + m.ancho() + margen && m.y() - margen <= p.y() &&
              p.y() < m.y() + m.alto() + margen))
            continue;
        if (clase != TipoElemento::contenedor)
            return e;
        // A container only wins if nothing else is hit, so it is remembered while the scan goes on
        // to what lies beneath. The first one found is the topmost and is kept.
        if (!contenedor)
            contenedor = e;
    }
    return contenedor;
}

std::optional<DestinoExtremo> destinoEnLineal(const EditorDiagramaController& c,
                                              const PantallaDiagrama& pantalla, QPointF p, bool flecha,
                                              const std::optional<QString>& excluir)
{
    // Equipment takes priority over pipes, even over a pipe drawn above it. The end goes to the
    // point engancheEn picks for p, and the result carries the frame and its snap points.
    if (const PunteroElemento e = equipoEnLineal(c, pantalla, p, flecha, excluir)) {
        auto [anclaje, punto] = engancheEn(*e, p);
        return DestinoExtremo{std::move(anclaje), punto, e->marco().rect(), puntosDeEnganche(*e)};
    }
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    for (qsizetype i = elementos.size() - 1; i >= 0; --i) {
        if (elementos[i]->clase() != TipoElemento::tuberia)
            continue;
        const auto& t = static_cast<const ElementoTuberia&>(*elementos[i]);
        // Skips the excluded element and any pipe with an end anchored to it, which would
        // otherwise let the two hang from each other. Only direct anchors are checked, not longer
        // chains.
        if (excluir && (t.id() == *excluir || (t.inicio() && t.inicio()->elemento() == *excluir) ||
                        (t.fin() && t.fin()->elemento() == *excluir)))
            continue;
        const QList<QPointF> ruta = rutaTuberia(t);
        const auto [fraccion, d] = fraccionEnRuta(ruta, p);
        // The first pipe from the top within reach wins, not the nearest one. Reach is half the
        // thickness plus 10, so tu1, 20 thick, is hit up to 20 units from its route. The point
        // returned lies on the route, not at p.
        if (d <= t.grosor() / 2 + 10)
            return DestinoExtremo{AnclajeTuberia(t.id(), 0.5, 0.5, fraccion),
                                  puntoEnRuta(ruta, fraccion).first,
                                  std::nullopt,
                                  {}};
    }
    return std::nullopt;
}

} // namespace PantallaEdicion
