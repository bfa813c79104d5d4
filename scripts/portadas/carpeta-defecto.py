#!/usr/bin/env python3
"""Dibuja la portada por defecto de las carpetas raíz (app/assets/lib/assets/CarpetaDefecto.png).

Obra propia del proyecto, sin nada de fuera: un degradado claro con una carpeta en el rojo de la marca,
escrita como PNG solo con la biblioteca estándar. Uso: scripts/portadas/carpeta-defecto.py [SALIDA]
"""
import os
import struct
import sys
import zlib

ANCHO, ALTO = 800, 500
ROJO = (0xBE, 0x29, 0x18)


def mezcla(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def dentro_redondeado(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def pixel(x, y):
    # Fondo: degradado diagonal de gris cálido muy claro a uno algo más oscuro.
    t = (x / ANCHO + y / ALTO) / 2
    color = mezcla((0xF7, 0xF4, 0xF2), (0xE6, 0xE0, 0xDC), t)
    # Carpeta: pestaña y cuerpo, el cuerpo algo más claro que la pestaña.
    if dentro_redondeado(x, y, 270, 150, 400, 215, 18):
        color = mezcla(ROJO, (0, 0, 0), 0.12)
    if dentro_redondeado(x, y, 270, 185, 530, 355, 22):
        sombra = (y - 185) / 170
        color = mezcla(ROJO, (0xFF, 0xFF, 0xFF), 0.18 - 0.14 * sombra)
    # Una línea clara en la boca de la carpeta.
    if 200 <= y <= 204 and 290 <= x <= 510:
        color = mezcla(color, (0xFF, 0xFF, 0xFF), 0.35)
    return color


def png(ruta):
    filas = bytearray()
    for y in range(ALTO):
        filas.append(0)
        for x in range(ANCHO):
            filas.extend(pixel(x, y))

    def trozo(tipo, datos):
        return (struct.pack(">I", len(datos)) + tipo + datos
                + struct.pack(">I", zlib.crc32(tipo + datos) & 0xFFFFFFFF))

    cabecera = struct.pack(">IIBBBBB", ANCHO, ALTO, 8, 2, 0, 0, 0)
    with open(ruta, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(trozo(b"IHDR", cabecera))
        f.write(trozo(b"IDAT", zlib.compress(bytes(filas), 9)))
        f.write(trozo(b"IEND", b""))


if __name__ == "__main__":
    raiz = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    salida = sys.argv[1] if len(sys.argv) > 1 else os.path.join(raiz, "app/assets/lib/assets/CarpetaDefecto.png")
    png(salida)
