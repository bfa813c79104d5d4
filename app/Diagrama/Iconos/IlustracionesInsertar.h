#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

// Las ilustraciones animadas de las tarjetas del menú de insertar del editor: cada clave da una definición de
// icono vivo con dos estados de capas emparejadas una a una, "reposo" (quieta) y "activa" (en movimiento), en
// el lienzo de 100 × 100.
namespace IlustracionesInsertar {

// Un dibujo: falso para el reposo, verdadero para el estado activo; una lista nueva en cada llamada.
using Dibujo = std::function<QList<PunteroCapa>(bool activa)>;

// La tabla de clave a dibujo, hecha en el primer uso; búsqueda exacta (distingue mayúsculas). Una clave
// por herramienta del menú: las básicas, las de datos en vivo, las de reutilizar, las figuras y la línea.
APP_EXPORT const QHash<QString, Dibujo>& _dibujos();

// Contorno de una figura con su relleno y trazo, el movimiento del estado activo (un latido; con
// `girar`, un quinto de vuelta con pausa; con `empujar`, un empujón a la derecha) y las cuatro asas de
// selección, que solo se ven activa.
APP_EXPORT QList<PunteroCapa> _figura(bool activa, const Forma& contorno, bool empujar = false,
                                      bool girar = false);
// Los 10 vértices de la estrella, empezando por la punta de arriba (50, 16).
APP_EXPORT QList<QPointF> _estrella();
// Los n vértices del polígono regular de radio 34 alrededor de (50, 52), empezando arriba.
APP_EXPORT QList<QPointF> _regular(int n);
// La línea con sus dos asas.
APP_EXPORT QList<PunteroCapa> _linea(bool activa);
// La sombra suave del suelo bajo un objeto que flota, centrada a la altura y.
APP_EXPORT PunteroCapa _sombra(double y);

} // namespace IlustracionesInsertar

// La definición de la ilustración de una clave ("insertar_" + clave, los estados reposo y activa), hecha
// de nuevo en cada llamada; nada si la clave no tiene dibujo.
APP_EXPORT std::optional<DefinicionIcono> ilustracionInsertar(const QString& clave);
