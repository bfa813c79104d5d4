/*
 * Keeps painted icon frames in a list ordered by last use, with a hash from each key to its list
 * node. Looking a frame up moves its node to the front, and storing one drops nodes from the back
 * until the new image fits. List, index and byte total must change together.
 */
#include "CacheFotogramasIcono.h"

std::size_t qHash(const CacheFotogramasIcono::Clave& c, std::size_t semilla) noexcept
{
    // Las fases sin orden: dos tablas iguales pueden recorrerse distinto.
    std::size_t fases = 0;
    for (auto it = c.fases.cbegin(); it != c.fases.cend(); ++it)
        fases += qHashMulti(0, it.key(), it.value());
    const QTransform& f = c.forma;
    return qHashMulti(semilla, static_cast<const void*>(c.variante.get()), c.tinta.value_or(0),
                      c.tinta.has_value(), c.tamano.width(), c.tamano.height(), f.m11(), f.m12(), f.m21(),
                      f.m22(), f.dx(), f.dy(), c.pistas, c.paso, fases, c.desde, c.hasta);
}

CacheFotogramasIcono& CacheFotogramasIcono::compartida()
{
    static CacheFotogramasIcono cache;
    return cache;
}

const CacheFotogramasIcono::Fotograma* CacheFotogramasIcono::buscar(const Clave& clave)
{
    const auto it = _indice.constFind(clave);
    if (it == _indice.constEnd())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    _orden.splice(_orden.begin(), _orden, *it);
    return &_orden.front().fotograma;
}

void CacheFotogramasIcono::guardar(Clave clave, Fotograma fotograma)
{
    const qsizetype tamano = fotograma.imagen.sizeInBytes();
    // An image larger than the whole limit is left out before anything is evicted for it.
    if (tamano > _limite)
        return;
    if (const auto it = _indice.constFind(clave); it != _indice.constEnd()) {
        _bytes -= (*it)->fotograma.imagen.sizeInBytes();
        _orden.erase(*it);
        _indice.erase(it);
    }
    while (!_orden.empty() && _bytes + tamano > _limite) {
        _bytes -= _orden.back().fotograma.imagen.sizeInBytes();
        _indice.remove(_orden.back().clave);
        _orden.pop_back();
    }
    _orden.push_front({std::move(clave), std::move(fotograma)});
    // The key is read from the node because `clave` has already been moved from.
    _indice.insert(_orden.front().clave, _orden.begin());
    _bytes += tamano;
}

void CacheFotogramasIcono::vaciar()
{
    _indice.clear();
    _orden.clear();
    _bytes = 0;
}
