#!/usr/bin/env python3
"""Contenidos de un QScrollArea que se quieren transparentes y no lo son, en app/.

`QScrollArea::setWidget` pone `autoFillBackground` a verdadero en el widget que recibe. Quitárselo antes de
ponerlo no sirve: el contenido queda opaco, tapa lo de debajo y Qt lo desplaza copiando lo ya pintado, que
bajo el efecto de un diálogo deja a la vista lo de antes. Se busca un `X->setAutoFillBackground(false);`
seguido (en las 60 líneas siguientes) de un `setWidget(X)` sin otro `X->setAutoFillBackground(false)` justo
después. Úsese `AreaTransparente::ponerContenido`. Imprime fichero:línea de cada caso y sale con 1 si hay
alguno.
"""
import os
import re
import sys

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
QUITA = re.compile(r"\b(\w+)->setAutoFillBackground\(\s*false\s*\)\s*;")


def casos(texto):
    lineas = texto.split("\n")
    for n, linea in enumerate(lineas):
        for m in QUITA.finditer(linea):
            nombre = m.group(1)
            pone = re.compile(r"\bsetWidget\(\s*" + re.escape(nombre) + r"\s*\)")
            for k in range(n + 1, min(len(lineas), n + 60)):
                if pone.search(lineas[k]):
                    despues = "\n".join(lineas[k:k + 3])
                    if not re.search(r"\b" + re.escape(nombre) + r"->setAutoFillBackground\(\s*false", despues):
                        yield n + 1, nombre
                    break


def main():
    hallados = []
    for dir_, _, ficheros in os.walk(os.path.join(RAIZ, "app")):
        for f in sorted(ficheros):
            if f.endswith(".cpp"):
                ruta = os.path.join(dir_, f)
                with open(ruta, encoding="utf-8") as fichero:
                    for linea, nombre in casos(fichero.read()):
                        hallados.append(f"{os.path.relpath(ruta, RAIZ)}:{linea}: «{nombre}» vuelve a tener fondo "
                                        "con setWidget (AreaTransparente::ponerContenido)")
    for h in hallados:
        print(h)
    return 1 if hallados else 0


if __name__ == "__main__":
    sys.exit(main())
