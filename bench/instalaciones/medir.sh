#!/usr/bin/env bash
# Tres corridas de bench_guardado_instalaciones (requiere el objetivo construido) sobre un clúster de
# PostgreSQL propio en el puerto dado (VELMORA_PRUEBAS_PUERTO o 54600), y el informe: la mediana de cada
# caso y la razón de la secuencia de peticiones frente a la función (meta >= 4). Mide en un momento
# tranquilo de la máquina.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/instalaciones}
puerto=${VELMORA_PRUEBAS_PUERTO:-54600}
estado=$(carpeta_estado "bench-instalaciones-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_guardado_instalaciones" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name): .real_time}) | add) as $m
  | ($m | keys[] | select(startswith("GuardarConLaFuncion"))) as $f
  | ($f | sub("GuardarConLaFuncion"; "SecuenciaPorPeticiones")) as $s
  | def r: . * 10 | round / 10;
    "\($f | sub("GuardarConLaFuncion/"; "") | sub("/real_time"; "")): función \($m[$f] | r) ms, secuencia \($m[$s] | r) ms, razón \($m[$s] / $m[$f] | r) (meta >= 4)"
' "$salida/bench.json"
