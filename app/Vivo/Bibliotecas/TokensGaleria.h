#pragma once

#include "Kit/Tokens.h"

// La galería de modelos 3D: el fondo de las miniaturas y de la vista grande, los bordes de una tarjeta, el
// icono de una sin miniatura y el degradado claro sobre el que se hace una miniatura.
namespace TokensGaleria {
inline constexpr QRgb fondoMiniatura = Tokens::fondoGestor;
inline constexpr QRgb bordeReposo = Tokens::grisFrioE3E5EA;
inline constexpr QRgb bordeEncima = Tokens::grisFrioB9BDC6;
inline constexpr QRgb iconoVacio = Tokens::grisFrioB8BBC2;
inline constexpr QRgb iconoCargando = Tokens::grisFrio9AA0AA;
inline constexpr QRgb fondoTarjetaAbajo = Tokens::grisFrioE4E6EB;
inline constexpr QRgb fondoCapturaBorde = Tokens::grisFrioECEEF2;
} // namespace TokensGaleria
