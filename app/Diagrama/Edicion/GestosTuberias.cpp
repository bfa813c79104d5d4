/*
 * Builds and reshapes pipes and arrows from pointer positions, through three gestures: drawing
 * point by point, dragging one point and dragging one segment. A drawing lives only in this object
 * until it is finished and becomes a single command, whereas the two drags change the document at
 * every step after `iniciarGesto`. Each gesture keeps its state in an optional filled by its
 * starting method; without it the move methods return at once. Drawing and point dragging share
 * `destinoEn`, which looks first for an element through `equipoEn` and then for another pipe.
 */
#include "Diagrama/Edicion/GestosTuberias.h"

#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ComandosTuberias.h"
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

double distancia(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace TuberiasEditorInterno

// --- Consultas ----------------------------------------------------------------------------------------

std::shared_ptr<const ElementoTuberia> GestosTuberias::tuberia(const QString& id) const
{
    // The first element with the id settles the answer, and the class check is what makes the
    // static cast valid.
    for (const PunteroElemento& e : _editor.pantalla().elementos())
        if (e->id() == id)
            return e->clase() == TipoElemento::tuberia ? std::static_pointer_cast<const ElementoTuberia>(e)
                                                       : nullptr;
    return nullptr;
}

// Candidates are walked from the top of the drawing order down, so the first match is the one
// drawn uppermost. A container is only remembered, because something drawn below it may still
// match and takes precedence.
PunteroElemento GestosTuberias::equipoEn(QPointF p, bool flecha, const std::optional<QString>& excluido,
                                         double margen) const
{
    using namespace TuberiasEditorInterno;
    const RejillaEdicion& rejilla = _editor._rejillaActual();
    const QList<PunteroElemento>& elementos = rejilla.elementos();
    // When an existing pipe is being edited, its own position separates "above" from "below".
    // Without one, or if its id is not in the grid, the general pipe layer is used.
    int capa = excluido ? rejilla.indice(*excluido) : -1;
    if (capa < 0)
        capa = rejilla.capaTuberias();
    // Lo más lejos que puede acertar: la caja con el margen o una boca a margen + 8.
    const double alcance = std::max({margen, margen + alcanceBoca, 0.0});
    std::vector<int> candidatos;
    // The search area must cover the farthest possible hit: with the default margin of 14, a port
    // can attract from 14 + 8 = 22 units away, so the square extends 22 to each side.
    rejilla.tocan(p.x() - alcance, p.y() - alcance, p.x() + alcance, p.y() + alcance, candidatos);
    RejillaEdicion::ordenar(candidatos);
    PunteroElemento contenedor;
    for (auto it = candidatos.rbegin(); it != candidatos.rend(); ++it) {
        const int i = *it;
        const PunteroElemento& e = elementos[i];
        const TipoElemento clase = e->clase();
        // Arrows do not hook onto images, and nothing hooks onto an element on a sheet that is not
        // showing.
        if (clase == TipoElemento::tuberia || clase == TipoElemento::desconocido ||
            (flecha && clase == TipoElemento::imagen) || _editor._enOtraHoja(rejilla, i))
            continue;
        if (i < capa) {
            if (clase == TipoElemento::forma) {
                // A shape beneath the pipes is judged by its ports alone; a point in the middle of
                // its box, far from every port, passes through to what lies below.
                const QList<Boca> bocas = bocasDe(*e);
                if (std::any_of(bocas.begin(), bocas.end(),
                                [&](const Boca& b) { return distancia(b.punto, p) <= margen + alcanceBoca; }))
                    return e;
                continue;
            }
            // Containers and images beneath the layer are skipped, while other classes there still
            // go through the box test.
            if (clase == TipoElemento::contenedor || clase == TipoElemento::imagen)
                continue;
        }
        const Marco& m = e->marco();
        // The unrotated frame is widened by the margin on all sides. For x = 100, width 50 and
        // margin 14, it accepts from 86 up to, but not including, 164.
        const bool dentro = m.x() - margen <= p.x() && p.x() < m.x() + m.ancho() + margen &&
                            m.y() - margen <= p.y() && p.y() < m.y() + m.alto() + margen;
        if (!dentro)
            continue;
        if (clase != TipoElemento::contenedor)
            return e;
        // Keeps the uppermost container, since the walk goes downwards.
        if (!contenedor)
            contenedor = e;
    }
    return contenedor;
}

std::optional<DestinoExtremo> GestosTuberias::destinoEn(QPointF p, bool flecha,
                                                        const std::optional<QString>& excluir) const
{
    if (const PunteroElemento e = equipoEn(p, flecha, excluir)) {
        auto [anclaje, punto] = engancheEn(*e, p);
        return DestinoExtremo{std::move(anclaje), punto, e->marco().rect(), puntosDeEnganche(*e)};
    }
    const RejillaEdicion& rejilla = _editor._rejillaActual();
    std::vector<int> candidatos;
    rejilla.tocan(p.x(), p.y(), p.x(), p.y(), candidatos);
    RejillaEdicion::ordenar(candidatos);
    for (auto it = candidatos.rbegin(); it != candidatos.rend(); ++it) {
        const PunteroElemento& e = rejilla.elementos()[*it];
        if (e->clase() != TipoElemento::tuberia)
            continue;
        const auto& t = static_cast<const ElementoTuberia&>(*e);
        // Leaves out the excluded pipe itself and any pipe with an end anchored to it; otherwise
        // dragging an end could leave two pipes anchored directly to each other.
        if (excluir && (t.id() == *excluir || (t.inicio() && t.inicio()->elemento() == *excluir) ||
                        (t.fin() && t.fin()->elemento() == *excluir)))
            continue;
        const QList<QPointF>& ruta = rejilla.ruta(*it);
        const auto [fraccion, d] = fraccionEnRuta(ruta, p);
        // The reach grows with the thickness: a pipe 14 thick accepts points up to 7 plus
        // `alcanceRuta` from its centre line. The end lands on the route at the nearest fraction,
        // not under the pointer, and there is no box to highlight.
        if (d <= t.grosor() / 2 + RejillaEdicion::alcanceRuta)
            return DestinoExtremo{AnclajeTuberia(t.id(), 0.5, 0.5, fraccion),
                                  puntoEnRuta(ruta, fraccion).first,
                                  std::nullopt,
                                  {}};
    }
    return std::nullopt;
}

// --- Herramienta y dibujo -------------------------------------------------------------------------------

void GestosTuberias::herramientaTuberia(bool flecha)
{
    const QList<PunteroElemento> elegidos = _editor.estado().seleccionados();
    const auto elegibles = std::count_if(elegidos.begin(), elegidos.end(),
                                         [](const PunteroElemento& e) { return Edicion::unible(*e); });
    // Only joinable elements count, so two shapes selected together with a pipe are still joined.
    // One or three shapes start a drawing instead.
    if (elegibles == 2)
        _editor.aplicar(Edicion::unirSeleccionados(_editor.estado(), flecha));
    else
        empezarDibujo(flecha);
}

void GestosTuberias::empezarDibujo(bool flecha)
{
    _flecha = flecha;
    // An empty list means a drawing is active with no points yet; an empty optional means there is
    // no drawing.
    _dibujo = QList<QPointF>{};
    _inicioDibujo.reset();
    _cursorDibujo.reset();
    _destinoDibujo.reset();
    _editor._seleccionSinNotificar({});
    _editor.notificar();
}

void GestosTuberias::moverDibujo(QPointF punto)
{
    if (!_dibujo)
        return;
    std::optional<DestinoExtremo> destino = destinoEn(punto, _flecha);
    // The cursor jumps to the hooking point when there is a destination, so the preview shows
    // where the end would really land. Elsewhere the position is rounded.
    const QPointF cursor = destino ? destino->punto : Edicion::redondearEnPantalla(_editor.estado(), punto);
    // Small pointer movements that resolve to the same cursor and destination cause no
    // notification.
    if (destino == _destinoDibujo && _cursorDibujo == cursor)
        return;
    _destinoDibujo = std::move(destino);
    _cursorDibujo = cursor;
    _editor.notificar();
}

// Builds a temporary pipe that is never added to the document. One placed point plus the cursor is
// already enough to show it.
std::shared_ptr<const ElementoTuberia> GestosTuberias::tuberiaDibujo() const
{
    if (!_dibujo)
        return nullptr;
    QList<QPointF> puntos = *_dibujo;
    if (_cursorDibujo)
        puntos.append(*_cursorDibujo);
    if (puntos.size() < 2)
        return nullptr;
    // The default pipe is created once and reused; `copyWith` returns a separate pipe with the
    // preview's values.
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

// Works out its own destination from the clicked point instead of using the one from the last
// move, so a click without a previous move gives the right result.
void GestosTuberias::clicDibujo(QPointF punto)
{
    if (!_dibujo)
        return;
    const std::optional<DestinoExtremo> destino = destinoEn(punto, _flecha);
    const QPointF q = destino ? destino->punto : Edicion::redondearEnPantalla(_editor.estado(), punto);
    if (_dibujo->isEmpty()) {
        _dibujo = QList<QPointF>{q};
        // The start anchor is cleared before being set, so a first click on empty space leaves the
        // start loose.
        _inicioDibujo.reset();
        if (destino)
            _inicioDibujo = destino->anclaje;
        _editor.notificar();
        return;
    }
    // Checked before adding the point, so that a double click ends the pipe without a duplicate.
    // From (100, 100), a click at (105, 105) is about 7.1 away and finishes; one at (106, 106) is
    // about 8.5 away and adds a point.
    if (TuberiasEditorInterno::distancia(_dibujo->last(), q) < TuberiasEditorInterno::distanciaTerminar) {
        terminarDibujo();
        return;
    }
    _dibujo->append(q);
    // Landing on something to hook onto finishes the pipe there, anchored, with no further click.
    if (destino) {
        terminarDibujo(destino->anclaje);
        return;
    }
    _editor.notificar();
}

void GestosTuberias::terminarDibujo(std::optional<AnclajeTuberia> fin)
{
    // Points, start and kind are copied before `cancelarDibujo` empties the state. It is called
    // with false because this method notifies or applies afterwards.
    const QList<QPointF> puntos = _dibujo.value_or(QList<QPointF>{});
    const std::optional<AnclajeTuberia> inicio = _inicioDibujo;
    const bool flecha = _flecha;
    cancelarDibujo(false);
    // A single point makes no pipe: the drawing is dropped without touching the document, but the
    // preview still has to disappear.
    if (puntos.size() < 2) {
        _editor.notificar();
        return;
    }
    _editor.aplicar(Edicion::anadirTuberia(_editor.estado(), sinRepetidos(puntos), inicio, fin, flecha));
}

void GestosTuberias::cancelarDibujo(bool avisar)
{
    _dibujo.reset();
    _inicioDibujo.reset();
    _cursorDibujo.reset();
    _destinoDibujo.reset();
    if (avisar)
        _editor.notificar();
}

void GestosTuberias::engancharExtremosSueltos(const QString& id)
{
    for (const bool inicio : {true, false}) {
        // The pipe is read again for each end because anchoring the first one may have replaced it
        // in the document.
        const auto t = tuberia(id);
        if (!t || t->puntos().isEmpty() || (inicio ? t->inicio() : t->fin()))
            continue;
        const QPointF p = inicio ? t->puntos().first() : t->puntos().last();
        // The smaller margin of 4 requires the end to be almost on the element: it accepts the box
        // widened by 4, or ports within 12 for shapes beneath the pipe. Other pipes are not
        // considered.
        if (const PunteroElemento e = equipoEn(p, t->esFlecha(), id, TuberiasEditorInterno::margenEnganche))
            _editor.aplicar(Edicion::anclarTuberia(_editor.estado(), id, inicio, engancheEn(*e, p).first),
                            std::nullopt, false);
    }
}

// --- Arrastre de un punto ---------------------------------------------------------------------------------

void GestosTuberias::empezarPunto(const QString& id, int indice)
{
    const auto t = tuberia(id);
    if (!t || indice < 0 || indice >= t->puntos().size())
        return;
    // The gesture starts before the end is released, so that release belongs to the same gesture
    // as the movement that follows.
    _editor.iniciarGesto();
    _puntoArrastrado = PuntoArrastrado{indice, id};
    // An anchored end must be detached first so that it can follow the pointer. Intermediate
    // points have no anchor and need nothing.
    if (indice == 0 && t->inicio())
        _editor.aplicar(Edicion::anclarTuberia(_editor.estado(), id, true, std::nullopt), std::nullopt,
                        false);
    else if (indice == t->puntos().size() - 1 && t->fin())
        _editor.aplicar(Edicion::anclarTuberia(_editor.estado(), id, false, std::nullopt), std::nullopt,
                        false);
}

void GestosTuberias::moverPunto(QPointF punto)
{
    if (!_puntoArrastrado)
        return;
    const auto t = tuberia(_puntoArrastrado->tuberia);
    if (!t)
        return;
    const Instantanea antes = _editor.diagrama();
    const int i = _puntoArrastrado->indice;
    std::optional<DestinoExtremo> destino;
    // Only the first and last points look for a destination; the pipe's own id is passed so that
    // it cannot hook onto itself.
    if (i == 0 || i == t->puntos().size() - 1)
        destino = destinoEn(punto, t->esFlecha(), t->id());
    if (destino != _destinoPunto) {
        _destinoPunto = destino;
        _editor._avisoPendiente = true;
    }
    // While dragging, the end is only placed at the destination's point; the anchor itself is set
    // by `terminarPunto`.
    _editor.aplicar(
        Edicion::moverPuntoTuberia(_editor.estado(), t->id(), i, destino ? destino->punto : punto),
        std::nullopt, false);
    _editor._avisarSiPendiente(antes);
}

void GestosTuberias::terminarPunto()
{
    // The state is emptied before applying, so the gesture is already over when the editor changes
    // the document.
    const std::optional<PuntoArrastrado> arrastrado = std::exchange(_puntoArrastrado, std::nullopt);
    const std::optional<DestinoExtremo> destino = std::exchange(_destinoPunto, std::nullopt);
    if (arrastrado && destino && tuberia(arrastrado->tuberia)) {
        const Instantanea antes = _editor.diagrama();
        // A stored destination implies that an end was dragged, so index 0 is the start and any
        // other index is the end.
        _editor.aplicar(Edicion::anclarTuberia(_editor.estado(), arrastrado->tuberia, arrastrado->indice == 0,
                                               destino->anclaje),
                        std::nullopt, false);
        // If anchoring left the same snapshot, the highlighted destination has still gone and the
        // notification is sent here.
        if (antes == _editor.diagrama())
            _editor.notificar();
        return;
    }
    _editor.notificar();
}

// --- Arrastre de un tramo ---------------------------------------------------------------------------------

bool GestosTuberias::empezarTramo(const QString& id, QPointF punto)
{
    // A missing or locked pipe, or a route with fewer than two points, returns false before any
    // gesture starts, leaving the document and history alone.
    const auto t = tuberia(id);
    if (!t || t->bloqueado())
        return false;
    const QList<QPointF> ruta = rutaTuberia(*t);
    if (ruta.size() < 2)
        return false;
    int mejor = 0;
    double mejorDistancia = fraccionEnRuta({ruta[0], ruta[1]}, punto).second;
    for (qsizetype k = 1; k + 1 < ruta.size(); ++k) {
        const double d = fraccionEnRuta({ruta[k], ruta[k + 1]}, punto).second;
        // The strict comparison keeps the earlier segment on a tie, for instance when the pointer
        // is exactly on a shared corner.
        if (d < mejorDistancia) {
            mejorDistancia = d;
            mejor = static_cast<int>(k);
        }
    }
    _editor.iniciarGesto();
    _tramoArrastrado = TramoArrastrado{ruta, id, mejor};
    // The full route replaces the pipe's points, so the segment index found above also matches the
    // points from here on. Returning the same pointer when they are equal marks the pipe as
    // unchanged.
    _editor.aplicar(Edicion::cambiarTuberia(_editor.estado(), id,
                                            [&](const std::shared_ptr<const ElementoTuberia>& e) {
                                                return e->puntos() == ruta ? e
                                                                           : e->copyWith({.puntos = ruta});
                                            }),
                    std::nullopt, false);
    return true;
}

void GestosTuberias::moverTramo(QPointF desplazamiento)
{
    if (!_tramoArrastrado)
        return;
    const auto t = tuberia(_tramoArrastrado->tuberia);
    if (!t)
        return;
    // The displacement is the total since the drag began, and it is applied to the saved route.
    // Using the pipe's current points would add up the movement of every step.
    const QList<QPointF>& ruta = _tramoArrastrado->ruta;
    const int i = _tramoArrastrado->indice;
    const QPointF a = ruta[i], b = ruta[i + 1];
    const bool horizontal = std::abs(a.y() - b.y()) < 0.5, vertical = std::abs(a.x() - b.x()) < 0.5;
    // Un tramo horizontal solo sube o baja; uno vertical solo va a los lados.
    QPointF d(std::round(desplazamiento.x()), std::round(desplazamiento.y()));
    // A slanted segment, or one so short that it counts as both horizontal and vertical, moves
    // freely on both axes.
    if (horizontal && !vertical)
        d.setX(0);
    else if (vertical && !horizontal)
        d.setY(0);
    QList<QPointF> puntos;
    puntos.reserve(ruta.size() + 2);
    for (qsizetype k = 0; k < ruta.size(); ++k) {
        const bool movido = k == i || k == i + 1;
        // An anchored end has to stay where it is, so its original point is kept and a new corner
        // joins it to the moved segment. Moving the first segment of (0,0), (100,0), (100,50) down
        // by 20 gives (0,0), (0,20), (100,20), (100,50). The same is done in mirror order at the
        // far end, hence the two extra places reserved.
        if (movido && k == 0 && t->inicio())
            puntos.append(ruta[k]);
        puntos.append(movido ? ruta[k] + d : ruta[k]);
        if (movido && k == ruta.size() - 1 && t->fin())
            puntos.append(ruta[k]);
    }
    _editor.aplicar(Edicion::cambiarTuberia(_editor.estado(), t->id(),
                                            [&](const std::shared_ptr<const ElementoTuberia>& e) {
                                                return e->puntos() == puntos
                                                           ? e
                                                           : e->copyWith({.puntos = puntos});
                                            }),
                    std::nullopt, false);
}

void GestosTuberias::terminarTramo()
{
    const std::optional<TramoArrastrado> tramo = std::exchange(_tramoArrastrado, std::nullopt);
    const Instantanea antes = _editor.diagrama();
    if (tramo)
        _editor.aplicar(Edicion::cambiarTuberia(_editor.estado(), tramo->tuberia,
                                                [](const std::shared_ptr<const ElementoTuberia>& e) {
                                                    // Repeated points are removed only on release: a
                                                    // segment with an anchored end that returns to its
                                                    // starting place leaves that end twice in the list.
                                                    QList<QPointF> limpios = sinRepetidos(e->puntos());
                                                    return limpios == e->puntos()
                                                               ? e
                                                               : e->copyWith({.puntos = std::move(limpios)});
                                                }),
                        std::nullopt, false);
    // Covers both a release without an active drag and one where the cleanup changed nothing.
    if (antes == _editor.diagrama())
        _editor.notificar();
}
