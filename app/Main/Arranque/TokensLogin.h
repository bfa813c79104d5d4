#pragma once

#include "Kit/Tokens.h"

// Inicio de sesión, registro y reinicio de contraseña.
namespace TokensLogin {
inline constexpr QRgb bordeFoco = Tokens::bordeFoco;     // campo con el foco
inline constexpr QRgb bordeReposo = Tokens::bordeReposo; // campo de registro en reposo
inline constexpr QRgb bordeControl = Tokens::grisMarcador;
inline constexpr QRgb fondoControl = Tokens::fondoControlCristal;
inline constexpr QRgb textoMarcador = Tokens::grisMarcador;
inline constexpr QRgb tintaSecundaria = Tokens::iconoSecundario; // texto e iconos secundarios
inline constexpr QRgb tintaEtiqueta = Tokens::textoSecundarioOpaco;
inline constexpr QRgb tintaVolver = Tokens::tintaOscura;
inline constexpr QRgb enlace = Tokens::azulEnlace;
inline constexpr QRgb fondoFila = Tokens::fondoFilaCalido; // fila de cuenta en reposo
inline constexpr QRgb bordeFila = Tokens::veloEncima;
inline constexpr QRgb iconoQuitar = Tokens::iconoTenue;
inline constexpr QRgb iconoCerrar = Tokens::sombraFuera;
inline constexpr QRgb sombraAvatar = Tokens::veloEncima;
inline constexpr QRgb fondoCaja = Tokens::fondoCajaCristal; // cajas translúcidas de la pantalla
inline constexpr QRgb bordeCaja = Tokens::sombraAsa;
inline constexpr QRgb sombraFondo = Tokens::sombraOscura; // degradado sobre la imagen de fondo
inline constexpr QRgb sombraTarjeta = Tokens::sombraElevada;
inline constexpr QRgb cristalArriba = Tokens::cristalArriba;
inline constexpr QRgb cristalAbajo = Tokens::cristalAbajo;
inline constexpr QRgb veloCristal = Tokens::veloCristal;
inline constexpr QRgb bordeCristal = Tokens::bordeCristalTenue;
inline constexpr QRgb filoCristal = Tokens::filoCristal;
inline constexpr QRgb barraDesplazamiento = Tokens::barraDesplazamiento;
inline constexpr QRgb fondoAviso = Tokens::fondoAvisoExito;
} // namespace TokensLogin
