/*
 * Keeps a binary min-heap by swapping whole entries: meter appends one and lets it climb, sacar
 * returns the root, puts the last entry in its place and lets that sink. Both change the two
 * vectors in step, so a position always refers to the same entry in each.
 */
#include "Monticulo.h"

#include <utility>

void Monticulo::intercambiar(std::size_t a, std::size_t b)
{
    std::swap(_prioridades[a], _prioridades[b]);
    std::swap(_nodos[a], _nodos[b]);
}

void Monticulo::meter(int estado, double prioridad)
{
    _prioridades.push_back(prioridad);
    _nodos.push_back(estado);
    std::size_t i = _nodos.size() - 1;
    while (i > 0) {
        const std::size_t padre = (i - 1) / 2;
        if (!(_prioridades[padre] > _prioridades[i]))
            break;
        intercambiar(i, padre);
        i = padre;
    }
}

int Monticulo::sacar()
{
    const int raiz = _nodos.front();
    const double ultimaPrioridad = _prioridades.back();
    const int ultimoNodo = _nodos.back();
    _prioridades.pop_back();
    _nodos.pop_back();
    // With a single entry the root was also the last one and is already removed, so writing to
    // position 0 would be out of range.
    if (_nodos.empty())
        return raiz;
    _prioridades[0] = ultimaPrioridad;
    _nodos[0] = ultimoNodo;
    const std::size_t n = _nodos.size();
    std::size_t i = 0;
    while (true) {
        const std::size_t izquierdo = 2 * i + 1;
        const std::size_t derecho = 2 * i + 2;
        std::size_t candidato = i;
        if (izquierdo < n && _prioridades[izquierdo] < _prioridades[i])
            candidato = izquierdo;
        if (derecho < n && _prioridades[derecho] < _prioridades[candidato])
            candidato = derecho;
        if (candidato == i)
            break;
        intercambiar(i, candidato);
        i = candidato;
    }
    return raiz;
}
