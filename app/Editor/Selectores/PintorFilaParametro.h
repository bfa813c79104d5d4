#pragma once

// Las piezas con que se pinta la fila de un parámetro del cloud: la casilla de marcar, el icono animado
// sobre su fondo y las líneas de texto con las marcas de la búsqueda. Las pintan la lista del selector de
// parámetros y la del menú de parámetros de un equipo, cada una con sus medidas.

#include "app_export.h"

#include "Vivo/Controles/Iconos/TipoIcono.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace SelectorParametros {

namespace PintorFilaParametro {

// La casilla en `caja` (un cuadrado): `marca` de 0 (vacía, blanca con borde) a 1 (rellena en el acento con
// la marca blanca); por encima de 1 crece un poco (el rebote de la animación).
APP_EXPORT void pintarCasilla(QPainter& p, const QRectF& caja, double marca, double radio, QColor borde,
                              QColor acento);

// La fase del dibujo del icono ahora, en el reloj del proyecto: el bucle de su tipo desde un desfase
// propio de `semilla` (quieto con las animaciones desactivadas) o, en un relé con estado, la posición de
// su interruptor.
APP_EXPORT double faseIcono(TipoIcono tipo, int semilla, std::optional<bool> encendido = std::nullopt);
// Un entero de 0 a 96 propio de la clave de una fila, para que las filas no latan a la vez.
APP_EXPORT int semillaFila(const QString& clave);

// El icono de `lado` px centrado en `fondo`, que se rellena antes con `colorFondo` (un círculo si
// `radioFondo` es la mitad del lado).
APP_EXPORT void pintarIcono(QPainter& p, const QRectF& fondo, double radioFondo, QColor colorFondo,
                            double lado, TipoIcono tipo, double fase, QColor color);

// Una línea de texto en `caja`, con en negrita y en `acento` lo que coincide con `busqueda` (nada si está
// vacía), cortada con puntos suspensivos si no cabe.
APP_EXPORT void pintarTextoResaltado(QPainter& p, const QRectF& caja, const QString& texto,
                                     const QString& busqueda, const QFont& fuente, QColor tinta,
                                     QColor acento);

} // namespace PintorFilaParametro

} // namespace SelectorParametros
