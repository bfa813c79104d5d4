#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>
#include <span>

// Proporciones con nombre de una pantalla, en este orden: 16:9, 16:10, 4:3, 21:9, 1:1, 3:4, 9:16.
namespace ProporcionPantalla {

struct Proporcion
{
    // "p16x9"...
    QString nombre;
    // "16:9"...
    QString texto;
    double ancho;
    double alto;
    // La ayuda de su ficha en el panel.
    QString descripcion;

    bool operator==(const Proporcion&) const = default;
};

// Todas, en su orden.
std::span<const Proporcion> todas();

// La primera cuya razón ancho / alto difiere de la del tamaño en menos de 0,004; ninguna si no hay.
std::optional<Proporcion> de(QSizeF tamano);

// La razón reducida del tamaño: para i = 1…64, a = ancho / alto × i redondeado; la primera i con a > 0 y
// |a / i − ancho / alto| < 0,002 da (a, i). Sin ninguna, el ancho y el alto redondeados.
QSize razonReducida(QSizeF tamano);

} // namespace ProporcionPantalla
