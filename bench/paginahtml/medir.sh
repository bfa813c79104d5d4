#!/usr/bin/env bash
# Una página de 5 MB hasta su primer pintado, servida desde memoria por el esquema propio frente a cargada
# de un fichero temporal (bench/BenchPaginaHtml.cpp): arranca su Xvfb (DISPLAY VELMORA_BENCH_PANTALLA, :148
# si no se da), corre el banco tres veces y da las medianas, la razón (meta <= 1) y los ficheros que deja la
# forma de memoria (meta 0). Mide en un momento tranquilo de la máquina.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
pantalla=${VELMORA_BENCH_PANTALLA:-:148}
tmp=$(mktemp -d)
Xvfb "$pantalla" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1
for i in 1 2 3; do
  DISPLAY=$pantalla QT_QPA_PLATFORM=xcb TMPDIR=$tmp "$build/bench/bench_pagina_html" --benchmark_format=json \
    >"$tmp/r$i.json" 2>/dev/null
done
python3 - "$tmp" <<'PY'
import json, statistics, sys, glob
tiempos, ficheros = {}, []
for f in sorted(glob.glob(sys.argv[1] + '/r*.json')):
    for b in json.load(open(f))['benchmarks']:
        tiempos.setdefault(b['name'].split('/')[0], []).append(b['real_time'])
        if 'ficheros_nuevos' in b:
            ficheros.append(b['ficheros_nuevos'])
m = {k: statistics.median(v) for k, v in tiempos.items()}
print('memoria %.1f ms, fichero %.1f ms, razón %.2f (meta <= 1), ficheros de memoria %d (meta 0)' % (
    m['BM_EsquemaDesdeMemoria'], m['BM_FicheroTemporal'],
    m['BM_EsquemaDesdeMemoria'] / m['BM_FicheroTemporal'], max(ficheros)))
PY
