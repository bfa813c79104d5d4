#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Rejilla uniforme sobre las cajas de una instantánea de la pantalla que se edita: la comparten todas las
// consultas de un movimiento del puntero (candidatas del imán, huecos, destinos de un extremo de tubería),
// que leen solo las celdas que tocan en vez de recorrer la pantalla. Las columnas y filas de la rejilla
// guardan además las líneas del imán de cada marco (izquierda, centro y derecha; arriba, medio y abajo).
//
// Da superconjuntos: quien pregunta aplica su prueba exacta a los índices que recibe, así que el
// resultado es el mismo que el de recorrer todos los elementos. Los desconocidos no están. Es una caché
// de la instantánea que se pone al día al preguntar: no es para varios hilos.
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
    // y las mismas clases, solo se anotan los elementos que cambiaron de objeto (un arrastre), que cada
    // pregunta vuelve a apuntar si le hace falta; si no, se hace de nuevo.
    void actualizar(const PantallaDiagrama& pantalla);

    const QList<PunteroElemento>& elementos() const { return _elementos; }
    // Índice del primer elemento con ese id, o −1.
    int indice(const QString& id) const { return _indices.value(id, -1); }

    // Añade a `salida`, sin repetir, los índices cuya caja de alcance toca el rectángulo [x0, x1] × [y0, y1]
    // (bordes incluidos). La caja de alcance abraza el marco sin girar y las bocas de una forma; la de una
    // tubería, los tramos de su ruta con `grosor` / 2 + 10 alrededor (no su marco).
    void tocan(double x0, double y0, double x1, double y1, std::vector<int>& salida) const;
    // Añade, sin repetir, los índices con alguna línea vertical (horizontal) del marco sin girar en una
    // franja que toca [desde, hasta]: quizá alguno más, ninguno menos.
    void conLineaX(double desde, double hasta, std::vector<int>& salida) const;
    void conLineaY(double desde, double hasta, std::vector<int>& salida) const;

    // Los marcos (sin giro) que el imán de `caja` puede elegir o alargar con ese umbral, en el orden de la
    // pantalla y sin los de ids de `fuera`: los que tienen alguna línea a menos de `umbral` (más el medio
    // punto de las guías) de una de las de `caja`. El imán da con ellos lo mismo que con todos.
    QList<QRectF> cajasIman(const QRectF& caja, double umbral, const QSet<QString>& fuera) const;
    // Índices de los contenedores cuyo marco sin girar contiene el punto (x ≤ px < x + ancho, igual en y),
    // del de encima al de debajo.
    std::vector<int> contenedoresEn(QPointF punto) const;

    // Ruta limpia de la tubería de ese índice (`rutaTuberia`); vacía para otras clases.
    const QList<QPointF>& ruta(int i) const;
    // Índice del contenedor en cuyo hueco está el elemento, o −1 (suelto, o el id no es de un contenedor).
    int contenedorDe(int i) const;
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
        // Celdas [c0, c1] × [f0, f1] de la caja de alcance (sin celdas si c0 > c1); una tubería, en vez de
        // eso, las de cada tramo de su ruta en `celdasRuta`, sin repetir.
        int c0 = 0, f0 = 0, c1 = -1, f1 = -1;
        std::vector<int> celdasRuta;
        double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        int contenedor = -1;
    };
    // Lo que guarda una franja de un elemento: sus tres líneas de ese eje, para mirarlas sin ir al marco.
    struct Linea
    {
        double a, b, c;
        int indice;
    };
    // Franjas distintas en que está apuntado cada elemento (−1: ninguna más).
    using Franjas = std::array<int, 3>;

    // Lo cambiado desde la última vez que se apuntó, por elemento: su marco y sus líneas, sus celdas (con
    // su ruta y su contenedor) y su hueco. Se apunta al preguntar, y no lo que la pregunta no puede
    // devolver: el imán no mira los elementos que arrastra, que así no se vuelven a apuntar en cada paso.
    enum Pendiente : std::uint8_t
    {
        ninguno = 0,
        lineas = 1,
        celdas = 2,
        huecos = 4
    };

    void _hacer(const PantallaDiagrama& pantalla);
    Entrada _entrada(int i, QList<QPointF>& ruta) const;
    void _apuntarCeldas(int i, const Entrada& entrada) const;
    void _cambiarCeldas(int i, const Entrada& vieja, const Entrada& nueva) const;
    void _apuntarLineas(int i) const;
    template <typename F> void _porCelda(const Entrada& entrada, F&& f) const;
    // Apunta lo pendiente de esa clase; con `saltar`, no los elementos que esa vuelta de `_fuera` marca.
    void _alDia(std::uint8_t que, std::uint32_t saltar = 0) const;
    void _ocupantes() const;
    std::optional<std::pair<QString, int>> _claveHueco(int i) const;
    // Una vuelta nueva de los sellos con que una consulta no repite índices.
    std::uint32_t _vuelta() const;

    QList<PunteroElemento> _elementos;
    QRectF _area;
    int _columnas = 0, _filas = 0;
    int _franjasX = 0, _franjasY = 0;
    // El id y la clase apuntados de cada elemento.
    std::vector<QString> _ids;
    std::vector<std::uint8_t> _clases;
    // Otro elemento anterior tiene el mismo id.
    std::vector<char> _idRepetido;
    QHash<QString, int> _indices;
    int _capaTuberias = 0;
    // Lo apuntado, que se pone al día al preguntar (ver `Pendiente`).
    mutable std::vector<Entrada> _entradas;
    mutable std::vector<std::vector<int>> _celdas;
    mutable std::vector<std::vector<Linea>> _lineasX, _lineasY;
    mutable std::vector<Franjas> _columnasDe, _filasDe;
    // El sitio de su línea en la lista de cada una de esas franjas.
    mutable std::vector<Franjas> _sitiosX, _sitiosY;
    mutable std::vector<QList<QPointF>> _rutas;
    // El marco sin girar de cada elemento y su (contenedor, hueco), si los tiene los dos.
    mutable std::vector<QRectF> _marcos;
    mutable std::vector<std::optional<std::pair<QString, int>>> _claves;
    mutable std::vector<std::uint8_t> _pendiente;
    mutable std::vector<int> _pendientes;
    // (contenedor, hueco) → primer ocupante; se rehace al leerlo tras un cambio de huecos.
    mutable QHash<std::pair<QString, int>, int> _ocupantesPorHueco;
    mutable bool _ocupantesAlDia = false;
    // Sello por elemento de la última consulta que lo recogió y de la última que lo dejó fuera (las
    // consultas son de un solo hilo).
    mutable std::vector<std::uint32_t> _sellos, _fuera;
    mutable std::uint32_t _sello = 0;
};
