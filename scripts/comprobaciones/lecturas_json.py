#!/usr/bin/env python3
"""JSON leído sin los límites de entrada.

Todo texto JSON que lee la aplicación le llega de fuera (el cloud, el backend, un fichero elegido, la salida
de otro programa, una caja o el llavero que otro proceso del usuario puede escribir) y pasa por
`LecturaJson::leerEntrada` (app/Plataforma/Backend/LecturaJson.h): rechaza lo demasiado grande o anidado
antes de leerlo, porque nlohmann lee, copia y escribe con recursión y un texto muy anidado agota la pila.
Esta comprobación falla en cada llamada directa a `parse` de nlohmann en app/, salvo en el propio lector.
(Una lectura SAX con un manejador propio no construye el árbol por recursión; las que hay miden antes el
texto con `LecturaJson::dentroDeLimites`.) Imprime fichero:línea de cada una y sale con 1 si hay alguna.
"""
import os
import re
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.abspath(os.path.join(AQUI, "..", ".."))
PERMITIDOS = {"app/Plataforma/Backend/LecturaJson.cpp"}
LLAMADA = re.compile(r"(?:\bjson|\bJson|\bordered_json|nlohmann::(?:ordered_)?json)\s*::\s*parse\s*\(")


def sin_comentarios(linea):
    return linea.split("//", 1)[0]


def main():
    hallados = []
    for carpeta, _, ficheros in os.walk(os.path.join(RAIZ, "app")):
        for nombre in sorted(ficheros):
            if not nombre.endswith((".cpp", ".h")):
                continue
            ruta = os.path.join(carpeta, nombre)
            relativa = os.path.relpath(ruta, RAIZ)
            if relativa in PERMITIDOS:
                continue
            with open(ruta, encoding="utf-8", errors="replace") as f:
                for numero, linea in enumerate(f, 1):
                    if LLAMADA.search(sin_comentarios(linea)):
                        hallados.append(f"{relativa}:{numero}: {linea.strip()}")
    for h in hallados:
        print(f"[lecturas_json] lectura directa, sin los límites de LecturaJson::leerEntrada: {h}")
    return 1 if hallados else 0


if __name__ == "__main__":
    sys.exit(main())
