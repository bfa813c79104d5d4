#!/usr/bin/env python3
"""Capas del código de app/: ninguna inclusión sube de capa, y ninguna carpeta se incluye en círculo.

Las capas, de abajo arriba: plataforma (0); dravium y kit (1, una al lado de la otra: ninguna ve a la
otra); diagrama (2, con los registros compartidos de Main/Compartido); vivo (3, el diagrama en vivo);
editor (4); las funciones, todo lo demás de Main/ (5). Un fichero incluye de su capa o de una de nivel
menor; lo mismo hace cumplir el compilador con la raíz de inclusión de cada capa (app/CMakeLists.txt).

Cada carpeta es un nodo; hay una arista A -> B cuando un fichero de A incluye uno de B. Sale con 1 y
nombra cada inclusión que sube y las carpetas de cada círculo (y las inclusiones que lo cierran).
Además, cada nombre de fichero aparece una sola vez en app/: dos iguales en dos carpetas confunden al
que lee un `#include` suelto. Y cada carpeta de app/ con fuentes está en una fila de una tabla de
docs/ARQUITECTURA.md (`| \`Carpeta/Ruta\` | ...`), para que el mapa diga siempre dónde está cada cosa.
"""
import os
import re
import sys

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP = os.path.join(RAIZ, "app")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MAPA = os.path.join(RAIZ, "docs", "ARQUITECTURA.md")
FILA_MAPA = re.compile(r"^\|\s*`([^`]+)`\s*\|", re.M)

# (capa, nivel, carpetas bajo app/): la primera cuyo prefijo encaja; sin ninguna, las funciones.
CAPAS = [
    ("plataforma", 0, ["Plataforma/"]),
    ("dravium", 1, ["Dravium/"]),
    ("kit", 1, ["Kit/"]),
    ("diagrama", 2, ["Diagrama/", "Main/Compartido/"]),
    ("vivo", 3, ["Vivo/"]),
    ("editor", 4, ["Editor/"]),
]
FUNCIONES = ("funciones", 5)


def fuentes():
    for carpeta, _, ficheros in os.walk(APP):
        for f in ficheros:
            if f.endswith((".h", ".cpp")):
                yield os.path.join(carpeta, f)


def resolver(fichero, nombre):
    for base in (os.path.dirname(fichero), APP):
        ruta = os.path.normpath(os.path.join(base, nombre))
        if os.path.isfile(ruta):
            return ruta
    return None


def rel(ruta):
    return os.path.relpath(ruta, APP)


def capa(ruta):
    """(nombre, nivel) de la capa de un fichero (ruta relativa a app/)."""
    r = ruta.replace(os.sep, "/")
    for nombre, nivel, prefijos in CAPAS:
        if any(r.startswith(p) for p in prefijos):
            return nombre, nivel
    return FUNCIONES


def permitida(origen, destino):
    """Si un fichero de la capa `origen` puede incluir uno de `destino`."""
    return destino == origen or destino[1] < origen[1]


def componentes(grafo):
    """Tarjan: componentes fuertemente conexas."""
    indice, bajo, pila, en_pila, salida = {}, {}, [], set(), []
    contador = [0]
    sys.setrecursionlimit(10000)

    def visitar(v):
        indice[v] = bajo[v] = contador[0]
        contador[0] += 1
        pila.append(v)
        en_pila.add(v)
        for w in grafo.get(v, ()):
            if w not in indice:
                visitar(w)
                bajo[v] = min(bajo[v], bajo[w])
            elif w in en_pila:
                bajo[v] = min(bajo[v], indice[w])
        if bajo[v] == indice[v]:
            comp = []
            while True:
                w = pila.pop()
                en_pila.discard(w)
                comp.append(w)
                if w == v:
                    break
            salida.append(comp)

    for v in list(grafo):
        if v not in indice:
            visitar(v)
    return salida


def main():
    grafo, ejemplos, fallos = {}, {}, []
    for f in sorted(fuentes()):
        texto = open(f, encoding="utf-8").read()
        origen = rel(os.path.dirname(f)) or "."
        for nombre in INCLUDE.findall(texto):
            destino = resolver(f, nombre)
            if destino is None:
                continue
            de, a = capa(rel(f)), capa(rel(destino))
            if not permitida(de, a):
                fallos.append(f"Inclusión que sube de {de[0]} ({de[1]}) a {a[0]} ({a[1]}): "
                              f"{rel(f)} -> {rel(destino)}")
            carpeta = rel(os.path.dirname(destino)) or "."
            grafo.setdefault(origen, set())
            grafo.setdefault(carpeta, set())
            if carpeta != origen:
                grafo[origen].add(carpeta)
                ejemplos.setdefault((origen, carpeta), f"{rel(f)} -> {rel(destino)}")
    carpetas_de = {}
    for f in fuentes():
        carpetas_de.setdefault(os.path.basename(f), []).append(rel(os.path.dirname(f)))
    for nombre, carpetas in sorted(carpetas_de.items()):
        if len(carpetas) > 1:
            fallos.append(f"Nombre repetido {nombre}: " + ", ".join(sorted(carpetas)))
    with open(MAPA, encoding="utf-8") as f:
        nombradas = set(FILA_MAPA.findall(f.read()))
    for carpeta in sorted({rel(os.path.dirname(f)) for f in fuentes()}):
        if carpeta != "." and carpeta not in nombradas:
            fallos.append(f"Carpeta sin fila en docs/ARQUITECTURA.md: {carpeta}")
    for comp in componentes(grafo):
        if len(comp) < 2:
            continue
        miembros = set(comp)
        lineas = [ejemplos[(a, b)] for a in sorted(miembros) for b in sorted(grafo[a]) if b in miembros]
        fallos.append("Círculo entre carpetas: " + ", ".join(sorted(miembros)) + "\n    " + "\n    ".join(lineas))
    for f in fallos:
        print(f)
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
