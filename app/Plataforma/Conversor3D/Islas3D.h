#pragma once

#include "app_export.h"

#include <QJsonValue>
#include <QList>

#include <optional>

namespace Conversor3D {

// Una caja alineada con los ejes en coordenadas de la escena glTF (sus unidades, Y hacia arriba).
struct APP_EXPORT Caja3
{
    double minX = 0;
    double minY = 0;
    double minZ = 0;
    double maxX = 0;
    double maxY = 0;
    double maxZ = 0;

    // De una lista JSON de seis números finitos [minX, minY, minZ, maxX, maxY, maxZ] con cada máximo no
    // menor que su mínimo; cualquier otra cosa no da caja.
    static std::optional<Caja3> deLista(const QJsonValue& valor);

    // La menor caja que contiene a las dos.
    Caja3 unionCon(const Caja3& otra) const;
    double diagonal() const;
    // El hueco euclídeo entre las dos cajas (0 si se tocan o se solapan).
    double distancia(const Caja3& otra) const;

    bool operator==(const Caja3&) const = default;
};

// Agrupa las piezas de un modelo en islas: las que se tocan o casi (a menos de media centésima de la
// diagonal de la escena en cada eje). La posición de cada caja en la lista es el número de su pieza; las
// posiciones sin caja no van a ninguna isla. Las islas pequeñas (diagonal por debajo del 6 % de la mayor)
// se suman a la grande más cercana. Cada isla lleva sus piezas en orden ascendente; las islas van por el
// centro X de su caja, luego por el Z, y a igual centro por su pieza más baja.
APP_EXPORT QList<QList<int>> agruparEnIslas(const QList<std::optional<Caja3>>& cajas);

} // namespace Conversor3D
