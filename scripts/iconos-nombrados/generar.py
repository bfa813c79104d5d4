#!/usr/bin/python3
"""Escribe la tabla de C++ del catálogo de iconos nombrados a partir de iconos.txt.

Lee los nombres de los glifos de las dos caras Material Icons (redondeada y de contorno) que baja
scripts/instalar-fuentes, da a cada entrada su código guardado y escribe
app/Main/Navegacion/Pestanas/ServicioTecnico/Iconos/TablaIconosNombrados.cpp, que se versiona: el build
no ejecuta este guion. Necesita python3-fonttools y python3-brotli (las woff2) de Debian.

Numeración: la redondeada guarda el punto de código del glifo en la fuente; la de contorno, el mismo
más DESPLAZAMIENTO_CONTORNO (las dos caras dan el mismo punto a un icono en cada variante).

Uso: scripts/iconos-nombrados/generar.py [--comprobar]
  --comprobar: no escribe; falla si la tabla versionada no es la que saldría.
"""

import pathlib
import sys

from fontTools.ttLib import TTFont

RAIZ = pathlib.Path(__file__).resolve().parents[2]
DATOS = RAIZ / "scripts/iconos-nombrados/iconos.txt"
SALIDA = RAIZ / "app/Main/Navegacion/Pestanas/ServicioTecnico/Iconos/TablaIconosNombrados.cpp"
FUENTES = {
    "r": RAIZ / "app/assets/fuentes/material-icons-round/material-icons-round-latin-400-normal.woff2",
    "o": RAIZ / "app/assets/fuentes/material-icons-outlined/material-icons-outlined-latin-400-normal.woff2",
}
# Igual que IconoMaterial::desplazamientoContorno.
DESPLAZAMIENTO_CONTORNO = 0x10000
SIN_TILDES = str.maketrans({"á": "a", "é": "e", "í": "i", "ó": "o", "ú": "u", "ü": "u", "ñ": "n"})


def normalizar(texto):
    """La misma regla que IconosMaterialNombrados::_normalizar."""
    return texto.lower().translate(SIN_TILDES).strip()


def sin_tildes(palabra):
    return palabra.translate(SIN_TILDES)


def glifos(ruta):
    fuente = TTFont(str(ruta))
    return {nombre: punto for punto, nombre in fuente.getBestCmap().items()}


def leer_entradas(puntos):
    entradas = []
    errores = []
    for numero, linea in enumerate(DATOS.read_text(encoding="utf-8").splitlines(), 1):
        linea = linea.strip()
        if not linea or linea.startswith("#"):
            continue
        exactas = "=" in linea and ("|" not in linea or linea.index("=") < linea.index("|"))
        cabeza, _, cola = linea.partition("=" if exactas else "|")
        partes = cabeza.split()
        if len(partes) != 2 or not set(partes[1]) <= {"r", "o"}:
            errores.append(f"{DATOS.name}:{numero}: cabecera no válida: {cabeza!r}")
            continue
        nombre, variantes = partes
        palabras = []
        for palabra in (p.strip() for p in cola.split(",")):
            if not palabra:
                continue
            if palabra != palabra.lower():
                errores.append(f"{DATOS.name}:{numero}: palabra con mayúsculas: {palabra!r}")
            palabras.append(palabra)
            if not exactas and sin_tildes(palabra) != palabra:
                palabras.append(sin_tildes(palabra))
        if not palabras:
            errores.append(f"{DATOS.name}:{numero}: {nombre} sin palabras")
        for variante in variantes:
            punto = puntos[variante].get(nombre)
            if punto is None:
                errores.append(f"{DATOS.name}:{numero}: {nombre} no está en la cara {variante}")
                continue
            codigo = punto + (DESPLAZAMIENTO_CONTORNO if variante == "o" else 0)
            entradas.append((nombre, variante, punto, codigo, palabras, numero))
    vistos = {}
    for nombre, variante, _, codigo, _, numero in entradas:
        if codigo in vistos:
            errores.append(f"{DATOS.name}:{numero}: {nombre} {variante} repite el código de la línea "
                           f"{vistos[codigo]}")
        vistos.setdefault(codigo, numero)
    return entradas, errores


def cadena(texto):
    return '"' + texto.replace("\\", "\\\\").replace('"', '\\"') + '"'


def tabla(entradas):
    lineas = [
        "// Generado por scripts/iconos-nombrados/generar.py a partir de scripts/iconos-nombrados/iconos.txt;",
        "// no se edita a mano. Cada fila: glifo, variante, nombre del glifo, primera palabra y cuántas.",
        "",
        '#include "TablaIconosNombrados.h"',
        "",
        "namespace TablaIconosNombrados {",
        "",
        "namespace {",
        "",
        "// clang-format off",
        "constexpr std::string_view palabras_[] = {",
    ]
    normalizadas = []
    filas = []
    indice = 0
    for nombre, variante, punto, _, palabras, _ in entradas:
        lineas.append("    " + ", ".join(cadena(p) for p in palabras) + ",")
        normalizadas.append("    " + ", ".join(cadena(normalizar(p)) for p in palabras) + ",")
        contorno = "true" if variante == "o" else "false"
        filas.append(f"    {{0x{punto:04x}, {contorno}, {cadena(nombre)}, {indice}, {len(palabras)}}},")
        indice += len(palabras)
    lineas += ["};", "", "constexpr std::string_view normalizadas_[] = {"] + normalizadas + ["};", ""]
    lineas += ["constexpr Fila filas_[] = {"] + filas + ["};", "// clang-format on", "", "} // namespace", ""]
    lineas += [
        "std::span<const Fila> filas()",
        "{",
        "    return filas_;",
        "}",
        "",
        "std::span<const std::string_view> palabras()",
        "{",
        "    return palabras_;",
        "}",
        "",
        "std::span<const std::string_view> normalizadas()",
        "{",
        "    return normalizadas_;",
        "}",
        "",
        "} // namespace TablaIconosNombrados",
        "",
    ]
    return "\n".join(lineas)


def main():
    puntos = {variante: glifos(ruta) for variante, ruta in FUENTES.items()}
    entradas, errores = leer_entradas(puntos)
    if errores:
        print("\n".join(errores), file=sys.stderr)
        return 1
    texto = tabla(entradas)
    if "--comprobar" in sys.argv[1:]:
        if SALIDA.read_text(encoding="utf-8") != texto:
            print(f"{SALIDA.relative_to(RAIZ)} no es la de {DATOS.name}: vuelve a generarla", file=sys.stderr)
            return 1
    else:
        SALIDA.write_text(texto, encoding="utf-8")
    print(f"{len(entradas)} entradas", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
