#pragma once

#include "app_export.h"

#include "Mercator.h"

#include <QRectF>

#include <cstdint>
#include <vector>

// Índice de agrupación de marcadores por niveles de zoom, al modo voraz de supercluster: en cada zoom,
// de mayor a menor, cada nodo del nivel de encima que aún no tiene grupo reúne a los que quedan a menos
// de `radioPx` píxeles de pantalla y forma un grupo en su centro ponderado. Las coordenadas son las del
// mundo de Mercator a zoom 0 divididas por su lado (0..1). Cada nivel guarda sus nodos en una rejilla
// de celdas del radio, ordenada por celda: una vecindad o un rectángulo son unas pocas búsquedas
// binarias por fila.
class APP_EXPORT Agrupador
{
public:
    struct Nodo
    {
        double x = 0;
        double y = 0;
        int total = 1;
        // Índice del punto si `total` es 1; si no, del grupo dentro de su nivel.
        int id = 0;
        // Hijos en el nivel de encima: [hijosDesde, hijosHasta) de `hijos` de este nivel.
        int hijosDesde = 0;
        int hijosHasta = 0;
    };

    explicit Agrupador(double radioPx = 30, int zoomMin = 3, int zoomMax = 17);

    void indexar(const std::vector<PosicionGeo>& posiciones);

    int zoomMin() const { return _zoomMin; }
    int zoomMax() const { return _zoomMax; }
    // Nivel que sirve a un zoom real: su parte entera, entre zoomMin y zoomMax + 1 (los puntos sueltos).
    int nivel(double zoom) const;
    const std::vector<Nodo>& nodos(int nivel) const;

    // Índices (en `nodos(nivel(zoom))`) de los nodos dentro de `mundo` (coordenadas 0..1).
    void consultar(const QRectF& mundo, double zoom, std::vector<int>& salida) const;
    // Índices de los puntos que reúne un nodo.
    std::vector<int> hojas(int nivel, int indice) const;

private:
    struct Clave
    {
        std::uint64_t celda;
        int indice;
    };
    // Una celda ocupada de la rejilla: su tramo [desde, hasta) en `rejilla`.
    struct Celda
    {
        std::uint64_t clave;
        int desde;
        int hasta;
    };
    struct Nivel
    {
        std::vector<Nodo> nodos;
        std::vector<int> hijos;
        std::vector<Clave> rejilla;
        // Las celdas ocupadas en orden de clave, y la tabla de dispersión abierta (tamaño potencia de 2)
        // que da la posición de cada una en esa lista (-1: hueco).
        std::vector<Celda> celdas;
        std::vector<int> tabla;
        double celda = 1;
        std::uint64_t columnas = 1;
    };
    // Posición en `celdas` de la celda de esa clave, o -1.
    static int buscar(const Nivel& nivel, std::uint64_t clave);

    double radio(int zoom) const;
    void ordenar(Nivel& nivel, double celda) const;
    // Añade a `salida` los nodos de la fila `fila` de la rejilla entre las columnas c0 y c1.
    static void fila(const Nivel& nivel, std::int64_t fila, std::int64_t c0, std::int64_t c1,
                     std::vector<int>& salida);

    double _radioPx;
    int _zoomMin;
    int _zoomMax;
    // _niveles[z - zoomMin], z de zoomMin a zoomMax + 1.
    std::vector<Nivel> _niveles;
};
