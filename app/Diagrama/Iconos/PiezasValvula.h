#pragma once

#include "app_export.h"

#include "CapaIcono.h"
#include "Forma.h"

#include <QList>
#include <QPointF>

// Partes de los equipos de tubería (válvulas, filtro, caudalímetro), en el orden en que se pintan; quien
// las llama concatena las listas.
namespace PiezasIcono {

// Un tramo de tubería: azul de agua lleno, gris vacío.
APP_EXPORT QList<PunteroCapa> tramoValvula(const Forma& tramo, bool lleno);
// Brida vertical de 7 de ancho desde x, con dos tornillos.
APP_EXPORT QList<PunteroCapa> bridaValvula(double x);
// Contorno del cuerpo: cuello de 16 de ancho sobre un bulbo de x 24 a 76 cuyo fondo está en `abajo`.
APP_EXPORT Forma cuerpoValvula(double abajo = 86);
// El cuerpo con volumen: azul en marcha, gris parado; brillo y sombra recortados a él y la junta.
APP_EXPORT QList<PunteroCapa> cuerpoConVolumen(const Forma& cuerpo, bool activo);
// La mirilla redonda de (50, 63) con `contenido` recortado al cristal.
APP_EXPORT QList<PunteroCapa> mirillaValvula(QList<PunteroCapa> contenido);
// El obturador: en el paso cuando está cerrado, 24 más arriba (fuera de la mirilla) si no.
APP_EXPORT PunteroCapa obturadorValvula(bool cerrado);
// Canal iluminado de la mirilla de `desde` a `hasta`, con su agua en marcha.
APP_EXPORT QList<PunteroCapa> canalMirilla(QPointF desde, QPointF hasta, bool activo, double retraso = 0);
// Vástago, bonete, su brillo y el volante, que se mece cuando la válvula está en marcha.
APP_EXPORT QList<PunteroCapa> volanteValvula(bool activo);
// Líneas de agua discontinuas de x1 a x2 en y + cada fila, siempre animadas (también invisibles).
APP_EXPORT QList<PunteroCapa> corrientes(double x1, double x2, double y, double periodo,
                                         const QList<double>& filas = {-4, 4}, double opacidad = 1);

} // namespace PiezasIcono
