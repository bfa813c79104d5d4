#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <utility>
#include <vector>

// Rejilla uniforme sobre las cajas de una instantánea de la pantalla que se edita: la comparten todas las
// consultas de un movimiento del puntero (candidatas del imán, huecos, destinos de un extremo de tubería),
// que leen solo las celdas que tocan en vez de recorrer la pantalla. Las columnas y filas de la rejilla
// guardan además las líneas del imán de cada marco (izquierda, centro y derecha; arriba, medio y abajo).
//
// Da superconjuntos: quien pregunta aplica su prueba exacta a los índices que recibe, así que el
// resultado es el mismo que el de recorrer todos los elementos. Los desconocidos no están.
class APP_EXPORT RejillaEdicion
{
public:
    // Lado de una celda y ancho de una franja de líneas, en unidades de pantalla.
    static constexpr double ladoCelda = 64.0;
    static constexpr double anchoFranja = 16.0;
    // Una tubería es destino de un extremo a su medio grosor más esto de su ruta.
    static constexpr double alcanceRuta = 10.0;

    RejillaEdicion() = default;
    explicit RejillaEdicion(const PantallaDiagrama& pantalla);

    // Es de esta instantánea: la misma lista de elementos (por identidad) y el mismo tamaño de pantalla.
    bool esDe(const PantallaDiagrama& pantalla) const;
    // Pasa a otra instantánea. Con el mismo tamaño, el mismo número de elementos en el mismo orden de ids
    // y las mismas clases, solo se vuelven a apuntar los elementos que cambiaron de objeto (un arrastre);
    // si no, se hace de nuevo.
    void actualizar(const PantallaDiagrama& pantalla);

    const QList<PunteroElemento>& elementos() const { return _elementos; }
    // Índice del primer elemento con ese id, o −1.
    int indice(const QString& id) const { return _indices.value(id, -1); }

    // Añade a `salida` los índices cuya caja de alcance toca el rectángulo [x0, x1] × [y0, y1] (bordes
    // incluidos). La caja de alcance abraza el marco sin girar, el girado, las bocas de una forma y, en
    // una tubería, su ruta con `grosor` / 2 + 10 alrededor. Puede repetir índices.
    void tocan(double x0, double y0, double x1, double y1, std::vector<int>& salida) const;
    // Añade los índices con alguna línea vertical del marco sin girar en [desde, hasta]; puede repetir.
    void conLineaX(double desde, double hasta, std::vector<int>& salida) const;
    void conLineaY(double desde, double hasta, std::vector<int>& salida) const;

    // Ruta limpia de la tubería de ese índice (`rutaTuberia`); vacía para otras clases.
    const QList<QPointF>& ruta(int i) const;
    // Índice del contenedor en cuyo hueco está el elemento, o −1 (suelto, o el id no es de un contenedor).
    int contenedorDe(int i) const { return _entradas[static_cast<std::size_t>(i)].contenedor; }
    // El primer elemento, en orden de dibujo, en ese hueco de ese contenedor, o −1.
    int enHueco(const QString& contenedor, int hueco) const;
    // Índice para una tubería nueva (el primero de las tuberías o tras las formas, contenedores e imágenes
    // del principio).
    int capaTuberias() const { return _capaTuberias; }
    static int capaTuberiasDe(const QList<PunteroElemento>& elementos);

    // Índices ordenados de menor a mayor y sin repetir.
    static void ordenar(std::vector<int>& indices);

private:
    struct Entrada
    {
        bool apuntada = false;
        // Celdas [c0, c1] × [f0, f1] de la caja de alcance; sin celdas si c0 > c1.
        int c0 = 0, f0 = 0, c1 = -1, f1 = -1;
        // Franjas de las líneas (−1: la línea no es un número finito).
        std::array<int, 3> columnas{-1, -1, -1};
        std::array<int, 3> filas{-1, -1, -1};
        double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        int contenedor = -1;
    };

    void _hacer(const PantallaDiagrama& pantalla);
    void _apuntar(int i);
    void _quitar(int i);
    void _ocupantes() const;
    int _celda(double v, double origen, int cuantas) const;
    int _franja(double v, int cuantas) const;

    QList<PunteroElemento> _elementos;
    QRectF _area;
    int _columnas = 0, _filas = 0;
    int _franjasX = 0, _franjasY = 0;
    std::vector<Entrada> _entradas;
    std::vector<std::vector<int>> _celdas;
    std::vector<std::vector<int>> _lineasX, _lineasY;
    std::vector<QList<QPointF>> _rutas;
    QHash<QString, int> _indices;
    int _capaTuberias = 0;
    // (contenedor, hueco) → primer ocupante; se rehace al leerlo tras un cambio de huecos.
    mutable QHash<std::pair<QString, int>, int> _ocupantesPorHueco;
    mutable bool _ocupantesAlDia = false;
};
