/*
 * Builds the rows that edit a settings element: its equipment, its title and the switches for what
 * it shows. `seccionAjustes` passes the element to `filasAjustes`, which describes rows through a
 * `ConstructorFilas`. Their callbacks keep the controller and the element's id rather than the
 * element, and write through `cambiar`. Edits to the equipment list are therefore computed from
 * the element handed over at writing time, not from the one the rows were drawn with.
 */
#include "SeccionAjustes.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilasSencillas.h"
#include "SeccionAlarmas.h"
#include "SeccionEfectosImagen.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "TokensSeccionesPanel.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace SeccionAjustesInterno {

constexpr IconoMaterial glifoEquipo{0xe322}; // memory (un equipo)
constexpr IconoMaterial glifoQuitar{0xe5cd}; // close
constexpr IconoMaterial glifoAnadir{0xe145}; // add

using Controlador = QPointer<EditorDiagramaController>;
using Puntero = std::shared_ptr<const ElementoAjustes>;

// `_cambiar`: la única escritura de la sección; siempre se apunta.
constexpr Propiedades::EscrituraElemento<ElementoAjustes> cambiar{};

// `_anadir`: lo elegido se aplica a la lista que tiene el controlador cuando llega la respuesta.
QCoro::Task<> anadirEquipo(Controlador c, QString id, Propiedades::ElegirEquipo elegir)
{
    if (!elegir)
        co_return;
    const std::optional<EquipoElegido> elegido = co_await elegir();
    // Gives up if the choice was cancelled, if it names no single equipment, or if the controller
    // was destroyed during the wait.
    if (!elegido || !elegido->uuid || !c)
        co_return;
    const EquipoElegido& equipo = *elegido;
    cambiar(c, id, [equipo](const Puntero& a) {
        const QList<EquipoAlarmas> nuevos = Propiedades::equiposAjustesConElegido(a->equipos(), equipo);
        // Handing back the same pointer reports that nothing changed.
        if (nuevos == a->equipos())
            return a;
        return a->copyWith({.equipos = nuevos});
    });
}

} // namespace SeccionAjustesInterno

namespace SAJ = SeccionAjustesInterno;

namespace Propiedades {

// With A, B and C in the list, choosing A gives B, C, A: a repeated choice moves to the end and
// takes the new name instead of appearing twice. Choosing C again under the same name yields an
// equal list, which `anadirEquipo` treats as no change.
QList<EquipoAlarmas> equiposAjustesConElegido(const QList<EquipoAlarmas>& equipos,
                                              const EquipoElegido& elegido)
{
    if (!elegido.uuid || elegido.uuid->isEmpty())
        return equipos;
    QList<EquipoAlarmas> r;
    for (const EquipoAlarmas& e : equipos)
        if (e.controlUuid != *elegido.uuid)
            r.append(e);
    r.append({*elegido.uuid, elegido.nombre});
    return r;
}

namespace FilasSeccionAjustes {

QList<FilaPropiedades> filasAjustes(const SAJ::Controlador& c, const SAJ::Puntero& a,
                                    const ElegirEquipo& elegirEquipo)
{
    using namespace SAJ;
    const QString id = a->id();
    const QList<EquipoAlarmas> equipos = a->equipos();
    ConstructorFilas f;
    // The plural starts at two, so an empty list also reads "EQUIPO".
    f.titulo(equipos.size() >= 2 ? u"EQUIPOS"_s : u"EQUIPO"_s);
    for (int i = 0; i < equipos.size(); ++i) {
        const EquipoAlarmas& equipo = equipos[i];
        // The key uses the equipment's id, so a row stays tied to its equipment when positions
        // shift. The first lambda creates the widget with an empty action; the second fills in
        // what depends on the element.
        f.anadir<FilaEquipoAlarmas>(
            u"equipo_ajustes_"_s + equipo.controlUuid,
            [] {
                return new FilaEquipoAlarmas(
                    new Accion(glifoQuitar, u"Quitar este equipo"_s, {}, false, false));
            },
            [c, id, i, equipo](FilaEquipoAlarmas& w) {
                w.fijar(glifoEquipo, equipo.equipo.isEmpty() ? u"Equipo"_s : equipo.equipo);
                // The cast relies on the creating lambda above having passed an `Accion` as the
                // control; change both together.
                static_cast<Accion*>(w.control())
                    ->fijar(glifoQuitar, u"Quitar este equipo"_s, [c, id, i, equipo] {
                        cambiar(c, id, [i, equipo](const Puntero& e) {
                            QList<EquipoAlarmas> lista = e->equipos();
                            // The position may be stale by the time of the click. If this row was
                            // B at position 1 and the list is now just B, position 1 no longer
                            // exists and nothing is removed; if it is now B, C, the entry there is
                            // C and it stays.
                            if (i >= lista.size() || !(lista[i] == equipo))
                                return e;
                            lista.removeAt(i);
                            return e->copyWith({.equipos = lista});
                        });
                    });
            });
        f.espacio(6);
    }
    f.anadir<BotonTextoPanel>(
        u"ajustes_anadir"_s,
        [vacia = equipos.isEmpty()] {
            return new BotonTextoPanel(glifoAnadir, vacia ? u"Elegir equipo"_s : u"Añadir equipo"_s,
                                       TS::acento);
        },
        [c, id, elegirEquipo, vacia = equipos.isEmpty()](BotonTextoPanel& w) {
            const QString texto = vacia ? u"Elegir equipo"_s : u"Añadir equipo"_s;
            // The row's key is the same with or without equipment, so the label has to be
            // corrected here as well as chosen at creation.
            if (w.text() != texto) {
                w.setText(texto);
                w.updateGeometry();
            }
            // Without a way to choose equipment the button is shown but disabled.
            w.setEnabled(static_cast<bool>(elegirEquipo));
            w.fijar([c, id, elegirEquipo] { anadirEquipo(c, id, elegirEquipo); });
        });
    f.espacio(10);
    // The id in the key gives another element a field of its own.
    f.anadir<CampoTexto>(
        u"titulo_ajustes_"_s + id, [] { return new CampoTexto(u"Título"_s, QString(), {}, false, true); },
        [c, id, titulo = a->titulo()](CampoTexto& w) {
            w.fijar(titulo,
                    [c, id](const QString& nuevo) { cambiar(c, id, {.titulo = nuevo}, u"titulo_"_s + id); });
        });
    f.espacio(16);
    f.titulo(u"QUÉ ENSEÑA"_s);
    // Adds a switch whose `cambio` turns the new state into a set of changes naming one property,
    // so the others keep their values. The outer lambda uses `f` by reference and is called just
    // within this function; the stored inner ones copy what they need.
    const auto interruptor = [&](const QString& clave, const QString& etiqueta, bool valor,
                                 std::function<ElementoAjustes::Cambios(bool)> cambio) {
        f.anadir<Interruptor>(
            clave, [etiqueta] { return new Interruptor(etiqueta, false, {}); },
            [c, id, etiqueta, valor, cambio](Interruptor& w) {
                w.fijar(etiqueta, valor, [c, id, cambio](bool v) { cambiar(c, id, cambio(v)); });
            });
    };
    interruptor(u"ajustes_configuracion"_s, u"Parámetros de configuración"_s, a->configuracion(),
                [](bool v) { return ElementoAjustes::Cambios{.configuracion = v}; });
    interruptor(u"ajustes_consignas"_s, u"Consignas"_s, a->consignas(),
                [](bool v) { return ElementoAjustes::Cambios{.consignas = v}; });
    interruptor(u"ajustes_comandos"_s, u"Comandos"_s, a->comandos(),
                [](bool v) { return ElementoAjustes::Cambios{.comandos = v}; });
    interruptor(u"ajustes_buscador"_s, u"Buscador"_s, a->buscador(),
                [](bool v) { return ElementoAjustes::Cambios{.buscador = v}; });
    f.espacio(6);
    filaAyuda(f, u"ajustes_ayuda"_s,
              u"Salen todos los del equipo que haya en el cloud, sin elegirlos uno a uno: si el "
              u"equipo gana o pierde parámetros, el bloque se pone al día solo. Cada cambio pide "
              u"confirmación antes de llegar al equipo, y solo puede hacerlo quien tenga permiso "
              u"de modificar (como en la pestaña Control)."_s);
    return f.tomar();
}

} // namespace FilasSeccionAjustes

QList<FilaPropiedades> seccionAjustes(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    // The controller and the chooser are copied so that the lambda below does not hold a reference
    // to `contexto`.
    const SAJ::Controlador c = contexto.controlador;
    const ElegirEquipo elegir = contexto.acciones.elegirEquipo;
    return seccionDelTipo<ElementoAjustes>(u"ajustes"_s, elemento, [c, elegir](const SAJ::Puntero& a) {
        return FilasSeccionAjustes::filasAjustes(c, a, elegir);
    });
}

} // namespace Propiedades
