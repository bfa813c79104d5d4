#pragma once

#include "app_export.h"

#include "Diagrama/Graficas/CortesGrafica.h"

#include <QColor>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

// Las líneas de una serie con huecos, listas para pintar: tramos llanos (con relleno degradado
// debajo) y puentes (línea sola) en coordenadas de gráfica (x: milisegundos UTC; y: valor). Pinta solo
// lo que cae en la ventana y, de los puntos que caen en una misma columna de píxeles, el mínimo y el
// máximo: el coste de pintar sigue al ancho en píxeles, no al número de puntos.
class APP_EXPORT TrazadoGrafica
{
public:
    struct Segmento
    {
        bool corte = false;
        std::vector<double> x;
        std::vector<double> y;
    };
    // Ventana visible en coordenadas de gráfica.
    struct Vista
    {
        double minX = 0, maxX = 1, minY = 0, maxY = 1;
    };
    // Punto tocado: su posición en la gráfica y el tramo en que está.
    struct Tocado
    {
        double x = 0;
        double y = 0;
        int segmento = -1;
    };

    void fijar(const QList<PuntoGrafica>& puntos);
    // Añade un punto posterior al último en tiempo constante amortizado: con la separación típica ya
    // calculada, un salto mayor que el umbral abre un puente y un tramo nuevo.
    void anadir(const PuntoGrafica& punto);

    const std::vector<Segmento>& segmentos() const { return _segmentos; }
    qsizetype cuantos() const { return _cuantos; }
    // x del primer y del último punto (nada sin puntos).
    std::optional<std::pair<double, double>> extremosX() const;

    // Ventana para los recortes dados: x entre las fracciones del primer al último punto, y con los
    // valores que caen en ella (todos si ninguno) y un 15 % de margen (1 si el recorrido es < 0,001).
    Vista vista(double inicioRecorte, double finRecorte) const;

    // Líneas de ancho 2 en `color`, relleno degradado del 16 % al 0 % bajo los tramos llanos, todo
    // recortado al área.
    void pintar(QPainter& pintor, const QRectF& area, const Vista& vista, const QColor& color) const;

    // El punto más cercano en tiempo a `xPx` (a 40 px como mucho en horizontal) del primer tramo llano
    // que tenga uno; los puentes no cuentan.
    std::optional<Tocado> tocar(double xPx, const QRectF& area, const Vista& vista,
                                double umbralPx = 40) const;

    static QPointF aPantalla(double x, double y, const QRectF& area, const Vista& vista);

private:
    std::vector<Segmento> _segmentos;
    qsizetype _cuantos = 0;
    std::optional<double> _tipicaMs;
    PuntoGrafica _ultimo;
};
