#!/usr/bin/env python3
"""Inicializaciones de agregado en una expresión con co_await, que GCC 12 destruye dos veces.

GCC 12.2 (el de Debian 12) destruye dos veces los miembros de un agregado inicializado dentro de una
expresión completa que lleva un co_await: una al acabar la inicialización y otra con el agregado. Da
igual que la espera suspenda, dónde esté el agregado en la expresión (argumento de la llamada esperada,
objeto de un método, argumento por defecto, la variable que se declara) y si se escribe `T{...}`,
`{...}`, `T{.a = ...}` o `T(...)` (esta, clang 14 no la lee: el fichero falla aquí). Lo mismo con una lambda que captura por copia: su cierre es un
agregado de sus capturas, también cuando se convierte en std::function. Solo importan los miembros con
destructor no trivial (un QString, un QPointer, una lista...): las bases, las referencias, los punteros
y los números no. No les pasa a las llamadas a un constructor (`T{...}` o `T(...)` de una clase que lo
tiene, std::pair, std::optional), ni a lo que se inicializa dentro del cuerpo de otra función o lambda.
Una std::initializer_list en esa expresión no la compila GCC 12, así que no llega aquí.

El arreglo: darle nombre antes de la espera (`const Clave clave{...};`, `auto constructor = [...]`) y
pasarlo, o moverlo, en la expresión del co_await.

Se busca con clang-query 14 sobre el árbol sintáctico: la orden de cada fichero sale de
compile_commands.json como en scripts/comprobaciones/tidy. Solo se miran los ficheros con co_await:
los cambiados (contra $VELMORA_BASE o HEAD~1, más los nuevos sin seguir), los que se nombran como
argumentos o, con --todos, todos los de app, tests, devstack, runner y bench. Una cabecera cambiada se
mira a través de un .cpp que la incluye. Imprime fichero:línea de cada caso y sale con 1 si hay alguno
o si clang no puede leer un fichero.
"""
import concurrent.futures
import importlib.machinery
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.abspath(os.path.join(AQUI, "..", ".."))
CARPETAS = ("app/", "tests/", "devstack/", "runner/", "bench/")
ESPERA = re.compile(r"\bco_await\b")
PROFUNDIDAD = 5


def cargar_tidy():
    """Las funciones de la comprobación de clang-tidy que sacan la orden de cada fichero."""
    cargador = importlib.machinery.SourceFileLoader("tidy_velmora", os.path.join(AQUI, "tidy"))
    especificacion = importlib.util.spec_from_loader(cargador.name, cargador)
    modulo = importlib.util.module_from_spec(especificacion)
    cargador.exec_module(modulo)
    return modulo


def aviso(texto):
    print(f"[esperas] {texto}", file=sys.stderr)


def regex_literal(texto):
    return "".join(f"[{c}]" if c in r".^$|()[]*+?{}\\" else c for c in texto)


def consulta():
    """La consulta de clang-query: el agregado (o la lambda) y la expresión completa con la espera."""
    def tipo(registro):
        # anyOf dentro de hasCanonicalType no casa con clang-query 14: cada rama lleva el suyo.
        return (f"qualType(anyOf(hasCanonicalType(hasDeclaration({registro})), "
                f"hasCanonicalType(constantArrayType(hasElementType(hasDeclaration({registro}))))))")

    # Destructor no trivial: uno escrito a mano, o el implícito de una clase con una base o un miembro que
    # lo tiene (hasta PROFUNDIDAD niveles de anidamiento).
    lineas = ["set output diag", "set bind-root false",
              "let destruye0 cxxRecordDecl(hasMethod(cxxDestructorDecl(isUserProvided())))"]
    for k in range(1, PROFUNDIDAD + 1):
        lineas.append(f"let tipoDestruye{k - 1} {tipo(f'destruye{k - 1}')}")
        lineas.append(f"let destruye{k} cxxRecordDecl(anyOf(destruye{k - 1}, isDerivedFrom(destruye{k - 1}), "
                      f"has(fieldDecl(hasType(tipoDestruye{k - 1})))))")
    n = PROFUNDIDAD
    lineas += [
        f"let tipoDestruye {tipo(f'destruye{n}')}",
        "let miembrosQueDestruyen cxxRecordDecl(has(fieldDecl(hasType(tipoDestruye))))",
        "let agregado expr(anyOf("
        "initListExpr(hasType(qualType(anyOf(hasCanonicalType(hasDeclaration(miembrosQueDestruyen)), "
        f"hasCanonicalType(constantArrayType(hasElementType(hasDeclaration(destruye{n})))))))), "
        "lambdaExpr(hasType(qualType(hasCanonicalType(hasDeclaration(miembrosQueDestruyen)))))))",
        # La expresión completa: la que no cuelga de otra expresión, en la misma función que el agregado
        # (no la de fuera de una lambda que es corrutina) y con un co_await de esa función.
        'let completa expr(unless(hasParent(expr())), forFunction(functionDecl(equalsBoundNode("funcion"))), '
        'hasDescendant(coawaitExpr(forFunction(functionDecl(equalsBoundNode("funcion")))))).bind("completa")',
        f'match expr(isExpansionInFileMatching("^{regex_literal(RAIZ)}/(app|tests|devstack|runner|bench)/"), '
        'agregado, forFunction(functionDecl().bind("funcion")), anyOf(completa, hasAncestor(completa)))'
        '.bind("agregado")',
    ]
    return "\n".join(lineas) + "\n"


ENLACE = re.compile(r'^(.+?):(\d+):(\d+): note: "(agregado|completa)" binds here$')
ERROR = re.compile(r"^(.+?):(\d+):(\d+): error: (.*)$")


def analizar(salida):
    """Los casos ((fichero, línea) del agregado y de la expresión) y los errores de la salida."""
    casos, errores = set(), []
    actual = {}
    for linea in salida.splitlines():
        if linea.startswith("Match #"):
            actual = {}
            continue
        m = ENLACE.match(linea)
        if m:
            actual[m.group(4)] = (os.path.relpath(m.group(1), RAIZ), int(m.group(2)))
            if len(actual) == 2:
                casos.add((actual["agregado"], actual["completa"]))
            continue
        m = ERROR.match(linea)
        if m:
            errores.append(linea)
    return casos, errores


def git(*argumentos):
    r = subprocess.run(["git", "-C", RAIZ, *argumentos], capture_output=True, text=True)
    if r.returncode != 0:
        aviso(r.stderr.strip())
        sys.exit(1)
    return [n for n in r.stdout.split("\n") if n]


def con_espera(rel):
    try:
        with open(os.path.join(RAIZ, rel), encoding="utf-8") as f:
            return bool(ESPERA.search(f.read()))
    except OSError:
        return False


def cambiados():
    base = os.environ.get("VELMORA_BASE") or "HEAD~1"
    if subprocess.run(["git", "-C", RAIZ, "rev-parse", "--verify", "--quiet", base + "^{commit}"],
                      capture_output=True).returncode != 0:
        if os.environ.get("VELMORA_BASE"):
            aviso(f"VELMORA_BASE={base} no es un commit de este repositorio")
            sys.exit(1)
        base = "HEAD"
    nombres = set(git("diff", "--name-only", "--diff-filter=d", base, "--"))
    nombres |= set(git("ls-files", "--others", "--exclude-standard"))
    return sorted(n for n in nombres if n.startswith(CARPETAS) and n.endswith((".cpp", ".h")))


def todos():
    return sorted(n for n in git("ls-files", "--cached", "--others", "--exclude-standard", "--", *CARPETAS)
                  if n.endswith((".cpp", ".h")))


def unidades(relativos, ordenes):
    """Los .cpp que hay que compilar: los nombrados y, por cada cabecera, uno que la incluya."""
    elegidos = []
    cabeceras = [r for r in relativos if r.endswith(".h")]
    for rel in relativos:
        if rel.endswith(".cpp") and con_espera(rel):
            elegidos.append(rel)
    if cabeceras:
        fuentes = [os.path.relpath(f, RAIZ) for f in ordenes if f.startswith(RAIZ + os.sep)]
        for cabecera in cabeceras:
            if not con_espera(cabecera):
                continue
            nombre = re.escape(os.path.basename(cabecera))
            incluye = re.compile(r'^\s*#\s*include\s+"(?:[^"]*/)?' + nombre + '"', re.M)
            hermano = cabecera[:-2] + ".cpp"
            candidatos = ([hermano] if hermano in fuentes else []) + sorted(fuentes)
            for fuente in candidatos:
                try:
                    with open(os.path.join(RAIZ, fuente), encoding="utf-8") as f:
                        if fuente == hermano or incluye.search(f.read()):
                            elegidos.append(fuente)
                            break
                except OSError:
                    continue
            else:
                aviso(f"{cabecera}: no la incluye ningún fichero del build")
    return sorted(set(elegidos))


def ejecutable():
    for nombre in ("clang-query-14", "clang-query"):
        if shutil.which(nombre):
            return nombre
    aviso("falta clang-query (scripts/paquetes.txt)")
    sys.exit(1)


def main():
    argumentos = sys.argv[1:]
    if argumentos == ["--todos"]:
        relativos = todos()
    else:
        relativos = [os.path.relpath(os.path.abspath(a), RAIZ) for a in argumentos] or cambiados()
    if not relativos:
        return 0
    tidy = cargar_tidy()
    build = os.path.abspath(os.environ.get("VELMORA_BUILD") or os.path.join(RAIZ, "build"))
    ordenes = tidy.ordenes_por_fichero(build)
    elegidos = unidades(relativos, ordenes)
    if not elegidos:
        return 0
    query = ejecutable()
    temporal = tempfile.mkdtemp(prefix="velmora-esperas-")
    try:
        base, grupos, fallo = [], {}, False
        for rel in elegidos:
            fuente = os.path.join(RAIZ, rel)
            if fuente not in ordenes:
                aviso(f"{rel}: no lo compila ningún objetivo del build (¿falta en su CMakeLists.txt?)")
                continue
            entrada, copia = tidy.orden_propia(*ordenes[fuente], fuente, temporal)
            base.append(entrada)
            if copia:
                grupos.setdefault(copia, []).append(entrada)
        with open(os.path.join(temporal, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(base, f)
        fichero_consulta = os.path.join(temporal, "consulta.txt")
        with open(fichero_consulta, "w", encoding="utf-8") as f:
            f.write(consulta())

        def revisar(entrada):
            r = subprocess.run([query, "-p", temporal, "-f", fichero_consulta, entrada["file"]],
                               capture_output=True, text=True)
            return entrada["file"], r.returncode, r.stdout + r.stderr

        trabajos = max(1, int(os.environ.get("VELMORA_TIDY_TRABAJOS") or
                              os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or 2))
        with concurrent.futures.ThreadPoolExecutor(max_workers=trabajos) as grupo:
            list(grupo.map(lambda g: tidy.precompilar(g[1][0], g[0]),
                           [g for g in grupos.items() if len(g[1]) > 1]))
        casos = set()
        with concurrent.futures.ThreadPoolExecutor(max_workers=trabajos) as grupo:
            for fichero, rc, salida in grupo.map(revisar, base):
                encontrados, errores = analizar(salida)
                casos |= encontrados
                if rc != 0 or errores:
                    aviso(f"clang no puede leer {os.path.relpath(fichero, RAIZ)}:")
                    for e in errores[:10] or salida.strip().splitlines()[-10:]:
                        print(f"  {e}", file=sys.stderr)
                    fallo = True
        for agregado, completa in sorted(casos, key=lambda c: (c[1], c[0])):
            # Un argumento por defecto está en la declaración: se nombra la llamada y, aparte, el agregado.
            donde, lugar = "", agregado
            if agregado[0] != completa[0]:
                donde, lugar = f" (el agregado, en {agregado[0]}:{agregado[1]})", completa
            print(f"{lugar[0]}:{lugar[1]}: agregado con miembros que se destruyen o lambda con capturas "
                  f"en la expresión de un co_await{donde}: GCC 12 lo destruye dos veces; dale nombre antes de "
                  f"la espera")
        return 1 if casos or fallo else 0
    finally:
        shutil.rmtree(temporal, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
