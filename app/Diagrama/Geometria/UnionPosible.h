#pragma once

#include <QPointF>

// Pareja de huecos vecinos que se pueden unir (números globales, a < b) y el punto medio del hueco
// entre los dos, donde se dibuja el control de unir.
struct UnionPosible
{
    int a = 0;
    int b = 0;
    bool horizontal = false;
    QPointF punto;

    bool operator==(const UnionPosible&) const = default;
};
