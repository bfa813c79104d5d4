#pragma once

#include <QRgb>

// El color que toma lo que un documento deja sin color (series, estados de una circular, reglas de un
// SVG vinculado, chinchetas, puntos de un modelo 3D, acentos de un contenedor, el resplandor): el rojo
// de la marca. Es un dato del documento, no una ficha del shell: los ficheros guardados sin color lo
// leen así y no cambia aunque cambien las fichas.
inline constexpr QRgb colorDocumentoPorDefecto = 0xFFBE2918;
