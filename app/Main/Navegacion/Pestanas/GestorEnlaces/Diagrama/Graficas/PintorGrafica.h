#pragma once

#include "app_export.h"

#include "CalculosGrafica.h"
#include "DatosSerie.h"
#include "NotasGraficasRepositorio.h"
#include "PorcionesCircular.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/CortesGrafica.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ElementoGrafica.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSet>

#include <optional>

class QPainter;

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
    bool interactivo = false;
    // Líneas.
    QList<DatosSerie> datos;    // todas las series (la leyenda)
    QList<DatosSerie> visibles; // tras el filtro
    // Los tramos de cada serie visible (huecos partidos), calculados una vez por cambio de datos.
    QList<QList<SegmentoGrafica>> tramos;
    QSet<int> seleccion;
    bool leyendaPulsable = false;
    QDateTime desde, hasta;
    double inicio = 0, fin = 1;
    bool cargandoTramo = false;
    // Serie, x (ms) e y de la lectura bajo el puntero.
    QList<std::tuple<int, double, double>> lectura;
    QList<NotaGrafica> notas;
    std::optional<qint64> notaEncima;
    // Barra de tiempo: tiradores activos y franja activa.
    bool inicioActivo = false, finActivo = false, franjaActiva = false;
    // Anillo.
    QList<PorcionCircular> porciones;
    int senalada = -1;
};

// Rectángulos de las piezas de la última disposición, en coordenadas de la gráfica.
struct DisposicionGrafica
{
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
    QList<std::pair<QRectF, QString>> chinchetasPorcion;
    double minY = 0, maxY = 1;
};

namespace PintorGrafica {

// Los tramos de las series visibles del modelo.
APP_EXPORT void partirTramos(ModeloGrafica& modelo);
// Dispone y pinta la gráfica en (0, 0, tamaño).
APP_EXPORT DisposicionGrafica disponer(const ModeloGrafica& modelo, QSizeF tamano);
APP_EXPORT void pintar(QPainter& pintor, const ModeloGrafica& modelo, const DisposicionGrafica& d,
                       QSizeF tamano);

// Índice de la porción bajo un punto del anillo (-1 fuera, en el hueco o en la mitad transparente).
APP_EXPORT int porcionEn(const ModeloGrafica& modelo, const DisposicionGrafica& d, QPointF punto);

// Los puntos de una serie por columnas de píxeles: por columna, el mínimo y el máximo en orden de
// tiempo, así el coste sigue al ancho y no al número de puntos.
APP_EXPORT QPolygonF diezmar(const QList<PuntoGrafica>& puntos, const QRectF& area, double minX, double maxX,
                             double minY, double maxY);
// Curva monótona por los puntos (no se pasa de ninguno en vertical).
APP_EXPORT QPainterPath curvaMonotona(const QPolygonF& puntos);

} // namespace PintorGrafica
