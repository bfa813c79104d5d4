#pragma once

#include "app_export.h"

#include "Mercator.h"

#include <QRectF>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Árbol KD plano: los puntos ordenados en un solo vector por medianas alternas (x, y, x...), con hojas de
// `tamanoHoja` puntos que se recorren seguidas. Sin punteros: el subárbol de [l, r] parte en (l + r) / 2.
class APP_EXPORT ArbolKd
{
public:
    struct Punto
    {
        double x = 0;
        double y = 0;
        int indice = 0;
    };

    static constexpr int tamanoHoja = 96;

    void construir(std::vector<Punto> puntos);
    const std::vector<Punto>& puntos() const { return _puntos; }
    bool vacio() const { return _puntos.empty(); }

    // Llama a `f(indice)` por cada punto dentro del rectángulo (bordes incluidos).
    template <typename F> void rango(double x0, double y0, double x1, double y1, F&& f) const
    {
        const auto dentroDe = [&](const Punto& p) {
            return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
        };
        recorrer(
            dentroDe, [&](const Punto& p, int eje) { return eje == 0 ? x0 <= p.x : y0 <= p.y; },
            [&](const Punto& p, int eje) { return eje == 0 ? x1 >= p.x : y1 >= p.y; },
            [&](int l, int r) {
                // Primero qué puntos caen, sin saltos; luego solo esos.
                std::array<int, tamanoHoja + 1> caen;
                int k = 0;
                for (int i = l; i <= r; ++i) {
                    caen[size_t(k)] = i;
                    k += int(dentroDe(_puntos[size_t(i)]));
                }
                for (int j = 0; j < k; ++j)
                    f(_puntos[size_t(caen[size_t(j)])].indice);
            },
            f);
    }
    // Llama a `f(indice)` por cada punto a distancia al cuadrado `r2` o menos de (x, y).
    template <typename F> void dentro(double x, double y, double r, F&& f) const
    {
        const double r2 = r * r;
        recorrer(
            [&](const Punto& p) {
                const double dx = p.x - x;
                const double dy = p.y - y;
                return dx * dx + dy * dy <= r2;
            },
            [&](const Punto& p, int eje) { return eje == 0 ? x - r <= p.x : y - r <= p.y; },
            [&](const Punto& p, int eje) { return eje == 0 ? x + r >= p.x : y + r >= p.y; },
            [&](int desde, int hasta) {
                int i = desde;
#if defined(__SSE2__)
                // De ocho en ocho: casi nunca cae ninguno, y entonces no hay salto que fallar.
                const __m128d cx = _mm_set1_pd(x);
                const __m128d cy = _mm_set1_pd(y);
                const __m128d radio2 = _mm_set1_pd(r2);
                const auto par = [&](int j) {
                    const __m128d dx = _mm_sub_pd(_mm_loadu_pd(_xs.data() + j), cx);
                    const __m128d dy = _mm_sub_pd(_mm_loadu_pd(_ys.data() + j), cy);
                    const __m128d d = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
                    return unsigned(_mm_movemask_pd(_mm_cmple_pd(d, radio2)));
                };
                for (; i + 7 <= hasta; i += 8) {
                    unsigned caen = par(i) | par(i + 2) << 2 | par(i + 4) << 4 | par(i + 6) << 6;
                    while (caen != 0) {
                        f(_puntos[size_t(i) + size_t(std::countr_zero(caen))].indice);
                        caen &= caen - 1;
                    }
                }
#endif
                for (; i <= hasta; ++i) {
                    const double dx = _xs[size_t(i)] - x;
                    const double dy = _ys[size_t(i)] - y;
                    if (dx * dx + dy * dy <= r2)
                        f(_puntos[size_t(i)].indice);
                }
            },
            f);
    }
    // Por cada punto (en `cota2[indice]`), una cota inferior de la distancia al cuadrado a su vecino más
    // cercano (infinita sin otro punto) que no deja ningún umbral de `umbrales2` (crecientes) entre ella y
    // la distancia: cota <= u si y solo si distancia <= u. Parte de la de su hoja y del borde de la región
    // de la hoja; solo si un umbral cae entre las dos, busca el vecino en el árbol.
    void cotasVecino(std::vector<double>& cota2, const std::vector<double>& umbrales2) const;

private:
    void cotas(int l, int r, int eje, double x0, double y0, double x1, double y1,
               const std::vector<double>& umbrales2, std::vector<double>& cota2) const;
    double cotaEntre(int propio, int hoja, double desde, double hasta,
                     const std::vector<double>& umbrales2) const;
    double masCercano(int propio, int hoja, double mejor, double basta) const;
    template <typename D, typename I, typename De, typename H, typename F>
    void recorrer(D&& dentroDe, I&& bajarIzquierda, De&& bajarDerecha, H&& hoja, F&& f) const
    {
        if (_puntos.empty())
            return;
        // Tramos pendientes (l, r, eje); la profundidad no pasa de log2(n) + 1.
        std::array<int, std::size_t{3} * 64> pila;
        int cima = 0;
        pila[size_t(cima++)] = 0;
        pila[size_t(cima++)] = int(_puntos.size()) - 1;
        pila[size_t(cima++)] = 0;
        while (cima > 0) {
            const int eje = pila[size_t(--cima)];
            const int r = pila[size_t(--cima)];
            const int l = pila[size_t(--cima)];
            if (r - l <= tamanoHoja) {
                hoja(l, r);
                continue;
            }
            const int m = (l + r) >> 1;
            const Punto& p = _puntos[size_t(m)];
            if (dentroDe(p))
                f(p.indice);
            if (bajarIzquierda(p, eje)) {
                pila[size_t(cima++)] = l;
                pila[size_t(cima++)] = m - 1;
                pila[size_t(cima++)] = 1 - eje;
            }
            if (bajarDerecha(p, eje)) {
                pila[size_t(cima++)] = m + 1;
                pila[size_t(cima++)] = r;
                pila[size_t(cima++)] = 1 - eje;
            }
        }
    }

    std::vector<Punto> _puntos;
    // Las coordenadas otra vez, seguidas, para recorrer las hojas de dos en dos.
    std::vector<double> _xs;
    std::vector<double> _ys;
};

// Índice de agrupación de marcadores por niveles de zoom, al modo voraz de supercluster: en cada zoom,
// de mayor a menor, cada nodo del nivel de encima que aún no tiene grupo, en su orden, reúne a los que
// quedan a `radioPx` píxeles de pantalla o menos y forma un grupo en su centro ponderado. Las coordenadas
// son las del mundo de Mercator a zoom 0 divididas por su lado (0..1).
//
// Los nodos (los puntos y todos los grupos de todos los niveles) viven en una sola lista, cada uno con
// los niveles en que existe; un nodo que no cambia de un nivel al siguiente es el mismo. Los puntos están
// en un árbol KD y los grupos vivos de cada nivel en otro; un nivel solo revisa los nodos que pueden
// juntarse: los puntos cuyo vecino más cercano cae en el radio, los grupos y los puntos que, cerca de un
// grupo, van antes que él en el orden.
class APP_EXPORT Agrupador
{
public:
    struct Nodo
    {
        double x = 0;
        double y = 0;
        int total = 1;
        // Índice del punto si `total` es 1; si no, el del propio nodo.
        int id = 0;
        // Hijos en el nivel de encima: [hijosDesde, hijosHasta) de la lista de hijos.
        int hijosDesde = 0;
        int hijosHasta = 0;
        // Niveles en que existe: de `nivelMin` a `nivelMax`.
        int nivelMin = 0;
        int nivelMax = 0;
    };

    explicit Agrupador(double radioPx = 30, int zoomMin = 3, int zoomMax = 17);

    void indexar(const std::vector<PosicionGeo>& posiciones);

    int zoomMin() const { return _zoomMin; }
    int zoomMax() const { return _zoomMax; }
    // Nivel que sirve a un zoom real: su parte entera, entre zoomMin y zoomMax + 1 (los puntos sueltos).
    int nivel(double zoom) const;
    const Nodo& nodo(int indice) const { return _nodos[size_t(indice)]; }
    int totalNodos() const { return int(_nodos.size()); }

    // Índices de los nodos del nivel de `zoom` dentro de `mundo` (coordenadas 0..1).
    void consultar(const QRectF& mundo, double zoom, std::vector<int>& salida) const;
    // Índices de los puntos que reúne un nodo, en orden.
    std::vector<int> hojas(int indice) const;

private:
    double radio(int zoom) const;
    int posicionNivel(int nivel) const { return nivel - _zoomMin; }

    double _radioPx;
    int _zoomMin;
    int _zoomMax;
    std::vector<Nodo> _nodos;
    std::vector<int> _hijos;
    // Árboles de puntos (el primero con todos; los siguientes, sin los absorbidos cuando son muchos) y de
    // grupos; por nivel, cuál sirve a cada uno.
    std::vector<ArbolKd> _arbolesPuntos;
    std::vector<ArbolKd> _arbolesGrupos;
    std::vector<int> _puntosDeNivel;
    std::vector<int> _gruposDeNivel;
};
