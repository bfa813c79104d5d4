#pragma once

#include "Kit/Tokens.h"

namespace TokensFlotante {
inline constexpr QRgb fondoCerrar = Tokens::grisF2;
inline constexpr QRgb iconoCerrar = Tokens::tintaGris;
} // namespace TokensFlotante
