/*
 * Creates and edits pipes and line arrows without touching the state it receives: the editing
 * functions read an EstadoEdicion and hand back a ResultadoEdicion with the changed diagram. New
 * lines are built by tuberiaNuevaEntre; unirSeleccionados works out the two ends and passes them
 * to anadirTuberia, which inserts and selects the result. Edits to an existing line name it by id
 * and go through cambiarTuberia, whose callback returns the same pointer when there is nothing to
 * change. Turning an arrow shape into a line arrow uses cambiarElementos directly, because the
 * element is not yet a pipe.
 */
#include "Diagrama/Edicion/ComandosTuberias.h"

#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Documento/TuberiaNueva.h"
#include "Diagrama/Edicion/RejillaEdicion.h"
#include "Diagrama/Tuberias/BocasElemento.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Edicion {

std::shared_ptr<const ElementoTuberia> tuberiaNuevaEntre(const QString& id, const QList<QPointF>& puntos,
                                                         const std::optional<AnclajeTuberia>& inicio,
                                                         const std::optional<AnclajeTuberia>& fin,
                                                         bool flecha)
{
    // The default element is built once and shared; a new pipe is a copy of it with these changes,
    // so whatever is not set below keeps its default.
    static const auto base = std::make_shared<const ElementoTuberia>();
    const EstiloTuberiaNueva& e = flecha ? flechaNueva : tuberiaNueva;
    ElementoTuberia::Cambios c;
    c.comunes.id = id.isEmpty() ? nuevoIdDiagrama() : id;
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

bool unible(const ElementoDiagrama& e)
{
    return e.clase() != TipoElemento::tuberia && e.clase() != TipoElemento::desconocido;
}

// The upper bound is held at zero or more because std::clamp needs its low limit not to exceed the
// high one, which a negative screen size would break. On a screen 800 wide, x = -3.2 gives 0 and x
// = 12.6 gives 13.
QPointF redondearEnPantalla(const EstadoEdicion& estado, QPointF p)
{
    const PantallaDiagrama& pantalla = estado.pantalla();
    return {std::round(std::clamp(p.x(), 0.0, std::max(0.0, pantalla.ancho()))),
            std::round(std::clamp(p.y(), 0.0, std::max(0.0, pantalla.alto())))};
}

ResultadoEdicion anadirTuberia(const EstadoEdicion& estado, const QList<QPointF>& puntos,
                               const std::optional<AnclajeTuberia>& inicio,
                               const std::optional<AnclajeTuberia>& fin, bool flecha)
{
    // Built outside the lambda so that the id generated for it is still at hand for the selection.
    const auto elemento = tuberiaNuevaEntre({}, puntos, inicio, fin, flecha);
    return {.diagrama = conPantallaActual(
                estado,
                [&](const PantallaDiagrama& p) {
                    QList<PunteroElemento> lista = p.elementos();
                    lista.insert(flecha ? lista.size() : RejillaEdicion::capaTuberiasDe(lista), elemento);
                    return p.copyWith({.elementos = std::move(lista)});
                }),
            .seleccion = QStringList{elemento->id()}};
}

ResultadoEdicion unirSeleccionados(const EstadoEdicion& estado, bool flecha)
{
    QList<PunteroElemento> dos;
    for (const PunteroElemento& e : estado.seleccionados())
        if (unible(*e))
            dos.append(e);
    if (dos.size() < 2)
        return {};
    // The axis with the larger distance between centres decides which sides are joined, and a tie
    // counts as horizontal. Centres (100, 100) and (300, 150) give dx = 200 and dy = 50, so the
    // line leaves the right side of the first at (1, 0.5) and enters the left side of the second
    // at (0, 0.5). With a negative distance the two swap roles, so a line runs left to right or
    // top to bottom whatever the selection order.
    const QPointF c1 = dos[0]->marco().rect().center(), c2 = dos[1]->marco().rect().center();
    const double dx = c2.x() - c1.x(), dy = c2.y() - c1.y();
    PunteroElemento desde, hasta;
    std::optional<AnclajeTuberia> inicio, fin;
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
    // For an element that has bocas, the side midpoint chosen above gives way to the anchor
    // engancheEn finds towards the centre of the other element.
    const QRectF cajaDesde = desde->marco().rect(), cajaHasta = hasta->marco().rect();
    if (!bocasDe(*desde).isEmpty())
        inicio = engancheEn(*desde, cajaHasta.center()).first;
    if (!bocasDe(*hasta).isEmpty())
        fin = engancheEn(*hasta, cajaDesde.center()).first;
    // The end points must be resolved before the anchors are reset below: an arrow touching an
    // image loses that anchor but still needs the coordinates it gave.
    const QList<QPointF> puntos{inicio->en(cajaDesde), fin->en(cajaHasta)};
    if (flecha && desde->clase() == TipoElemento::imagen)
        inicio.reset();
    if (flecha && hasta->clase() == TipoElemento::imagen)
        fin.reset();
    return anadirTuberia(estado, puntos, inicio, fin, flecha);
}

ResultadoEdicion cambiarTuberia(const EstadoEdicion& estado, const QString& id, const CambioTuberia& cambio)
{
    return cambiarElementos(estado, {id}, [&](const PunteroElemento& e) -> PunteroElemento {
        // The class check must come before the static cast, which does no checking of its own; an
        // id that names another kind of element comes back as it was.
        if (e->clase() != TipoElemento::tuberia)
            return e;
        return cambio(std::static_pointer_cast<const ElementoTuberia>(e));
    });
}

ResultadoEdicion anclarTuberia(const EstadoEdicion& estado, const QString& id, bool inicio,
                               const std::optional<AnclajeTuberia>& anclaje)
{
    return cambiarTuberia(estado, id, [&](const std::shared_ptr<const ElementoTuberia>& t) {
        if ((inicio ? t->inicio() : t->fin()) == anclaje)
            return t;
        ElementoTuberia::Cambios c;
        if (inicio) {
            c.inicio = anclaje;
            // A missing anchor sets the quitar flag too, so that releasing the end can be told
            // apart from a change that does not mention it.
            c.quitarInicio = !anclaje;
        } else {
            c.fin = anclaje;
            c.quitarFin = !anclaje;
        }
        return t->copyWith(c);
    });
}

ResultadoEdicion moverPuntoTuberia(const EstadoEdicion& estado, const QString& id, int indice, QPointF punto)
{
    const QPointF q = redondearEnPantalla(estado, punto);
    return cambiarTuberia(estado, id, [&](const std::shared_ptr<const ElementoTuberia>& t) {
        // The comparison uses the rounded point, so dragging a point from (10, 20) to (10.3, 19.8)
        // returns the same pipe.
        if (indice < 0 || indice >= t->puntos().size() || t->puntos()[indice] == q)
            return t;
        QList<QPointF> puntos = t->puntos();
        puntos[indice] = q;
        return t->copyWith({.puntos = std::move(puntos)});
    });
}

ResultadoEdicion quitarPuntoTuberia(const EstadoEdicion& estado, const QString& id, int indice)
{
    return cambiarTuberia(estado, id, [&](const std::shared_ptr<const ElementoTuberia>& t) {
        // Both ends are refused, so a line never drops below two points here: with four points,
        // indices 1 and 2 can go, and with two points none can.
        if (indice <= 0 || indice >= t->puntos().size() - 1)
            return t;
        QList<QPointF> puntos = t->puntos();
        puntos.removeAt(indice);
        return t->copyWith({.puntos = std::move(puntos)});
    });
}

ResultadoEdicion anadirPuntoTuberia(const EstadoEdicion& estado, const QString& id, int indice, QPointF punto)
{
    return cambiarTuberia(estado, id, [&](const std::shared_ptr<const ElementoTuberia>& t) {
        if (indice < 0 || indice >= t->puntos().size())
            return t;
        QList<QPointF> puntos = t->puntos();
        // Index 0 on points A, B gives A, P, B. The last index is accepted as well and puts the
        // new point at the end.
        puntos.insert(indice + 1, punto);
        return t->copyWith({.puntos = std::move(puntos)});
    });
}

ResultadoEdicion convertirEnFlechaDeLinea(const EstadoEdicion& estado, const QString& id)
{
    return cambiarElementos(estado, {id}, [&](const PunteroElemento& e) -> PunteroElemento {
        if (e->clase() != TipoElemento::forma ||
            static_cast<const ElementoForma&>(*e).figura() != FiguraForma::flecha)
            return e;
        const Marco& m = e->marco();
        const double r = m.rotacion() * std::numbers::pi / 180.0;
        // Vector from the centre to the tip: half the width turned by the rotation. A frame 100
        // wide, centred on (200, 100) and rotated 90 degrees, gives (0, 50), so the line runs from
        // (200, 50) to (200, 150).
        const QPointF h = QPointF(std::cos(r), std::sin(r)) * (m.ancho() / 2);
        const QPointF c = m.rect().center();
        const auto flecha = tuberiaNuevaEntre(
            e->id(), {redondearEnPantalla(estado, c - h), redondearEnPantalla(estado, c + h)}, std::nullopt,
            std::nullopt, true);
        ElementoTuberia::Cambios cambios;
        // The rotation is cleared because the two points already carry it. Layer name and group
        // are copied over since the new line starts without those of the shape, and the colour
        // falls back to the border when there is no fill.
        cambios.comunes.marco = m.copyWith({.rotacion = 0});
        cambios.comunes.nombreCapa = e->nombreCapa();
        cambios.comunes.grupo = e->grupo();
        cambios.color = e->caja().relleno().value_or(e->caja().bordeColor());
        return flecha->copyWith(cambios);
    });
}

} // namespace Edicion
