#pragma once

#include "Diagrama/Documento/PinMapa.h"

#include "Plataforma/Mapa/Mercator.h"

#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

// Vista de una chincheta de tamaño x, con su punta en (x/2, x) de su caja (0, 0, x, x): sin icono, el
// marcador de posición en su color con sombra; con icono, un globo blanco con el icono vivo del valor.
// Entra creciendo desde su base (520 ms, rebasando) desde el instante `creadaMs`.
class PinMapaWidget
{
public:
    static constexpr qint64 entradaMs = 520;

    PinMapaWidget(PinMapa pin, double x, std::optional<double> valor, bool seleccionado = false);

    const PinMapa& pin() const { return _pin; }
    double tamano() const { return _x; }
    // Escala de la entrada `transcurridoMs` después de crearse.
    double escalaEntrada(qint64 transcurridoMs) const;
    void pintar(QPainter& pintor, qint64 transcurridoMs) const;

    // El globo (`_Burbuja`) en una caja de W × H: círculo de radio W/2 y triángulo hasta la punta.
    static QPainterPath globo(double ancho, double alto);

private:
    PinMapa _pin;
    double _x;
    std::optional<double> _valor;
    bool _seleccionado;
};

// Un marcador del mapa: en `posicion`, identificado por el id de la chincheta, de 5x × 2x anclado en su
// centro; arriba la chincheta (o lo que dé `envolver`) apoyada en el punto y debajo su etiqueta.
struct MarcadorMapa
{
    QString id;
    PosicionGeo posicion;
    QSizeF tamano;
    PinMapaWidget vista;
    bool conEtiqueta = false;
    // Pinta el marcador con su centro en el origen del pintor.
    void pintar(QPainter& pintor, qint64 transcurridoMs) const;
    // Caja en coordenadas del marcador (centro en el origen).
    QRectF caja() const
    {
        return {-tamano.width() / 2, -tamano.height() / 2, tamano.width(), tamano.height()};
    }
    std::function<void(QPainter&, qint64)> envolver;
};

MarcadorMapa marcadorPin(const PinMapa& pin, bool mostrarEtiquetas, double x,
                         std::function<void(QPainter&, qint64)> envolver = {}, bool seleccionado = false,
                         std::optional<double> valor = std::nullopt);

// Texto de la etiqueta de una chincheta (recortado; vacío: sin etiqueta).
QString etiquetaPin(const PinMapa& pin);
