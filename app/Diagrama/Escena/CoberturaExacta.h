#pragma once

#include "app_export.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <vector>

class QPainter;

// Muchas piezas pequeñas de un color (los guiones de un flujo) pintadas con pocas llamadas al pintor.
// Las piezas cercanas se juntan en grupos compactos; cada grupo se rasteriza aquí, con la cobertura
// exacta por área de cada píxel (bordes con signo acumulados por filas), y va al pintor como una
// imagen. Donde dos piezas se solapan, la cobertura se suma hasta 1: su unión.
//
// Mientras vive, el pintor queda sin transformación; `anadir` recibe coordenadas del pintor de antes.
// Solo para pintores raster sin perspectiva (`sirve`).
class APP_EXPORT CoberturaExacta
{
public:
    using Cuadrilatero = std::array<QPointF, 4>;

    static bool sirve(const QPainter& pintor);

    CoberturaExacta(QPainter& pintor, const QColor& color);
    ~CoberturaExacta();
    CoberturaExacta(const CoberturaExacta&) = delete;
    CoberturaExacta& operator=(const CoberturaExacta&) = delete;

    // Un cuadrilátero: los de un mismo pintor, todos con el giro de (izquierda, abajo), (derecha, abajo),
    // (derecha, arriba), (izquierda, arriba), que es el de un rectángulo.
    void anadir(const Cuadrilatero& pieza);
    void anadir(const QRectF& pieza);
    // Pinta lo que queda por pintar.
    void vaciar();

private:
    bool vacio() const { return _grupo.empty() && _rectangulos.empty(); }
    void anadirCaja(const QRectF& caja);
    void pintarGrupo();

    QPainter& _pintor;
    QTransform _transformacion;
    // Color premultiplicado: rojo y azul, alfa y verde, cada par separado para multiplicarlo de una vez.
    quint32 _rb = 0;
    quint32 _ag = 0;
    // Sin giro ni reflejo: los rectángulos siguen siéndolo en el dispositivo.
    bool _rectos = false;
    std::vector<Cuadrilatero> _grupo;
    std::vector<QRectF> _rectangulos;
    QRectF _caja;
    double _areaPiezas = 0;
};
