/*
 * Turns the window's state into a flat, ordered list of lines and keeps that list between
 * messages. The builder walks types 1 to 4 and hands over to the library builder when a library is
 * set. The cached list is rebuilt through the same builder when its version changes; otherwise an
 * index leads from each changed address to its lines, whose values are replaced in place. That
 * short path never adds or removes a line, so the caller must pass a new version whenever the set
 * of lines could differ.
 */
#include "FilasRegistrosMapeado.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace FilasRegistrosMapeadoInterno {

FilaResultado linea(TipoFila tipoFila, int tipo, int direccion = 0, ValorModbus valor = {})
{
    FilaResultado f;
    f.tipoFila = tipoFila;
    f.tipo = tipo;
    f.direccion = direccion;
    f.valor = std::move(valor);
    return f;
}

} // namespace FilasRegistrosMapeadoInterno

QString Modbus::textoValorCrudo(const ValorModbus& valor)
{
    if (const bool* b = std::get_if<bool>(&valor))
        return *b ? u"ON (1)"_s : u"OFF (0)"_s;
    if (const int* n = std::get_if<int>(&valor))
        return QString::number(*n);
    // A value that is neither bool nor int gives empty text, which equals a book entry whose text
    // is also empty.
    return QString();
}

std::vector<FilaResultado> Modbus::construirFilas(const EntradaFilas& e)
{
    using FilasRegistrosMapeadoInterno::linea;
    if (e.libreria != nullptr)
        return construirFilasLibreria(e, *e.libreria);
    // A null pointer in the input reads as an empty container. These must outlive the references
    // bound to them below, and being static they are built only once.
    static const std::map<DireccionModbus, ValorModbus> sinValores;
    static const std::set<int> sinTipos;
    const auto& valores = e.valores ? *e.valores : sinValores;
    const auto& noSoportados = e.tiposNoSoportados ? *e.tiposNoSoportados : sinTipos;

    // La segunda palabra de un valor de 32 bits no tiene línea propia.
    std::set<DireccionModbus> ocultas;
    if (e.interpretaciones) {
        // A 32-bit interpretation at (3, 100) hides the reading at (3, 101).
        for (const auto& [par, i] : *e.interpretaciones) {
            if (i.bits == 32)
                ocultas.insert({par.first, par.second + 1});
        }
    }

    std::vector<FilaResultado> filas;
    for (int t = 1; t <= 4; ++t) {
        if (e.tiposSeleccionados.count(t) == 0)
            continue;
        std::set<int> actuales;
        // Keys sort by type and then address, so the search from the lowest int lands on the first
        // entry of type t and the loop ends at the next type.
        for (auto it = valores.lower_bound({t, std::numeric_limits<int>::min()});
             it != valores.end() && it->first.first == t; ++it) {
            if (ocultas.count(it->first) == 0)
                actuales.insert(it->first.second);
        }
        std::set<int> mostradas = actuales;
        // Addresses found only in the book get a line too. With 100 and 101 read and 101 and 102
        // in the book, the set gives 100, 101 and 102 in order: 100 is soloEnActual, 101 is
        // compared by text and 102 is faltaEnActual.
        if (e.comparacion) {
            for (auto it = e.comparacion->lower_bound({t, std::numeric_limits<int>::min()});
                 it != e.comparacion->end() && it->first.first == t; ++it)
                mostradas.insert(it->first.second);
        }
        const bool noSoportado = noSoportados.count(t) > 0;
        // An unsupported type keeps its header even with nothing to list, so that its notice has a
        // place; its data lines are left out.
        if (mostradas.empty() && !noSoportado)
            continue;
        filas.push_back(linea(TipoFila::cabecera, t));
        if (noSoportado) {
            filas.push_back(linea(TipoFila::noSoportado, t));
            continue;
        }
        for (const int a : mostradas) {
            FilaResultado fila = linea(TipoFila::dato, t, a);
            const auto v = valores.find({t, a});
            if (v != valores.end())
                fila.valor = v->second;
            if (e.comparacion) {
                const auto libro = e.comparacion->find({t, a});
                if (actuales.count(a) == 0)
                    fila.comparacion = EstadoComparacion::faltaEnActual;
                else if (libro == e.comparacion->end())
                    fila.comparacion = EstadoComparacion::soloEnActual;
                else
                    fila.comparacion = textoValorCrudo(fila.valor) == libro->second
                                           ? EstadoComparacion::igual
                                           : EstadoComparacion::diferente;
            }
            filas.push_back(std::move(fila));
        }
    }
    return filas;
}

std::vector<FilaResultado> Modbus::construirFilasLibreria(const EntradaFilas& e,
                                                          const ModbusLibrary& libreria)
{
    using FilasRegistrosMapeadoInterno::linea;
    static const std::map<DireccionModbus, ValorModbus> sinValores;
    const auto& valores = e.valores ? *e.valores : sinValores;
    std::vector<FilaResultado> filas;
    for (int t = 1; t <= 4; ++t) {
        if (e.tiposSeleccionados.count(t) == 0)
            continue;
        std::vector<const LibraryPoint*> puntos;
        for (const LibraryPoint& p : libreria.puntos) {
            if (p.tipoLectura == t)
                puntos.push_back(&p);
        }
        if (puntos.empty())
            continue;
        // Ordering by register puts points that share an address next to each other, which the
        // in-place update relies on. The stable sort keeps those points in library order.
        std::stable_sort(puntos.begin(), puntos.end(), [](const LibraryPoint* a, const LibraryPoint* b) {
            return a->registro < b->registro;
        });
        filas.push_back(linea(TipoFila::cabecera, t));
        for (const LibraryPoint* p : puntos) {
            // With an offset of 100, the point at register 10 takes the value read at address 110;
            // a point whose address has no reading gets no line.
            const int a = e.desplazamiento + p->registro;
            const auto v = valores.find({t, a});
            if (v == valores.end())
                continue;
            FilaResultado fila = linea(TipoFila::dato, t, a, v->second);
            fila.punto = *p;
            filas.push_back(std::move(fila));
        }
    }
    return filas;
}

bool ListaLineasMapeado::actualizar(const EntradaFilas& e, quint64 version,
                                    const std::vector<DireccionModbus>& cambiadas)
{
    // The stored version starts empty, so the first call always rebuilds. Null values also
    // rebuild, which protects the dereference further down.
    if (_version != version || e.valores == nullptr) {
        _version = version;
        _lineas = Modbus::construirFilas(e);
        _indices.clear();
        for (std::size_t i = 0; i < _lineas.size(); ++i) {
            const FilaResultado& f = _lineas[i];
            // try_emplace keeps the first index when an address repeats, so the update can start
            // there and walk forward.
            if (f.tipoFila == TipoFila::dato)
                _indices.try_emplace({f.tipo, f.direccion}, i);
        }
        return true;
    }
    for (const DireccionModbus& par : cambiadas) {
        const auto indice = _indices.find(par);
        const auto valor = e.valores->find(par);
        // Una segunda palabra oculta o un tipo sin elegir no tienen línea.
        if (indice == _indices.end() || valor == e.valores->end())
            continue;
        // Covers the whole run of lines with this address; stopping at the first one would leave
        // the other library points with the old value.
        for (std::size_t i = indice->second;
             i < _lineas.size() && _lineas[i].tipoFila == TipoFila::dato && _lineas[i].tipo == par.first &&
             _lineas[i].direccion == par.second;
             ++i) {
            FilaResultado& f = _lineas[i];
            f.valor = valor->second;
            // A new value can only switch a line between igual and diferente. Whether the address
            // is missing from the book or from the reading stays as it was until the next rebuild.
            if (f.comparacion && *f.comparacion != EstadoComparacion::faltaEnActual && e.comparacion) {
                const auto libro = e.comparacion->find(par);
                if (libro != e.comparacion->end())
                    f.comparacion = Modbus::textoValorCrudo(f.valor) == libro->second
                                        ? EstadoComparacion::igual
                                        : EstadoComparacion::diferente;
            }
        }
    }
    return false;
}
