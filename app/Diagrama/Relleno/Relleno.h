#pragma once

#include "Diagrama/Documento/DegradadoRelleno.h"
#include "Diagrama/Documento/EstiloCaja.h"
#include "Diagrama/Documento/PatronRelleno.h"

#include <QBrush>
#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;
class QPainterPath;

// Un degradado que gira da una vuelta cada 12 s.
inline constexpr double vueltaDegradadoS = 12.0;

// El pincel del degradado sobre `rect` en el instante `t` (segundos del reloj decorativo). Lineal:
// `angulo` 0 de izquierda a derecha, 90 de arriba abajo; radial: desde el centro (que gira a su
// alrededor si está animado) con radio 0.8 × el lado menor; barrido: en el sentido de las agujas del
// reloj desde `angulo`, cerrado con el primer color. Sin degradado (menos de dos colores), nada.
std::optional<QBrush> shaderDegradado(const DegradadoRelleno& degradado, const QRectF& rect, double t);

// Largo de la repetición de un patrón: 3 × `tamano` en las burbujas, `tamano` en los demás.
double periodoPatron(const PatronRelleno& patron);

// Pinta el patrón sobre `rect` en el instante `t`, desplazado `velocidad` unidades por segundo hacia
// `direccion`; quien llama recorta. Los mosaicos empiezan un periodo antes del rectángulo y acaban un
// periodo después.
void pintarPatron(QPainter& pintor, const QRectF& rect, const PatronRelleno& patron, double t);

// El degradado gira o el patrón se desplaza.
bool rellenoSeMueve(const std::optional<DegradadoRelleno>& degradado,
                    const std::optional<PatronRelleno>& patron);

// Relleno de un área entera: el degradado, si no el color; encima el patrón, recortado al área.
void pintarRelleno(QPainter& pintor, const QRectF& area, std::optional<QRgb> color,
                   const std::optional<DegradadoRelleno>& degradado,
                   const std::optional<PatronRelleno>& patron, double t);

// Sombra de elevación de un contorno: negro al 60 %, desenfocada y más abajo cuanto más alta.
void pintarSombraElevacion(QPainter& pintor, const QPainterPath& contorno, double elevacion);

// Zona de anillo de un fondo: el disco de radio `exterior` alrededor del centro de `area`, menos el de
// radio `interior` cuando es mayor que 0.
struct AnilloFondo
{
    QRectF area;
    double exterior = 0;
    double interior = 0;
};

// Fondo de una caja de `tamano` (contenedores, formas) en el instante `t`: la sombra (negro al 60 % con
// la elevación `sombra`) si hay relleno, el degradado o el color, el patrón recortado al contorno y el
// borde por dentro. El contorno es el rectángulo con sus esquinas o, con anillo, el disco o el anillo.
void pintarFondo(QPainter& pintor, QSizeF tamano, const EstiloCaja& caja, double t,
                 const std::optional<AnilloFondo>& anillo, const std::optional<DegradadoRelleno>& degradado,
                 const std::optional<PatronRelleno>& patron);
