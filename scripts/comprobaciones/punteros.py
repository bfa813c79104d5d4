#!/usr/bin/env python3
"""Punteros a QObject guardados sin dueño en app/ y runner/, en las formas que se reconocen sin dudas.

Aquí los objetos se borran solos (deleteLater al acabar una animación, un diálogo que se cierra) y un
puntero crudo que se guarda más allá de la llamada queda colgando. Se buscan, fuera de comentarios y
cadenas:
- un puntero crudo dentro de un QVariant: QVariant::fromValue<T*>, fromValue(this), .value<T*>() y
  qvariant_cast<T*> (una propiedad o un dato de un modelo que apunta a un objeto no avisa cuando se
  borra; búsquese el objeto entre los hijos o guárdese un QPointer en el dueño);
- QTimer::singleShot con una función y sin objeto de contexto (la función llega aunque se haya ido
  todo lo que captura);
- una lambda con capturas que es una corrutina (tiene co_await, co_return o co_yield en su cuerpo): sus
  capturas mueren en la primera suspensión; pásense como parámetros.
Imprime fichero:línea y la regla de cada caso y sale con 1 si hay alguno.
"""
import os
import re
import sys

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CARPETAS = [os.path.join(RAIZ, "app"), os.path.join(RAIZ, "runner")]

VARIANTE = [
    re.compile(r"\bfromValue\s*<[^<>;()]*\*\s*>"),
    re.compile(r"\bfromValue\s*\(\s*this\s*\)"),
    re.compile(r"\bvalue\s*<[^<>;()]*\*\s*>\s*\("),
    re.compile(r"\bqvariant_cast\s*<[^<>;()]*\*\s*>"),
]
UN_DISPARO = re.compile(r"\bQTimer::singleShot\s*\(")
CORRUTINA = re.compile(r"\bco_(?:await|return|yield)\b")


def fuentes():
    for carpeta in CARPETAS:
        for dir_, _, ficheros in os.walk(carpeta):
            for f in sorted(ficheros):
                if f.endswith((".h", ".cpp")):
                    yield os.path.join(dir_, f)


def sin_comentarios_ni_cadenas(texto):
    """El texto con comentarios, cadenas y caracteres en blanco; conserva los saltos de línea."""
    salida = []
    i, n = 0, len(texto)
    while i < n:
        if texto.startswith("//", i):
            fin = texto.find("\n", i)
            fin = n if fin < 0 else fin
        elif texto.startswith("/*", i):
            fin = texto.find("*/", i + 2)
            fin = n if fin < 0 else fin + 2
        elif texto[i] == '"' and re.search(r'\bR$', texto[max(0, i - 3):i]):
            m = re.match(r'"([^(\s]*)\(', texto[i:])
            cierre = ")" + (m.group(1) if m else "") + '"'
            fin = texto.find(cierre, i)
            fin = n if fin < 0 else fin + len(cierre)
        elif texto[i] in "\"'" and not (texto[i] == "'" and i > 0 and texto[i - 1].isalnum()):
            comilla, fin = texto[i], i + 1
            while fin < n and texto[fin] != comilla and texto[fin] != "\n":
                fin += 2 if texto[fin] == "\\" else 1
            fin = min(fin + 1, n)
        else:
            salida.append(texto[i])
            i += 1
            continue
        trozo = texto[i:fin]
        salida.append(re.sub(r"[^\n]", " ", trozo))
        i = fin
    return "".join(salida)


def cierre(codigo, abre):
    """Índice del paréntesis, corchete o llave que cierra el que está en `abre`."""
    pares = {"(": ")", "[": "]", "{": "}"}
    pila = []
    for j in range(abre, len(codigo)):
        c = codigo[j]
        if c in pares:
            pila.append(pares[c])
        elif c in ")]}":
            if not pila or pila.pop() != c:
                return -1
            if not pila:
                return j
    return -1


def argumentos(codigo, abre):
    """Los argumentos (texto) de la llamada cuyo paréntesis de apertura está en `abre`."""
    fin = cierre(codigo, abre)
    if fin < 0:
        return []
    args, nivel, inicio = [], 0, abre + 1
    for j in range(abre + 1, fin):
        c = codigo[j]
        if c in "([{":
            nivel += 1
        elif c in ")]}":
            nivel -= 1
        elif c == "," and nivel == 0:
            args.append(codigo[inicio:j])
            inicio = j + 1
    args.append(codigo[inicio:fin])
    return [a.strip() for a in args]


# Una lambda: [capturas] (parámetros)? especificadores? -> retorno? {cuerpo}
LAMBDA = re.compile(r"\[([^\[\]]*)\]\s*(\()?")


def lambdas_corrutina(codigo):
    for m in LAMBDA.finditer(codigo):
        antes = codigo[: m.start()].rstrip()
        # Un índice o un atributo ([[nodiscard]], a[i]) no es una lambda.
        if antes.endswith(("[", "]")) or (antes and (antes[-1].isalnum() or antes[-1] in "_)")):
            continue
        capturas = m.group(1).strip()
        j = m.end()
        if m.group(2):
            fin_parametros = cierre(codigo, m.end() - 1)
            if fin_parametros < 0:
                continue
            j = fin_parametros + 1
        cuerpo = re.match(r"[\s\w:<>,*&\-]*?(?:->[^{;]*)?\{", codigo[j:])
        if not cuerpo:
            continue
        abre = j + cuerpo.end() - 1
        fin = cierre(codigo, abre)
        if fin < 0 or not capturas:
            continue
        # Solo su propio cuerpo: las lambdas de dentro se miran aparte.
        propio = codigo[abre + 1 : fin]
        for interior in LAMBDA.finditer(propio):
            k = propio.find("{", interior.end())
            if k >= 0 and re.fullmatch(r"[\s\w:<>,*&\-()]*(?:->[^{;]*)?", propio[interior.end() : k]):
                fin_interior = cierre(propio, k)
                if fin_interior > 0:
                    propio = propio[:k] + " " * (fin_interior + 1 - k) + propio[fin_interior + 1 :]
        if CORRUTINA.search(propio):
            yield m.start()


def revisar(ruta):
    with open(ruta, encoding="utf-8") as f:
        codigo = sin_comentarios_ni_cadenas(f.read())
    hallazgos = []
    for patron in VARIANTE:
        for m in patron.finditer(codigo):
            hallazgos.append((m.start(), "puntero crudo en un QVariant"))
    for m in UN_DISPARO.finditer(codigo):
        args = argumentos(codigo, m.end() - 1)
        if len(args) == 2 and not args[1].startswith(("SLOT", "SIGNAL")):
            hallazgos.append((m.start(), "QTimer::singleShot sin objeto de contexto"))
    for inicio in lambdas_corrutina(codigo):
        hallazgos.append((inicio, "lambda con capturas que es una corrutina"))
    for inicio, regla in sorted(hallazgos):
        linea = codigo.count("\n", 0, inicio) + 1
        yield f"{os.path.relpath(ruta, RAIZ)}:{linea}: {regla}"


def main():
    hallazgos = [h for ruta in fuentes() for h in revisar(ruta)]
    for h in hallazgos:
        print(h)
    return 1 if hallazgos else 0


if __name__ == "__main__":
    sys.exit(main())
