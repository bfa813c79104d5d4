#pragma once

#include <array>

// Tres reales (x, y, z) en coordenadas del modelo 3D.
using Vector3 = std::array<double, 3>;
