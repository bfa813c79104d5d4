// Valores calculados, valores de prueba y equipos de otras instalaciones del controlador del editor.

#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Formulas/ReferenciasDiagrama.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;

// --- Calculados ------------------------------------------------------------------------------------------

void EditorDiagramaController::guardarCalculado(const ParametroCalculado& calculado)
{
    // Editing goes through a copied list: the current Diagrama is const, so the change travels in
    // a new one built by copyWith.
    QList<ParametroCalculado> lista = _diagrama->calculados();
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const ParametroCalculado& c) { return c.id() == calculado.id(); });
    // The id decides the case: a known one is replaced in place and keeps its position in the
    // list, an unknown one goes to the end.
    if (it != lista.end())
        *it = calculado;
    else
        lista.append(calculado);
    _aplicar(std::make_shared<const Diagrama>(_diagrama->copyWith({.calculados = std::move(lista)})));
}

void EditorDiagramaController::borrarCalculado(const QString& id)
{
    const QList<ParametroCalculado>& actuales = _diagrama->calculados();
    // An unknown id leaves before _aplicar, so deleting nothing produces no new Diagrama.
    if (std::none_of(actuales.begin(), actuales.end(),
                     [&](const ParametroCalculado& c) { return c.id() == id; }))
        return;
    QList<ParametroCalculado> lista;
    for (const ParametroCalculado& c : actuales)
        if (c.id() != id)
            lista.append(c);
    _aplicar(std::make_shared<const Diagrama>(_diagrama->copyWith({.calculados = std::move(lista)})));
    // The test value goes with its calculated value, otherwise it would stay stored under a key
    // with no owner. For id "x7" the key removed is "calc:x7". The revision rises only if there
    // was such an entry.
    if (_pruebas.remove(u"calc:"_s + id) > 0)
        ++_revisionPruebas;
}

// Counts users, not mentions: an element that refers to the id three times adds 1, and so does a
// calculated value with several inputs fed by it. Two such elements plus one such calculated value
// give 3.
int EditorDiagramaController::usosDeCalculado(const QString& id) const
{
    int usos = 0;
    for (const PantallaDiagrama& p : _diagrama->pantallas()) {
        for (const PunteroElemento& e : p.elementos()) {
            for (const ReferenciaParametro& r : referenciasDe(e)) {
                if (r.calculadoId() == id) {
                    ++usos;
                    // Leaves only the loop over references; the count goes on with the next
                    // element.
                    break;
                }
            }
        }
    }
    for (const ParametroCalculado& c : _diagrama->calculados()) {
        const QList<EntradaCalculo>& entradas = c.entradas();
        if (std::any_of(entradas.begin(), entradas.end(),
                        [&](const EntradaCalculo& e) { return e.fuente().calculadoId() == id; }))
            ++usos;
    }
    return usos;
}

// --- Valores de prueba -----------------------------------------------------------------------------------

std::optional<double> EditorDiagramaController::_consultaPrueba(const ReferenciaParametro& referencia) const
{
    // A missing key gives an empty optional, which is not the same as a stored test value of 0.
    const auto it = _pruebas.constFind(referencia.clave());
    if (it == _pruebas.constEnd())
        return std::nullopt;
    return *it;
}

ResolutorValores EditorDiagramaController::valoresPrueba() const
{
    // Una copia de las pruebas: el resolutor no depende de que el controlador siga vivo.
    return ResolutorValores(*_diagrama,
                            [pruebas = _pruebas](const ReferenciaParametro& r) -> std::optional<double> {
                                // The lookup repeats _consultaPrueba on the captured copy, so test
                                // values changed after this call do not reach a resolver already
                                // handed out.
                                const auto it = pruebas.constFind(r.clave());
                                if (it == pruebas.constEnd())
                                    return std::nullopt;
                                return *it;
                            });
}

// An empty valor removes the test value, while 0 is stored like any other number. Removing an
// absent key or storing an equal value returns early, without touching the revision or notifying.
void EditorDiagramaController::fijarValorPrueba(const QString& clave, std::optional<double> valor)
{
    if (!valor) {
        if (_pruebas.remove(clave) == 0)
            return;
    } else {
        const auto it = _pruebas.constFind(clave);
        if (it != _pruebas.constEnd() && *it == *valor)
            return;
        _pruebas.insert(clave, *valor);
    }
    // Raised before notificar, so that whoever reacts to the notice already reads the new
    // revision.
    ++_revisionPruebas;
    notificar();
}

void EditorDiagramaController::quitarPruebas()
{
    if (_pruebas.isEmpty())
        return;
    _pruebas.clear();
    // One step for the whole clearing, however many values there were.
    ++_revisionPruebas;
    notificar();
}

std::optional<QString> EditorDiagramaController::textoPrueba(const ReferenciaParametro& referencia,
                                                             std::optional<int> decimales) const
{
    // This resolver lives only during the call, so it can query the controller through this
    // instead of copying the test values as valoresPrueba does.
    const ResolutorValores resolutor(*_diagrama,
                                     [this](const ReferenciaParametro& r) { return _consultaPrueba(r); });
    const std::optional<double> valor = resolutor.valor(referencia);
    if (!valor)
        return std::nullopt;
    // Stays null both when the reference is not to a calculated value and when its id is not in
    // the diagram; the text then has an empty unit.
    const ParametroCalculado* calculado =
        referencia.calculadoId() ? _diagrama->calculado(*referencia.calculadoId()) : nullptr;
    // Decimals asked for by the caller win; those of the calculated value only fill the gap. If
    // neither exists, the empty optional goes on to formatoConPunto.
    if (!decimales && calculado)
        decimales = calculado->decimales();
    return textoConUnidad(*valor, calculado ? calculado->unidad() : QString(), formatoConPunto(decimales));
}

// --- Equipos de otras instalaciones ----------------------------------------------------------------------

void EditorDiagramaController::fijarCatalogo(std::optional<CatalogoInstalacion> catalogo)
{
    _catalogo = std::move(catalogo);
    // The cached counts were made against the previous catalogue, so they are dropped before
    // notifying; otherwise a listener that asks again would get old numbers.
    _pendientesPorElemento.clear();
    notificar();
}

QSet<QString> EditorDiagramaController::_ajenos() const
{
    QSet<QString> r;
    for (const auto& [uuid, ajeno] : _diagrama->controlesAjenos())
        r.insert(uuid);
    return r;
}

// Pending references of one element, cached by its address. Without a catalogue there is nothing
// to compare with and the result is 0.
int EditorDiagramaController::pendientesDe(const PunteroElemento& elemento) const
{
    if (!_catalogo || !elemento)
        return 0;
    // La cuenta depende también de los equipos ajenos: con otros, la caché ya no vale.
    if (_ajenosDeLaCache != _diagrama->controlesAjenos()) {
        _pendientesPorElemento.clear();
        _ajenosDeLaCache = _diagrama->controlesAjenos();
    }
    const auto it = _pendientesPorElemento.find(elemento.get());
    // The address alone is not enough: once an element is destroyed, a new one may occupy the same
    // address. The weak pointer then yields null, the comparison fails and the count is made
    // again.
    if (it != _pendientesPorElemento.end() && it->second.elemento.lock() == elemento)
        return it->second.cuenta;
    const int cuenta = referenciasPendientes(elemento->aJson(), *_catalogo, _ajenos());
    // Sin las entradas de elementos que ya no existen, la caché no crece con la sesión.
    if (_pendientesPorElemento.size() > 4096)
        std::erase_if(_pendientesPorElemento, [](const auto& par) { return par.second.elemento.expired(); });
    _pendientesPorElemento[elemento.get()] = Pendientes{elemento, cuenta};
    return cuenta;
}

int EditorDiagramaController::calculadosPendientes() const
{
    if (!_catalogo || _diagrama->calculados().isEmpty())
        return 0;
    // All calculated values are gathered into one JSON array and counted in a single call; unlike
    // pendientesDe, the result is not cached.
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const ParametroCalculado& c : _diagrama->calculados())
        lista.push_back(c.aJson());
    return referenciasPendientes(lista, *_catalogo, _ajenos());
}

QList<std::pair<PantallaDiagrama, PunteroElemento>> EditorDiagramaController::elementosPendientes() const
{
    QList<std::pair<PantallaDiagrama, PunteroElemento>> r;
    if (!_catalogo)
        return r;
    // The result follows the order of screens and, within each, of elements. Going through
    // pendientesDe reuses its cached counts.
    for (const PantallaDiagrama& p : _diagrama->pantallas())
        for (const PunteroElemento& e : p.elementos())
            if (pendientesDe(e) >= 1)
                r.append({p, e});
    return r;
}

void EditorDiagramaController::apuntarControlAjeno(const QString& controlUuid, const ControlAjeno& ajeno)
{
    // Noting down the same data again changes nothing, so no new Diagrama is applied.
    if (const ControlAjeno* actual = _diagrama->controlAjeno(controlUuid); actual && *actual == ajeno)
        return;
    // Once applied, the changed map differs from _ajenosDeLaCache, which makes the next
    // pendientesDe discard its counts.
    ControlesAjenos mapa = _diagrama->controlesAjenos();
    const auto it =
        std::find_if(mapa.begin(), mapa.end(), [&](const auto& par) { return par.first == controlUuid; });
    if (it != mapa.end())
        it->second = ajeno;
    else
        mapa.append({controlUuid, ajeno});
    _aplicar(std::make_shared<const Diagrama>(_diagrama->copyWith({.controlesAjenos = std::move(mapa)})),
             std::nullopt, false);
}

std::optional<ControlAjeno> EditorDiagramaController::controlAjeno(const QString& controlUuid) const
{
    // Hands out a copy instead of the pointer, which belongs to a Diagrama that the next edit may
    // replace.
    if (const ControlAjeno* a = _diagrama->controlAjeno(controlUuid))
        return *a;
    return std::nullopt;
}
