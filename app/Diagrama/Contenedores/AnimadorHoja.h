#pragma once

#include "Diagrama/Documento/ElementoContenedor.h"

#include <QRectF>
#include <QTransform>

#include <optional>

// Animación de un elemento de un hueco al cambiar la hoja mostrada de su contenedor. Empieza
// terminada (nada se anima al mostrarse por primera vez); con otro `visible` corre de 0 a 1 en la
// duración de la velocidad de hojas, o salta a 1 con `ninguna`. Terminada, un elemento que no está en
// la hoja mostrada queda fuera de escena. `area` es el área de los huecos en coordenadas del elemento.
class AnimadorHoja
{
public:
    struct Aspecto
    {
        bool enEscena = true;
        QTransform transformacion;
        double opacidad = 1;
        std::optional<QRectF> recorte;
        bool tomaPuntero = true;
    };

    AnimadorHoja(bool visible, int direccion, TransicionHojas transicion, qint64 duracionMs, QRectF area);

    // Otra hoja mostrada: `direccion` −1 o +1; `saltar` (reducir movimiento) la termina en el acto.
    void fijar(bool visible, int direccion, qint64 ahoraMs, bool saltar = false);
    bool visible() const { return _visible; }
    int direccion() const { return _direccion; }
    // Valor del controlador, 0…1.
    double valor(qint64 ahoraMs) const;
    bool corriendo(qint64 ahoraMs) const { return valor(ahoraMs) < 1; }
    Aspecto aspecto(qint64 ahoraMs) const;

private:
    bool _visible;
    int _direccion;
    TransicionHojas _transicion;
    qint64 _duracionMs;
    QRectF _area;
    std::optional<qint64> _inicioMs;
};
