#!/usr/bin/env bash
# Las dos partes en una corrida: bench_agrupador (nuestro índice de 5.000 chinchetas y una consulta de
# vista) y supercluster 9.1.0 en Node sobre los mismos puntos, radio y zooms; luego las razones.
# Tres rondas alternas, las dos partes en los mismos dos núcleos (los núcleos de una máquina virtual no
# corren igual); el informe da las medianas de las rondas.
# Requiere bench_agrupador construido y la referencia instalada (instalar.sh).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMORA_BUILD:-$raiz/build}
referencia=${SUPERCLUSTER_DIR:-$build/bench/supercluster}
salida=${1:-$build/bench/mapa}
rondas=${VELMORA_BENCH_RONDAS:-3}
[ -d "$referencia/node_modules/supercluster" ] || { echo "falta supercluster: ejecuta bench/mapa/instalar.sh" >&2; exit 1; }
mkdir -p "$salida"
nucleos=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))')
for ((i = 1; i <= rondas; i++)); do
  VELMORA_BENCH_MAPA="$salida" taskset -c "$nucleos" "$build/bench/bench_agrupador" --benchmark_format=json \
    --benchmark_out="$salida/bench-$i.json" --benchmark_out_format=json --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true >/dev/null
  taskset -c "$nucleos" node "$raiz/bench/mapa/supercluster.mjs" "$salida" "$referencia"
  mv "$salida/referencia.json" "$salida/referencia-$i.json"
done
echo "núcleos $nucleos, $rondas rondas"
node "$raiz/bench/mapa/comparar.mjs" "$salida" "$rondas"
