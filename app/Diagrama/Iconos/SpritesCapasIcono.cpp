/*
 * Keeps rendered layers in a list ordered from most to least recently used, with a hash from key
 * to list position to find them. buscar moves a hit to the front, and guardar adds there after
 * dropping entries from the back until the new image fits. Both return pointers into the list,
 * valid only until that entry is replaced, dropped or cleared.
 */
#include "SpritesCapasIcono.h"

#include <cmath>

std::size_t qHash(const SpritesCapasIcono::Clave& c, std::size_t semilla) noexcept
{
    return qHashMulti(semilla, static_cast<const void*>(c.capa.get()), c.escala, c.pistas, c.fraccion);
}

SpritesCapasIcono& SpritesCapasIcono::compartidos()
{
    static SpritesCapasIcono sprites;
    return sprites;
}

int SpritesCapasIcono::escalaClave(double pixelesPorUnidad)
{
    return static_cast<int>(std::lround(pixelesPorUnidad * 64));
}

const SpritesCapasIcono::Sprite* SpritesCapasIcono::buscar(const Clave& clave)
{
    const auto it = _indice.constFind(clave);
    if (it == _indice.constEnd())
        return nullptr;
    // splice moves the node without copying it, so the iterator stored in _indice stays valid.
    _orden.splice(_orden.begin(), _orden, *it);
    return &_orden.front().sprite;
}

const SpritesCapasIcono::Sprite* SpritesCapasIcono::guardar(Clave clave, Sprite sprite)
{
    ++_hechos;
    const qsizetype tamano = sprite.imagen.sizeInBytes();
    if (tamano > _limite)
        return nullptr;
    if (const auto it = _indice.constFind(clave); it != _indice.constEnd()) {
        _bytes -= (*it)->sprite.imagen.sizeInBytes();
        _orden.erase(*it);
        _indice.erase(it);
    }
    while (!_orden.empty() && _bytes + tamano > _limite) {
        _bytes -= _orden.back().sprite.imagen.sizeInBytes();
        _indice.remove(_orden.back().clave);
        _orden.pop_back();
    }
    _orden.push_front({std::move(clave), std::move(sprite)});
    _indice.insert(_orden.front().clave, _orden.begin());
    _bytes += tamano;
    return &_orden.front().sprite;
}

void SpritesCapasIcono::vaciar()
{
    _indice.clear();
    _orden.clear();
    _bytes = 0;
}
