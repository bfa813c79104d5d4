#pragma once

#include "app_export.h"

#include <QPixmap>
#include <QRect>

#include <functional>

class QPainter;
class QWidget;

// Lo que un widget pinta siempre igual mientras no cambie su tamaño: se pinta una vez por tamaño y escala
// de pantalla en una imagen, y cada repintado copia de ella, sin transformar, solo la zona que se pide (un
// fotograma de una animación vecina que repinta una esquina no vuelve a trazar formas ni sombras).
class APP_EXPORT PinturaGuardada
{
public:
    // Lo guardado deja de valer (cambió lo que se pinta).
    void invalidar() { _imagen = QPixmap(); }
    // Pinta en `p` la parte `zona` de lo que `dibujar` pinta en un lienzo del tamaño de `widget`.
    void pintar(QPainter& p, const QWidget& widget, const QRect& zona,
                const std::function<void(QPainter&)>& dibujar);

private:
    QPixmap _imagen;
};
