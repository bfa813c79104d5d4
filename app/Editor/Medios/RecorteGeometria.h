#pragma once

// Las cuentas del diálogo de recorte, sin widgets: el marco en fracciones del medio, las proporciones que
// se ofrecen, el marco más grande de una proporción, qué asa hay bajo un punto, el arrastre de un asa
// (con el tamaño mínimo y el bloqueo de proporción) y el recorte que sale al aplicar.

#include "Diagrama/Documento/RecorteImagen.h"

#include "app_export.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace Recorte {

// El marco: cuatro fracciones (0 a 1) del ancho y del alto del medio; el medio entero es (0, 0, 1, 1).
struct APP_EXPORT MarcoFracciones
{
    double izquierda = 0;
    double arriba = 0;
    double derecha = 1;
    double abajo = 1;

    double ancho() const { return derecha - izquierda; }
    double alto() const { return abajo - arriba; }
    // En píxeles de un medio mostrado de ese tamaño.
    QRectF enPixeles(QSizeF tamano) const;
    bool operator==(const MarcoFracciones&) const = default;

    static MarcoFracciones de(const std::optional<RecorteImagen>& recorte);
};

// `_Asa`: mover el marco, un borde o una esquina.
enum class Asa
{
    ninguna,
    mover,
    izq,
    der,
    arr,
    aba,
    izqArr,
    derArr,
    izqAba,
    derAba
};

// Tolerancia de las asas en píxeles del medio mostrado y tamaño mínimo del marco en fracciones.
inline constexpr double toleranciaAsa = 14;
inline constexpr double minimoMarco = 0.04;
// Un borde a menos de esto del borde del medio cuenta como el medio entero al aplicar.
inline constexpr double margenSinRecorte = 0.001;

// Una proporción que se ofrece: su etiqueta y ancho ÷ alto (ninguna: "Libre").
struct APP_EXPORT ProporcionOfrecida
{
    QString etiqueta;
    std::optional<double> proporcion;
};
// "Libre", "1:1", "4:3", "3:4", "16:9", "9:16" y "Como el elemento" (la proporción dada).
APP_EXPORT QList<ProporcionOfrecida> proporcionesOfrecidas(double proporcionElemento);

// El marco más grande de esa proporción (ancho ÷ alto) dentro de un medio de `proporcionMedio`, centrado en
// el centro de `actual` y metido en el medio.
APP_EXPORT MarcoFracciones marcoConProporcion(const MarcoFracciones& actual, double proporcion,
                                              double proporcionMedio);

// `_asaEn`: el asa del punto (en píxeles del medio mostrado de `tamano`), o ninguna.
APP_EXPORT Asa asaEn(const MarcoFracciones& marco, QSizeF tamano, QPointF punto);
// El cursor del asa.
APP_EXPORT Qt::CursorShape cursorDe(Asa asa);

// `_arrastrar`: el marco tras mover el asa `asa` (dx, dy) fracciones del medio desde el marco `inicial`.
// `bloqueo` es la proporción elegida ÷ la del medio (ninguno: libre). Nada cuando el marco bloqueado se
// saldría del medio: ese movimiento se ignora.
APP_EXPORT std::optional<MarcoFracciones> arrastrar(Asa asa, const MarcoFracciones& inicial, double dx,
                                                    double dy, std::optional<double> bloqueo);

// `_aplicar`: el recorte del marco sobre un medio de esa proporción, o ninguno si es el medio entero.
APP_EXPORT std::optional<RecorteImagen> recorteDe(const MarcoFracciones& marco, double proporcionMedio);

} // namespace Recorte
