#pragma once

#include "Diagrama/Documento/EfectosImagen.h"

#include <QImage>

#include <array>
#include <optional>

// Matriz de color 4 × 5 por filas (rojo, verde, azul, alfa; columnas rojo, verde, azul, alfa y un
// desplazamiento en unidades 0..255): cada canal de salida es la suma ponderada de los de entrada más su
// desplazamiento.
using MatrizColor = std::array<float, 20>;

namespace FiltroColor {

inline constexpr MatrizColor identidad = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

MatrizColor saturacion(double s);
MatrizColor contraste(double c);
MatrizColor brillo(double b);
MatrizColor inversion();
// La de aplicar primero `b` y luego `a` (las dos como 5 × 5 con la quinta fila 0, 0, 0, 0, 1).
MatrizColor componer(const MatrizColor& a, const MatrizColor& b);

// Aplica la matriz a cada píxel de la imagen, en su sitio: solo las filas de rojo, verde y azul (el alfa
// queda igual), sobre el color sin premultiplicar, redondeando y limitando a 0..255. Una imagen
// premultiplicada o de otro formato pasa antes a ARGB32. Recorre las líneas con un bucle que el
// compilador vectoriza (un fotograma de vídeo se filtra entero en cada pintura).
void aplicar(QImage& imagen, const MatrizColor& matriz);
QImage aplicada(QImage imagen, const MatrizColor& matriz);

} // namespace FiltroColor

// El filtro de color de unos efectos: saturación, contraste, brillo e inversión en ese orden, en una
// sola matriz; nada cuando ningún efecto de color está puesto.
std::optional<MatrizColor> filtroColorImagen(const EfectosImagen& efectos);
