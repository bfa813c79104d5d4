/*
 * Turns pointer movement into moves and resizes of elements, computing each one from the starting
 * frames and handing the resulting command to the editor with no history step. Every step of a
 * move leaves behind the dragged ids and, when there is one, the slot under the element; releasing
 * the drag reads both, so it depends on the last move. Changes to guides or targets during a
 * gesture raise the editor's `_avisoPendiente` flag instead of notifying at once, and the step
 * ends by passing the earlier snapshot to `_avisarSiPendiente`.
 */
#include "Diagrama/Edicion/GestosArrastre.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <algorithm>
#include <cmath>

namespace GestosArrastreInterno {

// Left and top edges count as inside, right and bottom do not. With slots covering 0–100 and
// 100–200, a point at x = 100 belongs only to the second.
bool dentro(const QRectF& r, QPointF p)
{
    return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

} // namespace GestosArrastreInterno

// Containers, pipes and ids that are not in the grid get no slot. The remaining elements are
// tested against the slots of the visible sheet in each container under the point.
std::optional<RefHueco> GestosArrastre::_huecoBajo(const QString& id, QPointF punto) const
{
    const RejillaEdicion& rejilla = _editor._rejillaActual();
    const QList<PunteroElemento>& elementos = rejilla.elementos();
    const int propio = rejilla.indice(id);
    if (propio < 0 || elementos[propio]->clase() == TipoElemento::contenedor ||
        elementos[propio]->clase() == TipoElemento::tuberia)
        return std::nullopt;
    const bool enHueco = elementos[propio]->enContenedor();
    const EstadoEdicion estado = _editor.estado();
    for (const int i : rejilla.contenedoresEn(punto)) {
        const auto& c = static_cast<const ElementoContenedor&>(*elementos[i]);
        const QList<Rectangulo> rects = c.rects();
        const auto [primero, fin] = Edicion::rangoHojaVisible(estado, c);
        for (int n = primero; n < fin && n < rects.size(); ++n) {
            if (!GestosArrastreInterno::dentro(rects[n].rect(), punto) || c.absorbidoPor(n))
                continue;
            const int ocupante = rejilla.enHueco(c.id(), n);
            // An element coming from outside any slot cannot target one occupied by another
            // element, and the search ends there without trying further containers. An element
            // already in a slot may target an occupied one.
            if (ocupante >= 0 && elementos[ocupante]->id() != id && !enHueco)
                return std::nullopt;
            return RefHueco{c.id(), n};
        }
    }
    return std::nullopt;
}

// --- Arrastre ---------------------------------------------------------------------------------------------

QList<QRectF> GestosArrastre::_otros(const QSet<QString>& ids, const QRectF& caja, double umbral) const
{
    return _editor._rejillaActual().cajasIman(caja, umbral, ids);
}

// Only raises the flag; the caller has to notify. Equal guides leave it untouched, so moving along
// the same guide asks for no extra notice.
void GestosArrastre::_fijarGuias(QList<GuiaLienzo> guias)
{
    if (guias == _guias)
        return;
    _guias = std::move(guias);
    _editor._avisoPendiente = true;
}

void GestosArrastre::desplazarDesde(const QHash<QString, Marco>& inicios, QPointF desplazamiento, bool iman,
                                    double umbral)
{
    using namespace GestosArrastreInterno;
    const Instantanea antes = _editor.diagrama();
    QSet<QString> ids;
    for (auto it = inicios.begin(); it != inicios.end(); ++it)
        ids.insert(it.key());
    if (umbral > 0 && !inicios.isEmpty() && iman) {
        QRectF caja;
        // A null box marks the first frame, which seeds the union; the group then snaps as one box
        // and keeps its inner distances.
        for (const Marco& m : inicios)
            caja = caja.isNull() ? m.rect() : caja.united(m.rect());
        const AjustesLienzo& ajustes = AjustesLienzo::instancia();
        const ResultadoIman r = imanMover(
            caja.translated(desplazamiento),
            ajustes.cuadriculaActiva() ? std::optional<double>(ajustes.pasoCuadricula()) : std::nullopt,
            ajustes.guiasActivas(), _editor.pantalla().rect(),
            _otros(ids, caja.translated(desplazamiento), umbral), umbral);
        // The snap correction is added to the raw displacement of this call: 37 with a correction
        // of 3 moves everything by 40 from its starting frame.
        desplazamiento += r.desplazamiento;
        _fijarGuias(r.lineas);
    } else {
        _fijarGuias({});
    }
    _arrastrados = ids;
    std::optional<RefHueco> objetivo;
    // Slots are looked up only when a single element is dragged, using its centre after snapping
    // rather than the pointer.
    if (inicios.size() == 1)
        objetivo = _huecoBajo(inicios.begin().key(), inicios.begin()->rect().center() + desplazamiento);
    if (objetivo != _huecoObjetivo) {
        _huecoObjetivo = std::move(objetivo);
        _editor._avisoPendiente = true;
    }
    _editor.aplicar(Edicion::desplazarMarcos(_editor.estado(), inicios, desplazamiento), std::nullopt, false);
    _editor._avisarSiPendiente(antes);
}

void GestosArrastre::_limpiar()
{
    _arrastrados.clear();
    if (_huecoObjetivo || _pantallaObjetivo)
        _editor._avisoPendiente = true;
    _huecoObjetivo.reset();
    _pantallaObjetivo.reset();
    _fijarGuias({});
}

void GestosArrastre::terminarArrastre()
{
    // Both values are copied first because `_limpiar` erases them.
    const QSet<QString> arrastrados = _arrastrados;
    const std::optional<RefHueco> objetivo = _huecoObjetivo;
    _limpiar();
    _editor._avisoPendiente = false;
    if (arrastrados.isEmpty()) {
        _editor.notificar();
        return;
    }
    _editor.aplicar(Edicion::soltarArrastrados(_editor.estado(), arrastrados, objetivo), std::nullopt, false);
}

void GestosArrastre::apuntarPantalla(const std::optional<QString>& id)
{
    // Stays empty for the current screen or an unknown id, so pointing at either one clears an
    // earlier target.
    std::optional<QString> nuevo;
    if (id && *id != _editor.pantalla().id() && _editor.diagrama()->pantalla(*id))
        nuevo = id;
    if (nuevo == _pantallaObjetivo)
        return;
    _pantallaObjetivo = std::move(nuevo);
    _editor.notificar();
}

int GestosArrastre::moverAPantalla(const QHash<QString, Marco>& inicios, const QString& destino)
{
    _limpiar();
    _editor._avisoPendiente = false;
    const Edicion::ResultadoMovidos r = Edicion::moverAPantalla(_editor.estado(), inicios, destino);
    // Even with nothing moved, `_limpiar` may have removed guides or targets, so the editor is
    // notified here.
    if (r.edicion.vacio()) {
        _editor.notificar();
        return 0;
    }
    _editor.aplicar(r.edicion, std::nullopt, false);
    return r.movidos;
}

// --- Redimensionado y marco -------------------------------------------------------------------------------

void GestosArrastre::redimensionar(const QString& id, const Marco& propuesto, int ladoX, int ladoY, bool iman,
                                   double umbral)
{
    const Instantanea antes = _editor.diagrama();
    Marco marco = propuesto;
    if (umbral > 0 && iman && propuesto.rotacion() == 0) {
        const AjustesLienzo& ajustes = AjustesLienzo::instancia();
        const auto [caja, guias] = imanRedimensionar(
            ladoX, ladoY, propuesto.rect(),
            ajustes.cuadriculaActiva() ? std::optional<double>(ajustes.pasoCuadricula()) : std::nullopt,
            ajustes.guiasActivas(), _editor.pantalla().rect(), umbral,
            _otros({id}, propuesto.rect(), umbral));
        // Position and size are rounded separately: left 10.4 and width 20.4 become 10 and 20.
        // Fields not listed keep the values of the proposed frame.
        marco = propuesto.copyWith({.x = std::round(caja.left()),
                                    .y = std::round(caja.top()),
                                    .ancho = std::round(caja.width()),
                                    .alto = std::round(caja.height())});
        _fijarGuias(guias);
    } else {
        _fijarGuias({});
    }
    _editor.aplicar(Edicion::cambiarMarco(_editor.estado(), id, marco), std::nullopt, false);
    _editor._avisarSiPendiente(antes);
}

// Unlike `_fijarGuias`, this notifies directly, so it works outside a move or resize.
void GestosArrastre::limpiarGuias()
{
    if (_guias.isEmpty())
        return;
    _guias.clear();
    _editor.notificar();
}
