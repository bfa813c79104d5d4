#pragma once

// Lo común de las tarjetas de reglas del panel (la de un estado, las de las reglas de una imagen o de un
// icono y las de las animaciones): los botones que ordenan una tarjeta en su lista, el realce de la que está
// activa y su fondo.

#include "CamposPropiedades.h"

#include "app_export.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class Animacion;
class QWidget;

namespace Propiedades {

// Subir, bajar y quitar de una tarjeta en su lista, hijos de la tarjeta (que los pone en su capa): subir no
// hace nada en la primera ni bajar en la última.
class APP_EXPORT OrdenTarjeta
{
public:
    struct Iconos
    {
        IconoMaterial subir;
        IconoMaterial bajar;
        IconoMaterial quitar;
    };

    OrdenTarjeta(QWidget* tarjeta, Iconos iconos, const QString& ayudaQuitar);
    OrdenTarjeta(const OrdenTarjeta&) = delete;
    OrdenTarjeta& operator=(const OrdenTarjeta&) = delete;

    // La tarjeta `indice` de `total`: `mover` recibe -1 (subir) o 1 (bajar).
    void fijar(int indice, int total, std::function<void(int)> mover, std::function<void()> quitar);

    MiniBoton* subir() const { return _subir; }
    MiniBoton* bajar() const { return _bajar; }
    MiniBoton* quitar() const { return _quitar; }

private:
    Iconos _iconos;
    MiniBoton* _subir;
    MiniBoton* _bajar;
    MiniBoton* _quitar;
    std::function<void(int)> _alMover;
    std::function<void()> _alQuitar;
};

// Lleva el realce de una tarjeta (de 0 a 1) hacia `activa`: animado si la tarjeta se ve y hay animaciones;
// si no, de golpe.
APP_EXPORT void realzarTarjeta(Animacion* realce, const QWidget* tarjeta, bool activa);

// El fondo de una tarjeta de reglas: su rectángulo de esquinas de 12 con los rellenos, uno encima de otro, y
// el borde de `grosor` por dentro de la tarjeta.
APP_EXPORT void pintarTarjetaRegla(QWidget* tarjeta, const QList<QColor>& rellenos, const QColor& borde,
                                   double grosor = 1);

} // namespace Propiedades
