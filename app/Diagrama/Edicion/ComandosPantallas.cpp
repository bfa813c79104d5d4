/*
 * Builds the edits that add, remove, copy, rename, reorder or configure the screens of a diagram.
 * A command reads the state, prepares the changed values and returns a new shared Diagrama,
 * leaving the one in the state untouched. An empty ResultadoEdicion means there was nothing to do,
 * and an unset field means that part does not change. Copied screens follow a fixed order: new
 * element ids, reasignarCopias with the map of old to new ids, colocarEnContenedores and finally
 * ajustarTuberias.
 */
#include "Diagrama/Edicion/ComandosPantallas.h"

#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Documento/ReasignarCopias.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ComandosPantallasInterno {

// Copies the document into a shared const object, so whoever keeps the pointer holds a value that
// later commands do not alter.
Instantanea compartida(const Diagrama& d)
{
    return std::make_shared<const Diagrama>(d);
}

QString idInicial(const Diagrama& d)
{
    if (const PantallaDiagrama* p = d.pantallaInicial())
        return p->id();
    return {};
}

// Copia de los elementos de una pantalla que entra de fuera: ids nuevos, destino "__inicio__" resuelto y
// destinos de ir a pantalla llevados a `destinos` (id viejo → nuevo) o vaciados si no existen aquí.
QList<PunteroElemento> copiasQueEntran(const QList<PunteroElemento>& elementos, const QString& inicioId,
                                       const QHash<QString, QString>& destinos, const Diagrama& documento)
{
    QList<PunteroElemento> copias;
    copias.reserve(elementos.size());
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : elementos) {
        // "__inicio__" has to be resolved before the action is read; otherwise the check below
        // would look for a screen with that id and empty the link.
        PunteroElemento c = conDestinoResuelto(e->conIdNuevo(), inicioId);
        if (const auto accion = accionDe(*c); accion && accion->tipo() == TipoAccionBoton::irAPantalla) {
            const std::optional<QString>& destino = accion->pantallaId();
            // The map is asked first, so a link between two entering screens leads to the new copy
            // even if the document has a screen with the old id. A link to a screen that did not
            // enter but exists in the document matches neither branch and stays as it is.
            if (destino && destinos.contains(*destino))
                c = conAccion(c, AccionBoton(TipoAccionBoton::irAPantalla, destinos.value(*destino)));
            else if (!destino || !documento.pantalla(*destino))
                c = conAccion(c, AccionBoton(TipoAccionBoton::irAPantalla));
        }
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    // Called once the map covers all the elements, so that a copy can be tied to one that comes
    // later in the list.
    return reasignarCopias(copias, nuevos);
}

// Los calculados que faltan añadidos al final; nada si no falta ninguno.
std::optional<QList<ParametroCalculado>> conCalculados(const QList<ParametroCalculado>& actuales,
                                                       const QList<ParametroCalculado>& entrantes)
{
    QList<ParametroCalculado> lista = actuales;
    bool nuevos = false;
    for (const ParametroCalculado& c : entrantes) {
        // The search runs over the growing list, not over the original one: an id repeated among
        // the entering ones is added once, with its first value.
        const bool existe = std::any_of(lista.begin(), lista.end(),
                                        [&](const ParametroCalculado& o) { return o.id() == c.id(); });
        if (!existe) {
            lista.append(c);
            nuevos = true;
        }
    }
    // With nullopt the field of the changes stays unset and copyWith keeps the list the document
    // had.
    if (!nuevos)
        return std::nullopt;
    return lista;
}

// Una clave que ya tiene el documento conserva su valor.
ControlesAjenos conAjenos(const ControlesAjenos& actuales, const ControlesAjenos& entrantes)
{
    ControlesAjenos mezcla = actuales;
    for (const auto& entrada : entrantes) {
        // As the mix itself is searched, the first entry also wins when a key is repeated among
        // the entering ones.
        const bool yaEsta = std::any_of(mezcla.begin(), mezcla.end(),
                                        [&](const auto& m) { return m.first == entrada.first; });
        if (!yaEsta)
            mezcla.append(entrada);
    }
    return mezcla;
}

} // namespace ComandosPantallasInterno

namespace Edicion {

ResultadoEdicion anadirPantalla(const EstadoEdicion& estado)
{
    const QList<PantallaDiagrama>& actuales = estado.diagrama->pantallas();
    // The count alone does not give a free name: with "Pantalla 1" and "Pantalla 3" left after a
    // deletion, the proposal is "Pantalla 3" again, and nombreLibre has to settle it.
    PantallaDiagrama nueva =
        PantallaDiagrama::nueva(nombreLibre(actuales, u"Pantalla "_s + QString::number(actuales.size() + 1)));
    QList<PantallaDiagrama> pantallas = actuales;
    pantallas.append(nueva);
    return {.diagrama = ComandosPantallasInterno::compartida(
                estado.diagrama->copyWith({.pantallas = std::move(pantallas)})),
            .pantallaId = nueva.id(),
            .seleccion = QStringList{}};
}

ResultadoEdicion borrarPantalla(const EstadoEdicion& estado, const QString& id)
{
    const QList<PantallaDiagrama>& actuales = estado.diagrama->pantallas();
    // Leaving at least one screen is what allows the calls to first() below.
    if (actuales.size() <= 1 || !estado.diagrama->pantalla(id))
        return {};
    QList<PantallaDiagrama> pantallas;
    for (const PantallaDiagrama& p : actuales)
        if (p.id() != id)
            pantallas.append(p);
    Diagrama::Cambios cambios;
    if (estado.diagrama->pantallaInicialId() == id)
        cambios.pantallaInicialId = pantallas.first().id();
    ResultadoEdicion r;
    // Deleting a screen that is not being shown leaves both fields unset, so the current screen
    // and its selection survive.
    if (estado.pantallaId == id) {
        r.pantallaId = pantallas.first().id();
        r.seleccion = QStringList{};
    }
    // The list is moved away last, because the new initial screen and the new current one are read
    // from it above.
    cambios.pantallas = std::move(pantallas);
    r.diagrama = ComandosPantallasInterno::compartida(estado.diagrama->copyWith(cambios));
    return r;
}

ResultadoEdicion duplicarPantalla(const EstadoEdicion& estado, const QString& id)
{
    const QList<PantallaDiagrama>& actuales = estado.diagrama->pantallas();
    const auto it = std::find_if(actuales.begin(), actuales.end(),
                                 [&](const PantallaDiagrama& p) { return p.id() == id; });
    if (it == actuales.end())
        return {};
    const PantallaDiagrama& origen = *it;
    QList<PunteroElemento> copias;
    copias.reserve(origen.elementos().size());
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : origen.elementos()) {
        PunteroElemento c = e->conIdNuevo();
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    // The copied name also goes through nombreLibre, since duplicating the same screen twice
    // proposes the same name twice.
    PantallaDiagrama copia =
        origen.copyWith({.id = nuevoIdDiagrama(),
                         .nombre = nombreLibre(actuales, origen.nombre() + u" (copia)"_s),
                         .elementos = reasignarCopias(copias, nuevos)});
    // Containers first and pipes after, so that the pipes are fitted to frames already in their
    // final place.
    copia = ajustarTuberias(colocarEnContenedores(copia, estado.arrastrados));
    QList<PantallaDiagrama> pantallas = actuales;
    // The distance is measured on `actuales`, the list the iterator belongs to; `pantallas` is a
    // separate copy with the same positions.
    pantallas.insert(std::distance(actuales.begin(), it) + 1, copia);
    return {.diagrama = ComandosPantallasInterno::compartida(
                estado.diagrama->copyWith({.pantallas = std::move(pantallas)})),
            .pantallaId = copia.id(),
            .seleccion = QStringList{}};
}

ResultadoEdicion renombrarPantalla(const EstadoEdicion& estado, const QString& id, const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty() || !estado.diagrama->pantalla(id))
        return {};
    QList<PantallaDiagrama> pantallas = estado.diagrama->pantallas();
    for (PantallaDiagrama& p : pantallas)
        if (p.id() == id)
            p = p.copyWith({.nombre = limpio});
    return {.diagrama = ComandosPantallasInterno::compartida(
                estado.diagrama->copyWith({.pantallas = std::move(pantallas)}))};
}

ResultadoEdicion reordenarPantallas(const EstadoEdicion& estado, int desde, int hasta)
{
    QList<PantallaDiagrama> pantallas = estado.diagrama->pantallas();
    if (desde == hasta || desde < 0 || desde >= pantallas.size())
        return {};
    PantallaDiagrama p = pantallas.takeAt(desde);
    // `hasta` is a position in the list without the moved screen. With A, B, C and a move from 0
    // to 2, takeAt leaves B, C and the insertion at 2 gives B, C, A. A value out of range is
    // brought to the nearest end.
    pantallas.insert(std::clamp<qsizetype>(hasta, 0, pantallas.size()), std::move(p));
    return {.diagrama = ComandosPantallasInterno::compartida(
                estado.diagrama->copyWith({.pantallas = std::move(pantallas)}))};
}

ResultadoEdicion marcarInicial(const EstadoEdicion& estado, const QString& id)
{
    if (estado.diagrama->pantallaInicialId() == id || !estado.diagrama->pantalla(id))
        return {};
    return {.diagrama =
                ComandosPantallasInterno::compartida(estado.diagrama->copyWith({.pantallaInicialId = id}))};
}

ResultadoEdicion insertarPantallas(const EstadoEdicion& estado, const QList<PantallaDiagrama>& entrantes,
                                   const QStringList& nombres, const QList<ParametroCalculado>& calculados,
                                   const ControlesAjenos& ajenos)
{
    if (entrantes.isEmpty())
        return {};
    const Diagrama& documento = *estado.diagrama;
    QHash<QString, QString> destinos;
    QStringList idsNuevos;
    // All the new ids are assigned before any screen is copied, because the first screen may link
    // to the last one. `idsNuevos` keeps them in order of entry, and `destinos` finds them by old
    // id.
    for (const PantallaDiagrama& p : entrantes) {
        QString nuevo = nuevoIdDiagrama();
        destinos.insert(p.id(), nuevo);
        idsNuevos.append(std::move(nuevo));
    }
    const QString inicioId = ComandosPantallasInterno::idInicial(documento);
    QList<PantallaDiagrama> pantallas = documento.pantallas();
    qsizetype posicion = estado.indicePantalla() + 1;
    for (qsizetype i = 0; i < entrantes.size(); ++i) {
        const PantallaDiagrama& p = entrantes[i];
        const QString nombre = i < nombres.size() ? nombres[i] : p.nombre();
        // Names are compared with the list that already includes the screens inserted in earlier
        // turns, so two entering screens with the same name do not clash.
        PantallaDiagrama nueva = p.copyWith({.id = idsNuevos[i],
                                             .nombre = nombreLibre(pantallas, nombre),
                                             .elementos = ComandosPantallasInterno::copiasQueEntran(
                                                 p.elementos(), inicioId, destinos, documento),
                                             .grupos = QList<GrupoElementos>{}});
        nueva = ajustarTuberias(colocarEnContenedores(nueva));
        // The position advances with each insertion to keep the order of entry: with the current
        // screen at 1, two entering ones land at 2 and 3, and the old 2 becomes 4.
        pantallas.insert(posicion++, std::move(nueva));
    }
    Diagrama::Cambios cambios{.pantallas = std::move(pantallas)};
    cambios.calculados = ComandosPantallasInterno::conCalculados(documento.calculados(), calculados);
    if (!ajenos.isEmpty())
        cambios.controlesAjenos = ComandosPantallasInterno::conAjenos(documento.controlesAjenos(), ajenos);
    return {.diagrama = ComandosPantallasInterno::compartida(documento.copyWith(cambios)),
            .pantallaId = idsNuevos.first(),
            .seleccion = QStringList{}};
}

ResultadoEdicion cambiarTransicion(const EstadoEdicion& estado, std::optional<TransicionPantallas> tipo,
                                   std::optional<VelocidadTransicion> velocidad)
{
    const bool cambiaTipo = tipo && *tipo != estado.diagrama->transicion();
    const bool cambiaVelocidad = velocidad && *velocidad != estado.diagrama->velocidad();
    if (!cambiaTipo && !cambiaVelocidad)
        return {};
    // One real difference is enough to pass both values: an unset one keeps what the document has,
    // and one equal to the current value rewrites it unchanged.
    return {.diagrama = ComandosPantallasInterno::compartida(
                estado.diagrama->copyWith({.transicion = tipo, .velocidad = velocidad}))};
}

ResultadoEdicion cambiarFondo(const EstadoEdicion& estado, const FondoPantalla& fondo)
{
    return {.diagrama = conPantallaActual(
                estado, [&](const PantallaDiagrama& p) { return p.copyWith({.fondo = fondo}); })};
}

} // namespace Edicion
