#!/usr/bin/env bash
# Tres corridas de bench_rutas_carpetas (requiere el objetivo construido) sobre un clúster de PostgreSQL propio
# en el puerto dado (VELMORA_PRUEBAS_PUERTO o 54621), y el informe: la mediana de cada caso y cuántas veces
# más rápidas son las propuestas que la consulta (meta >= 10).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/comun.sh"
build=${VELMORA_BUILD:-$VELMORA_RAIZ/build}
salida=${1:-$build/bench/carpeta}
puerto=${VELMORA_PRUEBAS_PUERTO:-54621}
estado=$(carpeta_estado "bench-rutas-$puerto")
trap 'pg_parar "$estado"' EXIT
pg_arrancar "$estado" "$puerto"
export VELMORA_PG_HOST=$estado VELMORA_PG_PUERTO=$puerto
mkdir -p "$salida"
"$build/bench/bench_rutas_carpetas" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$salida/rutas.json" --benchmark_out_format=json
jq -r '
  (.benchmarks | map(select(.aggregate_name == "median")) | map({(.run_name | sub("/.*"; "")): .}) | add) as $m
  | def r: . * 100 | round / 100;
    "propuestas \($m["SugerirConNivelesLeidos"].real_time | r) µs, consulta ILIKE \($m["ConsultaIlike"].real_time | r) µs, \($m["ConsultaIlike"].real_time / $m["SugerirConNivelesLeidos"].real_time | r) veces (meta >= 10)"
' "$salida/rutas.json"
