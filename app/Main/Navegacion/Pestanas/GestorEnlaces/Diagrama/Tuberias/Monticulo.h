#pragma once

#include "app_export.h"

#include <vector>

// Montículo binario de mínimos de (prioridad, estado) en dos vectores paralelos; los hijos de la
// casilla i son 2i + 1 y 2i + 2. Con prioridades iguales el orden de salida depende de estas reglas
// exactas (subir solo ante un padre estrictamente mayor, bajar solo ante un hijo estrictamente
// menor), y de él los empates de la búsqueda de rodeos: no vale std::priority_queue.
class APP_EXPORT Monticulo
{
public:
    void meter(int estado, double prioridad);
    // El estado de menor prioridad, quitado. Solo con el montículo no vacío.
    int sacar();

    bool vacio() const { return _nodos.empty(); }
    double prioridadMinima() const { return _prioridades.front(); }
    std::size_t tamano() const { return _nodos.size(); }

private:
    void intercambiar(std::size_t a, std::size_t b);

    std::vector<double> _prioridades;
    std::vector<int> _nodos;
};
