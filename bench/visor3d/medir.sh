#!/usr/bin/env bash
# El visor 3D frente a una página mínima de three.js (bench/BenchVisor3D.cpp): hace el GLB de 100 000
# triángulos con Draco (tests/editor/modelo3d/modelos.mjs), arranca su Xvfb (pantalla 1600x1000, DISPLAY
# VELMORA_BENCH_PANTALLA, :149 si no se da) y corre el banco tres veces; da las medianas y las razones, y del
# recorrido el mayor intervalo entre fotogramas mientras se analiza el plano de la planta.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
pantalla=${VELMORA_BENCH_PANTALLA:-:149}
tmp=$(mktemp -d)
Xvfb "$pantalla" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
NODE_PATH=$raiz/.devstack/node-3d/node_modules node "$raiz/tests/editor/modelo3d/modelos.mjs" glb 100000 "$tmp/modelo.glb"
NODE_PATH=$raiz/.devstack/node-3d/node_modules node "$raiz/tests/editor/modelo3d/modelos.mjs" edificio 100000 "$tmp/edificio.glb"
sleep 1
for i in 1 2 3; do
  DISPLAY=$pantalla QT_QPA_PLATFORM=xcb VELMORA_BENCH_GLB=$tmp/modelo.glb VELMORA_BENCH_EDIFICIO=$tmp/edificio.glb \
    "$build/bench/bench_visor3d" --benchmark_format=json >"$tmp/r$i.json" 2>/dev/null
done
python3 - "$tmp" <<'PY'
import json, statistics, sys, glob
datos = {}
for f in sorted(glob.glob(sys.argv[1] + '/r*.json')):
    for b in json.load(open(f))['benchmarks']:
        d = datos.setdefault(b['name'].split('/')[0], {'carga': [], 'fotograma': [], 'cpu': [], 'plano': [], 'trozo': []})
        d['carga'].append(b['real_time'])
        d['fotograma'].append(b.get('fotograma_ms', 0))
        d['cpu'].append(b.get('cpu_fotograma_ms', 0))
        d['plano'].append(b.get('plano_mayor_fotograma_ms', 0))
        d['trozo'].append(b.get('plano_mayor_trozo_ms', 0))
m = {k: {c: statistics.median(v[c]) for c in v} for k, v in datos.items()}
for k, v in m.items():
    print(f"{k}: hasta cargado {v['carga']:.0f} ms, fotograma {v['fotograma']:.1f} ms, CPU por fotograma {v['cpu']:.1f} ms (medianas de 3 ejecuciones)")
p, d = m['BM_PaginaVisor3D'], m['BM_PaginaThreeDesnuda']
print(f"razón carga {p['carga'] / d['carga']:.2f}x, razón fotograma {p['fotograma'] / max(d['fotograma'], 1e-9):.2f}x (objetivo ≤ 1,1x), razón CPU por fotograma {p['cpu'] / max(d['cpu'], 1e-9):.2f}x")
if 'BM_RecorridoAndando' in m and 'BM_EdificioThreeDesnudo' in m:
    p, d = m['BM_RecorridoAndando'], m['BM_EdificioThreeDesnudo']
    print(f"recorrido: razón fotograma {p['fotograma'] / max(d['fotograma'], 1e-9):.2f}x (objetivo ≤ 1,5x), razón CPU por fotograma {p['cpu'] / max(d['cpu'], 1e-9):.2f}x")
    print(f"plano de la planta: mayor intervalo entre fotogramas mientras se analiza {p['plano']:.1f} ms (objetivo ≤ 20 ms), mayor trozo de trabajo {p['trozo']:.1f} ms")
PY
