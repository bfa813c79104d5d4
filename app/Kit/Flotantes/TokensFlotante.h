#pragma once

#include "Kit/Tokens.h"

namespace TokensFlotante {
inline constexpr QRgb fondoCerrar = Tokens::grisSuave;
inline constexpr QRgb iconoCerrar = Tokens::tintaGris;
} // namespace TokensFlotante
