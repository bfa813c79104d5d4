/*
 * Holds the trial values that stand in for equipment readings and counts the references that the
 * installation's catalogue leaves pending. Trial values live in a hash by reference key, and a
 * revision number goes up when they change so that others can notice. Pending counts are worked
 * out on demand from each element's JSON and cached until the catalogue or the foreign equipment
 * changes.
 */
#include "Diagrama/Edicion/PruebasEditor.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "Diagrama/Edicion/ComandosValores.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Formulas/ReferenciasDiagrama.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;

const Diagrama& PruebasEditor::_diagrama() const
{
    return *_editor.diagrama();
}

// --- Calculados ------------------------------------------------------------------------------------------

void PruebasEditor::borrarCalculado(const QString& id)
{
    const ResultadoEdicion r = Edicion::borrarCalculado(_editor.estado(), id);
    if (r.vacio())
        return;
    _editor.aplicar(r);
    // The trial value of a calculated parameter is stored under its id with a prefix: id `a1` is
    // `calc:a1`. The revision moves only if there was one to remove.
    if (_pruebas.remove(u"calc:"_s + id) > 0)
        ++_revisionPruebas;
}

// --- Valores de prueba -----------------------------------------------------------------------------------

std::optional<double> PruebasEditor::_consultaPrueba(const ReferenciaParametro& referencia) const
{
    // Looking up by iterator tells a missing key from a stored 0, which is a valid trial value.
    const auto it = _pruebas.constFind(referencia.clave());
    if (it == _pruebas.constEnd())
        return std::nullopt;
    return *it;
}

ResolutorValores PruebasEditor::valoresPrueba() const
{
    // Una copia de las pruebas: el resolutor no depende de que el controlador siga vivo.
    return ResolutorValores(_diagrama(),
                            [pruebas = _pruebas](const ReferenciaParametro& r) -> std::optional<double> {
                                const auto it = pruebas.constFind(r.clave());
                                if (it == pruebas.constEnd())
                                    return std::nullopt;
                                return *it;
                            });
}

void PruebasEditor::fijarValorPrueba(const QString& clave, std::optional<double> valor)
{
    if (!valor) {
        if (_pruebas.remove(clave) == 0)
            return;
    } else {
        const auto it = _pruebas.constFind(clave);
        // Setting the same number again neither raises the revision nor notifies.
        if (it != _pruebas.constEnd() && *it == *valor)
            return;
        _pruebas.insert(clave, *valor);
    }
    // Raised before notifying, so whoever reacts to the notice already reads the new revision.
    ++_revisionPruebas;
    _editor.notificar();
}

void PruebasEditor::quitarPruebas()
{
    if (_pruebas.isEmpty())
        return;
    _pruebas.clear();
    ++_revisionPruebas;
    _editor.notificar();
}

std::optional<QString> PruebasEditor::textoPrueba(const ReferenciaParametro& referencia,
                                                  std::optional<int> decimales) const
{
    // This resolver lives just for this call, so it can read through `this` instead of copying the
    // hash.
    const ResolutorValores resolutor(_diagrama(),
                                     [this](const ReferenciaParametro& r) { return _consultaPrueba(r); });
    const std::optional<double> valor = resolutor.valor(referencia);
    if (!valor)
        return std::nullopt;
    const ParametroCalculado* calculado =
        referencia.calculadoId() ? _diagrama().calculado(*referencia.calculadoId()) : nullptr;
    // The decimals asked for win, then those of the calculated parameter; with neither, the format
    // receives no value.
    if (!decimales && calculado)
        decimales = calculado->decimales();
    return textoConUnidad(*valor, calculado ? calculado->unidad() : QString(), formatoConPunto(decimales));
}

// --- Equipos de otras instalaciones ----------------------------------------------------------------------

void PruebasEditor::fijarCatalogo(std::optional<CatalogoInstalacion> catalogo)
{
    _catalogo = std::move(catalogo);
    // The counts were made against the previous catalogue, so they go before anyone is told to ask
    // again.
    _pendientesPorElemento.clear();
    _editor.notificar();
}

QSet<QString> PruebasEditor::_ajenos() const
{
    QSet<QString> r;
    for (const auto& [uuid, ajeno] : _diagrama().controlesAjenos())
        r.insert(uuid);
    return r;
}

int PruebasEditor::pendientesDe(const PunteroElemento& elemento) const
{
    if (!_catalogo || !elemento)
        return 0;
    // La cuenta depende también de los equipos ajenos: con otros, la caché ya no vale.
    if (_ajenosDeLaCache != _diagrama().controlesAjenos()) {
        _pendientesPorElemento.clear();
        _ajenosDeLaCache = _diagrama().controlesAjenos();
    }
    const auto it = _pendientesPorElemento.find(elemento.get());
    // The key is a bare address, which a new element can reuse once the old one dies. The weak
    // pointer settles it: if it no longer locks to this same element, the count is made again and
    // the entry overwritten.
    if (it != _pendientesPorElemento.end() && it->second.elemento.lock() == elemento)
        return it->second.cuenta;
    const int cuenta = referenciasPendientes(elemento->aJson(), *_catalogo, _ajenos());
    // Sin las entradas de elementos que ya no existen, la caché no crece con la sesión.
    if (_pendientesPorElemento.size() > 4096)
        std::erase_if(_pendientesPorElemento, [](const auto& par) { return par.second.elemento.expired(); });
    _pendientesPorElemento[elemento.get()] = Pendientes{elemento, cuenta};
    return cuenta;
}

int PruebasEditor::calculadosPendientes() const
{
    if (!_catalogo || _diagrama().calculados().isEmpty())
        return 0;
    // All the calculated parameters go into one array and are counted in a single call, without
    // the cache.
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const ParametroCalculado& c : _diagrama().calculados())
        lista.push_back(c.aJson());
    return referenciasPendientes(lista, *_catalogo, _ajenos());
}

// Pairs come out in screen order and, within each screen, in element order. Going through
// `pendientesDe` makes repeated calls reuse the cached counts.
QList<std::pair<PantallaDiagrama, PunteroElemento>> PruebasEditor::elementosPendientes() const
{
    QList<std::pair<PantallaDiagrama, PunteroElemento>> r;
    if (!_catalogo)
        return r;
    for (const PantallaDiagrama& p : _diagrama().pantallas())
        for (const PunteroElemento& e : p.elementos())
            if (pendientesDe(e) >= 1)
                r.append({p, e});
    return r;
}

std::optional<ControlAjeno> PruebasEditor::controlAjeno(const QString& controlUuid) const
{
    // Returns a copy, so the caller does not hold a pointer into the diagram.
    if (const ControlAjeno* a = _diagrama().controlAjeno(controlUuid))
        return *a;
    return std::nullopt;
}
