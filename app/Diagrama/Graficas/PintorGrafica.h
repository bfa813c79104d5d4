#pragma once

#include "app_export.h"

#include "CalculosGrafica.h"
#include "CortesGrafica.h"
#include "DatosSerie.h"
#include "NotaGrafica.h"
#include "PorcionesCircular.h"

#include "Diagrama/Documento/ElementoGrafica.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>

#include <functional>

#include <memory>
#include <optional>

class QPainter;
struct ModeloGrafica;

// Los valores en curso de las animaciones (ya con su curva); lo que falta vale su estado final.
struct AnimacionGrafica
{
    // Entrada del anillo, de 0 a 1.
    double anillo = 1;
    // Por chincheta (id de la nota o clave de la porción): su entrada y su crecimiento bajo el ratón.
    QHash<QString, double> entradaChincheta;
    QHash<QString, double> escalaChincheta;
    // Tiradores de la barra: su escala y la opacidad de su fecha.
    std::optional<double> escalaInicio, escalaFin, etiquetaInicio, etiquetaFin;
    // Lo que su fecha subió desde el 30 % de su alto por debajo, de 0 a 1 (rebasa 1).
    std::optional<double> subidaInicio, subidaFin;
    // Chips de rango (por su índice): cuánto están elegidos y bajo el ratón (de 0 a 1) y su escala al
    // pulsarlos.
    QHash<int, double> eleccionChip, encimaChip, escalaChip;
    // Instante del indicador de carga en el reloj del proyecto (ms); nada: quieto.
    std::optional<double> tiempoCarga;
    // Fondo de las entradas de la leyenda bajo el ratón, de 0 a 1.
    QHash<int, double> fondoLeyenda;
    // Entradas de la leyenda: cuánto están elegidas (fondo y borde, de 0 a 1), el relleno de su punto
    // (0: solo el aro) y su opacidad (0.38 atenuadas).
    QHash<int, double> eleccionLeyenda, rellenoLeyenda, opacidadLeyenda;
    // Entrada o salida del chip «Todas» (funde y escala, de 0 a 1); nada en reposo. Mientras sale
    // sigue en su sitio de la leyenda.
    std::optional<double> chipTodas;
    // Cambio de datos de las líneas: de 0 a 1, con el valor de partida de cada punto de cada serie
    // visible y los límites verticales de partida.
    double cambioDatos = 1;
    std::shared_ptr<const QList<QList<double>>> valoresDesde;
    std::pair<double, double> limitesDesde{0, 1};
    // Fundido del área de líneas con su estado vacío o de carga, de 0 a 1, y lo que se veía antes.
    double fundidoArea = 1;
    std::shared_ptr<const ModeloGrafica> areaAnterior;
    // La línea discontinua de cada chincheta de línea: 0 en reposo, 1 con su nota bajo el ratón.
    QHash<QString, double> lineaChincheta;
    // Aparición de la burbuja de la lectura, de 0 a 1 (rebasa 1).
    double burbujaLectura = 1;
    // Anillo: cuánto está señalada cada porción, cuánto se atenúan las demás y el fondo de su fila.
    QHash<int, double> realce;
    std::optional<double> atenuacion;
    QHash<int, double> fondoFila;
    // El valor en curso de la sección de cada porción.
    QHash<int, double> barridos;
    // Fundido del centro del anillo desde el de la porción señalada antes (-1: el total).
    std::optional<int> centroAnterior;
    double fundidoCentro = 1;

    bool operator==(const AnimacionGrafica& otra) const = default;
};

// Lo que dibuja una gráfica en un instante: la forma, los datos ya filtrados y el estado del puntero.
struct ModeloGrafica
{
    enum class Vista
    {
        vacia,
        lineas,
        circular
    };
    std::shared_ptr<const ElementoGrafica> grafica;
    Vista vista = Vista::vacia;
    // Vacía: el texto, o nada para el indicador de carga.
    std::optional<QString> textoVacio;
    QList<RangoGraficaDiagrama> rangosOfrecidos;
    RangoGraficaDiagrama rango = RangoGraficaDiagrama::unDia;
    bool conChips = false;
    bool chipsPulsables = false;
    // El chip de rango bajo el ratón y el pulsado (índices de `rangosOfrecidos`).
    std::optional<int> chipEncima, chipPulsado;
    bool interactivo = false;
    // Líneas.
    QList<DatosSerie> datos;    // todas las series (la leyenda)
    QList<DatosSerie> visibles; // tras el filtro
    // Los tramos de cada serie visible (huecos partidos), calculados una vez por cambio de datos.
    QList<QList<SegmentoGrafica>> tramos;
    QSet<int> seleccion;
    bool leyendaPulsable = false;
    // La entrada de la leyenda bajo el ratón (solo si se puede tocar).
    std::optional<int> leyendaEncima;
    QDateTime desde, hasta;
    double inicio = 0, fin = 1;
    bool cargandoTramo = false;
    // Serie, x (ms) e y de la lectura bajo el puntero.
    QList<std::tuple<int, double, double>> lectura;
    QList<NotaGrafica> notas;
    std::optional<qint64> notaEncima;
    // La chincheta de porción bajo el ratón: su vista previa.
    std::optional<QString> porcionEncima;
    AnimacionGrafica animacion;
    // Barra de tiempo: tiradores activos y franja activa.
    bool inicioActivo = false, finActivo = false, franjaActiva = false;
    // Anillo.
    QList<PorcionCircular> porciones;
    int senalada = -1;
    // Lo que la leyenda del anillo bajó con la rueda, en píxeles (se limita al disponer).
    double desplazamientoLeyenda = 0;
    // Límites verticales impuestos (a mitad de un cambio de datos); sin ellos, los de los datos.
    std::optional<std::pair<double, double>> limitesY;
    // El icono del centro tiene definición: la columna del centro le deja sitio (lo pinta el nodo).
    bool conIconoCentro = false;
};

// Rectángulos de las piezas de la última disposición, en coordenadas de la gráfica.
struct DisposicionGrafica
{
    QSizeF tamano;
    QList<std::pair<QRectF, RangoGraficaDiagrama>> chips;
    QList<std::pair<QRectF, int>> leyenda; // -1: el chip «Todas»
    QRectF graficaLineas;                  // la caja de la vista de líneas (con ejes)
    QRectF trazado;                        // el área de las líneas, sin ejes
    QRectF barra;
    QList<std::pair<QRectF, qint64>> chinchetas;
    // Anillo.
    QPointF centro;
    double radio = 0, hueco = 0;
    bool semicirculo = false;
    QList<std::pair<QRectF, int>> filasLeyenda;
    // La caja visible de la leyenda del anillo (las filas se recortan a ella) y cuánto puede bajar.
    QRectF cajaLeyenda;
    double desplazamientoLeyenda = 0, desplazamientoMaximo = 0;
    QList<std::pair<QRectF, QString>> chinchetasPorcion;
    double minY = 0, maxY = 1;
};

// Qué pinta `PintorGrafica::pintar`: todo, lo de dentro de la caja del elemento o solo lo que puede salirse
// de ella (las chinchetas de las notas y sus burbujas, y la burbuja de la lectura).
enum class CapasGrafica
{
    todo,
    caja,
    encima
};

namespace PintorGrafica {

// Lo de detrás de las burbujas de cristal: el trozo de un rectángulo del dispositivo ya desenfocado con
// la desviación dada (en píxeles del dispositivo), del tamaño del rectángulo; nulo si no hay nada detrás.
using FondoCristal = std::function<const QImage*(const QRect& dispositivo, double sigma)>;

// Los trozos desenfocados de detrás de las burbujas: los de la capa de fondo de la escena con lo que se
// pinta sobre ella antes que las burbujas (`encima`, ya colocado en `cajaEncima`). Un trozo se rehace solo
// si cambian su rectángulo, la capa o lo de encima.
class APP_EXPORT CacheCristal
{
public:
    const QImage* detras(const QImage* capa, const QImage* encima, const QRect& cajaEncima,
                         const QRect& dispositivo, double sigma);
    // Cuántos trozos se desenfocaron desde el principio.
    int hechos() const { return _hechos; }

private:
    QList<std::pair<quint64, QImage>> _trozos; // el último usado, delante
    int _hechos = 0;
};

// Los tramos de las series visibles del modelo.
APP_EXPORT void partirTramos(ModeloGrafica& modelo);
// Dispone y pinta la gráfica en (0, 0, tamaño).
APP_EXPORT DisposicionGrafica disponer(const ModeloGrafica& modelo, QSizeF tamano);
// Con `capa`, las líneas de la vista de líneas salen de esa imagen (`CapaLineas`, al tamaño de
// dispositivo de la gráfica) en vez de trazarse.
APP_EXPORT void pintar(QPainter& pintor, const ModeloGrafica& modelo, const DisposicionGrafica& d,
                       QSizeF tamano, const QImage* capa = nullptr, CapasGrafica capas = CapasGrafica::todo,
                       const FondoCristal* cristal = nullptr);
// Lo que lo de encima puede salirse de la caja por cada lado.
APP_EXPORT double margenEncima(const ElementoGrafica& grafica);

// El modelo tal como se ve a mitad de un cambio de datos de las líneas: los valores de cada punto y los
// límites verticales entre los de partida y los suyos. Sin cambio en curso, el mismo.
APP_EXPORT ModeloGrafica enCurso(const ModeloGrafica& modelo);
// Los valores de partida de los puntos nuevos de una serie ante los dibujados: el de la serie dibujada en
// su instante (entre sus dos vecinos, en línea recta) dentro de lo que abarcaba, el suyo fuera.
APP_EXPORT QList<double> valoresDesde(const QList<PuntoGrafica>& nuevos,
                                      const QList<PuntoGrafica>& dibujados);

// Dónde va el icono vivo del centro del anillo; vacía sin icono o con una porción señalada.
APP_EXPORT QRectF cajaIconoCentro(const ModeloGrafica& modelo, const DisposicionGrafica& d);

// Ancho del área de las líneas en una gráfica de ese tamaño (sin el eje de valores).
APP_EXPORT double anchoTrazado(const ElementoGrafica& grafica, QSizeF tamano);

// La ayuda de una insignia de comparación del anillo bajo el punto (la de una fila de la leyenda o la del
// centro): «Periodo anterior: » y el valor anterior; vacía fuera de ellas o sin comparación.
APP_EXPORT QString ayudaEn(const ModeloGrafica& modelo, const DisposicionGrafica& d, QPointF punto);

// Índice de la porción bajo un punto del anillo (-1 fuera, en el hueco o en la mitad transparente).
APP_EXPORT int porcionEn(const ModeloGrafica& modelo, const DisposicionGrafica& d, QPointF punto);

// Los puntos de una serie por columnas de píxeles: por columna, el mínimo y el máximo en orden de
// tiempo, así el coste sigue al ancho y no al número de puntos.
APP_EXPORT QPolygonF diezmar(const QList<PuntoGrafica>& puntos, const QRectF& area, double minX, double maxX,
                             double minY, double maxY);
// Curva monótona por los puntos (no se pasa de ninguno en vertical).
// Con `desde` y `hasta`, solo el trozo entre esos vértices (las pendientes, de todos).
APP_EXPORT QPainterPath curvaMonotona(const QPolygonF& puntos, qsizetype desde = 0, qsizetype hasta = -1);

// Las líneas de la vista de líneas en una imagen del tamaño de dispositivo de la gráfica. Cuando los
// datos solo ganan puntos al final, con la misma escala vertical, y la ventana avanzó píxeles enteros,
// la imagen se desplaza y solo se trazan otra vez la cola y el borde izquierdo; si no, entera.
class APP_EXPORT CapaLineas
{
public:
    // Verdadero si solo rehízo una parte.
    bool actualizar(const ModeloGrafica& modelo, const DisposicionGrafica& d, QSizeF tamano, QSize px);
    const QImage& imagen() const { return _imagen; }
    void olvidar() { _imagen = QImage(); }

private:
    std::optional<std::pair<double, double>> parcial(const ModeloGrafica& m, const DisposicionGrafica& d,
                                                     QSizeF tamano, QSize px, double* desplazamiento) const;

    QImage _imagen;
    QSizeF _tamano;
    std::shared_ptr<const ElementoGrafica> _grafica;
    QRectF _trazado;
    double _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
    QList<QList<SegmentoGrafica>> _tramos;
    QList<QList<bool>> _curvas;
};

} // namespace PintorGrafica
