#pragma once

#include <QByteArray>
#include <QImage>

// PNG de una imagen en franjas de filas que se comprimen a la vez, cada una en un hilo: el mismo flujo
// zlib que comprimir de una vez (nivel 6, el de libpng, con el filtro de cada fila elegido como libpng:
// el de menor suma de diferencias), cortado en límites de bloque y con sus sumas de Adler y CRC unidas.
// Opaca va en RGB de 8 bits; con transparencia, en RGBA sin premultiplicar. Se puede llamar desde
// cualquier hilo; usa los del grupo global de Qt.
namespace CodificadorPng {

// Los bytes del fichero; vacío si la imagen es nula. `estrategia`, la de zlib (Z_DEFAULT_STRATEGY = 0,
// Z_RLE = 3: solo repeticiones del byte anterior, mucho más rápida en dibujos con grandes zonas vacías).
QByteArray codificar(const QImage& imagen, int nivel = 6, int estrategia = 0);

// Filas por franja de compresión: las menos que valen la pena; más franjas que hilos no ganan nada.
int filasPorFranja(int alto, int hilos);

} // namespace CodificadorPng
