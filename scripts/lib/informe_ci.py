#!/usr/bin/env python3
"""Informe de una medición de scripts/medir-ci: fases, build por partes, pruebas por etiqueta y por
ejecutable, y lo más lento. Argumento: la carpeta del clon (lee su subcarpeta medicion/)."""

import json
import os
import re
import sys
import xml.etree.ElementTree as ET
from collections import defaultdict


def leer_datos(medicion):
    datos = {}
    with open(os.path.join(medicion, "datos.txt"), encoding="utf-8") as f:
        for linea in f:
            clave, _, valor = linea.rstrip("\n").partition(" ")
            datos[clave] = valor
    return datos


def leer_fases(medicion):
    ruta = os.path.join(medicion, "fases.txt")
    if not os.path.exists(ruta):
        return []
    marcas = []
    with open(ruta, encoding="utf-8") as f:
        for linea in f:
            t, _, nombre = linea.strip().partition(" ")
            marcas.append((float(t), nombre))
    fases = []
    for (t, nombre), siguiente in zip(marcas, marcas[1:] + [None]):
        if nombre == "fin":
            continue
        fin = siguiente[0] if siguiente else t
        fases.append((nombre, fin - t))
    return fases


def leer_ninja(ruta):
    """Trabajos (inicio s, fin s, salida) de la última construcción de un .ninja_log."""
    if not os.path.exists(ruta):
        return []
    trabajos = []
    vistos = set()
    with open(ruta, encoding="utf-8", errors="replace") as f:
        for linea in f:
            if linea.startswith("#"):
                continue
            partes = linea.rstrip("\n").split("\t")
            if len(partes) < 4:
                continue
            inicio, fin = int(partes[0]) / 1000, int(partes[1]) / 1000
            # Una construcción nueva en la misma carpeta vuelve a empezar en 0.
            if trabajos and inicio < trabajos[-1][0] - 1 and inicio == 0:
                trabajos = []
                vistos = set()
            # Un trabajo con varias salidas (moc, los pasos de ExternalProject) deja una línea por salida,
            # con la misma orden y el mismo tramo: cuenta una vez, con la primera (la relativa al build).
            trabajo = (partes[0], partes[1], partes[4] if len(partes) > 4 else partes[3])
            if trabajo in vistos:
                continue
            vistos.add(trabajo)
            trabajos.append((inicio, fin, partes[3]))
    return trabajos


def parte_de(salida):
    base = os.path.basename(salida)
    if "fuzz-prefix" in salida or salida.startswith("fuzz/") or "/fuzz-" in salida:
        return "fuzz"
    if salida.startswith("tests/") or base.startswith("pruebas_"):
        return "pruebas"
    if salida.startswith("bench/") or base.startswith("bench_"):
        return "bancos"
    if salida.startswith("app/") or salida.startswith("data/") or base.startswith("libapp"):
        return "aplicación"
    return "otros (devstack, runner)"


def minsec(s):
    s = round(s)
    return f"{s // 60:d}:{s % 60:02d}"


def main():
    raiz = sys.argv[1]
    medicion = os.path.join(raiz, "medicion")
    datos = leer_datos(medicion)
    nucleos = int(re.search(r"\((\d+)\)", datos.get("nucleos", "(2)")).group(1))
    carga = []
    ruta_carga = os.path.join(medicion, "carga.txt")
    if os.path.exists(ruta_carga):
        carga = [float(x) for x in open(ruta_carga, encoding="utf-8").read().split()]
    print(f"Medición de {datos.get('commit', '?')[:10]} el {datos.get('inicio', '?')}: "
          f"núcleos {datos.get('nucleos')}, ccache {'sí' if datos.get('ccache') == '1' else 'no'}, "
          f"salida {datos.get('rc', '?')}")
    if carga:
        carga_o = sorted(carga)
        print(f"Carga media de la máquina (1 min, cada 30 s): mediana {carga_o[len(carga_o) // 2]:.1f}, "
              f"máxima {carga_o[-1]:.1f} (de {os.cpu_count()} núcleos)")
    print()
    print("Fase                          tiempo")
    for nombre, dur in leer_fases(medicion):
        print(f"  {nombre:<26}  {minsec(dur):>6}")
    print(f"  {'TOTAL':<26}  {minsec(float(datos.get('total', 0))):>6}")

    # Construcción: por partes, tiempo de CPU de sus trabajos (suma) y su tramo en el tiempo.
    trabajos = [(i, f, s, parte_de(s)) for i, f, s in leer_ninja(os.path.join(medicion, "ninja_log"))]
    fuzz = leer_ninja(os.path.join(medicion, "ninja_log_fuzz"))
    paso_fuzz = [t for t in trabajos if t[3] == "fuzz" and t[2].endswith("fuzz-build")]
    if fuzz and paso_fuzz:
        # El sub-build de fuzz se sitúa donde empezó su paso en el build de fuera.
        desplaz = paso_fuzz[0][0]
        trabajos = [t for t in trabajos if not t[2].endswith("fuzz-build")]
        trabajos += [(i + desplaz, f + desplaz, "fuzz/" + s, "fuzz") for i, f, s in fuzz]
    elif fuzz:
        trabajos += [(i, f, "fuzz/" + s, "fuzz") for i, f, s in fuzz]
    if trabajos:
        fin_total = max(t[1] for t in trabajos)
        print()
        print(f"Construcción ({minsec(fin_total)} de reloj, {nucleos} núcleos):")
        print("  Parte                        CPU (suma)  desde   hasta  trabajos")
        partes = defaultdict(list)
        for t in trabajos:
            partes[t[3]].append(t)
        for parte, ts in sorted(partes.items(), key=lambda kv: -sum(f - i for i, f, _, _ in kv[1])):
            cpu = sum(f - i for i, f, _, _ in ts)
            print(f"  {parte:<27} {minsec(cpu):>8}  {minsec(min(t[0] for t in ts)):>6}  "
                  f"{minsec(max(t[1] for t in ts)):>6}  {len(ts):>7}")
        cpu_total = sum(f - i for i, f, _, _ in trabajos)
        print(f"  Ocupación: {cpu_total / (fin_total * nucleos) * 100:.0f} % de {nucleos} núcleos "
              f"(CPU total {minsec(cpu_total)})")
        # La cola: lo que corre cuando ya solo queda un trabajo.
        fin_resto = max((t[1] for t in trabajos if t[3] != "fuzz"), default=0)
        if partes.get("fuzz"):
            fin_fuzz = max(t[1] for t in partes["fuzz"])
            if fin_fuzz > fin_resto:
                print(f"  El fuzz acaba {minsec(fin_fuzz - fin_resto)} después que todo lo demás")
        print("  Las diez unidades de compilación más lentas:")
        objetos = sorted((t for t in trabajos if t[2].endswith(".o")), key=lambda t: t[0] - t[1])
        for i, f, s, _ in objetos[:10]:
            print(f"    {f - i:6.1f} s  {s}")

    # Pruebas: tiempos del informe JUnit de ctest, etiquetas y ejecutable de --show-only=json-v1.
    ruta_xml = os.path.join(medicion, "pruebas.xml")
    if not os.path.exists(ruta_xml):
        return
    tiempos = {}
    estados = defaultdict(int)
    for caso in ET.parse(ruta_xml).getroot().iter("testcase"):
        nombre = caso.get("name")
        tiempos[nombre] = float(caso.get("time") or 0)
        estado = caso.get("status") or "run"
        if caso.find("failure") is not None:
            estado = "fail"
        elif caso.find("skipped") is not None:
            estado = "skipped"
        estados[estado] += 1
    etiquetas, ejecutable = {}, {}
    ruta_json = os.path.join(medicion, "pruebas.json")
    if os.path.exists(ruta_json):
        try:
            for t in json.load(open(ruta_json, encoding="utf-8")).get("tests", []):
                props = {p["name"]: p["value"] for p in t.get("properties", [])}
                etiquetas[t["name"]] = props.get("LABELS", []) or ["(sin etiqueta)"]
                orden = t.get("command") or [""]
                exe = os.path.basename(orden[0])
                # Un guion que lanza el ejecutable (fuzz, casos de un proceso por suite): el que nombra.
                for arg in orden[1:]:
                    b = os.path.basename(arg)
                    if b.startswith(("pruebas_", "fuzz_")):
                        exe = b
                        break
                ejecutable[t["name"]] = exe
        except (ValueError, KeyError):
            pass
    suma = sum(tiempos.values())
    print()
    print(f"Pruebas: {len(tiempos)} ({', '.join(f'{v} {k}' for k, v in sorted(estados.items()))}); "
          f"suma de sus tiempos {minsec(suma)}")
    por_etiqueta = defaultdict(lambda: [0, 0.0])
    for nombre, t in tiempos.items():
        for e in etiquetas.get(nombre, ["(sin etiqueta)"]):
            por_etiqueta[e][0] += 1
            por_etiqueta[e][1] += t
    print("  Etiqueta                     pruebas    suma")
    for e, (n, t) in sorted(por_etiqueta.items(), key=lambda kv: -kv[1][1]):
        print(f"  {e:<27} {n:>8}  {minsec(t):>6}")
    por_exe = defaultdict(lambda: [0, 0.0])
    for nombre, t in tiempos.items():
        exe = ejecutable.get(nombre, "?")
        por_exe[exe][0] += 1
        por_exe[exe][1] += t
    print("  Ejecutable                   pruebas    suma   media")
    for e, (n, t) in sorted(por_exe.items(), key=lambda kv: -kv[1][1]):
        print(f"  {e:<27} {n:>8}  {minsec(t):>6}  {t / n:5.2f} s")
    print("  Las diez pruebas más lentas:")
    for nombre, t in sorted(tiempos.items(), key=lambda kv: -kv[1])[:10]:
        print(f"    {t:6.1f} s  {nombre}")


if __name__ == "__main__":
    main()
