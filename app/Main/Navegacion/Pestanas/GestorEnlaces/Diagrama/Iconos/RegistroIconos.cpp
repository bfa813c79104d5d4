/*
 * Replaces the icon definitions and finds them by id through a lazy index.
 */
#include "RegistroIconos.h"

void RegistroIconos::fijarDefiniciones(QList<DefinicionIcono> definiciones)
{
    _definiciones = std::move(definiciones);
    // The index stores list positions, so it can't outlive the list.
    _indice.clear();
    _indexado = false;
}

const DefinicionIcono* RegistroIconos::porId(const QString& id) const
{
    if (!_indexado) {
        // With a repeated id, the first wins.
        for (qsizetype i = 0; i < _definiciones.size(); ++i)
            if (!_indice.contains(_definiciones[i].id()))
                _indice.insert(_definiciones[i].id(), i);
        _indexado = true;
    }
    const auto it = _indice.constFind(id);
    return it == _indice.constEnd() ? nullptr : &_definiciones[*it];
}
