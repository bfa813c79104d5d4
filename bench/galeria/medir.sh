#!/usr/bin/env bash
# Tres corridas de bench_galeria (requiere el objetivo construido) sobre un clúster de PostgreSQL propio en el
# puerto dado (VELMORA_PRUEBAS_PUERTO o 54610), y el informe: la mediana de cada caso y cuántas veces antes
# llega la rejilla completa con las miniaturas en el disco que bajándolas del servidor (meta >= 5). Mide en un
# momento tranquilo de la máquina.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/galeria}
puerto=${VELMORA_PRUEBAS_PUERTO:-54610}
estado=$(carpeta_estado "bench-galeria-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_galeria" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/bench.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name | sub("/.*"; "")): .real_time}) | add) as $m
  | def r: . * 10 | round / 10;
    "disco \($m["MiniaturasEnDisco"] | r) ms, servidor \($m["MiniaturasDelServidor"] | r) ms, razón \($m["MiniaturasDelServidor"] / $m["MiniaturasEnDisco"] | r) (meta >= 5)"
' "$salida/bench.json"
