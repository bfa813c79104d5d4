#pragma once

#include "app_export.h"

#include "DatosSerie.h"

#include "Diagrama/Documento/ColorDocumentoPorDefecto.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Dravium/PoliticaGraficas.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <optional>
#include <utility>

// Cuentas sin dibujo de la gráfica de líneas, su barra de tiempo, su filtro de series y sus rangos:
// las comparten la vista viva, las vistas previas y las pruebas.
namespace CalculosGrafica {

// Color de acento de las gráficas: barra de tiempo, chinchetas y su línea discontinua.
inline constexpr QRgb acento = colorDocumentoPorDefecto;
// Tolerancia horizontal del toque sobre los puntos.
inline constexpr double toleranciaToquePx = 60;
// Ancho mínimo de la ventana de la barra, en fracción del rango.
inline constexpr double ventanaMinima = 0.02;

// Los seis rangos, en orden.
APP_EXPORT const QList<RangoGraficaDiagrama>& todosLosRangos();
// Los que `rangoPermitido` deja igual bajo la política; nunca vacío.
APP_EXPORT QList<RangoGraficaDiagrama> rangosPermitidos(const PoliticaGraficas& politica);

// Una onda de muestra por serie: 61 puntos de `desde` a `hasta` alrededor de 20 + 6 i.
APP_EXPORT QList<DatosSerie> muestra(const ElementoGrafica& grafica, const QDateTime& desde,
                                     const QDateTime& hasta);

// Filtro de series: la elección tras tocar la serie i de `total`; nunca todas (entonces, vacía).
APP_EXPORT QSet<int> alternar(const QSet<int>& seleccion, int i, int total);
// La elección con solo los índices por debajo de `total`.
APP_EXPORT QSet<int> recortar(const QSet<int>& seleccion, int total);
// Los datos con las series fuera de la elección sin puntos (conservan unidad).
APP_EXPORT QList<DatosSerie> visibles(const QList<DatosSerie>& datos, const QSet<int>& seleccion);

// Eje x en milisegundos desde la época.
inline double xDe(const QDateTime& t)
{
    return static_cast<double>(t.toMSecsSinceEpoch());
}

// Los puntos con sus instantes en UTC (la misma lista si ya lo están): pasar a milisegundos o comparar
// un instante en hora local consulta la zona cada vez, y la gráfica lo hace varias veces por punto.
APP_EXPORT QList<PuntoGrafica> enUtc(QList<PuntoGrafica> puntos);

struct Limites
{
    double minY = 0;
    double maxY = 1;
};
// Valores de los puntos en la ventana (todos si ninguno cae) con un 15 % de margen (1 si no varían).
APP_EXPORT Limites limitesVerticales(const QList<DatosSerie>& datos, double minX, double maxX);

// Posiciones de las etiquetas de un eje: los múltiplos enteros del intervalo contados desde 0 que caen
// dentro del eje, sin los extremos exactos.
APP_EXPORT QList<double> marcas(double minimo, double maximo, double intervalo);
// Intervalo del eje de tiempo: la cuarta parte de la ventana (nada si está vacía).
APP_EXPORT std::optional<double> intervaloTiempo(double minX, double maxX);
// Intervalo automático del eje de valores y de la cuadrícula: 1, 2 o 5 por una potencia de 10, unas
// cinco divisiones.
APP_EXPORT double intervaloValores(double minY, double maxY);
// "HH:mm" con rangos de hasta 24 h, si no "d/M", en hora local.
APP_EXPORT QString hora(double x, qint64 duracionRangoMs);

// Barra de tiempo. Una posición es una fracción del rango; W, el ancho en píxeles.
enum class Tirador
{
    inicio,
    fin
};
APP_EXPORT std::optional<Tirador> tiradorEn(double x, double ancho, double tolerancia, double inicio,
                                            double fin);
APP_EXPORT bool enFranja(double x, double ancho, double inicio, double fin);
// Lo que toma un arrastre que empieza en x: la ventana entera (con su agarre) o un tirador.
struct Agarre
{
    bool desplazando = false;
    double agarre = 0;
    Tirador tirador = Tirador::inicio;
};
APP_EXPORT Agarre empezarArrastre(double x, double ancho, double tolerancia, double inicio, double fin);
// La ventana nueva al mover un tirador o la ventana entera; nada si no se mueve (ancho 0).
APP_EXPORT std::optional<std::pair<double, double>> mover(Tirador tirador, double x, double ancho,
                                                          double inicio, double fin);
APP_EXPORT std::optional<std::pair<double, double>> desplazar(double x, double ancho, double agarre,
                                                              double inicio, double fin);
// "dd/MM HH:mm" del instante de la fracción f del rango.
APP_EXPORT QString fecha(const QDateTime& desde, const QDateTime& hasta, double f);
// El tramo de la ventana al soltar la barra; nada si es el rango entero.
APP_EXPORT std::optional<std::pair<QDateTime, QDateTime>>
tramoDe(const QDateTime& desde, const QDateTime& hasta, double inicio, double fin);

} // namespace CalculosGrafica
