#pragma once

#include "app_export.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// Cómo se pinta lo de las vistas del elemento de conexión: `trama` con imágenes pequeñas guardadas (guiones,
// cometa, barrido y brillos se copian ya hechos); `directo` con trazos y degradados hechos en cada pintado
// (el camino vectorial: un SVG guarda guiones y degradados como tales).
enum class ModoPinturaConexion
{
    trama,
    directo
};

// La línea de un tramo de la cadena sobre un lienzo de w × h: a media altura, de 1,5 g a w − 1,5 g (g el
// grosor), con puntas redondas; continua, o a guiones de 3 g cada 5,4 g (discontinua o mientras se mide).
// Mientras se mide (`progreso`), la línea va al 35 % y un cometa la recorre una vez por vuelta del pulso:
// una cápsula de hasta 10 g con un degradado de transparente a `color` y un punto de 1,1 g en la cabeza.
// Dos pintores iguales pintan lo mismo: se repinta cuando cambia algún campo.
struct APP_EXPORT PintorTramo
{
    QColor color;
    double grosor = 1;
    bool discontinuo = false;
    std::optional<double> progreso;

    bool operator==(const PintorTramo&) const = default;
    bool repintar(const PintorTramo& anterior) const { return !(*this == anterior); }

    void pintar(QPainter& pintor, QSizeF tamano, ModoPinturaConexion modo = ModoPinturaConexion::trama) const;
    // Lo quieto (la línea) y lo que se mueve (el cometa), por separado.
    void pintarLinea(QPainter& pintor, QSizeF tamano, ModoPinturaConexion modo) const;
    void pintarCometa(QPainter& pintor, QSizeF tamano, ModoPinturaConexion modo) const;
    // Dónde cae el cometa en ese lienzo: la cola y la cabeza (x); nada sin progreso o sin sitio.
    std::optional<std::pair<double, double>> cometa(QSizeF tamano) const;
};

enum class ModoRadar
{
    ondas,
    barrido,
    quieto
};

// La cara del radar sobre un lienzo, con r la mitad del lado menor: tres anillos guía; quieto, uno más
// marcado; barrido, una cuña de 1,2 rad que gira una vez por vuelta; ondas, dos (mejorable) o tres anillos
// que salen del disco y se apagan hacia el borde.
struct APP_EXPORT PintorRadar
{
    QColor color;
    double avance = 0;
    ModoRadar modo = ModoRadar::quieto;
    bool mejorable = false;

    bool operator==(const PintorRadar&) const = default;
    bool repintar(const PintorRadar& anterior) const { return !(*this == anterior); }

    void pintar(QPainter& pintor, QSizeF tamano, ModoPinturaConexion modo = ModoPinturaConexion::trama) const;
    // Lo quieto (los anillos guía y el del modo quieto) y lo que se mueve (cuña u ondas).
    void pintarGuias(QPainter& pintor, QSizeF tamano) const;
    void pintarMovil(QPainter& pintor, QSizeF tamano, ModoPinturaConexion modo) const;
    // Algo se mueve con el pulso.
    bool mueve() const { return modo != ModoRadar::quieto; }
};

// El brillo de un disco: una sombra circular de ese color, desenfoque y extensión alrededor de un círculo
// de radio `radio` con centro `centro`. En trama, una imagen guardada y escalada; en directo, un degradado.
APP_EXPORT void pintarBrilloConexion(QPainter& pintor, QPointF centro, double radio, const QColor& color,
                                     double desenfoque, double extension, ModoPinturaConexion modo);
// Lo que puede ocupar ese brillo.
APP_EXPORT QRectF alcanceBrilloConexion(QPointF centro, double radio, double desenfoque, double extension);
