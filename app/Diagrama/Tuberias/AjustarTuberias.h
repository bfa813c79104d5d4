#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// Trazado de las tuberías de una pantalla: cada extremo anclado va a su anclaje (que se refresca o se
// suelta), cada ruta se traza (recta, con codos o rodeando obstáculos), se buscan los cruces con las
// tuberías de debajo y el marco abraza la ruta. Lo que no cambia conserva su objeto.

// La pantalla con sus tuberías ajustadas; la misma si nada cambió.
APP_EXPORT PantallaDiagrama ajustarTuberias(const PantallaDiagrama& pantalla);
// Ruta limpia para dibujar y para acertar: la guardada o, sin ella, la trazada sin obstáculos.
APP_EXPORT QList<QPointF> rutaTuberia(const ElementoTuberia& tuberia);

struct RutaTrazada
{
    QList<QPointF> ruta;
    // Para cada punto del usuario, su índice en `ruta`.
    QList<int> indices;
};
// Ruta de una tubería con sus puntos y anclajes tal como están; rodea solo con obstáculos dados.
APP_EXPORT RutaTrazada trazar(const ElementoTuberia& tuberia,
                              const std::optional<QList<QRectF>>& obstaculos = std::nullopt);
// Los dos codos del tramo k de p a q, o ninguno.
APP_EXPORT QList<QPointF> codos(const ElementoTuberia& tuberia, qsizetype k, QPointF p, QPointF q);
// Cruces de la ruta a con la b, sin contar el 2 % de los extremos de cada tramo.
APP_EXPORT QList<QPointF> crucesEntre(const QList<QPointF>& a, const QList<QPointF>& b);

struct Obstaculo
{
    qsizetype indice = 0;
    PunteroElemento elemento;
    QRectF caja;
};
APP_EXPORT QList<Obstaculo> obstaculos(const PantallaDiagrama& pantalla);
// Caja alineada con los ejes que contiene el rectángulo girado con el marco.
APP_EXPORT QRectF cajaGirada(const QRectF& rect, const Marco& marco);

// Margen del marco alrededor de la ruta: medio grosor (más ancho en una flecha, por su punta), 8 de
// aire, el radio de los saltos con cruces y el alto del rótulo.
APP_EXPORT double holgura(const ElementoTuberia& tuberia);
APP_EXPORT bool conEtiqueta(const ElementoTuberia& tuberia);
