#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// Proporciones con nombre de una pantalla, en este orden: 16:9, 16:10, 4:3, 21:9, 1:1, 3:4, 9:16.
namespace ProporcionPantalla {

// La primera cuya razón ancho / alto difiere de la del tamaño en menos de 0,004; sin valor si ninguna.
std::optional<QString> de(QSizeF tamano);

} // namespace ProporcionPantalla
