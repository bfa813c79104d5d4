#pragma once

#include "app_export.h"

#include <vector>

// Montículo binario de mínimos de (prioridad, estado); los hijos de la casilla i son 2i + 1 y 2i + 2.
// Con prioridades iguales el orden de salida depende de estas reglas exactas (subir solo ante un
// padre estrictamente mayor, bajar solo ante un hijo estrictamente menor), y de él los empates de la
// búsqueda de rodeos: no vale std::priority_queue.
// Siempre en línea: la búsqueda lo llama decenas de miles de veces por rodeo. Cada casilla guarda su
// prioridad y su estado juntos (una línea de caché por paso al bajar) y la elección del hijo se hace
// sin saltos: las mismas comparaciones que intercambiar casilla a casilla.
class APP_EXPORT Monticulo
{
public:
    [[gnu::always_inline]] void meter(int estado, double prioridad)
    {
        // Hueco que sube: las mismas comparaciones que intercambiar con el padre en cada paso.
        std::size_t i = _casillas.size();
        _casillas.push_back({prioridad, estado});
        Casilla* c = _casillas.data();
        while (i > 0) {
            const std::size_t padre = (i - 1) / 2;
            if (!(c[padre].prioridad > prioridad))
                break;
            c[i] = c[padre];
            i = padre;
        }
        c[i] = {prioridad, estado};
    }

    // El estado de menor prioridad, quitado. Solo con el montículo no vacío.
    [[gnu::always_inline]] int sacar()
    {
        const int raiz = _casillas.front().estado;
        const Casilla ultima = _casillas.back();
        _casillas.pop_back();
        const std::size_t tam = _casillas.size();
        if (tam == 0)
            return raiz;
        Casilla* c = _casillas.data();
        std::size_t i = 0;
        while (true) {
            const std::size_t izquierdo = 2 * i + 1;
            if (izquierdo >= tam)
                break;
            // Los nietos, que se leen en el paso siguiente: su memoria llega mientras se elige aquí.
            if (2 * izquierdo + 4 < tam) {
                __builtin_prefetch(&c[2 * izquierdo + 1]);
                __builtin_prefetch(&c[2 * izquierdo + 4]);
            }
            // El izquierdo si es estrictamente menor que la que baja; luego el derecho si es
            // estrictamente menor que el elegido.
            const double pi = c[izquierdo].prioridad;
            const bool bajaIzquierdo = pi < ultima.prioridad;
            std::size_t candidato = bajaIzquierdo ? izquierdo : i;
            double prioridadCandidato = bajaIzquierdo ? pi : ultima.prioridad;
            const std::size_t derecho = izquierdo + 1;
            if (derecho < tam) {
                const double pd = c[derecho].prioridad;
                const bool bajaDerecho = pd < prioridadCandidato;
                candidato = bajaDerecho ? derecho : candidato;
            }
            if (candidato == i)
                break;
            c[i] = c[candidato];
            i = candidato;
        }
        c[i] = ultima;
        return raiz;
    }

    bool vacio() const { return _casillas.empty(); }
    double prioridadMinima() const { return _casillas.front().prioridad; }
    std::size_t tamano() const { return _casillas.size(); }
    // Vacío, conservando la memoria reservada para la búsqueda siguiente.
    void vaciar() { _casillas.clear(); }

private:
    struct Casilla
    {
        double prioridad;
        int estado;
    };
    std::vector<Casilla> _casillas;
};
