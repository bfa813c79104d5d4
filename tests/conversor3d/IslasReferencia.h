#pragma once

#include "Plataforma/Conversor3D/Islas3D.h"

#include <QList>

#include <optional>

namespace IslasReferencia {

using Cajas = QList<std::optional<Conversor3D::Caja3>>;
using Islas = QList<QList<int>>;

// La referencia de todos los pares: juntar cada par cuyo hueco no pasa de la tolerancia en ningún eje,
// componentes por recorrido, absorber las pequeñas y ordenar por centro.
Islas referenciaTodosLosPares(const Cajas& cajas);

} // namespace IslasReferencia
