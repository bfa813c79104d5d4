#pragma once

#include "app_export.h"

#include "Diagrama/Documento/AnclajeTuberia.h"
#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/ElementoForma.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>

// Bocas de un elemento (donde entra una tubería) y enganche de un puntero al mejor anclaje. Todo en
// coordenadas de pantalla, con el giro del marco aplicado.

// Boca: ancho de la abertura (0 en los puntos del contorno de una forma), punto y dirección de salida.
struct Boca
{
    double diametro = 0;
    QPointF punto;
    QPointF salida;
};

// Punto del contorno de una figura en el cuadrado unidad (y hacia abajo) con su dirección hacia fuera.
struct PuntoFigura
{
    QPointF punto;
    QPointF direccion;
};

// El punto girado con el marco alrededor de `centro` (por omisión, el centro del marco sin girar);
// `alReves` deshace el giro. Las direcciones se giran con el centro (0, 0).
APP_EXPORT QPointF girar(QPointF punto, const Marco& marco, bool alReves = false,
                         std::optional<QPointF> centro = std::nullopt);
// Cuadrado de dibujo de un icono (su espacio de 100 x 100); nada para otros tipos o sin área.
APP_EXPORT std::optional<QRectF> dibujoDeIcono(const ElementoDiagrama& elemento);
APP_EXPORT QList<PuntoFigura> puntosDeFigura(FiguraForma figura);
// En orden de índice; las de un icono salen de la definición actual del registro en cada llamada.
APP_EXPORT QList<Boca> bocasDe(const ElementoDiagrama& elemento);
APP_EXPORT AnclajeTuberia enBoca(const QString& elemento, const QRectF& rect, int indice, const Boca& boca);
// Anclaje y punto de pantalla que toma un extremo soltado ahí: la boca más cercana si las hay; si no,
// un puerto a menos de 26 unidades o el borde.
APP_EXPORT std::pair<AnclajeTuberia, QPointF> engancheEn(const ElementoDiagrama& elemento, QPointF puntero);
APP_EXPORT QList<QPointF> puntosDeEnganche(const ElementoDiagrama& elemento);
