#!/usr/bin/env bash
# Las dos partes en una corrida, tres veces: bench_tuberias (nuestras rutas y tiempos) y libavoid-js
# sobre las mismas escenas; luego el informe con medianas. Requiere bench_tuberias construido y la
# referencia instalada (instalar.sh). Mide en un momento tranquilo de la máquina.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
libavoid=${LIBAVOID_DIR:-$build/bench/libavoid-js}
salida=${1:-$build/bench/tuberias}
[ -d "$libavoid/node_modules/libavoid-js" ] || { echo "falta libavoid-js: ejecuta bench/tuberias/instalar.sh" >&2; exit 1; }
corridas=()
for i in 1 2 3; do
  c="$salida/corrida-$i"
  mkdir -p "$c"
  VELMORA_BENCH_TUBERIAS="$c" "$build/bench/bench_tuberias" --benchmark_format=json \
    --benchmark_out="$c/bench.json" --benchmark_out_format=json >/dev/null
  node "$raiz/bench/tuberias/libavoid.mjs" "$c" "$libavoid" 5
  corridas+=("$c")
done
node "$raiz/bench/tuberias/comparar.mjs" "${corridas[@]}"
