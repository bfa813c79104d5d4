#!/usr/bin/env bash
# Las dos partes en una corrida: bench_agrupador (nuestro índice de 5.000 chinchetas y una consulta de
# vista) y supercluster 9.1.0 en Node sobre los mismos puntos, radio y zooms; luego las razones.
# Requiere bench_agrupador construido y la referencia instalada (instalar.sh).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
referencia=${SUPERCLUSTER_DIR:-$build/bench/supercluster}
salida=${1:-$build/bench/mapa}
[ -d "$referencia/node_modules/supercluster" ] || { echo "falta supercluster: ejecuta bench/mapa/instalar.sh" >&2; exit 1; }
mkdir -p "$salida"
VELMORA_BENCH_MAPA="$salida" "$build/bench/bench_agrupador" --benchmark_format=json \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true >/dev/null
node "$raiz/bench/mapa/supercluster.mjs" "$salida" "$referencia"
node "$raiz/bench/mapa/comparar.mjs" "$salida"
