#!/usr/bin/env python3
"""Capas del código de app/: Plataforma no incluye Main/, y ninguna carpeta se incluye en círculo.

Cada carpeta es un nodo; hay una arista A -> B cuando un fichero de A incluye uno de B. Sale con 1 y
nombra las carpetas de cada círculo (y un par de inclusiones que lo cierran) si encuentra alguno.
"""
import os
import re
import sys

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP = os.path.join(RAIZ, "app")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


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
            if rel(f).startswith("Plataforma" + os.sep) and rel(destino).startswith("Main" + os.sep):
                fallos.append(f"Plataforma incluye Main: {rel(f)} -> {rel(destino)}")
            carpeta = rel(os.path.dirname(destino)) or "."
            grafo.setdefault(origen, set())
            grafo.setdefault(carpeta, set())
            if carpeta != origen:
                grafo[origen].add(carpeta)
                ejemplos.setdefault((origen, carpeta), f"{rel(f)} -> {rel(destino)}")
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
