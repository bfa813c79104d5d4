#pragma once

#include <QRgb>

// Colores y medidas de los visores de documentos. La capa de plataforma no ve las fichas del kit: los
// valores son los de su paleta (el rojo de la marca, los grises de la pantalla y los mensajes de error).
namespace TokensVisores {
inline constexpr QRgb rojoMarca = 0xFFBE2918;
inline constexpr QRgb rojoError = 0xFFD32F2F;
inline constexpr QRgb fondoNeutro = 0xFFECEEF1;
inline constexpr QRgb blanco = 0xFFFFFFFF;
inline constexpr QRgb textoOscuro = 0xFF1D1D1F;
inline constexpr QRgb textoGris = 0xFF6E6E73;
inline constexpr QRgb barraOscura = 0xFF23262B;
inline constexpr QRgb chipOscuro = 0xD923262B;
inline constexpr QRgb sombra = 0x14000000;
inline constexpr QRgb linea = 0x1F000000;
inline constexpr QRgb resaltado = 0x66FFD54F;
inline constexpr QRgb resaltadoActual = 0xB3FF9800;
inline constexpr QRgb seleccion = 0x553D7BFD;
inline constexpr QRgb paginaVacia = 0xFFFAFAFA;
inline constexpr QRgb bordePagina = 0x26000000;
} // namespace TokensVisores
