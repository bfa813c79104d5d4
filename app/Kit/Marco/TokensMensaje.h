#pragma once

#include "Kit/Tokens.h"

// Mensajes cortos, por significado (los elige quien llama).
namespace TokensMensaje {
inline constexpr QRgb fondoPorDefecto = Tokens::fondoAvisoFlotante;
inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb errorMarca = Tokens::rojoMarca;
inline constexpr QRgb exito = Tokens::verdeGuardado;
inline constexpr QRgb exitoClaro = Tokens::verdeAviso;
inline constexpr QRgb exitoVivo = Tokens::exitoVivo;
inline constexpr QRgb aviso = Tokens::naranjaAviso; // pendiente
inline constexpr QRgb avisoOscuro = Tokens::naranjaProfundo;
inline constexpr QRgb neutro = Tokens::tintaOscura;
inline constexpr QRgb informacion = Tokens::azulInformacion;
inline constexpr QRgb sombra = Tokens::sombraMensaje;

inline constexpr int margenLateral = 16;
inline constexpr int margenInferior = 20;
inline constexpr int radio = 12;
inline constexpr int rellenoHorizontal = 16;
inline constexpr int rellenoVertical = 14;
inline constexpr int separacionIcono = 12;
inline constexpr int desplazamientoSombra = 4;
inline constexpr int desenfoqueSombra = 10;

inline constexpr std::chrono::milliseconds entrada{300};
inline constexpr std::chrono::milliseconds salida{250};
inline constexpr std::chrono::milliseconds duracionPorDefecto{3000};
} // namespace TokensMensaje
