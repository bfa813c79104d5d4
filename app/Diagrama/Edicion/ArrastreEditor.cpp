// Los gestos de arrastre y redimensionado del controlador del editor: el imán, las guías, el hueco bajo el
// elemento que se arrastra, la pantalla a la que se lleva y la suelta.

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <algorithm>
#include <cmath>

namespace ArrastreEditorInterno {

// Half-open on the right and bottom, so a point on a border shared by two slots belongs to one of
// them: with slots at 0..100 and 100..200, x = 100 falls in the second. QRectF::contains would
// accept it in both.
bool dentro(const QRectF& r, QPointF p)
{
    return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

} // namespace ArrastreEditorInterno

// Finds the slot that would receive the element if it were dropped at the point, or nothing. It
// only looks; the exchange itself is done later by soltarArrastrados, with the slot remembered in
// _huecoObjetivo.
std::optional<RefHueco> EditorDiagramaController::_huecoBajo(const QString& id, QPointF punto) const
{
    const RejillaEdicion& rejilla = _rejillaActual();
    const QList<PunteroElemento>& elementos = rejilla.elementos();
    const int propio = rejilla.indice(id);
    // Containers and pipes do not go into slots. The negative index has to be tested first,
    // because the other conditions use it to read the list.
    if (propio < 0 || elementos[propio]->clase() == TipoElemento::contenedor ||
        elementos[propio]->clase() == TipoElemento::tuberia)
        return std::nullopt;
    const bool enHueco = elementos[propio]->enContenedor();
    for (const int i : rejilla.contenedoresEn(punto)) {
        const auto& c = static_cast<const ElementoContenedor&>(*elementos[i]);
        const QList<Rectangulo> rects = c.rects();
        // Slot numbers run through all the sheets of a container, so the search is limited to the
        // range of the visible sheet; otherwise a slot of a hidden sheet could be chosen.
        const auto [primero, fin] = rangoHojaVisible(c);
        for (int n = primero; n < fin && n < rects.size(); ++n) {
            if (!ArrastreEditorInterno::dentro(rects[n].rect(), punto) || c.absorbidoPor(n))
                continue;
            const int ocupante = rejilla.enHueco(c.id(), n);
            // An element that comes from outside has no slot to give in exchange, so a taken slot
            // refuses it and the search ends there, without trying further containers. One that is
            // already in a container may aim at a taken slot, and the two will swap.
            if (ocupante >= 0 && elementos[ocupante]->id() != id && !enHueco)
                return std::nullopt;
            return RefHueco{c.id(), n};
        }
    }
    return std::nullopt;
}

// --- Arrastre ---------------------------------------------------------------------------------------------

QList<QRectF> EditorDiagramaController::_otros(const QSet<QString>& ids, const QRectF& caja,
                                               double umbral) const
{
    return _rejillaActual().cajasIman(caja, umbral, ids);
}

// Only records that a notice is due; the caller decides when to send it. Equal guides leave the
// flag as it was, so a notice already pending is not lost.
void EditorDiagramaController::_fijarGuias(QList<GuiaLienzo> guias)
{
    if (guias == _guias)
        return;
    _guias = std::move(guias);
    _avisoPendiente = true;
}

void EditorDiagramaController::_avisarSiPendiente(const Instantanea& antes)
{
    // Guides or targets can change while the diagram stays the same, for example when rounding
    // gives the same frames. This sends the notice for that case; if the diagram did change,
    // nothing is added here.
    if (_avisoPendiente && antes == _diagrama)
        notificar();
    _avisoPendiente = false;
}

void EditorDiagramaController::desplazarDesde(const QHash<QString, Marco>& inicios, QPointF desplazamiento,
                                              bool iman, double umbral)
{
    using namespace ArrastreEditorInterno;
    // The offset is the total since the gesture began, not the step since the last call. Frames
    // are computed again from their starting ones, so neither rounding nor snapping builds up from
    // one movement to the next.
    const Instantanea antes = _diagrama;
    QSet<QString> ids;
    for (auto it = inicios.begin(); it != inicios.end(); ++it)
        ids.insert(it.key());
    if (umbral > 0 && !inicios.isEmpty() && iman) {
        QRectF caja;
        for (const Marco& m : inicios)
            caja = caja.isNull() ? m.rect() : caja.united(m.rect());
        // The box around the whole selection is what snaps, and its correction is added to the
        // shared offset, so the dragged elements receive the same shift. The dragged ids are
        // excluded from the candidates so that they do not snap to themselves.
        const ResultadoIman r = imanMover(
            caja.translated(desplazamiento),
            cuadriculaActiva() ? std::optional<double>(pasoCuadricula()) : std::nullopt, guiasActivas(),
            pantalla().rect(), _otros(ids, caja.translated(desplazamiento), umbral), umbral);
        desplazamiento += r.desplazamiento;
        _fijarGuias(r.lineas);
    } else {
        _fijarGuias({});
    }
    _arrastrados = ids;
    std::optional<RefHueco> objetivo;
    // Just a single dragged element can aim at a slot. Its centre is tested after the snap
    // correction, not the position of the pointer.
    if (inicios.size() == 1)
        objetivo = _huecoBajo(inicios.begin().key(), inicios.begin()->rect().center() + desplazamiento);
    if (objetivo != _huecoObjetivo) {
        _huecoObjetivo = std::move(objetivo);
        _avisoPendiente = true;
    }
    aplicar(Edicion::desplazarMarcos(estado(), inicios, desplazamiento), std::nullopt, false);
    _avisarSiPendiente(antes);
}

void EditorDiagramaController::_limpiarArrastre()
{
    _arrastrados.clear();
    // Must be read before the resets below, which erase what it checks. Like _fijarGuias, this
    // method leaves the notice to its caller.
    if (_huecoObjetivo || _pantallaObjetivo)
        _avisoPendiente = true;
    _huecoObjetivo.reset();
    _pantallaObjetivo.reset();
    _fijarGuias({});
}

void EditorDiagramaController::terminarArrastre()
{
    // Copied before _limpiarArrastre empties both members; the drop below still needs them.
    const QSet<QString> arrastrados = _arrastrados;
    const std::optional<RefHueco> objetivo = _huecoObjetivo;
    _limpiarArrastre();
    _avisoPendiente = false;
    // No element was being dragged, but guides and targets may just have been cleared, so the
    // notice is sent anyway.
    if (arrastrados.isEmpty()) {
        notificar();
        return;
    }
    aplicar(Edicion::soltarArrastrados(estado(), arrastrados, objetivo), std::nullopt, false);
}

void EditorDiagramaController::apuntarPantalla(const std::optional<QString>& id)
{
    std::optional<QString> nuevo;
    // The current screen and an id that is not in the diagram both count as no target, so pointing
    // at them clears an earlier one.
    if (id && *id != pantalla().id() && _diagrama->pantalla(*id))
        nuevo = id;
    if (nuevo == _pantallaObjetivo)
        return;
    _pantallaObjetivo = std::move(nuevo);
    notificar();
}

// Returns how many elements moved, contents of containers included, or 0 if the command gave no
// edit. In that case it still notifies, because the state of the gesture has been cleared.
int EditorDiagramaController::moverAPantalla(const QHash<QString, Marco>& inicios, const QString& destino)
{
    _limpiarArrastre();
    _avisoPendiente = false;
    const Edicion::ResultadoMovidos r = Edicion::moverAPantalla(estado(), inicios, destino);
    if (r.edicion.vacio()) {
        notificar();
        return 0;
    }
    aplicar(r.edicion, std::nullopt, false);
    return r.movidos;
}

// --- Redimensionado y marco -------------------------------------------------------------------------------

void EditorDiagramaController::redimensionar(const QString& id, const Marco& propuesto, int ladoX, int ladoY,
                                             bool iman, double umbral)
{
    const Instantanea antes = _diagrama;
    Marco marco = propuesto;
    // Snapping works on the sides of an unrotated rectangle, so a rotated frame is applied exactly
    // as proposed, without rounding either.
    if (umbral > 0 && iman && propuesto.rotacion() == 0) {
        const auto [caja, guias] = imanRedimensionar(
            ladoX, ladoY, propuesto.rect(),
            cuadriculaActiva() ? std::optional<double>(pasoCuadricula()) : std::nullopt, guiasActivas(),
            pantalla().rect(), umbral, _otros({id}, propuesto.rect(), umbral));
        marco = propuesto.copyWith({.x = std::round(caja.left()),
                                    .y = std::round(caja.top()),
                                    .ancho = std::round(caja.width()),
                                    .alto = std::round(caja.height())});
        _fijarGuias(guias);
    } else {
        _fijarGuias({});
    }
    aplicar(Edicion::cambiarMarco(estado(), id, marco), std::nullopt, false);
    _avisarSiPendiente(antes);
}

void EditorDiagramaController::limpiarGuias()
{
    // Clears the list directly instead of through _fijarGuias, which would leave a notice pending
    // without sending it.
    if (_guias.isEmpty())
        return;
    _guias.clear();
    notificar();
}
