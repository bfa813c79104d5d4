#pragma once

#include "Kit/Tokens.h"

// Inicio de sesión, registro y reinicio de contraseña.
namespace TokensLogin {
inline constexpr QRgb bordeFoco = Tokens::naranjaD37955; // campo con el foco
inline constexpr QRgb bordeReposo = Tokens::grisDA;      // campo de registro en reposo
inline constexpr QRgb bordeControl = Tokens::grisC8;
inline constexpr QRgb fondoControl = Tokens::blancoAl59;
inline constexpr QRgb textoMarcador = Tokens::grisC8;
inline constexpr QRgb tintaSecundaria = Tokens::gris61; // texto e iconos secundarios
inline constexpr QRgb tintaEtiqueta = Tokens::textoSecundarioOpaco;
inline constexpr QRgb tintaVolver = Tokens::tintaOscura;
inline constexpr QRgb enlace = Tokens::azul1E63D6;
inline constexpr QRgb fondoFila = Tokens::grisCalidoF7F5F4; // fila de cuenta en reposo
inline constexpr QRgb bordeFila = Tokens::veloEncima;
inline constexpr QRgb iconoQuitar = Tokens::grisB0;
inline constexpr QRgb iconoCerrar = Tokens::negroAl55;
inline constexpr QRgb sombraAvatar = Tokens::veloEncima;
inline constexpr QRgb fondoCaja = Tokens::grisF7Al39; // cajas translúcidas de la pantalla
inline constexpr QRgb bordeCaja = Tokens::negroAl20;
inline constexpr QRgb sombraFondo = Tokens::negroAl40; // degradado sobre la imagen de fondo
inline constexpr QRgb sombraTarjeta = Tokens::sombraElevada;
inline constexpr QRgb cristalArriba = Tokens::blancoAl42;
inline constexpr QRgb cristalAbajo = Tokens::blancoAl16;
inline constexpr QRgb veloCristal = Tokens::blancoAl43;
inline constexpr QRgb bordeCristal = Tokens::blancoAl55;
inline constexpr QRgb filoCristal = Tokens::blancoAl35Mas;
inline constexpr QRgb barraDesplazamiento = Tokens::negroAl24;
inline constexpr QRgb fondoAviso = Tokens::verdeExitoAl12; // verde de éxito al 12 %
} // namespace TokensLogin
