// Tuberías y flechas de línea del controlador del editor: la herramienta, el dibujo punto a punto, la
// unión de dos elementos, los destinos de un extremo, los arrastres de puntos y tramos, anclar y soltar,
// quitar y añadir puntos y el paso de una forma de flecha a flecha de línea.

#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Documento/TuberiaNueva.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/BocasElemento.h"
#include "Diagrama/Tuberias/PrimitivasRuta.h"
#include "TokensLienzoEdicion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace TuberiasEditorInterno {

// Un clic a menos de esto del último punto termina la tubería.
constexpr double distanciaTerminar = 8.0;
// Las bocas de una forma bajo la capa de las tuberías atraen hasta el margen más esto.
constexpr double alcanceBoca = 8.0;
// Margen con el que un extremo suelto de una tubería movida entera busca dónde engancharse.
constexpr double margenEnganche = 4.0;

// Takes the look from flechaNueva or tuberiaNueva and the geometry from the caller. The element is
// only built here; _anadirTuberia inserts it into the screen, and convertirEnFlechaDeLinea merges
// it over an existing shape.
std::shared_ptr<const ElementoTuberia> nueva(const QString& id, const QList<QPointF>& puntos,
                                             const std::optional<AnclajeTuberia>& inicio,
                                             const std::optional<AnclajeTuberia>& fin, bool flecha)
{
    // Built once and held as const, so every call can start from the same base: copyWith returns a
    // new element and leaves this one untouched.
    static const auto base = std::make_shared<const ElementoTuberia>();
    const EstiloTuberiaNueva& e = flecha ? flechaNueva : tuberiaNueva;
    ElementoTuberia::Cambios c;
    c.comunes.id = id;
    c.comunes.marco = Marco(0, 0, 1, 1, 0);
    c.puntos = puntos;
    c.inicio = inicio;
    c.fin = fin;
    c.ortogonal = e.ortogonal;
    c.esquivar = e.esquivar;
    c.grosor = e.grosor;
    c.radio = e.radio;
    c.color = e.color;
    c.saltos = e.saltos;
    c.estilo = flecha ? EstiloConexion::flecha : EstiloConexion::tuberia;
    return base->copyWith(c);
}

// Decides which selected elements a pipe can join. herramientaTuberia counts with it and
// anadirTuberia picks with it, so both must keep using the same test; otherwise a count of two
// could reach anadirTuberia and find no pair.
bool elegible(const ElementoDiagrama& e)
{
    return e.clase() != TipoElemento::tuberia && e.clase() != TipoElemento::desconocido;
}

double distancia(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace TuberiasEditorInterno

// --- Consultas ----------------------------------------------------------------------------------------

std::shared_ptr<const ElementoTuberia> EditorDiagramaController::tuberia(const QString& id) const
{
    // The search stops at the first matching id, whatever its class, so the id of a shape or an
    // image gives nullptr just like an unknown id. The class check is what makes the static cast
    // valid.
    for (const PunteroElemento& e : pantalla().elementos())
        if (e->id() == id)
            return e->clase() == TipoElemento::tuberia ? std::static_pointer_cast<const ElementoTuberia>(e)
                                                       : nullptr;
    return nullptr;
}

int EditorDiagramaController::_capaTuberias(const PantallaDiagrama& p)
{
    return RejillaEdicion::capaTuberiasDe(p.elementos());
}

QPointF EditorDiagramaController::_redondear(QPointF p) const
{
    // The inner max keeps the upper limit from falling below 0, since std::clamp is undefined when
    // its limits are crossed. On a screen 800 wide, x = 812.4 becomes 800, x = 37.6 becomes 38 and
    // x = -5 becomes 0.
    const PantallaDiagrama& pantallaActual = pantalla();
    return {std::round(std::clamp(p.x(), 0.0, std::max(0.0, pantallaActual.ancho()))),
            std::round(std::clamp(p.y(), 0.0, std::max(0.0, pantallaActual.alto())))};
}

// Finds the element an end at p would hook onto. Candidates are tried from the back of the list,
// and the first one that is not a container wins at once; a container is returned only when
// nothing else matches. Pipes are left out here because destinoEn handles them separately.
PunteroElemento EditorDiagramaController::equipoEn(QPointF p, bool flecha,
                                                   const std::optional<QString>& excluido,
                                                   double margen) const
{
    using namespace TuberiasEditorInterno;
    const RejillaEdicion& rejilla = _rejillaActual();
    const QList<PunteroElemento>& elementos = rejilla.elementos();
    // With an excluded pipe, "below" means below that pipe's own position in the list. Without
    // one, or when its id is not in the grid, the general pipe layer is used instead.
    int capa = excluido ? rejilla.indice(*excluido) : -1;
    if (capa < 0)
        capa = rejilla.capaTuberias();
    // Lo más lejos que puede acertar: la caja con el margen o una boca a margen + 8.
    const double alcance = std::max({margen, margen + alcanceBoca, 0.0});
    // The grid query is only a coarse filter over a square around p. Its half side covers the
    // widest test below, so no mouth within reach is missed; the exact checks come in the loop.
    std::vector<int> candidatos;
    rejilla.tocan(p.x() - alcance, p.y() - alcance, p.x() + alcance, p.y() + alcance, candidatos);
    RejillaEdicion::ordenar(candidatos);
    PunteroElemento contenedor;
    for (auto it = candidatos.rbegin(); it != candidatos.rend(); ++it) {
        const int i = *it;
        const PunteroElemento& e = elementos[i];
        const TipoElemento clase = e->clase();
        if (clase == TipoElemento::tuberia || clase == TipoElemento::desconocido ||
            (flecha && clase == TipoElemento::imagen) || _enOtraHoja(rejilla, i))
            continue;
        // Elements under the pipe layer are harder to hit. A shape counts only when p is near one
        // of its mouths, not when p is merely inside its box, and containers and images are
        // skipped. With a margin of 4, a mouth attracts up to 12 units away. Other classes go on
        // to the box test.
        if (i < capa) {
            if (clase == TipoElemento::forma) {
                const QList<Boca> bocas = bocasDe(*e);
                if (std::any_of(bocas.begin(), bocas.end(),
                                [&](const Boca& b) { return distancia(b.punto, p) <= margen + alcanceBoca; }))
                    return e;
                continue;
            }
            if (clase == TipoElemento::contenedor || clase == TipoElemento::imagen)
                continue;
        }
        // The box is closed on the left and top and open on the right and bottom. With margin 0, a
        // box at x = 10 and 20 wide accepts 10 but not 30, so two boxes that touch do not both
        // claim the shared edge.
        const Marco& m = e->marco();
        const bool dentro = m.x() - margen <= p.x() && p.x() < m.x() + m.ancho() + margen &&
                            m.y() - margen <= p.y() && p.y() < m.y() + m.alto() + margen;
        if (!dentro)
            continue;
        if (clase != TipoElemento::contenedor)
            return e;
        // Only the first container met is remembered, and the loop goes on, so an element lying
        // inside it or behind it can still be chosen.
        if (!contenedor)
            contenedor = e;
    }
    return contenedor;
}

// Elements go first and pipes are tried only if none is hit, so a device drawn over a pipe takes
// the end. A pipe target carries a fraction along its route instead of a position in a box, and it
// has no box or hook points to show.
std::optional<DestinoExtremo> EditorDiagramaController::destinoEn(QPointF p, bool flecha,
                                                                  const std::optional<QString>& excluir) const
{
    if (const PunteroElemento e = equipoEn(p, flecha, excluir)) {
        auto [anclaje, punto] = engancheEn(*e, p);
        return DestinoExtremo{std::move(anclaje), punto, e->marco().rect(), puntosDeEnganche(*e)};
    }
    const RejillaEdicion& rejilla = _rejillaActual();
    std::vector<int> candidatos;
    rejilla.tocan(p.x(), p.y(), p.x(), p.y(), candidatos);
    RejillaEdicion::ordenar(candidatos);
    for (auto it = candidatos.rbegin(); it != candidatos.rend(); ++it) {
        const PunteroElemento& e = rejilla.elementos()[*it];
        if (e->clase() != TipoElemento::tuberia)
            continue;
        const auto& t = static_cast<const ElementoTuberia&>(*e);
        // Besides the excluded pipe itself, pipes anchored to it at either end are skipped.
        // Hooking onto one of those would leave two pipes each taking its position from the other.
        if (excluir && (t.id() == *excluir || (t.inicio() && t.inicio()->elemento() == *excluir) ||
                        (t.fin() && t.fin()->elemento() == *excluir)))
            continue;
        // Distance is measured to the centre line of the route, so half the thickness is added to
        // the reach: a pipe 14 thick is hit up to 7 units plus alcanceRuta away. The first pipe
        // within reach wins, even if another one is closer.
        const QList<QPointF>& ruta = rejilla.ruta(*it);
        const auto [fraccion, d] = fraccionEnRuta(ruta, p);
        if (d <= t.grosor() / 2 + RejillaEdicion::alcanceRuta)
            return DestinoExtremo{AnclajeTuberia(t.id(), 0.5, 0.5, fraccion),
                                  puntoEnRuta(ruta, fraccion).first,
                                  std::nullopt,
                                  {}};
    }
    return std::nullopt;
}

// --- Herramienta y dibujo -------------------------------------------------------------------------------

void EditorDiagramaController::herramientaTuberia(bool flecha)
{
    // Exactly two eligible elements are joined at once; any other number starts drawing by hand.
    // Selected pipes are not counted, so two devices plus a pipe still get joined.
    const QList<PunteroElemento> elegidos = seleccionados();
    const auto elegibles = std::count_if(elegidos.begin(), elegidos.end(), [](const PunteroElemento& e) {
        return TuberiasEditorInterno::elegible(*e);
    });
    if (elegibles == 2)
        anadirTuberia(flecha);
    else
        empezarDibujo(flecha);
}

void EditorDiagramaController::empezarDibujo(bool flecha)
{
    // An empty list is not the same as no list: _dibujo holding a value means that drawing is
    // active, even before the first click. The other methods test this to know whether to react.
    _flecha = flecha;
    _dibujo = QList<QPointF>{};
    _inicioDibujo.reset();
    _cursorDibujo.reset();
    _destinoDibujo.reset();
    _seleccionSinNotificar({});
    notificar();
}

void EditorDiagramaController::moverDibujo(QPointF punto)
{
    if (!_dibujo)
        return;
    std::optional<DestinoExtremo> destino = destinoEn(punto, _flecha);
    const QPointF cursor = destino ? destino->punto : _redondear(punto);
    // Movements that change neither the target nor the rounded cursor stop here without notifying.
    // Going from x = 100.2 to 100.4 with no target, for example, causes no refresh.
    if (destino == _destinoDibujo && _cursorDibujo == cursor)
        return;
    _destinoDibujo = std::move(destino);
    _cursorDibujo = cursor;
    notificar();
}

// Builds the preview from the clicked points plus the current cursor, without touching the
// document. It needs two points in total, so it appears once the cursor has a position after the
// first click.
std::shared_ptr<const ElementoTuberia> EditorDiagramaController::tuberiaDibujo() const
{
    if (!_dibujo)
        return nullptr;
    QList<QPointF> puntos = *_dibujo;
    if (_cursorDibujo)
        puntos.append(*_cursorDibujo);
    if (puntos.size() < 2)
        return nullptr;
    static const auto base = std::make_shared<const ElementoTuberia>();
    ElementoTuberia::Cambios c;
    c.comunes.id = QStringLiteral("_dibujo");
    c.comunes.marco = Marco(0, 0, 1, 1, 0);
    c.puntos = puntos;
    c.inicio = _inicioDibujo;
    c.fin = _destinoDibujo ? std::optional(_destinoDibujo->anclaje) : std::nullopt;
    c.ortogonal = !_flecha;
    c.esquivar = false;
    c.radio = 18;
    c.saltos = true;
    c.grosor = _flecha ? 4 : 14;
    c.color = _flecha ? TokensLienzoEdicion::previaFlecha : TokensLienzoEdicion::previaTuberia;
    c.estilo = _flecha ? EstiloConexion::flecha : EstiloConexion::tuberia;
    return base->copyWith(c);
}

// The first click fixes the start and its anchor. Each later click either finishes on the spot,
// adds a point, or adds a point and finishes because it landed on a target. Points are compared
// after snapping or rounding.
void EditorDiagramaController::clicDibujo(QPointF punto)
{
    if (!_dibujo)
        return;
    const std::optional<DestinoExtremo> destino = destinoEn(punto, _flecha);
    const QPointF q = destino ? destino->punto : _redondear(punto);
    if (_dibujo->isEmpty()) {
        _dibujo = QList<QPointF>{q};
        _inicioDibujo.reset();
        if (destino)
            _inicioDibujo = destino->anclaje;
        notificar();
        return;
    }
    // Checked before appending, so a double click ends the line without a near-duplicate point.
    // After (100, 100), a click at (105, 106) is 7.8 away and finishes, while (106, 106) is 8.5
    // away and adds a point. Finishing this way leaves the end without an anchor.
    if (TuberiasEditorInterno::distancia(_dibujo->last(), q) < TuberiasEditorInterno::distanciaTerminar) {
        terminarDibujo();
        return;
    }
    _dibujo->append(q);
    if (destino) {
        terminarDibujo(destino->anclaje);
        return;
    }
    notificar();
}

void EditorDiagramaController::terminarDibujo(std::optional<AnclajeTuberia> fin)
{
    // The state is copied before cancelarDibujo clears it; reversing the order would lose the
    // points and the start anchor. With no drawing under way the list is empty and nothing is
    // created.
    const QList<QPointF> puntos = _dibujo.value_or(QList<QPointF>{});
    const std::optional<AnclajeTuberia> inicio = _inicioDibujo;
    const bool flecha = _flecha;
    cancelarDibujo(false);
    // One click repeated in place leaves a single point, which makes no line. cancelarDibujo was
    // told to stay silent, so the end of the drawing has to be announced here.
    if (puntos.size() < 2) {
        notificar();
        return;
    }
    _anadirTuberia(sinRepetidos(puntos), inicio, fin, flecha);
}

// Callers that notify later themselves pass false to avoid an extra refresh.
void EditorDiagramaController::cancelarDibujo(bool avisar)
{
    _dibujo.reset();
    _inicioDibujo.reset();
    _cursorDibujo.reset();
    _destinoDibujo.reset();
    if (avisar)
        notificar();
}

// --- Unir dos elementos y crear ----------------------------------------------------------------------

void EditorDiagramaController::anadirTuberia(bool flecha)
{
    // Only the first two eligible elements of the selection are used; fewer than two leaves
    // everything as it was.
    QList<PunteroElemento> dos;
    for (const PunteroElemento& e : seleccionados())
        if (TuberiasEditorInterno::elegible(*e))
            dos.append(e);
    if (dos.size() < 2)
        return;
    const QPointF c1 = dos[0]->marco().rect().center(), c2 = dos[1]->marco().rect().center();
    const double dx = c2.x() - c1.x(), dy = c2.y() - c1.y();
    PunteroElemento desde, hasta;
    std::optional<AnclajeTuberia> inicio, fin;
    // The longer axis between the centres picks the sides, with ties going to horizontal. The pair
    // is swapped if needed so the line runs left to right or top to bottom, whatever the selection
    // order. Centres (100, 100) and (300, 150) give dx = 200 and dy = 50, so the line leaves the
    // middle of the first one's right side and enters the middle of the second one's left side.
    if (std::abs(dx) >= std::abs(dy)) {
        desde = dx >= 0 ? dos[0] : dos[1];
        hasta = dx >= 0 ? dos[1] : dos[0];
        inicio = AnclajeTuberia(desde->id(), 1, 0.5);
        fin = AnclajeTuberia(hasta->id(), 0, 0.5);
    } else {
        desde = dy >= 0 ? dos[0] : dos[1];
        hasta = dy >= 0 ? dos[1] : dos[0];
        inicio = AnclajeTuberia(desde->id(), 0.5, 1);
        fin = AnclajeTuberia(hasta->id(), 0.5, 0);
    }
    const QRectF cajaDesde = desde->marco().rect(), cajaHasta = hasta->marco().rect();
    // An element with mouths replaces the middle of the side with the hook chosen towards the
    // centre of the other box.
    if (!bocasDe(*desde).isEmpty())
        inicio = engancheEn(*desde, cajaHasta.center()).first;
    if (!bocasDe(*hasta).isEmpty())
        fin = engancheEn(*hasta, cajaDesde.center()).first;
    // The points must be computed while both anchors exist, because the next steps may drop them.
    // An arrow does not stay anchored to an image, matching equipoEn, but its end still starts at
    // the right place on the edge.
    const QList<QPointF> puntos{inicio->en(cajaDesde), fin->en(cajaHasta)};
    if (flecha && desde->clase() == TipoElemento::imagen)
        inicio.reset();
    if (flecha && hasta->clase() == TipoElemento::imagen)
        fin.reset();
    _anadirTuberia(puntos, inicio, fin, flecha);
}

void EditorDiagramaController::_anadirTuberia(const QList<QPointF>& puntos,
                                              const std::optional<AnclajeTuberia>& inicio,
                                              const std::optional<AnclajeTuberia>& fin, bool flecha)
{
    const auto elemento = TuberiasEditorInterno::nueva(nuevoIdDiagrama(), puntos, inicio, fin, flecha);
    // The new id is selected before the element enters the list, without a notification of its
    // own, so the selection is already in place when the screen changes.
    _seleccionSinNotificar({elemento->id()});
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        QList<PunteroElemento> lista = p.elementos();
        // Arrows go at the end of the list, above everything else; pipes go in at the pipe layer.
        lista.insert(flecha ? lista.size() : _capaTuberias(p), elemento);
        return p.copyWith({.elementos = std::move(lista)});
    });
}

// --- Cambios de una tubería ------------------------------------------------------------------------------

void EditorDiagramaController::_cambiarTuberia(const QString& id, const CambioTuberia& cambio, bool registrar)
{
    // Common path for changes to one pipe. The class check protects the cast and leaves other
    // elements alone. The callbacks return the same pointer when there is nothing to change. Drags
    // pass registrar as false because iniciarGesto has already opened the gesture.
    actualizarElemento(
        id,
        [&](const PunteroElemento& e) -> PunteroElemento {
            if (e->clase() != TipoElemento::tuberia)
                return e;
            return cambio(std::static_pointer_cast<const ElementoTuberia>(e));
        },
        std::nullopt, registrar);
}

void EditorDiagramaController::moverPuntoTuberia(const QString& id, int indice, QPointF punto)
{
    const QPointF q = _redondear(punto);
    _cambiarTuberia(
        id,
        [&](const std::shared_ptr<const ElementoTuberia>& t) {
            // The index is checked inside the callback, against the points the pipe has at the
            // moment of the change. A move that rounds to the current position returns the same
            // element.
            if (indice < 0 || indice >= t->puntos().size() || t->puntos()[indice] == q)
                return t;
            QList<QPointF> puntos = t->puntos();
            puntos[indice] = q;
            return t->copyWith({.puntos = std::move(puntos)});
        },
        false);
}

void EditorDiagramaController::anclarTuberia(const QString& id, bool inicio,
                                             const std::optional<AnclajeTuberia>& anclaje, bool registrar)
{
    _cambiarTuberia(
        id,
        [&](const std::shared_ptr<const ElementoTuberia>& t) {
            if ((inicio ? t->inicio() : t->fin()) == anclaje)
                return t;
            // An empty anchor in Cambios means "leave as it is", so removing one needs the
            // separate quitar flag. Setting the anchor alone would not release the end.
            ElementoTuberia::Cambios c;
            if (inicio) {
                c.inicio = anclaje;
                c.quitarInicio = !anclaje;
            } else {
                c.fin = anclaje;
                c.quitarFin = !anclaje;
            }
            return t->copyWith(c);
        },
        registrar);
}

void EditorDiagramaController::engancharExtremosSueltos(const QString& id)
{
    for (const bool inicio : {true, false}) {
        // The pipe is read again for each end, since anchoring the first one replaces the element
        // in the document. An end that already has an anchor is left alone. The search goes
        // through equipoEn, so a loose end hooks onto elements here and not onto other pipes.
        const auto t = tuberia(id);
        if (!t || t->puntos().isEmpty() || (inicio ? t->inicio() : t->fin()))
            continue;
        const QPointF p = inicio ? t->puntos().first() : t->puntos().last();
        if (const PunteroElemento e = equipoEn(p, t->esFlecha(), id, TuberiasEditorInterno::margenEnganche))
            anclarTuberia(id, inicio, engancheEn(*e, p).first, false);
    }
}

void EditorDiagramaController::quitarPuntoTuberia(const QString& id, int indice)
{
    _cambiarTuberia(id, [&](const std::shared_ptr<const ElementoTuberia>& t) {
        // The two ends cannot be removed, which keeps at least two points. With three points only
        // index 1 is accepted; with two, none is.
        if (indice <= 0 || indice >= t->puntos().size() - 1)
            return t;
        QList<QPointF> puntos = t->puntos();
        puntos.removeAt(indice);
        return t->copyWith({.puntos = std::move(puntos)});
    });
}

void EditorDiagramaController::anadirPuntoTuberia(const QString& id, int indice, QPointF punto)
{
    _cambiarTuberia(id, [&](const std::shared_ptr<const ElementoTuberia>& t) {
        if (indice < 0 || indice >= t->puntos().size())
            return t;
        QList<QPointF> puntos = t->puntos();
        // The new point goes after the given one: index 0 places it at position 1, inside the
        // first segment.
        puntos.insert(indice + 1, punto);
        return t->copyWith({.puntos = std::move(puntos)});
    });
}

void EditorDiagramaController::convertirEnFlechaDeLinea(const QString& id)
{
    actualizarElemento(id, [&](const PunteroElemento& e) -> PunteroElemento {
        if (e->clase() != TipoElemento::forma ||
            static_cast<const ElementoForma&>(*e).figura() != FiguraForma::flecha)
            return e;
        // The arrow becomes the centre line of its rotated box: half the width is turned by the
        // rotation and applied both ways from the centre. A box at (200, 200), 100 by 20, turned
        // 90 degrees has its centre at (250, 210) and gives the points (250, 160) and (250, 260).
        const Marco& m = e->marco();
        const double r = m.rotacion() * std::numbers::pi / 180.0;
        const QPointF h = QPointF(std::cos(r), std::sin(r)) * (m.ancho() / 2);
        const QPointF c = m.rect().center();
        const auto flecha = TuberiasEditorInterno::nueva(e->id(), {_redondear(c - h), _redondear(c + h)},
                                                         std::nullopt, std::nullopt, true);
        // The id is kept and the layer name and group are carried over, so the element keeps its
        // place in the diagram. Rotation goes to 0 because the points already contain the
        // direction. The colour is the fill or, failing that, the border.
        ElementoTuberia::Cambios cambios;
        cambios.comunes.marco = m.copyWith({.rotacion = 0});
        cambios.comunes.nombreCapa = e->nombreCapa();
        cambios.comunes.grupo = e->grupo();
        cambios.color = e->caja().relleno().value_or(e->caja().bordeColor());
        return flecha->copyWith(cambios);
    });
}

// --- Arrastre de un punto ---------------------------------------------------------------------------------

void EditorDiagramaController::empezarPunto(const QString& id, int indice)
{
    const auto t = tuberia(id);
    if (!t || indice < 0 || indice >= t->puntos().size())
        return;
    // The gesture opens before the anchor is released, so that release belongs to the same gesture
    // as the drag.
    iniciarGesto();
    _puntoArrastrado = PuntoArrastrado{indice, id};
    // A dragged end is detached first, so that it can follow the pointer. terminarPunto anchors it
    // again if it is dropped on a target.
    if (indice == 0 && t->inicio())
        anclarTuberia(id, true, std::nullopt, false);
    else if (indice == t->puntos().size() - 1 && t->fin())
        anclarTuberia(id, false, std::nullopt, false);
}

void EditorDiagramaController::moverPunto(QPointF punto)
{
    if (!_puntoArrastrado)
        return;
    const auto t = tuberia(_puntoArrastrado->tuberia);
    if (!t)
        return;
    const Instantanea antes = _diagrama;
    const int i = _puntoArrastrado->indice;
    std::optional<DestinoExtremo> destino;
    // Only the two ends look for a target; inner points just follow the pointer.
    if (i == 0 || i == t->puntos().size() - 1)
        destino = destinoEn(punto, t->esFlecha(), t->id());
    if (destino != _destinoPunto) {
        // The target can change while the rounded point stays the same. The flag makes sure the
        // highlight is still refreshed in that case.
        _destinoPunto = destino;
        _avisoPendiente = true;
    }
    moverPuntoTuberia(t->id(), i, destino ? destino->punto : punto);
    _avisarSiPendiente(antes);
}

void EditorDiagramaController::terminarPunto()
{
    // Both fields are emptied before the document changes, so whoever is notified by the anchoring
    // already sees the drag as finished.
    const std::optional<PuntoArrastrado> arrastrado = std::exchange(_puntoArrastrado, std::nullopt);
    const std::optional<DestinoExtremo> destino = std::exchange(_destinoPunto, std::nullopt);
    if (arrastrado && destino && tuberia(arrastrado->tuberia)) {
        const Instantanea antes = _diagrama;
        anclarTuberia(arrastrado->tuberia, arrastrado->indice == 0, destino->anclaje, false);
        // If anchoring left the document as it was, nothing else announces the end of the drag, so
        // it is done here.
        if (antes == _diagrama)
            notificar();
        return;
    }
    notificar();
}

// --- Arrastre de un tramo ---------------------------------------------------------------------------------

bool EditorDiagramaController::empezarTramo(const QString& id, QPointF punto)
{
    // Starts dragging one segment of the drawn route, which may have more corners than the stored
    // points. Returns false, with no gesture opened, when the pipe is missing, locked or has no
    // segment.
    const auto t = tuberia(id);
    if (!t || t->bloqueado())
        return false;
    const QList<QPointF> ruta = rutaTuberia(*t);
    if (ruta.size() < 2)
        return false;
    // Picks the segment nearest to the pointer; on a tie, as at a corner, the earlier one stays.
    // For the route (0, 0), (100, 0), (100, 50) and a pointer at (98, 30), the distances are 30
    // and 2, so index 1 is chosen.
    int mejor = 0;
    double mejorDistancia = fraccionEnRuta({ruta[0], ruta[1]}, punto).second;
    for (qsizetype k = 1; k + 1 < ruta.size(); ++k) {
        const double d = fraccionEnRuta({ruta[k], ruta[k + 1]}, punto).second;
        if (d < mejorDistancia) {
            mejorDistancia = d;
            mejor = static_cast<int>(k);
        }
    }
    iniciarGesto();
    _tramoArrastrado = TramoArrastrado{ruta, id, mejor};
    // The computed route is stored as the pipe's points, so the segment index refers to the same
    // corners in both.
    _cambiarTuberia(
        id,
        [&](const std::shared_ptr<const ElementoTuberia>& e) {
            return e->puntos() == ruta ? e : e->copyWith({.puntos = ruta});
        },
        false);
    return true;
}

void EditorDiagramaController::moverTramo(QPointF desplazamiento)
{
    if (!_tramoArrastrado)
        return;
    const auto t = tuberia(_tramoArrastrado->tuberia);
    if (!t)
        return;
    // Each move starts from the route saved at the beginning, so the displacement must be the
    // total since then and not the last step. This also keeps rounding from piling up.
    const QList<QPointF>& ruta = _tramoArrastrado->ruta;
    const int i = _tramoArrastrado->indice;
    const QPointF a = ruta[i], b = ruta[i + 1];
    // A segment that is neither horizontal nor vertical, or so short that it passes as both, moves
    // freely on the two axes.
    const bool horizontal = std::abs(a.y() - b.y()) < 0.5, vertical = std::abs(a.x() - b.x()) < 0.5;
    // Un tramo horizontal solo sube o baja; uno vertical solo va a los lados.
    QPointF d(std::round(desplazamiento.x()), std::round(desplazamiento.y()));
    if (horizontal && !vertical)
        d.setX(0);
    else if (vertical && !horizontal)
        d.setY(0);
    QList<QPointF> puntos;
    puntos.reserve(ruta.size() + 2);
    for (qsizetype k = 0; k < ruta.size(); ++k) {
        const bool movido = k == i || k == i + 1;
        // An anchored end has to stay in place, so its original point is kept and a new corner is
        // added beside it. Moving the first segment of (0, 0), (100, 0), (100, 50) down by 20 with
        // the start anchored gives (0, 0), (0, 20), (100, 20), (100, 50). The last point gets the
        // same treatment in reverse order.
        if (movido && k == 0 && t->inicio())
            puntos.append(ruta[k]);
        puntos.append(movido ? ruta[k] + d : ruta[k]);
        if (movido && k == ruta.size() - 1 && t->fin())
            puntos.append(ruta[k]);
    }
    _cambiarTuberia(
        t->id(),
        [&](const std::shared_ptr<const ElementoTuberia>& e) {
            return e->puntos() == puntos ? e : e->copyWith({.puntos = puntos});
        },
        false);
}

void EditorDiagramaController::terminarTramo()
{
    const std::optional<TramoArrastrado> tramo = std::exchange(_tramoArrastrado, std::nullopt);
    const Instantanea antes = _diagrama;
    if (tramo)
        _cambiarTuberia(
            tramo->tuberia,
            [](const std::shared_ptr<const ElementoTuberia>& e) {
                // A drag that returns to its starting position leaves the added corner on top of
                // the anchored end. Repeated points are removed here and not during the drag,
                // where moverTramo rebuilds the whole list each time.
                QList<QPointF> limpios = sinRepetidos(e->puntos());
                return limpios == e->puntos() ? e : e->copyWith({.puntos = std::move(limpios)});
            },
            false);
    if (antes == _diagrama)
        notificar();
}
