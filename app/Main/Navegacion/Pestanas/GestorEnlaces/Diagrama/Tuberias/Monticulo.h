#pragma once

#include "app_export.h"

#include <vector>

// Montículo binario de mínimos de (prioridad, estado) en dos vectores paralelos; los hijos de la
// casilla i son 2i + 1 y 2i + 2. Con prioridades iguales el orden de salida depende de estas reglas
// exactas (subir solo ante un padre estrictamente mayor, bajar solo ante un hijo estrictamente
// menor), y de él los empates de la búsqueda de rodeos: no vale std::priority_queue.
// Siempre en línea: la búsqueda lo llama decenas de miles de veces por rodeo.
class APP_EXPORT Monticulo
{
public:
    [[gnu::always_inline]] void meter(int estado, double prioridad)
    {
        // Hueco que sube: las mismas comparaciones que intercambiar con el padre en cada paso.
        std::size_t i = _nodos.size();
        _prioridades.push_back(prioridad);
        _nodos.push_back(estado);
        double* p = _prioridades.data();
        int* n = _nodos.data();
        while (i > 0) {
            const std::size_t padre = (i - 1) / 2;
            if (!(p[padre] > prioridad))
                break;
            p[i] = p[padre];
            n[i] = n[padre];
            i = padre;
        }
        p[i] = prioridad;
        n[i] = estado;
    }

    // El estado de menor prioridad, quitado. Solo con el montículo no vacío.
    [[gnu::always_inline]] int sacar()
    {
        const int raiz = _nodos.front();
        const double ultimaPrioridad = _prioridades.back();
        const int ultimoNodo = _nodos.back();
        _prioridades.pop_back();
        _nodos.pop_back();
        const std::size_t tam = _nodos.size();
        if (tam == 0)
            return raiz;
        double* p = _prioridades.data();
        int* n = _nodos.data();
        std::size_t i = 0;
        while (true) {
            const std::size_t izquierdo = 2 * i + 1;
            const std::size_t derecho = 2 * i + 2;
            std::size_t candidato = i;
            double prioridadCandidato = ultimaPrioridad;
            if (izquierdo < tam && p[izquierdo] < prioridadCandidato) {
                candidato = izquierdo;
                prioridadCandidato = p[izquierdo];
            }
            if (derecho < tam && p[derecho] < prioridadCandidato)
                candidato = derecho;
            if (candidato == i)
                break;
            p[i] = p[candidato];
            n[i] = n[candidato];
            i = candidato;
        }
        p[i] = ultimaPrioridad;
        n[i] = ultimoNodo;
        return raiz;
    }

    bool vacio() const { return _nodos.empty(); }
    double prioridadMinima() const { return _prioridades.front(); }
    std::size_t tamano() const { return _nodos.size(); }
    // Vacío, conservando la memoria reservada para la búsqueda siguiente.
    void vaciar()
    {
        _prioridades.clear();
        _nodos.clear();
    }

private:
    std::vector<double> _prioridades;
    std::vector<int> _nodos;
};
